// Printing through a print job: the editor's pages on a fake printer in its font scaled to the
// printer, a selection alone, no printer, and a real PDF read back by poppler's pdftotext.
#include "editorFixture.h"

#include <cstdio>
#include <string>
#include <cstdlib>
#include <filesystem>

#include "editor/cTextPrintJob.h"
#include "platform/core/zEvents.h"
#include "platform/gdi/zGdiCodes.h"
#include "platform/print/zPrinterDisplay.h"
#include "platform/test/fakePrinter.h"

namespace {
// The command's output without blanks: pdftotext spaces monospaced text as it likes.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    std::erase(out, ' ');
    return out;
}

// Rows a page of the fake printer holds with the fixture's font scaled from 96 to 300 dpi.
int32_t fakeRowsPerPage(zPrinterDisplay& printer, int32_t& lineHeight) {
    zFont scaled("Cell", -20 * 300 / 96);
    printer.pushFont(&scaled);
    lineHeight = printer.getTextExtent("X", 1).height * 11 / 10;
    printer.popFont();
    return printer.caps().height / lineHeight - 2;
}
}  // namespace

TEST_F(editorFixture, APrintJobPrintsEveryPageInTheFontScaledToThePrinter) {
    auto target = std::make_unique<FakePrinter>();
    FakePrinter& fake = *target;
    zPrinterDisplay printer(std::move(target));
    int32_t lh = 0;
    const int32_t perPage = fakeRowsPerPage(printer, lh);
    ASSERT_GT(perPage, 10);
    std::vector<std::string> lines;
    for (int32_t i = 0; i < 2 * perPage + 3; ++i) lines.push_back("line " + std::to_string(i));
    setText(lines);
    ed->preparePrint(0, "Program");
    cTextPrintJob job(*ed);
    ASSERT_TRUE(job.print(printer, "Cavorin - Program: Program", nullptr));
    EXPECT_EQ(fake.log(), (std::vector<std::string>{"startDoc Cavorin - Program: Program", "startPage 1", "endPage 1",
                                                    "startPage 2", "endPage 2", "startPage 3", "endPage 3",
                                                    "endDoc"}));
    ASSERT_EQ(fake.pages().size(), 3u);
    for (const auto& page : fake.pages()) {
        // The header rule one line height less one below the top, across the printable width.
        EXPECT_EQ(page->pixel(5, lh - 1), 0u);
        EXPECT_EQ(page->pixel(printer.caps().width - 5, lh - 1), 0u);
        EXPECT_NE(page->pixel(5, lh + 2), 0u);
    }
    // The third page holds the last three rows: ink on its third text row, none after it.
    const auto& last = *fake.pages()[2];
    auto inkInRow = [&](int32_t r) {
        for (int32_t y = r * lh; y < (r + 1) * lh; ++y)
            for (int32_t x = 0; x < 40 * lh; x += 2)
                if (last.pixel(x, y) == 0) return true;
        return false;
    };
    EXPECT_TRUE(inkInRow(4));
    EXPECT_FALSE(inkInRow(5));
    // The printer's font is not left behind on the display.
    EXPECT_NE(printer.font() ? printer.font()->height() : 0, -20 * 300 / 96);

    // Without a printer the job prints nothing and says so.
    zPrinterDisplay none(nullptr);
    cTextPrintJob again(*ed);
    EXPECT_FALSE(again.print(none, "x", nullptr));
}

struct realFontEditor : editorFixture {
    void SetUp() override {
        editorFixture::SetUp();
        ed.reset();
        zFontCatalogue::useInstalled();
        font = std::make_unique<zFont>("Liberation Mono", -16);
        ed = makeEditor(0, 0);
    }
};

TEST_F(realFontEditor, APdfJobPrintsTheTextOrTheSelectionUnderTheHeader) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils are not installed";
    const std::string dir = ::testing::TempDir() + "editorpdf";
    std::filesystem::remove_all(dir);
    zPrinterDisplay::setPdfFolder(dir);
    zPrinterDisplay printer(makePdfPrintTarget());
    std::vector<std::string> lines;
    for (int32_t i = 0; i < 120; ++i) lines.push_back("x = " + std::to_string(i * 7) + " + y");
    setText(lines);
    ed->preparePrint(0, "Sample");
    const std::string pdf = pdfFileFor(dir, "Cavorin - Program: Sample");
    cTextPrintJob job(*ed);
    ASSERT_TRUE(job.print(printer, "Cavorin - Program: Sample", nullptr));
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    std::filesystem::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/editor");
    std::filesystem::copy_file(pdf, std::string(CAVORIN_PICTURES_DIR) + "/editor/print.pdf",
                               std::filesystem::copy_options::overwrite_existing);
    // 120 rows on A4 at 600 dpi in 12-point type (100-pixel em, 110-pixel rows or so): three
    // pages of about fifty rows, the header on each.
    const std::string all = run("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(all.find("Sample1\n"), std::string::npos) << all;
    EXPECT_NE(all.find("Sample3\n"), std::string::npos) << all;
    EXPECT_EQ(all.find("Sample4"), std::string::npos) << all;
    EXPECT_NE(all.find("\nx=0+y\n"), std::string::npos) << all;
    EXPECT_NE(all.find("\nx=833+y\n"), std::string::npos) << all;  // the last line

    // Rows 3 and 4 selected (the selection ends after column 0 of row 4): one page, two rows.
    ed->setCaret(3, 0);
    t.driver().key(*ed, vk::down, zShift);
    t.driver().key(*ed, vk::right, zShift);
    ed->preparePrint(1, "Part");
    cTextPrintJob part(*ed);
    ASSERT_TRUE(part.print(printer, "Part", nullptr));
    const std::string sel = run("pdftotext -layout '" + dir + "/Part.pdf' -");
    EXPECT_NE(sel.find("Part1\n"), std::string::npos) << sel;
    EXPECT_NE(sel.find("\nx=21+y\nx=28+y\n"), std::string::npos) << sel;
    EXPECT_EQ(sel.find("x=14+y"), std::string::npos) << sel;
    EXPECT_EQ(sel.find("x=35+y"), std::string::npos) << sel;
    zPrinterDisplay::setPdfFolder("");
    std::filesystem::remove_all(dir);
}
