/*
 * Plays a printer in memory: startPage makes a white bitmap the size of the printable area and
 * returns a device that draws on it, endPage flushes and drops that device, and the bitmap stays
 * in pages_ for the test to read. A job runs startDoc, then startPage and endPage for each page,
 * then endDoc or abortDoc. The log runs on from one document to the next, while startDoc and
 * abortDoc empty the pages.
 */
#include "platform/test/fakePrinter.h"

#include <utility>

#include "platform/gdi/zBitmapDisplay.h"

FakePrinter::FakePrinter() {
    caps_.dpiX = caps_.dpiY = 300;
    caps_.width = 2329;
    caps_.height = 3358;
    caps_.physicalWidth = 2479;
    caps_.physicalHeight = 3508;
    caps_.offsetX = caps_.offsetY = 75;
    caps_.bitsPerPixel = 24;
    caps_.deviceName = "TestPrinter";
}

FakePrinter::~FakePrinter() = default;

bool FakePrinter::startDoc(const std::string& docName) {
    log_.push_back("startDoc " + docName);
    failure_.clear();
    pages_.clear();
    return true;
}

zDisplayDevice* FakePrinter::startPage() {
    const int32_t number = int32_t(pages_.size()) + 1;
    log_.push_back("startPage " + std::to_string(number));
    // Page numbers start at 1, so the default failPage_ of 0 matches no page.
    if (number == failPage_) {
        failure_ = "Page " + std::to_string(number) + " could not be made";
        return nullptr;
    }
    auto page = std::make_unique<zBitmap>(caps_.width, caps_.height);
    if (page->isEmpty()) return nullptr;
    for (int32_t y = 0; y < page->height(); ++y)
        for (int32_t x = 0; x < page->width(); ++x) page->setPixel(x, y, 0xFFFFFF);  // paper is white
    // The device draws on the heap bitmap; moving its unique_ptr into pages_ does not move the
    // bitmap itself.
    device_ = makeBitmapDevice(*page);
    pages_.push_back(std::move(page));
    return device_.get();
}

bool FakePrinter::endPage() {
    if (device_) device_->flush();
    device_.reset();
    log_.push_back("endPage " + std::to_string(pages_.size()));
    return true;
}

bool FakePrinter::endDoc() {
    log_.push_back("endDoc");
    return true;
}

void FakePrinter::abortDoc() {
    // The device goes before the bitmap it draws on.
    device_.reset();
    pages_.clear();
    log_.push_back("abortDoc");
}

bool FakePrinter::setPage(int32_t paper, bool landscape) {
    const std::vector<zPaperSize>& papers = printerPapers();
    if (paper < 0 || paper >= int32_t(papers.size())) return false;
    // Points are 1/72 inch, and the division drops the fraction: 595 pt at 300 dpi is 178500 / 72
    // = 2479.
    int32_t w = int32_t(int64_t(papers[size_t(paper)].widthPt) * caps_.dpiX / 72);
    int32_t h = int32_t(int64_t(papers[size_t(paper)].heightPt) * caps_.dpiY / 72);
    if (landscape) std::swap(w, h);
    caps_.physicalWidth = w;
    caps_.physicalHeight = h;
    caps_.width = w - 2 * caps_.offsetX;
    caps_.height = h - 2 * caps_.offsetY;
    paper_ = paper;
    landscape_ = landscape;
    log_.push_back("setPage " + std::string(papers[size_t(paper)].name) + (landscape ? " landscape" : " portrait"));
    return true;
}
