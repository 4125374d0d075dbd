// Formatting context: device rounding, coordinate mapping and the screen's font state.
#include "docmodel/cDocInfo.h"

#include <cmath>

#include "platform/font/zFont.h"
#include "platform/gdi/zDisplay.h"

int32_t fontPixelHeight(int32_t pointSize, double scale) {
    return pointSize < 1 ? 0 : int32_t(std::floor(pointSize * mmPerPoint * scale + 0.5));
}

cDocInfo::cDocInfo() = default;

double cDocInfo::ceilToDevice(double length) const {
    if (layoutScale == 0) return length;
    return std::ceil(length * 0.9999 * layoutScale) / layoutScale;
}

void cDocInfo::docToDevice(double x, double y, int32_t& px, int32_t& py) const {
    px = deviceOriginX + int32_t(std::floor((x - docOriginX) * hScale));
    py = deviceOriginY + int32_t(std::floor((y - docOriginY) * vScale));
}

void cDocInfo::deviceToDoc(int32_t px, int32_t py, double& x, double& y) const {
    x = (px + 0.5 - deviceOriginX) / hScale + docOriginX;
    y = (py + 0.5 - deviceOriginY) / vScale + docOriginY;
}

int cDocInfo::selectScreenFont(int32_t fontIndex, int32_t pointSize, uint8_t styleBits) {
    if (fontIndex < 0) fontIndex = 0;
    requestedSize = pointSize;
    int32_t height = fontPixelHeight(pointSize, vScale);
    if (fontIndex == currentFont && height == currentHeight && styleBits == currentStyle) return 0;
    int16_t number = fonts.at(fontIndex).fontNumber;
    if (number < 0) number = fonts.at(0).fontNumber;
    if (!screen || !screen->selectFont(number, height, styleBits)) {
        if (currentFont == -1) return 0;
        if (screen) screen->selectStockFont();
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
    return currentDisplay ? currentDisplay : screenDisplay;
}
