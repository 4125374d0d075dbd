// What a program window asks of the parts around it that other subsystems build: the maker of
// its Report and Draft panes, and the desktop option that sizes its panes. The application
// gives the real ones; tests give doubles.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class cProgramDocument;
class cRunDocument;
class cEditorOptions;
class cPane;
class cToolBar;
class zSizer;
class zWindow;

// A Report or Draft pane with its program-file side.
struct cDocumentPane {
    cPane* pane = nullptr;
    cProgramDocument* document = nullptr;
    // Where a running program's output and its busy state come from.
    cRunDocument* output = nullptr;
};

class cDocumentMaker {
public:
    virtual ~cDocumentMaker() = default;
    // A document pane in the window's sizer; none when it cannot be made.
    virtual cDocumentPane makeDocument(zWindow* window, zSizer* sizer) = 0;
    virtual void destroyDocument(cDocumentPane& document) = 0;
    // The document takes the Draft's form (program output goes there).
    virtual void makeDraft(cDocumentPane& document) = 0;
    // The document takes the form of a stand-alone document file.
    virtual void makePlainDocument(cDocumentPane& document) = 0;
};

// The run side of a program window: compiling, making, running and debugging.
class cRunControl {
public:
    virtual ~cRunControl() = default;
    // Running, paused or with a run request pending.
    virtual bool busy() = 0;
    virtual bool paused() = 0;
    // A slice runs, or a run or step waits to start: Run and the steps are refused (a paused
    // run takes them).
    virtual bool started() = 0;
    // Program code runs inside a numeric routine, or native code is on the stack.
    virtual bool nestedRun() = 0;
    // Offers to interrupt the nested run (it ends later, never in this call).
    virtual void confirmInterrupt(const char* text, const char* caption) = 0;
    // True when the action ("save", "Compile", "Make") is refused while the program runs; the
    // user has been told.
    virtual bool refuseWhileRunning(const char* action) = 0;
    virtual void stop(bool force) = 0;
    // A question about the run is open (on) or answered (off): no slice runs in between.
    virtual void holdRun(bool on) { (void)on; }
    // Compile, Make, Run, Step, Pause and the debug commands; 1 when handled.
    virtual int32_t runCommand(int32_t id) = 0;
};

// What the main frame keeps for its program windows.
class cProgramList {
public:
    virtual ~cProgramList() = default;
    // The window is about to be deleted after its close request succeeded.
    virtual void childClosing(zWindow* window) = 0;
    // The programs to reopen at the next start.
    virtual std::vector<std::string>& reopenList() = 0;
};

struct cProgramWindowLinks {
    cDocumentMaker* documents = nullptr;
    cRunControl* run = nullptr;
    cProgramList* programs = nullptr;
    bool panesAutoSize = true;
    // The editor options every editor of the window takes (null: the editors' defaults), and
    // the help file keyword and message help open.
    cEditorOptions* editorOptions = nullptr;
    std::string helpPath;
    // The Ignore Compiler Warnings option; null: off.
    std::function<bool()> ignoreWarnings;
    // Puts a program's full path on the recent-files menu.
    std::function<void(const std::string&)> addRecentFile;
    // The shared menus take the document form (true) or the program form.
    std::function<void(bool)> useDocumentMenus;
    // The window became the active program window.
    std::function<void(zWindow*)> activated;
    // The window saved its program file: the other windows are offered it; 0 when one refused.
    std::function<int32_t(zWindow*, const std::string&)> programSaved;
    // How many times the clipboard's contents were replaced, by this program or another (null:
    // no clipboard).
    std::function<uint32_t()> clipboardChanges;
    // The document format bar, told when the focus goes to a pane that is no document (null: none).
    cToolBar* formatBar = nullptr;
};
