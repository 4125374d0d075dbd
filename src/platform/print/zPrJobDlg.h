// A print job: the pane prints itself page by page on the printer display, one band per page
// (the whole printable area), while a status dialog shows the page number and offers Cancel.
// After each page one message is handled, so a Cancel click stops the job before the next;
// a stopped job keeps nothing (the PDF printer removes its file).
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/zGeometry.h"

class zPrinterDisplay;

// What a pane does when printed.
class zPrintClient {
public:
    virtual ~zPrintClient() = default;
    // Before the first page; false refuses the job.
    virtual bool onPrintBegin(zPrinterDisplay& printer) = 0;
    // Draws the part of the current page inside the band (printer pixels).
    virtual void onPrintPage(zPrinterDisplay& printer, const zRect& band) = 0;
    // After a page: true when another page follows.
    virtual bool onNextPage() = 0;
};

// Where the job reports its pages.
class zPrintStatus {
public:
    virtual ~zPrintStatus() = default;
    virtual void showPage(int32_t page) = 0;
};

class zPrJobDlg {
public:
    zPrJobDlg(zPrintClient& pane, zPrinterDisplay& printer, const std::string& docName, zPrintStatus* status);

    // Runs the job; true when every page went to the printer, false when the printer could not
    // start it, the pane refused, or it was cancelled.
    bool start();
    // The status dialog's Cancel: the job stops after the page in progress.
    void cancel() { cancelled_ = true; }
    bool isRunning() const { return running_; }
    bool wasCancelled() const { return cancelled_; }
    // After start: the printer failed (not a Cancel, not the pane's refusal); its reason.
    bool printerFailed() const { return printerFailed_; }
    const std::string& failure() const { return failure_; }
    int32_t pagesPrinted() const { return pages_; }
    const std::string& docName() const { return docName_; }

private:
    // The printer refused to start or to finish the document: false, with its reason kept.
    bool fail();

    zPrintClient& pane_;
    zPrinterDisplay& printer_;
    std::string docName_;
    zPrintStatus* status_;
    bool running_ = false;
    bool cancelled_ = false;
    bool printerFailed_ = false;
    std::string failure_;
    int32_t pages_ = 0;
};
