// Character formats of the Report in the desktop program: the bold key on a selection, and
// the Character dialog leaving what it shows as mixed alone.
#include <gtest/gtest.h>

#include "docdialogs/formatDialogTemplates.h"
#include "reportFixture.h"
#include "shell/commandIds.h"

namespace {

using documentFormat = reportFixture;

TEST_F(documentFormat, CtrlBTogglesBoldOfTheSelection) {
    open();
    type("alpha beta\ngamma delta");
    // A word selected with Ctrl+Shift+Right turns bold, and off again.
    key(vk::home, zCtrl);
    key(vk::right, zCtrl | zShift);
    key('B', zCtrl);
    EXPECT_TRUE(boldAt(*report, 0, 0));
    EXPECT_FALSE(boldAt(*report, 0, 7));
    key('B', zCtrl);
    EXPECT_FALSE(boldAt(*report, 0, 0));
    // A line selected with Shift+Home.
    key(vk::down);
    key(vk::end);
    key(vk::home, zShift);
    key('B', zCtrl);
    EXPECT_TRUE(boldAt(*report, 1, 0));
    EXPECT_TRUE(boldAt(*report, 1, 8));
    // A word double-clicked in the bold line turns bold off.
    const zPoint at = charPoint(*report, 1, 8);
    doubleClick(*report, at.x, at.y);
    key('B', zCtrl);
    EXPECT_FALSE(boldAt(*report, 1, 8));
    EXPECT_TRUE(boldAt(*report, 1, 0));
    EXPECT_EQ(words(), (std::vector<std::string>{"alpha beta", "gamma delta"}));
}

TEST_F(documentFormat, AnIndeterminateBoxInTheCharacterDialogChangesNothing) {
    open();
    type("one two three");
    // "two" bold, then the whole paragraph selected: Bold shows mixed.
    key(vk::home);
    key(vk::right, zCtrl);
    key(vk::right, zCtrl | zShift);
    run(cmdBold);
    key(vk::home);
    key(vk::end, zShift);
    t->script().dialog(formatCharDialogId).set(charDlgFont, "Courier New").check(charDlgItalic, 1)
        .set(charDlgSize, "14").click(idOk);
    run(cmdCharacter);
    EXPECT_TRUE(boldAt(*report, 0, 5));
    EXPECT_FALSE(boldAt(*report, 0, 0));
    EXPECT_FALSE(boldAt(*report, 0, 10));
    for (int32_t at : {0, 5, 10}) {
        EXPECT_TRUE(italicAt(*report, 0, at)) << at;
        EXPECT_EQ(attrsAt(*report, 0, at).size, 14) << at;
    }
}

// Two format commands on one selected word: each changes that word alone, and the text after
// it keeps its look, on the screen and in the stored codes.
TEST_F(documentFormat, TwoFormatCommandsOnOneSelectionStayOnTheSelection) {
    struct pair {
        int32_t first, second;
        const char* name;
    };
    const pair pairs[] = {{cmdBold, cmdUnderline, "Bold then Underline"},
                          {cmdUnderline, cmdItalic, "Underline then Italic"},
                          {cmdItalic, cmdBold, "Italic then Bold"},
                          {cmdBold, cmdBold, "Bold twice"}};
    open();
    for (const pair& c : pairs) {
        SCOPED_TRACE(c.name);
        key(vk::end, zCtrl);
        type("alpha beta gamma\n");
        const int32_t para = int32_t(words().size()) - 1;
        // "beta " selected as a person does: Ctrl+Right to it, Shift+Ctrl+Right over it.
        key(vk::up);
        key(vk::home);
        key(vk::right, zCtrl);
        key(vk::right, zCtrl | zShift);
        run(c.first);
        run(c.second);
        const cCharAttr outside = attrsAt(*report, para - 1, 0), after = attrsAt(*report, para - 1, 11);
        EXPECT_EQ(outside.biu, after.biu) << "gamma does not look as alpha";
        EXPECT_EQ(attrsAt(*report, para - 1, 15).biu, outside.biu) << "the paragraph's end";
        const bool twice = c.first == c.second;
        EXPECT_EQ(boldAt(*report, para - 1, 6), !twice && (c.first == cmdBold || c.second == cmdBold));
        EXPECT_EQ(italicAt(*report, para - 1, 6), c.first == cmdItalic || c.second == cmdItalic);
    }
}

// The Character dialog, then a format button, on a selection whose paragraph's style is bold:
// the word after the selection keeps the style's bold (the button took away the code that gave
// it back).
TEST_F(documentFormat, AButtonAfterTheCharacterDialogLeavesTheTextAfterTheSelectionAsItWas) {
    open();
    type("Hello worldHello world\n");
    key(vk::up);
    t->script().dialog(formatStyleDialogId).select(styleDlgList, 1).click(idOk);
    run(cmdStyle);
    const cCharAttr styled = attrsAt(*report, 0, 20);
    key(vk::right, zCtrl | zShift);
    key(vk::right, zCtrl | zShift);
    t->script().dialog(formatCharDialogId).check(charDlgBold, 0).check(charDlgItalic, 1).check(charDlgUnderline, 0).click(idOk);
    run(cmdCharacter);
    run(cmdItalic);
    EXPECT_EQ(attrsAt(*report, 0, 20).biu, styled.biu);
    EXPECT_FALSE(boldAt(*report, 0, 0));
    EXPECT_FALSE(italicAt(*report, 0, 0));
}

}  // namespace
