// One open program's MDI child window: the program editor with its module tabs, the message
// pane, the Report and the Draft with their tabs, the split bars between them, and the program's
// files, modules and compiled code. Also a window holding one stand-alone document.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/cEditorLinks.h"
#include "editor/cProgEditorLinks.h"
#include "platform/mdi/zMDIChildFrame.h"
#include "platform/zBitmap.h"
#include "progfile/progFileHeader.h"
#include "program/cInspDlg.h"
#include "program/cMsgEditor.h"
#include "program/paneShares.h"
#include "program/programHost.h"
#include "program/programWindowLinks.h"
#include "shell/commandIds.h"

class cEditor;
class cModuleDlg;
class cModuleList;
class cProgramFiles;
class cProc;
class cSeparator;
class cSplitCursor;
class cTabCtrl;
class zMDIAppFrame;
class zGravSizer;
class zFillSizer;

// Status bits of a window that is not (yet) usable.
enum : uint32_t {
    openConstructing = 0x4000, openNoMessagePane = 0x1, openNoEditorArea = 0x2, openNoDocumentArea = 0x4,
    openNoSplitBar = 0x8, openNoCode = 0x10, openNoFileName = 0x20,
};
// The data of the Input tab among the module tabs.
enum : int32_t { inputTabData = -2 };
enum : int32_t { splitBarThickness = 7 };
// A sizer extent larger than any client area (the sizer clamps it), and the editors' line length.
enum : int32_t { wideSize = 1 << 20, editorLineLength = 500 };

class cProgram : public zMDIChildFrame,
                 public cProgramHost,
                 public cProgramPanes,
                 public cMessageModules,
                 public cProgEditorHost,
                 public cInspectorHost {
public:
    // path: the program or document file; empty: a new program numbered `untitled`. quiet: no
    // "File not found." box. The window is usable when openStatus is 0 afterwards.
    cProgram(zMDIAppFrame* parent, const std::string& path, int32_t untitled, bool quiet,
             const cProgramWindowLinks& links);
    ~cProgram() override;
    // The window system activates a window whose pane takes the focus while the window is still
    // being made, and the activation that follows finds it active already: taken up once it is ready.
    void takeActivationFromOpening();

    uint32_t openStatus = openConstructing;
    bool isActive = true;
    bool documentOnly = false;
    bool inputNameChanged = false;
    bool needsRelink = false;
    // Files saved by other windows during a run, offered for reload at Stop.
    std::vector<std::string> pendingReloads;
    cPaneShares shares;
    // The number a new program was given; its files keep the current one (0 once it is named).
    int32_t untitledNumber = 0;
    int32_t fileVersion = currentFileVersion;
    int32_t currentTab = 0;
    int32_t nextModuleMenuId = cmdFirstModule;

    cProgramFiles& files() { return *files_; }
    cEditor* programEditor() const { return programEditor_; }
    cEditor* currentEditor() const { return currentEditor_; }
    cMsgEditor* messagePane() const { return messagePane_; }
    cTabCtrl* moduleTabs() const { return moduleTabs_; }
    cTabCtrl* documentTabs() const { return documentTabs_; }
    cSeparator* paneSplitBar() const { return paneSplitBar_; }
    cSeparator* messageSplitBar() const { return messageSplitBar_; }
    cRunDocument* reportOutput() const { return report_.output; }
    cRunDocument* draftOutput() const { return draft_.output; }
    cPane* reportPane() const { return report_.pane; }
    cPane* draftPane() const { return draft_.pane; }
    cPane* activeDocument() const { return activeDocument_; }
    zWindow* focusPane() const { return focusPane_; }
    const std::string& title() const { return title_; }

    // ---- open errors
    void reportOpenErrorText(const char* reason);
    void reportNewerVersion();

    // ---- layout
    void relayout();
    void layoutHorizontal();
    void layoutVertical();
    void togglePanes();
    void maximizePane();
    void showInMessageArea();
    void hideMessageArea();
    void syncMessageButton();
    void onDocumentTabChanged(int32_t data);

    // ---- module tabs, module menu and module-list events
    bool buildModuleTabs();
    // noFocus: the switch leaves the focus where it is.
    void onModuleTabChanged(int32_t data, bool noFocus = false);
    void rebuildModuleMenu(bool checkCurrent);
    // 1 when the module is now the current tab.
    int32_t showModule(cModule* module, bool activate);
    // The request the module list or the Modules dialog left in the program's list: -1 when a
    // close was refused, 1 when opening a module failed, else 0.
    int32_t onModuleListEvent();
    int32_t moduleListEvent(int32_t code, int32_t index);
    void openModulesDialog();
    cModuleDlg* modulesDialog() const { return moduleDialog_.get(); }
    const std::vector<cModule*>& tabModules() const { return tabModules_; }

    // ---- titles
    std::string makeTitle() const;
    // "Program<n>" for an untitled program, else the program file's full path or name.
    std::string displayName(bool fullPath) const;

    // The shared menus while this window is the active one; 1.
    int32_t updateMenuStates();

    // ---- compiling and making
    // 0 when the current tab's code is usable, -1 when refused, failed or a box was shown.
    int32_t compile();
    // 1 when the program is compiled, linked and ready to start.
    int32_t make();
    // 1 to go on despite the warnings (or notices) of a Make.
    int32_t askIgnoreWarnings(bool warnings);
    int32_t compileChangedModules(bool& warnings, bool& notices);
    // Create Executable (or Library): make, then the file's Save As dialog.
    void createCodeFileCommand(bool library);
    // The module, line and column of the selected message shown in its editor.
    void goToMessageSource();
    // After an error's box: the keys go back to the editor that shows the marked line, its caret
    // on that line, so that the Search commands and typing work at once.
    void focusMarkedLine();
    void resetForCompile(cProc* code);
    cRunControl* runControl() const { return links_.run; }
    bool making = false;
    // The last link failed: the next Make links again.
    bool linkStale = false;

    // ---- closing and the main frame's calls
    // 1 when the window may close; caption: "Close", "Close All" or "Exit".
    int32_t queryClose(const char* caption);
    int32_t confirmCloseWhileRunning();
    void rememberOpenAtExit();
    int32_t offerModuleReload(zWindow* sender, const std::string& path);
    // The reloads held back during a run (Stop calls it).
    void offerPendingReloads();
    int32_t onClose() override;
    // The current editor, the message pane and the active document are told the window left them.
    void deactivatePanes() { notifyPaneLeft(nullptr); }
    // The edit and search buttons for the focused pane (pane null: the one with the focus).
    void updateEditButtons(cPane* pane);
    // 1 when a printer is installed; else the user was told.
    int32_t checkPrintersInstalled();
    // ---- the main window's calls
    // 1 when help on the selected message (or the keyword at the caret) was opened.
    int32_t helpOnMessage();
    int32_t helpOnKeyword();
    void refreshDocumentLayout();
    void repaintDocuments();
    void applyColors();
    void refreshDocumentFonts();
    void applyEditorOptions();
    void applyDocumentOptions();
    // An open Character Map works on the active document.
    void attachCharacterMap();
    // The document pane that typing tools (the Character Map) work on.
    cPane* activeDocumentPane() const { return documentOnly ? report_.pane : activeDocument_; }

    // ---- commands: 1 when handled, else the focused pane's answer
    int32_t command(const zCommandEvt& e);
    int32_t onCommand(const zCommandEvt& e) override { return command(e); }

    // ---- zWindow
    int32_t onSize(const zSizeEvt& e) override;
    int32_t onMouseMove(const zMouseEvt& e) override;
    int32_t onButtonUp(const zMouseEvt& e) override;
    int32_t onFocus(bool gained) override;
    int32_t onMDIActivate(bool activated, zWindow* other) override;

    // ---- cProgramPanes
    void onPaneFocused(cPane* pane) override;
    void updateTitles() override;

    // ---- cMessageModules
    cModule* moduleOf(const cSourceModule* source) override;
    const cSourceModule* sourceOf(cModule* module) override;

    // ---- cProgramHost
    std::string programFolder() override;
    void replaceTabModule(cModule* from, cModule* to) override;
    void codeGoesAway(cModule* module) override;
    void removeModuleMessages(cModule* module) override;
    void setAutoModuleDirectory(bool on) override;
    void destroyEditor(cModuleText* text) override;
    bool writeEmptyDocuments(cFileStream& s) override;
    void setWaitCursor(bool on) override;
    void setStatusText(const char* text) override;
    zWindow* window() override { return this; }
    bool isDocumentOnly() override { return documentOnly; }
    bool isRunning() override { return links_.run && links_.run->busy(); }
    bool verticalSplit() override { return !shares.horizontal; }
    bool reportShown() override;
    double messageShare() override { return shares.message; }
    double documentShare() override { return shares.document; }
    bool panesAutoSize() override { return links_.panesAutoSize; }
    // The option changed while the window is open.
    void setPanesAutoSize(bool on) { links_.panesAutoSize = on; }
    void updateModifiedState() override;
    void broadcastProgramSaved(const std::string& path) override;
    void reportOpenError(const char* text) override { reportOpenErrorText(text); }
    void addRecentFile(const std::string& path) override;
    void reloadModuleList() override;
    void loadMainModuleLink(const std::string& oldPath) override;
    void closeModulesDialog() override;
    void rebuildModuleTabs() override { buildModuleTabs(); }
    cProgEditor* createInputEditor() override;
    void refreshInspector() override;

    // ---- inspection
    cInspDlg* inspector() const { return inspector_.get(); }
    void inspectAtCaret();
    void onInspectorClosed();
    // The user declined recompiling for the inspector; asked again after a clean compile.
    bool inspectDeclined = false;

    // ---- cProgEditorHost
    void inspectVariable(cExFunction* function, const char* name) override;
    bool ensureCompiledForInspect() override;
    void showLineColumn(int32_t row, int32_t column) override;
    void setMessageText(const char* text) override;

    // ---- cInspectorHost
    cExecutor* inspectorExecutor() override;
    bool functionAlive(const cExFunction* function) override;

private:
    void constructProgram(const std::string& path);
    void constructDocumentOnly(const std::string& path);
    void placeAreas();
    void focusTarget(cFocusTarget target, bool messageWasFocused);
    // Makes this the frame's active child when it is not.
    void activateWindow();
    // The shared menus and keys take the form of the pane that has the focus.
    void showFocusPaneMenus();
    void notifyPaneLeft(zWindow* except);
    // Every write to the clipboard since the last look is told to both documents.
    void noticeClipboardChange();
    zRect messageAreaRect() const;
    zWindow* currentDocumentWindow() const { return activeDocument_; }

    bool memoryLow();
    int32_t inputFileCommand(bool open);
    int32_t closeInputFile();
    int32_t saveInputFileCommand(bool saveAs);
    int32_t passToFocusedPane(const zCommandEvt& e);
    cEditor* openModuleEditor(cModule* module, const std::string& path);
    void makeProgramEditorCurrent();

    cProgramWindowLinks links_;
    // The window's own run side when the links bring none.
    std::unique_ptr<cRunControl> ownRun_;
    std::unique_ptr<cModuleDlg> moduleDialog_;
    std::unique_ptr<cInspDlg> inspector_;
    // A closed inspector waits here: it may still be on the stack that closed it.
    std::unique_ptr<cInspDlg> closedInspector_;
    cModuleList* shownModuleList_ = nullptr;
    std::unique_ptr<cProgramFiles> files_;
    std::string path_;
    zBitmap icon_;
    std::string title_;
    cMsgEditor* messagePane_ = nullptr;
    cSeparator* messageSplitBar_ = nullptr;
    cSeparator* paneSplitBar_ = nullptr;
    zGravSizer* messageSizer_ = nullptr;
    zGravSizer* documentArea_ = nullptr;
    zFillSizer* editorArea_ = nullptr;
    cTabCtrl* documentTabs_ = nullptr;
    cTabCtrl* moduleTabs_ = nullptr;
    cDocumentPane report_, draft_;
    cPane* activeDocument_ = nullptr;
    cEditor* programEditor_ = nullptr;
    cEditor* extraEditor_ = nullptr;
    cEditor* currentEditor_ = nullptr;
    cSplitCursor* splitCursor_ = nullptr;
    zWindow* focusPane_ = nullptr;
    uint32_t seenClipboardChanges_ = 0;
    bool activatedWhileOpening_ = false;
    // The module tab table: one entry per tab, in tab order.
    std::vector<std::string> tabNames_;
    std::vector<int32_t> tabData_;
    std::vector<cModule*> tabModules_;
};
