/*
 * Checks the sample's font and its placing on a recording display, with no dialog involved. The
 * size index sets the font's height, and the painter centres the text or holds it at the left edge
 * when it is too wide.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/font/zFont.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/test/recordingDisplay.h"
#include "shell/fontSample.h"
#include "shell/sharedLists.h"

namespace {

struct FontSample : ::testing::Test {
    void SetUp() override { zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Mono", 600, 800, 200)}); }
    void TearDown() override { zFontCatalogue::useInstalled(); }
};

TEST_F(FontSample, SizeEntryGivesTheHeightAndAWideSampleStartsAtTheLeft) {
    RecordingDisplay d;
    std::unique_ptr<zFont> ten(makeSampleFont(d, "Mono", pointSizeToIndex(10), true, false, true));
    // 10 * 96 / 72 is 13.3, rounded to 13 and negated as an em height.
    EXPECT_EQ(ten->height(), -13);
    EXPECT_EQ(ten->weight(), 700);
    EXPECT_TRUE(ten->underline());
    std::unique_ptr<zFont> big(makeSampleFont(d, "Mono", pointSizeToIndex(72), false, false, false));
    // paintFontSample takes no font of its own, so the one to use is pushed first and popped
    // afterwards.
    d.pushFont(big.get());
    d.keepOnly("textOut");
    d.clear();
    paintFontSample(d, 200, 150);  // nine 58-pixel cells are wider than the pane
    d.popFont();
    ASSERT_EQ(d.log().size(), 1u);
    EXPECT_EQ(d.log()[0].rfind("textOut 0 ", 0), 0u) << d.log()[0];

    d.clear();
    d.pushFont(ten.get());
    paintFontSample(d, 200, 40);
    d.popFont();
    ASSERT_EQ(d.log().size(), 1u);
    // 9 cells of 8 pixels centred in 200: x = 64.
    EXPECT_EQ(d.log()[0].rfind("textOut 64 ", 0), 0u) << d.log()[0];
}

}  // namespace
