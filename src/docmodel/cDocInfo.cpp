// Formatting context: device rounding, coordinate mapping and the screen's font state.
#include "docmodel/cDocInfo.h"

#include <cmath>

#include "platform/font/zFont.h"
#include "platform/gdi/zDisplay.h"
#include "util/installedFontList.h"

// Converts document millimetres to device pixels and back, and selects fonts on the screen or
// printer display. A request is resolved from table index to installed font number and from points
// to pixel height, then compared with what the display is remembered to hold, so that repeating it
// selects nothing. When no valid font comes back, the stock font is selected and remembered as -1.
// Font numbers are positions in the installed list, so rebindFonts has to run when that list
// changes.
int32_t fontPixelHeight(int32_t pointSize, double scale) {
    // Adding 0.5 before floor rounds to the nearest pixel: 12 points at 4 pixels per millimetre
    // are 16.93, which gives 17.
    return pointSize < 1 ? 0 : int32_t(std::floor(pointSize * mmPerPoint * scale + 0.5));
}

cDocInfo::cDocInfo() : stockFont_(zFont::stockDeviceDefault()) {}

double cDocInfo::ceilToDevice(double length) const {
    if (layoutScale == 0) return length;
    // The factor 0.9999 keeps a length that already fills whole pixels from being pushed up by
    // rounding error. At 4 pixels per millimetre, 2.5 mm stays 2.5, while 2.6 mm (10.4 pixels)
    // becomes 11 pixels, or 2.75 mm.
    return std::ceil(length * 0.9999 * layoutScale) / layoutScale;
}

void cDocInfo::docToDevice(double x, double y, int32_t& px, int32_t& py) const {
    // floor, unlike a plain cast, also rounds down left of the origin: -0.25 pixels falls in pixel
    // -1, not 0.
    px = deviceOriginX + int32_t(std::floor((x - docOriginX) * hScale));
    py = deviceOriginY + int32_t(std::floor((y - docOriginY) * vScale));
}

void cDocInfo::deviceToDoc(int32_t px, int32_t py, double& x, double& y) const {
    // Half a pixel is added to hit the pixel's centre, so docToDevice leads back to the same
    // pixel. The scales must not be zero here.
    x = (px + 0.5 - deviceOriginX) / hScale + docOriginX;
    y = (py + 0.5 - deviceOriginY) / vScale + docOriginY;
}

namespace {
// The installed font of a table index: a negative index is font 0, an unbound entry takes the
// first entry's font.
int16_t systemFontNumber(const cFontTable& fonts, int32_t& fontIndex) {
    // The index is corrected in the caller's variable too, so a negative index is never compared
    // with currentFont, where -1 means the stock font.
    if (fontIndex < 0) fontIndex = 0;
    int16_t number = fonts.at(fontIndex).fontNumber;
    if (number < 0) number = fonts.at(0).fontNumber;
    return number;
}
}  // namespace

int cDocInfo::selectScreenFont(int32_t fontIndex, int32_t pointSize, uint8_t styleBits) {
    const int16_t number = systemFontNumber(fonts, fontIndex);
    // Noted before the early return, because the requested font counts even when the display
    // already holds it.
    noteLineFont(fontIndex, pointSize, styleBits);
    int32_t height = fontPixelHeight(pointSize, vScale);
    if (fontIndex == currentFont && height == currentHeight && styleBits == currentStyle) return 0;
    bool selected;
    if (screen) {
        selected = screen->selectFont(number, height, styleBits);
    } else {
        zFont* font = screenDisplay ? screenFonts_.font(number, height, styleBits, 0) : nullptr;
        selected = font && font->isValid();
        if (selected) screenDisplay->selectFont(font);
    }
    if (!selected) {
        if (currentFont == -1) return 0;
        if (screen) screen->selectStockFont();
        else if (screenDisplay) screenDisplay->selectFont(stockFont_);
        // With -1 recorded, the next request for a table font cannot match and is tried again.
        currentFont = -1;
        currentHeight = 0;
        currentStyle = 0;
        return 1;
    }
    currentFont = fontIndex;
    currentHeight = height;
    currentStyle = styleBits;
    return 1;
}

int cDocInfo::selectFont(int32_t fontIndex, int32_t pointSize, uint8_t styleBits) {
    if (!printerDisplay) return selectScreenFont(fontIndex, pointSize, styleBits);
    const int16_t number = systemFontNumber(fonts, fontIndex);
    noteLineFont(fontIndex, pointSize, styleBits);
    const int32_t height = fontPixelHeight(pointSize, printerVScale);
    if (!printerFontChangeNeeded(number, height, styleBits)) return 0;
    return printerSelectCachedFont(number, height, styleBits, printerFonts_.font(number, height, styleBits, 0));
}

// The printer display keeps the font it holds, so that a run in the same font selects nothing.
bool cDocInfo::printerFontChangeNeeded(int32_t number, int32_t height, uint8_t style) const {
    // Must come before the test for a negative number: -2 is below 0 too, and a request for the
    // default font would then be answered with "no change".
    if (printerFont_ == printerFontUnknown) return true;
    if (number < 0) return printerFont_ >= 0;
    return number != printerFont_ || height != printerHeight_ || style != printerStyle_;
}

int cDocInfo::printerSelectCachedFont(int32_t number, int32_t height, uint8_t style, zFont* font) {
    // A font that cannot be had turns the request into one for the stock font.
    if (!font || !font->isValid()) number = -1;
    if (number < 0) {
        if (printerFont_ == -1) return 0;
        printerDisplay->selectFont(stockFont_);
        printerFont_ = -1;
        printerHeight_ = 0;
        printerStyle_ = 0;
        return 1;
    }
    if (number == printerFont_ && height == printerHeight_ && style == printerStyle_) return 0;
    printerDisplay->selectFont(font);
    printerFont_ = number;
    printerHeight_ = height;
    printerStyle_ = style;
    return 1;
}

void cDocInfo::attachInstalledFonts(const cInstalledFontList& installed) {
    faces_.clear();
    for (int32_t i = 0; i < installed.count(); ++i) faces_.add(cString(installed.name(i)));
    screenFonts_.attachComboBox(&faces_);
    printerFonts_.attachComboBox(&faces_);
}

void cDocInfo::rebindFonts(cInstalledFontList& installed) {
    // The table is bound before the caches get their faces, both from the same list, so that a
    // font number means the same position in each.
    fonts.bindToInstalledFonts(installed);
    attachInstalledFonts(installed);
    // Whatever the displays hold was chosen by the old positions.
    currentFont = -1;
    printerFont_ = printerFontUnknown;
}

zFont* cDocInfo::createFont(const cGraphFontSpec& spec, int32_t escapement, bool printerScale) const {
    const int32_t index = spec.fontIndex < 0 ? 0 : spec.fontIndex;
    // A negative height asks for the character height (the em) in pixels.
    const int32_t height = -fontPixelHeight(spec.pointSize, printerScale ? printerVScale : vScale);
    auto* font = new zFont(height, 0, escapement, 0, (spec.style & fontSpecBold) ? 700 : 400,
                           (spec.style & fontSpecItalic) != 0, (spec.style & fontSpecUnderline) != 0, false, 0, 0, 0,
                           2, 0, fonts.at(index).name.c_str());
    if (!font->isValid()) {
        delete font;
        return nullptr;
    }
    return font;
}

zDisplay* cDocInfo::measuringDisplay() const {
    if (currentDisplay && currentDisplay->kind() != zDisplay::kindMetafile) return currentDisplay;
    if (referenceDisplay) return referenceDisplay;
    // A metafile without a reference display is still preferred to the screen display.
    return currentDisplay ? currentDisplay : screenDisplay;
}
