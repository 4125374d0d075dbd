// Declarations and symbol tables: binding every name the grammar actions hand over to one symbol
// of the right table, numbering variables, functions and labels, tracking declared/defined/used
// states, and the declaration errors with their exact texts.
#include <cstring>
#include <utility>

#include "compiler/parser.h"
#include "interp/opcodes.h"
#include "platform/heap.h"

namespace {

// Operands are 16-bit: a number beyond this cannot be stored in compiled code.
constexpr int32_t maxOperand = 32767;
// A name whose scanned record was replaced by a table's record (see retire).
constexpr uint8_t symRetired = 255;

// The copy belongs to no list, so the caller must enter it into a table or retire it. It starts as
// symScanned with index -1, whatever state the source had reached, and has its own name text. Null
// means that memory ran out.
cSymbol* copySymbol(const cSymbol* s) {
    cSymbol* c = static_cast<cSymbol*>(globalAlloc(sizeof(cSymbol), true));
    if (!c) return nullptr;
    c->name = copyName(s->name ? s->name : "", s->name ? std::strlen(s->name) : 0);
    if (!c->name) {
        globalFree(c);
        return nullptr;
    }
    c->state = symScanned;
    c->kind = s->kind;
    c->type = s->type;
    c->rank = s->rank;
    c->index = -1;
    c->scope = s->scope;
    return c;
}

// Only the two unused states move, symDeclared to symDeclaredUsed and symDefined to
// symDefinedUsed. A scanned, retired or already used record stays as it is, so repeated calls do
// no harm.
void raiseUsed(cSymbol* s) {
    if (s->state == symDeclared) s->state = symDeclaredUsed;
    else if (s->state == symDefined) s->state = symDefinedUsed;
}

// Keeps the knowledge that a name was used: symDeclaredUsed becomes symDefinedUsed, not
// symDefined. Unlike raiseUsed it also lifts a record that was only scanned.
void raiseDefined(cSymbol* s) {
    if (s->state == symScanned || s->state == symDeclared) s->state = symDefined;
    else if (s->state == symDeclaredUsed) s->state = symDefinedUsed;
}

}  // namespace

// The main program counts as function 0, which is also the answer when no function is current.
int32_t cParser::currentFunctionNumber() const {
    return symbols.currentFunction && symbols.currentFunction->symbol ? symbols.currentFunction->symbol->index : 0;
}

// Functions are registered with the main program even when they are declared inside another
// function, so one search by number is enough. Null when the number is unknown or there is no main
// program yet.
cFunction* cParser::functionRecord(int32_t number) const {
    if (!symbols.mainFunction) return nullptr;
    if (number == 0) return symbols.mainFunction;
    return symbols.mainFunction->functions.findByNumber(number);
}

// A handle that still holds the scanner's record is taken off scannedNames and owned by the
// caller, which either enters it into a table or retires it. A handle to a record that an earlier
// binding retired (a copy of a value cell made before that binding) gets a fresh copy.
bool cParser::detachPending(cSymbol*& s) {
    if (s->state == symRetired) {
        cSymbol* c = copySymbol(s);
        if (!c) {
            outOfMemory();
            return false;
        }
        s = c;
        return true;
    }
    // False here means that the handle already points at a bound record, or that its record was
    // not on scannedNames. Most binding methods then leave the handle alone, which lets them be
    // called again with the same handle.
    return s->state == symScanned && scanner.scannedNames.unlink(s);
}

// The table's record replaces the pending one. The pending record stays allocated until the next
// pass starts, because the driver's copy of the reduced value may still point at it.
void cParser::retire(cSymbol*& handle, cSymbol* replacement) {
    // A null replacement clears the handle, which is how callers up the chain learn that the
    // binding failed. When both are the same record nothing may be retired, since the table still
    // uses it.
    if (handle != replacement) {
        handle->state = symRetired;
        symbols.retiredNames.append(handle);
    }
    handle = replacement;
}

// Inside a function, a name written with the main-program mark belongs to the main program.
cFunction* cParser::variableTable(const cSymbol* s) {
    // The main program has no parent, so its names stay in its own table. In function 3, a name
    // with scope 3 is local and one with scope 0 goes to the main table.
    if (symbols.currentFunction->parent && s->scope != currentFunctionNumber()) return symbols.mainFunction;
    return symbols.currentFunction;
}

// Gives the next free slot of the owner and records the owner's number as the symbol's scope. The
// check comes before the cast to 16 bits, so slot 32767 is the last one given out. On failure the
// symbol is unchanged and still belongs to the caller.
bool cParser::assignSlot(cSymbol* s, cFunction* owner) {
    if (owner->nextSlot > maxOperand) {
        internalError();
        return false;
    }
    s->index = int16_t(owner->nextSlot++);
    s->scope = int16_t(owner->symbol ? owner->symbol->index : 0);
    return true;
}

// Binds the name to the record its table already has, or else enters the scanned record with a new
// slot. A later pass that meets the same declaration therefore keeps the slot and the type learnt
// before. After a failure the handle is null.
void cParser::declareVariable(cSymbol*& s, int isParameter) {
    if (!s || !symbols.currentFunction) return;
    if (!detachPending(s)) return;  // already bound
    cFunction* table;
    if (isParameter && symbols.currentFunction->parent && s->scope != currentFunctionNumber()) {
        reportError(msgIllegalParameter);
        appendText("Illegal parameter '%").appendText(s->name).appendChar('\'');
        // After the error the parameter is made local, so the compile can go on with a normal
        // record in the function's own table.
        s->scope = int16_t(currentFunctionNumber());
        table = symbols.currentFunction;
    } else {
        table = variableTable(s);
    }
    if (cSymbol* found = table->variables.findByName(s->name)) {
        // The function's result variable waits with index -1 (see beginFunction). Being declared
        // here moves it to slot 0, and endFunction reads that 0 as the sign that the function's
        // own name was bound as a variable.
        if (found->index < 0) found->index = 0;
        if (isParameter) {
            reportError(msgIllegalParameter);
            appendText("Illegal parameter name '").appendText(s->name).appendChar('\'');
            // The step above has already turned -1 into 0, so an index of 0 means the result
            // variable and thus the function's name. A higher index belongs to an earlier
            // parameter or variable.
            appendText(found->index <= 0 ? " (cannot be the same as the function name)"
                                         : " (cannot appear more than once)");
        }
        retire(s, found);
        return;
    }
    s->state = symDeclared;
    s->kind = 0;
    s->type = typeUnknown;
    s->rank = -1;
    // The record is in no table at this point, so it is handed to retiredNames, which keeps it
    // allocated for copies of the handle.
    if (!assignSlot(s, table)) {
        symbols.retiredNames.append(s);
        s->state = symRetired;
        s = nullptr;
        return;
    }
    table->variables.append(s);
    // A parameter's type is the type of the argument in its place until calls tell more.
    if (isParameter) setParamType(s, s->index);
}

// Binds without creating: the name must have been declared before. If it is missing, an internal
// error is raised and the handle becomes null, so callers test it before use.
void cParser::lookupVariable(cSymbol*& s) {
    if (!s || !symbols.currentFunction) return;
    if (!detachPending(s)) return;
    cFunction* table = variableTable(s);
    cSymbol* found = table->variables.findByName(s->name);
    if (!found) {
        retire(s, nullptr);
        internalError();
        return;
    }
    retire(s, found);
}

// Works like lookupVariable, but on the one list of function symbols kept by the main program.
void cParser::lookupFunction(cSymbol*& s) {
    if (!s || !symbols.mainFunction) return;
    if (!detachPending(s)) return;
    cSymbol* found = symbols.mainFunction->functionSymbols.findByName(s->name);
    if (!found) {
        retire(s, nullptr);
        internalError();
        return;
    }
    retire(s, found);
}

// The lookup comes first because the state must be raised on the table's record, not on the
// scanned one.
void cParser::markUsed(cSymbol*& s) {
    lookupVariable(s);
    if (s) raiseUsed(s);
}

void cParser::markDefined(cSymbol*& s) {
    lookupVariable(s);
    if (s) raiseDefined(s);
}

// Makes `s` (a detached record) a new function symbol with its record; null after an error.
cSymbol* cParser::newFunctionSymbol(cSymbol* s, uint8_t state) {
    // Numbers are stored in 16 bits, so the check stands before the cast. The detached record is
    // retired here because the caller loses its handle.
    if (symbols.mainFunction->nextFunctionNumber > maxOperand) {
        symbols.retiredNames.append(s);
        s->state = symRetired;
        internalError();
        return nullptr;
    }
    s->state = state;
    s->index = int16_t(symbols.mainFunction->nextFunctionNumber);
    // For a function symbol, scope holds the number of parameters. It stays -1 until
    // finishFunctionHeader knows the count.
    s->scope = -1;
    s->type = -2;
    s->kind = 0;
    s->rank = -1;
    cFunction* record = symbols.mainFunction->functions.add(s);
    if (!record) {
        symbols.retiredNames.append(s);
        s->state = symRetired;
        outOfMemory();
        return nullptr;
    }
    // The number is used up only after the record exists, so a failed allocation leaves no gap in
    // the numbering.
    ++symbols.mainFunction->nextFunctionNumber;
    symbols.mainFunction->functionSymbols.append(s);
    return s;
}

// A call may come before the definition. The first one creates the function as symDeclaredUsed
// with its number, and beginFunction later takes over that same symbol, so calls already compiled
// keep a valid number.
void cParser::referenceFunction(cSymbol*& s) {
    if (!s || !symbols.mainFunction) return;
    if (!detachPending(s)) {
        if (s->state != symScanned) raiseUsed(s);
        return;
    }
    if (cSymbol* found = symbols.mainFunction->functionSymbols.findByName(s->name)) {
        retire(s, found);
        raiseUsed(s);
        return;
    }
    s = newFunctionSymbol(s, symDeclaredUsed);
    // The record just added is the tail of the list. Later calls find the symbol above and return,
    // so the line of the first call is kept.
    if (s) symbols.mainFunction->functions.tail->firstCallLine = scanner.tokenLine - 1;
}

// Makes the named function current, with either the symbol left by an earlier call or a new one.
// endFunction undoes the switch through the parent set here.
void cParser::beginFunction(cSymbol*& s) {
    if (!s || !symbols.mainFunction) return;
    if (!detachPending(s)) return;
    cSymbol* found = symbols.mainFunction->functionSymbols.findByName(s->name);
    cFunction* record = nullptr;
    // A state above symDeclaredUsed means that a body was already seen. The second body then gets
    // a symbol and number of its own, so it does not mix its variables and labels with those of
    // the first.
    if (found && found->state > symDeclaredUsed) {
        reportError(msgMultipleFunction);
        appendText("Multiple declaration of function '").appendText(s->name).appendChar('\'');
        found = nullptr;
    }
    if (found) {
        retire(s, found);
        raiseDefined(s);
        record = functionRecord(s->index);
    } else {
        s = newFunctionSymbol(s, symDefined);
        if (!s) return;
        record = symbols.mainFunction->functions.tail;
    }
    if (!record) {
        internalError();
        return;
    }
    // The enclosing function must be stored before currentFunction changes, or endFunction could
    // not return to it.
    record->parent = symbols.currentFunction;
    symbols.currentFunction = record;
    // The function's name doubles as a local variable that holds the result. In a new record it is
    // added before the parameters, so it heads the variable list, and finishFunctionHeader and
    // endFunction rely on that place.
    cSymbol* result = record->variables.findByName(s->name);
    if (!result) {
        result = record->variables.addName(s->name);
        if (!result) {
            outOfMemory();
            return;
        }
        result->state = symDeclaredUsed;
        result->scope = s->index;
        // The index stays -1 until declareVariable meets the name inside the function and makes it
        // 0.
        result->index = -1;
        result->rank = -1;
    }
    // Slot 0 is kept for the result, so the parameters are numbered from 1: for f(a, b), a gets
    // slot 1 and b gets slot 2.
    if (record->nextSlot == 0) record->nextSlot = 1;
}

// Returns to a function that is already known. Its parent, numbering and tables stay as
// beginFunction left them.
void cParser::switchToFunction(cSymbol*& s) {
    if (!s || !symbols.mainFunction) return;
    lookupFunction(s);
    if (!s) return;
    cFunction* record = functionRecord(s->index);
    if (!record) {
        internalError();
        return;
    }
    symbols.currentFunction = record;
}

// Takes the number of parameters n, once they have been declared.
void cParser::finishFunctionHeader(int32_t n) {
    cSymbol* f = symbols.currentFunction ? symbols.currentFunction->symbol : nullptr;
    if (!f) return;
    if (n > maxOperand) {
        internalError();
        return;
    }
    // Numbering and the pending result type are fixed by the first pass; later passes keep what
    // they have learnt since.
    if (!firstPass) return;
    // The pending type is negative and carries the parameter count: 0 parameters give -1, 3 give
    // -4. From 127 on it stays at -128, the lowest value an 8-bit type can hold.
    f->type = int8_t(n >= 127 ? -128 : -(n + 1));
    // The exact count is kept here without that limit. The parameter tests further down compare
    // slots with it.
    f->scope = int16_t(n);
    // The head of the list is the result variable, which must start with the same pending type as
    // the function.
    if (cSymbol* result = symbols.currentFunction->variables.head) result->type = f->type;
    if (n > 0) emitOp(opPARAMS, n);
}

// Tells whether a report or draft object refers to the variable, which counts as a use although
// the program text shows none. The function name is null for variables of the main program. Either
// table may be absent.
bool cParser::shownInDocuments(const char* function, const char* variable) const {
    return (symbols.reportObjects && symbols.reportObjects->refersToVariable(function, variable)) ||
           (symbols.draftObjects && symbols.draftObjects->refersToVariable(function, variable));
}

void cParser::checkParameterUsed(cFunction* f) {
    if (!f->symbol) return;
    // Parameters occupy slots 1 to n. With n = 2, slot 0 (the result) and slots from 3 on (other
    // locals) are passed over.
    int32_t n = f->symbol->scope;
    for (cSymbol* p = f->variables.head; p; p = p->next) {
        if (p->index < 1 || p->index > n) continue;
        if (p->state > symDeclared) continue;  // used or assigned
        if (shownInDocuments(f->symbol->name, p->name)) {
            raiseUsed(p);
            continue;
        }
        reportNotice(msgUnusedParameter);
        appendText("Parameter ").appendChar('\'').appendText(p->name).appendText("' is not used");
        // Raising the state after the notice keeps the same parameter from being reported again.
        raiseUsed(p);
    }
}

// Closes the current function and goes back to the enclosing one. The main program is never closed
// here.
void cParser::endFunction(int hasBlock) {
    cFunction* f = symbols.currentFunction;
    if (!f || f == symbols.mainFunction) return;
    // The end code is emitted in the first pass only. Later passes refine what is known about the
    // function, such as its result.
    if (firstPass) emitFunctionEnd(hasBlock);
    cSymbol* result = f->variables.head;
    // Index 0 shows that the function's name was bound as a variable. What the passes so far have
    // learnt about that variable then becomes the kind, type and rank of the function's result.
    if (!firstPass && result && result->index == 0 && f->symbol) {
        setResultKind(result->kind);
        setResultType(result->type);
        setResultRank(result->rank);
    }
    // These checks wait for the final pass because a use or a label may come later in the text
    // than the place that needs it.
    if (finalPass) {
        checkParameterUsed(f);
        checkLabelsPlaced();
    }
    // currentFunction must still be f while the result and the checks above are handled, so the
    // switch comes last.
    symbols.currentFunction = f->parent ? f->parent : symbols.mainFunction;
}

// Handles a function passed as an argument. It needs two records: a main-program variable of type
// typeFunction under the name as written, and the function symbol under the bare name.
void cParser::declareFunctionArgument(cSymbol*& s) {
    if (!s || !symbols.mainFunction) return;
    if (!detachPending(s)) return;
    if (cSymbol* found = symbols.mainFunction->variables.findByName(s->name)) {
        retire(s, found);
    } else {
        s->state = symDeclared;
        s->type = typeFunction;
        s->rank = 0;
        if (!assignSlot(s, symbols.mainFunction)) {
            retire(s, nullptr);
            return;
        }
        symbols.mainFunction->variables.append(s);
    }
    // The bare name is a function of the program, called or defined elsewhere.
    const char* bare = s->name[0] == '@' ? s->name + 1 : s->name;
    // For '@sum' the function looked up is 'sum'. Being passed as an argument counts as a use.
    cSymbol* function = symbols.mainFunction->functionSymbols.findByName(bare);
    if (function) {
        raiseUsed(function);
    } else {
        // The name list serves here only to build a record. It is unlinked at once because
        // newFunctionSymbol needs a detached one.
        cSymbol* named = scanner.scannedNames.addName(bare);
        if (!named) {
            outOfMemory();
            return;
        }
        scanner.scannedNames.unlink(named);
        function = newFunctionSymbol(named, symDeclaredUsed);
        if (!function) return;
    }
    // For this kind of variable, scope holds the number of the function it stands for, replacing
    // the owner's number set by assignSlot.
    s->scope = function->index;
}

// Gives the number of the function behind the argument and stores it in the variable's scope
// again. The result is 0 when the variable or the function cannot be found.
int32_t cParser::functionArgumentNumber(cSymbol*& s) {
    lookupVariable(s);
    if (!s || !symbols.mainFunction) return 0;
    const char* bare = s->name[0] == '@' ? s->name + 1 : s->name;
    cSymbol* function = symbols.mainFunction->functionSymbols.findByName(bare);
    if (!function) return 0;
    s->scope = function->index;
    return function->index;
}

// A named constant gets no pool entry of its own. It takes over type and index of the literal, so
// if the literal has pool index 5, the name also leads to entry 5.
void cParser::declareConstant(cSymbol*& s, const cSymbol* literal) {
    if (!s || !literal) return;
    if (!detachPending(s)) return;
    // The first declaration wins: the handle is bound to it and the new value is dropped.
    if (cSymbol* found = symbols.namedConstants.findByName(s->name)) {
        reportError(msgMultipleConstant);
        appendText("Multiple declaration of constant '").appendText(s->name).appendChar('\'');
        retire(s, found);
        return;
    }
    const cSymbol* pooled = literal->type == typeString
                                ? symbols.constants.findStringConst(literal->name, std::strlen(literal->name))
                                : symbols.constants.findNumericConst(literal->name);
    // Without a matching pool entry, the literal's own type and index are used.
    if (!pooled) pooled = literal;
    s->state = symDefined;
    s->kind = 1;
    s->type = pooled->type;
    s->rank = 0;
    s->index = pooled->index;
    symbols.namedConstants.append(s);
}

void cParser::declareBoolConstant(cSymbol*& s, int value) {
    if (!s) return;
    if (!detachPending(s)) return;
    if (cSymbol* found = symbols.namedConstants.findByName(s->name)) {
        reportError(msgMultipleConstant);
        appendText("Multiple declaration of constant '").appendText(s->name).appendChar('\'');
        retire(s, found);
        return;
    }
    s->state = symDefined;
    s->kind = 1;
    s->type = typeBool;
    s->rank = 0;
    // For a bool constant the index is the value itself, 0 or 1, and not a place in the constant
    // pool. Any nonzero value becomes 1.
    s->index = value ? 1 : 0;
    symbols.namedConstants.append(s);
}

// Returns 1 after reporting the error and 0 when the declaration is allowed. It only tests the
// place and binds nothing.
int cParser::constInFunction() {
    if (symbols.currentFunction == symbols.mainFunction) return 0;
    reportError(msgConstantInFunction);
    appendText("Constants cannot be declared inside a function");
    return 1;
}

int cParser::commonInFunction() {
    if (symbols.currentFunction == symbols.mainFunction) return 0;
    reportError(msgCommonInFunction);
    appendText("Common variables cannot be declared inside a function");
    return 1;
}

// Common variables live in the main program's table and count as defined from the start. The
// result is the symbol's state, or 0 when there is no symbol to give one for.
int cParser::declareCommon(cSymbol*& s) {
    if (!s || !symbols.mainFunction) return 0;
    if (detachPending(s)) {
        if (cSymbol* found = symbols.mainFunction->variables.findByName(s->name)) {
            retire(s, found);
            raiseDefined(s);
        } else {
            s->state = symDefined;
            s->kind = 0;
            s->type = typeUnknown;
            s->rank = -1;
            if (!assignSlot(s, symbols.mainFunction)) {
                retire(s, nullptr);
                return 0;
            }
            symbols.mainFunction->variables.append(s);
        }
    }
    // commonCount follows the distinct names, so a repeated declaration or a later pass does not
    // raise it again.
    if (!symbols.mainFunction->commonNames.findByName(s->name)) {
        if (!symbols.mainFunction->commonNames.addName(s->name)) {
            outOfMemory();
            return s->state;
        }
        ++symbols.mainFunction->commonCount;
    }
    // A defined common variable thus ends as symDefinedUsed, a state that noticeUnused passes
    // over.
    raiseUsed(s);
    return s->state;
}

// Places a label in the current function. If a GOTO came first, the label keeps the number that
// referenceLabel gave it, so the jump already emitted fits.
void cParser::defineLabel(cSymbol*& s) {
    if (!s || !symbols.currentFunction) return;
    if (!detachPending(s)) {
        // Bound elsewhere (a variable of that name): labels get a record of their own.
        cSymbol* c = copySymbol(s);
        if (!c) {
            outOfMemory();
            return;
        }
        s = c;
    }
    cSymbol* found = symbols.currentFunction->labels.findByName(s->name);
    // A label that was only referenced has state symDeclaredUsed and may be placed now. Any higher
    // state means it was already placed, and the second one gets a new number after the error.
    if (found && found->state > symDeclaredUsed) {
        reportError(msgMultipleLabel);
        appendText("Multiple declaration of label '").appendText(s->name).appendChar('\'');
        found = nullptr;
    }
    if (found) {
        retire(s, found);
    } else {
        if (symbols.currentFunction->nextLabel > maxOperand) {
            retire(s, nullptr);
            tooManyLabels();
            return;
        }
        s->index = int16_t(symbols.currentFunction->nextLabel++);
        s->scope = int16_t(currentFunctionNumber());
        s->state = symDeclared;
        symbols.currentFunction->labels.append(s);
    }
    raiseDefined(s);
    // Later passes only bind the name and update its state. Emitting again would put the same
    // label into the code twice.
    if (!firstPass) return;
    cOpcode* mark = emitOp(opLABEL, s->index);
    // A label that starts a line goes in front of the line's open marker: a jump to it then
    // passes the marker, and errors and the debugger show the label's line, not the jump's.
    cFunction* f = symbols.currentFunction;
    cOpcode* line = f->lastLineMarker;
    if (mark && line && line->next == mark && line->opcode == opLINE) {
        std::swap(line->opcode, mark->opcode);
        std::swap(line->operand, mark->operand);
        f->lastLineMarker = mark;
    }
}

// The label need not exist yet. A forward GOTO draws the number and leaves the label as
// symDeclaredUsed; if defineLabel never raises that state, checkLabelsPlaced reports it.
void cParser::referenceLabel(cSymbol*& s) {
    if (!s || !symbols.currentFunction) return;
    if (!detachPending(s)) {
        cSymbol* c = copySymbol(s);
        if (!c) {
            outOfMemory();
            return;
        }
        s = c;
    }
    if (cSymbol* found = symbols.currentFunction->labels.findByName(s->name)) {
        retire(s, found);
        raiseUsed(s);
        return;
    }
    if (symbols.currentFunction->nextLabel > maxOperand) {
        retire(s, nullptr);
        internalError();
        return;
    }
    s->index = int16_t(symbols.currentFunction->nextLabel++);
    s->scope = int16_t(currentFunctionNumber());
    s->state = symDeclaredUsed;
    symbols.currentFunction->labels.append(s);
}

// A GOTO to a label that is never placed would jump nowhere at run time.
void cParser::checkLabelsPlaced() {
    if (!symbols.currentFunction) return;
    for (cSymbol* l = symbols.currentFunction->labels.head; l; l = l->next) {
        // Labels whose state shows they were placed are skipped, and so are those without a name,
        // as there is nothing to print for them.
        if (l->state > symDeclaredUsed || l->name == nullptr || l->name[0] == 0) continue;
        reportError(msgUndefinedLabel);
        appendText("Undefined label '").appendText(l->name).appendChar('\'');
        l->state = symDefinedUsed;  // once
    }
}

// An empty stack means that nothing open at this point can be left by 'break'. Returns 1 after
// reporting, else 0; checkNext does the same with its own stack.
int cParser::checkBreak() {
    if (!semantic.breakLabels.isEmpty()) return 0;
    reportError(msgUnexpectedBreak);
    appendText("Unexpected 'break'");
    return 1;
}

int cParser::checkNext() {
    if (!semantic.nextLabels.isEmpty()) return 0;
    reportError(msgUnexpectedNext);
    appendText("Unexpected 'next'");
    return 1;
}

// A negative value asks whether a structure is still open, 1 stands for '{' and other values for
// '}'. The result is 1 after an error and 0 otherwise.
int cParser::checkStructureBrace(int brace) {
    if (brace < 0) {
        if (!semantic.structureOpen) return 0;
        reportError(msgStructureBraces);
        appendText("Unterminated '{'");
        // Clearing the flag keeps one missing '}' from causing further errors in the text that
        // follows.
        semantic.structureOpen = 0;
        return 1;
    }
    if (brace == 1) {
        if (!semantic.structureOpen) {
            semantic.structureOpen = 1;
            return 0;
        }
        // The flag stays set, so the next '}' closes the outer structure. In '{ { } }' the second
        // '{' and the last '}' are both reported.
        reportError(msgStructureBraces);
        appendText("Unexpected ").appendText("'{' - structures cannot be nested");
        return 1;
    }
    if (semantic.structureOpen) {
        semantic.structureOpen = 0;
        return 0;
    }
    reportError(msgStructureBraces);
    appendText("Unexpected ").appendText("'}' - no open structure");
    return 1;
}

int cParser::checkNestedFormal(const char* word) {
    if (!scanner.formulaOpen) return 0;
    reportError(msgNestedFormal);
    appendText(word).appendText(" - Nested formal expression is not allowed");
    return 1;
}

// Translates one format word into its flag. The match is exact and respects case, and 'sci' and
// 'scientific' mean the same. An unknown word gives 0 just like 'auto', so only the reported error
// tells them apart.
int32_t cParser::outFormatFlags(const char* word) {
    if (!word) {
        internalError();
        return 0;
    }
    static const struct {
        const char* word;
        int32_t flags;
    } words[] = {{"auto", 0},         {"left", 2},           {"right", 4}, {"point", 256},
                 {"sci", 2048},       {"scientific", 2048}, {"fixed", 4096}};
    for (const auto& w : words)
        if (std::strcmp(word, w.word) == 0) return w.flags;
    reportError(msgUnexpectedWord);
    appendText("Unexpected '").appendText(word).appendChar('\'');
    return 0;
}

// Warns when a variable of the current function is read while no definition has been seen. Names
// of other functions, main-program names used inside a function and parameters are left out.
void cParser::warnUsedBeforeDefined(cSymbol*& s) {
    lookupVariable(s);
    if (!s || !symbols.currentFunction) return;
    if (!ownerModule) return;
    if (s->state != symDeclared && s->state != symDeclaredUsed) return;
    if (s->scope != currentFunctionNumber()) return;
    if (variableTable(s) != symbols.currentFunction) return;
    int32_t params = symbols.currentFunction->symbol ? symbols.currentFunction->symbol->scope : 0;
    // Parameters hold slots 1 to params and get their values from the call, so they need no
    // definition in the body. The main program has no such slots.
    if (symbols.currentFunction != symbols.mainFunction && s->index >= 1 && s->index <= params) return;
    reportWarning(msgUsedBeforeDefined);
    appendText("It looks like '").appendText(s->name).appendText("' is used before it is defined");
    // Counting the name as defined from here on limits the warning to its first use.
    raiseDefined(s);
}

// Reports a variable that was given a value but not used.
void cParser::noticeUnused(cSymbol*& s) {
    lookupVariable(s);
    if (!s || !symbols.currentFunction) return;
    raiseDefined(s);
    // After the raise above, symDefined is left only for a name without any use. A used one has
    // become symDefinedUsed and is done here.
    if (s->state != symDefined) return;
    int32_t params = symbols.currentFunction->symbol ? symbols.currentFunction->symbol->scope : 0;
    bool mainVariable = symbols.currentFunction == symbols.mainFunction || variableTable(s) == symbols.mainFunction;
    // Unused parameters are the business of checkParameterUsed, which has its own message for
    // them.
    if (!mainVariable && s->index >= 1 && s->index <= params) return;
    if (isModule && mainVariable) return;
    const char* function = mainVariable ? nullptr : symbols.currentFunction->symbol->name;
    if (shownInDocuments(function, s->name)) return;
    reportNotice(msgUnusedName);
    appendChar('\'').appendText(s->name).appendText("' is not used");
    // Marking the name as used keeps the notice from appearing again at its next assignment.
    s->state = symDefinedUsed;
}
