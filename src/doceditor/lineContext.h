// The displays and services the line engines measure with: the device display lines are
// broken on (the printer while one is ready), the drawing display they are drawn and hit on,
// the document's formatting context (with its embedded objects) and the application's dates.
#pragma once
#include <cstdint>

#include "docmodel/cCharAttr.h"
#include "docmodel/cDocInfo.h"
#include "platform/core/zGeometry.h"
#include "platform/dlg/fontServer.h"
#include "platform/font/zFont.h"

class cDate;
class zDisplay;
class zListItems;

// One display with the document's font selection on it. The screen side selects through the
// formatting context's screen font state (cDocInfo::selectScreenFont); a printer side keeps
// its own state and sizes fonts at the printer's scale.
class cLineDisplay : public cScreenFontTarget {
public:
    // installed: the shared list of installed faces that font numbers index.
    cLineDisplay(zDisplay& display, cDocInfo& info, const zListItems& installed, bool printer);
    ~cLineDisplay() override;
    cLineDisplay(const cLineDisplay&) = delete;
    cLineDisplay& operator=(const cLineDisplay&) = delete;

    zDisplay& display() const { return display_; }
    int32_t kind() const;
    bool isPrinterSide() const { return printer_; }

    // A table font (index, points, style bits); 1 when the font in force changed. A negative
    // index is 0; a font that cannot be had leaves the stock font in force.
    int selectTableFont(int32_t fontIndex, int32_t pointSize, uint8_t styleBits);
    // The resolved attribute's font with the size rule of raised and lowered text: metrics
    // come from the full size, measuring uses floor(size x 0.6 + 0.5) points, and such a
    // selection always counts as a change. fontIndex -1 stands for the attribute's own.
    int selectRunFont(const cCharAttr& resolved, zTextMetrics& metrics, int32_t fontIndex = -2);
    // True while no table font could be had.
    bool onStockFont() const;

    int32_t extent(const uint8_t* text, int32_t count) const;
    int32_t extent(const char* text) const;
    bool metrics(zTextMetrics& out) const;

    void lock();
    void unlock();

    // cScreenFontTarget, for the formatting context's screen state.
    bool selectFont(int16_t fontNumber, int32_t pixelHeight, uint8_t styleBits) override;
    void selectStockFont() override;

private:
    zDisplay& display_;
    cDocInfo& info_;
    bool printer_;
    cFontServer cache_;
    cScreenFontTarget* previous_ = nullptr;  // the screen target this one stands in for
    int32_t currentFont_ = -1, currentHeight_ = 0, currentStyle_ = 0;
    zFont* selected_ = nullptr;  // the font this side last put on the display
    // The shared screen font state of the display this one stands in for, given back at the end.
    int32_t kept_[3] = {-1, 0, 0};
    static constexpr int32_t fontUnknown = -2;
};

// What every engine receives in place of the bare formatting context.
struct cLineContext {
    cDocInfo* info = nullptr;
    cLineDisplay* device = nullptr;
    cLineDisplay* drawing = nullptr;
    cDate* date = nullptr;
    // Fields on the screen: resolved ones, and those whose target is missing ("?" and "_").
    zColor fieldColor = zRgb(0, 0, 128);
    zColor unresolvedFieldColor = zRgb(255, 0, 0);
};

// Holds a display's lock for a scope.
class cDisplayLock {
public:
    explicit cDisplayLock(cLineDisplay& d) : d_(d) { d_.lock(); }
    ~cDisplayLock() { d_.unlock(); }
    cDisplayLock(const cDisplayLock&) = delete;
    cDisplayLock& operator=(const cDisplayLock&) = delete;

private:
    cLineDisplay& d_;
};
