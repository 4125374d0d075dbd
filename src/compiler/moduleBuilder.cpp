// Turns a finished compile into a compiled module: every function record becomes the hand-over of
// one compiled function (its variables as declared run-time variables, its code, label and
// formula counts and stack sizes), and the constant pool, COMMON names, routes and DLL paths
// become the module's tables.
#include <vector>

#include "compiler/cProc.h"
#include "compiler/parser.h"
#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cVar.h"
#include "platform/heap.h"

namespace {

int8_t declaredType(int8_t type) { return type > 0 ? type : 0; }
int8_t declaredRank(int8_t rank) { return rank > 0 ? rank : 0; }

// A run-time variable for a variable record; null when it cannot be made.
cVar* variableFor(const cSymbol* s) {
    int32_t status = 0;
    if (s->type == typeFunction) {
        // A function argument: the function it names goes into its first dimension word.
        uint32_t sizes[2] = {uint32_t(s->scope > 0 ? s->scope : 0), 0};
        cVar* v = new cVar(s->kind, 16, 2, sizes, &status);
        if (!v) return nullptr;
        if (status >= 5) {
            delete v;
            return nullptr;
        }
        v->name = cVar::makeName(s->name);
        if (!v->name) {
            delete v;
            return nullptr;
        }
        return v;
    }
    char* name = cVar::makeName(s->name ? s->name : "");
    if (!name) return nullptr;
    int8_t kind = s->kind == 1 ? 2 : s->kind < 0 ? 0 : s->kind;
    cVar* v = cVar::cVarFromDeclaration(&name, kind, declaredType(s->type), declaredRank(s->rank), &status);
    globalFree(name);
    return v;
}

// A DLL declaration: its access, result code, alias, DLL entry and parameter descriptors, each
// callback parameter with its signature.
bool fillDllFunction(cExFunctionSource& src, const cFunction& f) {
    src.isDll = true;
    src.access = f.dllKind;
    src.resultCode = uint8_t(f.symbol->type);
    src.dllIndex = int16_t(f.dllIndex);
    if (f.dllAlias) {
        src.dllAlias = cVar::makeName(f.dllAlias);
        if (!src.dllAlias) return false;
    }
    for (const cDParam* d = f.dllParamsHead; d; d = d->next) {
        cDllParamDesc desc;
        desc.type = d->typeCode;
        desc.dims = int8_t(d->dimCount);
        desc.passFlag = d->passFlag;
        desc.count1 = uint32_t(d->count1);
        desc.count2 = uint32_t(d->count2);
        if (d->typeCode == dllTypes::callback && d->callbackHead) {
            std::vector<cBackFunc::Entry> entries;
            for (const cDParamFuncParam* e = d->callbackHead; e; e = e->next)
                entries.push_back({e->field1, e->field2, e->field3, int8_t(e->field4), uint32_t(e->value1), uint32_t(e->value2)});
            if (entries.size() > size_t(INT16_MAX)) return false;
            desc.signature = cBackFunc::cBackFuncFromEntries(int16_t(entries.size()), entries.data());
        }
        src.dllParams.push_back(desc);
    }
    return true;
}

bool fillFunction(cExFunctionSource& src, cFunction& f, bool isMain) {
    cSymbol* fs = f.symbol;
    src.hasSymbol = !isMain;
    if (fs) {
        src.name = cVar::makeName(fs->name);
        if (!src.name) return false;
        src.symbolState = fs->state;
        src.paramCount = fs->scope;
    }
    if (!isMain && fs && fs->state < symDefined) {
        // Declared by calls only: the argument types of those calls, parameter 1 first.
        src.callLine = f.firstCallLine;
        for (int32_t i = 0; i < fs->scope; ++i) src.pendingArgTypes.push_back(int8_t(f.pendingArgTypes.pop(1)));
        return true;
    }
    if (f.dllKind) return fillDllFunction(src, f);
    int32_t params = isMain ? -1 : fs->scope;
    int32_t slots = f.nextSlot;
    std::vector<cSymbol*> bySlot(size_t(slots > 0 ? slots : 0), nullptr);
    for (cSymbol* v = f.variables.head; v; v = v->next) {
        int32_t slot = v->index < 0 && v == f.variables.head && !isMain ? 0 : v->index;
        if (slot < 0 || slot >= slots || bySlot[size_t(slot)]) return false;
        bySlot[size_t(slot)] = v;
    }
    int32_t first = 0;
    if (params >= 0) {
        if (slots < params + 1 || !bySlot[0]) return false;
        src.result = variableFor(bySlot[0]);
        if (!src.result) return false;
        for (int32_t i = 1; i <= params; ++i) {
            cSymbol* p = bySlot[size_t(i)];
            if (!p) return false;
            src.paramNames.push_back(cVar::makeName(p->name));
            if (!src.paramNames.back()) return false;
            src.paramTypes.push_back(p->type);
        }
        first = params + 1;
    }
    for (int32_t i = first; i < slots; ++i) {
        if (!bySlot[size_t(i)]) return false;
        cVar* v = variableFor(bySlot[size_t(i)]);
        src.locals.push_back(v);
        if (!v) return false;
    }
    src.code.reserve(size_t(f.code.count));
    for (const cOpcode* op = f.code.head; op; op = op->next)
        src.code.push_back(cExOp{int16_t(op->opcode), op->operand});
    src.labelCount = f.nextLabel;
    src.formalCount = f.formalCount;
    src.maxDepth = f.maxDepth;
    src.maxIndexDepth = f.maxIndexDepth;
    return true;
}

cExFunction* buildFunction(cFunction& f, bool isMain, cExModule* module) {
    cExFunctionSource src;
    if (!fillFunction(src, f, isMain)) return nullptr;
    cExFunction* built = new cExFunction(src, module);
    if (built && !built->valid && !isMain) {
        delete built;
        return nullptr;
    }
    return built;
}

}  // namespace

cExModule* buildModule(cParser& p, cModule* owner) {
    if (!p.symbols.mainFunction) return nullptr;
    cExModuleSource msrc;
    std::vector<cExFunction*> functions;
    auto cleanup = [&] {
        for (cExFunction* f : functions) delete f;
        for (cVar* v : msrc.constants) delete v;
        for (char* n : msrc.dllNames) globalFree(n);
    };
    // The functions point at their module; it is created first and filled by the constructor
    // that takes the built functions, so build them against a placeholder and let the module
    // adopt them.
    functions.push_back(buildFunction(*p.symbols.mainFunction, true, nullptr));
    if (!functions.back()) {
        cleanup();
        return nullptr;
    }
    int32_t number = 1;
    for (cFunction* f = p.symbols.mainFunction->functions.head; f; f = f->next, ++number) {
        if (!f->symbol || f->symbol->index != number) {
            cleanup();
            return nullptr;
        }
        functions.push_back(buildFunction(*f, false, nullptr));
        if (!functions.back()) {
            cleanup();
            return nullptr;
        }
    }
    int32_t index = 0;
    for (const cSymbol* c = p.symbols.constants.head; c; c = c->next, ++index) {
        if (c->index != index) {
            cleanup();
            return nullptr;
        }
        char* text = cVar::makeName(c->name ? c->name : "");
        int32_t status = 0;
        cVar* v = text ? cVar::cVarFromDeclaration(&text, 1, c->type, 0, &status) : nullptr;
        globalFree(text);
        msrc.constants.push_back(v);
        if (!v) {
            cleanup();
            return nullptr;
        }
    }
    for (const cSymbol* n = p.symbols.mainFunction->commonNames.head; n; n = n->next)
        msrc.commonNames.push_back(n->name);
    for (const cFuncRoute* r = p.symbols.routes.head; r; r = r->next)
        msrc.routes.push_back({r->fromIndex, r->toIndex, r->line});
    for (const cSymbol* d = p.symbols.dllPaths.head; d; d = d->next) {
        msrc.dllNames.push_back(cVar::makeName(d->name));
        if (!msrc.dllNames.back()) {
            cleanup();
            return nullptr;
        }
    }
    cExModule* m = new cExModule(owner, functions, msrc);
    // Whatever the constructor did not take over is released here.
    cleanup();
    if (!m) return nullptr;
    // The functions were built before their module existed: point them at it now.
    for (int i = 0; i < m->functionCount; ++i) {
        cExFunction* f = m->functions[i];
        if (f && f->routeModule == nullptr && (f->isCompiled() || f->isDll())) f->routeModule = f->runModule = m;
    }
    if (!m->ok) {
        delete m;
        return nullptr;
    }
    return m;
}
