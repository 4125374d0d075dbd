// The base of every object a document embeds (equations, graphs, image, table and number
// viewers, pictures): its size in millimetres, a flags byte, a cached bitmap and metafile
// picture, and one table of virtual operations with a default for all but the six every kind
// supplies, so callers dispatch without testing the kind. Declared in slot order.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/cString.h"

class cColorTable;
class cDocInfo;
class cExModule;
class cFileStream;
class cFontTable;
class cTape;
class zBitmap;
class zDisplay;
class zWindow;
struct cDrawInfo;
struct zMetafilePict;
struct zRect;

// Type ids: one byte, the object's tag in every stored form; 0 marks an empty list entry.
enum : uint8_t {
    objectTypeEquation = 69,  // 'E'
    objectTypeGraph = 71,     // 'G'
    objectTypeImage = 73,     // 'I'
    objectTypePicture = 80,   // 'P'
    objectTypeTable = 84,     // 'T'
    objectTypeNumber = 88,    // 'X'
};

// Flag bits. Bits 0 to 2 describe the object on screen only: written, but cleared on reading.
enum : uint8_t {
    objectSelected = 0x01,
    objectNeedsRefresh = 0x02,
    objectAnimating = 0x04,
    objectFullWidth = 0x08,    // the width follows the text column
    objectWidthHeld = 0x10,
    objectHeightHeld = 0x20,
    objectWidthFixed = 0x40,   // not the user's to change
    objectHeightFixed = 0x80,
};

// Sizes of the base part: the file form carries tag 12 in front of the tape form's fields.
constexpr uint8_t objectBaseTag = 12;
constexpr uint32_t objectBaseFileSize = 18;
constexpr uint32_t objectBaseTapeSize = 17;

// A length in millimetres as whole device pixels: ceil(length × 0.9999 × pixels per mm), 0 when
// the length is not positive (NaN included); clamped to the 32-bit range.
int32_t objectPixelLength(double mm, double pixelsPerMm);

// A picture length (twips, hundredths of a millimetre) rounded half up: 0 for NaN, and held
// within 2^30 either way, so that a size beyond any page converts in range and the margins and
// offsets added to it stay in range too.
int32_t objectPictureLength(double v);

class cObject {
public:
    // Objects live in global-heap blocks: a failed allocation makes `new` answer null.
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;

    cObject();
    virtual ~cObject();
    cObject(const cObject&) = delete;
    cObject& operator=(const cObject&) = delete;

    virtual int32_t rendersByDrawing();
    virtual int32_t isSelected();
    virtual void select();
    virtual void deselect();
    virtual int32_t needsRefresh();
    virtual void checkRefresh();
    virtual void clearRefresh();
    virtual int32_t isAnimating();
    virtual void setAnimating(int32_t flag);
    virtual int32_t isFullWidth();
    virtual void setFullWidth(int32_t flag);
    virtual int32_t isWidthHeld();
    virtual void setWidthHeld(int32_t flag);
    virtual int32_t isHeightHeld();
    virtual void setHeightHeld(int32_t flag);
    virtual int32_t isWidthFixed();
    virtual void setWidthFixed(int32_t flag);
    virtual int32_t isHeightFixed();
    virtual void setHeightFixed(int32_t flag);
    virtual int32_t canResizeHeight();
    virtual int32_t canResizeWidth();
    virtual double height();
    virtual double width();
    virtual void setHeight(double value);
    virtual void setWidth(double value);
    virtual double minimumWidth(int32_t inchUnits);
    virtual double minimumHeight(int32_t inchUnits);
    virtual int32_t cornerZoneWidth();
    virtual int32_t cornerZoneHeight();
    virtual uint8_t typeId() = 0;
    virtual int32_t isBitmapView();
    virtual void startAnimation();
    virtual void animationTick(zWindow* window, const zRect& frameRect, const zRect& visibleRect);
    virtual void drawAnimationFrame(int32_t left, int32_t bottom, int32_t width, int32_t height, const cDrawInfo& info);
    virtual int32_t pixelWidth(const zDisplay& display);
    virtual int32_t pixelHeight(const zDisplay& display);
    virtual int32_t pixelAscent(const zDisplay& display);
    // printerWidth comes in as the column width (used by full-width objects) and goes out as
    // the object's printer width.
    virtual void computeExtent(int32_t& printerWidth, int32_t& printerAscent, int32_t& printerDescent,
                               int32_t& screenWidth, int32_t& screenDescent);
    virtual void drawSelectionFrame(zDisplay& display, int32_t left, int32_t right, int32_t top, int32_t bottom,
                                    int32_t width, int32_t height);
    // bitmapDisplay: a display already made on the cached bitmap, or null.
    virtual void drawCached(zDisplay* bitmapDisplay, const cDrawInfo& info, int32_t left, int32_t bottom,
                            int32_t width, int32_t height);
    virtual void typeName(cString& name) = 0;
    virtual void plotRect(zRect& rect);
    virtual int32_t zoomToRect(const zRect& rect, cTape& oldState, cTape& newState);
    virtual int32_t edit(zWindow* window, cTape& oldState, cTape& newState, cExModule* module, int32_t flag) = 0;
    // y is the bottom of the line box; the object's baseline is y - descent. item: the number
    // of a numbered equation, else 0.
    virtual void draw(int32_t x, int32_t y, int32_t width, int32_t height, int32_t descent, const cDrawInfo& info,
                      int32_t item) = 0;
    virtual int32_t loadFromBuffer(const uint8_t* buffer, uint32_t size, cExModule* module) = 0;
    virtual void markUsedFontsAndColors();
    virtual void remapFonts(const cFontTable& fromTable, const cFontTable& toTable);
    virtual void remapColors(const cColorTable& fromTable, const cColorTable& toTable);
    virtual int32_t needsResize();
    virtual int32_t updateSize();
    virtual int32_t isDataViewer();
    virtual void remeasure();
    virtual void bindVariables(cExModule* module);
    virtual void clearVariableMarks();
    virtual int32_t refersTo(const char* function, const char* variable);
    virtual void colorsChanged();
    // File forms answer 1 when the stream's status is still clear; a record without tag 12 is
    // refused (0) with nothing more read.
    virtual int32_t readFile(cFileStream& s);
    virtual int32_t writeFile(cFileStream& s);
    virtual int32_t writeFileWithData(cFileStream& s);
    // Tape forms: the reader answers nothing, the tape's status tells.
    virtual void readTape(cTape& t);
    virtual cTape& writeTape(cTape& t);
    virtual void writeText(cTape& t);
    virtual int32_t writeRtf(cTape& out) = 0;
    // The metafile picture as an RTF \pict group; 0, with nothing written, for an empty
    // metafile or when the copy of its bits cannot be allocated.
    virtual int32_t writeRtfPicture(cTape& out, const zMetafilePict& picture, int32_t goalWidth, int32_t goalHeight,
                                    int32_t scaleX, int32_t scaleY);
    // Draws the object in twips, framed by 2 twips, on a metafile that stands in for the
    // document's display (its display and scales come back afterwards) and writes it as an RTF
    // picture; `failure` is written instead when it cannot be drawn. The tape's status.
    int32_t writeDrawnRtfPicture(cTape& out, cDocInfo* doc, const char* failure);
    virtual uint32_t tapeSize();

    // The flags byte as held, and the caches the kinds draw through (owned).
    uint8_t flags() const { return flags_; }
    zBitmap* cachedBitmap() const { return bitmap_.get(); }
    // Takes ownership of the bitmap (null drops the cache).
    void setCachedBitmap(zBitmap* bitmap);
    // A cache shared with its maker, who may keep the same bitmap as its own picture.
    void shareCachedBitmap(std::shared_ptr<zBitmap> bitmap) { bitmap_ = std::move(bitmap); }
    const std::shared_ptr<zBitmap>& sharedCachedBitmap() const { return bitmap_; }
    zMetafilePict* metafileRecord() const { return metafile_; }
    void setMetafileRecord(zMetafilePict* record);

protected:
    void setFlag(uint8_t bit, int32_t on) { flags_ = on ? uint8_t(flags_ | bit) : uint8_t(flags_ & ~bit); }
    // After any stored form was read: the object is not selected, stale or playing.
    void clearScreenBits();

private:
    std::shared_ptr<zBitmap> bitmap_;
    zMetafilePict* metafile_ = nullptr;
    double width_ = 0;
    double height_ = 0;
    uint8_t flags_ = 0;
};
