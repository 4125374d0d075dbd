// The program window's run side: the command entry, the refusals while a run is on, the run
// in slices from the idle list with its Report and Draft read-only and the Draft taking the
// output, its run-time error reports, and the boxes of a running program.
#include "program/cProgramRun.h"

#include <cstdio>
#include <string>
#include <vector>

#include "compiler/cProc.h"
#include "editor/cEditor.h"
#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "platform/clock.h"
#include "platform/core/zApp.h"
#include "platform/dlg/zCommonDialogs.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/menu/zMenu.h"
#include "platform/messageBox.h"
#include "platform/system.h"
#include "program/cInspDlg.h"
#include "program/cModuleDlg.h"
#include "progfile/cModuleList.h"
#include "program/cInpDlg.h"
#include "program/cProgram.h"
#include "program/programFiles.h"
#include "program/splitBars.h"
#include "shell/cStatusBar.h"
#include "shell/cToolBar.h"
#include "shell/commandIds.h"
#include "util/messages.h"

namespace {
cProgStatusBar* statusBar() { return cEditor::shell().statusBar; }

// The program bar's run entries.
enum : int32_t { runButton = 14, stepOverButton = 15, stepIntoButton = 16, pauseButton = 17, stopButton = 18,
                 callingButton = 19, calledButton = 20 };

// A shell without a program bar makes this and enable() do nothing, so callers need no test of
// their own.
void setButton(int32_t entry, bool down) {
    if (cToolBar* bar = cEditor::shell().programBar) bar->setButtonDown(entry, down ? 1 : 0);
}
void enable(int32_t entry, bool on) {
    if (cToolBar* bar = cEditor::shell().programBar) bar->enableButton(entry, on ? 1 : 0);
}
}  // namespace

cProgramRun::cProgramRun(cProgram* window) : window_(window) {}

// The idle entry goes first, because it holds a plain pointer to this object and would call
// runSlice on a destroyed one.
cProgramRun::~cProgramRun() {
    setIdleRunning(false);
    if (executor_) executor_->unwindToMain();
}

// True while the executor is somewhere down its own call stack: inside a nested run, inside a
// library call, or with a current frame that has a native entry. pause() and stop() then only
// leave a request, since the frames cannot be unwound from under that code.
bool cProgramRun::nestedRun() {
    return executor_ && (executor_->nestedRuns > 0 || executor_->dllCallDepth > 0 ||
                         (executor_->currentFrame && executor_->currentFrame->nativeEntry != 0));
}

// Sets nothing but the executor's interruptRequest, and only on Yes. The caller reads that flag
// afterwards to learn the answer.
void cProgramRun::confirmInterrupt(const char* text, const char* caption) {
    if (!executor_) return;
    const std::string q = std::string(text) + "\nInterrupt Process?   ";
    if (askYesNo(q.c_str(), caption, window_) == idYes) executor_->interruptRequest = 1;
}

// Returns true when the action was refused and the box has been shown, so callers go on only on
// false.
bool cProgramRun::refuseWhileRunning(const char* action) {
    if (!busy()) return false;
    showInformation((std::string("You must stop the Program before you ") + action).c_str(), "Cavorin", window_);
    return true;
}

// Returns 1 for each id it knows, even when the state lets it do nothing, and 0 for an id that is
// not its own.
int32_t cProgramRun::runCommand(int32_t id) {
    // Native code still works on the executor and the compiled modules: nothing may restart,
    // recompile or relink them under it.
    if (id >= cmdCompile && id <= cmdStepInto && nestedRun()) {
        platformBeep();
        return 1;
    }
    switch (id) {
    case cmdCompile:
        if (!refuseWhileRunning("Compile")) window_->compile();
        return 1;
    case cmdMake:
        if (!refuseWhileRunning("Make")) window_->make();
        return 1;
    case cmdRun:
    case cmdStepOver:
    case cmdStepInto:
        // A second Run or Step during a run is swallowed here, before runStatus is touched,
        // because the executor is working with that variable.
        if (running) return 1;
        // execute() is given the address of runStatus, so the kind of step is set before the run
        // starts. A step into starts with 1, Run and step over with 0.
        runStatus = id == cmdStepInto ? 1 : 0;
        if (id == cmdRun) run();
        else step();
        return 1;
    case cmdPause:
        // With nothing running there is nothing to pause, and the button is set back to match
        // isPaused.
        if (running) pause(true);
        else setButton(pauseButton, isPaused);
        return 1;
    case cmdStop:
        if (busy()) {
            const std::string q = "Stop " + window_->displayName(false) + "?   ";
            // The box runs idle rounds of its own, and without the hold the program would go on
            // while the user is being asked.
            holdRun(true);
            const int answer = askYesNo(q.c_str(), "Stop", window_);
            holdRun(false);
            // The state is tested again after the hold ends, since the answer matters only if
            // there is still something to stop.
            if (answer != idYes || !busy()) return 1;
            // Cleared first, so that stop() does not follow the user's own stop with the box about
            // execution errors.
            hasRunMessages = false;
            stop(false);
        }
        return 1;
    case cmdCallingFunction:
    case cmdCalledFunction:
        if (isPaused && !running && executor_ &&
            (id == cmdCallingFunction ? executor_->viewCallerFrame() : executor_->viewCalleeFrame()))
            showViewedFrame();
        return 1;
    case cmdGoToExecutionPoint:
        // An executionLine of -1 means that no line is known to go to.
        if (executionLine < 0 || !executor_) return 1;
        if (window_->showModule(runningModule(), true) == 1) {
            window_->currentEditor()->goToLine(executionLine, 0);
            // Going to the execution point also ends a walk along the call chain: the viewed frame
            // becomes the current one again and the frame marks disappear.
            executor_->viewedFrame = executor_->currentFrame;
            clearFrameLines();
            updateRunControls();
        }
        return 1;
    case cmdBreakpoint:
        if (cEditor* e = window_->currentEditor()) e->toggleBreakpoint();
        return 1;
    case cmdClearBreakpoints:
        for (cModule* m : window_->tabModules())
            if (m && m->editor) cProgEditor::of(m->editor)->clearBreakpoints();
        return 1;
    default:
        return 0;
    }
}

// ---- the run

void cProgramRun::setIdleRunning(bool on) {
    zApp* app = zApp::instance();
    if (!app) return;
    if (on && !onIdleList) {
        app->idle().add<&cProgramRun::runSlice>(this);
        onIdleList = true;
    } else if (!on && onIdleList) {
        app->idle().remove<&cProgramRun::runSlice>(this);
        onIdleList = false;
    }
}

// Unwinds before destroying, then takes the pointer away from the inspector, which received it as
// a plain pointer in startFresh().
void cProgramRun::dropExecutor() {
    if (!executor_) return;
    executor_->unwindToMain();
    executor_.reset();
    if (cInspDlg* i = window_->inspector()) i->setExecutor(nullptr);
}

bool cProgramRun::documentsBusy() {
    bool busy = false;
    for (cRunDocument* d : {window_->reportOutput(), window_->draftOutput()})
        if (d && d->isBusy()) busy = true;
    return busy;
}

// Gives the busy documents one step each, round after round, until none is busy. Only that gives
// true. It gives false when the deadline passes or when a whole round gets no work done, which
// keeps it from spinning on a document that cannot go on yet.
bool cProgramRun::catchUpDocuments(int64_t deadline) {
    cRunDocument* const documents[] = {window_->reportOutput(), window_->draftOutput()};
    // A box a document shows from its work runs idle rounds; the handler is not entered again.
    struct reacting {
        bool& flag;
        bool was;
        explicit reacting(bool& f) : flag(f), was(f) { flag = true; }
        ~reacting() { flag = was; }
    } const guard(reacting_);
    while (clockTicks() < deadline) {
        bool busy = false, worked = false;
        for (cRunDocument* d : documents) {
            if (!d || !d->isBusy()) continue;
            busy = true;
            // The step stands on the left of the || so that it is made for each busy document,
            // even when an earlier one has already worked.
            worked = d->doPendingStep() || worked;
        }
        if (!busy) return true;
        if (!worked) return false;
    }
    return false;
}

bool cProgramRun::outputHasFailed() {
    cProgramDocument* draft = window_->files().draft;
    return draft && draft->outputFailed();
}

// Makes the program and builds a new executor, but runs no line of it. It leaves the window paused
// with a run or step request pending. The next idle slice takes that request to go(), which finds
// isPaused set and calls continueRun(). Returns false, with no executor made, if the make fails.
bool cProgramRun::startFresh(bool stepRequest) {
    clearDocumentSelections();
    cProgStatusBar* bar = statusBar();
    if (bar) bar->showInitializing();
    const bool made = window_->make() == 1;
    if (bar) bar->showStopping(0);
    if (cInspDlg* i = window_->inspector()) i->refresh(nullptr);
    if (!made) {
        setButton(runButton, true);
        setButton(runButton, false);
        return false;
    }
    cProgramFiles& f = window_->files();
    // Without an input editor the executor gets a null reader.
    cInputReader* input = f.inputEditor ? &f.inputEditor->inputReader() : nullptr;
    // stop() unwinds an executor but keeps it, so an old one may still be replaced here. The
    // inspector is given the new pointer right after, before anything can use the old one.
    executor_ = std::make_unique<cExecutor>(window_->draftOutput(), window_->reportOutput(), input, this);
    executor_->start(f.programModule.compiledModule(), cString(window_->programFolder().c_str()));
    if (cInspDlg* i = window_->inspector()) {
        i->setExecutor(executor_.get());
        i->setTarget(executor_->currentFrame, nullptr);
    }
    if (f.report) f.report->bindObjectsToVariables();
    if (f.draft) f.draft->bindObjectsToVariables();
    // This pair of states, paused and requested, is what makes go() continue instead of starting
    // afresh a second time.
    isPaused = true;
    (stepRequest ? stepRequested : runRequested) = true;
    requestPending = true;
    updateRunControls();
    if (f.report) f.report->refreshLinkedObjects();
    refreshDocumentObjects();
    // From here on the idle handler drives the run, so it must be on the list for the pending
    // request to be served.
    setIdleRunning(true);
    return true;
}

// Expects an executor, which isPaused stands for in go(). Marks, selections and editing are dealt
// with first, and running is set near the end, just before the controls are updated and the
// handler is put on the list.
void cProgramRun::continueRun(bool step) {
    // With 1 the executor comes back at the next line. A step needs that to end, breakpoints need
    // it to be compared, and a watching inspector needs it to be refreshed.
    executor_->sliceOver = step || yieldEveryLine() ? 1 : 0;
    executor_->viewedFrame = executor_->currentFrame;
    // The inspector finds its function again from the viewed frame.
    if (cInspDlg* i = window_->inspector()) i->setTarget(nullptr, nullptr);
    clearFrameLines();
    lockEditors(true);
    // A free run has no line to show, so all the marks go. A step keeps the mark visible in the
    // current editor.
    if (!step) clearExecLines();
    else if (cEditor* e = window_->currentEditor()) e->showExecLine();
    if (cEditor* e = window_->currentEditor()) e->setErrorLine(-1);
    setDocumentsEditable(false);
    clearDocumentSelections();
    cProgramFiles& f = window_->files();
    // Paired with endProgramOutput() in leaveProgramOutput(). documentsInRun records that the pair
    // is open, so that stop() closes it only when pause() has not.
    if (f.draft) f.draft->beginProgramOutput();
    documentsInRun = true;
    if (!step && window_->panesAutoSize()) autoSizePanes();
    // A Report with a data viewer may stay in front when output arrives. Otherwise outputArrived()
    // brings the Draft forward.
    showDraftOnOutput = !(f.report && f.report->hasDataViewer());
    outputFailed = false;
    stepping = step;
    isPaused = false;
    running = true;
    updateRunControls();
    setIdleRunning(true);
}

void cProgramRun::run() { go(false); }

void cProgramRun::step() { go(true); }

// Three outcomes: the request is refused with a beep, it is put off while a document has work
// pending, or it is carried out. After startFresh(false), for example, runRequested is set: the
// slice's own run() passes the first test, while a Step command in between only beeps. With a stop
// or pause pending, both beep.
void cProgramRun::go(bool step) {
    // Run goes through a pending run or step request, Step only through a pending step.
    if (requestPending && !stepRequested && (step || !runRequested)) {
        platformBeep();
        return;
    }
    if (documentsBusy()) {
        (step ? stepRequested : runRequested) = requestPending = true;
        // Run takes the place of a pending step. If both flags stayed set, the slice would have
        // two requests for one pending turn.
        if (!step) stepRequested = false;
        setIdleRunning(true);
        return;
    }
    // All requests are dropped before startFresh(), which sets one of them anew for the next
    // slice.
    runRequested = stepRequested = pauseRequested = stopRequested = requestPending = false;
    if (!isPaused) startFresh(step);
    else continueRun(step);
}

// Either carries the pause out or leaves a request that runSlice() brings back here. A pending
// pause passes the first test for that reason, while any other pending request is answered with a
// beep.
void cProgramRun::pause(bool showCaret) {
    if (requestPending && !pauseRequested) {
        platformBeep();
        return;
    }
    if (nestedRun()) {
        // When the slice retries a pending pause and the nested run is still on, the user is not
        // asked again.
        if (!requestPending) {
            confirmInterrupt("Running process.", "Pause");
            if (executor_->interruptRequest) {
                pauseRequested = requestPending = true;
                updateRunControls();
            }
        }
        return;
    }
    if (documentsBusy()) {
        pauseRequested = requestPending = true;
        // Kept for the retry, which comes from the slice and does not know what the first caller
        // wanted.
        pauseShowsCaret = showCaret;
        updateRunControls();
        setIdleRunning(true);
        return;
    }
    running = false;
    runRequested = stepRequested = pauseRequested = stopRequested = requestPending = false;
    // Done before the marks are set: the Draft stops taking output and both documents become
    // editable again.
    leaveProgramOutput();
    executionLine = executor_ && executor_->currentFrame ? executor_->currentFrame->line : -1;
    // Clears the mark in the editor shown now, because showModule() below may bring another one
    // forward and leave the old mark behind.
    if (cEditor* e = window_->currentEditor()) e->setExecLine(-1, 0);
    cModule* shown = runningModule();
    if (shown && window_->showModule(shown, false) == 1)
        window_->currentEditor()->setExecLine(executionLine, showCaret ? 1 : 0);
    pauseEditors();
    // continueRun() locked this editor together with the module editors. The modules get their
    // paused state from pauseEditors(), which leaves the input editor out.
    if (cProgEditor* in = window_->files().inputEditor) static_cast<cEditor*>(in)->setEditable(1);
    stepping = false;
    isPaused = true;
    updateRunControls();
    if (cProgStatusBar* bar = statusBar()) {
        if (executor_ && executor_->currentFrame && executor_->currentFrame->name)
            bar->setMessageText((std::string("Function: ") + executor_->currentFrame->name).c_str());
    }
    redisplayInspector();
}

// force skips the wait for the documents, but not the wait for a nested run.
void cProgramRun::stop(bool force) {
    if (nestedRun()) {
        if (!requestPending) {
            // A nested run cannot be unwound from here, so it is asked to end by itself. The
            // pending request brings the slice back to stop() until nestedRun() is false.
            executor_->interruptRequest = 1;
            stopRequested = requestPending = true;
            updateRunControls();
        }
        setIdleRunning(true);
        return;
    }
    if (!force && documentsBusy()) {
        stopRequested = requestPending = true;
        setIdleRunning(true);
        return;
    }
    running = false;
    runRequested = stepRequested = pauseRequested = stopRequested = requestPending = false;
    // The executor is unwound but stays in place, and startFresh() or dropExecutor() disposes of
    // it later.
    if (executor_) executor_->unwindToMain();
    // A paused run has left output already; doing it again would refresh the documents twice.
    if (documentsInRun) leaveProgramOutput();
    stepping = isPaused = false;
    updateRunControls();
    lockEditors(false);
    clearExecLines();
    clearFrameLines();
    // Covers errors that no box has shown yet. showRunErrorBox() and showFatalError() clear the
    // flag before their own boxes, so an error shown there is not announced twice.
    if (hasRunMessages) {
        cMsgEditor* pane = window_->messagePane();
        pane->invalidate();
        window_->showInMessageArea();
        pane->selectCurrentMessage();
        showWarning("Execution Errors   ", "Cavorin", window_);
        hasRunMessages = false;
    }
    redisplayInspector();
}

// One turn of the idle list. A pending request takes the whole turn; otherwise the program is
// executed until the slice ends or something needs a reaction, and reactTo() deals with the
// result.
int32_t cProgramRun::runSlice() {
    // A box shown while the handler reacts (a run-time error, a request that asks) runs idle
    // rounds in its own loop: the run must not go on under it, or the same error would show
    // box after box. The handler leaves the list until the reaction is over.
    if (reacting_) {
        setIdleRunning(false);
        reenteredWhileReacting_ = true;
        return 0;
    }
    reenteredWhileReacting_ = false;
    if (requestPending) {
        reacting_ = true;
        // One request is served per turn, with pause ahead of stop, and both ahead of run and
        // step. A request that still cannot be met stays pending and is tried again in a later
        // turn.
        if (pauseRequested) pause(pauseShowsCaret);
        else if (stopRequested) stop(false);
        else if (runRequested) run();
        else if (stepRequested) step();
        return endReaction();
    }
    if (!running || !executor_) {
        setIdleRunning(false);
        return 0;
    }
    // One deadline covers both the program's lines and the documents' catching up, so a long
    // output cannot stretch the turn.
    const int64_t sliceEnd = clockTicks() + catchUpTicks;
    // The interpreter's own boxes re-enter execute, which answers that with the two statuses.
    int32_t rc = executor_->execute(&runStatus);
    // Output waits while a document has pending work. Within the slice the documents do that
    // work here and the program goes on, so that the message loop, the screen and the scroll
    // bars are not visited once for every line printed.
    for (;;) {
        // A printed line may give execWaiting. If the documents finish before the deadline,
        // execute() is called again in the same turn. If not, rc stays execWaiting, reactTo()
        // finds nothing to pause or stop for it, and a later turn goes on. A step, an interrupt or
        // a failed output leaves this loop at once.
        while (rc == execWaiting && !stepping && !executor_->interruptRequest && documentsBusy() &&
               !outputHasFailed() && catchUpDocuments(sliceEnd))
            rc = executor_->execute(&runStatus);
        // Breakpoints make the run yield at every line; a line without one goes on here, or
        // each line would visit the message loop.
        if (!goesOnInSlice(rc, sliceEnd)) break;
        // Set before each further call, so that the next line also comes back here and can be
        // compared with the breakpoints.
        executor_->sliceOver = 1;
        rc = executor_->execute(&runStatus);
    }
    // While an interpreter box is open the handler is off the list, and the status of its closing
    // puts it back. Neither status is a result of the program, so reactTo() is not called for
    // them.
    if (rc == execModalOpen) {
        setIdleRunning(false);
        return 0;
    }
    if (rc == execModalClosed) {
        setIdleRunning(true);
        return 0;
    }
    // Must be set before reactTo(), whose boxes run idle rounds that would otherwise execute the
    // program again.
    reacting_ = true;
    reactTo(rc);
    return endReaction();
}

// Holds may nest, also inside a reaction, so each one remembers the flag it found. A hold made
// during a reaction saves true, and its end leaves the flag set. An outermost hold saves false,
// and its end calls endReaction().
void cProgramRun::holdRun(bool on) {
    // The box's own loop runs idle rounds: the slice handler finds the reaction flag and leaves
    // the list, and the end of the hold puts it back as the end of a reaction does.
    if (on) {
        holds_.push_back(reacting_);
        reacting_ = true;
        return;
    }
    // An end without a matching start is ignored.
    if (holds_.empty()) return;
    const bool was = holds_.back();
    holds_.pop_back();
    if (!was) endReaction();
}

int32_t cProgramRun::endReaction() {
    reacting_ = false;
    // The handler took itself off the list only if it was re-entered, and it returns only if a run
    // or a request is still there to serve.
    if (reenteredWhileReacting_ && (running || requestPending)) setIdleRunning(true);
    reenteredWhileReacting_ = false;
    return 0;
}

// Turns the result of a slice into a pause, a stop, a report or another slice. Negative results
// are errors, execYield is explained by runStatus, and other results fall through to the stepping
// code at the end. Output is handled first, because outputArrived() can turn a good result into an
// error.
void cProgramRun::reactTo(int32_t rc) {
    if (executor_->outputWritten) outputArrived(rc);
    if (rc < 0) {
        // Results of -10000 and below share code 36, and the others lose their sign: -23 gives 23,
        // and -10005 gives 36.
        const int32_t code = rc <= -10000 ? 36 : -rc;
        if (cEditor* e = window_->currentEditor()) e->setExecLine(-1, 0);
        if (cModule* m = errorModule()) window_->showModule(m, true);
        window_->messagePane()->setFocus();
        // Code 23 can come from outputArrived() and not from the executor, so its line is taken
        // from the current frame and not from errorLine.
        executionLine = code == 23 ? (executor_->currentFrame ? executor_->currentFrame->line : -1)
                                   : executor_->errorLine;
        // A library's own message, else the variable or file the failing operation names: the
        // same detail the player prints.
        const char* detail = executor_->customMessage ? executor_->customMessage : executor_->errorVarName;
        // Stored here because both the message line and the box use it, while the executor's two
        // pointers are reset further down.
        errorDetail_ = detail ? detail : "";
        reportRunError(code);
        // An internal error ends the run. After any other error the program is paused at the line,
        // unless it had finished, in which case it is stopped.
        if (cExecutor::isInternalError(code)) {
            showFatalError(executor_->errorMessage(code));
            if (cPane* d = window_->activeDocument()) d->invalidate();
            stop(false);
        } else {
            if (cEditor* e = window_->currentEditor()) e->setErrorLine(executionLine);
            showRunErrorBox(code);
            if (cPane* d = window_->activeDocument()) d->invalidate();
            if (runStatus == runFinished) stop(false);
            else pause(false);
            runStatus = 0;
        }
        // Read again because stop() may have unwound the frames since the error line was taken.
        executionLine = executor_ && executor_->currentFrame ? executor_->currentFrame->line : -1;
        if (executor_) {
            executor_->customMessage = nullptr;
            executor_->errorVarName = nullptr;
        }
        return;
    }
    if (rc == execYield) {
        switch (runStatus) {
        case runAtLine:
        case runStepping:
            if (executor_->currentFrame) {
                executionLine = executor_->currentFrame->line;
                if (atBreakpoint()) {
                    // Cleared so that a Run after this pause does not start with the status that
                    // led to it.
                    runStatus = 0;
                    executor_->currentFrame->stepStatus = 1;
                    pause(true);
                    return;
                }
            }
            break;
        case runFinished:
            stop(false);
            return;
        case runPaused:
            pause(true);
            return;
        case runRefresh: {
            // A viewer of the Report that must change its size: the run waits until the
            // documents are laid out and redrawn, then goes on from the idle handler.
            cProgramDocument* report = window_->files().report;
            if (running && !stepping && report && report->anyNeedsResize()) {
                report->refreshLinkedObjects();
                running = false;
                // To go() this looks like a paused run with a Run waiting. The next slice calls
                // run(), which puts itself off while the documents are busy and then reaches
                // continueRun().
                isPaused = runRequested = requestPending = true;
            }
            checkDocumentObjects();
            break;
        }
        case runShowReport:
        case runShowDraft:
            showDocumentFromProgram(runStatus == runShowReport);
            break;
        default:
            break;
        }
    }
    if (stepping) {
        // The step is over when the executor has advanced and runStatus is 1. Until then the
        // executor is only asked to come back at the next line.
        if (executor_->advance && runStatus == 1) {
            pause(true);
            return;
        }
        executor_->sliceOver = 1;
        return;
    }
    // Keeps up the line by line yield for a free run, also when a breakpoint or a watch was added
    // after it began.
    if (yieldEveryLine()) executor_->sliceOver = 1;
}

// ---- the Report and the Draft around a run

void cProgramRun::leaveProgramOutput() {
    // Cleared at once, so that a stop after a pause does not go through this a second time.
    documentsInRun = false;
    cProgramFiles& f = window_->files();
    if (f.report) {
        f.report->setEditable(true);
        f.report->refreshLinkedObjects();
    }
    refreshDocumentObjects();
    if (f.draft) f.draft->endProgramOutput();
}

// Both documents are checked before the marks of either are cleared, so the second check does not
// run with half of them gone.
void cProgramRun::checkDocumentObjects() {
    if (window_->documentOnly) return;
    cProgramFiles& f = window_->files();
    cPane* active = window_->activeDocument();
    if (f.report) f.report->checkLiveObjects(active && active == window_->reportPane());
    if (f.draft) f.draft->checkLiveObjects(active && active == window_->draftPane());
    if (f.report) f.report->clearObjectVarMarks();
    if (f.draft) f.draft->clearObjectVarMarks();
}

// Read-only during the check, and editable afterwards whatever the state was before. This is also
// what gives the documents back to the user after a run.
void cProgramRun::refreshDocumentObjects() {
    setDocumentsEditable(false);
    clearDocumentSelections();
    checkDocumentObjects();
    setDocumentsEditable(true);
}

void cProgramRun::setDocumentsEditable(bool on) {
    cProgramFiles& f = window_->files();
    for (cProgramDocument* d : {f.report, f.draft})
        if (d) d->setEditable(on);
}

void cProgramRun::clearDocumentSelections() {
    cProgramFiles& f = window_->files();
    for (cProgramDocument* d : {f.report, f.draft})
        if (d) d->clearSelection();
}

// Makes room at the start of a free run. The message area closes unless one of its lines is
// selected, and an active Report with text gets the larger share and the focus.
void cProgramRun::autoSizePanes() {
    cPaneShares& shares = window_->shares;
    cProgramDocument* report = window_->files().report;
    cPane* active = window_->activeDocument();
    const bool reportActive = active && active == window_->reportPane();
    const bool reportHasText = report && !report->isTextEmpty();
    bool changed = false;
    if (shares.message > 0 && window_->messagePane()->selectedLine() < 0) {
        shares.message = 0;
        changed = true;
    }
    if (active && active->hasFocus() && shares.document < 0.5 && reportActive && reportHasText) {
        // Swaps the two shares, so a document share of 0.3 becomes 0.7. The test for less than 0.5
        // keeps a second run from swapping them back.
        shares.document = 1 - shares.document;
        changed = true;
    }
    if (changed) window_->relayout();
    if (reportActive && !active->hasFocus() && reportHasText) {
        if (window_->frame() && !window_->isActiveChild()) window_->frame()->activate(window_);
        active->setFocus();
    }
}

// Takes rc by reference, so that a failed Draft output can be passed to reactTo() as a run-time
// error.
void cProgramRun::outputArrived(int32_t& rc) {
    cPane* active = window_->activeDocument();
    if (active != window_->reportPane() || showDraftOnOutput) {
        // The tab with data 1 is the Draft, and the one with data 0 is the Report.
        window_->documentTabs()->selectByData(1);
        if (window_->panesAutoSize() && !stepping) {
            if (window_->frame() && !window_->isActiveChild()) window_->frame()->activate(window_);
            if (cPane* shown = window_->activeDocument()) shown->setFocus();
        }
    }
    cProgramDocument* draft = window_->files().draft;
    if (draft && draft->outputFailed()) {
        outputFailed = true;
        // An error the executor has already returned is kept, and only a good result is replaced.
        if (rc >= 0) rc = -23;
    }
    executor_->outputWritten = 0;
}

// Unlike autoSizePanes(), this follows a request of the program itself, so the message area closes
// even with a line selected. A document share of 0.2 becomes 0.8, and the layout is redone only if
// a share changed.
void cProgramRun::showDocumentFromProgram(bool report) {
    cPaneShares& shares = window_->shares;
    if (shares.message > 0 || shares.document < 0.5) {
        shares.message = 0;
        if (shares.document < 0.5) shares.document = 1 - shares.document;
        window_->relayout();
    }
    cPane* wanted = report ? window_->reportPane() : window_->draftPane();
    if (window_->activeDocument() != wanted) window_->documentTabs()->selectByData(report ? 0 : 1);
}

// ---- run controls and the call chain

void cProgramRun::updateRunControls() {
    // The module list changes only while nothing runs or waits to run.
    const bool canEdit = !(running || isPaused || requestPending);
    if (cModuleList* list = window_->files().moduleList) list->editable = canEdit;
    if (cModuleDlg* dialog = window_->modulesDialog()) dialog->setRunState(canEdit);
    if (cInspDlg* i = window_->inspector()) i->setWatchMode(running);
    // The bars and the status bar show the active window's run alone.
    if (window_->documentOnly || !window_->isActive) return;
    enable(runButton, !(running || runRequested || stepRequested));
    enable(pauseButton, !(isPaused || runRequested || stepRequested));
    enable(stopButton, true);
    // Step stays enabled while a step is pending, in line with go(), which accepts a step then but
    // refuses it while a run is pending.
    enable(stepIntoButton, !(running || runRequested));
    enable(stepOverButton, !(running || runRequested));
    updateCallChainButtons();
    cProgStatusBar* bar = statusBar();
    if (running || runRequested) {
        setButton(runButton, true);
        setButton(pauseButton, false);
        if (!bar) return;
        // A pending stop or pause keeps the Run button down, because the program is still running.
        // Only the status bar tells of the request.
        if (stopRequested) bar->showStopping(1);
        else if (pauseRequested) bar->showPause(1);
        else bar->showRunning();
    } else if (isPaused || pauseRequested) {
        if (!pauseRequested) setButton(runButton, false);
        setButton(pauseButton, true);
        if (bar) bar->showPause(pauseRequested ? 1 : 0);
    } else {
        if (!stopRequested) setButton(runButton, false);
        setButton(pauseButton, false);
        if (bar) bar->showStopping(stopRequested ? 1 : 0);
    }
}

// The calling button needs a caller above the viewed frame. The called button needs the viewed
// frame to be other than the current one, which is the innermost.
void cProgramRun::updateCallChainButtons() {
    cExFunction* viewed = executor_ ? executor_->viewedFrame : nullptr;
    enable(callingButton, isPaused && viewed && viewed->caller);
    enable(calledButton, isPaused && viewed && viewed != executor_->currentFrame);
}

void cProgramRun::showViewedFrame() {
    // The old marks go first, so if the module cannot be shown no frame line is left standing for
    // the wrong frame.
    clearFrameLines();
    cExFunction* frame = executor_ ? executor_->viewedFrame : nullptr;
    if (!frame) return;
    cModule* m = moduleNamed(frame->codeModuleName());
    if (window_->showModule(m, true) != 1) return;
    window_->currentEditor()->setFrameLine(frame->line, 1);
    if (frame->name)
        if (cProgStatusBar* bar = statusBar()) bar->setMessageText((std::string("Function: ") + frame->name).c_str());
    updateCallChainButtons();
    if (cInspDlg* i = window_->inspector()) i->update();
}

// ---- run-time errors

int32_t cProgramRun::shownRow(int32_t line) {
    cEditor* e = window_->currentEditor();
    return (e && line >= 0 ? e->realToVisible(line) : line) + 1;
}

// Does not return null. The first tab is passed over in the search, even if its name matches.
cModule* cProgramRun::moduleNamed(const char* name) {
    // The executor names modules; null or an unknown name is the program itself.
    if (name)
        for (cModule* m : window_->tabModules())
            if (m && m != window_->tabModules().front() && m->name.str() == name) return m;
    return &window_->files().programModule;
}

cModule* cProgramRun::errorModule() { return moduleNamed(executor_ ? executor_->errorModule : nullptr); }

// Falls back to the program module when there is no executor, no current module or no owner, so
// callers get a usable pointer.
cModule* cProgramRun::runningModule() {
    if (executor_ && executor_->currentModule && executor_->currentModule->owner)
        return executor_->currentModule->owner;
    return &window_->files().programModule;
}

// Expects executionLine and errorDetail_ to be set already, as reactTo() does. Code 30 and codes
// of 0 or less become plain messages without help id or detail.
void cProgramRun::reportRunError(int32_t code) {
    const int32_t row = shownRow(executionLine);
    cMsgEditor* pane = window_->messagePane();
    const char* text = executor_->errorMessage(code);
    if (code == 30 || code <= 0) pane->addMessage(executionLine, row, -1, 0, text, errorModule());
    else
        pane->addExecutionError(executionLine, row, -1, cExecutor::errorHelpId(code), text, errorModule(),
                                errorDetail_.empty() ? nullptr : errorDetail_.c_str());
    hasRunMessages = true;
}

void cProgramRun::showRunErrorBox(int32_t code) {
    // Large enough for any 32-bit row: the longest, with its sign, the colon and the space, takes
    // 13 characters and the closing null.
    char row[16];
    std::snprintf(row, sizeof row, "%d: ", int(shownRow(executionLine)));
    std::string text = std::string(code == 30 ? "At line " : "Error at line ") + row + executor_->errorMessage(code);
    if (!errorDetail_.empty()) text += " (" + errorDetail_ + ")";
    text += "   ";
    cMsgEditor* pane = window_->messagePane();
    pane->invalidate();
    window_->showInMessageArea();
    pane->selectCurrentMessage();
    // Cleared before the box, so that the stop() which may follow does not show a second one.
    hasRunMessages = false;
    showWarning(text.c_str(), "Cavorin", window_);
    window_->focusMarkedLine();
}

void cProgramRun::showFatalError(const char* text) {
    char row[16];
    std::snprintf(row, sizeof row, "%d: ", int(shownRow(executionLine)));
    const std::string box = std::string("Fatal Error at line ") + row + text + "   ";
    cMsgEditor* pane = window_->messagePane();
    pane->invalidate();
    window_->showInMessageArea();
    pane->selectCurrentMessage();
    hasRunMessages = false;
    showError(box.c_str(), "Cavorin", window_);
    window_->focusMarkedLine();
}

// ---- the module tab editors

bool cProgramRun::atBreakpoint() {
    if (!executor_ || !executor_->currentFrame) return false;
    cModule* m = runningModule();
    cProgEditor* e = m ? cProgEditor::of(m->editor) : nullptr;
    // find() gives an index below count() only for a line that is in the list.
    return e && e->breakpoints().find(executor_->currentFrame->line) < e->breakpoints().count();
}

// True only for a free run that yielded because of breakpoints and has nothing to react to. At a
// breakpoint it returns false, so that reactTo() can pause there. Pending output, an interrupt or
// a request also ends the slice.
bool cProgramRun::goesOnInSlice(int32_t rc, int64_t sliceEnd) {
    // At a line (its step flag may be set while not stepping) or at a loop's marker.
    const bool atLine = runStatus == runAtLine || runStatus == runStepping;
    if (rc != execYield || !(atLine || runStatus == runSliceEnded) || !running || stepping || requestPending)
        return false;
    // A watching inspector refreshes itself at idle time after every line.
    cInspDlg* inspector = window_->inspector();
    if (executor_->interruptRequest || executor_->outputWritten || !anyBreakpoints() ||
        (inspector && inspector->watching()))
        return false;
    return !(atLine && atBreakpoint()) && clockTicks() < sliceEnd;
}

// Asked when a run continues and again after its reactions, so the answer follows breakpoints and
// watches as they change.
bool cProgramRun::yieldEveryLine() {
    cInspDlg* i = window_->inspector();
    return anyBreakpoints() || (i && i->watching());
}

void cProgramRun::redisplayInspector() {
    if (cInspDlg* i = window_->inspector()) {
        i->refresh(nullptr);
        i->update();
    }
}

bool cProgramRun::anyBreakpoints() {
    for (cModule* m : window_->tabModules())
        if (m && m->editor && cProgEditor::of(m->editor)->breakpoints().count() > 0) return true;
    return false;
}

// The input editor is locked along with the modules, since the program may be reading from it.
void cProgramRun::lockEditors(bool locked) {
    for (cModule* m : window_->tabModules())
        if (m && m->editor) static_cast<cEditor*>(m->editor)->setEditable(locked ? 0 : 1);
    if (cProgEditor* in = window_->files().inputEditor) static_cast<cEditor*>(in)->setEditable(locked ? 0 : 1);
}

void cProgramRun::pauseEditors() {
    for (cModule* m : window_->tabModules())
        if (m && m->editor) static_cast<cEditor*>(m->editor)->setPaused();
}

void cProgramRun::clearExecLines() {
    for (cModule* m : window_->tabModules())
        if (m && m->editor) cProgEditor::of(m->editor)->setExecLine(-1, 1);
}

void cProgramRun::clearFrameLines() {
    for (cModule* m : window_->tabModules())
        if (m && m->editor) cProgEditor::of(m->editor)->setFrameLine(-1, 1);
}

// ---- the boxes of a running program

int cProgramRun::messageBox(int kind, const cString& caption, const cString& text) {
    static const uint32_t styles[] = {mbOk | mbIconInformation, mbOk | mbIconExclamation, mbOk | mbIconStop,
                                      mbYesNo | mbIconQuestion, mbYesNoCancel | mbIconQuestion,
                                      mbOkCancel | mbIconQuestion};
    // A kind outside 0 to 5 gets the plain information box, so a program cannot read past the
    // table.
    const uint32_t style = kind >= 0 && kind < 6 ? styles[kind] : styles[0];
    return messageBoxes().show(text.str(), caption.str(), style, window_);
}

bool cProgramRun::inputDialog(const cString& prompt, const cString& defaultText, cString* answer) {
    cInpDlg dialog(window_, prompt, defaultText);
    // After a cancel the caller's string is left as it was. A null answer is allowed.
    if (dialog.accepted && answer) *answer = dialog.text;
    return dialog.accepted;
}

cString cProgramRun::fileDialog(bool save, const cString& caption, const cString& initialName, const cString* filters,
                                int filterCount) {
    std::vector<zFileFilter> list;
    // The filters come in pairs and filterCount counts pairs, so the array must hold twice as many
    // strings. A null array gives an empty list.
    for (int i = 0; filters && i < filterCount; ++i) list.push_back({filters[2 * i].str(), filters[2 * i + 1].str()});
    if (save) {
        zFileSaveAsForm form(window_, caption.str(), initialName.str(), list);
        return cString(form.name().c_str());
    }
    zFileOpenForm form(window_, caption.str(), initialName.str(), list);
    return cString(form.name().c_str());
}

// Returns the entry's index from 0, or -1 when nothing was chosen, there is no service or the list
// is empty.
int cProgramRun::popupMenu(int x, int y, const cString* entries, int count) {
    zPopupService* service = popupService();
    if (!service || count <= 0) return -1;
    zMenu menu;
    // The ids start at 1 so that 0 is free to mean no choice. The third entry has id 3 and is
    // returned as 2.
    for (int i = 0; i < count; ++i) menu.appendItem(i + 1, entries[i].str());
    // The program gives a point of the window's client area; the menu is placed on the screen.
    // Modal, so no command can be taken for the answer.
    const zPoint at = window_->clientToScreen({x, y});
    const int32_t chosen = service->track(menu, window_, at.x, at.y, 0);
    return chosen > 0 && chosen <= count ? chosen - 1 : -1;
}

void cProgramRun::beep() { platformBeep(); }
