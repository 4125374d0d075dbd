// A drawing surface with the drawing rules the documents were written against: pen, brush and
// font stacks, colours and modes, saveDC/restoreDC, MM_TEXT or MM_ANISOTROPIC mapping, clip
// regions (select replaces, intersect narrows), right and bottom edges exclusive, the end
// point of a line left out, XOR drawing that restores when repeated, and text placed at the
// top-left of its cell with integer advances.
//
// Kinds: 1 window (a pane's surface), 2 bitmap, 3 printer, 4 metafile. Every operation is
// virtual so that recording displays see each call with its logical arguments; they call
// the base to keep the state. The base maps to device pixels and draws through a
// zDisplayDevice; without a device it only keeps state and measures.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/zGeometry.h"
#include "platform/font/zFont.h"
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zGdiCodes.h"
#include "platform/gdi/zPen.h"
#include "platform/gdi/zRegion.h"

class zDisplayDevice;
struct zFontInstance;

// What getDeviceCaps and the printer escapes answer.
struct zDisplayCaps {
    int32_t dpiX = 96;
    int32_t dpiY = 96;
    int32_t width = 0;           // HORZRES, pixels
    int32_t height = 0;          // VERTRES
    int32_t bitsPerPixel = 32;
    int32_t physicalWidth = 0;   // printers: the whole sheet, pixels
    int32_t physicalHeight = 0;
    int32_t offsetX = 0;         // printers: the printable area's top-left on the sheet
    int32_t offsetY = 0;
    std::string deviceName;
};

class zDisplay {
public:
    enum : int32_t { kindWindow = 1, kindBitmap = 2, kindPrinter = 3, kindMetafile = 4 };

    // device may be null (state and measuring only); it is not owned.
    zDisplay(int32_t kind, zDisplayDevice* device, const zDisplayCaps& caps);
    virtual ~zDisplay();
    zDisplay(const zDisplay&) = delete;
    zDisplay& operator=(const zDisplay&) = delete;

    int32_t kind() const { return kind_; }
    zDisplayDevice* device() const { return device_; }
    const zDisplayCaps& caps() const { return caps_; }
    virtual int32_t getDeviceCaps(int32_t index) const;
    // GETPHYSPAGESIZE (12) and GETPRINTINGOFFSET (13) on printers fill *out and answer 1;
    // anything else answers 0.
    virtual int32_t escape(int32_t code, zPoint* out) const;

    // Nesting of begin/end drawing: only counted; measuring works outside it.
    void lock() { ++locks_; }
    void unlock() { if (locks_ > 0) --locks_; }
    int32_t lockCount() const { return locks_; }

    // ---- State saving: the whole state, nested. restoreDC(n) with n > 0 returns to the
    // state saved by the call that answered n; n < 0 goes back -n levels. False when no
    // such level exists (the state is then unchanged).
    virtual int32_t saveDC();
    virtual bool restoreDC(int32_t level);

    // ---- Object stacks. push makes the object current; pop makes the one below current
    // and hands back the popped one (null for the bottom entry or a refused push); select
    // puts the object in place of the current one and hands back the previous; replace pops,
    // deletes what it popped (stock objects excepted) and pushes. A null or unusable object
    // leaves the current one in place: push then records an entry that pop hands back as
    // null, select and replace change nothing. The display owns nothing it was given.
    virtual void pushPen(zPen* pen);
    virtual zPen* popPen();
    virtual zPen* selectPen(zPen* pen);
    virtual void replacePen(zPen* pen);
    virtual void pushBrush(zBrush* brush);
    virtual zBrush* popBrush();
    virtual zBrush* selectBrush(zBrush* brush);
    virtual void replaceBrush(zBrush* brush);
    virtual void pushFont(zFont* font);
    virtual zFont* popFont();
    virtual zFont* selectFont(zFont* font);
    virtual void replaceFont(zFont* font);
    zPen* pen() const;
    zBrush* brush() const;
    zFont* font() const;

    // ---- Attributes; the setters answer the previous value.
    virtual zColor setTextColor(zColor c);
    virtual zColor setBkColor(zColor c);
    virtual int32_t setBkMode(int32_t mode);
    virtual int32_t setROP2(int32_t rop2);
    virtual uint32_t setTextAlign(uint32_t align);
    virtual int32_t setStretchBltMode(int32_t mode);
    virtual int32_t setPolyFillMode(int32_t mode);
    zColor textColor() const;
    zColor bkColor() const;
    int32_t bkMode() const;
    int32_t rop2() const;
    uint32_t textAlign() const;
    int32_t stretchBltMode() const;
    int32_t polyFillMode() const;

    // ---- Mapping.
    virtual int32_t setMapMode(int32_t mode);
    virtual zPoint setWindowOrg(int32_t x, int32_t y);
    virtual zSize setWindowExt(int32_t cx, int32_t cy);
    virtual zPoint setViewportOrg(int32_t x, int32_t y);
    virtual zSize setViewportExt(int32_t cx, int32_t cy);
    int32_t mapMode() const;
    zPoint windowOrg() const;
    zSize windowExt() const;
    zPoint viewportOrg() const;
    zSize viewportExt() const;
    zPoint lpToDp(zPoint p) const;
    zPoint dpToLp(zPoint p) const;
    // A logical rectangle in device pixels, normalised (left <= right, top <= bottom).
    zRect lpToDp(const zRect& r) const;
    zRect dpToLp(const zRect& r) const;

    // ---- Clipping. The clip box is in logical units: in a paint the invalid region's
    // bounds, otherwise the whole surface, narrowed by the selected clip.
    virtual zRect clipBox() const;
    // A copy of the region (device pixels) becomes the clip; null removes it. Answers the
    // kind of clip left.
    virtual int32_t selectClipRegion(const zRegion* region);
    virtual int32_t intersectClipRect(const zRect& r);  // logical
    virtual int32_t excludeClipRect(const zRect& r);    // logical
    bool hasClip() const;
    // The owner's limit, device pixels (a paint's invalid region); null for none. Not part of
    // the saved state.
    void setSystemClip(const zRegion* region);

    // ---- Lines and shapes (logical coordinates).
    virtual zPoint moveTo(int32_t x, int32_t y);
    virtual void lineTo(int32_t x, int32_t y);
    zPoint currentPosition() const;
    virtual void polyline(const zPoint* points, int32_t count);
    virtual void polygon(const zPoint* points, int32_t count);
    virtual void rectangle(const zRect& r);
    virtual void ellipse(const zRect& r);
    // [l, r) x [t, b) in the brush, whatever the mode and pen.
    virtual void fillRect(const zRect& r, const zBrush& brush);
    // A one-pixel frame inside the rectangle in the brush.
    virtual void frameRect(const zRect& r, const zBrush& brush);
    virtual void invertRect(const zRect& r);
    virtual void patBlt(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop);
    virtual void fillRegion(const zRegion& region, const zBrush& brush);  // device pixels
    virtual void invertRegion(const zRegion& region);                    // device pixels
    virtual zColor setPixel(int32_t x, int32_t y, zColor c);
    // zGdi::invalidColor outside the surface or the clip, and on displays without pixels.
    virtual zColor getPixel(int32_t x, int32_t y);

    // ---- Block transfers from a raster display (window or bitmap).
    virtual bool bitBlt(int32_t x, int32_t y, int32_t w, int32_t h, zDisplay& source, int32_t sx, int32_t sy,
                        uint32_t rop);
    virtual bool stretchBlt(int32_t x, int32_t y, int32_t w, int32_t h, zDisplay& source, int32_t sx, int32_t sy,
                            int32_t sw, int32_t sh, uint32_t rop);

    // ---- Text: bytes of Windows-1252 (Symbol faces: the bytes themselves).
    virtual bool textOut(int32_t x, int32_t y, const char* text, int32_t count);
    // options zGdi::etoOpaque / etoClipped with rect; dx: the advance after each byte, logical.
    virtual bool extTextOut(int32_t x, int32_t y, uint32_t options, const zRect* rect, const char* text,
                            int32_t count, const int32_t* dx);
    // Measuring, in logical units; additive: extent(ab) = extent(a) + extent(b).
    virtual zSize getTextExtent(const char* text, int32_t count) const;
    virtual bool getTextMetrics(zTextMetrics& out) const;
    // Advances of the bytes first..last.
    virtual bool getCharWidths(uint8_t first, uint8_t last, int32_t* widths) const;
    virtual std::string getTextFace() const;
    // The current font realised for this display (never null while a catalogue face exists).
    const zFontInstance* fontInstance() const;

    // ---- For subclasses and devices.
    void setDevice(zDisplayDevice* device);
    void setCaps(const zDisplayCaps& caps) { caps_ = caps; }
    // Back to the state of a new display: stock pen, brush and font, default colours, modes,
    // alignment and mapping, no clip, no saved states. A printer starts every job and page so,
    // whatever the one before left behind.
    void resetState();

    struct State;

protected:
    // The current drawing state resolved to device units.
    void deviceState(struct zDeviceState& out) const;
    // The clip in device pixels after the system clip (null when none applies).
    const zRegion* effectiveClip() const;

private:
    void clipChanged();
    int32_t mapX(int32_t x) const;
    int32_t mapY(int32_t y) const;
    int32_t mapWidth(int32_t w) const;
    int32_t mapHeight(int32_t h) const;
    int32_t unmapWidth(int32_t w) const;
    int32_t unmapHeight(int32_t h) const;
    bool transfer(int32_t x, int32_t y, int32_t w, int32_t h, zDisplay& source, int32_t sx, int32_t sy, int32_t sw,
                  int32_t sh, uint32_t rop);
    bool drawTextRun(int32_t x, int32_t y, uint32_t options, const zRect* rect, const char* text, int32_t count,
                     const int32_t* dx);

    int32_t kind_;
    zDisplayDevice* device_;
    zDisplayCaps caps_;
    int32_t locks_ = 0;
    std::unique_ptr<State> state_;
    std::vector<std::unique_ptr<State>> saved_;
    std::unique_ptr<zRegion> systemClip_;
    mutable std::unique_ptr<zRegion> clipCache_;
    mutable bool clipCacheValid_ = false;
};
