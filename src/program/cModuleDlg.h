// The modeless Modules dialog of a program window (template 4601): the module pane, the name
// and file lines with their tip, the buttons that edit the program's own list, open and close a
// module's text, reload all modules, and the module directory with its Auto box.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/dlg/zEditLine.h"
#include "platform/dlg/zFormDialog.h"

class cModuleList;
class cModulePane;
class zPushButton;
class zCheckBox;
class cModuleDlg;

enum : int32_t { modulesDialogId = 4601 };
// Its controls.
enum : int32_t {
    moduleDlgReload = 100, moduleDlgBrowse = 103, moduleDlgInsert = 105, moduleDlgRemove = 106, moduleDlgOpen = 107,
    moduleDlgClose = 108, moduleDlgName = 109, moduleDlgFile = 110, moduleDlgDirectory = 111,
    moduleDlgBrowseDirectory = 112, moduleDlgAuto = 113, moduleDlgUp = 114, moduleDlgDown = 115, moduleDlgList = 116,
    moduleDlgNameLabel = 117, moduleDlgFileLabel = 118
};

// Registers template 4601 once.
void registerModulesDialog();

// The name or file line: refuses the characters no name or path may hold, marks itself edited,
// and takes Enter, Escape and the list keys itself.
class cModEditLine : public zEditLine {
public:
    cModEditLine(cModuleDlg* dialog, int32_t id, cString* value, bool nameLine);
    bool edited = false;
    bool userEdited(const std::string& text) override;
    int32_t onKeyDown(const zKeyEvt& e) override;

private:
    cModuleDlg* owner_;
    bool nameLine_;
};

// The small window beside a label: "Press [Enter] to update the list".
class cNameTip : public zWindow {
public:
    explicit cNameTip(zWindow* parent);
    int32_t onPaint(zDisplay& display, const zRect& clipBox) override;
};

class cModuleDlg : public zMDIFormDialog {
public:
    // `current`: the window's current-list reference; `programList`: its own list, which carries
    // the requests that `request` carries out.
    cModuleDlg(zWindow* programWindow, cModuleList** current, cModuleList* programList, std::function<void()> request,
               const std::string& title);
    ~cModuleDlg() override;

    void setCaptionTitle(const std::string& title);
    void setRunState(bool enabled);
    void enableEditing(bool enabled);
    cModulePane* pane() const { return pane_.get(); }
    cNameTip* tip() const { return tip_.get(); }
    bool editingEnabled() const { return editing_; }

    // Events of the pane and the lines.
    void paneEvent(int32_t code);
    void lineChanged(cModEditLine& line);
    void lineFocus(cModEditLine& line, bool gained);

    int32_t onCommand(const zCommandEvt& e) override;
    int32_t onActivate(bool active) override;
    int32_t onClose() override;

private:
    // The program window's commands that do not apply while the dialog has the focus.
    void greyWindowCommands();
    static bool forwardsToWindow(const zCommandEvt& e);
    void refreshLines();
    void applyName();
    void applyFile();
    void discard(cModEditLine& line);
    void hideTip();
    void browseModule();
    void browseDirectory();
    void autoChanged();
    void removeSelected();
    void openOrCloseSelected(bool open);
    void sendRequest(int32_t code, int32_t index);
    void changeDirectory(const std::string& folder);
    bool ownList() const;

    cModuleList** current_;
    cModuleList* programList_;
    std::function<void()> request_;
    std::unique_ptr<cModulePane> pane_;
    std::unique_ptr<cNameTip> tip_;
    cModEditLine* nameLine_ = nullptr;
    cModEditLine* fileLine_ = nullptr;
    zEditLine* directoryLine_ = nullptr;
    zCheckBox* autoBox_ = nullptr;
    zPushButton* buttons_[10] = {};
    int32_t autoValue_ = 0;
    zPoint nameTipAt_{}, fileTipAt_{};
    cString nameText_, fileText_, directoryText_;
    std::string captionBase_;
    bool activated_ = false, editing_ = true, fileEditing_ = false, nameEditing_ = false, busy_ = false,
         closing_ = false;
};
