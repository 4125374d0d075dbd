// Printing of document pages: the page range, a job of three pages on the fake printer with
// the main text at the top margin and the header and footer bands whether or not the view
// shows the margins, a split paragraph continuing at the next page's top margin, the screen's
// metrics back after the job, and a real PDF read back by poppler.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "doceditor/testFrame.h"
#include "doceditor/headerSections.h"
#include "doceditor/cDocument.h"
#include "graph/cGraph.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/print/zPrinterDisplay.h"
#include "platform/test/fakePrinter.h"
#include "platform/test/imageDisplay.h"
#include "platform/test/zTestApp.h"
#include "shell/cPrintManager.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"

namespace {
// The Print dialog's choice stands in the manager's fields; the dialog itself is not run.
class printedDocument : public cDocument {
public:
    using cDocument::cDocument;
    bool confirmPrint() override { return true; }
};

std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Paragraph i: its number, then the words (36 make four or five lines).
std::string paragraphText(int i, int words) {
    std::string s = "P" + std::to_string(i);
    for (int w = 0; w < words; ++w) s += " w" + std::to_string(i) + "x" + std::to_string(w);
    return s;
}

struct docPrinting : ::testing::Test {
    zTestApp t;
    std::unique_ptr<zMDIAppFrame> frame;
    cDocumentOptions options;
    std::unique_ptr<cPrintManager> manager;
    std::unique_ptr<printedDocument> doc;
    FakePrinter* fake = nullptr;

    void SetUp() override {
        frame = openTestFrame(t);
        options.viewRuler = 0;
        options.viewMargins = 0;
        options.usePrinterPage = 0;
        options.foreground = zRgb(0, 0, 0);
        options.background = zRgb(255, 255, 255);
    }
    void TearDown() override {
        doc.reset();
        cDocument::setShell({});
        manager.reset();
        zPrinterDisplay::usePrinter({});
        t.app().setMainFrame(nullptr);
        frame.reset();
        zFontCatalogue::useInstalled();
    }
    void useFakePrinter() {
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 500, 800, 200),
                                      zSyntheticFace::fixed("Arial", 500, 800, 200)});
        installedFontList().build({"Times New Roman", "Arial"}, {});
        zPrinterDisplay::usePrinter([this] {
            auto p = std::make_unique<FakePrinter>();
            fake = p.get();
            return p;
        });
    }
    // The text of a document: HEAD and FOOT in the default header and footer, then the given
    // paragraphs (after a paragraph holding a graph when asked).
    static void fill(cDocLayout& d, int32_t paragraphs, int32_t words, bool withGraph) {
        ASSERT_TRUE(appendHeaderAndFooterSections(d, "HEAD", "FOOT"));
        const int32_t mainFirst = d.lineCount();
        if (withGraph) {
            auto* graph = new cGraph(&d.info(), 1);
            graph->setWidth(80);
            graph->setHeight(50);
            ASSERT_EQ(d.objects().add(graph), 0);
            const std::string p = std::string("Graph ") + char(21) + char(32) + char(32) + '\0' + " end";
            ASSERT_TRUE(d.appendParagraph(p.data(), int32_t(p.size())));
        }
        for (int i = 0; i < paragraphs; ++i) {
            const std::string p = paragraphText(i, words);
            ASSERT_TRUE(d.appendParagraph(p.data(), int32_t(p.size())));
        }
        ASSERT_TRUE(d.insertSectionEnd(d.lineCount()));
        d.setPageStart(0, mainFirst, 0);
    }
    // A document whose headers and footers read HEAD and FOOT, over the given number of
    // paragraphs, laid out on the printer.
    void makeDocument(int32_t paragraphs, int32_t words = 36, bool withGraph = false) {
        manager = std::make_unique<cPrintManager>();
        cDocument::setShell({nullptr, nullptr, nullptr, manager.get()});
        doc = std::make_unique<printedDocument>(frame.get(), nullptr, options, nullptr);
        doc->move(0, 0, 600, 400);
        doc->doc().usePrintManager(manager.get());
        doc->doc().readPrinterPageSize();
        doc->name = "Report";
        fill(doc->doc(), paragraphs, words, withGraph);
        doc->doc().layOutAll();
        // What the relayouts queued (the end of the busy state) runs as the idle runner would.
        while (doc->commandsQueued()) doc->runQueuedDocCommands();
    }
    void choosePages(int32_t from, int32_t to) {
        manager->all = 0;
        manager->currentPage = 0;
        manager->fromPage = from;
        manager->toPage = to;
    }
    // The rows of a page that hold ink, as runs [first, last].
    static std::vector<std::pair<int32_t, int32_t>> inkBands(const zBitmap& page) {
        std::vector<std::pair<int32_t, int32_t>> bands;
        bool inside = false;
        for (int32_t y = 0; y < page.height(); ++y) {
            bool ink = false;
            for (int32_t x = 0; x < page.width() && !ink; x += 3) ink = page.pixel(x, y) != 0xFFFFFF;
            if (ink && !inside) bands.push_back({y, y});
            if (ink) bands.back().second = y;
            inside = ink;
        }
        return bands;
    }
};
}  // namespace

TEST_F(docPrinting, TheRangeCountsFromZeroAndAToOutsideThePagesMeansTheLast) {
    useFakePrinter();
    makeDocument(40);
    ASSERT_EQ(doc->doc().pages().count(), 3);
    struct row { int32_t all, current, from, to, first, last; };
    cParaPosInfo onSecondPage = doc->caret();
    onSecondPage.page = 1;
    doc->takeCaretRecord(onSecondPage);
    for (const row& r : std::vector<row>{{1, 0, 2, 2, 0, 2},  {0, 1, 0, 0, 1, 1},  {0, 0, 0, -1, 0, 2},
                                         {0, 0, 1, 7, 1, 2},  {0, 0, 9, -1, 2, 2}, {0, 0, 9, 1, 2, 1},  {0, 0, -4, 0, 0, 0}}) {
        EXPECT_EQ(doc->doc().setPrintRange(r.all, r.current, r.from, r.to), r.first) << r.from << " " << r.to;
        EXPECT_EQ(doc->doc().firstPrintPage(), r.first);
        EXPECT_EQ(doc->doc().lastPrintPage(), r.last);
    }
}

TEST_F(docPrinting, ThreePagesPrintWithTheTextAtTheTopMarginAndHeaderAndFooterBands) {
    useFakePrinter();
    makeDocument(40);
    ASSERT_EQ(doc->doc().pages().count(), 3);
    // The second page begins inside a paragraph: a split one.
    ASSERT_GT(doc->doc().pages().at(1).firstLine, 0);
    const double hScale = doc->doc().info().hScale, vScale = doc->doc().info().vScale, originY = doc->doc().info().docOriginY;

    choosePages(1, 0);  // "to" 0: to the last page
    doc->print("Report");
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->log().front(), "startDoc Cavorin - Document: Report");
    ASSERT_EQ(fake->pages().size(), 3u);
    EXPECT_EQ(doc->doc().printing(), false);
    EXPECT_EQ(doc->doc().info().hScale, hScale);
    EXPECT_EQ(doc->doc().info().vScale, vScale);
    EXPECT_EQ(doc->doc().info().docOriginY, originY);

    // Rows of the printable area (300 dpi, 6.35 mm border): the header from 12.7 mm, the main
    // text from the 25.4 mm top margin, the footer ending 12.7 mm above the paper's bottom.
    auto row = [](double paperMm) { return int32_t((paperMm - 6.35) * 300 / 25.4); };
    std::filesystem::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/doceditor");
    for (size_t p = 0; p < 3; ++p) {
        const zBitmap& page = *fake->pages()[p];
        writePngFile(page, std::string(CAVORIN_PICTURES_DIR) + "/doceditor/printedPage" + std::to_string(p + 1) + ".png");
        const auto bands = inkBands(page);
        ASSERT_GE(bands.size(), 3u) << p;
        // The header line: one line of 12-point text (50 rows) below 12.7 mm.
        EXPECT_GE(bands.front().first, row(12.7)) << p;
        EXPECT_LE(bands.front().second, row(12.7) + 50) << p;
        // The main text's first line starts at the top margin.
        EXPECT_GE(bands[1].first, row(25.4)) << p;
        EXPECT_LE(bands[1].first, row(25.4) + 12) << p;
        // The footer's line ends at 12.7 mm from the bottom; nothing below it.
        EXPECT_LE(bands.back().second, row(297 - 12.7)) << p;
        EXPECT_GE(bands.back().second, row(297 - 12.7) - 20) << p;
    }
}

TEST_F(docPrinting, PagesPrintTheSameWhetherTheViewShowsTheMarginsOrNot) {
    useFakePrinter();
    std::vector<std::vector<uint32_t>> printed[2];
    for (int shown = 0; shown < 2; ++shown) {
        options.viewMargins = shown;
        makeDocument(25);
        ASSERT_EQ(doc->doc().pages().count(), 2) << shown;
        EXPECT_EQ(doc->doc().shownTopMargin() > 0, shown == 1);
        choosePages(2, 2);
        doc->print("Report");
        ASSERT_EQ(fake->pages().size(), 1u);
        const zBitmap& page = *fake->pages()[0];
        for (int32_t y = 0; y < page.height(); y += 2) {
            std::vector<uint32_t> line;
            for (int32_t x = 0; x < page.width(); x += 2) line.push_back(page.pixel(x, y));
            printed[shown].push_back(std::move(line));
        }
        doc.reset();
    }
    EXPECT_TRUE(printed[0] == printed[1]);
}

// A document needs no window to print: set up on the editor's screen metrics and bound to the
// same printer, it lays out and prints the pages the editor over a window prints, pixel for pixel.
TEST_F(docPrinting, ADocumentWithoutAWindowPrintsThePagesTheEditorPrints) {
    useFakePrinter();
    makeDocument(40);
    ASSERT_EQ(doc->doc().pages().count(), 3);
    choosePages(1, 0);
    doc->print("Report");
    ASSERT_NE(fake, nullptr);
    ASSERT_EQ(fake->pages().size(), 3u);
    auto pixels = [](const zBitmap& page) {
        std::vector<uint32_t> out;
        for (int32_t y = 0; y < page.height(); y += 2)
            for (int32_t x = 0; x < page.width(); x += 2) out.push_back(page.pixel(x, y));
        return out;
    };
    std::vector<std::vector<uint32_t>> shown;
    for (const auto& page : fake->pages()) shown.push_back(pixels(*page));

    zDisplay screen(zDisplay::kindWindow, nullptr, doc->doc().info().screenDisplay->caps());
    cDocLayout alone;
    alone.usePrintManager(manager.get());
    alone.setUpDocument(options, screen);
    alone.takePrinterAndViewScales();
    ASSERT_FALSE(alone.shown());
    ASSERT_TRUE(alone.appendPage());
    fill(alone, 40, 36, false);
    alone.layOutAll();
    ASSERT_EQ(alone.pages().count(), 3);
    const double hScale = alone.info().hScale, vScale = alone.info().vScale;

    EXPECT_EQ(alone.setPrintRange(1, 0, 0, -1), 0);
    // The printer starts its page list again with each job.
    ASSERT_TRUE(alone.printOn(*manager->printer(), "Report"));
    ASSERT_EQ(fake->pages().size(), 3u);
    for (size_t p = 0; p < 3; ++p) EXPECT_TRUE(pixels(*fake->pages()[p]) == shown[p]) << "page " << p + 1;
    EXPECT_EQ(alone.printing(), false);
    EXPECT_EQ(alone.info().hScale, hScale);
    EXPECT_EQ(alone.info().vScale, vScale);
}

TEST_F(docPrinting, APdfOfThreePagesShowsHeadersFootersAndTheSplitParagraphsRest) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils are not installed";
    zFontCatalogue::useInstalled();
    installedFontList().build({"Times New Roman", "Arial", "Symbol", "Courier New"}, {});
    const std::string dir = ::testing::TempDir() + "docpdf";
    std::filesystem::remove_all(dir);
    zPrinterDisplay::setPdfFolder(dir);
    zPrinterDisplay::usePrinter([] { return makePdfPrintTarget(); });
    // Long paragraphs: the first page break falls inside one.
    makeDocument(12, 150, true);
    ASSERT_GE(doc->doc().pages().count(), 3);
    ASSERT_GT(doc->doc().pages().at(1).firstLine, 0);
    // The graph's paragraph comes before paragraph 0.
    const int32_t split = doc->doc().pages().at(1).firstPara - doc->doc().pages().at(0).firstPara - 1;

    const std::string pdf = pdfFileFor(dir, "Cavorin - Document: Report");
    choosePages(1, 3);
    doc->print("Report");
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    std::filesystem::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/doceditor");
    std::filesystem::copy_file(pdf, std::string(CAVORIN_PICTURES_DIR) + "/doceditor/print.pdf",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_NE(run("pdfinfo '" + pdf + "'").find("Cavorin - Document: Report"), std::string::npos);

    const std::string text = run("pdftotext -layout '" + pdf + "' -");
    std::vector<std::string> pages;
    for (size_t at = 0, next; at < text.size(); at = next + 1) {
        next = text.find('\f', at);
        if (next == std::string::npos) next = text.size();
        pages.push_back(text.substr(at, next - at));
    }
    ASSERT_GE(pages.size(), 3u) << text;
    for (size_t p = 0; p < 3; ++p) {
        // The header first, the footer last.
        const std::string& page = pages[p];
        const size_t head = page.find("HEAD"), foot = page.rfind("FOOT");
        ASSERT_NE(head, std::string::npos) << page;
        ASSERT_NE(foot, std::string::npos) << page;
        EXPECT_EQ(page.find_first_not_of(" \n"), head) << page;
        EXPECT_EQ(page.find_first_not_of(" \n", foot + 4), std::string::npos) << page;
    }
    // Page 1 opens with paragraph 0; page 2's text opens inside the split paragraph, with one
    // of its later words rather than its number.
    const std::string& second = pages[1];
    const size_t firstText = second.find_first_not_of(" \n", second.find("HEAD") + 4);
    const std::string opening = second.substr(firstText, 12);
    EXPECT_EQ(opening.rfind("w" + std::to_string(split) + "x", 0), 0u) << second;
    EXPECT_NE(pages[0].find("P0 w0x0"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("Graph"), std::string::npos) << pages[0];
    zPrinterDisplay::setPdfFolder("");
    std::filesystem::remove_all(dir);
}

TEST_F(docPrinting, AScreenRepaintDuringAJobPaintsWithTheScreensMetrics) {
    useFakePrinter();
    makeDocument(12);
    ImageDisplay before(600, 400), during(600, 400);
    doc->onPaint(before, zRect{0, 0, 600, 400});
    const double screenScale = doc->doc().info().vScale;
    doc->doc().setPrintRange(1, 0, 0, 0);
    doc->doc().onPrintBegin(*manager->printer());
    const double printerScale = doc->doc().info().vScale;
    EXPECT_NEAR(printerScale, 300 / 25.4, 1e-9);
    doc->onPaint(during, zRect{0, 0, 600, 400});
    EXPECT_EQ(doc->doc().info().vScale, printerScale);
    doc->doc().endPrinting();
    EXPECT_EQ(doc->doc().info().vScale, screenScale);
    bool same = true;
    for (int32_t y = 0; y < 400 && same; ++y)
        for (int32_t x = 0; x < 600 && same; ++x) same = before.bitmap().pixel(x, y) == during.bitmap().pixel(x, y);
    EXPECT_TRUE(same);
}
