// Print jobs: the page loop on the fake printer (order of the pane's calls, one band per page,
// cancel after a page, a page that cannot be made), the printer's metrics and escapes, "no
// printer", a real PDF job read back by poppler's tools, and the PDF printer's own font files
// kept from the application.
#include <gtest/gtest.h>

#include <QFontDatabase>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/zEvents.h"
#include "platform/core/zToolkit.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/print/zPrJobDlg.h"
#include "platform/print/zPrinterDisplay.h"
#include "platform/test/fakePrinter.h"
#include "platform/test/imageDisplay.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zFrameWindow.h"

namespace {

// A pane of `pages` pages that logs its calls and prints "Page n" at the top of each.
class pagedPane : public zPrintClient {
public:
    explicit pagedPane(int32_t pages) : pages_(pages) {}
    bool onPrintBegin(zPrinterDisplay&) override {
        log.push_back("begin");
        page_ = 1;
        return true;
    }
    void onPrintPage(zPrinterDisplay& p, const zRect& band) override {
        log.push_back("page " + std::to_string(page_) + " band " + std::to_string(band.left) + "," +
                      std::to_string(band.top) + "," + std::to_string(band.right) + "," + std::to_string(band.bottom));
        zFont font("Arial", -p.getDeviceCaps(zGdi::logPixelsY) / 6);  // 12 pt
        p.pushFont(&font);
        const std::string text = "Hello page " + std::to_string(page_);
        p.textOut(p.getDeviceCaps(zGdi::logPixelsX) / 2, 0, text.c_str(), int32_t(text.size()));
        p.moveTo(0, band.bottom / 2);
        p.lineTo(band.right, band.bottom / 2);
        p.popFont();
    }
    bool onNextPage() override {
        log.push_back("next " + std::to_string(page_));
        return page_++ < pages_;
    }
    std::vector<std::string> log;

private:
    int32_t pages_;
    int32_t page_ = 0;
};

// The status dialog: logs pages and presses Cancel when the given page is shown.
class statusLog : public zPrintStatus {
public:
    void showPage(int32_t page) override {
        pages.push_back(page);
        if (page == cancelAt && job) job->cancel();
    }
    std::vector<int32_t> pages;
    int32_t cancelAt = 0;
    zPrJobDlg* job = nullptr;
};

std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

}  // namespace

class PrintJob : public ::testing::Test {
protected:
    zTestApp app;
};

TEST_F(PrintJob, ThreePagesCallBeginPageAndNextInOrderWithTheWholePageAsBand) {
    auto target = std::make_unique<FakePrinter>();
    FakePrinter& fake = *target;
    zPrinterDisplay printer(std::move(target));
    pagedPane pane(3);
    statusLog status;
    zPrJobDlg job(pane, printer, "Cavorin - Notes", &status);
    ASSERT_TRUE(job.start());
    const std::string band = " band 0,0,2329,3358";
    EXPECT_EQ(pane.log, (std::vector<std::string>{"begin", "page 1" + band, "next 1", "page 2" + band, "next 2",
                                                  "page 3" + band, "next 3"}));
    EXPECT_EQ(fake.log(), (std::vector<std::string>{"startDoc Cavorin - Notes", "startPage 1", "endPage 1",
                                                    "startPage 2", "endPage 2", "startPage 3", "endPage 3",
                                                    "endDoc"}));
    EXPECT_EQ(status.pages, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(job.pagesPrinted(), 3);
    // Each page holds its own drawing: the rule across the middle is on every page.
    ASSERT_EQ(fake.pages().size(), 3u);
    for (const auto& page : fake.pages()) EXPECT_EQ(page->pixel(100, 3358 / 2), 0u);
    EXPECT_FALSE(printer.inDoc());
}

TEST_F(PrintJob, CancelAfterTheFirstPageStopsTheJobAndKeepsNothing) {
    auto target = std::make_unique<FakePrinter>();
    FakePrinter& fake = *target;
    zPrinterDisplay printer(std::move(target));
    pagedPane pane(3);
    statusLog status;
    zPrJobDlg job(pane, printer, "Cavorin - Notes", &status);
    status.job = &job;
    status.cancelAt = 1;
    EXPECT_FALSE(job.start());
    EXPECT_TRUE(job.wasCancelled());
    EXPECT_EQ(pane.log.size(), 2u);  // begin and page 1; no further page is asked for
    EXPECT_EQ(fake.log(), (std::vector<std::string>{"startDoc Cavorin - Notes", "startPage 1", "endPage 1",
                                                    "abortDoc"}));
    EXPECT_TRUE(fake.pages().empty());

    // A page the printer cannot make stops the job the same way.
    auto failing = std::make_unique<FakePrinter>();
    failing->failPage(2);
    FakePrinter& f2 = *failing;
    zPrinterDisplay second(std::move(failing));
    pagedPane pane2(3);
    zPrJobDlg job2(pane2, second, "x", nullptr);
    EXPECT_FALSE(job2.start());
    EXPECT_EQ(f2.log().back(), "abortDoc");
}

TEST_F(PrintJob, PrinterMetricsAndEscapesComeFromThePrinter) {
    zPrinterDisplay printer(std::make_unique<FakePrinter>());
    EXPECT_TRUE(printer.hasDC());
    EXPECT_EQ(printer.kind(), zDisplay::kindPrinter);
    EXPECT_EQ(printer.deviceName(), "TestPrinter");
    EXPECT_EQ(printer.getDeviceCaps(zGdi::logPixelsX), 300);
    EXPECT_EQ(printer.getDeviceCaps(zGdi::horzRes), 2329);
    EXPECT_EQ(printer.getDeviceCaps(zGdi::vertRes), 3358);
    zPoint size, offset;
    EXPECT_EQ(printer.escape(zGdi::getPhysPageSize, &size), 1);
    EXPECT_EQ(printer.escape(zGdi::getPrintingOffset, &offset), 1);
    EXPECT_EQ(size, (zPoint{2479, 3508}));
    EXPECT_EQ(offset, (zPoint{75, 75}));
    // Measuring works outside a job, in printer pixels.
    zFont font("Arial", -50);
    printer.pushFont(&font);
    EXPECT_GT(printer.getTextExtent("X", 1).width, 0);
    printer.popFont();
}

TEST_F(PrintJob, NoPrinterHasNoDeviceContextNoResolutionAndPrintsNothing) {
    zPrinterDisplay::usePrinter(nullptr);
    auto printer = zPrinterDisplay::createDefault();
    ASSERT_TRUE(printer);
    EXPECT_FALSE(printer->hasDC());
    EXPECT_EQ(printer->getDeviceCaps(zGdi::logPixelsX), 0);
    EXPECT_EQ(printer->getDeviceCaps(zGdi::logPixelsY), 0);
    pagedPane pane(2);
    zPrJobDlg job(pane, *printer, "Cavorin - Notes", nullptr);
    EXPECT_FALSE(job.start());
    EXPECT_TRUE(pane.log.empty());

    // With a test printer installed, the application's printer is that one.
    zPrinterDisplay::usePrinter([] { return std::make_unique<FakePrinter>(); });
    EXPECT_TRUE(zPrinterDisplay::createDefault()->hasDC());
    zPrinterDisplay::usePrinter(nullptr);
}

TEST(PdfFileName, JobNamesStayInTheFolderAndTakenNamesGetASuffix) {
    const std::string dir = ::testing::TempDir() + "pdfnames";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    EXPECT_EQ(pdfFileFor(dir, "Cavorin - Report"), dir + "/Cavorin - Report.pdf");
    EXPECT_EQ(pdfFileFor(dir, "../../etc/passwd"), dir + "/_.._etc_passwd.pdf");
    EXPECT_EQ(pdfFileFor(dir, "a/b\\c:d"), dir + "/a_b_c_d.pdf");
    EXPECT_EQ(pdfFileFor(dir, "Caf\xE9"), dir + "/Caf\xC3\xA9.pdf");  // Windows-1252 to UTF-8
    EXPECT_EQ(pdfFileFor(dir, ""), dir + "/Cavorin.pdf");
    EXPECT_EQ(pdfFileFor(dir, "Cavorin - Document: "), dir + "/Cavorin - Document.pdf");  // an untitled Report
    std::ofstream(dir + "/Job.pdf") << "x";
    std::ofstream(dir + "/Job (2).pdf") << "x";
    EXPECT_EQ(pdfFileFor(dir, "Job"), dir + "/Job (3).pdf");
    std::filesystem::remove_all(dir);
}

TEST_F(PrintJob, ARealPdfJobWritesAFileThatPopplerReadsBack) {
    if (std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils are not installed";
    const std::string dir = ::testing::TempDir() + "pdfjob";
    std::filesystem::remove_all(dir);
    zPrinterDisplay::setPdfFolder(dir);
    zPrinterDisplay printer(makePdfPrintTarget());
    EXPECT_EQ(printer.deviceName(), "PDF");
    EXPECT_EQ(printer.getDeviceCaps(zGdi::logPixelsX), 600);
    zPoint size;
    ASSERT_EQ(printer.escape(zGdi::getPhysPageSize, &size), 1);
    // A4 at 600 dpi without a border: 210 x 297 mm.
    EXPECT_NEAR(size.x, 4961, 3);
    EXPECT_NEAR(size.y, 7016, 3);
    zPoint offset;
    ASSERT_EQ(printer.escape(zGdi::getPrintingOffset, &offset), 1);
    EXPECT_EQ(offset, (zPoint{0, 0}));

    pagedPane pane(2);
    zPrJobDlg job(pane, printer, "Cavorin - Test Job", nullptr);
    ASSERT_TRUE(job.start());
    const std::string pdf = dir + "/Cavorin - Test Job.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::filesystem::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/platform");
    std::filesystem::copy_file(pdf, std::string(CAVORIN_PICTURES_DIR) + "/platform/print-job.pdf",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string text = run("pdftotext '" + pdf + "' -");
    EXPECT_NE(text.find("Hello page 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Hello page 2"), std::string::npos) << text;
    const std::string info = run("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Cavorin - Test Job\n"), std::string::npos) << info;
    EXPECT_EQ(info.substr(info.find("Title:") + 6, info.find("Cavorin - Test Job") - info.find("Title:") - 6)
                  .find_first_not_of(' '), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;

    // The same job again gets a new name; a cancelled job leaves no file.
    statusLog status;
    pagedPane again(3);
    zPrJobDlg second(again, printer, "Cavorin - Test Job", &status);
    status.job = &second;
    status.cancelAt = 1;
    EXPECT_FALSE(second.start());
    EXPECT_FALSE(std::filesystem::exists(dir + "/Cavorin - Test Job (2).pdf"));
    EXPECT_TRUE(std::filesystem::exists(pdf));
    zPrinterDisplay::setPdfFolder("");
    std::filesystem::remove_all(dir);
}

namespace {
// The stock font's cell height on a display, and that of Arial at the em given.
int32_t stockHeight(zDisplay& d) {
    zTextMetrics tm;
    return d.getTextMetrics(tm) ? tm.height : -1;
}
int32_t arialHeight(zDisplay& d, int32_t em) {
    zFont arial("Arial", -em);
    d.pushFont(&arial);
    const int32_t h = stockHeight(d);
    d.popFont();
    return h;
}
}  // namespace

TEST_F(PrintJob, PrintersStartWithTheStockFontAtTwelvePointsOfTheirResolution) {
    auto target = std::make_unique<FakePrinter>();
    FakePrinter& fake = *target;
    zPrinterDisplay printer(std::move(target));
    ASSERT_TRUE(printer.font()->isDeviceDefault());
    EXPECT_EQ(stockHeight(printer), arialHeight(printer, 50));  // 12 pt at 300 dpi
    EXPECT_EQ(printer.getTextExtent("Hello", 5).width, [&] {
        zFont arial("Arial", -50);
        printer.pushFont(&arial);
        const int32_t w = printer.getTextExtent("Hello", 5).width;
        printer.popFont();
        return w;
    }());
    // Screens and bitmaps keep 16 pixels.
    ImageDisplay screen(40, 40);
    EXPECT_EQ(stockHeight(screen), arialHeight(screen, 16));
    // The printed glyphs have that size: the ink of "H" spans its cap height, about 36 px.
    ASSERT_TRUE(printer.startDoc("stock"));
    ASSERT_TRUE(printer.startPage());
    printer.setBkMode(zGdi::transparent);
    printer.textOut(0, 0, "H", 1);
    ASSERT_TRUE(printer.endPage());
    ASSERT_TRUE(printer.endDoc());
    const zBitmap& page = *fake.pages().front();
    int32_t top = -1, bottom = -1;
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 60; ++x)
            if ((page.pixel(x, y) & 0xFF) < 128) {
                if (top < 0) top = y;
                bottom = y;
            }
    EXPECT_NEAR(bottom - top + 1, 36, 2);

    // A printer of another resolution (after Printer Setup, say) realises it anew.
    zDisplayCaps c = printer.caps();
    c.dpiX = c.dpiY = 600;
    printer.setCaps(c);
    EXPECT_EQ(stockHeight(printer), arialHeight(printer, 100));
}

TEST_F(PrintJob, ThePdfPrinterWritesTheStockFontAtTwelvePoints) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils are not installed";
    const std::string dir = ::testing::TempDir() + "pdfstock";
    std::filesystem::remove_all(dir);
    zPrinterDisplay::setPdfFolder(dir);
    zPrinterDisplay printer(makePdfPrintTarget());
    EXPECT_EQ(stockHeight(printer), arialHeight(printer, 100));  // 12 pt at 600 dpi
    ASSERT_TRUE(printer.startDoc("stock"));
    ASSERT_TRUE(printer.startPage());
    printer.textOut(600, 600, "Twelve", 6);
    ASSERT_TRUE(printer.endPage());
    ASSERT_TRUE(printer.endDoc());
    zPrinterDisplay::setPdfFolder("");
    // The word's box, in points: as high as the font's cell, 12 pt x 57 / 50 (Liberation Sans).
    const std::string box = run("pdftotext -bbox '" + dir + "/stock.pdf' -");
    const size_t word = box.find(">Twelve<");
    ASSERT_NE(word, std::string::npos) << box;
    const size_t open = box.rfind("<word", word);
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    ASSERT_EQ(std::sscanf(box.c_str() + open, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &xMin, &yMin,
                          &xMax, &yMax), 4) << box.substr(open, 120);
    EXPECT_NEAR(yMax - yMin, 12.0 * 57 / 50, 0.6);
    EXPECT_NEAR(xMin, 72.0, 0.5);  // 600 px at 600 dpi
    std::filesystem::remove_all(dir);
}

// The PDF printer hands each face's file to the painter the first time it writes text in it.
// That is no change of the system's fonts: were the main frame told, the application would
// repaint its documents in the middle of the page and a graph halfway through printing would
// go on with its layout made for the screen (its bottom axis and labels off the page).
TEST_F(PrintJob, ThePdfPrintersOwnFontFilesRaiseNoFontChange) {
    struct frame : zFrameWindow {
        frame() : zFrameWindow("Cavorin") {}
        int32_t fontChanges = 0;
        int32_t onSysEvent(uint32_t msg) override { return fontChanges += msg == wmFontChange, 1; }
    } main;
    app.app().setMainFrame(&main);
    const std::string dir = ::testing::TempDir() + "pdffonts";
    std::filesystem::remove_all(dir);
    zPrinterDisplay::setPdfFolder(dir);
    {
        zPrinterDisplay printer(makePdfPrintTarget());
        ASSERT_TRUE(printer.startDoc("fonts"));
        ASSERT_TRUE(printer.startPage());
        // A face no other case here prints in, so that its file is new to the painter.
        zFont face("Courier New", -100, 700, true);
        printer.pushFont(&face);
        printer.textOut(600, 600, "Bold italic", 11);
        printer.popFont();
        ASSERT_TRUE(printer.endPage());
        ASSERT_TRUE(printer.endDoc());
    }
    zPrinterDisplay::setPdfFolder("");
    EXPECT_TRUE(std::filesystem::exists(dir + "/fonts.pdf"));
    EXPECT_EQ(main.fontChanges, 0);

    // A font added to the system's set still reaches the main frame.
    const std::string file = zFontCatalogue::current().filePath("Courier New", false, true);
    ASSERT_FALSE(file.empty());
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file));
    EXPECT_GE(id, 0);
    EXPECT_GE(main.fontChanges, 1);
    if (id >= 0) QFontDatabase::removeApplicationFont(id);
    app.app().setMainFrame(nullptr);
    std::filesystem::remove_all(dir);
}
