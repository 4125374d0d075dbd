// The type and dimension checks of the final pass. Type conflicts are errors; dimension conflicts
// are warnings, since ranks are only guessed at compile time. Each check returns 1 when it
// reported (or, for a rank beyond 8, when the limit error covers it).
#include <algorithm>

#include "compiler/parser.h"

namespace {

// Compares the type numbers, ranks and parameter counts found for a construct and reports the
// combinations that do not fit. A check first lets unknown or matching values through, then starts
// a message with reportError or reportWarning and extends it with append calls, so those calls
// must directly follow the report they belong to. Operand names come from the current function's
// variables, while checkCall reads argument types from the semantic stack and passes them on to
// the argument, DLL and callback checks. Most checks only report, but checkRoute also fills in
// missing parameter counts and records routes.
bool isNumeric(int t) { return t >= 4 && t <= 7; }
// Uses the same bound as checkRankLimit, which words the error for rank 9 and up. The dimension
// checks then return 1 without a second message, so the two bounds must stay equal.
bool beyondLimit(int rank) { return rank > 8; }

}  // namespace

// A value is named by the variable its descriptor holds, "?" for any other value.
static const char* slotName(const cParser& p, int slot) {
    // A negative slot means that the value is not held in a variable, and without a current
    // function there is no table to search.
    if (slot < 0 || !p.symbols.currentFunction) return "?";
    const cSymbol* s = p.symbols.currentFunction->variables.findByIndex(slot);
    return s && s->name ? s->name : "?";
}

int cParser::checkType(int actual, int expected) {
    if (typesCompatible(actual, expected)) return 0;
    reportError(msgTypeExpected);
    appendText(typeName(actual)).appendText(" used where ").appendText(typeName(expected)).appendText(" is expected");
    return 1;
}

// Relies on checkType having just started a message, and adds the operand's name in parentheses to
// it. Nothing may be appended when checkType returns 0, because no message was begun.
int cParser::checkOperandType(const cExprDesc& operand, int expected) {
    if (!checkType(operand.type, expected)) return 0;
    appendText(" (").appendText(slotName(*this, operand.slot)).appendChar(')');
    return 1;
}

int cParser::checkTypeList(int32_t count, int expected) {
    int reported = 0;
    // The |= keeps the loop going after a mismatch, so every unsuitable argument among the top
    // `count` stack entries gets its own error.
    for (int32_t i = 1; i <= count; ++i) reported |= checkType(semantic.argumentTypes.peek(i), expected);
    return reported;
}

int cParser::checkVariableType(const cSymbol* s, int expected) {
    if (!s || !checkType(s->type, expected)) return 0;
    appendText(" (").appendText(s->name).appendChar(')');
    return 1;
}

// Stricter than checkType: it does not consult typesCompatible, so only an unknown type or
// typeFile itself passes.
int cParser::checkFileType(int type) {
    if (type == typeUnknown || type == typeFile) return 0;
    reportError(msgTypeExpected);
    appendText(typeName(type)).appendText(" used where ").appendText(typeName(1)).appendText(" is expected");
    return 1;
}

int cParser::checkFileOperand(const cExprDesc& operand) {
    if (!checkFileType(operand.type)) return 0;
    appendText(" (").appendText(slotName(*this, operand.slot)).appendChar(')');
    return 1;
}

int cParser::checkFileVariable(const cSymbol* s) {
    // Tests a threshold rather than equality, so every type numbered below typeBool is accepted
    // for a file variable.
    if (!s || s->type < typeBool) return 0;
    reportError(msgTypeExpected);
    appendText(typeName(s->type)).appendText(" used where ").appendText("File").appendText(" is expected");
    appendText(" (").appendText(s->name).appendChar(')');
    return 1;
}

// For an assigned value that has a type but no descriptor: the message shows it as "?", as in "x =
// ?", followed by both type names. checkAssignTypes is the variant that can name both sides.
int cParser::checkAssignValueType(const cExprDesc& target, int valueType) {
    if (typesCompatible(target.type, valueType)) return 0;
    reportError(msgAssignmentMismatch);
    appendText("Type mismatch in assignment: ").appendText(slotName(*this, target.slot)).appendText(" = ?");
    appendText(" (").appendText(typeName(target.type)).appendText(" <- ").appendText(typeName(valueType)).appendChar(')');
    return 1;
}

int cParser::checkAssignTypes(const cExprDesc& target, const cExprDesc& source) {
    if (typesCompatible(target.type, source.type)) return 0;
    reportError(msgAssignmentMismatch);
    appendText("Type mismatch in assignment: ").appendText(slotName(*this, target.slot)).appendText(" = ");
    appendText(slotName(*this, source.slot));
    appendText(" (").appendText(typeName(target.type)).appendText(" <- ").appendText(typeName(source.type)).appendChar(')');
    return 1;
}

// Shared by the comparison and IN checks, which differ only in the opening text passed as `head`.
static int comparisonMismatch(cParser& p, const char* head, const cExprDesc& l, const cExprDesc& r) {
    if (cParser::typesCompatible(l.type, r.type)) return 0;
    p.reportError(msgComparisonMismatch);
    p.appendText(head).appendText(slotName(p, l.slot)).appendText(" <=> ").appendText(slotName(p, r.slot));
    p.appendText(" (").appendText(cParser::typeName(l.type)).appendText(" <=> ").appendText(cParser::typeName(r.type));
    p.appendChar(')');
    return 1;
}

int cParser::checkComparisonTypes(const cExprDesc& l, const cExprDesc& r) {
    return comparisonMismatch(*this, "Type mismatch in comparison: ", l, r);
}

int cParser::checkInTypes(const cExprDesc& l, const cExprDesc& r) {
    return comparisonMismatch(*this, "Type mismatch in 'IN' statement: ", l, r);
}

// Warns only when both types are numeric (4 to 7) and differ, so 4 against 5 is reported. A pair
// with a non-numeric member is left to the type checks, which makes this the one type check here
// that warns instead of raising an error.
int cParser::checkNumericTypes(int l, int r) {
    if (!isNumeric(l) || !isNumeric(r) || l == r) return 0;
    reportWarning(msgNumericTypeMismatch);
    appendText("Looks like a numeric type mismatch (").appendText(numericName(l)).appendText(" <> ");
    appendText(numericName(r)).appendChar(')');
    return 1;
}

int cParser::checkArgumentType(const cSymbol* function, int32_t i, int argumentType, const cSymbol* parameter) {
    if (!function || !parameter) return 0;
    int p = parameter->type;
    // Numeric types may be mixed freely in a call: an argument of type 4 fits a parameter of type
    // 7. An unknown type on either side passes, and otherwise the types must be identical.
    if (argumentType <= typeUnknown || p <= typeUnknown || argumentType == p || (isNumeric(argumentType) && isNumeric(p))) return 0;
    reportError(msgCallMismatch);
    appendText("Type mismatch in a call to '").appendText(function->name).appendText("': argument ").appendLong(i);
    appendText(" (").appendText(typeName(argumentType)).appendText(") doesn't match parameter '");
    appendText(parameter->name).appendText("' (").appendText(typeName(p)).appendChar(')');
    return 1;
}

// Checks the argument count first, then the types if the callee is already defined. The callee
// pointer is passed by reference to lookupFunction and may be changed or null afterwards. The
// types of the n arguments must still be on the semantic stack when this runs.
int cParser::checkCall(cSymbol*& callee, int32_t n) {
    lookupFunction(callee);
    if (!callee) return 0;
    // A function symbol's scope field holds its parameter count. A wrong count ends the check,
    // since arguments and parameters could not be paired reliably after it.
    if (n != callee->scope) {
        reportError(msgArgumentCount);
        appendText("Inconsistent number of arguments - calling '").appendText(callee->name).appendChar('\'');
        return 1;
    }
    // A function that is not defined yet has no parameter types to compare, so only its argument
    // count is checked.
    if (callee->state < symDefined) return 0;
    const cFunction* record = functionRecord(callee->index);
    if (!record) {
        internalError();
        return 1;
    }
    if (record->dllKind) {
        int reported = 0;
        const cDParam* d = record->dllParamsHead;
        // Arguments and DLL parameters advance together. The list running out before n arguments
        // are matched contradicts the count check above, hence the internal error rather than a
        // user message.
        for (int32_t k = 1; k <= n; ++k, d = d->next) {
            if (!d) {
                internalError();
                return 1;
            }
            // Position 1 of the stack is the last argument, so the index is mirrored: with n = 3,
            // argument 1 is at peek(3) and argument 3 at peek(1).
            int t = semantic.argumentTypes.peek(n - k + 1);
            if (checkDllArgument(callee, k, t, d)) {
                reported = 1;
                continue;
            }
            // The callback signature is compared only while no argument of this call has been
            // reported, which keeps one bad call from producing a string of follow-on errors.
            if (t == 16 && !reported) {
                // A program function handed to a callback parameter: its signature must match.
                const cSymbol* arg =
                    symbols.mainFunction->variables.findByIndex(semantic.argumentSymbols.peek(n - k + 1));
                // A variable that stands for a program function carries the function's name behind
                // an '@'. The name without that character finds the function symbol, and a
                // function without a record or a variable list is passed over.
                if (arg && arg->type == typeFunction && arg->name && arg->name[0] == '@') {
                    const cSymbol* f = symbols.mainFunction->functionSymbols.findByName(arg->name + 1);
                    const cFunction* fr = f ? functionRecord(f->index) : nullptr;
                    if (fr && fr->variables.head) reported |= checkCallbackFunction(f, d);
                }
            }
        }
        return reported;
    }
    const cSymbol* own = record->variables.head;
    if (!own) {
        internalError();
        return 1;
    }
    int reported = 0;
    // The head of the variable list is not a parameter; the first parameter follows it.
    // checkCallbackFunction walks the same list in the same way.
    const cSymbol* p = own->next;
    for (int32_t k = 1; k <= n; ++k, p = p->next) {
        if (!p) {
            internalError();
            return 1;
        }
        reported |= checkArgumentType(callee, k, semantic.argumentTypes.peek(n - k + 1), p);
    }
    return reported;
}

// Reconciles the parameter counts of two functions joined by a route. A negative scope means the
// count is not known yet, and a known count is copied to the other side: with -1 for `from` and 2
// for `to`, `from` becomes 2. Two known but different counts, such as 1 and 2, are an error.
int cParser::checkRoute(cSymbol*& from, cSymbol*& to) {
    lookupFunction(from);
    lookupFunction(to);
    if (!from || !to) return 0;
    int32_t b = from->scope, a = to->scope;
    if (a != b) {
        if (b < 0) {
            from->scope = int16_t(a);
        } else if (a >= 0) {
            reportError(msgRerouteParameters);
            appendText("Inconsistent number of parameters - rerouting \"").appendText(from->name).appendChar('(');
            appendLong(b).appendChar(')').appendText(" -> ").appendText(to->name).appendChar('(').appendLong(a);
            appendText(")\"");
            return 1;
        } else {
            to->scope = int16_t(b);
        }
        return 0;
    }
    // The counts are equal here, so a negative b means that neither is known. The pair is then
    // recorded as a route, because there is no count to copy; two equal known counts need no
    // entry.
    if (b < 0 && !symbols.routes.add(from->index, to->index, scanner.tokenLine - 1)) outOfMemory();
    return 0;
}

// Compares the type of a returned value with the type held by the current function's symbol. The
// main function is exempt, unknown types pass, and any two numeric types agree.
int cParser::checkReturnType(int type) {
    const cSymbol* f = symbols.currentFunction && symbols.currentFunction != symbols.mainFunction
                           ? symbols.currentFunction->symbol
                           : nullptr;
    if (!f || f->index == 0) return 0;
    if (f->type <= 0 || type <= 0 || (isNumeric(f->type) && isNumeric(type)) || f->type == type) return 0;
    reportError(msgDifferentReturnTypes);
    appendText("Different return types in function '").appendText(f->name).appendChar('\'');
    return 1;
}

int cParser::checkHasResult(const cExprDesc& call) {
    if (!call.aux) return 0;
    reportError(msgNoReturnValue);
    appendText("Function with no return value is used in expression");
    return 1;
}

// The check that words the limit error: 8 passes and 9 is reported. The other dimension checks
// stay silent beyond the limit, so this one has to run on a rank for the user to see a message.
int cParser::checkRankLimit(int rank) {
    if (rank < 9) return 0;
    reportError(msgTooManyDimensions);
    appendText("Number of dimensions cannot exceed ").appendLong(8).appendText(" (").appendLong(rank).appendChar(')');
    return 1;
}

// A negative rank is unknown and passes along with 0, so a warning appears only for ranks 1 to 8.
int cParser::checkScalar(int rank) {
    if (beyondLimit(rank)) return 1;
    if (rank <= 0) return 0;
    reportWarning(msgExpectingScalar);
    appendText("Expecting a scalar").appendText(" (").appendLong(rank).appendChar(')');
    return 1;
}

int cParser::checkLengthScalar(int rank) {
    if (beyondLimit(rank)) return 1;
    if (rank <= 0) return 0;
    reportWarning(msgExpectingScalar);
    appendText("Expecting a scalar for array length specifier");
    return 1;
}

int cParser::checkRankAtMostOne(int rank) {
    if (beyondLimit(rank)) return 1;
    if (rank < 2) return 0;
    reportWarning(msgDimensionAboveOne);
    appendText("Dimension greater than 1").appendText(" (").appendLong(rank).appendChar(')');
    return 1;
}

// Unlike checkScalar, this separates unknown from scalar: -1 passes, but a rank of 0 is known not
// to be a vector and gets the warning. checkMatrix does the same with rank 2.
int cParser::checkVector(int rank) {
    if (beyondLimit(rank)) return 1;
    if (rank < 0 || rank == 1) return 0;
    reportWarning(msgVectorDimensions);
    appendText("Vector must be 1-dimensional").appendText(" (").appendLong(rank).appendChar(')');
    return 1;
}

int cParser::checkMatrix(int rank) {
    if (beyondLimit(rank)) return 1;
    if (rank < 0 || rank == 2) return 0;
    reportWarning(msgMatrixDimensions);
    appendText("Matrix must be 2-dimensional").appendText(" (").appendLong(rank).appendChar(')');
    return 1;
}

int cParser::checkOperationDims(const cExprDesc& l, const cExprDesc& r, int op) {
    if (beyondLimit(l.rank) || beyondLimit(r.rank)) return 1;
    // The outer operation combines vectors, so its operands need not agree in rank; each just has
    // to be 1 or below.
    if (op == 'o') {
        if (l.rank <= 1 && r.rank <= 1) return 0;
        reportWarning(msgOuterOperands);
        appendText("Operands of outer operation should be 1-dimensional");
        return 1;
    }
    // Scalars combine with an operand of any rank and unknown ranks cannot be judged, so only two
    // different positive ranks remain in question.
    if (l.rank <= 0 || r.rank <= 0 || l.rank == r.rank) return 0;
    // A product may join different ranks, for example 2 and 1, when both operands have kind 3 or
    // when either kind is not positive. With kinds 3 and 1 the same ranks are reported.
    if (op == '*' && (l.kind <= 0 || r.kind <= 0 || (l.kind == 3 && r.kind == 3))) return 0;
    reportWarning(msgOperationDimensions);
    appendText("Dimension mismatch in operation (").appendLong(l.rank).appendText(" <> ").appendLong(r.rank);
    appendChar(')');
    return 1;
}

int cParser::checkSecondScalar(const char* builtin, int rank) {
    if (beyondLimit(rank)) return 1;
    if (rank <= 0) return 0;
    reportWarning(msgExpectingScalar);
    appendText(builtin).appendText(" - Second argument must be a scalar (").appendLong(rank).appendChar(')');
    return 1;
}

int cParser::checkForDims(int start, int end, int step) {
    if (beyondLimit(start) || beyondLimit(end) || beyondLimit(step)) return 1;
    int known = 0;
    bool differ = false;
    // Scalar and unknown ranks are skipped, and each remaining one is compared with the last one
    // kept. Ranks 1, 0, 2 differ, while 0, 1, 1 do not.
    for (int r : {start, end, step}) {
        if (r <= 0) continue;
        if (known && r != known) differ = true;
        known = r;
    }
    if (!differ) return 0;
    reportWarning(msgForLoopDimensions);
    appendText("Dimension mismatch in for-loop");
    return 1;
}

int cParser::checkComparisonDims(int l, int r) {
    if (beyondLimit(l) || beyondLimit(r)) return 1;
    if (l <= 0 || r <= 0 || l == r) return 0;
    reportWarning(msgComparisonDimensions);
    appendText("Dimension mismatch in comparison (").appendLong(l).appendText(" <=> ").appendLong(r).appendChar(')');
    return 1;
}

int cParser::checkAssignDims(int target, int value) {
    if (beyondLimit(target) || beyondLimit(value)) return 1;
    // Only negative ranks are excused here, unlike in checkComparisonDims: assigning a value of
    // rank 1 to a target of rank 0 is a mismatch, although comparing the two is not.
    if (target < 0 || value < 0 || target == value) return 0;
    reportWarning(msgDimensionMismatch);
    appendText("Dimension mismatch (").appendLong(target).appendText(" <> ").appendLong(value).appendChar(')');
    return 1;
}

// A scalar or a vector can serve as one index item; ranks 2 to 8 are reported.
int cParser::checkIndexItem(int rank) {
    if (beyondLimit(rank)) return 1;
    if (rank < 2) return 0;
    reportWarning(msgIndexItemDimensions);
    appendText("An index item cannot be ").appendLong(rank).appendText("-dimensional");
    return 1;
}

int cParser::checkRangeDims(int a, int b, int c) {
    if (beyondLimit(a) || beyondLimit(b) || beyondLimit(c)) return 1;
    if (a <= 0 && b <= 0 && c <= 0) return 0;
    reportWarning(msgRangeDimensions);
    appendText("Expressions in Range definition cannot have dimensions");
    return 1;
}

// Compares the number of index items with the variable's guessed rank. An unknown rank, or one
// equal to the item count, passes.
int cParser::checkIndexCount(const cSymbol* v, int32_t items) {
    if (!v || v->rank < 0 || v->rank == items) return 0;
    int32_t params =
        symbols.currentFunction && symbols.currentFunction->symbol ? symbols.currentFunction->symbol->scope : 0;
    // Parameters of the current function are exempt, as their variable indexes run from 1 to the
    // parameter count. With two parameters, indexes 1 and 2 are skipped and a local variable at
    // index 3 is still checked. The main function gets no such exemption.
    if (v->scope == currentFunctionNumber() && symbols.currentFunction != symbols.mainFunction && v->index >= 1 &&
        v->index <= params)
        return 0;
    if (v->rank > 8 || items > 8) return 1;
    if (v->rank == 0) {
        reportWarning(msgIndexedScalar);
        appendChar('\'').appendText(v->name).appendText("' seems to be a scalar but is indexed");
    } else {
        reportWarning(msgIndexRank);
        appendChar('\'').appendText(v->name).appendText("' seems to be ").appendLong(v->rank);
        appendText("-dimensional but its index does not match");
    }
    return 1;
}

// Matches a program type t against the DLL parameter's type code. Also called per argument from
// checkCall, which skips the callback comparison for an argument rejected here.
int cParser::checkDllArgument(const cSymbol* function, int32_t i, int t, const cDParam* d) {
    if (!function || !d) return 0;
    int code = d->typeCode;
    // An unknown type fits every code but 11. Type 2 needs code 1 or 2 and at least one dimension,
    // so with dimCount 0 it is rejected, while type 3 takes the same codes without that condition.
    // Types 4 and 5 take codes 1 to 10, type 7 only code 9.
    bool accepted = (t <= 0 && code != 11) || (t == 2 && (code == 1 || code == 2) && d->dimCount > 0) ||
                    (t == 3 && (code == 1 || code == 2)) || ((t == 4 || t == 5) && code >= 1 && code <= 10) ||
                    (t == 7 && code == 9) || (t == 16 && (code == 11 || code == 6)) || (t == 17 && code == 12);
    if (accepted) return 0;
    reportError(msgCallMismatch);
    appendText("Type mismatch in a call to DLL function '").appendText(function->name);
    // When either side is a structure, the message leaves out the argument number and type name.
    if (t == 17 || code == 12) {
        appendText("': unmatched structure");
    } else {
        appendText("': argument ").appendLong(i).appendText(" (").appendText(typeName(t)).appendChar(')');
    }
    return 1;
}

// Compares a program function's result and parameters with the signature a DLL expects of its
// callback. It stops at the first mismatch, and a function without a record or variable list is
// not judged.
int cParser::checkCallbackFunction(const cSymbol* f, const cDParam* d) {
    if (!f || !d) return 0;
    const cFunction* record = functionRecord(f->index);
    if (!record || !record->variables.head) return 0;
    int32_t n = f->scope > 0 ? f->scope : 0;
    int32_t entries = 0;
    // Entries with code 12 are left out here and in the loop below; both must skip the same ones,
    // or the count and the pairing would disagree.
    for (const cDParamFuncParam* e = d->callbackHead; e; e = e->next)
        if (e->field1 != 12) ++entries;
    // The extra entry is the result: a function with 2 parameters needs 3 entries.
    if (entries != n + 1) {
        reportError(msgParameterCount);
        appendText("Wrong number of parameters - function '").appendText(f->name).appendText("' has ").appendLong(n);
        appendText(" paramater");
        if (n > 1) appendChar('s');
        return 1;
    }
    // Entry 0 is the result, then one entry per parameter.
    const cSymbol* p = record->variables.head->next;
    int32_t j = 0;
    for (const cDParamFuncParam* e = d->callbackHead; e; e = e->next) {
        if (e->field1 == 12) continue;
        // A parameter missing from the list gives type 0, which checkCallbackType accepts as
        // unknown.
        int type = j == 0 ? f->type : p ? p->type : 0;
        if (checkCallbackType(f, j, type, e)) return 1;
        // The parameter pointer stays put for entry 0, since the result uses up no parameter;
        // entry 1 must still meet the first one.
        if (j > 0 && p) p = p->next;
        ++j;
    }
    return 0;
}

// Checks one callback entry; j only selects the wording, with 0 for the return value and higher
// numbers for the argument.
int cParser::checkCallbackType(const cSymbol* f, int32_t j, int type, const cDParamFuncParam* e) {
    if (!f || !e) return 0;
    int code = e->field1;
    // A string fits a character code only if field2 is positive, whereas a bool needs just the
    // character code. Integer and numeric types accept any code from dllTypes::character upwards,
    // and other known types are rejected.
    bool accepted = type <= 0 || (type == typeString && (code == dllTypes::character || code == dllTypes::unsignedCharacter) && e->field2 > 0) ||
                    (type == typeBool && (code == dllTypes::character || code == dllTypes::unsignedCharacter)) || ((type == typeInteger || type == typeNumeric) && code >= dllTypes::character);
    if (accepted) return 0;
    reportError(msgCallMismatch);
    appendText("Type mismatch referring to function '").appendText(f->name);
    if (j == 0) appendText("': return value (");
    else appendText("': argument ").appendLong(j).appendText(" (");
    appendText(typeName(type)).appendChar(')');
    return 1;
}
