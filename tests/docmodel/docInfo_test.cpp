// The formatting context: rounding to device pixels, coordinate round trips, font heights and
// the screen font state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "docmodel/cDocInfo.h"
#include "platform/core/zToolkit.h"
#include "platform/font/zFont.h"
#include "platform/test/recordingDisplay.h"
#include "util/installedFontList.h"

namespace {
// Checks how a document's font table entries become fonts selected on a screen and a printer, and
// how lengths map to pixels. A request gives a table index, a size and a style byte; the entry's
// font number is a position in the installed list, and the scale turns points into pixels. The
// select calls return 1 when the selection changed and 0 when it did not, so the tests watch that
// result together with what reached the device. targetDouble records each request and can be told
// to fail; the later tests log a display instead.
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
    // A length that is over a whole pixel by a thousandth still counts as that pixel, so rounding
    // noise does not add one; two thousandths are enough to go up to 11.
    EXPECT_DOUBLE_EQ(info.ceilToDevice(10.001 * pixel), 10 * pixel);
    EXPECT_DOUBLE_EQ(info.ceilToDevice(10.002 * pixel), 11 * pixel);

    info.hScale = info.vScale = 96.0 / 25.4 * 1.5;
    info.deviceOriginY = 1;
    // Origins that are off the pixel grid, with a large vertical one, make the round trip depend
    // on rounding: the exact pixel has to come back.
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
    // 12 points are 12/72 inch, which at 96 pixels to the inch is 16.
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
    // The same request again must not reach the target; the count of two calls below relies on it.
    EXPECT_EQ(info.selectScreenFont(0, 12, 0xEA), 0);
    EXPECT_EQ(info.selectScreenFont(-3, 12, 0xEA), 0);  // a negative index is font 0
    EXPECT_EQ(info.selectScreenFont(1, 12, 0xEA), 1);   // unbound: the first entry's font
    ASSERT_EQ(target.calls.size(), 2u);
    EXPECT_EQ(target.calls[1].number, 4);
    EXPECT_EQ(target.calls[1].height, 16);

    target.fail = true;
    EXPECT_EQ(info.selectScreenFont(0, 20, 0xEA), 1);
    // When the target refuses, the stock font is selected and currentFont becomes -1. That is
    // still a change, hence the 1.
    EXPECT_EQ(target.stock, 1);
    EXPECT_EQ(info.currentFont, -1);
    // The stock font is already in place, so a second failure changes nothing and returns 0, yet
    // the requested size is recorded.
    EXPECT_EQ(info.selectScreenFont(0, 22, 0xEA), 0);
    EXPECT_EQ(info.requestedSize, 22);
}

namespace {
// A display that logs only which fonts are selected into it.
struct fontLog : RecordingDisplay {
    // Other drawing calls are filtered out, so last() and the size of the log speak of font
    // selections alone.
    explicit fontLog(int32_t kind) : RecordingDisplay(kind) { keepOnly("selectFont"); }
    std::string last() const { return log().empty() ? std::string() : log().back(); }
};

// The order of faces matters: a face's position here is the font number that the document's table
// refers to.
cInstalledFontList installedOf(std::vector<std::string> faces) {
    cInstalledFontList list;
    list.build(faces, {});
    return list;
}
}  // namespace

TEST(docInfo, FontCachesOnScreenAndPrinter) {
    ASSERT_TRUE(ensureToolkit());
    cDocInfo info;
    fontLog screen(zDisplay::kindWindow);
    info.screenDisplay = &screen;
    info.vScale = 96.0 / 25.4;
    // At 600 pixels to the inch 12 points are 100 pixels, at 96 they are 16, so the height in the
    // log tells which scale was used.
    info.printerVScale = 600.0 / 25.4;
    info.fonts.findOrAdd("Times New Roman", 1);
    info.fonts.findOrAdd("Arial", 0);
    info.fonts.findOrAdd("Missing", 7);  // a position the list lacks
    cInstalledFontList installed = installedOf({"Arial", "Times New Roman", "Symbol"});
    info.attachInstalledFonts(installed);

    // Screen: the cache supplies the font; the same request again does nothing.
    EXPECT_EQ(info.selectScreenFont(0, 12, 0xEA), 1);
    EXPECT_EQ(screen.last(), "selectFont font \"Times New Roman\" -16 400");
    EXPECT_EQ(info.selectScreenFont(0, 12, 0xEA), 0);
    EXPECT_EQ(info.selectScreenFont(1, 12, 0xFF), 1);
    EXPECT_EQ(screen.last(), "selectFont font \"Arial\" -16 400");
    // The two fonts made so far. The repeated request in between added none.
    EXPECT_EQ(info.screenFonts().count(), 2);
    // No font to be had: the stock font, once.
    EXPECT_EQ(info.selectScreenFont(2, 12, 0xFF), 1);
    EXPECT_EQ(screen.last(), "selectFont " + RecordingDisplay::describe(info.stockFont()));
    EXPECT_EQ(info.selectScreenFont(2, 14, 0xFF), 0);

    // Without a printer lines are broken on the screen.
    EXPECT_EQ(info.selectFont(0, 10, 0xFF), 1);
    EXPECT_EQ(screen.last(), "selectFont font \"Times New Roman\" -13 400");

    fontLog printer(zDisplay::kindPrinter);
    info.printerDisplay = &printer;
    EXPECT_EQ(info.selectFont(0, 12, 0xFF), 1);
    EXPECT_EQ(printer.last(), "selectFont font \"Times New Roman\" -100 400");
    EXPECT_EQ(info.selectFont(0, 12, 0xFF), 0);
    EXPECT_EQ(info.requestedSize, 12);
    EXPECT_EQ(info.selectFont(-1, 12, 0xFF), 0);  // a negative index is font 0
    // 0xDF has the bold pair at 01, so the weight is 700; in 0xFF the pair is 11, inherited, which
    // gives 400 here.
    EXPECT_EQ(info.selectFont(0, 12, 0xDF), 1);   // bold
    EXPECT_EQ(printer.last(), "selectFont font \"Times New Roman\" -100 700");
    EXPECT_EQ(info.selectFont(2, 12, 0xFF), 1);   // nothing installed there: the default font
    EXPECT_EQ(info.printerFontNumber(), -1);
    // The default font is already selected, so another size of the missing font does nothing.
    EXPECT_EQ(info.selectFont(2, 20, 0xFF), 0);
    // Regular, bold and default: the three requests that returned 0 left no entry.
    EXPECT_EQ(printer.log().size(), 3u);

    // The installed fonts change: the table binds again and the caches follow the new list.
    installed = installedOf({"Symbol", "Times New Roman", "Arial"});
    info.rebindFonts(installed);
    EXPECT_EQ(info.fonts.at(0).fontNumber, 1);
    EXPECT_EQ(info.fonts.at(1).fontNumber, 2);
    // Font numbers have a new meaning now, so the fonts have to be looked up by them afresh on
    // both devices.
    EXPECT_EQ(info.selectFont(1, 12, 0xFF), 1);
    EXPECT_EQ(printer.last(), "selectFont font \"Arial\" -100 400");
    EXPECT_EQ(info.selectScreenFont(1, 12, 0xFF), 1);
    EXPECT_EQ(screen.last(), "selectFont font \"Arial\" -16 400");
}

TEST(docInfo, CreateFontFromASpec) {
    ASSERT_TRUE(ensureToolkit());
    cDocInfo info;
    info.vScale = 96.0 / 25.4;
    info.printerVScale = 600.0 / 25.4;
    info.fonts.findOrAdd("Times New Roman", 1);
    info.fonts.findOrAdd("Arial", 0);
    struct row { cGraphFontSpec spec; int32_t angle; bool printer; const char* font; };
    // The spec holds style bits, table index and size first. 7 gives bold, italic and underline, 2
    // gives italic alone, and a size of zero or less gives height 0.
    const row rows[] = {
        {{0, 1, 12, 5}, 0, false, "font \"Arial\" -16 400"},
        {{7, 0, 12, 0}, 900, false, "font \"Times New Roman\" -16 700 i u e900"},
        {{0, -4, 12, 0}, 0, true, "font \"Times New Roman\" -100 400"},   // a negative index is font 0
        {{0, 0, 0, 0}, 0, false, "font \"Times New Roman\" 0 400"},       // the default height
        {{0, 0, -3, 0}, 0, false, "font \"Times New Roman\" 0 400"},
        {{2, 9, 10, 0}, 0, false, "font \"\" -13 400 i"},                // outside the table
    };
    for (const row& r : rows) {
        // createFont hands the font over to its caller, who has to delete it.
        std::unique_ptr<zFont> f(info.createFont(r.spec, r.angle, r.printer));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(RecordingDisplay::describe(f.get()), r.font);
        EXPECT_EQ(f->escapement(), r.angle);
        EXPECT_EQ(f->quality(), 2);
    }
}
