/*
 * Collects functions, variables and constants as plain descriptions and turns them into a
 * cExModule in one go. No cVar, cExFunction or module exists until build() walks the functions in
 * number order. The constructor adds main, which is therefore number 0. Declarations and library
 * functions take a number from the same sequence and keep their details in a separate entry under
 * it, which build() uses in place of assembled code. Stack capacities are worked out from the
 * operations unless a function overrides them.
 */
#include "support/assembler.h"

#include <algorithm>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/opcodes.h"

namespace {
// An empty string becomes null, not an empty name; main, which has no name, is passed on that way.
char* ownedName(const std::string& s) { return s.empty() ? nullptr : cVar::makeName(s.c_str()); }

cVar* newVariable(const char* name, int8_t kind, int8_t type, int8_t rank) {
    int32_t status = 0;
    cVar* v = nullptr;
    if (rank == 0) {
        v = cVar::cVarOfType(type, &status);
        if (v) v->kind = kind;
    } else {
        // An array starts with extent 0 in each dimension, and its data is released at once unless
        // the type is typeFunction.
        std::vector<uint32_t> zeros(size_t(rank), 0);
        v = new cVar(kind, type, rank, zeros.data(), &status);
        if (v && type != typeFunction) v->releaseData();
    }
    if (v && name) v->name = cVar::makeName(name);
    return v;
}
}  // namespace

int cAsmFunction::var(const char* n, int8_t type, int8_t rank, int8_t kind) {
    vars_.push_back({n ? n : "", type, rank, kind});
    // Outside main, slot 0 is the result and the parameters follow, so with two parameters the
    // first variable gets 3 + 1 - 1 = 3. main has neither and starts at 0.
    const int head = paramCount_ >= 0 ? paramCount_ + 1 : 0;
    return head + int(vars_.size()) - 1;
}

cAsmFunction& cAsmFunction::op(int opcode, int operand) {
    code_.push_back({int16_t(opcode), int16_t(operand)});
    return *this;
}

int cAsmFunction::beginFormal() {
    int n = formals_++;
    op(267, n);
    return n;
}

cAssembler::cAssembler() { functions_.push_back(std::make_unique<cAsmFunction>()); }

cAsmFunction& cAssembler::function(const char* name, std::vector<std::string> params, int8_t resultType) {
    auto f = std::make_unique<cAsmFunction>();
    f->name_ = name;
    // The count is taken before the names are moved away. An empty list gives 0, not main's -1, so
    // such a function still gets a result variable.
    f->paramCount_ = int(params.size());
    f->paramNames_ = std::move(params);
    f->resultType_ = resultType;
    functions_.push_back(std::move(f));
    return *functions_.back();
}

int cAssembler::functionNumber(const cAsmFunction& f) const {
    for (size_t i = 0; i < functions_.size(); ++i)
        if (functions_[i].get() == &f) return int(i);
    return -1;
}

int cAssembler::declare(const char* name, std::vector<int8_t> paramTypes, bool withList) {
    // The empty function only holds the number; build() finds the Foreign entry under it and skips
    // the function's own code.
    function(name);
    Foreign d;
    d.name = name;
    d.declTypes = std::move(paramTypes);
    d.withList = withList;
    foreign_.push_back({int(functions_.size()) - 1, std::move(d)});
    return int(functions_.size()) - 1;
}

int cAssembler::libraryFunction(const char* name, int dll, std::vector<uint8_t> paramTypes, const char* alias,
                                bool variable) {
    function(name);
    Foreign d;
    d.name = name;
    d.alias = alias ? alias : "";
    d.dllTypes = std::move(paramTypes);
    d.dll = dll;
    d.variable = variable;
    foreign_.push_back({int(functions_.size()) - 1, std::move(d)});
    return int(functions_.size()) - 1;
}

int cAssembler::constReal(double x) {
    // Equal constants are not merged: asking twice for 1.0 gives two entries and two indexes.
    constants_.push_back({typeNumeric, x, false, {}});
    return int(constants_.size()) - 1;
}

int cAssembler::constBool(bool b) {
    constants_.push_back({typeBool, 0, b, {}});
    return int(constants_.size()) - 1;
}

int cAssembler::constComplex(double re, double im) {
    constants_.push_back({typeComplex, re, false, {}, im});
    return int(constants_.size()) - 1;
}

int cAssembler::constString(const char* text) {
    constants_.push_back({typeString, 0, false, text});
    return int(constants_.size()) - 1;
}

int simulatedDepth(const std::vector<cExOp>& code, const std::vector<int>& paramCounts) {
    int depth = 0, most = 0;
    for (const cExOp& op : code) {
        int extra = 0;
        if (op.opcode == opCALL && op.operand >= 0 && size_t(op.operand) < paramCounts.size())
            extra = std::max(paramCounts[size_t(op.operand)], 0);
        // Jumps are not followed, and the floor of 0 keeps the running depth from going negative.
        // Changes of +1, +1, -1 give depths 1, 2, 1 and a result of 2.
        depth = std::max(0, depth + opcodeDepthChange(op.opcode, op.operand, extra));
        most = std::max(most, depth);
    }
    return most;
}

cExModule* cAssembler::build() {
    std::vector<int> paramCounts;
    // Collected in full first, so a call to a function defined later already finds its parameter
    // count.
    for (auto& f : functions_) paramCounts.push_back(f->paramCount_);
    std::vector<cExFunction*> built;
    for (size_t n = 0; n < functions_.size(); ++n) {
        cAsmFunction& a = *functions_[n];
        cExFunctionSource src;
        const Foreign* foreign = nullptr;
        for (const auto& e : foreign_)
            if (size_t(e.first) == n) foreign = &e.second;
        if (foreign) {
            src.name = ownedName(foreign->name);
            if (foreign->dll < 0) {
                src.symbolState = 2;
                src.paramCount = foreign->withList ? int16_t(foreign->declTypes.size()) : int16_t(-1);
                src.pendingArgTypes = foreign->declTypes;
            } else {
                src.isDll = true;
                src.resultCode = 8;   // a double
                src.access = foreign->variable ? 3 : 2;
                src.paramCount = int16_t(foreign->dllTypes.size());
                bool opening = true;
                for (uint8_t t : foreign->dllTypes) {
                    cDllParamDesc d;
                    d.type = t;
                    // Type 12 alternates between opening, flag 0, and closing, flag 1; the list
                    // 12, 3, 12 yields 0, 1, 1.
                    d.passFlag = t == 12 ? (opening ? 0 : 1) : 1;
                    if (t == 12) opening = !opening;
                    src.dllParams.push_back(d);
                }
                src.dllAlias = foreign->alias.empty() ? nullptr : ownedName(foreign->alias);
                src.dllIndex = int16_t(foreign->dll);
            }
            built.push_back(new cExFunction(src, nullptr));
            continue;
        }
        src.hasSymbol = n > 0;
        src.name = ownedName(a.name_);
        src.paramCount = int16_t(a.paramCount_);
        if (a.paramCount_ >= 0) {
            src.result = newVariable(a.name_.c_str(), varComputed, a.resultType_, 0);
            for (const std::string& p : a.paramNames_) {
                src.paramNames.push_back(ownedName(p));
                src.paramTypes.push_back(typeNumeric);
            }
        }
        for (const auto& v : a.vars_) src.locals.push_back(newVariable(v.name.c_str(), v.kind, v.type, v.rank));
        src.code = a.code_;
        src.labelCount = a.labels_;
        src.formalCount = a.formals_;
        src.maxDepth = a.depthOverride_ >= 0 ? a.depthOverride_ : simulatedDepth(a.code_, paramCounts) + 1;
        int indexDepth = 0, most = 0;
        for (const cExOp& op : a.code_) {
            indexDepth = std::max(0, indexDepth + opcodeIndexDepthChange(op.opcode));
            most = std::max(most, indexDepth);
        }
        src.maxIndexDepth = most;
        built.push_back(new cExFunction(src, nullptr));
    }
    cExModuleSource msrc;
    for (const Constant& c : constants_) {
        int32_t status = 0;
        cVar* v = new cVar(varConstant, c.type, 0, nullptr, &status);
        if (v && v->data) {
            if (c.type == typeNumeric) v->data->setReal(c.x);
            else if (c.type == typeComplex) { v->data->setReal(c.x); v->data->setImag(c.y); }
            else if (c.type == typeBool) { uint8_t b = c.b; v->data->setBool(&b); }
            else v->data->setString(cString(c.s.c_str()));
            v->flags |= varStoresData;
        }
        // Appended even when creation failed, since leaving one out would shift the index of those
        // after it.
        msrc.constants.push_back(v);
    }
    for (const std::string& c : commons_) msrc.commonNames.push_back(c.c_str());
    for (const Route& r : routes_) msrc.routes.push_back({r.from, r.to, r.line});
    for (const std::string& l : libraries_) msrc.dllNames.push_back(ownedName(l));
    cExModule* m = new cExModule(nullptr, built, msrc);
    if (!m) {
        // No module took them over, so the functions and constants are deleted here before null is
        // returned.
        for (cExFunction* f : built) delete f;
        for (cVar* v : msrc.constants) delete v;
        return nullptr;
    }
    return m;
}
