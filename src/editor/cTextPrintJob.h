// Printing a text editor on the platform's printer display: the editor's rows and header band
// drawn page by page through a print job, in the editor's font at its size on the screen.
#pragma once
#include <memory>
#include <string>

#include "editor/cTextEditor.h"
#include "platform/print/zPrJobDlg.h"
#include "platform/print/zPrinterDisplay.h"

class cTextPrintJob : public zPrintClient, private cTextPrinter {
public:
    explicit cTextPrintJob(cTextEditor& editor) : editor_(editor) {}
    ~cTextPrintJob() override;

    // Runs the job over the rows the editor's preparePrint chose; true when every page went
    // to the printer.
    bool print(zPrinterDisplay& printer, const std::string& docName, zPrintStatus* status);

    bool onPrintBegin(zPrinterDisplay& printer) override;
    void onPrintPage(zPrinterDisplay& printer, const zRect& band) override;
    bool onNextPage() override;

private:
    zDisplay& display() override { return *printer_; }
    zRect printableArea() override;
    zRect band() override { return band_; }
    zFont* font() override { return font_.get(); }

    cTextEditor& editor_;
    zPrinterDisplay* printer_ = nullptr;
    zRect band_{};
    std::unique_ptr<zFont> font_;
};
