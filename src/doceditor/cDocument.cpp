// The document pane of a program window: menu entries, program-bar and format-bar states by
// editability, focus, deferred printing and the pane's idle task.
#include "doceditor/cDocument.h"
#include "doceditor/cSpeller.h"
#include "doceditor/insertMakers.h"

#include "pane/searchDialogs.h"
#include "platform/core/zApp.h"
#include "platform/menu/zMenu.h"
#include "platform/system.h"
#include "shell/cDocBar.h"
#include "shell/cPrintManager.h"
#include "shell/cProgBar.h"

namespace {
cDocumentShell shell;

// Program-bar entries the document switches.
enum : int32_t {
    barSave = 2, barPrint = 3, barUndo = 4, barRedo = 5, barCut = 6, barCopy = 7, barPaste = 8, barFind = 10,
    barFindAgain = 11, barReplace = 12, barReplaceAgain = 13
};

void enableBar(int32_t entry, bool on) {
    if (shell.programBar) shell.programBar->enableButton(entry, on ? 1 : 0);
}

void enableMenu(int32_t id, bool on) {
    if (shell.menu && shell.menu->hasItem(id)) shell.menu->enable(id, on);
}
}  // namespace

void cDocument::setShell(const cDocumentShell& s) {
    shell = s;
    setApplicationPrintManager(s.printManager);
}
const cDocumentShell& cDocument::currentShell() { return shell; }

cDocument::cDocument(zWindow* parent, zSizer* sizer, const cDocumentOptions& options, cDocumentOwner* owner,
                     zDisplay* screen)
    : cDocEditor(parent, sizer, options, screen), owner_(owner) {
    registerSearchDialogs();
}

cDocument::~cDocument() {
    setIdleTask(0);
    replaceBox_.reset();
    // The speller's dialog must not outlive the document it checks.
    if (spellCheck && spellerOpen()) speller()->stop();
    walkSpeller = nullptr;
}

bool cDocument::equationServiceReady() const {
    const cInsertObjectMakers& makers = insertObjectMakers();
    return !makers.equationReady || makers.equationReady();
}

int32_t cDocument::refreshMenus() {
    const bool on = documentEditable != 0;
    const bool selected = on && selectionPresent();
    for (int32_t id : {8136, 8133, 8134}) enableMenu(id, on);
    for (int32_t id : {8204, 8203, 8207}) enableMenu(id, selected);
    enableMenu(8209, on);
    enableMenu(8201, on && canUndoNow() && !spellerWaiting());
    enableMenu(8202, on && canRedoNow() && !spellerWaiting());
    for (int32_t id : {8205, 8206}) enableMenu(id, on && clipboardUsable());
    for (int32_t id : {8303, 8304}) enableMenu(id, on);
    for (int32_t id = 8600; id <= 8643; ++id) enableMenu(id, on);
    for (int32_t id = 8701; id <= 8705; ++id) enableMenu(id, on);
    for (int32_t id = 8801; id <= 8810; ++id) enableMenu(id, on);
    if (on) {
        for (int32_t id : {8620, 8621}) enableMenu(id, equationServiceReady());
        for (int32_t id : {8801, 8802, 8803}) enableMenu(id, !spellerOpen());
    }
    for (int32_t id = 8508; id <= 8514; ++id) enableMenu(id, on);
    if (shell.menu) {
        auto check = [](int32_t id, bool c) {
            if (shell.menu->hasItem(id)) shell.menu->check(id, c);
        };
        check(8508, viewRuler != 0);
        check(8509, viewMargins != 0);
        check(8510, info.wholePageView);
        check(8511, info.specialChars);
        check(8512, updateFields != 0);
        check(8513, info.inchUnits);
        check(8514, !info.inchUnits);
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
    updateBarsForEditable();
    for (int32_t entry : {barSave, barFind, barFindAgain}) enableBar(entry, true);
    if (documentEditable && owner_ && owner_->previousFocusedPane() != this) updateFormatState(0);
}

void cDocument::setEditable(int32_t flag) {
    documentEditable = flag ? 1 : 0;
    setEditMode(documentEditable);
    if (!paneHasFocus() && !hasFocus()) return;
    updateBarsForEditable();
    if (documentEditable) updateFormatState(0);
}

int32_t cDocument::onFocus(bool gained) {
    if (gained) {
        refreshToolBar();
        if (owner_) owner_->paneFocused(this);
        applyBarChoices();
        refreshBars();
    }
    return cDocEditor::onFocus(gained);
}

void cDocument::activate() { setActiveCursor(); }

bool cDocument::isActivePane() {
    // Without a program window there is no other pane to give the status line to.
    if (!owner_) return true;
    return paneHasFocus() || owner_->previousFocusedPane() == this;
}

void cDocument::deactivate() { setInactiveCursor(); }


bool cDocument::confirmPrint() {
    return shell.printManager && shell.printManager->askPrintDocument(this) != 0;
}

void cDocument::print(const std::string& title) {
    if (busy()) {
        platformBeep(0);
        return;
    }
    if (shell.printManager && shell.printManager->status() != 0) return;
    if (!confirmPrint()) return;
    refreshPrinterMetrics();
    name = title;
    if (hasPendingWork()) {
        printPending = 1;
        setIdleTask(1);
        return;
    }
    printNow();
}

void cDocument::printNow() {
    printPending = 0;
    startPrintJob("Document: " + name);
}

namespace {
// The print job's view of the pane.
class documentPrintClient : public zPrintClient {
public:
    explicit documentPrintClient(cDocEditor& ed) : ed_(ed) {}
    bool onPrintBegin(zPrinterDisplay& printer) override {
        ed_.onPrintBegin(printer);
        return true;
    }
    void onPrintPage(zPrinterDisplay& printer, const zRect& band) override { ed_.onPrintPage(printer, band); }
    bool onNextPage() override { return ed_.onNextPage(); }

private:
    cDocEditor& ed_;
};
}  // namespace

void cDocument::startPrintJob(const std::string& title) {
    cPrintManager* manager = shell.printManager;
    if (!manager || manager->status() != 0 || !manager->printer()) return;
    // The dialog's page numbers count from 1.
    setPrintRange(manager->all, manager->currentPage, manager->fromPage - 1, manager->toPage - 1);
    documentPrintClient client(*this);
    createPrintJob(*manager, client, this, title, 0);
    endPrinting();
}

void cDocument::setIdleTask(int32_t on) { setIdleEntry<&cDocument::runIdleTask>(this, idleTaskRegistered, on != 0); }

int32_t cDocument::runIdleTask() {
    if (printPending) {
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
    setIdleTask(0);
    return 0;
}

cDocBar* cDocument::formatBar() const { return shell.formatBar; }

cExModule* cDocument::programModule() {
    cExModule* m = owner_ ? owner_->programModule() : nullptr;
    return m ? m : cDocEditor::programModule();
}
