// The Character Format dialog driven by scripts: mixed and plain style boxes, the font and size
// boxes left with typed text, the vertical position and its offsets, colours, and the choice
// handed to the format commands.
#include "docdialogs/cFormatCharDlg.h"

#include "docmodel/cCharAttr.h"
#include "formatDialogFixture.h"
#include "shell/cColorComboBox.h"
#include "shell/cFontSamplePane.h"
#include "platform/font/zFont.h"

namespace {

// Plays scripted control events into the character dialog and checks the choice it hands back and
// the state it is left in. Each test takes its selection from plain(), changes what it needs and
// queues a script under formatCharDialogId before the dialog starts, because the steps play while
// it runs. Tests of the mask go through runFormatCharDialog; those that look at the getters or the
// sample pane construct cFormatCharDlg, whose constructor plays the script, and read it
// afterwards. Font numbers are positions in the fixture's synthetic list.
class CharacterFormat : public FormatDialogTest {
protected:
    // A plain 12-point Courier New selection in automatic colour, subscript and superscript off.
    static cCharFormatState plain() {
        cCharFormatState s;
        s.fontNumber = courier;
        s.pointSize = 12;
        // Entry 0 is the automatic colour and comes back as automaticRgb, so these two lines
        // together give the black that the first test expects.
        s.colorIndex = 0;
        s.automaticRgb = zRgb(0, 0, 0);
        // 0 is off and 1 is on; tests that need a mixed selection put -1 here instead.
        s.bold = s.italic = s.underline = 0;
        s.subscript = s.superscript = 0;
        return s;
    }
};

TEST_F(CharacterFormat, OkUntouchedOnAPlainSelectionChoosesWhatItShowed) {
    // This only registers an idle callback, so it must come before the run; the runIdle(1) step
    // sets it off. The callback removes itself, so the second dialog below writes no picture.
    pictureAtIdle(formatCharDialogId, "formatCharacter.png");
    t.script().dialog(formatCharDialogId).runIdle(1).expectText(charDlgFont, "Courier New")
        .expectText(charDlgSize, "12")
        .expectCheck(charDlgBold, 0).expectCheck(vposNormalId, 1).expectText(charDlgSubOffset, "3").click(idOk);
    cCharFormatChoice c;
    ASSERT_TRUE(runFormatCharDialog(nullptr, plain(), c));
    // A bit means that the field has a definite value to apply, not that the user changed it, so
    // an untouched plain selection reports them all.
    EXPECT_EQ(c.mask, chgFont | chgSize | chgColor | chgBold | chgItalic | chgUnderline | chgVpos);
    EXPECT_EQ(c.fontNumber, courier);
    EXPECT_EQ(c.pointSize, 12);
    EXPECT_EQ(c.color, zRgb(0, 0, 0));
    EXPECT_EQ(c.bold, 0);
    EXPECT_EQ(c.verticalPosition, vposNormalId);

    t.script().dialog(formatCharDialogId).select(charDlgFont, arial).check(charDlgBold, 1).click(idCancel);
    EXPECT_FALSE(runFormatCharDialog(nullptr, plain(), c));
}

TEST_F(CharacterFormat, AMixedBoxCyclesOnOffIndeterminateAndAPlainOneAlternates) {
    cCharFormatState s = plain();
    s.bold = -1;
    // Check state 2 is how the box shows the -1 of a mixed selection. Three clicks lead from 2
    // through 1 and 0 back to 2.
    t.script().dialog(formatCharDialogId).expectCheck(charDlgBold, 2).click(charDlgBold).expectCheck(charDlgBold, 1)
        .click(charDlgBold)
        .expectCheck(charDlgBold, 0).click(charDlgBold).expectCheck(charDlgBold, 2)
        // Italic was plain: on, off, on; never indeterminate.
        .click(charDlgItalic).expectCheck(charDlgItalic, 1).click(charDlgItalic).expectCheck(charDlgItalic, 0)
        .click(charDlgItalic).expectCheck(charDlgItalic, 1).click(idOk);
    cFormatCharDlg d(nullptr, s);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.bold(), -1);  // left indeterminate: no bold change
    EXPECT_EQ(d.italic(), 1);
    // The sample follows the box: the third click left Italic on, though the selection came in
    // without it.
    EXPECT_TRUE(d.samplePane()->sampleFont()->italic());

    t.script().dialog(formatCharDialogId).click(charDlgBold).click(idOk);
    cCharFormatChoice c;
    ASSERT_TRUE(runFormatCharDialog(nullptr, s, c));
    EXPECT_TRUE(c.mask & chgBold);
    EXPECT_EQ(c.bold, 1);
    // c still carries chgBold from the run before, so the check below also shows that the mask is
    // written afresh.
    t.script().dialog(formatCharDialogId).click(idOk);
    ASSERT_TRUE(runFormatCharDialog(nullptr, s, c));
    EXPECT_FALSE(c.mask & chgBold);
}

TEST_F(CharacterFormat, LeavingTheBoxesSelectsTheFirstEntryBeginningWithTheText) {
    // Matching happens when Tab leaves the box, goes by list order and ignores case. "1" therefore
    // becomes 10 although the box held 12, which begins with 1 as well, and "tIm" finds Times New
    // Roman.
    t.script().dialog(formatCharDialogId)
        .focus(charDlgSize).set(charDlgSize, "1").key(vk::tab).expectText(charDlgSize, "10")
        .focus(charDlgFont).set(charDlgFont, "tIm").key(vk::tab).expectText(charDlgFont, "Times New Roman")
        // Text no entry begins with: the box shows its entry again.
        .focus(charDlgFont).set(charDlgFont, "Zapf").key(vk::tab).expectText(charDlgFont, "Times New Roman")
        .focus(charDlgSize).set(charDlgSize, "x").key(vk::tab).expectText(charDlgSize, "10")
        .click(idOk);
    cFormatCharDlg d(nullptr, plain());
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.fontNumber(), times);
    EXPECT_EQ(d.pointSize(), 10);
    EXPECT_EQ(d.samplePane()->sampleFont()->faceName(), "Times New Roman");

    // OK takes typed text as leaving would: a size no entry begins with gives the one shown.
    t.script().dialog(formatCharDialogId).set(charDlgFont, "ar").set(charDlgSize, "200").click(idOk);
    cFormatCharDlg e(nullptr, plain());
    EXPECT_EQ(e.fontNumber(), arial);
    EXPECT_EQ(e.pointSize(), 12);
}

TEST_F(CharacterFormat, EmptiedOrMixedFontSizeAndColourStayUnchanged) {
    cCharFormatState s = plain();
    // -1 marks a field that differs within the selection; its box opens empty and, left so, its
    // bit stays out of the mask.
    s.fontNumber = -1;
    s.pointSize = -1;
    s.colorIndex = -1;
    t.script().dialog(formatCharDialogId).expectText(charDlgFont, "").expectText(charDlgSize, "")
        .expectText(charDlgColor, "").click(idOk);
    cCharFormatChoice c;
    ASSERT_TRUE(runFormatCharDialog(nullptr, s, c));
    EXPECT_EQ(c.mask & (chgFont | chgSize | chgColor), 0);

    // Here the selection is plain and the boxes are emptied by hand, with the same result. Colour
    // is not checked because its box was left alone.
    t.script().dialog(formatCharDialogId).set(charDlgFont, "").set(charDlgSize, "").click(idOk);
    ASSERT_TRUE(runFormatCharDialog(nullptr, plain(), c));
    EXPECT_EQ(c.mask & (chgFont | chgSize), 0);
}

TEST_F(CharacterFormat, VerticalPositionAndItsOffsets) {
    // Mixed: the hidden button, so none of the three shows; OK leaves the offsets alone.
    cCharFormatState s = plain();
    // One mixed flag is enough: superscript is plainly off, yet the Normal button does not show
    // either.
    s.subscript = -1;
    s.superscript = 0;
    t.script().dialog(formatCharDialogId).expectCheck(vposNormalId, 0).expectCheck(vposSubscriptId, 0)
        .expectCheck(vposSuperscriptId, 0).click(idOk);
    cCharFormatChoice c;
    ASSERT_TRUE(runFormatCharDialog(nullptr, s, c));
    EXPECT_FALSE(c.mask & chgVpos);

    // Going into the subscript offset selects Subscript; OK applies its offset.
    t.script().dialog(formatCharDialogId).focus(charDlgSubOffset).expectCheck(vposSubscriptId, 1)
        .expectCheck(vposNormalId, 0).set(charDlgSubOffset, "5").click(idOk);
    ASSERT_TRUE(runFormatCharDialog(nullptr, plain(), c));
    EXPECT_TRUE(c.mask & chgVpos);
    EXPECT_EQ(c.verticalPosition, vposSubscriptId);
    EXPECT_EQ(c.subscriptOffset, 5u);

    s = plain();
    s.superscript = 1;
    s.superscriptOffset = 4;
    // type adds keystrokes to the text where set replaces it: the 1 turns "4" into "41", and the 2
    // finds no room.
    t.script().dialog(formatCharDialogId).expectCheck(vposSuperscriptId, 1).expectText(charDlgSuperOffset, "4")
        .type(charDlgSuperOffset, "12").expectText(charDlgSuperOffset, "41")
        .focus(charDlgSuperOffset).expectCheck(vposSuperscriptId, 1).click(vposNormalId).click(idOk);
    ASSERT_TRUE(runFormatCharDialog(nullptr, s, c));
    // The edited offset is handed back even though Normal was chosen last.
    EXPECT_EQ(c.verticalPosition, vposNormalId);
    EXPECT_EQ(c.superscriptOffset, 41u);  // "##" refused the third digit
}

TEST_F(CharacterFormat, ColoursOfTheTableOfTheCustomSlotAndTheSample) {
    cCharFormatState s = plain();
    // This 5 stays in s for the rest of the test, yet the dialog answers custom first and 4 later:
    // the entry is found from currentRgb.
    s.colorIndex = 5;
    s.currentRgb = zRgb(1, 2, 3);  // in no table entry: the custom colour
    t.script().dialog(formatCharDialogId).click(idOk);
    cFormatCharDlg d(nullptr, s);
    EXPECT_EQ(d.colorIndex(), colorIndexCustom);
    EXPECT_EQ(d.chosenRgb(), zRgb(1, 2, 3));
    EXPECT_EQ(d.samplePane()->sampleColor(), zRgb(1, 2, 3));

    s.currentRgb = tableColor(4);
    t.script().dialog(formatCharDialogId).click(idOk);
    cFormatCharDlg e(nullptr, s);
    EXPECT_EQ(e.colorIndex(), 4);

    // The colour dialog's answer has to be waiting before the run, since the click on Custom asks
    // for it in the middle of the script.
    t.script().color().answer(zRgb(9, 9, 9));
    t.script().dialog(formatCharDialogId).click(charDlgCustom).click(idOk);
    cCharFormatChoice c;
    ASSERT_TRUE(runFormatCharDialog(nullptr, s, c));
    EXPECT_EQ(c.color, zRgb(9, 9, 9));
    t.script().dialog(formatCharDialogId).select(charDlgColor, 0).click(idOk);
    ASSERT_TRUE(runFormatCharDialog(nullptr, s, c));
    EXPECT_EQ(c.color, s.automaticRgb);
}

TEST_F(CharacterFormat, WithoutItsSamplePlaceTheDialogDoesNotRun) {
    // The control is erased from a copy, which then takes the place of the registered template
    // under the same id.
    zDialogTemplate broken = *zDialogTemplates::find(formatCharDialogId);
    std::erase_if(broken.controls, [](const zControlTemplate& c) { return c.id == 113; });
    zDialogTemplates::remove(formatCharDialogId);
    zDialogTemplates::add(broken);
    cCharFormatChoice c;
    // No script is queued, because the dialog has to give up before it would play one.
    const bool ran = runFormatCharDialog(nullptr, plain(), c);
    // The altered template goes before the regular ones are registered again, so that later tests
    // find the full dialog under this id.
    zDialogTemplates::remove(formatCharDialogId);
    registerFormatDialogs();
    EXPECT_FALSE(ran);
}

}  // namespace
