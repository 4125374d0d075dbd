// The Report or the Draft of a program window: the document pane with its menu and bar
// states, editability, focus and cursors, printing that waits for the layout to finish, and
// the idle task that serves a deferred print and the steps of a verified replace or a spell
// check. It reaches its program window through the owner interface.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "doceditor/cDocEditor.h"
#include "interp/runHost.h"

class cDocBar;
class cPrintManager;
class cProgBar;
class cRepMsgDlg;
class cSpeller;
class zMenu;
struct zCommandEvt;

// The program window as its documents see it.
class cDocumentOwner {
public:
    virtual ~cDocumentOwner() = default;
    virtual void paneFocused(cPane* pane) = 0;
    virtual void updateTitles() = 0;
    // The pane that had the focus before this one; null for none.
    virtual cPane* previousFocusedPane() = 0;
    // The compiled program the document's viewers bind to and the viewer dialogs list; null
    // for none.
    virtual cExModule* programModule() { return nullptr; }
};

// The application's shared menu and bars; any may be missing.
struct cDocumentShell {
    zMenu* menu = nullptr;
    cProgBar* programBar = nullptr;
    cDocBar* formatBar = nullptr;
    cPrintManager* printManager = nullptr;
    cSpeller* speller = nullptr;
};

class cDocument : public cDocEditor, public cRunDocument {
public:
    cDocument(zWindow* parent, zSizer* sizer, const cDocumentOptions& options, cDocumentOwner* owner,
              zDisplay* screen = nullptr);
    ~cDocument() override;

    static void setShell(const cDocumentShell& shell);
    static const cDocumentShell& currentShell();

    void setEditable(int32_t flag);
    int32_t refreshMenus() override;
    void refreshBars();
    // Copy and Cut follow whether a selection is present.
    void selectionChanged() override;
    void updateBarsForEditable();
    void refreshToolBar();
    void print(const std::string& title);
    void setIdleTask(int32_t on);
    int32_t runIdleTask();

    int32_t onFocus(bool gained) override;
    cDocBar* formatBar() const override;
    // The pane became the window's active pane, or the window left it: the text or arrow
    // cursor while editable, the program-running cursor while read-only.
    void activate() override;
    // The pane its program window last focused, also while a dialog of its own has the keys.
    bool isActivePane() override;
    void deactivate() override;
    // A running program's output, when this is the Draft. Busy raises the refreshing-objects
    // flag, so that pending work goes on while the program waits for it.
    void appendProgramText(const char* text, size_t length) override;
    bool isBusy() const override;
    bool doPendingStep() override;
    void insertGraphFromProgram(cVar* const* y, cVar* const* x, cVar* const* errors, cVar* const* legends,
                                int count) override;
    void insertTableFromProgram(cVar* const* values, cVar* const* titles, int count) override;
    void clearDocument() override { cDocEditor::clearDocument(); }
    void updateWindowNow() override { cDocEditor::updateWindowNow(); }
    // The program window's compiled program, so that an object inserted or edited binds as the
    // ones the window binds at its runs and loads.
    cExModule* programModule() override;

    // The pane's command handler: 1 when the document took the command (also when it refused
    // it for lack of memory), otherwise the format bar's answer.
    int32_t dispatchCommand(const zCommandEvt& e);
    int32_t onCommand(const zCommandEvt& e) override { return dispatchCommand(e); }

    // Find, replace and go to page, with the dialogs the program editor shares.
    virtual void findCommand();
    virtual void findAgain();
    virtual void replaceCommand();
    virtual void replaceAgain();
    virtual void goToPageCommand();
    void replaceOnce();
    void startVerifiedReplace();
    // The end of a verified replace: the box goes, the pane repaints.
    void endVerifiedReplace();
    void showNotFound(const std::string& text, bool up, const char* caption);
    cRepMsgDlg* replaceBox() const { return replaceBox_.get(); }

    // What later parts carry out.
    virtual bool selectionPresent() const { return hasSelection() || objectSelected(); }
    virtual bool canUndoNow() { return canUndo() != 0; }
    virtual bool canRedoNow() { return canRedo() != 0; }
    // The Undo and Redo buttons and the modified mark follow the edit history.
    void editHistoryChanged() override { refreshBars(); }
    virtual bool clipboardUsable() const { return clipboardHasDocumentData(); }
    // New data on the clipboard: the Paste button follows.
    void pasteStateChanged() override { refreshBars(); }
    // Insert Equation and Expression stay grey while the equation service is not ready.
    virtual bool equationServiceReady() const;
    virtual bool confirmPrint();
    // Prints the range the Print dialog chose as a job of that title, then ends printing.
    virtual void startPrintJob(const std::string& title);
    // One idle turn of a verified replace.
    virtual void replaceStep();

    // --- The format state and the format bar's lists -----------------------------------------
    // The format state from the caret or the selection; 0 also takes the caret's typing attributes.
    void updateFormatState(int32_t which) { refreshFormatState(which); }
    // What the user chose in the bar's style, font and size lists since they last reported it
    // (the lists took the focus from the pane) reaches the document.
    void applyBarChoices();

    // --- Spell check: the two spelling commands and their steps at idle turns ------------------
    // Document spelling from the caret on; nothing while the speller is open.
    virtual void documentSpellingCommand();
    // The word at the caret; a beep while the speller is open or the editor is busy.
    virtual void wordSpellingCommand();
    // One step of a check under way: reads the dialog's decision and walks on.
    virtual void spellingStep();
    void prepareSpelling();
    // Stops the speller, repaints and closes the editor's spelling step.
    void endSpelling();
    // The spell walk from the caret with the word-mode flag; the walk's answer.
    int32_t walkToNextWord();
    // The application's one speller; null when there is none.
    static cSpeller* speller();
    // A check of some document is under way.
    virtual bool spellerOpen() const;
    // This document's spelling dialog waits for a decision.
    virtual bool spellerWaiting() const;

    std::string name;
    int32_t documentEditable = 1;
    int32_t printPending = 0, idleTaskRegistered = 0, searchPending = 0, verifiedReplace = 0, spellCheck = 0;
    int32_t wordMode = 0, nextWordWanted = 0, finishing = 0;

private:
    void printNow();

    cDocumentOwner* owner_;
    std::unique_ptr<cRepMsgDlg> replaceBox_;
};
