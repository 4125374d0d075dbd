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

class CharacterFormat : public FormatDialogTest {
protected:
    // A plain 12-point Courier New selection in automatic colour, subscript and superscript off.
    static cCharFormatState plain() {
        cCharFormatState s;
        s.fontNumber = courier;
        s.pointSize = 12;
        s.colorIndex = 0;
        s.automaticRgb = zRgb(0, 0, 0);
        s.bold = s.italic = s.underline = 0;
        s.subscript = s.superscript = 0;
        return s;
    }
};

TEST_F(CharacterFormat, OkUntouchedOnAPlainSelectionChoosesWhatItShowed) {
    pictureAtIdle(formatCharDialogId, "formatCharacter.png");
    t.script().dialog(formatCharDialogId).runIdle(1).expectText(100, "Courier New").expectText(101, "12")
        .expectCheck(102, 0).expectCheck(106, 1).expectText(109, "3").click(1);
    cCharFormatChoice c;
    ASSERT_TRUE(runFormatCharDialog(nullptr, plain(), c));
    EXPECT_EQ(c.mask, chgFont | chgSize | chgColor | chgBold | chgItalic | chgUnderline | chgVpos);
    EXPECT_EQ(c.fontNumber, courier);
    EXPECT_EQ(c.pointSize, 12);
    EXPECT_EQ(c.color, zRgb(0, 0, 0));
    EXPECT_EQ(c.bold, 0);
    EXPECT_EQ(c.verticalPosition, vposNormalId);

    t.script().dialog(formatCharDialogId).select(100, arial).check(102, 1).click(2);
    EXPECT_FALSE(runFormatCharDialog(nullptr, plain(), c));
}

TEST_F(CharacterFormat, AMixedBoxCyclesOnOffIndeterminateAndAPlainOneAlternates) {
    cCharFormatState s = plain();
    s.bold = -1;
    t.script().dialog(formatCharDialogId).expectCheck(102, 2).click(102).expectCheck(102, 1).click(102)
        .expectCheck(102, 0).click(102).expectCheck(102, 2)
        // Italic was plain: on, off, on; never indeterminate.
        .click(103).expectCheck(103, 1).click(103).expectCheck(103, 0).click(103).expectCheck(103, 1).click(1);
    cFormatCharDlg d(nullptr, s);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.bold(), -1);  // left indeterminate: no bold change
    EXPECT_EQ(d.italic(), 1);
    EXPECT_TRUE(d.samplePane()->sampleFont()->italic());

    t.script().dialog(formatCharDialogId).click(102).click(1);
    cCharFormatChoice c;
    ASSERT_TRUE(runFormatCharDialog(nullptr, s, c));
    EXPECT_TRUE(c.mask & chgBold);
    EXPECT_EQ(c.bold, 1);
    t.script().dialog(formatCharDialogId).click(1);
    ASSERT_TRUE(runFormatCharDialog(nullptr, s, c));
    EXPECT_FALSE(c.mask & chgBold);
}

TEST_F(CharacterFormat, LeavingTheBoxesSelectsTheFirstEntryBeginningWithTheText) {
    t.script().dialog(formatCharDialogId)
        .focus(101).set(101, "1").key(vk::tab).expectText(101, "10")
        .focus(100).set(100, "tIm").key(vk::tab).expectText(100, "Times New Roman")
        // Text no entry begins with: the box shows its entry again.
        .focus(100).set(100, "Zapf").key(vk::tab).expectText(100, "Times New Roman")
        .focus(101).set(101, "x").key(vk::tab).expectText(101, "10")
        .click(1);
    cFormatCharDlg d(nullptr, plain());
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.fontNumber(), times);
    EXPECT_EQ(d.pointSize(), 10);
    EXPECT_EQ(d.samplePane()->sampleFont()->faceName(), "Times New Roman");

    // OK takes typed text as leaving would: a size no entry begins with gives the one shown.
    t.script().dialog(formatCharDialogId).set(100, "ar").set(101, "200").click(1);
    cFormatCharDlg e(nullptr, plain());
    EXPECT_EQ(e.fontNumber(), arial);
    EXPECT_EQ(e.pointSize(), 12);
}

TEST_F(CharacterFormat, EmptiedOrMixedFontSizeAndColourStayUnchanged) {
    cCharFormatState s = plain();
    s.fontNumber = -1;
    s.pointSize = -1;
    s.colorIndex = -1;
    t.script().dialog(formatCharDialogId).expectText(100, "").expectText(101, "").expectText(111, "").click(1);
    cCharFormatChoice c;
    ASSERT_TRUE(runFormatCharDialog(nullptr, s, c));
    EXPECT_EQ(c.mask & (chgFont | chgSize | chgColor), 0);

    t.script().dialog(formatCharDialogId).set(100, "").set(101, "").click(1);
    ASSERT_TRUE(runFormatCharDialog(nullptr, plain(), c));
    EXPECT_EQ(c.mask & (chgFont | chgSize), 0);
}

TEST_F(CharacterFormat, VerticalPositionAndItsOffsets) {
    // Mixed: the hidden button, so none of the three shows; OK leaves the offsets alone.
    cCharFormatState s = plain();
    s.subscript = -1;
    s.superscript = 0;
    t.script().dialog(formatCharDialogId).expectCheck(106, 0).expectCheck(107, 0).expectCheck(108, 0).click(1);
    cCharFormatChoice c;
    ASSERT_TRUE(runFormatCharDialog(nullptr, s, c));
    EXPECT_FALSE(c.mask & chgVpos);

    // Going into the subscript offset selects Subscript; OK applies its offset.
    t.script().dialog(formatCharDialogId).focus(109).expectCheck(107, 1).expectCheck(106, 0).set(109, "5").click(1);
    ASSERT_TRUE(runFormatCharDialog(nullptr, plain(), c));
    EXPECT_TRUE(c.mask & chgVpos);
    EXPECT_EQ(c.verticalPosition, vposSubscriptId);
    EXPECT_EQ(c.subscriptOffset, 5u);

    s = plain();
    s.superscript = 1;
    s.superscriptOffset = 4;
    t.script().dialog(formatCharDialogId).expectCheck(108, 1).expectText(110, "4").type(110, "12").expectText(110, "41")
        .focus(110).expectCheck(108, 1).click(106).click(1);
    ASSERT_TRUE(runFormatCharDialog(nullptr, s, c));
    EXPECT_EQ(c.verticalPosition, vposNormalId);
    EXPECT_EQ(c.superscriptOffset, 41u);  // "##" refused the third digit
}

TEST_F(CharacterFormat, ColoursOfTheTableOfTheCustomSlotAndTheSample) {
    cCharFormatState s = plain();
    s.colorIndex = 5;
    s.currentRgb = zRgb(1, 2, 3);  // in no table entry: the custom colour
    t.script().dialog(formatCharDialogId).click(1);
    cFormatCharDlg d(nullptr, s);
    EXPECT_EQ(d.colorIndex(), colorIndexCustom);
    EXPECT_EQ(d.chosenRgb(), zRgb(1, 2, 3));
    EXPECT_EQ(d.samplePane()->sampleColor(), zRgb(1, 2, 3));

    s.currentRgb = tableColor(4);
    t.script().dialog(formatCharDialogId).click(1);
    cFormatCharDlg e(nullptr, s);
    EXPECT_EQ(e.colorIndex(), 4);

    t.script().color().answer(zRgb(9, 9, 9));
    t.script().dialog(formatCharDialogId).click(112).click(1);
    cCharFormatChoice c;
    ASSERT_TRUE(runFormatCharDialog(nullptr, s, c));
    EXPECT_EQ(c.color, zRgb(9, 9, 9));
    t.script().dialog(formatCharDialogId).select(111, 0).click(1);
    ASSERT_TRUE(runFormatCharDialog(nullptr, s, c));
    EXPECT_EQ(c.color, s.automaticRgb);
}

TEST_F(CharacterFormat, WithoutItsSamplePlaceTheDialogDoesNotRun) {
    zDialogTemplate broken = *zDialogTemplates::find(formatCharDialogId);
    std::erase_if(broken.controls, [](const zControlTemplate& c) { return c.id == 113; });
    zDialogTemplates::remove(formatCharDialogId);
    zDialogTemplates::add(broken);
    cCharFormatChoice c;
    const bool ran = runFormatCharDialog(nullptr, plain(), c);
    zDialogTemplates::remove(formatCharDialogId);
    registerFormatDialogs();
    EXPECT_FALSE(ran);
}

}  // namespace
