// The editor window: construction and states, the command table with its memory guard, the
// menu and program-bar states, focus and activation, and printing.
#include "editor/cEditor.h"

#include "pane/searchDialogs.h"
#include "platform/core/zApp.h"
#include "platform/core/zEvents.h"
#include "platform/menu/zMenu.h"
#include "platform/print/zPrinterDisplay.h"
#include "platform/system.h"
#include "editor/cTextPrintJob.h"
#include "shell/cPrintManager.h"
#include "shell/cStatusBar.h"
#include "shell/cToolBar.h"
#include "util/messages.h"
#include "util/numberText.h"

namespace {
cEditorShell sharedShell;

// The program bar's entries of the buttons the editor keeps in step.
enum : int32_t {
    barSave = 2, barPrint = 3, barUndo = 4, barRedo = 5, barCut = 6, barCopy = 7, barPaste = 8, barBlock = 9,
    barFind = 10, barFindAgain = 11, barReplace = 12, barReplaceAgain = 13,
};
}  // namespace

void cEditor::setShell(const cEditorShell& shell) { sharedShell = shell; }
const cEditorShell& cEditor::shell() { return sharedShell; }

cEditor::cEditor(zWindow* parent, zSizer* sizer, int32_t lineCountLimit, int32_t lineLengthLimit, int32_t plainText,
                 cEditorOptions* options, const char* helpPath)
    : cProgEditor(parent, sizer, lineCountLimit, lineLengthLimit, plainText, options, helpPath) {
    registerSearchDialogs();
}

cEditor::~cEditor() {
    setIdleStep(0);
    replaceBox_.reset();
}

// ---- states

void cEditor::setEditable(int32_t flag) {
    editableFlag_ = flag ? 1 : 0;
    pausedFlag_ = 0;
    cTextEditor::setEditable(editableFlag_);
    if (paneHasFocus()) refreshToolBar();
}

void cEditor::setPaused() {
    pausedFlag_ = 1;
    cTextEditor::setPaused(1);
    setLockedCursor(hasFocus_);
    if (paneHasFocus()) refreshToolBar();
}

// ---- commands

bool cEditor::memoryLow() {
    if (freePageFileBytes() >= lowMemoryBytes) return false;
    showError("Memory is very low.  \nOperation aborted.", "Cavorin");
    return true;
}

bool cEditor::refusedWhileLocked() {
    // The grey menu keeps these away from a locked editor; a command sent directly must not
    // change the text of a running program either.
    if (editableFlag_) return false;
    platformBeep();
    return true;
}

int32_t cEditor::doCommand(const zCommandEvt& e) {
    const int32_t id = int32_t(uint16_t(e.id));
    switch (id) {
    case cmdUndo: case cmdRedo: case cmdCut: case cmdCopy: case cmdPaste: case cmdSelectAll: case cmdBlock:
    case cmdFold: case cmdFind: case cmdFindAgain: case cmdReplace: case cmdReplaceAgain: case cmdGoToLine:
        if (memoryLow()) return 1;
        break;
    case cmdDelete: case cmdDeleteLine: case cmdGoToTop: case cmdGoToEnd:
        break;
    default:
        return 0;
    }
    switch (id) {
    case cmdUndo: if (!refusedWhileLocked()) undo(); break;
    case cmdRedo: if (!refusedWhileLocked()) redo(); break;
    case cmdCut: if (!refusedWhileLocked()) cut(); break;
    case cmdCopy: copy(); break;
    case cmdPaste: if (!refusedWhileLocked()) paste(); break;
    case cmdDelete: if (!refusedWhileLocked()) deleteSelection(); break;
    case cmdDeleteLine: if (!refusedWhileLocked()) deleteLineCommand(); break;
    case cmdSelectAll: selectAll(); break;
    case cmdBlock: if (!refusedWhileLocked()) blockCommand(); break;
    case cmdFold: foldCommand(); break;
    case cmdFind: findCommand(); break;
    case cmdFindAgain: findAgain(); break;
    case cmdReplace: replaceCommand(); break;
    case cmdReplaceAgain: replaceAgain(); break;
    case cmdGoToTop: goToTop(); break;
    case cmdGoToEnd: goToEnd(); break;
    case cmdGoToLine: goToLineCommand(); break;
    default: break;
    }
    return 1;
}

int32_t cEditor::updateMenus() {
    zMenu* menu = sharedShell.menu;
    if (!menu) return 0;
    const bool sel = hasSelection(), ed = editableFlag_ != 0;
    menu->enable(cmdPrint, ed || pausedFlag_);
    menu->enable(cmdUndo, canUndo() && ed);
    menu->enable(cmdRedo, canRedo() && ed);
    menu->enable(cmdCopy, sel);
    menu->enable(cmdPaste, canPaste() && ed);
    menu->enable(cmdPasteSpecial, false);
    menu->enable(cmdCut, sel && ed);
    menu->enable(cmdDelete, sel && ed);
    menu->enable(cmdDeleteLine, ed);
    menu->enable(cmdBlock, ed);
    menu->enable(cmdReplace, ed);
    menu->enable(cmdReplaceAgain, ed);
    return 0;
}

// ---- bars

void cEditor::enableButton(int32_t entry, bool on) {
    if (sharedShell.programBar) sharedShell.programBar->enableButton(entry, on ? 1 : 0);
}

void cEditor::refreshEditButtons() {
    const bool ed = editableFlag_ != 0;
    enableButton(barUndo, canUndo() && ed);
    enableButton(barRedo, canRedo() && ed);
    enableButton(barCopy, hasSelection());
    enableButton(barPaste, canPaste() && ed);
    enableButton(barCut, hasSelection() && ed);
    if (sharedShell.statusBar) sharedShell.statusBar->setModifiedFlag(isModified());
    if (window_) window_->updateTitles();
}

void cEditor::refreshToolBar() {
    if (editableFlag_) {
        refreshEditButtons();
        for (int32_t entry : {barPrint, barBlock, barReplace, barReplaceAgain}) enableButton(entry, true);
        return;
    }
    enableButton(barPrint, pausedFlag_ != 0);
    for (int32_t entry : {barUndo, barRedo, barPaste, barCut, barBlock, barReplace, barReplaceAgain})
        enableButton(entry, false);
}

void cEditor::refreshAllButtons() {
    refreshToolBar();
    for (int32_t entry : {barSave, barFind, barFindAgain}) enableButton(entry, true);
}

void cEditor::undoStateChanged() {
    const bool ed = editableFlag_ != 0;
    enableButton(barUndo, canUndo() && ed);
    enableButton(barRedo, canRedo() && ed);
    if (sharedShell.statusBar) sharedShell.statusBar->setModifiedFlag(isModified());
    if (window_) window_->updateTitles();
}

void cEditor::selectionChanged() {
    enableButton(barCopy, hasSelection());
    enableButton(barCut, hasSelection() && editableFlag_);
}

void cEditor::pasteStateChanged() { enableButton(barPaste, editableFlag_ != 0); }

// ---- focus and activation

int32_t cEditor::onFocus(bool gained) {
    if (gained) {
        refreshAllButtons();
        if (window_) window_->onPaneFocused(this);
        // The occurrence offered for replacing must not stay highlighted while the user edits.
        // While the box is the active window the user is answering it: the focus given back to
        // the editor as the Replace dialog closed can reach it only after the box is shown.
        if (verifiedReplaceActive_ && !(replaceBox_ && replaceBox_->boxActive)) clearSelection();
        refreshEditButtons();
    }
    return cProgEditor::onFocus(gained);
}

void cEditor::activated() {
    if (!hasFocus() && !isDestroyed()) setFocus();
    refreshAllButtons();
    if (window_) window_->onPaneFocused(this);
}

int32_t cEditor::onActivate(bool active) {
    if (active) activated();
    return cProgEditor::onActivate(active);
}

int32_t cEditor::onMDIActivate(bool activated, zWindow* other) {
    if (activated) this->activated();
    return cProgEditor::onMDIActivate(activated, other);
}

void cEditor::activate() {
    useTextCursor();
    cProgEditor::activate();
    // The window came forward with the focus still in this editor: no focus notice comes, and the
    // status bar still shows the window that was active before.
    showStatus();
}

void cEditor::deactivate() {
    useArrowCursor();
    cProgEditor::deactivate();
}

// ---- printing

void cEditor::print(const std::string& programTitle) {
    cPrintManager* manager = sharedShell.printManager;
    if (!manager || manager->status() != 0 || !manager->printer()) return;
    zApp* app = zApp::instance();
    if (manager->askPrintEditor(app ? app->mainFrame() : nullptr) != 1) return;
    const int32_t selectionOnly = manager->selection ? 1 : 0;
    if (selectionOnly && !hasSelection()) {
        showWarning("No text selected", "Print");
        return;
    }
    preparePrint(selectionOnly, programTitle);
    cTextPrintJob job(*this);
    zPrinterDisplay& printer = *manager->printer();
    zFont* before = printer.font();
    createPrintJob(*manager, job, parent(), "Program: " + programTitle, 0);
    // The job's font dies with the job: the display must not keep it selected.
    if (before) printer.selectFont(before);
}
