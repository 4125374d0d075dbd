// Pieces shared by the built-in call actions. A call's argument values are already on the value
// stack when its rule is reduced; the action appends the opcode (first pass), runs the argument
// checks (final pass) and sets the result descriptor (every pass).
#pragma once
#include <cstddef>

#include "compiler/parser.h"

namespace builtinCall {

// The row of a call table that holds a rule; -1 when none does, which callAction refuses.
template <class Row, size_t N>
constexpr int rowOfRule(const Row (&rows)[N], int rule) {
    for (size_t i = 0; i < N; ++i)
        if (rows[i].rule == rule) return int(i);
    return -1;
}

// Argument k (0-based) of "KEYWORD ( a , b , ... )".
inline const cExprDesc& arg(const cValueCell* rhs, int k) { return rhs[2 + 2 * k].desc; }

inline void emit(cParser& p, int opcode, int operand) {
    if (p.firstPass) p.emitOp(opcode, operand);
}

// A result made from its argument: kind and aux stay the argument's. A computed value is no
// variable, so it names no slot (a call must not pass it as the argument's variable).
inline cExprDesc derived(const cExprDesc& a) {
    cExprDesc d = a;
    d.slot = -1;
    return d;
}

inline cExprDesc fresh(int type, int rank) {
    cExprDesc d;
    d.kind = 2;
    d.type = int8_t(type);
    d.rank = int8_t(rank);
    return d;
}

// 1 for a matrix or more, 0 for a scalar or vector, an unknown rank as it is.
inline int lengthRank(int r) { return r > 1 ? 1 : (r < 0 ? r : 0); }
// One dimension fewer, never below a scalar.
inline int reducedRank(int r) { return r > 1 ? r - 1 : 0; }

}  // namespace builtinCall
