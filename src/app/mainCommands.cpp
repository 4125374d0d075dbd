// The main window's commands, its program-window list, the no-program state and the idle task.
#include <algorithm>

#include "app/aboutBox.h"
#include "app/cMain.h"
#include "app/programDocuments.h"
#include "platform/dlg/systemEvents.h"
#include "doceditor/cSpeller.h"
#include "docdialogs/cCharMapDlg.h"
#include "editor/cEditor.h"
#include "shell/commandIds.h"
#include "shell/documentOptionsDialog.h"
#include "shell/editorOptionsDialog.h"
#include "shell/helpAccess.h"
#include "platform/clip/zClipboard.h"
#include "platform/core/zApp.h"
#include "platform/dlg/zCommonDialogs.h"
#include "platform/menu/zAccelTable.h"
#include "platform/menu/zMenu.h"
#include "platform/system.h"
#include "program/cProgram.h"
#include "shell/cDocBar.h"
#include "shell/cPrintManager.h"
#include "shell/cProgBar.h"
#include "shell/cStatusBar.h"
#include "shell/menuRanges.h"
#include "shell/menuResources.h"
#include "shell/optionRecords.h"
#include "util/messages.h"

namespace {
constexpr uint64_t lowMemoryBytes = 262144;

// The options entries are tested as a range, so an id placed between cmdEditorOptions and
// cmdIgnoreWarnings gets the memory check too. Recent files are handled before this test and get
// theirs in openProgramWindow.
bool checksMemory(int32_t id) {
    return id == cmdNew || id == cmdOpen || id == cmdPrinterSetup || (id >= cmdEditorOptions && id <= cmdIgnoreWarnings) ||
           id == cmdDictionary || id == cmdCharacterMap;
}
// How far each new program window moves from the last, and after how much it starts over.
constexpr int32_t cascadeStep = 20, cascadeLimit = 60, cascadeShrink = 60;
}  // namespace

// Shows the message box itself, so a caller that gets false has only to stop. Where
// setup_.freeMemory is set, it replaces the page-file figure.
bool cMain::hasEnoughMemory() {
    const uint64_t free = setup_.freeMemory ? setup_.freeMemory() : zApp::instance()->freePageFileBytes();
    if (free >= lowMemoryBytes) return true;
    showError("Memory is very low.  \nOperation aborted.   ", "Cavorin", this);
    return false;
}

// The active child is compared by pointer with programs_, which gives a cProgram without a cast. A
// window that childClosing has taken out of the list no longer counts.
cProgram* cMain::activeProgram() const {
    zMDIChildFrame* child = activeChild();
    for (cProgram* p : programs_)
        if (p == child) return p;
    return nullptr;
}

// The callbacks capture this frame and editorOptions points into its option records, so both must
// outlive the program windows. panesAutoSize is copied as it stands now, which is why cmdAutoSize
// tells the open windows about a change; ignoreWarnings is read afresh at each call.
cProgramWindowLinks cMain::links() {
    cProgramWindowLinks l;
    l.documents = setup_.documents ? setup_.documents : documents_.get();
    l.run = setup_.run;
    l.programs = this;
    l.panesAutoSize = options_->desktop.panesAutoSize != 0;
    l.editorOptions = &options_->editor;
    l.helpPath = helpPath_.str();
    l.addRecentFile = [this](const std::string& path) { addRecentFile(path); };
    l.useDocumentMenus = [this](bool document) { useMenus(document); };
    l.activated = [this](zWindow* w) {
        for (cProgram* p : programs_)
            if (p == w) setActiveProgram(p);
    };
    l.programSaved = [this](zWindow* w, const std::string& path) { return broadcastProgramSaved(w, path); };
    l.ignoreWarnings = [this] { return options_->desktop.ignoreWarnings != 0; };
    l.clipboardChanges = [this] { return clipboard_ ? clipboard_->changeCount() : 0u; };
    l.formatBar = docBar_;
    return l;
}

int32_t cMain::nextUntitledNumber() const {
    // One more than the largest open one: a number that closed in between is not given again
    // while later ones are open, so the newest program always has the largest number.
    int32_t largest = 0;
    // With untitled windows 1 and 3 open the next is 4; with none open it is 1. Windows opened by
    // name are given 0 and so do not raise the maximum.
    for (cProgram* p : programs_) largest = std::max(largest, p->untitledNumber);
    return largest + 1;
}

// Returns 0 when the window itself could not open, which makes openProgramDialog ask again. A
// refusal for low memory or a pending reset returns 1 like success, so the dialog does not come
// back.
int32_t cMain::openProgramWindow(const std::string& name, bool minimised, bool quiet) {
    if (!hasEnoughMemory()) return 1;
    // The idle update still has to disable the program commands; a window opened before that would
    // find its commands switched off.
    if (resetPending_) {
        zApp::instance()->beep(0);
        return 1;
    }
    zRect area = client().clientRect();
    // Offsets run 0, 20, 40, 60; the next would be 80, above the limit, so the fifth window starts
    // at 0 again. The size stays the same: in a client area from 0 to 800, windows are 740 wide
    // and the fourth spans 60 to 800, just reaching the right edge.
    if (cascadeX_ > cascadeLimit) cascadeX_ = cascadeY_ = 0;
    const zRect r{area.left + cascadeX_, area.top + cascadeY_, area.right + cascadeX_ - cascadeShrink,
                  area.bottom + cascadeY_ - cascadeShrink};
    zApp::instance()->setCursorNow(32514);
    const int32_t untitled = name.empty() ? nextUntitledNumber() : 0;
    auto* w = new cProgram(this, name, untitled, quiet, links());
    zApp::instance()->setCursorNow(32512);
    if (w->openStatus) {
        delete w;
        return 0;
    }
    // Listed before it is shown and activated, because the activated callback and activeProgram
    // find windows through programs_.
    programs_.push_back(w);
    cascadeX_ += cascadeStep;
    cascadeY_ += cascadeStep;
    w->move(r);
    if (minimised) {
        w->show(swShowMinNoActive);
    } else {
        w->show(swShowNoActivate);
        activate(w);
        w->takeActivationFromOpening();
    }
    return 1;
}

void cMain::childClosing(zWindow* window) {
    auto it = std::find(programs_.begin(), programs_.end(), window);
    // A window already taken out of the list, as closePrograms does before deleting one, is
    // ignored here and so is not queued for a second deletion.
    if (it == programs_.end()) return;
    cProgram* p = *it;
    programs_.erase(it);
    if (active_ == p) active_ = nullptr;
    // The window is still inside its own close handler: it goes away at the next idle call.
    p->hide();
    closed_.push_back(p);
    if (programs_.empty()) resetToNoProgram();
    scheduleIdleUpdate(true);
}

// closed_ is swapped out first, so a window that closes while these are being deleted goes into a
// fresh list and not into the one being walked.
void cMain::deleteClosed() {
    std::vector<cProgram*> closed;
    closed.swap(closed_);
    for (cProgram* p : closed) delete p;
}

// Returns 0 as soon as one program refuses, 1 when all are gone. On exit the active program is
// asked before any window is deleted, and the loop does not ask it again. Windows closed before a
// refusal stay closed: if Close All meets A, B and C and B refuses, A is gone while B and C
// remain.
int32_t cMain::closePrograms(const char* caption, bool exit) {
    cProgram* active = activeProgram();
    if (exit) {
        reopen_.clear();
        if (active) {
            if (!active->queryClose(caption)) return 0;
            active->rememberOpenAtExit();
        }
    }
    while (!programs_.empty()) {
        cProgram* p = programs_.front();
        if (!exit || p != active) {
            if (!p->queryClose(caption)) return 0;
            if (exit) p->rememberOpenAtExit();
        }
        programs_.erase(programs_.begin());
        if (active_ == p) active_ = nullptr;
        delete p;
    }
    resetToNoProgram();
    return 1;
}

// Returns 1 when a program refused and 0 when the application is closing; onSysEvent depends on
// this sense.
int32_t cMain::onClose() {
    if (!closePrograms("Exit", true)) return 1;
    quitHelp(helpPath_);
    zApp::instance()->postQuit(0);
    return 0;
}

void cMain::openProgramDialog() {
    std::string initial = openFolder_ + "*.cav";
    const std::vector<zFileFilter> filters = {{"Program (*.cav)", "*.cav"},
                                              {"Program Backup (*.cbk)", "*.cbk"},
                                              {"Report (*.rep)", "*.rep"},
                                              {"Draft (*.drf)", "*.drf"},
                                              {"All (*.*)", "*.*"}};
    // Asks again, starting from the name that failed, until openProgramWindow returns nonzero or
    // the form is cancelled.
    for (;;) {
        zFileOpenForm form(this, "Open", initial, filters);
        if (!form.completed() || form.name().empty()) return;
        const std::string chosen = form.name();
        const size_t slash = chosen.find_last_of('/');
        // The slash is kept because the pattern is appended directly: "docs/a.cav" leaves "docs/".
        if (slash != std::string::npos) openFolder_ = chosen.substr(0, slash + 1);
        if (openProgramWindow(chosen, false, false)) return;
        initial = chosen;
    }
}

// The previous program is still called here, so active_ must be cleared wherever a program leaves
// programs_, as childClosing and closePrograms do.
void cMain::setActiveProgram(cProgram* program) {
    if (program == active_) return;
    if (active_) active_->deactivatePanes();
    active_ = program;
}

void cMain::useMenus(bool documentForm) {
    if (!forms_.bar) return;
    // Returns when the wanted form is already in place: asking for the program menus while
    // programForm is true compares false with false.
    if (documentForm == !forms_.programForm) return;
    if (documentForm) useDocumentMenus(forms_);
    else useProgramMenus(forms_);
    if (accel_) *accel_ = zAccelTable(forms_.accelTable());
    if (pumpAccel_) *pumpAccel_ = zAccelTable(forms_.accelTable());
    drawMenuBar();
}

void cMain::openCharacterMap() {
    // An existing map is reused and just attached to the active program. Moving charMap_ out in
    // the close callback leaves it null, so the next command builds a new map even while the old
    // one waits for the idle call.
    if (!charMap_)
        charMap_ = std::make_unique<cCharMapDlg>(this, [this](int32_t) {
            // The map is inside its own close handler: it goes away at the next idle call.
            closedCharMap_ = std::move(charMap_);
            scheduleIdleUpdate(true);
        });
    if (cProgram* p = activeProgram()) p->attachCharacterMap();
}

// The menus change at once, but the commands are disabled in the idle update. Until then
// resetPending_ makes openProgramWindow refuse.
void cMain::resetToNoProgram() {
    resetPending_ = 1;
    scheduleIdleUpdate(true);
    active_ = nullptr;
    useMenus(false);
    cascadeX_ = cascadeY_ = 0;
}

void cMain::disableProgramCommands() {
    // Keeps the first module item and deletes those after it up to the first missing id, so the
    // ids must run without gaps.
    if (editorPopup_)
        for (int32_t id = cmdFirstModule + 1; editorPopup_->hasItem(id); ++id) editorPopup_->deleteItem(id);
    if (zMenu* bar = menuBar()) {
        for (auto [first, last] : {std::pair{cmdNew, cmdRecentFirst}, {cmdUndo, cmdFold}, {cmdFind,
            cmdGoToExecutionLine}, {cmdCompile, cmdPreviousError}, {cmdViewRuler, cmdUnitsCentimeters},
                                   {cmdCascade, cmdWindowLast}})
            disableRange(*bar, first, last);
        // Must follow the ranges above: they cover cmdNew and the start of the recent files, which
        // have to stay usable with no program open.
        for (int32_t id : {cmdNew, cmdOpen, cmdPrinterSetup, cmdExit}) bar->enable(id);
        enableRange(*bar, cmdRecentFirst, cmdRecentLast, true);
        drawMenuBar();
    }
    if (progBar_) {
        progBar_->disableAll();
        for (int32_t entry : {0, 1, 27}) progBar_->enableButton(entry, 1);
    }
    if (docBar_) docBar_->disableAll();
    if (statusBar_) statusBar_->clearAll();
}

// idleScheduled_ mirrors whether the task is in the idle list, so repeated requests add it once.
// Without an application object the flag is left as it was.
void cMain::scheduleIdleUpdate(bool on) {
    zApp* app = zApp::instance();
    if (!app) return;
    if (on && !idleScheduled_) app->idle().add<&cMain::runIdleUpdate>(this);
    if (!on && idleScheduled_) app->idle().remove<&cMain::runIdleUpdate>(this);
    idleScheduled_ = on;
}

// Does the work that handlers put off because a window or the map was still inside its own close
// handler, or because a reset or new layout could wait. It takes itself off the idle list at the
// end, so several earlier requests share one run.
int32_t cMain::runIdleUpdate() {
    deleteClosed();
    if (resetPending_) {
        disableProgramCommands();
        resetPending_ = 0;
    }
    closedCharMap_.reset();
    if (printerChanged_) {
        for (cProgram* p : programs_) p->refreshDocumentLayout();
        printerChanged_ = 0;
    }
    scheduleIdleUpdate(false);
    return 0;
}

void cMain::toggleBar(int32_t id) {
    cDesktopOptions& d = options_->desktop;
    int32_t& option = id == cmdProgramBar ? d.programBar : id == cmdDocumentBar ? d.documentBar : d.statusBar;
    option = !option;
    if (zMenu* bar = menuBar()) bar->check(id, option != 0);
    applyBarOptions(true);
}

int32_t cMain::onCommand(const zCommandEvt& e) {
    if (mainCommand(e.id)) return 1;
    // What the frame leaves goes to the active program; the Window menu's child items to the frame.
    if (cProgram* p = activeProgram())
        if (p->command(e)) return 1;
    return zMDIAppFrame::onCommand(e);
}

// Returns 1 for a command the frame owns, even if it was refused or cancelled; 0 lets onCommand
// offer it to the active program.
int32_t cMain::mainCommand(int32_t id) {
    if (id >= cmdRecentFirst && id <= cmdRecentLast) {
        // The offset of the id is the list index: cmdRecentFirst + 2 opens item 2. An empty entry
        // does nothing but still counts as handled.
        const cString& name = info_->recentFiles.item(id - cmdRecentFirst);
        if (!name.str().empty()) openProgramWindow(name.str(), false, false);
        return 1;
    }
    if (checksMemory(id) && !hasEnoughMemory()) return 1;
    switch (id) {
    case cmdNew: openProgramWindow("", false, false); return 1;
    case cmdOpen: openProgramDialog(); return 1;
    case cmdPrinterSetup:
        if (printManager_->status() != 0) {
            showInformation("No Printers Installed!\nUse Operating System\nto install a printer.", "Printer Setup", this);
            return 1;
        }
        printManager_->printerSetup(this);
        printerChanged_ = 1;
        scheduleIdleUpdate(true);
        return 1;
    case cmdCloseAll: closePrograms("Close All", false); return 1;
    case cmdExit: onClose(); return 1;
    case cmdEditorOptions:
        if (runEditorOptionsDialog(options_->editor, this))
            for (cProgram* p : programs_) p->applyEditorOptions();
        return 1;
    case cmdDocumentOptions:
        if (runDocumentOptionsDialog(options_->document, this))
            for (cProgram* p : programs_) p->applyDocumentOptions();
        return 1;
    case cmdProgramBar:
    case cmdDocumentBar:
    case cmdStatusBar: toggleBar(id); return 1;
    case cmdAutoSize:
        options_->desktop.panesAutoSize = !options_->desktop.panesAutoSize;
        if (zMenu* bar = menuBar()) bar->check(id, options_->desktop.panesAutoSize != 0);
        for (cProgram* p : programs_) p->setPanesAutoSize(options_->desktop.panesAutoSize != 0);
        return 1;
    case cmdIgnoreWarnings:
        options_->desktop.ignoreWarnings = !options_->desktop.ignoreWarnings;
        if (zMenu* bar = menuBar()) bar->check(id, options_->desktop.ignoreWarnings != 0);
        return 1;
    case cmdCascade: {
        // The size a new program window gets: tiled windows do not keep their narrow columns.
        const zRect area = client().clientRect();
        cascade({area.width() - cascadeShrink, area.height() - cascadeShrink});
        return 1;
    }
    case cmdTile: tileVertical(); return 1;
    case cmdMinimizeAll:
        for (cProgram* p : programs_) p->show(swShowMinNoActive);
        return 1;
    case cmdArrangeIcons: arrangeIcons(); return 1;
    case cmdDictionary:
        speller_->runDictionaryDialog(this);
        setFocus();
        return 1;
    case cmdCharacterMap: openCharacterMap(); return 1;
    case cmdHelpContents:
        if (!activeProgram() || !activeProgram()->helpOnMessage()) showHelpContents(helpPath_);
        return 1;
    case cmdHelpSearch:
        if (!activeProgram() || !activeProgram()->helpOnKeyword()) showHelpSearch(helpPath_);
        return 1;
    case cmdAbout: showAbout(this); return 1;
    default: return 0;
    }
}

// The marks are set from the options at each call, so they also hold after useMenus has changed
// the menus.
int32_t cMain::onMenuInit() {
    if (zMenu* bar = menuBar()) {
        const cDesktopOptions& d = options_->desktop;
        bar->check(cmdProgramBar, d.programBar != 0);
        bar->check(cmdDocumentBar, d.documentBar != 0);
        bar->check(cmdStatusBar, d.statusBar != 0);
        bar->check(cmdAutoSize, d.panesAutoSize != 0);
        bar->check(cmdIgnoreWarnings, d.ignoreWarnings != 0);
    }
    if (cProgram* p = activeProgram()) return p->updateMenuStates();
    return 1;
}

void cMain::storeWindowRect() {
    // A minimised window keeps the last restored rectangle.
    if (options_ && !buildResult_ && !isIconic() && isVisible()) options_->desktop.storeWindowRect(isZoomed(), windowRect());
}

int32_t cMain::onSize(const zSizeEvt& e) {
    storeWindowRect();
    return zMDIAppFrame::onSize(e);
}

int32_t cMain::onMove(zPoint) {
    storeWindowRect();
    return 1;
}

int32_t cMain::onSysEvent(uint32_t msg) {
    // The session may end only when every program agreed to close.
    const int32_t kind = systemEventKind(int32_t(msg));
    // A nonzero result from onClose is a refusal, and 0 is then returned without passing the event
    // on. If all programs agreed, the frame still gets it.
    if (kind == systemEventEndSession && onClose()) return 0;
    if (kind == systemEventFonts && options_) {
        // The font list is rebuilt first, because the documents then rebind to it.
        rebuildFonts();
        for (cProgram* p : programs_) p->refreshDocumentFonts();
    }
    if (kind == systemEventTime)
        for (cProgram* p : programs_) p->repaintDocuments();
    if (kind == systemEventColors && options_) {
        const cSystemColors colors = cSystemColors::current();
        // The option records take the new colours before the programs are told, since document
        // panes apply their colours from the options.
        options_->editor.refreshSystemColors(colors);
        options_->document.refreshSystemColors(colors);
        for (cProgram* p : programs_) p->applyColors();
        if (progBar_) progBar_->colorsChanged();
        if (docBar_) docBar_->colorsChanged();
        if (statusBar_) statusBar_->colorsChanged();
    }
    return zMDIAppFrame::onSysEvent(msg);
}

int32_t cMain::broadcastProgramSaved(zWindow* saved, const std::string& path) {
    // Each program is offered the reload, the saved one included, until one returns false; then 0
    // goes back and the saved window is not activated.
    for (cProgram* p : programs_)
        if (!p->offerModuleReload(saved, path)) return 0;
    for (cProgram* p : programs_)
        if (p == saved) activate(p);
    return 1;
}
