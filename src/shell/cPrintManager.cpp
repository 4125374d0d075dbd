// The print manager, the printer font cache, the Print and status dialogs and print jobs.
#include "shell/cPrintManager.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/dlg/zButtons.h"
#include "platform/dlg/zEditLine.h"
#include "platform/font/zFont.h"
#include "platform/win/zMessageBox.h"

namespace {
constexpr int32_t templatePrintEditor = 4106, templatePrintDocument = 4107, templatePrintStatus = 4109;
constexpr int32_t textPrinter = 101, buttonSetup = 112, groupRange = 201;
constexpr int32_t rangeAll = 102, rangeSelection = 103, rangeCurrentPage = 104, rangePages = 105;
constexpr int32_t editFrom = 106, editTo = 107;
constexpr int32_t textTitle = 101, textPage = 102;

void registerTemplates() {
    static const bool done = [] {
        using k = zControlClass;
        const zControlTemplate printer{-1, k::staticText, "Printer:", {7, 7, 32, 9}, 0};
        const zControlTemplate name{textPrinter, k::staticText, "", {42, 7, 150, 9}, 0};
        const zControlTemplate setup{buttonSetup, k::pushButton, "&Setup...", {140, 22, 52, 14}, ctlTabStop};
        const zControlTemplate all{rangeAll, k::radioButton, "&All", {14, 34, 100, 10}, ctlGroup | ctlTabStop | ctlAuto};
        zDialogTemplate editor{templatePrintEditor, "Print", {0, 0, 200, 84}, "Helv", 8, dlgModalFrame | dlgSystemMenu,
                               {printer, name, setup,
                                {groupRange, k::groupBox, "Range", {7, 22, 126, 52}, 0}, all,
                                {rangeSelection, k::radioButton, "&Selection", {14, 48, 100, 10}, ctlAuto},
                                {1, k::pushButton, "OK", {140, 42, 52, 14}, ctlDefault | ctlTabStop},
                                {2, k::pushButton, "Cancel", {140, 60, 52, 14}, ctlTabStop}}};
        zDialogTemplates::add(editor);
        zDialogTemplate document{
            templatePrintDocument, "Print", {0, 0, 200, 104}, "Helv", 8, dlgModalFrame | dlgSystemMenu,
            {printer, name, setup,
             {groupRange, k::groupBox, "Range", {7, 22, 126, 74}, 0}, all,
             {rangeCurrentPage, k::radioButton, "&Current page", {14, 46, 100, 10}, ctlAuto},
             {rangePages, k::radioButton, "&Pages", {14, 58, 100, 10}, ctlAuto},
             {-1, k::staticText, "&From:", {24, 76, 22, 9}, 0},
             {editFrom, k::editLine, "", {48, 74, 26, 12}, ctlTabStop | ctlBorder},
             {-1, k::staticText, "&To:", {80, 76, 14, 9}, 0},
             {editTo, k::editLine, "", {96, 74, 26, 12}, ctlTabStop | ctlBorder},
             {1, k::pushButton, "OK", {140, 42, 52, 14}, ctlDefault | ctlTabStop},
             {2, k::pushButton, "Cancel", {140, 60, 52, 14}, ctlTabStop}}};
        zDialogTemplates::add(document);
        zDialogTemplate status{templatePrintStatus, "Printing", {0, 0, 160, 62}, "Helv", 8,
                               dlgModalFrame | dlgSystemMenu,
                               {{-1, k::staticText, "Printing", {8, 8, 38, 9}, 0},
                                {textTitle, k::staticText, "", {48, 8, 104, 9}, 0},
                                {-1, k::staticText, "Page:", {8, 22, 38, 9}, 0},
                                {textPage, k::staticText, "", {48, 22, 40, 9}, 0},
                                {2, k::pushButton, "Cancel", {55, 40, 50, 14}, ctlDefault | ctlTabStop}}};
        zDialogTemplates::add(status);
        return true;
    }();
    (void)done;
}
}  // namespace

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

cPrinterDisplay::~cPrinterDisplay() { selectFont(zFont::stockDeviceDefault()); }

bool cPrinterDisplay::fontChangeNeeded(int32_t fontId, int32_t size, uint8_t style) const {
    if (fontId < 0) return cachedId_ >= 0;
    return !(fontId == cachedId_ && size == cachedSize_ && style == cachedStyle_);
}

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

// ---- manager ----

cPrintManager::cPrintManager() {
    registerTemplates();
    printer_ = std::make_unique<cPrinterDisplay>(zPrinterDisplay::defaultTarget());
    if (!printer_->hasDC()) {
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
    lastResult = dlg.runModal();
    if (lastResult == 1) {
        all = dlg.rangeChoice == rangeAll;
        selection = dlg.rangeChoice == rangeSelection;
        currentPage = dlg.rangeChoice == rangeCurrentPage;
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
    : cFormDialog(owner, kind == cPrintManager::kindDocument ? templatePrintDocument : templatePrintEditor),
      manager_(manager), kind_(kind) {
    setField(textPrinter, manager_.printer() ? manager_.printer()->deviceName() : std::string());
    new zRadioGroup(this, rangeAll, kind_ == cPrintManager::kindDocument ? rangePages : rangeSelection, &rangeChoice);
    if (kind_ == cPrintManager::kindDocument) {
        if (auto* from = dynamic_cast<zEditLine*>(control(editFrom))) from->bind(&fromText);
        if (auto* to = dynamic_cast<zEditLine*>(control(editTo))) to->bind(&toText);
    }
    setCaption(title);
    centerOnScreen();
    // The dialog opens on its range, so that Enter prints (the default OK) rather than pressing
    // Setup, the first button in the tab order.
    if (zControl* all = control(rangeAll)) all->setFocus();
}

void cPrintDlg::setField(int32_t id, const std::string& text) {
    if (auto* e = dynamic_cast<zEditLine*>(control(id))) e->setText(text);
    else if (zControl* c = control(id)) c->zWindow::setText(text);
}

void cPrintDlg::choose(int32_t id) {
    for (int32_t k = rangeAll; k <= rangePages; ++k)
        if (auto* r = dynamic_cast<zRadioButton*>(control(k))) r->setChecked(k == id);
}

int32_t cPrintDlg::onCommand(const zCommandEvt& e) {
    const bool document = kind_ == cPrintManager::kindDocument;
    if (e.id == buttonSetup && e.notification == bnClicked) {
        if (cPrinterDisplay* p = manager_.printer()) {
            p->setup(this);
            setField(textPrinter, p->deviceName());
        }
        return 1;
    }
    if (document && (e.id == rangeAll || e.id == rangeCurrentPage) && e.notification == bnClicked) {
        setField(editFrom, "");
        setField(editTo, "");
        if (auto* pages = dynamic_cast<zRadioButton*>(control(rangePages))) pages->setChecked(false);
        return 1;
    }
    if (document && e.id == rangePages && e.notification == bnClicked) {
        if (zControl* from = control(editFrom)) from->setFocus();
        return 1;
    }
    if (document && (e.id == editFrom || e.id == editTo) && e.notification == enSetFocus) {
        choose(rangePages);
        return 1;
    }
    return cFormDialog::onCommand(e);
}

// ---- print jobs ----

cPrintStatusDlg::cPrintStatusDlg(zWindow* owner, const std::string& title, int32_t pageOffset)
    : cFormDialog(owner, templatePrintStatus), pageOffset_(pageOffset) {
    if (zControl* t = control(textTitle)) t->setText(title);
}

void cPrintStatusDlg::showPage(int32_t page) {
    if (zControl* t = control(textPage)) t->setText(std::to_string(int64_t(page) + pageOffset_));
}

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
    if (manager.status() == 0) {
        status = std::make_unique<cPrintStatusDlg>(owner, title, pageOffset);
        if (!status->isValid()) status.reset();
    }
    if (!status) {
        zMessageBox::show(owner, "Cannot Create Print Job", "Print", mbOk | mbIconInformation);
        return false;
    }
    status->centerOnScreen();
    status->showModeless();
    zPrJobDlg job(pane, *manager.printer(), "Cavorin - " + title, status.get());
    status->setJob(&job);
    const bool printed = job.start();
    status->setJob(nullptr);
    return printed;
}
