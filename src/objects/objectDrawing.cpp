// What the base draws for every kind: the selection frame with its resize marks, the cached
// bitmap copied through the paint's clip, and the metafile picture as an RTF group.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "docmodel/cDocInfo.h"
#include "objects/cDrawInfo.h"
#include "objects/cObject.h"
#include "platform/core/zApp.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/gdi/zDisplay.h"
#include "platform/heap.h"
#include "platform/wmf/zMetafile.h"
#include "platform/wmf/zMetafileDisplay.h"
#include "platform/zBitmap.h"
#include "util/cTape.h"

namespace {
// Holds drawing that objects share whatever their kind. One path copies the visible part of a
// cached bitmap to the document's current display and puts the selection frame over it. The other
// points the document at a metafile display, lets the object draw itself there and writes the
// recorded picture to a tape as hexadecimal RTF. During that recording the document's current
// display and both scales are changed, so they have to be put back before the method returns.
constexpr int32_t sysColorButtonFace = 15;

zColor buttonFaceColor() {
    const zApp* app = zApp::instance();
    // Light grey stands in when there is no application object to ask.
    return app ? app->sysColor(sysColorButtonFace) : zColor(0xC0C0C0);
}

void frame(zDisplay& d, int32_t l, int32_t t, int32_t r, int32_t b) { d.rectangle(zRect{l, t, r, b}); }

void line(zDisplay& d, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    d.moveTo(x0, y0);
    d.lineTo(x1, y1);
}
}  // namespace

// Four nested outlines make a band 4 pixels wide inside the object's edge: black, two in the
// button face colour, black.
void cObject::drawSelectionFrame(zDisplay& display, int32_t left, int32_t right, int32_t top, int32_t bottom,
                                 int32_t width, int32_t height) {
    if (!isSelected()) return;
    zPen face(zGdi::psSolid, 0, buttonFaceColor());
    display.pushPen(&face);
    // The rectangles are outlined only; a solid brush would paint over the object inside the
    // frame.
    display.pushBrush(zBrush::stockHollow());
    frame(display, left + 1, top + 1, right - 1, bottom - 1);
    frame(display, left + 2, top + 2, right - 2, bottom - 2);
    display.pushPen(zPen::stockBlack());
    frame(display, left, top, right, bottom);
    frame(display, left + 3, top + 3, right - 3, bottom - 3);
    // Marks where a drag switches from one edge to the corner.
    if (canResizeHeight() && canResizeWidth()) {
        // The marks sit half a zone from the top and bottom of the right edge: a zone of 20 puts
        // them at top + 10 and bottom - 10. At a height of 20 or less they would meet or cross, so
        // they are left out.
        if (height > cornerZoneHeight()) {
            const int32_t half = cornerZoneHeight() / 2;
            line(display, right - 3, top + half, right - 1, top + half);
            line(display, right - 3, bottom - half, right - 1, bottom - half);
        }
        // Across the width only the right end carries marks, so half a zone is enough room.
        if (width > cornerZoneWidth() / 2) {
            const int32_t x = right - cornerZoneWidth() / 2;
            line(display, x, top + 1, x, top + 3);
            line(display, x, bottom - 3, x, bottom - 1);
        }
    }
    // Undoes the pushes in reverse order. The face pen is a local object and must be off the
    // display before it goes out of scope.
    display.popPen();
    display.popBrush();
    display.popPen();
}

// The position is given by the left and bottom edges. A null bitmapDisplay means that one is made
// here for the single copy.
void cObject::drawCached(zDisplay* bitmapDisplay, const cDrawInfo& info, int32_t left, int32_t bottom, int32_t width,
                         int32_t height) {
    zDisplay* target = info.doc ? info.doc->currentDisplay : nullptr;
    if (!target) return;
    const int32_t right = left + width, top = bottom - height;
    // Edges that just touch still pass; the copy below then drops out on a zero width or height,
    // but the frame is drawn.
    if (left > info.areaRight || right < info.areaLeft || top > info.areaBottom || bottom < info.areaTop) return;
    if (bitmap_) {
        zDisplay* source = bitmapDisplay;
        zBitmapDisplay* made = nullptr;
        // made stays null when the caller supplied the display, so the delete below never frees
        // the caller's.
        if (!source) source = made = new zBitmapDisplay(*bitmap_, target);
        const int32_t dx = left > info.areaLeft ? left : info.areaLeft;
        const int32_t sx = info.areaLeft > left ? info.areaLeft - left : 0;
        const int32_t dy = top > info.areaTop ? top : info.areaTop;
        const int32_t sy = info.areaTop > top ? info.areaTop - top : 0;
        // With left 10, width 100 and an area from 40 to 80, dx is 40, sx is 30 and w is 80 - 40 =
        // 40. If the area reached to 200, w would be 100 - 30 = 70.
        const int32_t w = info.areaRight >= right ? width - sx : info.areaRight - dx;
        const int32_t h = info.areaBottom >= bottom ? height - sy : info.areaBottom - dy;
        if (w > 0 && h > 0) target->bitBlt(dx, dy, w, h, *source, sx, sy, zGdi::srcCopy);
        delete made;
    }
    // The frame gets the whole rectangle, not the clipped part, and is drawn even when there is no
    // bitmap.
    drawSelectionFrame(*target, left, right, top, bottom, width, height);
}

int32_t cObject::writeRtfPicture(cTape& out, const zMetafilePict& picture, int32_t goalWidth, int32_t goalHeight,
                                 int32_t scaleX, int32_t scaleY) {
    const uint32_t n = picture.metafile.size();
    // Both answers of 0 come before the first byte is written, so a caller can still put other
    // text in the picture's place.
    if (n == 0) return 0;
    auto* bits = static_cast<uint8_t*>(globalAlloc(n, false));
    if (!bits) return 0;
    std::memcpy(bits, picture.metafile.bits(), n);
    char b[96];
    int len = std::snprintf(b, sizeof b, "{\\pict\\wmetafile%d\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d",
                            int(picture.mapMode), int(picture.xExt), int(picture.yExt), int(goalWidth),
                            int(goalHeight));
    out.write(b, size_t(len));
    // 100 percent is the RTF default and needs no control word.
    if (scaleX != 100) out.write(b, size_t(std::snprintf(b, sizeof b, "\\picscalex%d", int(scaleX))));
    if (scaleY != 100) out.write(b, size_t(std::snprintf(b, sizeof b, "\\picscaley%d", int(scaleY))));
    // Lines of 127 bytes, each opened by a line feed.
    static const char digits[] = "0123456789abcdef";
    char hex[1 + 2 * 127];
    for (uint32_t i = 0; i < n; i += 127) {
        // 300 bytes make lines of 127, 127 and 46.
        const uint32_t k = n - i < 127 ? n - i : 127;
        hex[0] = '\n';
        for (uint32_t j = 0; j < k; ++j) {
            // The high half of the byte comes first: 0xB4 is written as "b4".
            hex[1 + 2 * j] = digits[bits[i + j] >> 4];
            hex[2 + 2 * j] = digits[bits[i + j] & 15];
        }
        out.write(hex, 1 + 2 * size_t(k));
    }
    out.write("}", 1);
    globalFree(bits);
    return 1;
}

int32_t cObject::writeDrawnRtfPicture(cTape& out, cDocInfo* doc, const char* failure) {
    constexpr double twipsPerMm = 1440.0 / 25.4;
    zDisplay* screen = doc ? doc->screenDisplay : nullptr;
    // The object's size in millimetres is needed twice: in twips for drawing and for the RTF goal
    // size, and in hundredths of a millimetre for the metafile's frame. 25.4 mm are 1440 twips or
    // 2540 hundredths.
    const int32_t w = objectPictureLength(width() * twipsPerMm), h = objectPictureLength(height() * twipsPerMm);
    const int32_t w100 = objectPictureLength(width() * 100), h100 = objectPictureLength(height() * 100);
    // The 7 extra hundredths of a millimetre match the 4 extra twips of the window extent below.
    auto* meta = new (std::nothrow) zMetafileDisplay(screen, zRect{0, 0, w100 + 7, h100 + 7});
    if (!meta || !doc) {
        delete meta;
        out.write(failure, std::strlen(failure));
        // The answer tells the tape's status, so a failure text that was written well counts as
        // success.
        return out.good();
    }
    zDisplay* savedDisplay = doc->currentDisplay;
    const double savedH = doc->hScale, savedV = doc->vScale;
    doc->currentDisplay = meta;
    // With these scales a millimetre is drawn as its number of twips, the unit of w, h and the
    // window extent.
    doc->hScale = doc->vScale = twipsPerMm;
    meta->lock();
    if (screen) screen->lock();
    meta->setWindowExt(w + 4, h + 4);
    cDrawInfo info;
    info.doc = doc;
    // The offset of 2 splits the 4 extra units into a margin on both sides.
    draw(2, h + 2, w, h, 0, info, 0);
    meta->unlock();
    if (screen) screen->unlock();
    zMetafilePict picture;
    const bool closed = meta->close(picture);
    // A picture that did not close is not written. The failure text goes out as it stands, so it
    // must already be valid RTF.
    if (!closed || !writeRtfPicture(out, picture, w + 4, h + 4, 100, 100)) out.write(failure, std::strlen(failure));
    // The document is restored before meta is deleted, so it never points at a display that is
    // gone.
    doc->currentDisplay = savedDisplay;
    doc->hScale = savedH;
    doc->vScale = savedV;
    delete meta;
    return out.good();
}
