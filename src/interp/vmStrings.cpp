// String built-ins 243-251: length, case, position, substring, insertion, deletion and the
// conversions between numbers and text. Arguments are pushed left to right (the last on top);
// a function's result takes its first argument's entry.
#include <cfenv>

#include "interp/cVarElements.h"
#include "interp/opcodes.h"
#include "interp/vmBuiltins.h"
#include "interp/vmHandlers.h"

using namespace vmb;

namespace {
bool isReal(const cVar* v) { return v->type == typeNumeric || v->type == typeInteger; }

// Present (35) and defined (26).
bool defined(cExecutor& x, const cVar* v) {
    if (!v) return refuse(x, errStack, nullptr);
    if (!v->data) return refuse(x, errUndefined, v);
    return true;
}
bool stringTyped(cExecutor& x, const cVar* v) { return v->type == typeString || refuse(x, errType, v); }
bool realTyped(cExecutor& x, const cVar* v) { return isReal(v) || refuse(x, errType, v); }
// A scalar operand goes with every element; an array one must have the string's rank.
bool rankFits(cExecutor& x, const cVar* operand, const cVar* s) {
    return operand->rank == 0 || operand->rank == s->rank || refuse(x, errDimension, operand);
}
const uint32_t* operandDims(const cVar* v) { return v && v->rank > 0 ? v->dims : nullptr; }

// A fresh result of v's shape: a pooled scalar where one serves, else a new variable.
cVar* freshLike(cExecutor& x, const cVar* v, int8_t type) {
    cVar* r = v->rank == 0 && type != typeString ? x.scalarTemp(type) : cVar::cVarShapedLike(v, type, &x.errorCode);
    if (!r && !stopped(x)) x.errorCode = errMemory;
    return r;
}

}  // namespace

// STRLEN, STRUPPER, STRLOWER, STRTONUM and NUMTOSTR: one operand, a result of its shape.
int32_t vm::stringUnary(cExecutor& x, int32_t*) {
    if (stopped(x)) return vmGoOn;
    x.errorVarName = nullptr;
    cExStack* stack = x.valueStack;
    cVar* s = stack->peek();
    const int op = x.opcode;
    if (!defined(x, s)) return vmGoOn;
    // NUMTOSTR takes any number, complex too; the others take text.
    const bool typeFits = op == opNUMTOSTR ? varel::isNumericType(s->type) : s->type == typeString;
    if (!typeFits) {
        refuse(x, errType, s);
        return vmGoOn;
    }
    if ((op == opSTRUPPER || op == opSTRLOWER) && varel::isTemporary(s)) {
        if (op == opSTRUPPER) s->data->strUpper(s->data, s->dims);
        else s->data->strLower(s->data, s->dims);
        return vmGoOn;
    }
    const bool toText = op == opSTRUPPER || op == opSTRLOWER || op == opNUMTOSTR;
    cVar* r = freshLike(x, s, toText ? int8_t(typeString) : int8_t(typeNumeric));
    if (!r) return vmGoOn;
    switch (op) {
    case opSTRLEN: r->data->strLength(s->data, s->dims); break;
    case opSTRUPPER: r->data->strUpper(s->data, s->dims); break;
    case opSTRLOWER: r->data->strLower(s->data, s->dims); break;
    case opSTRTONUM: r->data->strToNum(s->data, s->dims); break;
    default: s->data->numToStr(r->data, s->dims); break;
    }
    replaceAt(stack, 0, r);
    // Reading numbers from text may leave overflow or invalid flags; they are no error here.
    if (op == opSTRTONUM) std::feclearexcept(FE_ALL_EXCEPT);
    return vmGoOn;
}

// STRPOS(s, p): the 0-based position of p in s, -1 where it does not occur.
int32_t vm::stringPosition(cExecutor& x, int32_t*) {
    if (stopped(x)) return vmGoOn;
    x.errorVarName = nullptr;
    cExStack* stack = x.valueStack;
    cVar* s = stack->peekAt(1);
    cVar* p = stack->peekAt(0);
    cVar* r = nullptr;
    if (!s || !p) {
        refuse(x, errStack, nullptr);
    } else if (defined(x, s) && defined(x, p) && stringTyped(x, s) && stringTyped(x, p) && rankFits(x, p, s)) {
        r = freshLike(x, s, typeNumeric);
        if (r) r->data->strPos(s->data, p->data, s->dims, operandDims(p));
    }
    stack->pop();
    if (r) replaceAt(stack, 0, r);
    return vmGoOn;
}

namespace {

// The operands of STRSUB and STRDEL: the string, the start and (operand 1) the count.
struct cEditOperands {
    cVar* s = nullptr;
    cVar* start = nullptr;
    cVar* count = nullptr;
    int32_t entries = 2;
};

bool editOperands(cExecutor& x, cEditOperands* e) {
    cExStack* stack = x.valueStack;
    const bool withCount = x.operand == 1;
    e->entries = withCount ? 3 : 2;
    if (withCount) {
        e->count = stack->peekAt(0);
        if (!defined(x, e->count) || !realTyped(x, e->count)) return false;
    }
    e->s = stack->peekAt(e->entries - 1);
    e->start = stack->peekAt(e->entries - 2);
    if (!e->s || !e->start) return refuse(x, errStack, nullptr);
    return defined(x, e->s) && defined(x, e->start) && stringTyped(x, e->s) && realTyped(x, e->start) &&
           rankFits(x, e->start, e->s) && (!e->count || rankFits(x, e->count, e->s));
}

}  // namespace

// STRSUB(s, start [, length]): always a fresh string of s's shape.
int32_t vm::substring(cExecutor& x, int32_t*) {
    if (stopped(x)) return vmGoOn;
    x.errorVarName = nullptr;
    cEditOperands e;
    cVar* r = nullptr;
    if (editOperands(x, &e)) {
        r = freshLike(x, e.s, typeString);
        if (r)
            r->data->strSub(e.s->data, e.start->data, e.count ? e.count->data : nullptr, e.s->dims,
                            operandDims(e.start), operandDims(e.count));
    }
    x.valueStack->popN(e.entries - 1);
    if (r) replaceAt(x.valueStack, 0, r);
    return vmGoOn;
}

// STRDEL s, start [, count] and STRINS s, position, text: statements that change s itself.
int32_t vm::stringEdit(cExecutor& x, int32_t*) {
    cExStack* stack = x.valueStack;
    const bool insert = x.opcode == opSTRINS;
    const int32_t entries = insert ? 3 : (x.operand == 1 ? 3 : 2);
    if (stopped(x)) {
        stack->popN(entries);
        return vmGoOn;
    }
    x.errorVarName = nullptr;
    if (insert) {
        cVar* s = stack->peekAt(2);
        cVar* at = stack->peekAt(1);
        cVar* t = stack->peekAt(0);
        if (!s || !at || !t) {
            refuse(x, errStack, nullptr);
        } else if (defined(x, s) && defined(x, at) && defined(x, t) && stringTyped(x, s) && realTyped(x, at) &&
                   stringTyped(x, t) && rankFits(x, at, s) && rankFits(x, t, s)) {
            s->data->strIns(at->data, t->data, s->dims, operandDims(at), operandDims(t));
            s->flags |= varChanged;
        }
    } else {
        cEditOperands e;
        if (editOperands(x, &e)) {
            e.s->data->strDel(e.start->data, e.count ? e.count->data : nullptr, e.s->dims, operandDims(e.start),
                              operandDims(e.count));
            e.s->flags |= varChanged;
        }
    }
    stack->popN(entries);
    return vmGoOn;
}

