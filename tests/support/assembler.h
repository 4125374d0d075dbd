// A small assembler for compiled code, for tests and benchmarks of the interpreter before (and
// beside) the compiler: functions as lists of operations with labels, variables and constants,
// built into a module through the same construction the compiler uses.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interp/cExOp.h"
#include "interp/cVar.h"

class cExModule;

class cAsmFunction {
public:
    // A variable of the function; returns its slot. Parameters come first (see cAssembler).
    int var(const char* name, int8_t type = typeNumeric, int8_t rank = 0, int8_t kind = varComputed);
    cAsmFunction& op(int opcode, int operand = 0);
    // A fresh label number, and its definition at the current position.
    int newLabel() { return labels_++; }
    cAsmFunction& label(int n) { return op(269, n); }
    // A formal expression: FORMAL_BEGIN n ... FORMAL_END; returns n.
    int beginFormal();
    cAsmFunction& endFormal() { return op(268, 0); }
    // Overrides the value-stack capacity computed from the code.
    cAsmFunction& stackCapacity(int n) { depthOverride_ = n; return *this; }

    const std::vector<cExOp>& code() const { return code_; }

private:
    friend class cAssembler;
    struct Var { std::string name; int8_t type, rank, kind; };
    std::string name_;
    int paramCount_ = -1;
    int8_t resultType_ = typeNumeric;
    std::vector<Var> vars_;   // after the result and the parameters
    std::vector<std::string> paramNames_;
    std::vector<cExOp> code_;
    int labels_ = 0;
    int formals_ = 0;
    int depthOverride_ = -1;
};

class cAssembler {
public:
    cAssembler();
    cAsmFunction& main() { return *functions_[0]; }
    // A function with parameters; its number is its position (main is 0).
    cAsmFunction& function(const char* name, std::vector<std::string> params = {}, int8_t resultType = typeNumeric);
    int functionNumber(const cAsmFunction& f) const;

    // Constants of the module's pool; each returns its index for PUSH_CONST.
    int constReal(double x);
    int constBool(bool b);
    int constString(const char* text);
    int constComplex(double re, double im);

    // Linking: a declaration of a function that lives elsewhere ("lib.f", "f", "lib.MAIN"; no
    // parameter list when withList is false), a library function (library `dll`, parameters of
    // the given library type codes, 12 for structure braces), a common variable of the main
    // function, a rerouting checked at link time and a library name. Each returns its number.
    int declare(const char* name, std::vector<int8_t> paramTypes = {}, bool withList = true);
    int libraryFunction(const char* name, int dll, std::vector<uint8_t> paramTypes = {}, const char* alias = nullptr,
                        bool variable = false);
    void common(const char* name) { commons_.push_back(name); }
    void reroute(int from, int to, int line) { routes_.push_back({int16_t(from), int16_t(to), line}); }
    int library(const char* name) { libraries_.push_back(name); return int(libraries_.size()) - 1; }

    // Builds the module; null only when memory runs out. The module's `ok` tells whether it is
    // usable (its code verified).
    cExModule* build();

private:
    std::vector<std::unique_ptr<cAsmFunction>> functions_;
    struct Constant { int8_t type; double x; bool b; std::string s; double y = 0; };
    std::vector<Constant> constants_;
    struct Foreign { std::string name, alias; std::vector<int8_t> declTypes; std::vector<uint8_t> dllTypes;
                     bool withList = true; int dll = -1; bool variable = false; };
    std::vector<std::pair<int, Foreign>> foreign_;   // by function number
    std::vector<std::string> commons_, libraries_;
    struct Route { int16_t from, to; int32_t line; };
    std::vector<Route> routes_;
};

// The greatest value-stack depth the code reaches, walking it in order.
int simulatedDepth(const std::vector<cExOp>& code, const std::vector<int>& paramCounts);
