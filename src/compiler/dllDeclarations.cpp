// DLL declarations: the library paths, the DFUNC, SDFUNC and DVAR records with their C parameter
// descriptors, and the C signatures of callback parameters with the bounds of their arrays. No
// code is emitted; the records become run-time bindings when the module is built.
#include <cstring>

#include "compiler/parser.h"
#include "platform/heap.h"

namespace {

// Collects what the DLL statements of a program declare. A path raises the library count; a
// function declaration then takes the newest library, completes or creates the function's symbol
// and makes its record current. Parameters and struct fields are appended to that record, and a
// parameter of type 11 also becomes the current callback, which receives the entries of its C
// signature. The shared pointers currentDll and currentCallback carry this state between calls, so
// the order is path, function, parameters, alias. A step whose pointer is null does nothing, so a
// refused declaration does not spill into its neighbours.
constexpr int typeCallback = 11;
constexpr int typeBrace = 12;
constexpr int maxCallbacks = 8;

// Does not look at the digits: a kind 1 token reading "2.5" passes, and leadingCount then takes 2
// from it.
bool isIntegerToken(const cSymbol* token) { return token && token->kind == 1 && token->name; }

// The decimal value of the token text's leading digits; saturates instead of wrapping.
int32_t leadingCount(const cSymbol* token) {
    int64_t value = 0;
    for (const char* c = token->name; *c >= '0' && *c <= '9'; ++c) {
        value = value * 10 + (*c - '0');
        // Tested after each digit, so the next multiplication starts from at most INT32_MAX and
        // cannot overflow 64 bits. "3000000000" passes the limit at its tenth digit and gives
        // 2147483647.
        if (value > INT32_MAX) return INT32_MAX;
    }
    return int32_t(value);
}

}  // namespace

void cParser::declareDllPath(const cSymbol* literal) {
    if (!literal || !literal->name) return;
    // The path keeps its case: library files are found by their exact names, and loading
    // compares names exactly to share one handle.
    if (!symbols.dllPaths.addName(literal->name, std::strlen(literal->name))) {
        outOfMemory();
        return;
    }
    // Raised only once the name is stored, so the newest library has index dllCount - 1, which
    // declareDllFunction records.
    ++symbols.dllCount;
}

void cParser::declareDllFunction(cSymbol*& s, int resultCode, int access) {
    // A declaration whose head leaves no record must not complete the previous one.
    symbols.currentDll = nullptr;
    symbols.currentCallback = nullptr;
    if (!s || s->state != symScanned || !symbols.mainFunction) return;
    if (!detachPending(s)) return;
    cSymbol* found = symbols.mainFunction->functionSymbols.findByName(s->name);
    if (found && found->state >= symDefined) {
        reportError(msgMultipleFunction);
        appendText("Multiple declaration of function '").appendText(s->name).appendChar('\'');
        // Dropping the old symbol after the message makes the code below build a new one, so the
        // parameters that follow still have a record to go to.
        found = nullptr;
    }
    if (symbols.dllCount <= 0) {
        reportError(msgDllWithoutLibrary);
        appendText("Declaration of DLL function must be preceded by a 'dll' statement");
        // Keeps the index computed below at 0 instead of -1, and stops the same message from
        // repeating at the next declaration.
        symbols.dllCount = 1;
    }
    if (found) {
        // Called earlier in the text: the declaration completes that function.
        retire(s, found);
    } else {
        s = newFunctionSymbol(s, symScanned);
        if (!s) return;
    }
    // For a DLL function scope is the number of parameters: it starts at 0 here, replacing any
    // count an earlier call left, and addDllParam raises it.
    s->scope = 0;
    s->type = int8_t(resultCode);
    s->rank = 0;
    s->state = s->state == symDeclaredUsed ? symDefinedUsed : symDefined;
    cFunction* record = functionRecord(s->index);
    if (!record) {
        outOfMemory();
        return;
    }
    record->parent = symbols.currentFunction;
    record->dllKind = uint8_t(access);
    record->dllIndex = symbols.dllCount - 1;
    // Set last, so every early return above leaves it null and the parameter and alias calls that
    // follow are ignored.
    symbols.currentDll = record;
}

// Closes the declaration even when there is no alias: both current pointers are cleared, so
// parameters have to be added before this call.
void cParser::setDllAlias(const cSymbol* alias) {
    cFunction* f = symbols.currentDll;
    symbols.currentDll = nullptr;
    symbols.currentCallback = nullptr;
    if (!f) return;
    globalFree(f->dllAlias);
    // Cleared before the copy, so neither a missing alias nor a failed copy leaves a pointer to
    // freed memory.
    f->dllAlias = nullptr;
    if (!alias || !alias->name) return;
    f->dllAlias = copyName(alias->name, std::strlen(alias->name));
    if (!f->dllAlias) outOfMemory();
}

void cParser::addDllParam(int type, int dims, int passFlag, int32_t count1, int32_t count2) {
    // Callback entries belong to the parameter added last. Clearing this first means that entries
    // after a refused or ordinary parameter are dropped, not attached to an earlier callback.
    symbols.currentCallback = nullptr;
    cFunction* f = symbols.currentDll;
    if (!f || !f->symbol) return;
    if (type == typeCallback) {
        int callbacks = 0;
        for (const cDParam* d = f->dllParamsHead; d; d = d->next)
            if (d->typeCode == typeCallback) ++callbacks;
        // With eight callbacks present the ninth is refused before anything is appended, so the
        // parameter count does not rise either.
        if (callbacks >= maxCallbacks) {
            reportError(msgTooManyCallbacks);
            appendText("Number of parameters of type 'Function' cannot exceed ").appendLong(maxCallbacks);
            return;
        }
    }
    if (type == dllTypes::complex && dims >= 1) {
        reportError(msgIllegalParameter);
        appendText("Illegal parameter: complex array ");
        return;
    }
    if (!f->appendDParam(uint8_t(type), uint8_t(dims), uint8_t(passFlag), count1, count2)) {
        outOfMemory();
        return;
    }
    // Counted only after the append succeeded, which keeps scope equal to the length of the
    // descriptor list.
    ++f->symbol->scope;
    if (type == typeCallback) symbols.currentCallback = f->dllParamsTail;
}

// Turns the count tokens into numbers and hands over to addDllParam. A token that is not a kind 1
// constant gives 0 silently, while a constant that reads as 0 is reported; in both cases the field
// is still added, with count 0.
void cParser::addDllStructField(int type, int dims, int passFlag, const cSymbol* token1, const cSymbol* token2) {
    auto count = [&](const cSymbol* token) -> int32_t {
        if (!isIntegerToken(token)) return 0;
        int32_t n = leadingCount(token);
        if (n == 0) {
            reportError(msgIllegalParameter);
            appendText("Illegal parameter ").appendText(token->name).appendChar(' ');
            appendText("(must be an integer constant)");
        }
        return n;
    };
    int32_t count1 = count(token1);
    int32_t count2 = dims == 2 ? count(token2) : 0;
    addDllParam(type, dims, passFlag, count1, count2);
}

// Resolves the k of a "#k" bound among the entries already appended. The head entry is not
// counted, so #1 is the one after it. Gives null for k below 1 or past the end.
const cDParamFuncParam* cParser::findCallbackParam(int32_t k) const {
    if (!symbols.currentCallback || k <= 0) return nullptr;
    const cDParamFuncParam* first =
        symbols.currentCallback->callbackHead ? symbols.currentCallback->callbackHead->next : nullptr;
    // An open group: k counts its members.
    const cDParamFuncParam* openBrace = nullptr;
    // The last brace decides: a closing one resets the pointer, so it stays set only while a group
    // is unfinished.
    for (const cDParamFuncParam* e = first; e; e = e->next)
        if (e->field1 == typeBrace) openBrace = e->field3 == 0 ? e : nullptr;
    if (openBrace) {
        const cDParamFuncParam* e = openBrace;
        for (int32_t i = 0; i < k && e; ++i) e = e->next;
        return e;
    }
    // Otherwise k counts parameters; a group is one parameter, starting at its opening brace.
    bool inside = false;
    int32_t counted = 0;
    for (const cDParamFuncParam* e = first; e; e = e->next) {
        // Read before the brace updates the flag, so an opening brace counts and its closing brace
        // does not. For A { B C } D, k = 1 gives A, 2 the opening brace and 3 gives D.
        bool starts = !inside;
        if (e->field1 == typeBrace) inside = e->field3 == 0;
        if (starts && ++counted == k) return e;
    }
    return nullptr;
}

// Appends one entry to the current callback's signature. For arrays, form selects how each bound
// is given: literal, "#k" reference or variable. Form 4 with two dimensions, for example, takes a
// literal first and a reference second, so "10" and "#1" store 10 and 1.
void cParser::addCallbackEntry(int type, int dims, int passFlag, int form, const cSymbol* token1,
                               const cSymbol* token2) {
    if (!symbols.currentDll || !symbols.currentCallback) return;
    if (dims >= 1 && type == dllTypes::complex) {
        reportError(msgIllegalParameter);
        appendText("Illegal parameter: complex array ");
        return;
    }
    int32_t bound1 = 0, bound2 = 0;
    if (dims >= 1) {
        bool refused = false;
        int32_t refusedReference = -1;  // k of a refused "#k", else -1
        auto literal = [&](const cSymbol* token, bool zeroAccepted, int32_t* bound) {
            if (!isIntegerToken(token) || (!zeroAccepted && leadingCount(token) == 0)) {
                refused = true;
                return;
            }
            *bound = leadingCount(token);
        };
        // Stores k itself, not a length. The target must already be in the list and be a scalar of
        // type 1 to 6, so an entry can refer only to entries before it.
        auto reference = [&](const cSymbol* token, int32_t* bound) {
            int32_t k = isIntegerToken(token) ? leadingCount(token) : 0;
            const cDParamFuncParam* e = k > 0 ? findCallbackParam(k) : nullptr;
            if (!e || e->field2 != 0 || e->field1 < 1 || e->field1 > 6) {
                refused = true;
                refusedReference = k;
                return;
            }
            *bound = k;
        };
        // The bound is the variable's slot number, so the symbol needs its slot before this runs;
        // without one, 0 is stored.
        auto variable = [&](const cSymbol* token, int32_t* bound) { *bound = token && token->index >= 0 ? token->index : 0; };
        const bool charText = type == dllTypes::character;
        if (form == 0) {
            literal(token1, false, &bound1);
            if (!refused && dims == 2) literal(token2, false, &bound2);
        } else if (!(charText && dims == 1)) {
            // The last dimension of a CHAR array holds text: its bound is not evaluated.
            switch (form) {
            case 1: case 2: case 3: reference(token1, &bound1); break;
            case -1: case -2: case -3: variable(token1, &bound1); break;
            case 4: case -4: literal(token1, true, &bound1); break;
            default: break;
            }
            // Skipped once the first bound was refused, so an entry reports at most one bad bound.
            if (!refused && dims == 2 && !charText) {
                switch (form) {
                case 3: case 4: case -2: reference(token2, &bound2); break;
                case 2: case -3: case -4: variable(token2, &bound2); break;
                case 1: case -1: literal(token2, true, &bound2); break;
                default: break;
                }
            }
        }
        if (refused) {
            reportError(msgIllegalParameter);
            appendText("Illegal parameter ");
            if (refusedReference >= 0) appendChar('#').appendLong(refusedReference);
            appendText(" (must be an integer scalar)");
        }
    } else {
        // A scalar has no bounds, so whatever form the caller passed is cleared.
        form = 0;
    }
    // Reached after a refused bound too, so later "#k" references keep their numbering. A negative
    // form is stored as its 8-bit pattern: -2 becomes 254 and has to be read back as signed.
    if (!symbols.currentDll->appendDParamFuncParam(uint8_t(type), uint8_t(dims), uint8_t(passFlag),
                                                   uint8_t(int8_t(form)), bound1, bound2))
        outOfMemory();
}

void cParser::checkCallbackBraces() {
    if (!symbols.currentDll || !symbols.currentCallback) return;
    bool open = false;
    for (const cDParamFuncParam* e = symbols.currentCallback->callbackHead; e; e = e->next) {
        if (e->field1 != typeBrace) continue;
        const bool opening = e->field3 == 0;
        // Equal in both bad cases: an opening brace inside an open group, or a closing brace with
        // none open. Groups therefore cannot nest, and checking stops at the first error.
        if (opening == open) {
            reportError(msgStructureBraces);
            appendText(opening ? "Missing '}' " : "Unexpected '}' ");
            return;
        }
        open = opening;
    }
    if (open) {
        reportError(msgStructureBraces);
        appendText("Missing '}' ");
    }
}

// A program variable that gives a callback array's length at call time. Its slot is a main
// program's slot wherever the declaration stands: during a callback only the main program's
// variables can be reached.
void cParser::callbackLengthVariable(cSymbol*& s, bool afterEntry) {
    if (!s) return;
    if (s->state == symScanned) s->scope = 0;
    // This call gives the symbol its slot, which addCallbackEntry copies as a bound, so it has to
    // come before the entry is added.
    if (!afterEntry) {
        if (firstPass) {
            declareVariable(s, 0);
            markUsed(s);
        } else {
            lookupVariable(s);
        }
        return;
    }
    widenType(s, typeInteger);
    // Type and rank are still being refined in earlier passes, so they are checked only in the
    // last one.
    if (!finalPass) return;
    warnUsedBeforeDefined(s);
    if (!s) return;
    cExprDesc d = variableAttributes(s);
    if (checkType(d.type, typeInteger)) appendText(" (").appendText(s->name).appendChar(')');
    checkLengthScalar(d.rank);
}
