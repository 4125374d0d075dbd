// A printer for tests: the metrics it is given, a log of the job calls ("startDoc Cavorin -
// x", "startPage 1", "endPage 1", "endDoc", "abortDoc") and every page kept as a bitmap of its
// printable area, so tests check both the order of a job and what each page shows.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/zDisplayDevice.h"
#include "platform/print/zPrinterDisplay.h"
#include "platform/zBitmap.h"

class FakePrinter : public zPrintTarget {
public:
    // A4 at 300 dpi with the 6.35 mm border of the usual drivers: sheet 2479 x 3508, printable
    // 2329 x 3358 at (75, 75).
    FakePrinter();
    explicit FakePrinter(const zDisplayCaps& caps) : caps_(caps), paper_(-1) {}
    ~FakePrinter() override;

    zDisplayCaps caps() const override { return caps_; }
    bool startDoc(const std::string& docName) override;
    zDisplayDevice* startPage() override;
    bool endPage() override;
    bool endDoc() override;
    void abortDoc() override;
    std::string failure() const override { return failure_; }
    // Printer Setup: the sheet's pixels follow the paper at the printer's resolution; the border
    // (the printing offset on every side) stays.
    int32_t paper() const override { return paper_; }
    bool landscape() const override { return landscape_; }
    bool setPage(int32_t paper, bool landscape) override;

    const std::vector<std::string>& log() const { return log_; }
    // Pages of the last document (empty after an abort).
    const std::vector<std::unique_ptr<zBitmap>>& pages() const { return pages_; }
    // Tests of failure paths: the page with this number (from 1) cannot be made.
    void failPage(int32_t page) { failPage_ = page; }

private:
    zDisplayCaps caps_;
    std::vector<std::string> log_;
    std::vector<std::unique_ptr<zBitmap>> pages_;
    std::unique_ptr<zDisplayDevice> device_;
    int32_t failPage_ = 0;
    std::string failure_;
    int32_t paper_ = 0;  // A4
    bool landscape_ = false;
};
