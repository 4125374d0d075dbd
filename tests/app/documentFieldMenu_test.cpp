// The Field popup of the Report in the desktop program: F12 opens it at the document window's
// client origin and the right button at the pressed point (less 50 pixels each way), both on the
// screen, where a popup menu is placed.
#include <gtest/gtest.h>

#include "reportFixture.h"
#include "shell/commandIds.h"

namespace {

struct documentFieldMenu : reportFixture {};

// F12 put the menu at the screen's top-left corner, over the menu bar: the owner's client origin
// went to the popup as it was, without its place on the screen.
TEST_F(documentFieldMenu, OpensOverTheDocumentWindowWhereItWasAsked) {
    open();
    type("Page ");
    zWindow* owner = report->parent() ? report->parent() : report;
    const zPoint origin = owner->clientToScreen(zPoint{0, 0});
    const zPoint frameOrigin = main->clientToScreen(zPoint{0, 0});
    // The document window lies below the main frame's menu bar and bars.
    ASSERT_GT(origin.y, frameOrigin.y);

    t->script().popup().choose(cmdPageNumber);
    key(vk::f12);
    ASSERT_EQ(t->script().popups().size(), 1u);
    EXPECT_EQ(t->script().popups()[0].x, origin.x);
    EXPECT_EQ(t->script().popups()[0].y, origin.y);
    // The page number went in where the caret stood.
    EXPECT_NE(text()[0].find(char(codePageNumber)), std::string::npos);

    const zPoint press = charPoint(*report, 0, 2);
    t->script().popup().dismiss();
    t->driver().mouse(*report, zTestDriver::rightDown, press.x, press.y);
    t->driver().mouse(*report, zTestDriver::rightUp, press.x, press.y);
    settle();
    ASSERT_EQ(t->script().popups().size(), 2u);
    const zPoint expected = report->clientToScreen(zPoint{press.x - 50, press.y - 50});
    EXPECT_EQ(t->script().popups()[1].x, expected.x);
    EXPECT_EQ(t->script().popups()[1].y, expected.y);
}

}  // namespace
