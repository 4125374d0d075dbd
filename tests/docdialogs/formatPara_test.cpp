// The Paragraph Format dialog driven by scripts: indents shown in the document's units and
// reported unchanged through the mask when left alone, its validation, the tab list with its
// limits, spacing and the keep flags.
#include "docdialogs/cFormatParaDlg.h"

#include <string>

#include "docdialogs/formatDialogParts.h"
#include "formatDialogFixture.h"

namespace {

class ParagraphFormat : public FormatDialogTest {
protected:
    // Left aligned, indents 10, 5 and 0 mm, spacing 6 / 3 / 12 points, no keep flags, no tabs.
    static cParaAttr record() {
        cParaAttr p;
        p.keep = 0;
        p.align = 0;
        p.spaceBefore = 6;
        p.spaceAfter = 3;
        p.lineSpacing = 12;
        p.leftIndent = 10;
        p.rightIndent = 5;
        p.firstIndent = 0;
        return p;
    }
    // Tabs range over 160 mm (16.00 cm) of text width.
    static constexpr double base = 25, limit = 185;
};

TEST_F(ParagraphFormat, OkUntouchedReportsEveryIndentUnchangedWithItsValue) {
    pictureAtIdle(formatParaDialogId, "formatParagraph.png");
    cParaAttr p = record();
    p.leftIndent = 10.004f;  // shown rounded: OK must not round it
    uint16_t mask = 0;
    t.script().dialog(formatParaDialogId).runIdle(1).expectText(105, "1.00").expectText(106, "0.50")
        .expectText(107, "0.00").expectCheck(101, 1).expectText(115, "6").expectText(117, "12").click(1);
    ASSERT_TRUE(runFormatParaDialog(nullptr, p, mask, base, limit, false));
    EXPECT_EQ(mask, paraMaskLeft | paraMaskRight | paraMaskFirst | paraMaskTabs);
    EXPECT_EQ(p.leftIndent, 10.004f);
    EXPECT_EQ(p.rightIndent, 5.0f);

    // Inches: 25.4 mm shows 1.00; a changed value goes back through 25.4.
    p = record();
    p.leftIndent = 25.4f;
    mask = 0;
    t.script().dialog(formatParaDialogId).expectText(105, "1.00").set(106, "0.5").click(1);
    ASSERT_TRUE(runFormatParaDialog(nullptr, p, mask, base, limit, true));
    EXPECT_TRUE(mask & paraMaskLeft);
    EXPECT_FALSE(mask & paraMaskRight);
    EXPECT_FLOAT_EQ(p.rightIndent, 12.7f);
}

TEST_F(ParagraphFormat, MixedFieldsStartEmptyAndStayUnchanged) {
    cParaAttr p = record();
    p.align = 3;
    const uint16_t mixed = paraMaskAlign | paraMaskLeft | paraMaskBefore | paraMaskKeepWithNext;
    uint16_t mask = mixed;
    t.script().dialog(formatParaDialogId)
        .expectCheck(101, 0).expectCheck(104, 0).expectText(105, "").expectText(115, "").expectCheck(118, 2)
        .click(118).expectCheck(118, 1).click(118).expectCheck(118, 0).click(118).expectCheck(118, 2)
        .click(119).click(119).expectCheck(119, 0)  // not mixed: never indeterminate
        .click(1);
    ASSERT_TRUE(runFormatParaDialog(nullptr, p, mask, base, limit, false));
    EXPECT_EQ(mask, mixed | paraMaskRight | paraMaskFirst | paraMaskTabs);
    EXPECT_EQ(p.align, 3);
    EXPECT_EQ(p.spaceBefore, 6);
    EXPECT_EQ(p.keep, 0);

    // Chosen values clear their bits.
    mask = mixed;
    t.script().dialog(formatParaDialogId).click(103).set(105, "-2.5").set(115, "9").click(118).click(119).click(1);
    ASSERT_TRUE(runFormatParaDialog(nullptr, p, mask, base, limit, false));
    EXPECT_EQ(mask, paraMaskRight | paraMaskFirst | paraMaskTabs);
    EXPECT_EQ(p.align, 2);
    EXPECT_FLOAT_EQ(p.leftIndent, -25.0f);
    EXPECT_EQ(p.spaceBefore, 9);
    EXPECT_TRUE(p.keepWithNext());
    EXPECT_TRUE(p.keepTogether());
}

TEST_F(ParagraphFormat, InvalidIndentsKeepTheDialogOpenWithTheFocusInTheField) {
    cParaAttr p = record();
    uint16_t mask = 0;
    t.script().box().captionIs("Format").answer(1);
    t.script().box().captionIs("Format").answer(1);
    t.script().dialog(formatParaDialogId)
        .set(107, "1..5").click(1).expectFocus(107)
        .set(107, "1.5").set(105, "150").click(1).expectFocus(105)
        .set(105, "-99.99").click(1);
    ASSERT_TRUE(runFormatParaDialog(nullptr, p, mask, base, limit, false));
    ASSERT_EQ(t.script().boxes().size(), 2u);
    EXPECT_EQ(t.script().boxes()[0].text, "Invalid 'First Indentation'");
    EXPECT_EQ(t.script().boxes()[1].text, "'Left Indentation' is out of range!\nShould be inside [-100.00..100.00]");
    EXPECT_FLOAT_EQ(p.firstIndent, 15.0f);
    EXPECT_FLOAT_EQ(p.leftIndent, -999.9f);

    // Inches: the bounds are -40 and 40; "1..5" is invalid before any range is checked.
    t.script().box().answer(1);
    t.script().dialog(formatParaDialogId).set(106, "41").set(105, "1..").click(1).set(105, "1").click(2);
    EXPECT_FALSE(runFormatParaDialog(nullptr, p, mask, base, limit, true));
    EXPECT_EQ(t.script().boxes().back().text, "Invalid 'Left Indentation'");
    t.script().box().answer(1);
    t.script().dialog(formatParaDialogId).set(106, "41").click(1).click(2);
    EXPECT_FALSE(runFormatParaDialog(nullptr, p, mask, base, limit, true));
    EXPECT_EQ(t.script().boxes().back().text, "'Right Indentation' is out of range!\nShould be inside [-40.00..40.00]");
}

TEST_F(ParagraphFormat, TabStopsAreSetMergedClearedAndCheckedAgainstTheTextWidth) {
    cParaAttr p = record();
    p.tabs.setTab(0, 30, 0.01f);  // 3.00 cm
    uint16_t mask = 0;
    t.script().box().captionIs("Tabs").answer(1);
    t.script().dialog(formatParaDialogId)
        .expectText(108, "3.00")
        .set(108, "").click(112)                                   // empty: nothing
        .set(108, "0").click(112).expectText(108, "0.00")          // a stop at the left margin
        .click(111).set(108, "3.005").click(112)                   // within 0.01: the kind changes
        .set(108, "16.5").click(112).expectFocus(108)              // beyond the text width
        .click(110).set(108, "16").click(112)
        .click(1);
    ASSERT_TRUE(runFormatParaDialog(nullptr, p, mask, base, limit, false));
    EXPECT_EQ(t.script().boxes()[0].text, "Tab position is out of range!\nShould be inside [0.00..16.00]");
    EXPECT_FALSE(mask & paraMaskTabs);
    ASSERT_EQ(p.tabs.count(), 3);
    EXPECT_EQ(p.tabs.at(0).position, 0.0f);
    EXPECT_FLOAT_EQ(p.tabs.at(1).position, 30.0f);
    EXPECT_EQ(p.tabs.at(1).kind, 2);
    EXPECT_FLOAT_EQ(p.tabs.at(2).position, 160.0f);
    EXPECT_EQ(p.tabs.at(2).kind, 1);

    // Clear takes the selected stop, Clear All the rest; the list shows the selected stop's kind.
    mask = 0;
    t.script().dialog(formatParaDialogId).select(108, 1).expectCheck(111, 1).click(113).expectText(108, "16.00")
        .expectCheck(110, 1).click(1);
    cParaAttr q = p;
    ASSERT_TRUE(runFormatParaDialog(nullptr, q, mask, base, limit, false));
    ASSERT_EQ(q.tabs.count(), 2);
    EXPECT_FLOAT_EQ(q.tabs.at(1).position, 160.0f);
    t.script().dialog(formatParaDialogId).click(114).click(1);
    ASSERT_TRUE(runFormatParaDialog(nullptr, q, mask, base, limit, false));
    EXPECT_EQ(q.tabs.count(), 0);
    EXPECT_FALSE(mask & paraMaskTabs);
}

TEST_F(ParagraphFormat, TheTabListIsFullAt125NewStopsOr127AfterTwo) {
    for (const int given : {0, 2}) {
        cParaAttr p = record();
        for (int i = 0; i < given; ++i) p.tabs.setTab(0, float(150 + i), 0.01f);
        const int fits = given == 0 ? 125 : 127;
        auto& steps = t.script().dialog(formatParaDialogId);
        for (int i = 1; i <= fits - given + 1; ++i)
            steps.set(108, printTwoDecimals(0.1 * i)).click(112);
        steps.click(1);
        t.script().box().captionIs("Tabs").answer(1);
        uint16_t mask = 0;
        ASSERT_TRUE(runFormatParaDialog(nullptr, p, mask, base, limit, false));
        ASSERT_EQ(t.script().boxes().size(), 1u) << given;
        EXPECT_EQ(t.script().boxes()[0].text, "Cannot insert more tabs");
        EXPECT_EQ(p.tabs.count(), fits);
        EXPECT_FLOAT_EQ(p.tabs.at(0).position, 1.0f);
        t.script().clear();
    }
}

}  // namespace
