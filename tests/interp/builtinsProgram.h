// A fixture for the built-in function opcodes: r = f(arguments) with a sentinel below the
// arguments, so each case also shows that the opcode left exactly its result on the stack.
#pragma once
#include <functional>

#include "vmProgram.h"

using cPush = std::function<void(cAssembler&, cAsmFunction&)>;

// Runs one opcode per program. A test describes the arguments as a cPush, a closure that emits the
// code pushing them, and apply wraps it in a complete main program, runs it and returns the code.
// result and stackKept then look at the variables of that latest run, so they are of use only
// after apply. The free functions below build closures that can be nested and combined with args.
class BuiltinProgram : public VmProgram {
protected:
    int result_ = 0, guard_ = 0;

    // Runs: push 99; push the arguments; op operand; r = top; guard = top. The loop's result.
    int32_t apply(const cPush& push, int op, int operand = 0, const cPush& before = nullptr) {
        cAssembler a;
        auto& m = a.main();
        result_ = m.var("r", 0);
        guard_ = m.var("guard", 0);
        m.op(opLINE, 0);
        // Emitted ahead of the sentinel, for code such as a formula definition that the opcode
        // refers to by number.
        if (before) before(a, m);
        m.op(opPUSH_CONST, a.constReal(99));
        push(a, m);
        // The second assignment takes whatever lies under the result: 99 if the opcode consumed
        // its arguments exactly, a leftover argument if it took too few.
        m.op(op, operand).op(opASSIGN, result_).op(opASSIGN, guard_).op(opEND);
        return run(a);
    }
    cVar* result() { return var(result_); }
    // guard has no data if the run stopped before assigning it; that counts as not kept.
    bool stackKept() { return var(guard_)->data && var(guard_)->data->realValue() == 99.0; }
    static std::vector<uint32_t> sizes(const cVar* v) { return std::vector<uint32_t>(v->dims, v->dims + v->rank); }
};

inline cPush real(double x) { return [=](cAssembler& a, cAsmFunction& f) { f.op(opPUSH_CONST, a.constReal(x)); }; }
inline cPush complexValue(double re, double im) {
    return [=](cAssembler& a, cAsmFunction& f) { f.op(opPUSH_CONST, a.constComplex(re, im)); };
}
// Captures the pointer and not the characters, so the string must outlive the closure; literals
// do.
inline cPush text(const char* s) { return [=](cAssembler& a, cAsmFunction& f) { f.op(opPUSH_CONST, a.constString(s)); }; }
inline cPush none() { return [](cAssembler&, cAsmFunction& f) { f.op(opPUSH_NONE); }; }
inline cPush vec(std::vector<double> xs) {
    return [=](cAssembler& a, cAsmFunction& f) {
        for (double x : xs) f.op(opPUSH_CONST, a.constReal(x));
        f.op(opBUILD_ROW, int(xs.size()));
    };
}
inline cPush complexVec(std::vector<std::pair<double, double>> zs) {
    return [=](cAssembler& a, cAsmFunction& f) {
        for (auto z : zs) f.op(opPUSH_CONST, a.constComplex(z.first, z.second));
        f.op(opBUILD_ROW, int(zs.size()));
    };
}
inline cPush textVec(std::vector<const char*> ss) {
    return [=](cAssembler& a, cAsmFunction& f) {
        for (const char* s : ss) f.op(opPUSH_CONST, a.constString(s));
        f.op(opBUILD_ROW, int(ss.size()));
    };
}
// Booleans from the comparison v > 0.5.
inline cPush mask(std::vector<double> xs) {
    return [=](cAssembler& a, cAsmFunction& f) {
        vec(xs)(a, f);
        f.op(opPUSH_CONST, a.constReal(0.5)).op(opGT);
    };
}
inline cPush mat(std::vector<std::vector<double>> rows) {
    return [=](cAssembler& a, cAsmFunction& f) {
        for (auto& row : rows) vec(row)(a, f);
        f.op(opBUILD_BLOCK, int(rows.size()));
    };
}
// Pushes in list order, so the last argument ends on top of the stack.
inline cPush args(std::vector<cPush> list) {
    return [=](cAssembler& a, cAsmFunction& f) {
        for (auto& p : list) p(a, f);
    };
}
