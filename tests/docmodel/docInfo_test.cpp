// The formatting context: rounding to device pixels, coordinate round trips, font heights and
// the screen font state.
#include <gtest/gtest.h>

#include <vector>

#include "docmodel/cDocInfo.h"

namespace {
class targetDouble : public cScreenFontTarget {
public:
    struct call { int16_t number; int32_t height; uint8_t style; };
    std::vector<call> calls;
    int stock = 0;
    bool fail = false;
    bool selectFont(int16_t n, int32_t h, uint8_t s) override {
        calls.push_back({n, h, s});
        return !fail;
    }
    void selectStockFont() override { ++stock; }
};
}  // namespace

TEST(docInfo, DeviceRoundingAndMapping) {
    cDocInfo info;
    info.layoutScale = 96.0 / 25.4;
    const double pixel = 1.0 / info.layoutScale;
    EXPECT_DOUBLE_EQ(info.ceilToDevice(10 * pixel), 10 * pixel);
    EXPECT_DOUBLE_EQ(info.ceilToDevice(10.001 * pixel), 10 * pixel);
    EXPECT_DOUBLE_EQ(info.ceilToDevice(10.002 * pixel), 11 * pixel);

    info.hScale = info.vScale = 96.0 / 25.4 * 1.5;
    info.deviceOriginY = 1;
    info.docOriginX = 3.25;
    info.docOriginY = 1000.5;
    for (int px : {0, 1, 37, 640}) {
        double x, y;
        int32_t bx, by;
        info.deviceToDoc(px, px + 3, x, y);
        info.docToDevice(x, y, bx, by);
        EXPECT_EQ(bx, px);
        EXPECT_EQ(by, px + 3);
    }
    EXPECT_EQ(fontPixelHeight(12, 96.0 / 25.4), 16);  // 12 pt Times New Roman at 96 ppi
    EXPECT_EQ(fontPixelHeight(0, 96.0 / 25.4), 0);
}

TEST(docInfo, ScreenFontState) {
    cDocInfo info;
    targetDouble target;
    info.screen = &target;
    info.vScale = 96.0 / 25.4;
    info.fonts.findOrAdd("Times New Roman", 4);
    info.fonts.findOrAdd("Gone", -1);
    EXPECT_EQ(info.selectScreenFont(0, 12, 0xEA), 1);
    EXPECT_EQ(info.selectScreenFont(0, 12, 0xEA), 0);
    EXPECT_EQ(info.selectScreenFont(-3, 12, 0xEA), 0);  // a negative index is font 0
    EXPECT_EQ(info.selectScreenFont(1, 12, 0xEA), 1);   // unbound: the first entry's font
    ASSERT_EQ(target.calls.size(), 2u);
    EXPECT_EQ(target.calls[1].number, 4);
    EXPECT_EQ(target.calls[1].height, 16);

    target.fail = true;
    EXPECT_EQ(info.selectScreenFont(0, 20, 0xEA), 1);
    EXPECT_EQ(target.stock, 1);
    EXPECT_EQ(info.currentFont, -1);
    EXPECT_EQ(info.selectScreenFont(0, 22, 0xEA), 0);
    EXPECT_EQ(info.requestedSize, 22);
}
