// The device every Qt-drawn display uses: a QPainter over an image (pane surfaces, bitmaps;
// raster operations and pixels) or over a painter someone else began (printers: raster
// operations drawn as copy, no pixels).
#pragma once
#include <QImage>
#include <QPainter>
#include <memory>

#include "platform/gdi/zDisplayDevice.h"

class installedFace;

class zPainterDevice : public zDisplayDevice {
public:
    // Over an image the caller keeps alive (RGB32). bitsPerPixel 1: text is filled as
    // outlines without smoothing, as black-and-white bitmaps need.
    zPainterDevice(QImage* image, int32_t bitsPerPixel);
    // Over a begun painter of a page of the given size.
    zPainterDevice(QPainter* painter, zSize size);
    ~zPainterDevice() override;

    // Another image of possibly another size (a resized surface); the painter starts anew.
    void setImage(QImage* image);
    QImage* image() const { return image_; }
    QPainter& painter();

    zSize size() const override;
    int32_t bitsPerPixel() const override { return bpp_; }
    bool rasterOps() const override { return image_ != nullptr; }
    void setClip(const zRegion* clip) override;
    void polyline(const zPoint* points, int32_t count, const zDeviceState& s) override;
    void rectangle(const zRect& r, const zDeviceState& s) override;
    void ellipse(const zRect& r, const zDeviceState& s) override;
    void polygon(const zPoint* points, int32_t count, const zDeviceState& s) override;
    void patBlt(const zRect& r, uint32_t rop, const zDeviceState& s) override;
    void fillRegion(const zRegion& region, const zDeviceState& s) override;
    void text(const zFontInstance& font, bool underline, bool strikeOut, zPoint origin, int32_t baseline,
              const char* bytes, const int32_t* x, int32_t count, const zRect* opaqueRect, int32_t angle,
              const zDeviceState& s) override;
    void blt(const zRect& dst, zDisplayDevice& source, const zRect& src, uint32_t rop,
             const zDeviceState& s) override;
    zColor pixel(int32_t x, int32_t y) override;
    void setPixel(int32_t x, int32_t y, zColor c) override;
    void flush() override;

private:
    // Sets the composition for a drawing mode; false when the mode draws nothing.
    bool applyRop2(int32_t rop2, zColor& color);
    void fillBrush(const QRect& r, const zBrush& brush, const zDeviceState& s);
    QPen makePen(const zDeviceState& s, zColor color) const;
    // One-pixel lines on images, pixel by pixel: the start pixel drawn, the end one left out,
    // in every direction; dashes counted in pixels, gaps in the background colour when
    // opaque. phase carries the dash position across joints.
    void solidAxisLine(zPoint a, zPoint b, int32_t steps, uint32_t color, int32_t rop2);
    void rasterLine(zPoint a, zPoint b, const zDeviceState& s, int32_t& phase);
    void plot(int32_t x, int32_t y, uint32_t color, int32_t rop2);
    QBrush makeBrush(const zBrush& brush) const;
    // Text on plain 32-bit images from the cached glyph masks; false when the run must go
    // through Qt (another format, a clip of several rectangles, a size not cached).
    bool blendCached(const installedFace& face, int32_t em, const char* bytes, const int32_t* x, int32_t count,
                     int32_t baseline, QRgb ink);

    QImage* image_ = nullptr;
    QPainter* external_ = nullptr;
    std::unique_ptr<QPainter> own_;
    zSize pageSize_;
    int32_t bpp_ = 32;
    bool clipOn_ = false;
    QRegion clip_;
    QRect clipRect_;  // the clip when it is one rectangle
    bool clipSimple_ = true;
};

// The bytes a face draws as rules instead of glyphs (see zFontFace::ruleOf), in the ink.
void drawGlyphRules(QPainter& p, const zFontInstance& font, const char* bytes, const int32_t* x, int32_t count,
                    int32_t baseline, const QColor& ink);
// The underline and strike-out of a run of `count` glyphs placed at x[0..count], in the ink:
// screen and printer draw them alike, under the run itself.
void drawTextLines(QPainter& p, const zFontInstance& font, bool underline, bool strikeOut, const int32_t* x,
                   int32_t count, int32_t baseline, const QColor& ink);

inline QColor toQColor(zColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
inline zColor fromQRgb(QRgb v) { return zColor(qRed(v)) | (zColor(qGreen(v)) << 8) | (zColor(qBlue(v)) << 16); }
