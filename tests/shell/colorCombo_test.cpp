/*
 * Checks that a colour list, its custom button and the colour chooser stay in step. A dialog is
 * built from a template registered once for the suite; the button opens a scripted chooser, and an
 * accepted colour goes into the list's last entry, selects it and calls the change handler, while
 * a cancelled one leaves all of that alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/dlg/zFormDialog.h"
#include "platform/test/zTestApp.h"
#include "shell/cColorComboBox.h"

namespace {

struct ColorCombo : testing::Test {
    static void SetUpTestSuite() {
        using k = zControlClass;
        zDialogTemplates::add(zDialogTemplate{
            9421, "Colour", {0, 0, 160, 60}, "Helv", 8, 0,
            {{105, k::comboStatic, "", {4, 4, 90, 80}, ctlTabStop},
             {106, k::pushButton, "Custom...", {100, 4, 50, 14}, ctlTabStop},
             {1, k::pushButton, "OK", {100, 40, 50, 14}, ctlDefault | ctlTabStop}}});
    }
    zTestApp t;
};

TEST_F(ColorCombo, EntriesAndTheChooserAnsweredWithACustomColour) {
    zFormDialog d(nullptr, 9421);
    // The combo starts from this variable and writes its selection back only at
    // transferFromControls().
    int32_t index = 3;
    auto* custom = new zPushButton(&d, 106);
    auto* combo = new cColorComboBox(&d, 105, &index, custom);
    int changes = 0;
    combo->setChangeHandler([&] { ++changes; });
    d.showModeless();
    ASSERT_EQ(combo->count(), 18);
    EXPECT_EQ(combo->itemText(0).str(), "Auto");
    EXPECT_EQ(combo->itemText(6).str(), "Dark Megenta");
    EXPECT_EQ(combo->itemText(17).str(), "Custom");
    EXPECT_EQ(combo->selection(), 3);

    // The chooser's answer is queued first, because the click does not return until the chooser
    // has closed.
    t.script().color().answer(zRgb(1, 2, 3));
    custom->userClick();
    EXPECT_EQ(combo->selection(), 17);
    EXPECT_EQ(combo->itemText(combo->selection()).str(), "Custom");
    EXPECT_EQ(combo->custom, zRgb(1, 2, 3));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(custom->hasFocus());
    d.transferFromControls();
    EXPECT_EQ(index, 17);

    t.script().color().cancel();  // a cancelled chooser changes nothing
    custom->userClick();
    EXPECT_EQ(combo->custom, zRgb(1, 2, 3));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(combo->isChoosing());
    combo->setColor(17, zRgb(7, 8, 9));
    EXPECT_EQ(colorOfIndex(*combo, combo->selection()), zRgb(7, 8, 9));
}

}  // namespace
