#include "platform/print/zPrJobDlg.h"

#include "platform/core/zApp.h"
#include "platform/print/zPrinterDisplay.h"

zPrJobDlg::zPrJobDlg(zPrintClient& pane, zPrinterDisplay& printer, const std::string& docName, zPrintStatus* status)
    : pane_(pane), printer_(printer), docName_(docName), status_(status) {}

bool zPrJobDlg::start() {
    if (running_ || !printer_.hasDC()) return false;
    cancelled_ = false;
    printerFailed_ = false;
    failure_.clear();
    pages_ = 0;
    if (!printer_.startDoc(docName_)) return fail();
    running_ = true;
    bool good = pane_.onPrintBegin(printer_);
    const zRect band{0, 0, printer_.caps().width, printer_.caps().height};
    while (good && !cancelled_) {
        if (!printer_.startPage()) {
            good = false;
            printerFailed_ = true;
            break;
        }
        // Each page starts from a new display's drawing state (startPage): the pane selects
        // what it draws with on every page.
        pane_.onPrintPage(printer_, band);
        good = printer_.endPage();
        if (!good) {
            printerFailed_ = true;
            break;
        }
        ++pages_;
        if (status_) status_->showPage(pages_);
        if (zApp* app = zApp::instance()) app->pumpOneMessage();
        if (cancelled_ || !pane_.onNextPage()) break;
    }
    running_ = false;
    if (!good || cancelled_) {
        // The reason is read before the abort, which clears it with the document.
        if (printerFailed_) failure_ = printer_.failure();
        printer_.abortDoc();
        return false;
    }
    return printer_.endDoc() || fail();
}

bool zPrJobDlg::fail() {
    printerFailed_ = true;
    failure_ = printer_.failure();
    return false;
}
