// Button-bitmap recolouring, system-event kinds and the combo boxes' prefix search.
#include <gtest/gtest.h>

#include "platform/dlg/buttonRecolor.h"
#include "platform/dlg/systemEvents.h"
#include "platform/dlg/zListItems.h"
#include "platform/test/zTestApp.h"
#include "platform/zBitmap.h"

namespace {

// These tests feed small tables of inputs to three helpers: recolorButtonBitmap swaps reference
// greys for the scheme's colours, systemEventKind sorts message numbers into kinds, and findPrefix
// gives the first list item that starts with a text. The tables include near misses, such as
// 0xC0C0C1, that must stay unmatched.
TEST(buttonRecolor, ClassicColoursLeaveTheBitmapAndADarkSchemeTakesOnlyTheGreys) {
    zBitmap b;
    ASSERT_TRUE(b.create(5, 2));
    const uint32_t pixels[] = {0xC0C0C0, 0x808080, 0xFFFFFF, 0x000000, 0xFF0000, 0xC0C0C1, 0x123456, 0xC0C0C0, 0x808080, 0xFFFFFF};
    for (int i = 0; i < 10; ++i) b.setPixel(i % 5, i / 5, pixels[i]);

    recolorButtonBitmap(b, buttonColors{0xC0C0C0, 0x808080, 0xFFFFFF});
    for (int i = 0; i < 10; ++i) EXPECT_EQ(b.pixel(i % 5, i / 5), pixels[i]) << i;

    const buttonColors dark{0x303030, 0x101010, 0x606060};
    recolorButtonBitmap(b, dark);
    const uint32_t expected[] = {0x303030, 0x101010, 0x606060, 0x000000, 0xFF0000, 0xC0C0C1, 0x123456, 0x303030, 0x101010, 0x606060};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(b.pixel(i % 5, i / 5), expected[i]) << i;

    // One colour differing is enough to recolour; a pixel is mapped once, not chained.
    zBitmap c;
    ASSERT_TRUE(c.create(2, 1));
    c.setPixel(0, 0, 0xC0C0C0);
    c.setPixel(1, 0, 0x808080);
    // Light grey becomes 0x808080, itself a colour to be replaced; mapping it again would give
    // 0x404040.
    recolorButtonBitmap(c, buttonColors{0x808080, 0x404040, 0xFFFFFF});
    EXPECT_EQ(c.pixel(0, 0), 0x808080u);
    EXPECT_EQ(c.pixel(1, 0), 0x404040u);
}

TEST(buttonRecolor, TheApplicationsClassicColoursLeaveBitmapsAlone) {
    zTestApp t;
    EXPECT_EQ(systemButtonColors(), buttonReferenceColors());
    zBitmap b;
    ASSERT_TRUE(b.create(1, 1));
    b.setPixel(0, 0, 0xC0C0C0);
    recolorButtonBitmap(b);
    EXPECT_EQ(b.pixel(0, 0), 0xC0C0C0u);
}

TEST(systemEvents, MessagesSortIntoTheirKinds) {
    // Numbers that belong to no kind, -1 included, give 0.
    struct { int32_t message, kind; } cases[] = {{0, 0}, {17, 1}, {21, 4}, {27, 2}, {29, 3}, {30, 5}, {65, 9}, {16, 0}, {26, 0}, {0x111, 0}, {-1, 0}};
    for (auto c : cases) EXPECT_EQ(systemEventKind(c.message), c.kind) << c.message;
}

TEST(zListItems, PrefixSearchIgnoresAsciiCaseOnly) {
    zListItems l;
    for (const char* s : {"Arial", "arial Black", "Courier New", "10", "12", "\xC9t\xE9", "\xE9t\xE9"}) l.add(s);
    // An empty text matches the first item. "courier new " fails because its trailing space makes
    // it longer than the item, and "\xE9" finds 6 and not 5 because only ASCII letters are
    // compared without case.
    struct { const char* text; int32_t index; } cases[] = {
        {"", 0}, {"A", 0}, {"ARIAL", 0}, {"arial b", 1}, {"cour", 2}, {"courier new ", -1}, {"1", 3}, {"12", 4},
        {"13", -1}, {"\xE9", 6}, {"\xC9", 5}, {"x", -1},
    };
    for (auto c : cases) EXPECT_EQ(l.findPrefix(c.text), c.index) << c.text;
    EXPECT_EQ(l.indexOf("arial"), -1);
    EXPECT_EQ(l.indexOf("Arial"), 0);
    zListItems empty;
    // With no items even the empty text has no match.
    EXPECT_EQ(empty.findPrefix(""), -1);
}

}  // namespace
