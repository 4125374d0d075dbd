// Printing: the one print manager with its printer display (and the printer font cache the
// document model draws with), the Print dialogs for program text and documents, the Printer
// Setup command, and print jobs with their status dialog.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/cString.h"
#include "platform/print/zPrJobDlg.h"
#include "platform/print/zPrinterDisplay.h"
#include "shell/cFormDialog.h"
#include "shell/sharedLists.h"

class zFont;

// The Print dialogs (program text, document) and the print job's status dialog.
enum : int32_t { printEditorDialogId = 4106, printDocumentDialogId = 4107, printStatusDialogId = 4109 };
// The Print dialogs' controls: the range's choices run from All to Pages in order.
enum : int32_t {
    printDlgPrinter = 101, printDlgAll = 102, printDlgSelection = 103, printDlgCurrentPage = 104, printDlgPages = 105,
    printDlgFrom = 106, printDlgTo = 107, printDlgSetup = 112, printDlgRange = 201
};
// The status dialog's.
enum : int32_t { printStatusDlgTitle = 101, printStatusDlgPage = 102 };

// The printer display of the default printer with a cache of the selected font.
class cPrinterDisplay : public zPrinterDisplay {
public:
    explicit cPrinterDisplay(std::unique_ptr<zPrintTarget> target);
    ~cPrinterDisplay() override;

    // For a negative id: whether a font other than the default is selected; otherwise whether
    // the id, size and style differ from the selected ones.
    bool fontChangeNeeded(int32_t fontId, int32_t size, uint8_t style) const;
    // Selects the font (a missing one counts as id -1: the device default) unless it is the
    // selected one; true when something was selected.
    bool selectCachedFont(int32_t fontId, int32_t size, uint8_t style, zFont* font);

    int32_t cachedFontId() const { return cachedId_; }
    // The font-list position the cache stands for, set again when the font list is rebuilt.
    void setCachedFontId(int32_t id) { cachedId_ = id; }

protected:
    // A job or page starts on the default font: the cache says so.
    void drawingStateReset() override;

private:
    zFont* defaultFont_;
    int32_t cachedId_ = -1;
    int32_t cachedSize_ = 0;
    uint8_t cachedStyle_ = 0;
};

class cPrintManager : public cPrinterFontState {
public:
    enum : int32_t { statusNoDisplay = 1024 + 1, statusNoPrinter = 1024 + 2 };
    enum : int32_t { kindEditor = 0, kindDocument = 1 };

    cPrintManager();
    ~cPrintManager() override;

    // 0 ready; 1025 no printer display, 1026 no printer.
    int32_t status() const { return status_; }
    cPrinterDisplay* printer() const { return printer_.get(); }

    // The font list's view of the printer's font cache.
    const zDisplay* printerDisplay() const override { return printer_.get(); }
    int32_t fontPosition() const override { return printer_ ? printer_->cachedFontId() : -1; }
    void setFontPosition(int32_t position) override {
        if (printer_) printer_->setCachedFontId(position);
    }

    // The Print dialog for program text (4106) and for documents (4107); the range then
    // stands in the flags below. Answer the dialog's completion (0 when none ran).
    int32_t askPrintEditor(zWindow* owner);
    int32_t askPrintDocument(zWindow* owner);
    int32_t runPrintDialog(zWindow* owner, int32_t kind, const std::string& title);
    // The Printer Setup command.
    void printerSetup(zWindow* owner = nullptr);

    int32_t lastResult = 0;
    int32_t all = 1;
    int32_t selection = 0;
    int32_t currentPage = 0;
    int32_t fromPage = 0;
    int32_t toPage = 0;

private:
    int32_t status_ = 1024;
    std::unique_ptr<cPrinterDisplay> printer_;
};

// The Print dialog: the printer's name, Setup, and the range.
class cPrintDlg : public cFormDialog {
public:
    cPrintDlg(cPrintManager& manager, zWindow* owner, int32_t kind, const std::string& title);
    int32_t onCommand(const zCommandEvt& e) override;

    int32_t rangeChoice = printDlgAll;
    cString fromText;
    cString toText;

private:
    void choose(int32_t id);
    void setField(int32_t id, const std::string& text);

    cPrintManager& manager_;
    int32_t kind_;
};

// The progress dialog of a print job: the job's title and the page being printed, and Cancel.
class cPrintStatusDlg : public cFormDialog, public zPrintStatus {
public:
    cPrintStatusDlg(zWindow* owner, const std::string& title, int32_t pageOffset);
    void setJob(zPrJobDlg* job) { job_ = job; }
    // Shows page + offset in text 102.
    void showPage(int32_t page) override;
    void onCancel();
    int32_t onCommand(const zCommandEvt& e) override;

private:
    zPrJobDlg* job_ = nullptr;
    int32_t pageOffset_;
};

// Prints the pane (which draws its own pages) as the job "Cavorin - " + title, numbering the
// pages shown from pageOffset + 1. The owner is the pane's window. False when nothing printed;
// a printer that failed (a full disk under the PDF printer) says so: "Unable to print" and its reason.
bool createPrintJob(cPrintManager& manager, zPrintClient& pane, zWindow* owner, const std::string& title,
                    int32_t pageOffset);

// The From and To fields' numbers: a leading decimal number clamped to 32 bits, else 0.
int32_t pageNumberOf(const std::string& text);
