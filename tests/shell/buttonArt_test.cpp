// Pictures the shell draws at start-up: the ruler's digit strip with the face grey its top-left
// pixel gives the button recolouring, the button strips, and registration again after the
// resources were cleared.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/gdi/zResourceBitmaps.h"
#include "platform/test/imageDisplay.h"
#include "platform/test/zTestApp.h"
#include "shell/buttonArt.h"
#include "shell/commandIds.h"

namespace {

TEST(ButtonArt, DigitStripHoldsTenDistinctDigitsInBlackOnTheFace) {
    zTestApp app;
    registerButtonBitmaps();
    zBitmap digits;
    ASSERT_TRUE(zResourceBitmaps::load(digitBitmapId, digits));
    ASSERT_EQ(digits.width(), 50);
    ASSERT_EQ(digits.height(), 6);
    EXPECT_EQ(digits.pixel(0, 0), 0xC0C0C0u);
    std::set<std::string> shapes;
    for (int32_t d = 0; d < 10; ++d) {
        std::string shape;
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 5; ++x) {
                const uint32_t p = digits.pixel(5 * d + x, y);
                ASSERT_TRUE(p == 0xC0C0C0u || p == 0) << d << " " << x << " " << y;
                // The top row and the outer columns stay blank: digits stand apart at any spacing.
                if (x == 0 || y == 0 || x == 4) {
                    EXPECT_EQ(p, 0xC0C0C0u) << d << " " << x << " " << y;
                }
                shape += p == 0 ? '#' : '.';
            }
        EXPECT_NE(shape.find('#'), std::string::npos) << d;
        shapes.insert(shape);
    }
    EXPECT_EQ(shapes.size(), 10u);
    // Four times larger, for a person to read.
    zBitmap big(200, 24);
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 200; ++x) big.setPixel(x, y, digits.pixel(x / 4, y / 4));
    std::filesystem::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/shell");
    EXPECT_TRUE(writePngFile(big, std::string(CAVORIN_PICTURES_DIR) + "/shell/rulerDigits.png"));
}

TEST(ButtonArt, StripsComeBackAfterTheResourcesWereCleared) {
    zTestApp app;
    registerButtonBitmaps();
    zResourceBitmaps::clear();
    EXPECT_FALSE(zResourceBitmaps::has(cmdNew));
    registerButtonBitmaps();
    zBitmap newButton;
    ASSERT_TRUE(zResourceBitmaps::load(cmdNew, newButton));
    // Six images of a 25-pixel button: up, down, focused, disabled, down and disabled, hot.
    EXPECT_EQ(newButton.width(), 6 * 25);
    EXPECT_EQ(newButton.height(), 21);
    EXPECT_TRUE(zResourceBitmaps::has(digitBitmapId));
}

}  // namespace
