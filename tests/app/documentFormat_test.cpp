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

}  // namespace
