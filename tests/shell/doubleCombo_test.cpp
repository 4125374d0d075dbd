/*
 * Binds a combo box to a double inside a modeless dialog and checks that typed text and list picks
 * reach the variable, while malformed numbers leave both field and variable alone. The suite
 * registers its dialog template once; the zTestApp member is fresh for each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/dlg/zFormDialog.h"
#include "platform/test/zTestApp.h"
#include "shell/cDoubleComboBox.h"

namespace {

struct DoubleCombo : testing::Test {
    static void SetUpTestSuite() {
        using k = zControlClass;
        zDialogTemplates::add(zDialogTemplate{9422, "Double", {0, 0, 160, 60}, "Helv", 8, 0,
                                              {{110, k::comboFull, "", {4, 4, 90, 80}, ctlTabStop},
                                               {1, k::pushButton, "OK", {100, 40, 50, 14}, ctlDefault | ctlTabStop}}});
    }
    zTestApp t;
};

TEST_F(DoubleCombo, ShowsSixDigitsAndTakesOnlyTextsThePictureAdmits) {
    zFormDialog d(nullptr, 9422);
    double value = 3.14159265;
    auto* combo = new cDoubleComboBox(&d, 110, &value);
    combo->add(cString("0.25"));
    int changes = 0;
    combo->setChangeHandler([&] { ++changes; });
    d.showModeless();
    // Fills the field from value. 3.14159265 becomes 3.14159, so the six digits are counted in
    // all, not after the point.
    d.transferToControls();
    EXPECT_EQ(combo->text(), "3.14159");

    EXPECT_TRUE(combo->userEdited("12.5"));
    EXPECT_DOUBLE_EQ(value, 12.5);
    EXPECT_FALSE(combo->userEdited("12.5x"));  // refused: the field keeps the last accepted text
    EXPECT_FALSE(combo->userEdited("1.2.3"));
    EXPECT_EQ(combo->text(), "12.5");
    EXPECT_DOUBLE_EQ(value, 12.5);
    EXPECT_TRUE(combo->userSelect(0));
    EXPECT_EQ(combo->text(), "0.25");
    EXPECT_DOUBLE_EQ(value, 0.25);
    EXPECT_GE(changes, 2);
}

}  // namespace
