// The bars' arithmetic without windows: tool-bar slots in key order, status-line items and menu hints, tab selection by data, bitmap-button images
// and clicks.
#include <gtest/gtest.h>

#include <string>

#include "platform/bars/buttonFace.h"
#include "platform/bars/statusLineModel.h"
#include "platform/bars/tabStripModel.h"
#include "platform/bars/toolbarSlots.h"

namespace {

TEST(toolbarSlots, slotsLieInKeyOrderWhateverTheOrderOfAdding) {
    int a = 0, b = 0, c = 0;
    toolbarSlots s;
    s.add(30, 25, 24, &c);
    s.add(10, 25, 24, &a);
    s.add(25, 8, 24, nullptr);  // spacer
    s.add(20, 25, 24, &b);
    s.add(20, 4, 24, nullptr);  // same key: after the one added first
    EXPECT_EQ(s.windowRect(&a), (zRect{0, 0, 25, 24}));
    EXPECT_EQ(s.windowRect(&b), (zRect{25, 0, 50, 24}));
    EXPECT_EQ(s.windowRect(&c), (zRect{62, 0, 87, 24}));
    EXPECT_TRUE(s.removeWindow(&b));
    EXPECT_FALSE(s.removeWindow(&b));
    EXPECT_EQ(s.windowRect(&c), (zRect{37, 0, 62, 24}));
}

TEST(statusLineModel, fixedItemsRunFromTheRightAndTheFillItemTakesTheRest) {
    // The program status bar: fields 3, 2, 1, 0 fixed from the right, 4 filling.
    statusLineModel s;
    s.addFixed(3, 60, statusLineModel::align::centre);
    s.addFixed(2, 40, statusLineModel::align::centre);
    s.addFixed(1, 45, statusLineModel::align::centre);
    s.addFixed(0, 70, statusLineModel::align::left);
    s.addFill(4, statusLineModel::align::left);
    const zSize line{600, statusLineModel::lineHeight(13, -1)};
    EXPECT_EQ(line.height, 19);
    EXPECT_EQ(s.itemRect(3, line), (zRect{532, 0, 600, 19}));
    EXPECT_EQ(s.itemRect(2, line), (zRect{484, 0, 532, 19}));
    EXPECT_EQ(s.itemRect(1, line), (zRect{431, 0, 484, 19}));
    EXPECT_EQ(s.itemRect(0, line), (zRect{353, 0, 431, 19}));
    EXPECT_EQ(s.itemRect(4, line), (zRect{0, 0, 353, 19}));
    EXPECT_TRUE(s.itemRect(7, line).isEmpty());

    // Defining the items again (the line rebuilt) keeps their texts.
    s.setText(1, "Insert");
    s.addFixed(1, 45, statusLineModel::align::centre);
    EXPECT_EQ(s.text(1), "Insert");
    s.setText(9, "ignored");
    EXPECT_EQ(s.text(9), "");
}

TEST(statusLineModel, hintsReplaceTheHintItemWhileTheMenuIsOpenAndThePreviousTextReturns) {
    statusLineModel s;
    s.addFixed(0, 50, statusLineModel::align::left);
    s.addFill(4, statusLineModel::align::left);
    s.setText(4, "Ready");
    s.setText(0, "12:5");
    s.setHintItem(4);

    s.menuSelect("Opens an existing program");
    EXPECT_TRUE(s.inMenu());
    EXPECT_EQ(s.text(4), "Opens an existing program");
    s.menuSelect("");  // a pop-up or a separator shows nothing
    EXPECT_EQ(s.text(4), "");
    s.setText(4, "Compiled");  // written while the menu is open: shown once it closes
    EXPECT_EQ(s.text(4), "");
    s.setText(0, "13:1");  // other items change at once
    EXPECT_EQ(s.text(0), "13:1");
    s.menuEnd();
    EXPECT_EQ(s.text(4), "Compiled");
    s.menuEnd();
    EXPECT_EQ(s.text(4), "Compiled");

    // Ending hint mode during a menu puts the text back too; without a hint item nothing shows.
    s.menuSelect("Saves the program");
    s.setHintItem(-1);
    EXPECT_EQ(s.text(4), "Compiled");
    s.menuSelect("Saves the program");
    EXPECT_EQ(s.text(4), "Compiled");
}

TEST(tabStripModel, selectionByDataReportsOnlyRealChanges) {
    tabStripModel t;
    EXPECT_EQ(t.selected(), -1);
    t.add("Input", -2);
    t.add("Main", 0);
    t.add("Solver", 1);
    int32_t data = 99;
    EXPECT_FALSE(t.selectedData(data));

    EXPECT_TRUE(t.selectByData(0));
    EXPECT_EQ(t.selected(), 1);
    EXPECT_FALSE(t.selectByData(0));   // already selected
    EXPECT_FALSE(t.selectByData(42));  // no such tab
    EXPECT_FALSE(t.select(3));
    EXPECT_TRUE(t.selectByData(-2));
    ASSERT_TRUE(t.selectedData(data));
    EXPECT_EQ(data, -2);

    t.removeAll();
    EXPECT_EQ(t.count(), 0);
    EXPECT_FALSE(t.selectedData(data));
    t.removeAll();  // on an empty control: nothing
}

TEST(tabStripModel, tabsLieInARowAsWideAsTheirTexts) {
    tabStripModel t;
    t.add("Report", 0);
    t.add("Draft", 1);
    const auto width = [](const std::string& s) { return int32_t(s.size()) * 7; };
    const std::vector<zRect> r = t.layout(width, 13);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], (zRect{0, 0, 54, 19}));
    EXPECT_EQ(r[1], (zRect{54, 0, 101, 19}));
    EXPECT_EQ(t.hitTest({53, 5}, width, 13), 0);
    EXPECT_EQ(t.hitTest({54, 18}, width, 13), 1);
    EXPECT_EQ(t.hitTest({54, 19}, width, 13), -1);
    EXPECT_EQ(t.hitTest({101, 5}, width, 13), -1);
}

TEST(buttonFace, imagesFollowTheStateInStripOrder) {
    struct row {
        bool enabled, pressed, hot, focused;
        int32_t image;
    };
    const row rows[] = {
        {true, false, false, false, buttonFace::imageUp},
        {true, true, false, false, buttonFace::imageDown},
        {true, false, false, true, buttonFace::imageFocused},
        {false, false, true, true, buttonFace::imageDisabled},
        {false, true, false, false, buttonFace::imageDownDisabled},
        {true, false, true, true, buttonFace::imageHot},
        {true, true, true, true, buttonFace::imageDown},
    };
    for (const row& r : rows) {
        buttonFace f(true);
        f.enable(r.enabled);
        f.setPressed(r.pressed);
        f.setHot(r.hot);
        f.setFocused(r.focused);
        EXPECT_EQ(f.image(), r.image) << r.enabled << r.pressed << r.hot << r.focused;
    }
    EXPECT_EQ(buttonFace::imageLeft(3, 25, 150), 75);
    EXPECT_EQ(buttonFace::imageLeft(5, 25, 150), 125);
    EXPECT_EQ(buttonFace::imageLeft(5, 25, 100), 0);  // a short strip shows its first image
}

TEST(buttonFace, clicksNeedPressAndReleaseOverAnUnlockedButton) {
    buttonFace push;
    EXPECT_TRUE(push.press());
    EXPECT_EQ(push.image(), buttonFace::imageDown);
    push.move(false);
    EXPECT_EQ(push.image(), buttonFace::imageUp);
    push.move(true);
    EXPECT_TRUE(push.release(true));
    EXPECT_FALSE(push.isPressed());

    push.press();
    EXPECT_FALSE(push.release(false));  // released outside: no click

    buttonFace toggle(true);
    toggle.press();
    EXPECT_TRUE(toggle.release(true));
    EXPECT_TRUE(toggle.isPressed());
    toggle.press();
    EXPECT_TRUE(toggle.release(true));
    EXPECT_FALSE(toggle.isPressed());

    // A locked button looks enabled but takes neither press nor release, even of a press
    // that began before it was locked.
    toggle.press();
    toggle.lock(true);
    EXPECT_FALSE(toggle.release(true));
    EXPECT_FALSE(toggle.press());
    EXPECT_EQ(toggle.image(), buttonFace::imageUp);
    toggle.lock(false);
    toggle.enable(false);
    EXPECT_FALSE(toggle.press());
}

}  // namespace
