// The block-glyph strip: its painting and the shared instance.
#include "shell/cBlockDisp.h"

#include "platform/gdi/zBrush.h"
#include "platform/gdi/zPen.h"

namespace {
// Paints the block-marker glyphs once into an off-screen bitmap, from which copyTo blits cells.
// Building a cBlockDisp paints it straight away, and setColors paints it again over the same
// bitmap. cSharedBlockGlyphs owns the current strip and replaces the whole object on rebuild, so a
// pointer taken from strip() or blockGlyphs() is dead after the next rebuild or reset.
bool sameRgb(zColor a, zColor b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

struct pathDrawer {
    zDisplay& d;
    void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        d.moveTo(x0, y0);
        d.lineTo(x1, y1);
    }
    void path(std::initializer_list<zPoint> points) const {
        auto it = points.begin();
        d.moveTo(it->x, it->y);
        for (++it; it != points.end(); ++it) d.lineTo(it->x, it->y);
    }
};
}  // namespace

// A width of zero or less asks for an empty bitmap; isValid() then fails and painting is skipped.
cBlockDisp::cBlockDisp(const zDisplay* display, int32_t w, int32_t h, zColor outlineColor, zColor background,
                       zColor highlightLine, zColor highlightFill)
    : cBlockDispBitmap(w > 0 ? cellCount * w : 0, h), zBitmapDisplay(cBlockDispBitmap::cells, display),
      outlineColor_(outlineColor), background_(background), highlightLine_(highlightLine),
      highlightFill_(highlightFill), glyphWidth_(w), glyphHeight_(h) {
    if (isValid()) paint(*this);
    selectBrush(zBrush::stockHollow());
    selectPen(zPen::stockNull());
}

void cBlockDisp::setColors(zColor background, zColor highlightLine, zColor highlightFill) {
    if (sameRgb(background, background_)) return;
    background_ = background;
    highlightLine_ = highlightLine;
    highlightFill_ = highlightFill;
    if (isValid()) paint(*this);
}

bool cBlockDisp::copyTo(zDisplay& target, int32_t x, int32_t y, int32_t width, int32_t height, int32_t sourceX,
                        int32_t sourceY) {
    return isValid() && target.bitBlt(x, y, width, height, *this, sourceX, sourceY, zGdi::srcCopy);
}

// Cell n starts at x = n * w. With w = 8 the highlighted set starts at 40 and the arrow cell at
// 80.
void cBlockDisp::paint(zDisplay& d) const {
    const int32_t w = glyphWidth_, h = glyphHeight_, y = h / 2;
    d.fillRect({0, 0, 6 * w, h}, zBrush(background_));
    // Overwrites cell 5 of the first fill; the right edge, 12 * w, lies one cell past the strip.
    d.fillRect({5 * w, 0, 12 * w, h}, zBrush(highlightFill_));

    zColor outline = outlineColor_;
    // An outline in the background's colour would vanish, so it becomes mid grey, or black when
    // the background is that grey itself.
    if (sameRgb(outline, background_))
        outline = sameRgb(background_, zRgb(128, 128, 128)) ? zRgb(0, 0, 0) : zRgb(128, 128, 128);
    zPen outlinePen(zGdi::psSolid, 1, outline), highlightPen(zGdi::psSolid, 1, highlightLine_);
    const pathDrawer p{d};
    zPen* previous = d.selectPen(&outlinePen);
    for (int32_t g : {0, 5 * w}) {
        if (g) d.selectPen(&highlightPen);
        p.line(g + 2, 0, g + 2, h);
        p.path({{g + 2 * w - 2, 0}, {g + w + 2, 0}, {g + w + 2, h}});
        p.path({{g + 3 * w - 2, 0}, {g + 2 * w + 2, 0}, {g + 2 * w + 2, h - 1}, {g + 3 * w - 1, h - 1}});
        p.line(g + 2 * w + 2, y, g + 3 * w - 1, y);
        p.path({{g + 4 * w - 2, 0}, {g + 3 * w + 2, 0}, {g + 3 * w + 2, h - 1}, {g + 4 * w - 1, h - 1}});
        p.path({{g + 4 * w + 2, 0}, {g + 4 * w + 2, h - 1}, {g + 5 * w - 1, h - 1}});
    }
    // With w = 8 and h = 16 the shaft runs from (86, 5) down to (86, 9) and left to x = 80; the
    // three verticals form the head, centred on row 9.
    const int32_t x0 = 10 * w;
    p.path({{11 * w - 2, y - 3}, {11 * w - 2, y + 1}, {x0, y + 1}});
    p.line(x0, y + 1, x0, y + 2);
    p.line(x0 + 1, y, x0 + 1, y + 3);
    p.line(x0 + 2, y - 1, x0 + 2, y + 4);
    // The local pens die on return, so the earlier pen must be selected again first.
    d.selectPen(previous);
}

int32_t cSharedBlockGlyphs::rebuild(int32_t cellWidth, int32_t cellHeight, zColor marker, zColor background,
                                    zColor selectedText, zColor selection) {
    // The old strip goes first, so a failed build leaves none and answers 0.
    strip_.reset();
    auto s = std::make_unique<cBlockDisp>(display_, cellWidth, cellHeight, marker, background, selectedText, selection);
    if (s->isValid()) strip_ = std::move(s);
    return strip_ ? 1 : 0;
}

cSharedBlockGlyphs& sharedBlockGlyphs() {
    static cSharedBlockGlyphs shared;
    return shared;
}
