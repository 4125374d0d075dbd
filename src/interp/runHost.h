// What a run needs of the program window, its documents, dialogs and the external library
// interface. The higher subsystems implement these; tests use the fakes of the test-support library.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/cString.h"

class cVar;
class cExecutor;
class cExFunction;
class cExModule;
class cBackFunc;

// A document pane (the Draft or the Report) as program output sees it.
class cRunDocument {
public:
    virtual ~cRunDocument() = default;
    // Appends program output at the caret; line feeds start new paragraphs.
    virtual void appendProgramText(const char* text, size_t length) = 0;
    // True while the document cannot take output now (pagination or queued commands).
    virtual bool isBusy() const { return false; }
    // One step of that pending work (a layout step or a queued command), as the document's own
    // idle handler does it; false when there was none.
    virtual bool doPendingStep() { return false; }
    virtual void insertGraphFromProgram(cVar* const* first, cVar* const* second, cVar* const* third,
                                        cVar* const* fourth, int count) {}
    virtual void insertTableFromProgram(cVar* const* values, cVar* const* titles, int count) {}
    virtual void clearDocument() {}
    virtual void updateWindowNow() {}
};

// Dialogs, message boxes and the message pump of a running program.
class cRunDialogs {
public:
    virtual ~cRunDialogs() = default;
    // Message boxes: kind 0 information, 1 warning, 2 error, 3 Yes/No, 4 Yes/No/Cancel,
    // 5 OK/Cancel. Answers: 1 OK, 2 Cancel, 6 Yes, 7 No.
    virtual int messageBox(int kind, const cString& caption, const cString& text) = 0;
    // The input dialog: true with the answer when closed with OK.
    virtual bool inputDialog(const cString& prompt, const cString& defaultText, cString* answer) = 0;
    // File dialogs: the chosen path, or empty when cancelled. Filters are (description, pattern).
    virtual cString fileDialog(bool save, const cString& caption, const cString& initialName,
                               const cString* filters, int filterCount) = 0;
    // A pop-up menu of the entries at (x, y): the chosen index, or -1 when dismissed.
    virtual int popupMenu(int x, int y, const cString* entries, int count) = 0;
    // Handles at most one pending window message.
    virtual void pumpOneMessage() {}
    // "Interrupt Process?": true when the user answers Yes.
    virtual bool confirmInterrupt() { return true; }
    virtual void beep() {}
};

// The external library interface: calls of DLL-declared functions and callback entry points.
class cDllServices {
public:
    virtual ~cDllServices() = default;
    // Calls the DLL function with the arguments on the executor's value stack; errors go to
    // the executor's errorCode.
    virtual void callDllFunction(cExecutor& executor, cExFunction& function) = 0;
    // The native entry through which a DLL calls back the program function bound to a slot;
    // null for a kind outside 0..9 or a slot outside 0..7.
    virtual void* callbackThunk(int kind, int slot) = 0;
    // The same for a parameter of the given signature, whose native arguments the entry reads.
    virtual void* callbackThunk(int kind, int slot, const cBackFunc*) { return callbackThunk(kind, slot); }
    virtual void resetCallbackSlots() {}
};

// The one external library interface of the process; null until one is registered.
cDllServices* dllServices();
void setDllServices(cDllServices* services);

// Errors that DLLs report through the error routine handed to them.
extern int32_t dllErrorCode;
extern cString dllErrorMessage;
