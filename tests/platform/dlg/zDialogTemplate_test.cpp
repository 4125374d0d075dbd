// Dialog templates: the fixed dialog units, the checks made when a template is registered, and
// the Font dialog's layout.
#include <gtest/gtest.h>

#include "platform/dlg/fontDialogTemplate.h"
#include "platform/dlg/zDialogTemplate.h"

namespace {

// Checks three things: how dialog units become pixels, which templates the static zDialogTemplates
// table accepts, and whether the font dialog's template is well formed. The conversion cases are
// pure arithmetic. The registration test adds a small template, then varies copies of it so that
// each copy breaks one rule, and removes it at the end because the table outlives the test.
TEST(zDialogTemplate, DialogUnitsUseFixedBaseUnitsOfSixByThirteen) {
    // Horizontal is dlu * 6 / 4 and vertical dlu * 13 / 8, with halves rounded towards plus
    // infinity: 4 gives 6.5, so 7, while -4 gives -6.5, so -6.
    struct { int32_t dlu, x, y; } cases[] = {
        {0, 0, 0}, {1, 2, 2}, {2, 3, 3}, {3, 5, 5}, {4, 6, 7}, {8, 12, 13}, {290, 435, 471}, {232, 348, 377}, {-1, -1, -2}, {-4, -6, -6},
    };
    for (auto c : cases) {
        EXPECT_EQ(dluToPixelsX(c.dlu), c.x) << c.dlu;
        EXPECT_EQ(dluToPixelsY(c.dlu), c.y) << c.dlu;
    }
    // Edges map one by one: neighbours that touch in units still touch in pixels.
    zRect a = dluToPixels({3, 5, 7, 9});
    zRect b = dluToPixels({10, 5, 7, 9});
    // The right edge is 3 + 7 = 10 units, so 15 pixels. Converting the width by itself would give
    // 5 + 11 = 16 and overlap b.
    EXPECT_EQ(a.right, b.left);
    EXPECT_EQ(a, (zRect{5, 8, 15, 23}));
}

TEST(zDialogTemplate, RegistrationRefusesFaultyTemplatesAndKeepsTheTable) {
    zDialogTemplate t{9901, "Probe", {0, 0, 100, 50}, "Helv", 8, 0,
                      {{-1, zControlClass::staticText, "a", {0, 0, 10, 10}, 0},
                       {-1, zControlClass::staticText, "b", {0, 10, 10, 10}, 0},
                       {1, zControlClass::pushButton, "OK", {0, 20, 10, 10}, 0}}};
    ASSERT_EQ(zDialogTemplates::add(t), templateOk);  // unnamed labels may repeat -1
    EXPECT_EQ(zDialogTemplates::add(t), templateDuplicateDialog);

    zDialogTemplate twice = t;
    // A fresh id, or the duplicate dialog id would be a second fault.
    twice.id = 9902;
    twice.controls.push_back({1, zControlClass::pushButton, "again", {0, 30, 10, 10}, 0});
    int32_t bad = 0;
    EXPECT_EQ(zDialogTemplates::add(twice, &bad), templateDuplicateControl);
    // The repeated control's id, not its position in the list, which is 3.
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(zDialogTemplates::find(9902), nullptr);

    zDialogTemplate negative = t;
    negative.id = 9903;
    negative.controls[2].rect.cx = -5;
    EXPECT_EQ(zDialogTemplates::add(negative), templateBadRect);
    // Starting again from t drops the negative width, leaving the zero id as the only fault.
    negative = t;
    negative.id = 0;
    EXPECT_EQ(zDialogTemplates::add(negative), templateBadId);

    const zDialogTemplate* found = zDialogTemplates::find(9901);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->caption, "Probe");
    // Looked up by id: position 1 holds the label "b".
    EXPECT_EQ(found->control(1)->text, "OK");
    EXPECT_TRUE(zDialogTemplates::remove(9901));
    EXPECT_EQ(zDialogTemplates::find(9901), nullptr);
}

TEST(zDialogTemplate, FontDialogTemplateHoldsEveryControlTheDialogAttaches) {
    const zDialogTemplate& t = fontDialogTemplate();
    EXPECT_EQ(checkDialogTemplate(t), templateOk);
    EXPECT_EQ(t.id, 4201);
    for (int32_t id : {100, 101, 102, 103, 104, 105, 106, 107, 1, 2}) EXPECT_NE(t.control(id), nullptr) << id;
    EXPECT_EQ(t.control(1)->style & ctlDefault, ctlDefault);
    // Every control lies inside the client area.
    for (const zControlTemplate& c : t.controls) {
        EXPECT_GE(c.rect.x, 0);
        EXPECT_LE(c.rect.x + c.rect.cx, t.rect.cx) << c.id;
        EXPECT_LE(c.rect.y + c.rect.cy, t.rect.cy) << c.id;
    }
}

}  // namespace
