// Page geometry: page height and gap with margins shown and hidden, paper enlarged for too
// wide margins, the whole-page scale, the printer's physical page read from a fake printer or
// A4 without one, and the steps in which a long document is paginated.
#include <gtest/gtest.h>

#include "layoutFixture.h"
#include "platform/test/fakePrinter.h"
#include "platform/test/zTestApp.h"
#include "shell/cPrintManager.h"

namespace {
struct pageGeometry : layoutFixture {};

std::vector<std::string> numbered(int32_t n) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < n; ++i) out.push_back("p" + std::to_string(i));
    return out;
}
}  // namespace

TEST_F(pageGeometry, MarginsShownAndHiddenSetPageHeightAndGap) {
    cDocInfo& info = doc.info();
    // Hidden (the fixture's view): the rounded text height and a gap of a little over a pixel.
    EXPECT_DOUBLE_EQ(info.pageHeightInView, info.ceilToDevice(297 - 2 * 25.4));
    EXPECT_DOUBLE_EQ(info.pageGap, info.ceilToDevice(1.0001));
    EXPECT_DOUBLE_EQ(info.pageGapDerived, info.ceilToDevice(1.0001) / info.vScale);
    EXPECT_EQ(doc.shownTopMargin(), 0);
    doc.setViewMargins(true);
    doc.computePageGeometry();
    doc.computeNormalViewScale();
    EXPECT_DOUBLE_EQ(doc.shownTopMargin(), info.ceilToDevice(25.4));
    EXPECT_DOUBLE_EQ(info.pageHeightInView, info.ceilToDevice(246.2) + 2 * info.ceilToDevice(25.4));
    EXPECT_DOUBLE_EQ(info.pageGapDerived, info.ceilToDevice(4.0001) / info.vScale);
}

TEST_F(pageGeometry, MarginsThatLeaveUnderTenMillimetresEnlargeThePaper) {
    cDocInfo& info = doc.info();
    info.margins[1] = info.margins[3] = 145;
    info.margins[0] = info.margins[2] = 102;
    doc.computePageGeometry();
    EXPECT_DOUBLE_EQ(info.paperHeight, 300);
    EXPECT_DOUBLE_EQ(info.paperWidth, 214);
    EXPECT_DOUBLE_EQ(info.margins[1], 145);
}

TEST_F(pageGeometry, TheWholePageScaleFitsThePaneOnceAndNeverDropsBelowOnePixel) {
    window.clientArea = {0, 1, 800, 601};
    window.calls.clear();
    doc.computePageViewScale();
    EXPECT_TRUE(doc.info().wholePageView);
    // 600 - 127 rows for the paper's 297 mm, its margins hidden or not; the width would allow more.
    const cDocInfo& info = doc.info();
    EXPECT_DOUBLE_EQ(info.vScale, (600.0 - 127) / (info.ceilToDevice(246.2) + 2 * info.ceilToDevice(25.4)));
    EXPECT_DOUBLE_EQ(doc.info().hScale, doc.info().vScale);
    EXPECT_EQ(window.countOf("updateScrollRange"), 1);
    window.calls.clear();
    doc.computePageViewScale();
    EXPECT_TRUE(window.calls.empty());

    window.clientArea = {0, 1, 100, 101};
    doc.computePageViewScale();
    EXPECT_DOUBLE_EQ(doc.info().vScale, 1.0);
    EXPECT_DOUBLE_EQ(doc.info().hScale, 1.0);
    doc.computeNormalViewScale();
    EXPECT_FALSE(doc.info().wholePageView);
    EXPECT_DOUBLE_EQ(doc.info().vScale, 10.0);
}

TEST_F(pageGeometry, ThePrinterPageComesFromThePrintersDisplay) {
    zTestApp app;
    zDisplayCaps caps;
    caps.dpiX = caps.dpiY = 254;
    caps.physicalWidth = 2100;
    caps.physicalHeight = 2970;
    caps.width = 2000;
    caps.height = 2870;
    caps.offsetX = caps.offsetY = 50;
    caps.deviceName = "Fake 254";
    zPrinterDisplay::usePrinter([caps] { return std::make_unique<FakePrinter>(caps); });
    {
        cPrintManager manager;
        doc.usePrintManager(&manager);
        doc.useInstalledFonts(&installed);
        doc.info().paperWidth = 215.9;
        doc.info().paperHeight = 279.4;
        EXPECT_TRUE(doc.readPrinterPageSize());
        EXPECT_DOUBLE_EQ(doc.physicalWidth(), 210);
        EXPECT_DOUBLE_EQ(doc.physicalHeight(), 297);
        for (double border : doc.unprintable()) EXPECT_DOUBLE_EQ(border, 5);
        EXPECT_EQ(doc.printerName(), "Fake 254");
        EXPECT_EQ(doc.info().printerDisplay, manager.printer());
        EXPECT_NE(doc.lineContext().device, doc.lineContext().drawing);
        EXPECT_DOUBLE_EQ(doc.info().printerHScale, 10);
        EXPECT_DOUBLE_EQ(doc.info().paperWidth, 215.9);  // the printer page is not in use

        // Nothing changed; then with the printer page in use the paper follows it.
        EXPECT_FALSE(doc.readPrinterPageSize());
        doc.setUsePrinterPage(true);
        EXPECT_TRUE(doc.readPrinterPageSize());
        EXPECT_DOUBLE_EQ(doc.info().paperWidth, 210);
        EXPECT_DOUBLE_EQ(doc.info().paperHeight, 297);
        EXPECT_DOUBLE_EQ(doc.info().printerOffsets[3], 5);
        EXPECT_EQ(window.countOf("invalidateRuler"), 1);
        EXPECT_FALSE(doc.readPrinterPageSize());
    }
    zPrinterDisplay::usePrinter({});
    cPrintManager none;
    doc.usePrintManager(&none);
    EXPECT_TRUE(doc.readPrinterPageSize());  // the name changed
    EXPECT_DOUBLE_EQ(doc.physicalWidth(), 210);
    EXPECT_DOUBLE_EQ(doc.physicalHeight(), 297);
    EXPECT_EQ(doc.printerName(), "");
    EXPECT_EQ(doc.info().printerDisplay, nullptr);
    EXPECT_EQ(doc.lineContext().device, doc.lineContext().drawing);
    EXPECT_DOUBLE_EQ(doc.info().printerVScale, 10);  // the screen's 254 pixels per inch
    for (double border : doc.unprintable()) EXPECT_DOUBLE_EQ(border, 0);
    EXPECT_FALSE(doc.readPrinterPageSize());
}

TEST_F(pageGeometry, GoToPageBeyondTheLastGoesToTheLast) {
    build(numbered(60));
    layOutMain();
    window.calls.clear();
    doc.goToPage(7);
    char expected[64];
    std::snprintf(expected, sizeof expected, "moveCaret 0.000 %.3f", doc.pagePitch());
    EXPECT_EQ(window.calls, (std::vector<std::string>{expected, "scrollCaretIntoView"}));
}

TEST_F(pageGeometry, TheFirstStepEndsBelowTheWindowAndEachLaterStepTakesOnePage) {
    build(numbered(49 * 5));
    doc.relayoutSection(commandOrderOf(docSection::main), -1);
    doc.takeStartedPass();
    std::vector<int32_t> pagesAfterStep;
    while (doc.passRunning()) {
        doc.paginateStep();
        pagesAfterStep.push_back(doc.pages().count());
    }
    EXPECT_EQ(pagesAfterStep, (std::vector<int32_t>{2, 3, 4, 5, 5}));
    EXPECT_EQ(window.callsStarting("status"),
              (std::vector<std::string>{"status Paginating: page 2", "status Paginating: page 3",
                                        "status Paginating: page 4", "status Paginating: page 5"}));
    // The window (60 mm) was repainted by the first step only; the pages below it were not.
    for (const std::string& c : window.callsStarting("invalidate")) EXPECT_EQ(c, "invalidate 0 1 800 601");

    // An edit pass across the pages shows no page count.
    window.calls.clear();
    int32_t pos = 0;
    ASSERT_TRUE(doc.insertParagraphBytes(para(0), pos, reinterpret_cast<const uint8_t*>("\x0D"), 1));
    requestFrom(4, 0, 0, 0);
    doc.runLayoutPass();
    EXPECT_EQ(window.countOf("status"), 0);
    EXPECT_EQ(doc.pages().count(), 6);
}
