// The Page Format dialog driven by scripts: lengths shown rounded up in the document's units
// and returned exactly when left alone, the validation in its order, and the printer page.
#include "docdialogs/cFormatPageDlg.h"

#include "formatDialogFixture.h"

namespace {

class PageFormat : public FormatDialogTest {
protected:
    // A4 with 25 mm margins, headers 12.5 mm, a printer page of Letter size.
    static cPageFormat a4() {
        cPageFormat p;
        p.printerWidth = 215.9;
        p.printerHeight = 279.4;
        return p;
    }
};

TEST_F(PageFormat, LengthsLeftAloneComeBackExactly) {
    pictureAtIdle(formatPageDialogId, "formatPage.png");
    cPageFormat p = a4();
    p.top = 3.175;
    p.left = 20.0001;
    p.avoidWidows = true;
    p.footerFirst = true;
    t.script().dialog(formatPageDialogId).runIdle(1).expectText(pageDlgWidth, "21.00")
        .expectText(pageDlgHeight, "29.70")
        .expectText(pageDlgTop, "0.32").expectText(pageDlgLeft, "2.00").expectText(pageDlgSpaceAbove, "1.25")
        .expectCheck(pageDlgAvoidWidows, 1)
        .expectCheck(pageDlgFooterFirst, 1).expectCheck(pageDlgHeaderOddEven, 0).set(pageDlgBottom, "3")
        .set(pageDlgSpaceAbove, "0.3").click(pageDlgHeaderFirst).click(idOk);
    const cPageFormat given = p;
    ASSERT_TRUE(runFormatPageDialog(nullptr, p, false, true));
    EXPECT_EQ(p.paperWidth, 210.0);
    EXPECT_EQ(p.paperHeight, 297.0);
    EXPECT_EQ(p.top, given.top);
    EXPECT_EQ(p.left, given.left);
    EXPECT_EQ(p.bottom, 30.0);
    EXPECT_EQ(p.headerDistance, 3.0);
    EXPECT_TRUE(p.headerFirst);
    EXPECT_TRUE(p.avoidWidows && p.footerFirst && !p.headerOddEven && !p.avoidOrphans);

    // Inches: 25.4 mm is "1.00" (1.0049 shown); a typed value goes back through 25.4.
    p = a4();
    p.left = 25.4;
    t.script().dialog(formatPageDialogId).expectText(pageDlgLeft, "1.00").expectText(pageDlgWidth, "8.27")
        .set(pageDlgRight, "0.5").click(idOk);
    ASSERT_TRUE(runFormatPageDialog(nullptr, p, true, true));
    EXPECT_EQ(p.left, 25.4);
    EXPECT_DOUBLE_EQ(p.right, 12.7);
    EXPECT_EQ(p.paperWidth, 210.0);
}

TEST_F(PageFormat, ValidationNamesTheFieldAndKeepsTheDialogOpen) {
    struct failure {
        int32_t field;
        const char* text;
        const char* message;
    };
    // A4 in centimetres, one field at a time.
    const failure cases[] = {
        {100, "1", "'Width' is out of range!\nShould be inside [2.50..100.00]"},
        {101, "2.4", "'Height' is out of range!\nShould be inside [2.50..100.00]"},
        {103, "28", "'Top' is out of range!\nShould be inside [0.00..27.20]"},
        {104, "25", "'Bottom' is out of range!\nShould be inside [0.00..24.70]"},
        {105, "19", "'Left' is out of range!\nShould be inside [0.00..18.50]"},
        {106, "16.1", "'Right' is out of range!\nShould be inside [0.00..16.00]"},
        {109, "2.6", "'Header-Distance' is out of range!\nShould be inside [0.00..2.50]"},
        {112, "2.51", "'Footer-Distance' is out of range!\nShould be inside [0.00..2.50]"},
    };
    for (const failure& f : cases) {
        t.script().clear();
        t.script().box().captionIs("Format").answer(1);
        t.script().dialog(formatPageDialogId).set(f.field, f.text).click(idOk).expectFocus(f.field).click(idCancel);
        cPageFormat p = a4();
        EXPECT_FALSE(runFormatPageDialog(nullptr, p, false, true));
        ASSERT_EQ(t.script().boxes().size(), 1u) << f.field;
        EXPECT_EQ(t.script().boxes()[0].text, f.message);
        EXPECT_EQ(p.paperWidth, 210.0);
    }
    // The first failing field in the order wins; values at their bounds pass.
    t.script().clear();
    t.script().box().textContains("'Top'").answer(1);
    t.script().dialog(formatPageDialogId).set(pageDlgTop, "28").set(pageDlgSpaceAbove, "9").click(idOk)
        .set(pageDlgTop, "24.7").set(pageDlgSpaceAbove, "2").click(idOk);
    cPageFormat p = a4();
    ASSERT_TRUE(runFormatPageDialog(nullptr, p, false, true));
    EXPECT_DOUBLE_EQ(p.top, 247.0);
    EXPECT_EQ(t.script().boxes().size(), 1u);
}

TEST_F(PageFormat, ThePrinterPageBox) {
    // With a printer: typing a width unchecks it; checking it fills in the printer's page.
    cPageFormat p = a4();
    p.usePrinterPage = true;
    t.script().dialog(formatPageDialogId).expectCheck(pageDlgPrinterPage, 1).set(pageDlgWidth, "20")
        .expectCheck(pageDlgPrinterPage, 0)
        .click(pageDlgPrinterPage).expectCheck(pageDlgPrinterPage, 1).expectText(pageDlgWidth, "21.59")
        .expectText(pageDlgHeight, "27.94").expectFocus(idOk).click(idOk);
    ASSERT_TRUE(runFormatPageDialog(nullptr, p, false, true));
    EXPECT_TRUE(p.usePrinterPage);
    EXPECT_DOUBLE_EQ(p.paperWidth, 215.9);
    EXPECT_DOUBLE_EQ(p.paperHeight, 279.4);

    // Without one it is unchecked, cannot be changed, and comes back off.
    p = a4();
    p.usePrinterPage = true;
    t.script().dialog(formatPageDialogId).expectCheck(pageDlgPrinterPage, 0).set(pageDlgWidth, "20").click(idOk);
    cFormatPageDlg d(nullptr, p, false, false);
    ASSERT_TRUE(d.ok());
    EXPECT_FALSE(d.control(102)->isEnabled());
    EXPECT_FALSE(d.page().usePrinterPage);
    EXPECT_EQ(d.page().paperWidth, 200.0);
}

}  // namespace
