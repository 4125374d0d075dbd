// INPUT (a dialog per item) and the reads from the program's input file: POS INPUT, READ INPUT,
// READTAB INPUT, READLN INPUT and EOF(INPUT).
#include <cfenv>
#include <cmath>

#include "interp/cExFunction.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "interp/runHost.h"
#include "interp/vmIoHandlers.h"
#include "values/numeric/inputReader.h"
#include "values/runErrors.h"

namespace {

// Records the error only: nothing is popped and no control changes, so a caller still has to drop
// its operands and return. A null `v` clears the name, so a name left from an earlier error is not
// reported with this code.
void fail(cExecutor& x, int32_t code, const cVar* v) {
    x.errorCode = code;
    x.errorVarName = v ? v->messageName() : nullptr;
}

// A variable without a value becomes a computed scalar of its declared type (real when none),
// zero or empty, so that reading or asking has a default.
bool giveDefault(cExecutor& x, cVar* v) {
    if (v->data) return true;
    int32_t status = 0;
    // Types up to typeFile count as no declared type and become numeric.
    const int8_t type = v->type > typeFile ? v->type : int8_t(typeNumeric);
    cVar* fresh = new cVar(varComputed, type, 0, nullptr, &status);
    if (!fresh || status != 0 || !fresh->data) {
        delete fresh;
        fail(x, errMemory, v);
        return false;
    }
    // The variable object itself stays in place, so stack entries that point to it remain valid.
    v->moveFrom(fresh);
    delete fresh;
    return true;
}

// The input source, or error 10 named "Input" with `entries` operands popped.
cInputReader* inputOrFail(cExecutor& x, int32_t entries) {
    // On failure the operands are already popped here, so callers return at once and must not pop
    // again.
    if (x.inputSource) return x.inputSource;
    x.errorCode = errFileOpen;
    x.errorVarName = "Input";
    x.valueStack->popN(entries);
    return nullptr;
}

// The default text of INPUT: the current value written with the output settings, without the
// zero rule and without a trailing blank for a scalar.
bool defaultText(cExecutor& x, const cVar* v, cString* text) {
    int32_t status = 0;
    cVar holder(varComputed, typeString, 0, nullptr, &status);
    if (status != 0 || !holder.data) return false;
    v->data->writeTextTo(v->dims, holder.data, x.outPrecision, v->rank == 0 ? 1 : 0, x.outFormat, 1.0);
    *text = holder.data->stringValue();
    return true;
}

// Each item takes two stack entries, the variable above its prompt, and the last item lies on top.
// With k = 3, item 0 has its variable at depth 4 and its prompt at 5, item 2 at 0 and 1. Both ways
// out pop all 2 * k entries.
void runInputDialogs(cExecutor& x, int32_t k) {
    cExStack* stack = x.valueStack;
    if (isStopping(x.errorCode)) {
        stack->popN(2 * k);
        return;
    }
    x.errorVarName = nullptr;
    // Every item is checked before the first dialog, from the last written to the first.
    bool ok = true;
    // Defaults are given during this pass, so a variable may already hold zero or empty text when
    // a later check fails and no dialog opens.
    for (int32_t i = k - 1; i >= 0 && ok; --i) {
        cVar* v = stack->peekAt(2 * (k - 1 - i));
        const cVar* prompt = stack->peekAt(2 * (k - 1 - i) + 1);
        if (!v) { fail(x, errStack, nullptr); ok = false; }
        else if (v->rank > 1) { fail(x, errDimension, v); ok = false; }
        else if (!giveDefault(x, v)) ok = false;
        else if (!prompt) { fail(x, errStack, nullptr); ok = false; }
        else if (!prompt->data) { fail(x, errUndefined, prompt); ok = false; }
        else if (prompt->type != typeString) { fail(x, errType, prompt); ok = false; }
        else if (prompt->rank != 0) { fail(x, errDimension, prompt); ok = false; }
    }
    // Items are stored one by one: breaking off at the third dialog leaves the first two variables
    // with their new values.
    for (int32_t i = 0; i < k && ok; ++i) {
        cVar* v = stack->peekAt(2 * (k - 1 - i));
        const cVar* prompt = stack->peekAt(2 * (k - 1 - i) + 1);
        cString offered, answer;
        if (!x.dialogs || !defaultText(x, v, &offered)) {
            fail(x, errMemory, v);
            break;
        }
        if (!x.dialogs->inputDialog(prompt->data->stringValue(), offered, &answer)) {
            x.errorCode = errUserBreak;
            break;
        }
        v->data->readText(v->dims, answer.c_str());
        v->flags |= varChanged;
    }
    if (x.draftEditor) x.draftEditor->updateWindowNow();
    if (x.reportEditor) x.reportEditor->updateWindowNow();
    stack->popN(2 * k);
}

// The whole part, rounded down, of a real scalar position value; false with the error set.
bool positionValue(cExecutor& x, const cVar* v, int32_t* out) {
    if (!v) { fail(x, errStack, nullptr); return false; }
    if (!v->data) { fail(x, errUndefined, v); return false; }
    if (v->rank != 0) { fail(x, errDimension, v); return false; }
    if (v->type != typeNumeric) { fail(x, errType, v); return false; }
    // Rounding down takes 2.7 to 2 and -0.5 to -1. The limit of 2147483647 either way leaves room
    // for the caller to subtract 1 without overflow.
    const double d = std::floor(v->data->realValue());
    *out = d > 2147483647.0 ? INT32_MAX : d < -2147483647.0 ? -INT32_MAX : int32_t(d);
    return true;
}

}  // namespace

namespace vm {

// While `advance` is 0, `execute` fetches nothing and calls the handler of the held opcode again,
// so a nested call lands here and returns before it touches the operands, which the open dialogs
// still use.
int32_t inputItems(cExecutor& x, int32_t*) {
    // Dispatched again from a call that arrived while the dialogs are open.
    if (x.advance == 0) return execModalOpen;
    const int32_t k = x.operand;
    if (x.currentFrame && x.currentFrame->nativeEntry == 1) {
        x.valueStack->popN(2 * k);
        return vmGoOn;
    }
    x.advance = 0;
    runInputDialogs(x, k);
    x.advance = 1;
    // Floating-point flags raised while the dialogs ran must not be charged to a later operation.
    std::feclearexcept(FE_ALL_EXCEPT);
    return execModalClosed;
}

int32_t inputSeek(cExecutor& x, int32_t*) {
    cInputReader* in = inputOrFail(x, 2);
    if (!in) return vmGoOn;
    int32_t line = 0, column = 0;
    // The program counts lines and columns from 1, the reader from 0: position 3, 1 seeks 2, 0. A
    // bad line value skips the column check, so its error is not overwritten, and nothing moves
    // unless both are valid.
    if (positionValue(x, x.valueStack->peekAt(1), &line) && positionValue(x, x.valueStack->peekAt(0), &column))
        in->inputSeek(line - 1, column - 1);
    x.valueStack->popN(2);
    return vmGoOn;
}

int32_t inputRead(cExecutor& x, int32_t*) {
    const int32_t count = x.listCount;
    cInputReader* in = inputOrFail(x, count);
    if (!in) return vmGoOn;
    // The first variable written lies deepest, so counting down fills them in source order.
    for (int32_t depth = count - 1; depth >= 0; --depth) {
        cVar* v = x.valueStack->peekAt(depth);
        if (!v) { fail(x, errStack, nullptr); break; }
        if (!giveDefault(x, v)) break;
        v->data->readInput(v->dims, in);
        v->flags |= varChanged;
        // Tested after the read, so the variable that met the end is already marked changed and is
        // the one named; those after it stay unread.
        if (in->endOfInput) { fail(x, errFileRead, v); break; }
    }
    x.valueStack->popN(count);
    x.checkFpuStatus();
    return vmGoOn;
}

int32_t inputReadTable(cExecutor& x, int32_t*) {
    const int32_t count = x.listCount;
    cInputReader* in = inputOrFail(x, count);
    if (!in) return vmGoOn;
    cExStack* stack = x.valueStack;
    // Starting at 1 lets a list of scalars alone still read one line.
    uint32_t rows = 1;
    bool ok = true;
    for (int32_t depth = count - 1; depth >= 0 && ok; --depth) {
        const cVar* v = stack->peekAt(depth);
        if (!v) { fail(x, errStack, nullptr); ok = false; }
        else if (!v->data) { fail(x, errUndefined, v); ok = false; }
        else if (v->rank > 2) { fail(x, errDimension, v); ok = false; }
        else if (v->rank >= 1 && v->dims[0] > rows) rows = v->dims[0];
    }
    for (uint32_t j = 0; j < rows && ok; ++j) {
        // Running out of lines between rows ends the read without an error, and the remaining
        // elements keep their values; only an end met within a row is reported.
        if (in->endOfInput || in->readLine >= in->lineCount()) break;
        for (int32_t depth = count - 1; depth >= 0 && ok; --depth) {
            cVar* v = stack->peekAt(depth);
            if (v->rank == 0) {
                if (j > 0) continue;
                v->data->readInputAt(0, in);
            } else if (j < v->dims[0]) {
                // A matrix takes its row j, column by column.
                if (v->rank == 1) {
                    v->data->readInputAt(j, in);
                } else if (cData* row = v->data->elementValue(j)) {
                    for (uint32_t c = 0; c < v->dims[1] && !in->endOfInput; ++c) {
                        row->readInputAt(c, in);
                        if (c + 1 < v->dims[1]) in->inputSkipBlanks(0);
                    }
                }
            } else {
                continue;
            }
            v->flags |= varChanged;
            if (in->endOfInput) { fail(x, errFileRead, v); ok = false; break; }
            in->inputSkipBlanks(0);
        }
        // Drops whatever is left of the line, also after an error within the row.
        in->inputNextLine();
    }
    stack->popN(count);
    x.checkFpuStatus();
    return vmGoOn;
}

int32_t inputReadLine(cExecutor& x, int32_t*) {
    cInputReader* in = inputOrFail(x, 1);
    if (!in) return vmGoOn;
    cVar* v = x.valueStack->peek();
    if (!v) {
        // A null entry is no error here: the line is simply skipped.
        in->inputNextLine();
    } else if (v->data && v->type != typeString) {
        fail(x, errType, v);
    } else {
        // Set before `giveDefault`, which would otherwise create a number for an untyped variable.
        if (!v->data && v->type != typeString) v->type = typeString;
        if (giveDefault(x, v)) {
            v->data->readInputLine(v->dims, in);
            v->flags |= varChanged;
            if (in->endOfInput) fail(x, errFileRead, v);
        }
    }
    x.valueStack->popN(1);
    std::feclearexcept(FE_ALL_EXCEPT);
    return vmGoOn;
}

int32_t fileAtEnd(cExecutor& x, int32_t* status) {
    // Data-file EOF belongs to the file statements.
    if (x.operand != -1) return internalError(x, status);
    cInputReader* in = inputOrFail(x, 0);
    cVar* flag = x.scalarTemp(typeBool);
    if (!flag) {
        x.errorCode = errMemory;
        return vmGoOn;
    }
    // Without an input source the error is set, yet true is still pushed, so the stack holds the
    // result the operation owes.
    bool atEnd = true;
    if (in) {
        // With 10 lines the end is reached at line index 10, or at index 9 once the column reaches
        // that line's length. An empty file is at its end from the start.
        const int32_t lines = in->lineCount();
        atEnd = in->readLine >= lines ||
                (in->readLine == lines - 1 && in->readColumn >= in->readLength);
    }
    const uint8_t b = atEnd ? 1 : 0;
    flag->data->setBool(&b);
    x.push(flag);
    return vmGoOn;
}

}  // namespace vm
