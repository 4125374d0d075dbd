// Type, kind and rank inference: what the compiler learns of every variable, parameter and
// function result from how they are used, refined over the passes. A change of a function's
// result or parameter type from unknown to known asks for another pass (againFlag).
#include <algorithm>

#include "compiler/parser.h"

namespace {

// Keeps types as small codes, of which 4 to 7 are numeric: a positive code is known, and -k means
// "the type of parameter k". Calls push argument types into the callee's parameters through
// resolveCall, while result expressions flow into the function's symbol and its result variable
// through functionResultFromExpression. The descriptor functions at the end combine two operands
// without changing any symbol. For function results, kind 0 and rank -1 mean not yet known, and
// conflicting uses settle at kind -1 and rank -2.
bool isNumeric(int t) { return t >= 4 && t <= 7; }

// Integer or Real meeting Imaginary gives Complex; otherwise the larger numeric type.
int widenNumeric(int a, int b) {
    // The larger code alone would be wrong here: Integer (4) with Imaginary (6) must give Complex
    // (7), not 6.
    if ((a == 6 && b < 6) || (b == 6 && a < 6)) return 7;
    return std::max(a, b);
}

}  // namespace

int cParser::arithmeticType(int left, int right) {
    // An unknown side does not hide the other: 0 with 6 gives 6, while 0 with 4 gives 5, since
    // arithmetic yields at least Real.
    if (left == 0 || right == 0) return std::max({left, right, 5});
    // Parameter marks and non-numeric types also read as Real; nothing is reported here.
    if (left < 4 || right < 4) return 5;
    if ((left < 6 && right > 5) || (right < 6 && left > 5)) return 7;
    return std::max({left, right, 5});
}

bool cParser::typesCompatible(int a, int b) {
    // Unknown types and parameter marks match everything, so a mismatch shows only once both sides
    // are known: 4 and 7 agree, 2 and 5 do not.
    return a <= 0 || b <= 0 || (isNumeric(a) && isNumeric(b)) || a == b;
}

const char* cParser::typeName(int type) {
    switch (type) {
    case 1: return "File";
    case 2: return "String";
    case 3: return "Boolean";
    case 4:
    case 5: return "Numeric";
    case 6:
    case 7: return "Complex";
    case 16: return "Function";
    case 17: return "Structure";
    default: return "???";
    }
}

const char* cParser::numericName(int type) {
    switch (type) {
    case 4: return "Integer";
    case 5: return "Real";
    case 6: return "Imaginary";
    case 7: return "Complex";
    default: return "???";
    }
}

// Knowledge only grows: an unknown type or parameter mark is replaced, numeric types widen, and a
// known non-numeric type stays as it is.
void cParser::widenType(cSymbol* s, int type) {
    if (!s || type <= 0) return;
    if (s->type <= 0) s->type = int8_t(type);
    else if (isNumeric(s->type) && isNumeric(type)) s->type = int8_t(widenNumeric(s->type, type));
}

void cParser::setResultType(int type) {
    cSymbol* f = symbols.currentFunction && symbols.currentFunction != symbols.mainFunction
                     ? symbols.currentFunction->symbol
                     : nullptr;
    if (!f) return;
    int t = f->type;
    int n = std::max<int>(f->scope, 0);
    // With two parameters, -1 and -2 name a parameter's type, so anything from -3 down can only be
    // the header's mark.
    if (t < -n) {
        // Still the mark of the header: nothing known about the result yet.
        f->type = int8_t(type);
        if (type > 0) againFlag = 1;
    } else if (t == 0 && type < 0) {
        f->type = int8_t(type);
    } else if (t <= 0 && type > 0) {
        f->type = int8_t(type);
        againFlag = 1;
    } else if (isNumeric(t) && isNumeric(type)) {
        // Widening a type that was already known does not ask for another pass.
        f->type = int8_t(widenNumeric(t, type));
    }
}

void cParser::setResultKind(int kind) {
    cSymbol* f = symbols.currentFunction && symbols.currentFunction != symbols.mainFunction
                     ? symbols.currentFunction->symbol
                     : nullptr;
    if (!f || kind == 0) return;
    // A result taken from a constant is still not a constant for the caller, so kind 1 is recorded
    // as 2.
    if (kind == 1) kind = 2;
    if (f->kind == 0) f->kind = int8_t(kind);
    else if (f->kind != kind) f->kind = -1;
}

void cParser::setResultRank(int rank) {
    cSymbol* f = symbols.currentFunction && symbols.currentFunction != symbols.mainFunction
                     ? symbols.currentFunction->symbol
                     : nullptr;
    if (!f || rank == -1) return;
    // The first known rank is taken and a different one gives -2, which no later call undoes.
    if (f->rank == -1) f->rank = int8_t(rank);
    else if (f->rank != rank) f->rank = -2;
}

void cParser::setRank(cSymbol* s, int rank) {
    if (!s) return;
    // Inside WHERE or ELSE-WHERE the rank is at least whereRank: a scalar value (0) under
    // whereRank 1 counts as rank 1.
    if ((emitter.whereActive || emitter.elseWhereActive) && rank < emitter.whereRank) rank = emitter.whereRank;
    if (s->rank == -1) s->rank = int8_t(rank);
    else if (s->rank != rank) s->rank = -2;
}

void cParser::setNameKind(cSymbol* s, int kind) {
    if (s) s->kind = int8_t(kind == 1 ? 2 : kind);
}

void cParser::setParamType(cSymbol* parameter, int k) {
    // Marks the parameter as "type of parameter k", so the third gets -3. Beyond 127 the mark
    // stays at -128 to fit 8 bits.
    if (parameter) parameter->type = int8_t(k > 127 ? -128 : -k);
}

// Carries the argument types of a call with n arguments into the callee's parameters. It reads
// them from semantic.argumentTypes, where the last argument is on top, so they must still be on
// that stack.
void cParser::resolveCall(cSymbol*& callee, int32_t n) {
    lookupFunction(callee);
    if (!callee) return;
    if (callee->state < symDefined) {
        // The body has not been seen: its types are learnt in a later pass.
        if (firstPass) {
            againFlag = 1;
            return;
        }
        if (callee->scope < 0) callee->scope = int16_t(n);
    }
    // With a different number of arguments the types cannot be matched to parameters, so nothing
    // is learnt from this call.
    if (n != callee->scope) return;
    cFunction* record = functionRecord(callee->index);
    if (!record || record->dllKind) return;
    cSymbol* own = record->variables.head;
    if (!own) {
        for (int32_t k = 1; k <= n; ++k) {
            bool ok = true;
            // No variables exist yet, so the types are queued. Reading from the top pushes the
            // last argument first and leaves the first one on top.
            record->pendingArgTypes.push(semantic.argumentTypes.peek(k), &ok);
            if (!ok) {
                outOfMemory();
                return;
            }
        }
        return;
    }
    int32_t k = 1;
    for (cSymbol* p = own->next; p && k <= n; p = p->next, ++k) {
        // The first parameter matches the deepest entry: with n = 3, k = 1 reads position 3 and k
        // = 3 reads the top.
        int argType = semantic.argumentTypes.peek(n - k + 1);
        if (p->type < 0 && argType > 0) {
            int old = p->type;
            p->type = int8_t(argType);
            // A result carrying the same mark has this parameter's type. If f returns its
            // parameter x, both hold -1, and a call with a Real argument sets both to 5.
            if (callee->state >= symDefined && callee->type == old) {
                callee->type = int8_t(argType);
                if (own->type == old) own->type = int8_t(argType);
            }
            againFlag = 1;
        }
    }
}

cExprDesc cParser::callAttributes(cSymbol*& callee) {
    cExprDesc d;
    referenceFunction(callee);
    if (!callee) {
        d.rank = 0;
        return d;
    }
    const cFunction* record = functionRecord(callee->index);
    if (record && record->dllKind) {
        if (callee->type > 0) {
            d.kind = 2;
            d.type = callee->type == dllTypes::complex ? typeComplex : typeNumeric;  // a COMPLEX result arrives as a Complex value
            d.rank = 0;
        } else {
            // A DLL function without a positive result code gives no value; aux = 1 marks that.
            d.rank = -2;
            d.aux = 1;
        }
        return d;
    }
    d.kind = callee->kind;
    d.type = callee->type;
    d.rank = callee->rank;
    int n = std::max<int>(callee->scope, 0);
    // Also set for a defined function whose type is still the header's mark, meaning that no
    // result has been seen.
    d.aux = callee->state >= symDefined && callee->type < -n ? 1 : 0;
    return d;
}

cExprDesc cParser::variableAttributes(const cSymbol* s) const {
    cExprDesc d;
    if (!s) return d;
    d.kind = s->kind;
    d.type = s->type;
    d.rank = s->rank;
    d.slot = s->index;
    return d;
}

void cParser::assignTarget(cSymbol* s, const cExprDesc& value) {
    if (!s) return;
    // An unknown target starts as Integer and is then widened: a Real value gives max(4, 5) = 5,
    // and a value of unknown type leaves Integer.
    if (s->type <= 0) s->type = typeInteger;
    widenType(s, value.type);
    if (s->rank <= 0 && value.rank > 0) s->rank = value.rank;
}

void cParser::functionResultFromExpression(const cExprDesc& value) {
    setResultKind(value.kind);
    setResultType(value.type);
    setResultRank(value.rank);
    cSymbol* result = symbols.currentFunction && symbols.currentFunction != symbols.mainFunction
                          ? symbols.currentFunction->variables.head
                          : nullptr;
    if (!result) return;
    // Defines the result variable but keeps the record of earlier use.
    if (result->state == symScanned || result->state == symDeclared) result->state = symDefined;
    else if (result->state == symDeclaredUsed) result->state = symDefinedUsed;
    setNameKind(result, value.kind);
    widenType(result, value.type);
    setRank(result, value.rank);
}

cExprDesc cParser::arithmeticResult(const cExprDesc& l, const cExprDesc& r, int op) {
    cExprDesc d;
    d.type = int8_t(arithmeticType(l.type, r.type));
    if (op == 'o') {
        // For 'o' the rank is 0 for two scalars, 1 if one side is a scalar and 2 otherwise.
        d.rank = int8_t(l.rank == 0 && r.rank == 0 ? 0 : (l.rank == 0 || r.rank == 0) ? 1 : 2);
    } else {
        d.rank = l.rank < 0 || r.rank < 0 ? int8_t(-2) : std::max(l.rank, r.rank);
    }
    if (l.kind <= 0 || r.kind <= 0) d.kind = -1;
    else if (l.kind == 3) d.kind = 3;
    else if (l.kind == 1 && r.kind != 1) d.kind = r.kind;
    else if (r.kind == 1 && l.kind != 1) d.kind = l.kind;
    else d.kind = 2;
    // Between two kind 3 operands '*' is a matrix product: rank 1 by rank 1 gives a scalar of kind
    // 2, and rank 2 by rank 1 gives rank 1, where the maximum above would say 2.
    if (l.kind == 3 && r.kind == 3 && op == '*') {
        if (l.rank == 1 && r.rank == 1) {
            d.kind = 2;
            d.rank = 0;
        } else if (l.rank == 1 || r.rank == 1) {
            d.rank = 1;
        }
    } else if (l.kind == 3 && r.kind == 3 && op != 'o' && l.rank == 1 && r.rank == 1) {
        d.rank = 1;
    }
    return d;
}

cExprDesc cParser::comparisonResult(const cExprDesc& l, const cExprDesc& r) {
    cExprDesc d;
    d.kind = 2;
    d.type = typeBool;
    d.rank = l.rank < 0 || r.rank < 0 ? int8_t(-2) : std::max(l.rank, r.rank);
    return d;
}

cExprDesc cParser::concatResult(const cExprDesc& l, const cExprDesc& r) {
    // Borrows the kind and rank rules of a comparison; only the type differs.
    cExprDesc d = comparisonResult(l, r);
    d.type = typeString;
    return d;
}
