// The print manager, the printer font cache, the Print and status dialogs and print jobs.
#include "shell/cPrintManager.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/dlg/zButtons.h"
#include "platform/dlg/zEditLine.h"
#include "platform/font/zFont.h"
#include "platform/messageBox.h"
#include "platform/win/zMessageBox.h"

namespace {

// Prints through one printer display owned by the manager. The manager's constructor registers the
// dialog templates and opens the default printer; without a device context the status becomes
// nonzero, and the Print dialogs, the setup and new jobs answer with a message box. A Print dialog
// collects the range in its own fields, which runPrintDialog copies to the manager after OK.
// createPrintJob runs a job on the same display while a modeless status dialog shows the page and
// passes Cancel on to the job.
void registerTemplates() {
    // The static's initializer runs once, so the manager's constructor and every createPrintJob
    // can call this without adding the templates twice.
    static const bool done = [] {
        using k = zControlClass;
        // These four controls are shared by both Print templates; only the range part and the
        // heights differ.
        const zControlTemplate printer{-1, k::staticText, "Printer:", {7, 7, 32, 9}, 0};
        const zControlTemplate name{printDlgPrinter, k::staticText, "", {42, 7, 150, 9}, 0};
        const zControlTemplate setup{printDlgSetup, k::pushButton, "&Setup...", {140, 22, 52, 14}, ctlTabStop};
        const zControlTemplate all{printDlgAll, k::radioButton, "&All", {14, 34, 100, 10}, ctlGroup | ctlTabStop | ctlAuto};
        zDialogTemplate editor{printEditorDialogId, "Print", {0, 0, 200, 84}, "Helv", 8, dlgModalFrame | dlgSystemMenu,
                               {printer, name, setup,
                                {printDlgRange, k::groupBox, "Range", {7, 22, 126, 52}, 0}, all,
                                {printDlgSelection, k::radioButton, "&Selection", {14, 48, 100, 10}, ctlAuto},
                                {idOk, k::pushButton, "OK", {140, 42, 52, 14}, ctlDefault | ctlTabStop},
                                {idCancel, k::pushButton, "Cancel", {140, 60, 52, 14}, ctlTabStop}}};
        zDialogTemplates::add(editor);
        zDialogTemplate document{
            printDocumentDialogId, "Print", {0, 0, 200, 104}, "Helv", 8, dlgModalFrame | dlgSystemMenu,
            {printer, name, setup,
             {printDlgRange, k::groupBox, "Range", {7, 22, 126, 74}, 0}, all,
             {printDlgCurrentPage, k::radioButton, "&Current page", {14, 46, 100, 10}, ctlAuto},
             {printDlgPages, k::radioButton, "&Pages", {14, 58, 100, 10}, ctlAuto},
             {-1, k::staticText, "&From:", {24, 76, 22, 9}, 0},
             {printDlgFrom, k::editLine, "", {48, 74, 26, 12}, ctlTabStop | ctlBorder},
             {-1, k::staticText, "&To:", {80, 76, 14, 9}, 0},
             {printDlgTo, k::editLine, "", {96, 74, 26, 12}, ctlTabStop | ctlBorder},
             {idOk, k::pushButton, "OK", {140, 42, 52, 14}, ctlDefault | ctlTabStop},
             {idCancel, k::pushButton, "Cancel", {140, 60, 52, 14}, ctlTabStop}}};
        zDialogTemplates::add(document);
        zDialogTemplate status{printStatusDialogId, "Printing", {0, 0, 160, 62}, "Helv", 8,
                               dlgModalFrame | dlgSystemMenu,
                               {{-1, k::staticText, "Printing", {8, 8, 38, 9}, 0},
                                {printStatusDlgTitle, k::staticText, "", {48, 8, 104, 9}, 0},
                                {-1, k::staticText, "Page:", {8, 22, 38, 9}, 0},
                                {printStatusDlgPage, k::staticText, "", {48, 22, 40, 9}, 0},
                                {idCancel, k::pushButton, "Cancel", {55, 40, 50, 14}, ctlDefault | ctlTabStop}}};
        zDialogTemplates::add(status);
        return true;
    }();
    (void)done;
}
}  // namespace

// Takes the leading number and ignores what follows: "12abc" gives 12, while an empty text or
// "abc" gives 0. Values beyond 32 bits are clamped to the nearest limit, so 3000000000 gives
// 2147483647.
int32_t pageNumberOf(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str()) return 0;
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return int32_t(v);
}

// ---- printer display ----

cPrinterDisplay::cPrinterDisplay(std::unique_ptr<zPrintTarget> target)
    : zPrinterDisplay(std::move(target)), defaultFont_(zFont::stockDeviceDefault()) {
    selectFont(defaultFont_);
}

// Runs before the base destructor, so the display goes down with a stock font selected rather than
// a caller's font.
cPrinterDisplay::~cPrinterDisplay() { selectFont(zFont::stockDeviceDefault()); }

// Tells whether selectCachedFont would change anything, given a non-null font. A negative id
// stands for the default font, so a change is needed only while a cached font is selected. With id
// 3, size 10, style 1 cached, the same three values give false and size 12 gives true.
bool cPrinterDisplay::fontChangeNeeded(int32_t fontId, int32_t size, uint8_t style) const {
    if (fontId < 0) return cachedId_ >= 0;
    return !(fontId == cachedId_ && size == cachedSize_ && style == cachedStyle_);
}

// Returns true only when a font was really selected. A null font counts as id -1, the default
// font. Id, size and style are the key, not the pointer: another zFont with the same three values
// is not selected.
bool cPrinterDisplay::selectCachedFont(int32_t fontId, int32_t size, uint8_t style, zFont* font) {
    if (!font) fontId = -1;
    if (fontId < 0) {
        if (cachedId_ < 0) return false;
        selectFont(defaultFont_);
        cachedId_ = -1;
        cachedSize_ = 0;
        cachedStyle_ = 0;
        return true;
    }
    if (fontId == cachedId_ && size == cachedSize_ && style == cachedStyle_) return false;
    selectFont(font);
    cachedId_ = fontId;
    cachedSize_ = size;
    cachedStyle_ = style;
    return true;
}

// Selects the default font without asking the cache, and clears the key so that the next request
// for a real font selects it again.
void cPrinterDisplay::drawingStateReset() {
    selectFont(defaultFont_);
    cachedId_ = -1;
    cachedSize_ = 0;
    cachedStyle_ = 0;
}

// ---- manager ----

cPrintManager::cPrintManager() {
    registerTemplates();
    printer_ = std::make_unique<cPrinterDisplay>(zPrinterDisplay::defaultTarget());
    if (!printer_->hasDC()) {
        // A nonzero status goes with a null printer_. printerSetup and createPrintJob test the
        // status and then use the printer without a null check, so the two must change together.
        status_ |= 2;
        printer_.reset();
    } else {
        status_ = 0;
    }
}

cPrintManager::~cPrintManager() = default;

int32_t cPrintManager::askPrintEditor(zWindow* owner) {
    return runPrintDialog(owner, kindEditor, "Print Editor's Content");
}

int32_t cPrintManager::askPrintDocument(zWindow* owner) { return runPrintDialog(owner, kindDocument, "Print Document"); }

int32_t cPrintManager::runPrintDialog(zWindow* owner, int32_t kind, const std::string& title) {
    if (status_ != 0) {
        zMessageBox::show(owner, "Printer driver not found", "Print", mbOk | mbIconExclamation);
        return 0;
    }
    cPrintDlg dlg(*this, owner, kind, title);
    // The result is kept for every run of the dialog, but the range fields change only on OK, so a
    // cancelled dialog leaves the earlier range in place.
    lastResult = dlg.runModal();
    if (lastResult == 1) {
        // Pages has no flag of its own: choosing it leaves all three false, and the page numbers
        // carry the range. An empty field arrives as page 0.
        all = dlg.rangeChoice == printDlgAll;
        selection = dlg.rangeChoice == printDlgSelection;
        currentPage = dlg.rangeChoice == printDlgCurrentPage;
        fromPage = pageNumberOf(dlg.fromText.str());
        toPage = pageNumberOf(dlg.toText.str());
    }
    return lastResult;
}

void cPrintManager::printerSetup(zWindow* owner) {
    if (status_ != 0) {
        zMessageBox::show(owner, "Printer driver not found", "Printer Setup", mbOk | mbIconExclamation);
        return;
    }
    printer_->setup(owner);
}

// ---- Print dialog ----

cPrintDlg::cPrintDlg(cPrintManager& manager, zWindow* owner, int32_t kind, const std::string& title)
    : cFormDialog(owner, kind == cPrintManager::kindDocument ? printDocumentDialogId : printEditorDialogId),
      manager_(manager), kind_(kind) {
    setField(printDlgPrinter, manager_.printer() ? manager_.printer()->deviceName() : std::string());
    // The group runs from the All button to the last radio button of the template in use, and
    // stores the chosen control id in rangeChoice, which runPrintDialog compares with the ids.
    new zRadioGroup(this, printDlgAll, kind_ == cPrintManager::kindDocument ? printDlgPages : printDlgSelection, &rangeChoice);
    if (kind_ == cPrintManager::kindDocument) {
        if (auto* from = dynamic_cast<zEditLine*>(control(printDlgFrom))) from->bind(&fromText);
        if (auto* to = dynamic_cast<zEditLine*>(control(printDlgTo))) to->bind(&toText);
    }
    setCaption(title);
    centerOnScreen();
    // The dialog opens on its range, so that Enter prints (the default OK) rather than pressing
    // Setup, the first button in the tab order.
    if (zControl* all = control(printDlgAll)) all->setFocus();
}

// An edit line gets the text through its own setText. For other controls the qualified call goes
// straight to the zWindow version, past any override. A missing control is skipped.
void cPrintDlg::setField(int32_t id, const std::string& text) {
    if (auto* e = dynamic_cast<zEditLine*>(control(id))) e->setText(text);
    else if (zControl* c = control(id)) c->zWindow::setText(text);
}

// Relies on the radio button ids from All to Pages being consecutive. Ids that the current
// template lacks fail the cast and are passed over.
void cPrintDlg::choose(int32_t id) {
    for (int32_t k = printDlgAll; k <= printDlgPages; ++k)
        if (auto* r = dynamic_cast<zRadioButton*>(control(k))) r->setChecked(k == id);
}

int32_t cPrintDlg::onCommand(const zCommandEvt& e) {
    const bool document = kind_ == cPrintManager::kindDocument;
    if (e.id == printDlgSetup && e.notification == bnClicked) {
        if (cPrinterDisplay* p = manager_.printer()) {
            p->setup(this);
            // Setup may have picked another printer, so the name is read again.
            setField(printDlgPrinter, p->deviceName());
        }
        return 1;
    }
    if (document && (e.id == printDlgAll || e.id == printDlgCurrentPage) && e.notification == bnClicked) {
        // Page numbers belong to the Pages choice alone, so choosing All or Current page empties
        // both fields.
        setField(printDlgFrom, "");
        setField(printDlgTo, "");
        if (auto* pages = dynamic_cast<zRadioButton*>(control(printDlgPages))) pages->setChecked(false);
        return 1;
    }
    if (document && e.id == printDlgPages && e.notification == bnClicked) {
        // The focus change brings an enSetFocus from the From field, which the next branch answers
        // by choosing Pages. Clicking or tabbing into either field selects Pages the same way.
        if (zControl* from = control(printDlgFrom)) from->setFocus();
        return 1;
    }
    if (document && (e.id == printDlgFrom || e.id == printDlgTo) && e.notification == enSetFocus) {
        choose(printDlgPages);
        return 1;
    }
    return cFormDialog::onCommand(e);
}

// ---- print jobs ----

cPrintStatusDlg::cPrintStatusDlg(zWindow* owner, const std::string& title, int32_t pageOffset)
    : cFormDialog(owner, printStatusDialogId), pageOffset_(pageOffset) {
    if (zControl* t = control(printStatusDlgTitle)) t->setText(title);
}

void cPrintStatusDlg::showPage(int32_t page) {
    // The sum is made in 64 bits, so a large page plus the offset cannot overflow. Page 3 with
    // offset 10 shows 13.
    if (zControl* t = control(printStatusDlgPage)) t->setText(std::to_string(int64_t(page) + pageOffset_));
}

// While a job runs, Cancel only tells the job and leaves the dialog open, since createPrintJob
// still owns it. Without a running job the dialog ends with 2.
void cPrintStatusDlg::onCancel() {
    if (job_ && job_->isRunning()) job_->cancel();
    else endDialog(2);
}

int32_t cPrintStatusDlg::onCommand(const zCommandEvt& e) {
    if (e.id == 2) {
        onCancel();
        return 1;
    }
    return cFormDialog::onCommand(e);
}

bool createPrintJob(cPrintManager& manager, zPrintClient& pane, zWindow* owner, const std::string& title,
                    int32_t pageOffset) {
    registerTemplates();
    std::unique_ptr<cPrintStatusDlg> status;
    // A printer that is not ready and a status dialog that could not be built both leave status
    // null and share the message below.
    if (manager.status() == 0) {
        status = std::make_unique<cPrintStatusDlg>(owner, title, pageOffset);
        if (!status->isValid()) status.reset();
    }
    if (!status) {
        zMessageBox::show(owner, "Cannot Create Print Job", "Print", mbOk | mbIconInformation);
        return false;
    }
    status->centerOnScreen();
    // Modeless, because control must come back here to start the job while the dialog stays up for
    // Cancel.
    status->showModeless();
    zPrJobDlg job(pane, *manager.printer(), "Cavorin - " + title, status.get());
    status->setJob(&job);
    const bool printed = job.start();
    // The job is a local object, so the dialog must drop its pointer once start has returned.
    status->setJob(nullptr);
    // A job that ends unprinted without a printer failure returns false with no message.
    if (!printed && job.printerFailed()) {
        status.reset();
        // A failed print must not look like a good one.
        const std::string reason = job.failure();
        zMessageBox::show(owner, reason.empty() ? std::string("Unable to print") : "Unable to print\n" + reason, "Print",
                          mbOk | mbIconExclamation);
    }
    return printed;
}
