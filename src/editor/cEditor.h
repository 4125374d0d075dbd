// The editor window: a program editor that takes the Edit and Search commands of its program
// window, keeps the menu items and the program bar's editing buttons in step with its state
// (Editable, Locked while a program runs, Paused), runs Find, Replace (also verified, answered
// in a modeless box between idle rounds) and Go to Line, and prints its text or selection.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "editor/cEditorLinks.h"
#include "editor/cProgEditor.h"
#include "shell/commandIds.h"

class cRepMsgDlg;
struct cSearchSettings;
struct zCommandEvt;

class cEditor : public cProgEditor {
public:
    // parent: the program window; the last three arguments go to the program editor unchanged.
    cEditor(zWindow* parent, zSizer* sizer, int32_t lineCountLimit, int32_t lineLengthLimit, int32_t plainText,
            cEditorOptions* options = nullptr, const char* helpPath = nullptr);
    ~cEditor() override;

    // The application's bars, menu and print manager (registered once by the shell).
    static void setShell(const cEditorShell& shell);
    static const cEditorShell& shell();
    void setProgramWindow(cProgramPanes* window) { window_ = window; }
    // Search settings other than the application's (tests); null: the application's.
    void setSearchSettings(cSearchSettings* settings) { settings_ = settings; }

    // ---- states
    void setEditable(int32_t flag);
    void setPaused();
    int32_t editable() const { return editableFlag_; }
    int32_t paused() const { return pausedFlag_; }

    // ---- commands; 1 when the command is the editor's (also when refused), else 0
    int32_t doCommand(const zCommandEvt& e);
    int32_t updateMenus();
    void print(const std::string& programTitle);

    // ---- search commands
    void findCommand();
    void findAgain();
    void replaceCommand();
    void replaceAgain();
    void goToLineCommand();
    void reportNotFound(const std::string& text, bool up, const char* caption);
    void replaceDirect();
    void startVerifiedReplace();
    void replaceIdleStep();
    void setIdleStep(int32_t flag);
    int32_t onIdleStep();
    int32_t verifiedReplaceActive() const { return verifiedReplaceActive_; }
    cRepMsgDlg* replaceBox() const { return replaceBox_.get(); }

    // ---- bars
    void refreshEditButtons();
    void refreshToolBar();
    void refreshAllButtons();

    // ---- overrides
    int32_t onActivate(bool active) override;
    int32_t onMDIActivate(bool activated, zWindow* other) override;
    int32_t onFocus(bool gained) override;
    void activate() override;
    void deactivate() override;
    void undoStateChanged() override;
    void selectionChanged() override;
    void pasteStateChanged() override;

private:
    cSearchSettings& settings();
    // Free memory below the guard: the error box, and true.
    bool memoryLow();
    // A command that changes the text, sent to a locked editor: a beep, and true.
    bool refusedWhileLocked();
    void enableButton(int32_t entry, bool on);
    void endVerifiedReplace();
    void activated();

    int32_t editableFlag_ = 1;
    int32_t verifiedReplaceActive_ = 0;
    int32_t stepRegistered_ = 0;
    int32_t pausedFlag_ = 0;
    std::unique_ptr<cRepMsgDlg> replaceBox_;
    cProgramPanes* window_ = nullptr;
    cSearchSettings* settings_ = nullptr;
};
