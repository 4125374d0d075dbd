// Font selection, measuring and locking on the displays the line engines use.
#include "doceditor/lineContext.h"

#include <cmath>
#include <cstring>

#include "docmodel/cDocInfo.h"
#include "platform/dlg/zListItems.h"
#include "platform/gdi/zDisplay.h"

cLineDisplay::cLineDisplay(zDisplay& display, cDocInfo& info, const zListItems& installed, bool printer)
    : display_(display), info_(info), printer_(printer) {
    cache_.attachComboBox(&installed);
    if (!printer_) {
        previous_ = info_.screen;
        info_.screen = this;
        // The font the shared screen state names is the one selected on the display this one
        // stands in for; this display holds none yet, so its first run selects its own.
        kept_[0] = info_.currentFont, kept_[1] = info_.currentHeight, kept_[2] = info_.currentStyle;
        info_.currentFont = fontUnknown;
    }
}

cLineDisplay::~cLineDisplay() {
    if (info_.screen == this) {
        info_.screen = previous_;
        info_.currentFont = kept_[0], info_.currentHeight = kept_[1], info_.currentStyle = kept_[2];
    }
}

int32_t cLineDisplay::kind() const { return display_.kind(); }

int cLineDisplay::selectTableFont(int32_t fontIndex, int32_t pointSize, uint8_t styleBits) {
    if (!printer_) return info_.selectScreenFont(fontIndex, pointSize, styleBits);
    // The printer keeps its own state and sizes fonts at the printer's scale; an object drawn
    // next on it takes this run's face, not the screen's last (the caret's, say).
    if (fontIndex < 0) fontIndex = 0;
    info_.noteLineFont(fontIndex, pointSize, styleBits);
    const int32_t height = fontPixelHeight(pointSize, info_.printerVScale);
    if (fontIndex == currentFont_ && height == currentHeight_ && styleBits == currentStyle_) {
        // The printer is the application's, shared by every document: another may have put its
        // own font on it since. Ours goes back; for this side nothing changed.
        if (selected_ && display_.font() != selected_) display_.selectFont(selected_);
        return 0;
    }
    int16_t number = info_.fonts.at(fontIndex).fontNumber;
    if (number < 0) number = info_.fonts.at(0).fontNumber;
    if (!selectFont(number, height, styleBits)) {
        if (currentFont_ == -1) return 0;
        selectStockFont();
        currentFont_ = -1;
        currentHeight_ = currentStyle_ = 0;
        return 1;
    }
    currentFont_ = fontIndex;
    currentHeight_ = height;
    currentStyle_ = styleBits;
    return 1;
}

int cLineDisplay::selectRunFont(const cCharAttr& resolved, zTextMetrics& m, int32_t fontIndex) {
    const int32_t index = fontIndex == -2 ? resolved.font : fontIndex;
    if (resolved.vpos != 0) {
        selectTableFont(index, resolved.size, resolved.biu);
        metrics(m);
        selectTableFont(index, int32_t(std::floor(resolved.size * 0.6 + 0.5)), resolved.biu);
        return 1;
    }
    const int changed = selectTableFont(index, resolved.size, resolved.biu);
    metrics(m);
    return changed;
}

bool cLineDisplay::onStockFont() const { return (printer_ ? currentFont_ : info_.currentFont) == -1; }

int32_t cLineDisplay::extent(const uint8_t* text, int32_t count) const {
    if (count <= 0) return 0;
    return display_.getTextExtent(reinterpret_cast<const char*>(text), count).width;
}

int32_t cLineDisplay::extent(const char* text) const {
    return extent(reinterpret_cast<const uint8_t*>(text), int32_t(std::strlen(text)));
}

bool cLineDisplay::metrics(zTextMetrics& out) const {
    if (display_.getTextMetrics(out)) return true;
    out = zTextMetrics();
    out.weight = 0;
    return false;
}

void cLineDisplay::lock() { display_.lock(); }
void cLineDisplay::unlock() { display_.unlock(); }

bool cLineDisplay::selectFont(int16_t fontNumber, int32_t pixelHeight, uint8_t styleBits) {
    zFont* font = cache_.font(fontNumber, pixelHeight, styleBits, 0);
    if (!font) return false;
    display_.selectFont(font);
    selected_ = font;
    return true;
}

void cLineDisplay::selectStockFont() {
    selected_ = zFont::stockDeviceDefault();
    display_.selectFont(selected_);
}
