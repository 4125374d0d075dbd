// The document pane of a program window: menu entries, program-bar and format-bar states by
// editability, focus, deferred printing and the pane's idle task.
#include "doceditor/cDocument.h"
#include "doceditor/docPrintClient.h"
#include "doceditor/cSpeller.h"
#include "doceditor/insertMakers.h"

#include "pane/searchDialogs.h"
#include "platform/core/zApp.h"
#include "platform/menu/zMenu.h"
#include "platform/messageBox.h"
#include "platform/system.h"
#include "shell/cDocBar.h"
#include "shell/cPrintManager.h"
#include "shell/cProgBar.h"
#include "shell/commandIds.h"

namespace {
// Ties a document pane to the menu, bars, print manager and speller that the application's
// documents share. The record below exists once, so documents write to the same bars, and a pane
// refreshes them when it gains the focus. A print request either starts its job at once or sets
// printPending and leaves the job to the idle task, which also steps a verified replace or a spell
// check. Until setShell has run the record holds null pointers, and the bar, menu and print calls
// here do nothing.
cDocumentShell shell;

// Program-bar entries the document switches.
enum : int32_t {
    barSave = 2, barPrint = 3, barUndo = 4, barRedo = 5, barCut = 6, barCopy = 7, barPaste = 8, barFind = 10,
    barFindAgain = 11, barReplace = 12, barReplaceAgain = 13
};

void enableBar(int32_t entry, bool on) {
    if (shell.programBar) shell.programBar->enableButton(entry, on ? 1 : 0);
}

// The hasItem test lets refreshMenus walk whole ranges of command ids, even where the menu in use
// has no entry for one.
void enableMenu(int32_t id, bool on) {
    if (shell.menu && shell.menu->hasItem(id)) shell.menu->enable(id, on);
}
}  // namespace

void cDocument::setShell(const cDocumentShell& s) {
    shell = s;
    cDocLayout::setApplicationPrintManager(s.printManager);
}
const cDocumentShell& cDocument::currentShell() { return shell; }

cDocument::cDocument(zWindow* parent, zSizer* sizer, const cDocumentOptions& options, cDocumentOwner* owner,
                     zDisplay* screen)
    : cDocEditor(parent, sizer, options, screen), owner_(owner) {
    registerSearchDialogs();
}

// The speller is shared, so it is stopped only if spellCheck shows that the check under way
// belongs to this document.
cDocument::~cDocument() {
    // The idle entry is registered with this object's address, so it has to go before the members
    // it works on are destroyed.
    setIdleTask(0);
    replaceBox_.reset();
    // The speller's dialog must not outlive the document it checks.
    if (spellCheck && spellerOpen()) speller()->stop();
    dropSpeller();
}

// A missing equationReady callback counts as ready.
bool cDocument::equationServiceReady() const {
    const cInsertObjectMakers& makers = insertObjectMakers();
    return !makers.equationReady || makers.equationReady();
}

int32_t cDocument::refreshMenus() {
    const bool on = documentEditable != 0;
    const bool selected = on && selectionPresent();
    for (int32_t id : {cmdPrint, cmdSaveReportAs, cmdSaveDraftAs}) enableMenu(id, on);
    for (int32_t id : {cmdCopy, cmdCut, cmdDelete}) enableMenu(id, selected);
    enableMenu(cmdSelectAll, on);
    enableMenu(cmdUndo, on && canUndoNow() && !spellerWaiting());
    enableMenu(cmdRedo, on && canRedoNow() && !spellerWaiting());
    for (int32_t id : {cmdPaste, cmdPasteSpecial}) enableMenu(id, on && clipboardUsable());
    for (int32_t id : {cmdReplace, cmdReplaceAgain}) enableMenu(id, on);
    // The range loops rely on the numeric order of the command ids: an id added between two ends
    // is switched along with its neighbours.
    for (int32_t id = cmdViewerPopup; id <= cmdNonbreakingSpace; ++id) enableMenu(id, on);
    for (int32_t id = cmdCharacter; id <= cmdDefineStyles; ++id) enableMenu(id, on);
    for (int32_t id = cmdDocumentSpelling; id <= cmdCharacterMap; ++id) enableMenu(id, on);
    // Has to follow the range loops, which have just enabled cmdDocumentSpelling; placed earlier,
    // its result would be overwritten. A read-only document skips it and keeps the entry grey.
    if (on) {
        for (int32_t id : {cmdInsertEquation, cmdInsertExpression}) enableMenu(id, equationServiceReady());
        for (int32_t id : {cmdDocumentSpelling, cmdWordSpelling, cmdDictionary}) enableMenu(id, !spellerOpen());
    }
    for (int32_t id = cmdViewRuler; id <= cmdUnitsCentimeters; ++id) enableMenu(id, on);
    if (shell.menu) {
        auto check = [](int32_t id, bool c) {
            if (shell.menu->hasItem(id)) shell.menu->check(id, c);
        };
        check(cmdViewRuler, doc().viewRuler() != 0);
        check(cmdViewMargins, doc().viewMargins() != 0);
        check(cmdViewWholePage, doc().info().wholePageView);
        check(cmdViewSpecialCharacters, doc().info().specialChars);
        check(cmdUpdateFields, doc().updateFields() != 0);
        // Both unit entries come from one flag, so exactly one of the two is asked to show a check
        // mark.
        check(cmdUnitsInch, doc().info().inchUnits);
        check(cmdUnitsCentimeters, !doc().info().inchUnits);
    }
    return 0;
}

void cDocument::selectionChanged() {
    enableBar(barCopy, selectionPresent());
    enableBar(barCut, selectionPresent());
}

void cDocument::refreshBars() {
    enableBar(barCopy, selectionPresent());
    enableBar(barCut, selectionPresent());
    enableBar(barUndo, canUndoNow() && !spellerWaiting());
    enableBar(barRedo, canRedoNow() && !spellerWaiting());
    enableBar(barPaste, clipboardUsable());
    if (owner_) owner_->updateTitles();
}

// Save is in neither list, so a change of editability leaves its button as it was.
void cDocument::updateBarsForEditable() {
    if (documentEditable) {
        if (shell.formatBar) shell.formatBar->enableAll();
        refreshBars();
        for (int32_t entry : {barReplace, barReplaceAgain, barPrint, barFind, barFindAgain}) enableBar(entry, true);
    } else {
        if (shell.formatBar) shell.formatBar->disableAll();
        for (int32_t entry : {barUndo, barRedo, barPaste, barCut, barReplace, barReplaceAgain, barPrint, barCopy,
                              barFind, barFindAgain})
            enableBar(entry, false);
    }
}

void cDocument::refreshToolBar() {
    // A bar that a dialog of the window switched off while this pane kept the window's focus
    // shows this document's format again.
    const bool barWasOff = shell.formatBar && !shell.formatBar->isActive();
    // This can switch the format bar on again, which is why barWasOff is read first.
    updateBarsForEditable();
    // Comes after the call above, which switches Find and Find Again off for a read-only document;
    // here they come on whatever the editability.
    for (int32_t entry : {barSave, barFind, barFindAgain}) enableBar(entry, true);
    if (documentEditable && owner_ && (owner_->previousFocusedPane() != this || barWasOff)) updateFormatState(0);
}

// The flag and the edit mode change even without the focus, but the shared bars are left alone
// then; onFocus brings them up to date later.
void cDocument::setEditable(int32_t flag) {
    documentEditable = flag ? 1 : 0;
    setEditMode(documentEditable);
    if (!paneHasFocus() && !hasFocus()) return;
    updateBarsForEditable();
    if (documentEditable) updateFormatState(0);
}

int32_t cDocument::onFocus(bool gained) {
    // The pane holds the focus before it refreshes the bars: only the focused document shows
    // its font and size in the shared format bar.
    const int32_t result = cDocEditor::onFocus(gained);
    if (gained) {
        refreshToolBar();
        // refreshToolBar compares previousFocusedPane with this pane, so the owner hears of the
        // new focus only after it.
        if (owner_) owner_->paneFocused(this);
        // Applied choices can change the document, so the Undo and Redo buttons are refreshed
        // after them.
        applyBarChoices();
        refreshBars();
    }
    return result;
}

void cDocument::activate() { setActiveCursor(); }

bool cDocument::isActivePane() {
    // Without a program window there is no other pane to give the status line to.
    if (!owner_) return true;
    return paneHasFocus() || owner_->previousFocusedPane() == this;
}

void cDocument::deactivate() { setInactiveCursor(); }


bool cDocument::confirmPrint() {
    // Only OK prints: Cancel, Esc and the title bar's close button answer other values.
    return shell.printManager && shell.printManager->askPrintDocument(this) == idOk;
}

void cDocument::print(const std::string& title) {
    if (busy()) {
        platformBeep(0);
        return;
    }
    if (shell.printManager && shell.printManager->status() != 0) return;
    if (!confirmPrint()) return;
    // Follows the dialog, where the printer may have been changed, and precedes the pending-work
    // test, so that any layout work it causes still delays the job.
    refreshPrinterMetrics();
    name = title;
    if (hasPendingWork()) {
        printPending = 1;
        setIdleTask(1);
        return;
    }
    printNow();
}

// The flag is cleared before the job starts, so an idle turn during the job would not start it a
// second time.
void cDocument::printNow() {
    printPending = 0;
    startPrintJob("Document: " + name);
}

// Tests the manager's status again because a deferred print arrives here some time after print
// tested it. A dialog range of 2 to 5 is passed to the document as 1 to 4.
void cDocument::startPrintJob(const std::string& title) {
    cPrintManager* manager = shell.printManager;
    if (!manager || manager->status() != 0 || !manager->printer()) return;
    // The dialog's page numbers count from 1.
    doc().setPrintRange(manager->all, manager->currentPage, manager->fromPage - 1, manager->toPage - 1);
    // The client is a local object, so nothing may keep a pointer to it beyond this function.
    cDocPrintClient client(doc());
    createPrintJob(*manager, client, this, title, 0);
    doc().endPrinting();
}

void cDocument::setIdleTask(int32_t on) { setIdleEntry<&cDocument::runIdleTask>(this, idleTaskRegistered, on != 0); }

// Serves one kind of work per turn, a deferred print first: while printPending is set, neither a
// replace nor a spell check advances.
int32_t cDocument::runIdleTask() {
    if (printPending) {
        // Returning with the task still registered makes the next idle turn ask again.
        if (hasPendingWork()) return 0;
        printNow();
        // A replace or spell check under way keeps the task.
        if (!verifiedReplace && !spellCheck) setIdleTask(0);
        return 0;
    }
    if (verifiedReplace) {
        replaceStep();
        return 0;
    }
    if (spellCheck) {
        spellingStep();
        return 0;
    }
    // Reached only with no work flag set, so the task removes itself.
    setIdleTask(0);
    return 0;
}

cDocBar* cDocument::formatBar() const { return shell.formatBar; }

// Falls back to the base class both without an owner and when the owner has no compiled program.
cExModule* cDocument::programModule() {
    cExModule* m = owner_ ? owner_->programModule() : nullptr;
    return m ? m : cDocEditor::programModule();
}
