// The Paragraph Format dialog driven by scripts: indents shown in the document's units and
// reported unchanged through the mask when left alone, its validation, the tab list with its
// limits, spacing and the keep flags.
#include "docdialogs/cFormatParaDlg.h"

#include <string>

#include "docdialogs/formatDialogParts.h"
#include "formatDialogFixture.h"

namespace {

// Plays scripted control events into the paragraph dialog and checks the attributes and the mask
// it returns. The mask works in both directions: on entry a set bit marks a field that is mixed
// over the selection, and on return one that the caller is to leave unchanged. Tests fill p and
// mask, queue the dialog steps and any message box answers, and then call runFormatParaDialog,
// which changes both arguments on OK. Indents and tabs are held in millimetres but typed in
// centimetres, or in inches when the last argument is true, so expected values differ from typed
// ones by a factor of 10 or 25.4.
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
    // The box shows 1.00 for 1.0004 cm. Reading that text back would give 10 mm, so an untouched
    // field has to return the value it was given.
    p.leftIndent = 10.004f;  // shown rounded: OK must not round it
    uint16_t mask = 0;
    t.script().dialog(formatParaDialogId).runIdle(1).expectText(paraDlgFromLeft, "1.00")
        .expectText(paraDlgFromRight, "0.50")
        .expectText(paraDlgFirstLine, "0.00").expectCheck(paraDlgLeft, 1).expectText(paraDlgBefore, "6")
        .expectText(paraDlgLineSpacing, "12").click(idOk);
    ASSERT_TRUE(runFormatParaDialog(nullptr, p, mask, base, limit, false));
    // Only the indents and the tabs report themselves unchanged. Alignment, spacing and keep flags
    // come back as definite values with their bits clear, although they were not touched either.
    EXPECT_EQ(mask, paraMaskLeft | paraMaskRight | paraMaskFirst | paraMaskTabs);
    EXPECT_EQ(p.leftIndent, 10.004f);
    EXPECT_EQ(p.rightIndent, 5.0f);

    // Inches: 25.4 mm shows 1.00; a changed value goes back through 25.4.
    p = record();
    p.leftIndent = 25.4f;
    mask = 0;
    t.script().dialog(formatParaDialogId).expectText(paraDlgFromLeft, "1.00").set(paraDlgFromRight, "0.5").click(idOk);
    ASSERT_TRUE(runFormatParaDialog(nullptr, p, mask, base, limit, true));
    EXPECT_TRUE(mask & paraMaskLeft);
    EXPECT_FALSE(mask & paraMaskRight);
    // 0.5 inch times 25.4 is 12.7 mm; the edit also cleared the bit of this indent, while the left
    // one keeps its own.
    EXPECT_FLOAT_EQ(p.rightIndent, 12.7f);
}

TEST_F(ParagraphFormat, MixedFieldsStartEmptyAndStayUnchanged) {
    cParaAttr p = record();
    p.align = 3;
    // These four fields come in as mixed, so whatever p holds for them is not shown: align is 3,
    // yet Justified is unchecked.
    const uint16_t mixed = paraMaskAlign | paraMaskLeft | paraMaskBefore | paraMaskKeepWithNext;
    uint16_t mask = mixed;
    t.script().dialog(formatParaDialogId)
        .expectCheck(paraDlgLeft, 0).expectCheck(paraDlgJustified, 0).expectText(paraDlgFromLeft, "")
        .expectText(paraDlgBefore, "").expectCheck(paraDlgKeepNext, 2)
        .click(paraDlgKeepNext).expectCheck(paraDlgKeepNext, 1).click(paraDlgKeepNext).expectCheck(paraDlgKeepNext, 0)
        .click(paraDlgKeepNext).expectCheck(paraDlgKeepNext, 2)
        .click(paraDlgKeepTogether).click(paraDlgKeepTogether)
        .expectCheck(paraDlgKeepTogether, 0)  // not mixed: never indeterminate
        .click(idOk);
    ASSERT_TRUE(runFormatParaDialog(nullptr, p, mask, base, limit, false));
    // The mixed bits survive because their controls end as they began, Keep With Next after a full
    // cycle of three clicks. The other two indents and the tabs add theirs for being left alone.
    EXPECT_EQ(mask, mixed | paraMaskRight | paraMaskFirst | paraMaskTabs);
    EXPECT_EQ(p.align, 3);
    EXPECT_EQ(p.spaceBefore, 6);
    EXPECT_EQ(p.keep, 0);

    // Chosen values clear their bits.
    mask = mixed;
    // One click takes Keep With Next from indeterminate to on. The left indent may be negative:
    // -2.5 cm comes back as -25 mm.
    t.script().dialog(formatParaDialogId).click(paraDlgRight).set(paraDlgFromLeft, "-2.5").set(paraDlgBefore, "9")
        .click(paraDlgKeepNext).click(paraDlgKeepTogether).click(idOk);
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
    // One answer is queued for each of the two failing OK clicks below; the third OK succeeds and
    // shows no box.
    t.script().box().captionIs("Format").answer(1);
    t.script().box().captionIs("Format").answer(1);
    // "1..5" is not a number and 150 lies beyond the 100 cm bound, so each keeps the dialog open
    // with the focus in its field. -99.99 is just inside and is accepted as -999.9 mm.
    t.script().dialog(formatParaDialogId)
        .set(paraDlgFirstLine, "1..5").click(idOk).expectFocus(paraDlgFirstLine)
        .set(paraDlgFirstLine, "1.5").set(paraDlgFromLeft, "150").click(idOk).expectFocus(paraDlgFromLeft)
        .set(paraDlgFromLeft, "-99.99").click(idOk);
    ASSERT_TRUE(runFormatParaDialog(nullptr, p, mask, base, limit, false));
    ASSERT_EQ(t.script().boxes().size(), 2u);
    EXPECT_EQ(t.script().boxes()[0].text, "Invalid 'First Indentation'");
    EXPECT_EQ(t.script().boxes()[1].text, "'Left Indentation' is out of range!\nShould be inside [-100.00..100.00]");
    EXPECT_FLOAT_EQ(p.firstIndent, 15.0f);
    EXPECT_FLOAT_EQ(p.leftIndent, -999.9f);

    // Inches: the bounds are -40 and 40; "1..5" is invalid before any range is checked.
    t.script().box().answer(1);
    t.script().dialog(formatParaDialogId).set(paraDlgFromRight, "41").set(paraDlgFromLeft, "1..").click(idOk)
        .set(paraDlgFromLeft, "1").click(idCancel);
    EXPECT_FALSE(runFormatParaDialog(nullptr, p, mask, base, limit, true));
    // back() picks the message of this run whatever the runs above left in the list.
    EXPECT_EQ(t.script().boxes().back().text, "Invalid 'Left Indentation'");
    t.script().box().answer(1);
    t.script().dialog(formatParaDialogId).set(paraDlgFromRight, "41").click(idOk).click(idCancel);
    EXPECT_FALSE(runFormatParaDialog(nullptr, p, mask, base, limit, true));
    EXPECT_EQ(t.script().boxes().back().text, "'Right Indentation' is out of range!\nShould be inside [-40.00..40.00]");
}

TEST_F(ParagraphFormat, TabStopsAreSetMergedClearedAndCheckedAgainstTheTextWidth) {
    cParaAttr p = record();
    // The arguments are the kind, the position in millimetres and the distance within which two
    // stops count as one.
    p.tabs.setTab(0, 30, 0.01f);  // 3.00 cm
    uint16_t mask = 0;
    t.script().box().captionIs("Tabs").answer(1);
    // The steps build up three stops. 3.005 lies 0.005 cm from the stop at 3.00, so no new one
    // appears: the old stop keeps its 30 mm and takes the kind of the Right button. 16.5 is
    // refused, while 16, exactly at the bound, is accepted.
    t.script().dialog(formatParaDialogId)
        .expectText(paraDlgTabs, "3.00")
        .set(paraDlgTabs, "").click(paraDlgSet)                                   // empty: nothing
        .set(paraDlgTabs, "0").click(paraDlgSet).expectText(paraDlgTabs, "0.00")          // a stop at the left margin
        .click(paraDlgTabRight).set(paraDlgTabs, "3.005")
        .click(paraDlgSet)                   // within 0.01: the kind changes
        .set(paraDlgTabs, "16.5").click(paraDlgSet).expectFocus(paraDlgTabs)              // beyond the text width
        .click(paraDlgTabCenter).set(paraDlgTabs, "16").click(paraDlgSet)
        .click(idOk);
    ASSERT_TRUE(runFormatParaDialog(nullptr, p, mask, base, limit, false));
    // The upper bound is the text width: limit minus base is 160 mm, shown as 16.00 cm.
    EXPECT_EQ(t.script().boxes()[0].text, "Tab position is out of range!\nShould be inside [0.00..16.00]");
    // An edited tab list loses its unchanged bit, so the caller applies the whole list.
    EXPECT_FALSE(mask & paraMaskTabs);
    ASSERT_EQ(p.tabs.count(), 3);
    EXPECT_EQ(p.tabs.at(0).position, 0.0f);
    EXPECT_FLOAT_EQ(p.tabs.at(1).position, 30.0f);
    EXPECT_EQ(p.tabs.at(1).kind, 2);
    EXPECT_FLOAT_EQ(p.tabs.at(2).position, 160.0f);
    EXPECT_EQ(p.tabs.at(2).kind, 1);

    // Clear takes the selected stop, Clear All the rest; the list shows the selected stop's kind.
    mask = 0;
    // Entry 1 is the 3.00 stop made Right-aligned above. Once it is cleared, the selection moves
    // to the 16.00 stop and the kind buttons follow.
    t.script().dialog(formatParaDialogId).select(paraDlgTabs, 1).expectCheck(paraDlgTabRight, 1).click(paraDlgClear)
        .expectText(paraDlgTabs, "16.00")
        .expectCheck(paraDlgTabCenter, 1).click(idOk);
    cParaAttr q = p;
    ASSERT_TRUE(runFormatParaDialog(nullptr, q, mask, base, limit, false));
    ASSERT_EQ(q.tabs.count(), 2);
    EXPECT_FLOAT_EQ(q.tabs.at(1).position, 160.0f);
    t.script().dialog(formatParaDialogId).click(paraDlgClearAll).click(idOk);
    ASSERT_TRUE(runFormatParaDialog(nullptr, q, mask, base, limit, false));
    EXPECT_EQ(q.tabs.count(), 0);
    // An emptied list is a change too: the clear bit tells the caller to remove the stops rather
    // than leave them.
    EXPECT_FALSE(mask & paraMaskTabs);
}

TEST_F(ParagraphFormat, TheTabListIsFullAt125NewStopsOr127AfterTwo) {
    for (const int given : {0, 2}) {
        cParaAttr p = record();
        // The given stops lie at 15.0 and 15.1 cm, beyond the new ones, which end at 12.6 cm, so
        // none of them merge and each accepted one adds to the count.
        for (int i = 0; i < given; ++i) p.tabs.setTab(0, float(150 + i), 0.01f);
        const int fits = given == 0 ? 125 : 127;
        auto& steps = t.script().dialog(formatParaDialogId);
        // One attempt more than fits: 126 in both rounds, since 125 - 0 + 1 and 127 - 2 + 1 are
        // equal. The last one brings up the message.
        for (int i = 1; i <= fits - given + 1; ++i)
            steps.set(paraDlgTabs, printTwoDecimals(0.1 * i)).click(paraDlgSet);
        steps.click(idOk);
        t.script().box().captionIs("Tabs").answer(1);
        uint16_t mask = 0;
        ASSERT_TRUE(runFormatParaDialog(nullptr, p, mask, base, limit, false));
        ASSERT_EQ(t.script().boxes().size(), 1u) << given;
        EXPECT_EQ(t.script().boxes()[0].text, "Cannot insert more tabs");
        EXPECT_EQ(p.tabs.count(), fits);
        // The first new stop, 0.1 cm, is 1 mm and sorts ahead of the given ones.
        EXPECT_FLOAT_EQ(p.tabs.at(0).position, 1.0f);
        // Without this the box of the first round would still count in the second, which expects
        // exactly one.
        t.script().clear();
    }
}

}  // namespace
