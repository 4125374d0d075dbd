// Label helpers shared by the control statements' grammar actions: drawing a fresh label of the
// current function and keeping the label stacks of loops and CASE statements.
#pragma once
#include <cstdint>

#include "compiler/parser.h"
#include "interp/opcodes.h"

namespace controlLabels {

// A fresh label number of the current function. Labels travel in a 16-bit operand: a function
// that would need more ends the compile, with one message naming the limit, rather than wrap
// the number.
inline int32_t draw(cParser& p) {
    cFunction* f = p.symbols.currentFunction;
    if (!f) return 0;
    if (f->nextLabel > 32767) {
        p.tooManyLabels();
        return 0;
    }
    return f->nextLabel++;
}

// A push that could not allocate must not leave a loop jumping to another loop's label.
inline void push(cParser& p, cIntStack& stack, int32_t value) {
    bool ok = true;
    stack.push(value, &ok);
    if (!ok) p.outOfMemory();
}

inline void label(cParser& p, int32_t l) { p.emitOp(opLABEL, l); }
inline void jump(cParser& p, int32_t l) { p.emitOp(opJUMP, l); }
inline void jumpIfFalse(cParser& p, int32_t l) { p.emitOp(opJUMP_IF_FALSE, l); }
inline void jumpIfTrue(cParser& p, int32_t l) { p.emitOp(opJUMP_IF_TRUE, l); }

}  // namespace controlLabels
