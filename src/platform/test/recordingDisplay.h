// A display that logs every call as one stable line of text ("textOut 4 2 \"ABC\\xA4\"",
// "fillRect 0 0 200 60"), for tests of painting code. It keeps the drawing state itself, so
// it answers metrics with no display inside; given an inner raster display it also draws on
// that display's pixels.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/zDisplay.h"

class zWindow;

class RecordingDisplay : public zDisplay {
public:
    // inner: null, or a display whose device is drawn on (and whose caps are reported).
    explicit RecordingDisplay(int32_t kind = kindWindow, zDisplay* inner = nullptr);
    ~RecordingDisplay() override;

    const std::vector<std::string>& log() const { return log_; }
    // The log as one text, a line per call.
    std::string text() const;
    void clear() { log_.clear(); }
    // Only calls whose line the filter accepts are kept (null keeps all).
    void setFilter(std::function<bool(const std::string&)> filter) { filter_ = std::move(filter); }
    // Keep only lines whose first word is one of these (blank-separated), e.g. "textOut fillRect".
    void keepOnly(const std::string& names);

    int32_t saveDC() override;
    bool restoreDC(int32_t level) override;
    void pushPen(zPen* pen) override;
    zPen* popPen() override;
    zPen* selectPen(zPen* pen) override;
    void replacePen(zPen* pen) override;
    void pushBrush(zBrush* brush) override;
    zBrush* popBrush() override;
    zBrush* selectBrush(zBrush* brush) override;
    void replaceBrush(zBrush* brush) override;
    void pushFont(zFont* font) override;
    zFont* popFont() override;
    zFont* selectFont(zFont* font) override;
    void replaceFont(zFont* font) override;
    zColor setTextColor(zColor c) override;
    zColor setBkColor(zColor c) override;
    int32_t setBkMode(int32_t mode) override;
    int32_t setROP2(int32_t rop2) override;
    uint32_t setTextAlign(uint32_t align) override;
    int32_t setStretchBltMode(int32_t mode) override;
    int32_t setPolyFillMode(int32_t mode) override;
    int32_t setMapMode(int32_t mode) override;
    zPoint setWindowOrg(int32_t x, int32_t y) override;
    zSize setWindowExt(int32_t cx, int32_t cy) override;
    zPoint setViewportOrg(int32_t x, int32_t y) override;
    zSize setViewportExt(int32_t cx, int32_t cy) override;
    int32_t selectClipRegion(const zRegion* region) override;
    int32_t intersectClipRect(const zRect& r) override;
    int32_t excludeClipRect(const zRect& r) override;
    zPoint moveTo(int32_t x, int32_t y) override;
    void lineTo(int32_t x, int32_t y) override;
    void polyline(const zPoint* points, int32_t count) override;
    void polygon(const zPoint* points, int32_t count) override;
    void rectangle(const zRect& r) override;
    void ellipse(const zRect& r) override;
    void fillRect(const zRect& r, const zBrush& brush) override;
    void frameRect(const zRect& r, const zBrush& brush) override;
    void invertRect(const zRect& r) override;
    void patBlt(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop) override;
    void fillRegion(const zRegion& region, const zBrush& brush) override;
    void invertRegion(const zRegion& region) override;
    zColor setPixel(int32_t x, int32_t y, zColor c) override;
    bool bitBlt(int32_t x, int32_t y, int32_t w, int32_t h, zDisplay& source, int32_t sx, int32_t sy,
                uint32_t rop) override;
    bool stretchBlt(int32_t x, int32_t y, int32_t w, int32_t h, zDisplay& source, int32_t sx, int32_t sy,
                    int32_t sw, int32_t sh, uint32_t rop) override;
    bool textOut(int32_t x, int32_t y, const char* text, int32_t count) override;
    bool extTextOut(int32_t x, int32_t y, uint32_t options, const zRect* rect, const char* text, int32_t count,
                    const int32_t* dx) override;

    // Runs the window's paint handler on this display, as a paint of its whole client area.
    void recordPaint(zWindow& window);

    // How an object shows in the log: "pen 0 1 #0000FF", "brush solid #FFFFFF", "font
    // \"Arial\" -16 700 i u", "null".
    static std::string describe(const zPen* pen);
    static std::string describe(const zBrush* brush);
    static std::string describe(const zFont* font);
    // Bytes as a quoted string: printable ASCII as is, quote and backslash escaped, other
    // bytes as \xHH.
    static std::string quote(const char* text, int32_t count);

private:
    void add(std::string line);

    std::vector<std::string> log_;
    std::function<bool(const std::string&)> filter_;
};
