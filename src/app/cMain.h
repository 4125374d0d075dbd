// The main window: builds the shell-wide objects and reopens the last programs at start-up,
// keeps the list of program windows, runs the frame's commands and writes the ini at exit.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mdi/zMDIAppFrame.h"
#include "program/programWindowLinks.h"
#include "platform/zBitmap.h"
#include "shell/menuResources.h"
#include "util/cCavInfo.h"

class cCharMapDlg;
class cDate;
class cDocBar;
class cSpeller;
class cEqEditor;
class zWindowDisplay;
class cProgramDocumentMaker;
struct cOptionRecords;
class cPrintManager;
class cProgBar;
class cProgStatusBar;
class cProgram;
class zAccelTable;
class zClipboard;
class zMenu;

// Failure bits of the start-up; 0x200 is set in every failed mask.
enum : uint32_t {
    failInfo = 0x001, failPrintManager = 0x002, failClipboard = 0x004, failSpeller = 0x008, failEqEditor = 0x010,
    failDate = 0x020, failMenus = 0x040, failBars = 0x080, failOptions = 0x100, failBuild = 0x200,
};

// Shell objects by their place in the start-up order, for cMainSetup::withheld.
enum : uint32_t {
    shellInfo = 1u << 1, shellPrintManager = 1u << 2, shellClipboard = 1u << 3, shellEqEditor = 1u << 4, shellDate = 1u << 5,
    shellSpeller = 1u << 6, shellOptions = 1u << 7, shellDocBar = 1u << 13,
    shellProgBar = 1u << 14, shellStatusBar = 1u << 15,
};

// What the main window is built with; the application passes the real parts, tests doubles.
struct cMainSetup {
    cavInfoPlaces places = cavInfoPlaces::standard();
    // Null: the real Report and Draft panes.
    cDocumentMaker* documents = nullptr;
    cRunControl* run = nullptr;
    // Shell objects the start-up treats as missing (a test's failing creator).
    uint32_t withheld = 0;
    // Free page-file bytes; the system's figure when empty.
    std::function<uint64_t()> freeMemory;
    // The splash waits (100 and 1,000 clock ticks); tests shorten them.
    int32_t firstWaitMs = 100;
    int32_t splashMs = 1000;
};

class cMain : public zMDIAppFrame, public cProgramList {
public:
    explicit cMain(const cMainSetup& setup);
    ~cMain() override;

    // 0 when the shell was built; else the failure mask.
    uint32_t buildResult() const { return buildResult_; }

    // ---- commands
    int32_t mainCommand(int32_t id);
    int32_t onCommand(const zCommandEvt& e) override;
    // 1 when done or refused with a message, 0 when a window reported a failure while loading.
    int32_t openProgramWindow(const std::string& name, bool minimised, bool quiet);
    // 0 when a window refused to close.
    int32_t closePrograms(const char* caption, bool exit);
    void openProgramDialog();
    bool hasEnoughMemory();
    void resetToNoProgram();
    void disableProgramCommands();
    int32_t broadcastProgramSaved(zWindow* saved, const std::string& path);
    // The path goes first in the recent files and the File menu's items show the new order.
    void addRecentFile(const std::string& path);
    // The active program window changed: the one that lost it lets go of its panes.
    void setActiveProgram(cProgram* program);
    // The shared menus and the keys in their document form (true) or program form.
    void useMenus(bool documentForm);
    void openCharacterMap();
    bool documentMenusShown() const { return !forms_.programForm; }

    // ---- zWindow
    int32_t onClose() override;
    int32_t onSize(const zSizeEvt& e) override;
    int32_t onMove(zPoint p) override;
    int32_t onSysEvent(uint32_t msg) override;
    int32_t onMenuInit() override;

    // ---- cProgramList
    void childClosing(zWindow* window) override;
    std::vector<std::string>& reopenList() override { return reopen_; }

    // ---- state the commands and tests read
    const std::vector<cProgram*>& programs() const { return programs_; }
    cProgram* activeProgram() const;
    const std::string& openFolder() const { return openFolder_; }
    bool resetPending() const { return resetPending_ != 0; }
    int32_t cascadeX() const { return cascadeX_; }
    cCavInfo* info() const { return info_.get(); }
    cOptionRecords* options() const { return options_.get(); }
    cPrintManager* printManager() const { return printManager_.get(); }
    zClipboard* clipboard() const { return clipboard_.get(); }
    cProgBar* programBar() const { return progBar_; }
    cCharMapDlg* characterMap() const { return charMap_.get(); }
    cSpeller* speller() const { return speller_.get(); }
    cDocBar* documentBar() const { return docBar_; }
    zAccelTable* pumpAccelerators() const { return pumpAccel_.get(); }
    cProgStatusBar* statusBar() const { return statusBar_; }
    zMenu* editorPopup() const { return editorPopup_; }

private:
    uint32_t buildMainFrame();
    void tearDownMainFrame();
    void startUp(const std::string& cmdLine);
    void reopenPrograms(const std::string& cmdLine);
    void connectShell(bool on);
    void rebuildFonts();
    void applyBarOptions(bool margins);
    void toggleBar(int32_t id);
    void storeWindowRect();
    void scheduleIdleUpdate(bool on);
    int32_t runIdleUpdate();
    int32_t nextUntitledNumber() const;
    void deleteClosed();
    cProgramWindowLinks links();

    cMainSetup setup_;
    uint32_t buildResult_ = 0;
    int32_t cascadeX_ = 0, cascadeY_ = 0;
    std::vector<cProgram*> programs_;
    // Windows whose close went through; deleted once their own handlers have returned.
    std::vector<cProgram*> closed_;
    std::vector<std::string> reopen_;
    int32_t idleScheduled_ = 0, resetPending_ = 0, printerChanged_ = 0;
    std::string openFolder_;
    cString helpPath_;
    std::unique_ptr<cCavInfo> info_;
    std::unique_ptr<cPrintManager> printManager_;
    std::unique_ptr<cEqEditor> equations_;
    // The screen the equation service measures and draws its palette pictures on.
    std::unique_ptr<zWindowDisplay> equationScreen_;
    std::unique_ptr<zClipboard> clipboard_;
    std::unique_ptr<cDate> date_;
    std::unique_ptr<cSpeller> speller_;
    std::unique_ptr<cCharMapDlg> charMap_;
    // A closed Character Map, deleted at the next idle call.
    std::unique_ptr<cCharMapDlg> closedCharMap_;
    std::unique_ptr<cProgramDocumentMaker> documents_;
    std::unique_ptr<cOptionRecords> options_;
    zBitmap icon_;
    cMenuForms forms_;
    std::unique_ptr<zAccelTable> accel_;
    // The same table for the one-message pumps of nested runs and library callbacks.
    std::unique_ptr<zAccelTable> pumpAccel_;
    cProgram* active_ = nullptr;
    zMenu* windowMenu_ = nullptr;
    zMenu* editorPopup_ = nullptr;
    cProgBar* progBar_ = nullptr;
    cDocBar* docBar_ = nullptr;
    cProgStatusBar* statusBar_ = nullptr;
};

class zApp;
// The kinds of embedded objects the documents read, and how program output and the Insert menu
// make new ones.
void registerObjectKinds();
// The application: registers the shell's resources, builds the main window, runs the message
// loop and deletes the window; the loop's quit code.
int32_t appMain(zApp& app, const cMainSetup& setup);
