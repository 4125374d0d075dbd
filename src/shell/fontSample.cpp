// The font sample.
#include "shell/fontSample.h"

#include "platform/font/zFont.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zGdiCodes.h"
#include "shell/sharedLists.h"

namespace {
// Makes a font from a face and size entry, and paints a short text centred in a pane. Neither
// function selects the font into the display, so the caller does that between the two calls.
const char sampleText[] = "ABCabc123";
constexpr int32_t sampleLength = 9;
constexpr uint8_t outPrecisionStroke = 2, clipPrecisionStroke = 1, qualityDraft = 1 + 1;
}  // namespace

zFont* makeSampleFont(const zDisplay& display, const std::string& face, int32_t sizeEntry, bool bold, bool italic,
                      bool underline) {
    uint8_t pitchAndFamily = 0, charSet = 0;
    for (const zFontFaceInfo& f : zFontCatalogue::current().faces())
        if (f.name == face) {
            pitchAndFamily = f.pitchAndFamily;
            charSet = f.charSet;
            break;
        }
    int32_t points = sizeIndexToPoints(sizeEntry);
    // 12 points at 96 pixels per inch give 16, and 10 points give 13 after rounding. The minus
    // sign below asks for character height instead of cell height.
    int32_t h = int32_t(points * (1.0 / 72.0) * display.getDeviceCaps(zGdi::logPixelsY) + 0.5);
    return new zFont(-h, 0, 0, 0, bold ? 700 : 400, italic, underline, false, charSet, outPrecisionStroke,
                     clipPrecisionStroke, qualityDraft, pitchAndFamily, face.c_str());
}

void paintFontSample(zDisplay& d, int32_t paneWidth, int32_t paneHeight) {
    zSize extent = d.getTextExtent(sampleText, sampleLength);
    int32_t x = (paneWidth - extent.width) / 2;
    if (x < 0) x = 0;
    int32_t y = (paneHeight - extent.height) / 2;
    zTextMetrics tm;
    d.getTextMetrics(tm);
    // When the pane would cut into the glyphs' tops, the baseline goes one pixel above its bottom:
    // height 20 and ascent 30 give y = -11 and a baseline at 19.
    if (y + tm.internalLeading < 0) y = paneHeight - tm.ascent - 1;
    d.textOut(x, y, sampleText, sampleLength);
}
