// Message boxes (252-257), the pop-up menu (261) and the file dialogs (262, 263). The menu and the
// dialogs cannot finish inside one call of the loop while the program window waits for the user,
// so they work in two phases with the run driver through the loop's result and `advance`.
#include <cfenv>
#include <new>

#include "interp/cExFunction.h"
#include "interp/cVarElements.h"
#include "interp/opcodes.h"
#include "interp/runHost.h"
#include "interp/vmBuiltins.h"
#include "interp/vmHandlers.h"
#include "values/checkedConvert.h"

using namespace vmb;

namespace {
// Button codes of cRunDialogs::messageBox.
enum : int { answerOk = 1, answerCancel = 2, answerYes = 6, answerNo = 7 };

bool isReal(const cVar* v) { return v->type == typeNumeric || v->type == typeInteger; }
bool inNativeFrame(const cExecutor& x) { return x.currentFrame && x.currentFrame->nativeEntry != 0; }

// Title and text: both present, defined (the text first), strings and scalars.
bool boxOperands(cExecutor& x, const cVar* title, const cVar* text) {
    if (!title || !text) return refuse(x, errStack, nullptr);
    if (!text->data) return refuse(x, errUndefined, text);
    if (!title->data) return refuse(x, errUndefined, title);
    if (title->type != typeString || text->type != typeString)
        return refuse(x, errType, text->type == typeString ? title : text);
    if (title->rank != 0 || text->rank != 0) return refuse(x, errDimension, text->rank != 0 ? text : title);
    return true;
}

// The value a question box leaves: Yes 1 and No -1 (OK 1 for the OK box), anything else 0.
double boxValue(int op, int answer) {
    if (op == opOCMESSAGE) return answer == answerOk ? 1.0 : 0.0;
    return answer == answerYes ? 1.0 : answer == answerNo ? -1.0 : 0.0;
}

}  // namespace

// MESSAGE, WMESSAGE, SMESSAGE and the question boxes YNMESSAGE, YNCMESSAGE, OCMESSAGE; a
// question box with operand 1 is a function and leaves the button chosen.
int32_t vm::messageBox(cExecutor& x, int32_t*) {
    // Called again from the box's own message loop (the idle list runs there): the program
    // must not go on while the box is open.
    if (x.advance == 0) return execModalOpen;
    cExStack* stack = x.valueStack;
    const int op = x.opcode;
    const bool question = op >= opYNMESSAGE;
    const bool function = question && x.operand == 1;
    if (stopped(x)) {
        if (!function) stack->popN(2);
        return vmGoOn;
    }
    x.errorVarName = nullptr;
    cVar* answer = nullptr;
    if (function) {
        answer = realScalar(x, 0.0);
        if (!answer) {
            x.errorCode = errMemory;
            return vmGoOn;
        }
    }
    const cVar* title = stack->peekAt(1);
    const cVar* text = stack->peekAt(0);
    bool shown = false;
    if (boxOperands(x, title, text)) {
        if (x.dialogs) {
            x.advance = 0;
            const int b = x.dialogs->messageBox(op - opMESSAGE, title->data->stringValue(), text->data->stringValue());
            x.advance = 1;
            shown = true;
            if (answer) answer->data->setReal(boxValue(op, b));
        } else if (question) {
            // No box can be shown; a plain box is then simply left out.
            x.errorCode = errMemory;
        }
    }
    if (function) {
        stack->pop();
        replaceAt(stack, 0, answer);
    } else {
        stack->popN(2);
    }
    return shown ? execModalClosed : vmGoOn;
}

namespace {

// Pushes the executor's menu constant holding k.
void pushMenuAnswer(cExecutor& x, int32_t k) {
    cVar* c = &x.constants[constMenu];
    if (!c->data) {
        x.errorCode = errMemory;
        return;
    }
    c->data->setReal(double(k));
    x.push(c);
}

// Pushes the recorded choice (0 when none) through the menu constant and ends the wait.
void handOverChoice(cExecutor& x) {
    const int32_t k = x.popupChoice < 0 ? 0 : x.popupChoice;
    x.popupChoice = 0;
    x.advance = 1;
    pushMenuAnswer(x, k);
}

// Checks the operands x, y and entries, shows the menu and records the answer; pops all three.
void showPopupMenu(cExecutor& x) {
    cExStack* stack = x.valueStack;
    const cVar* px = stack->peekAt(2);
    const cVar* py = stack->peekAt(1);
    const cVar* e = stack->peekAt(0);
    bool ok = false;
    if (!px || !py || !e) refuse(x, errStack, nullptr);
    else if (!e->data) refuse(x, errUndefined, e);
    else if (!py->data) refuse(x, errUndefined, py);
    else if (!px->data) refuse(x, errUndefined, px);
    else if (e->type != typeString) refuse(x, errType, e);
    else if (!isReal(py)) refuse(x, errType, py);
    else if (!isReal(px)) refuse(x, errType, px);
    else if (e->rank > 1) refuse(x, errDimension, e);
    else if (py->rank != 0) refuse(x, errDimension, py);
    else if (px->rank != 0) refuse(x, errDimension, px);
    else ok = true;
    if (ok) {
        const int32_t n = e->rank == 0 ? 1 : int32_t(e->dims[0]);
        cString* entries = new (std::nothrow) cString[n > 0 ? n : 1];
        if (!x.dialogs || !entries) {
            x.errorCode = errMemory;
        } else {
            for (int32_t i = 0; i < n; ++i) entries[i] = e->data->stringAt(uint32_t(i));
            x.popupChoice = -1;
            const int chosen = x.dialogs->popupMenu(toInt32Checked(px->data->realValue()),
                                                    toInt32Checked(py->data->realValue()), entries, n);
            x.popupChoice = chosen >= 0 && chosen < n ? chosen + 1 : 0;
        }
        delete[] entries;
    }
    stack->popN(3);
}

}  // namespace

// MENU(x, y, entries): the 1-based number of the chosen entry, 0 when the menu was dismissed.
int32_t vm::menu(cExecutor& x, int32_t*) {
    if (x.advance == 0) {
        // Called again from the menu's own loop (the idle list runs there): the program waits
        // until the menu has closed.
        if (x.popupChoice < 0) return execModalOpen;
        // The answer has arrived.
        handOverChoice(x);
        return vmGoOn;
    }
    if (stopped(x)) return vmGoOn;
    if (inNativeFrame(x)) {
        // No menu while native code waits on this frame; the stack stays balanced.
        x.valueStack->popN(3);
        pushMenuAnswer(x, 0);
        return vmGoOn;
    }
    x.errorVarName = nullptr;
    x.advance = 0;
    x.popupChoice = 0;
    showPopupMenu(x);
    std::feclearexcept(FE_ALL_EXCEPT);
    // The menu's loop may have taken the run off the idle list; the answer is handed over on
    // the next slice.
    if (x.errorCode < 4) return execModalClosed;
    // With an error (or a numeric-error warning) pending the loop goes on at once: the answer,
    // 0 when no menu was shown, is handed over now so the expression still finds its value.
    handOverChoice(x);
    return vmGoOn;
}

namespace {

// Caption c, initial name f and the filter table p (rows of description and pattern).
bool dialogOperands(cExecutor& x, const cVar* c, const cVar* f, const cVar* p) {
    if (!c || !f || !p) return refuse(x, errStack, nullptr);
    for (const cVar* v : {p, f, c})
        if (!v->data) return refuse(x, errUndefined, v);
    for (const cVar* v : {p, f, c})
        if (v->type != typeString) return refuse(x, errType, v);
    if (p->rank != 2) return refuse(x, errDimension, p);
    if (f->rank != 0) return refuse(x, errDimension, f);
    if (c->rank != 0) return refuse(x, errDimension, c);
    return true;
}

// Shows the dialog and gives the chosen path into `chosen`; "" when cancelled.
void showFileDialog(cExecutor& x, bool save, const cVar* c, const cVar* f, const cVar* p, cVar* chosen) {
    const uint32_t rows = p->dims[0];
    const uint32_t columns = p->dims[1];
    cString* filters = new (std::nothrow) cString[rows > 0 ? 2 * size_t(rows) : 1];
    if (!x.dialogs || !filters) {
        delete[] filters;
        x.errorCode = errMemory;
        return;
    }
    for (uint32_t i = 0; i < rows; ++i) {
        const cData* row = p->data->elementValue(i);
        if (!row) continue;
        if (columns > 0) filters[2 * i] = row->stringAt(0);
        if (columns > 1) filters[2 * i + 1] = row->stringAt(1);
    }
    chosen->data->setString(x.dialogs->fileDialog(save, c->data->stringValue(), f->data->stringValue(), filters,
                                                  int32_t(rows)));
    delete[] filters;
}

}  // namespace

// FOPENDLG(c, f, p) and FSAVEDLG(c, f, p): the chosen path, "" when cancelled.
int32_t vm::fileDialog(cExecutor& x, int32_t*) {
    // Called again while the dialog of an enclosing call is still open.
    if (x.advance == 0) return execModalOpen;
    if (stopped(x)) return vmGoOn;
    cExStack* stack = x.valueStack;
    cVar* chosen = newVariable(x, varComputed, typeString, 0, nullptr);
    if (!chosen) return vmGoOn;
    if (inNativeFrame(x)) {
        stack->popN(3);
        x.push(chosen);
        return vmGoOn;
    }
    x.errorVarName = nullptr;
    x.advance = 0;
    const cVar* c = stack->peekAt(2);
    const cVar* f = stack->peekAt(1);
    const cVar* p = stack->peekAt(0);
    if (dialogOperands(x, c, f, p)) showFileDialog(x, x.opcode == opFSAVEDLG, c, f, p, chosen);
    // A failed check leaves the empty name, so the expression that uses it still finds a value.
    stack->popN(3);
    x.push(chosen);
    x.advance = 1;
    std::feclearexcept(FE_ALL_EXCEPT);
    return execModalClosed;
}

