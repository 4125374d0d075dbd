// The program window's own run side: Compile and Make, and a run in slices from the idle list
// with Run, Step Over, Step Into, Pause and Stop, its run-time error reports, and the boxes a
// running program shows through the window.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interp/runHost.h"
#include "program/programWindowLinks.h"

class cProgram;
class cExecutor;
class cModule;

class cProgramRun : public cRunControl, public cRunDialogs {
public:
    explicit cProgramRun(cProgram* window);
    ~cProgramRun() override;

    // ---- cRunControl
    bool busy() override { return running || isPaused || requestPending; }
    bool paused() override { return isPaused; }
    bool started() override { return running || runRequested || stepRequested; }
    bool nestedRun() override;
    void confirmInterrupt(const char* text, const char* caption) override;
    using cRunDialogs::confirmInterrupt;
    bool refuseWhileRunning(const char* action) override;
    void stop(bool force) override;
    void holdRun(bool on) override;
    int32_t runCommand(int32_t id) override;

    // ---- the run
    void run();
    void step();
    void pause(bool showCaret);
    // The idle handler: one slice of the interpreter, or the request left for it.
    int32_t runSlice();
    void setIdleRunning(bool on);
    // The program bar's run buttons and the status bar's run state.
    void updateRunControls();
    void updateCallChainButtons();
    void showViewedFrame();
    // The compiled code is about to be replaced: no run may keep pointers into it.
    void dropExecutor();
    cExecutor* executor() const { return executor_.get(); }

    // ---- cRunDialogs
    int messageBox(int kind, const cString& caption, const cString& text) override;
    bool inputDialog(const cString& prompt, const cString& defaultText, cString* answer) override;
    cString fileDialog(bool save, const cString& caption, const cString& initialName, const cString* filters,
                       int filterCount) override;
    int popupMenu(int x, int y, const cString* entries, int count) override;
    void beep() override;

    bool running = false, stepping = false, isPaused = false, requestPending = false;
    bool runRequested = false, stepRequested = false, pauseRequested = false, stopRequested = false;
    bool pauseShowsCaret = false, onIdleList = false, hasRunMessages = false;
    // On output, bring the Draft forward (the Report holds no data viewer); the Draft refused
    // program output in this run.
    bool showDraftOnOutput = false, outputFailed = false;
    // The documents are read-only with the Draft in output mode: from the start of a run or step
    // until it pauses or stops (a run waiting after REFRESH counts as paused but keeps them so).
    bool documentsInRun = false;
    // In: 1 for Step Into, 0 for Run and Step Over; out: the status the interpreter returned.
    int32_t runStatus = 0;
    int32_t executionLine = -1;

private:
    // How long one slice may go on printing while the documents catch up with its output.
    static constexpr int64_t catchUpTicks = 20;
    // What the handler does with the interpreter's answer; a box it shows may run idle rounds.
    void reactTo(int32_t rc);
    int32_t endReaction();
    bool reacting_ = false, reenteredWhileReacting_ = false;
    // The detail of the run-time error being reported: a library's message or a name.
    std::string errorDetail_;
    // Whether a reaction was already on when each open hold began, innermost last.
    std::vector<bool> holds_;
    bool documentsBusy();
    // The documents' pending work, step by step until none is left (true) or the deadline.
    bool catchUpDocuments(int64_t deadline);
    bool outputHasFailed();
    // Run or step: deferred while a document is busy, a fresh start through Make when idle.
    void go(bool step);
    // A fresh start: Make, then the run continues from the next idle call.
    bool startFresh(bool stepRequest);
    void continueRun(bool step);
    void reportRunError(int32_t code);
    void showRunErrorBox(int32_t code);
    void showFatalError(const char* text);
    int32_t shownRow(int32_t line);
    cModule* moduleNamed(const char* name);
    // The module the executor reports an error in, and the one it runs now.
    cModule* errorModule();
    cModule* runningModule();
    bool anyBreakpoints();
    // Breakpoints or a watching inspector: the run yields at every line.
    bool yieldEveryLine();
    // A breakpoint of the running module's editor on the frame's line.
    bool atBreakpoint();
    // The run yielded at a line only to have it looked for a breakpoint, found none, and the
    // slice has time left.
    bool goesOnInSlice(int32_t rc, int64_t sliceEnd);
    void redisplayInspector();
    // ---- the Report and the Draft around a run
    // The run stops or pauses: the Report editable, the viewers brought up to date, output over.
    void leaveProgramOutput();
    void checkDocumentObjects();
    void refreshDocumentObjects();
    void setDocumentsEditable(bool on);
    void clearDocumentSelections();
    // Panes Auto-Size at Run: the message area out of the way, the Report in front when it shows.
    void autoSizePanes();
    // Program output arrived in this slice.
    void outputArrived(int32_t& rc);
    // A REPORT or DRAFT statement: the documents take at least half and that one comes forward.
    void showDocumentFromProgram(bool report);
    void lockEditors(bool locked);
    void pauseEditors();
    void clearExecLines();
    void clearFrameLines();

    cProgram* window_;
    std::unique_ptr<cExecutor> executor_;
};
