// Writes a Windows metafile record by record: objects take the lowest free slot of the
// handle table, coordinates are 16-bit (clamped), colours 0x00BBGGRR. finish() adds the end
// record and the 18-byte header (size in words, peak object count, largest record).
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "platform/core/zGeometry.h"

class zMetafile;

// The LOGFONT16 body of a font record; the face is the name other programs look for.
struct wmfLogFont {
    int16_t height = 0;
    int16_t width = 0;
    int16_t escapement = 0;
    int16_t orientation = 0;
    int16_t weight = 400;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char face[32] = {};
};

class wmfWriter {
public:
    wmfWriter();
    ~wmfWriter();
    wmfWriter(const wmfWriter&) = delete;
    wmfWriter& operator=(const wmfWriter&) = delete;

    // Memory ran out at some point: finish() then fails and nothing is delivered.
    bool failed() const { return failed_; }

    // Objects: the slot taken, or -1 when none could be.
    int32_t createPen(uint16_t style, int32_t width, zColor color);
    int32_t createBrush(uint16_t style, zColor color, uint16_t hatch);
    int32_t createFont(const wmfLogFont& font);
    // Slots that are not live are ignored.
    void selectObject(int32_t slot);
    void deleteObject(int32_t slot);

    void setMapMode(int16_t mode);
    void setWindowOrg(int32_t x, int32_t y);
    void setWindowExt(int32_t x, int32_t y);
    void saveDC();
    void restoreDC(int16_t which);
    void intersectClipRect(const zRect& r);
    void setTextColor(zColor c);
    void setBkColor(zColor c);
    void setBkMode(int16_t mode);
    void setTextAlign(uint16_t align);
    void setPolyFillMode(int16_t mode);
    void setRop2(int16_t rop);
    void setStretchBltMode(int16_t mode);

    void moveTo(int32_t x, int32_t y);
    void lineTo(int32_t x, int32_t y);
    void rectangle(const zRect& r);
    void ellipse(const zRect& r);
    // At most 32767 points; longer lists are not recorded (false).
    bool polygon(const zPoint* points, size_t n);
    bool polyline(const zPoint* points, size_t n);
    // Text bytes with one advance per byte (dx may be null); rect is written when the options
    // ask for it (opaque or clipped).
    bool extTextOut(int32_t x, int32_t y, uint16_t options, const zRect* rect, const char* text, size_t n,
                    const int32_t* dx);
    void patBlt(const zRect& r, uint32_t rop);
    void setPixel(int32_t x, int32_t y, zColor c);
    void excludeClipRect(const zRect& r);
    // Pixels 0xRRGGBB, rows top first, stored as a 24-bit bottom-up device-independent bitmap.
    bool stretchDib(const zRect& dest, const zRect& src, uint32_t rop, int32_t width, int32_t height,
                    const uint32_t* pixels);

    // Ends the metafile and hands its bytes over; false when memory ran out.
    bool finish(zMetafile& out);

    int32_t liveObjects() const { return live_; }

private:
    void begin(uint16_t function, size_t paramWords);
    void word(int32_t v);
    void dword(uint32_t v);
    void bytes(const void* p, size_t n);
    void simple(uint16_t function, std::initializer_list<int32_t> words);
    bool points(uint16_t function, const zPoint* points, size_t n);
    int32_t takeSlot();
    bool reserve(size_t more);

    uint8_t* buf_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
    bool failed_ = false;
    uint32_t maxRecordWords_ = 0;
    // Handle table: live flags by slot.
    bool* slots_ = nullptr;
    int32_t slotCount_ = 0;
    int32_t live_ = 0;
    int32_t peak_ = 0;
};
