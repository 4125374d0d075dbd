// The print job's view of a document: each page of the chosen range drawn by the document.
#pragma once
#include "doceditor/cDocLayout.h"
#include "platform/print/zPrJobDlg.h"
#include "platform/print/zPrinterDisplay.h"

class cDocPrintClient : public zPrintClient {
public:
    explicit cDocPrintClient(cDocLayout& doc) : doc_(doc) {}
    bool onPrintBegin(zPrinterDisplay& printer) override {
        doc_.onPrintBegin(printer);
        return true;
    }
    void onPrintPage(zPrinterDisplay& printer, const zRect& band) override { doc_.onPrintPage(printer, band); }
    bool onNextPage() override { return doc_.onNextPage(); }

private:
    cDocLayout& doc_;
};
