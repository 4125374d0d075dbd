// Fences and bra-kets: delimiters that grow with their content, small ones from the text
// font, tall ones built from the Symbol font's bracket pieces or drawn as strokes.
#include "equation/eqTemplateKit.h"
#include "platform/font/zFont.h"
#include "platform/gdi/zDisplay.h"

namespace eqTem {
namespace {
constexpr int symbolFont = 2;
// small is taken from the text font, the other codes from Symbol. mid is 0 where there is no
// middle piece, and widthGlyph is the piece whose advance stands for the tall form's width.
struct pieces {
    uint8_t small, top, ext, mid, bottom, widthGlyph;
};
// Kinds 1 to 3 (parentheses, brackets, braces), left and right.
constexpr pieces leftPieces[3] = {{40, 230, 231, 0, 232, 231}, {91, 233, 234, 0, 235, 234}, {123, 236, 239, 237, 238, 237}};
constexpr pieces rightPieces[3] = {{41, 246, 247, 0, 248, 247}, {93, 249, 250, 0, 251, 250}, {125, 252, 239, 253, 254, 253}};

struct fenceMetrics {
    int G, E, A, W, H;
};
// Leaves the Symbol font selected at 100 percent, so callers needing another font must select it
// afterwards.
fenceMetrics metricsAt(cEqWriter& w, int level) {
    fenceMetrics m;
    m.G = w.toPixels(level, w.spacing.fenceGap);
    m.E = w.toPixels(level, w.spacing.fenceExtra);
    m.A = w.axisHeight(level);
    m.W = std::max(1, w.toPixels(level, w.spacing.lineWeight - 2));
    w.selectFont(level, symbolFont, 100, 255);
    m.H = w.metrics().height;
    return m;
}

// Lengthens the shorter side so that the box is symmetric about the axis.
void symmetric(int A, int& top, int& bottom) {
    const int above = A - top, below = bottom - A;
    // With A -8, top -40 and bottom 10, the sides are 32 and 18, so bottom moves to 24. The box
    // grows and does not shrink.
    if (above < below) top = A - below;
    else bottom = A + above;
}

// The last argument differs on a printer from the one metricsAt uses, so fenceDraw reads the
// height again after this call.
void selectSymbol(cEqWriter& w, int level) {
    w.selectFont(level, symbolFont, 100, w.measureDisplay->kind() == zDisplay::kindPrinter ? 223 : 255);
}

// A tall delimiter from pieces in the current Symbol font: top, extensions, bottom, and for
// braces the middle piece on the axis. Returns the width of the last piece drawn.
void tallDelimiter(cEqWriter& w, int x, int top, int bottom, int a, int H, const pieces& p, bool braces) {
    w.glyphAt(x, top, p.top);
    int lastW = w.advance(p.top);
    // Pieces advance by three quarters of their height and so overlap by a quarter, which leaves
    // no breaks in the stroke.
    const int s = H * 3 / 4;
    int y = top + s;
    const int e = bottom - s;
    // Braces need more than one step of free room before extensions start, since their middle
    // piece covers part of the height.
    const bool start = braces ? s < e - y : y < e;
    // A step below one pixel (no Symbol font) would never end.
    if (start && s >= 1) {
        w.glyphAt(x, y, p.ext);
        lastW = w.advance(p.ext);
        y += s;
        while (y < e) {
            // The last extension is pulled back to end its step at e. For H 20, top 0 and bottom
            // 100, s is 15 and e 85, and pieces go to 15, 30, 45, 60 and 70.
            if (y + s > e) y = e - s;
            w.glyphAt(x, y, p.ext);
            y += s;
        }
    }
    zBrush* brush = w.drawDisplay->brush();
    // The last piece's cell can hang below e, in that example from 85 to 90. This strip is painted
    // over before the bottom piece is drawn; min and max keep the rectangle upright in either
    // case.
    const int lo = std::min(e, (y - s) + H), hi = std::max(e, (y - s) + H);
    if (brush) w.drawDisplay->fillRect({x, lo, x + lastW, hi}, *brush);
    w.glyphAt(x, bottom - H, p.bottom);
    if (braces) {
        // Clears the extensions around the axis first, so the middle piece does not mix with the
        // straight stroke.
        if (brush) w.drawDisplay->fillRect({x, a - H / 3, x + lastW, a + H / 3}, *brush);
        w.glyphAt(x, a - H / 2, p.mid);
    }
}

// The width fenceLayout reserves on one side. Kinds outside 1 to 6 take no room, and drawDelimiter
// draws nothing for them.
int delimiterWidth(cEqWriter& w, int level, int kind, bool left, bool tall, int h, int H, int E) {
    if (kind >= 1 && kind <= 3) {
        const pieces& p = (left ? leftPieces : rightPieces)[kind - 1];
        if (tall) {
            w.selectFont(level, symbolFont, 100, 255);
            return w.advance(p.widthGlyph);
        }
        // drawDelimiter makes the same choice between 100 and 117 percent; the two must stay alike
        // for the glyph to fit its reserved width.
        w.selectFont(level, 0, H < h ? 117 : 100, 255);
        return w.advance(p.small);
    }
    if (kind == 4) return (h + E) / 8;
    if (kind == 5) return E / 2;
    if (kind == 6) return E / 3;
    return 0;
}

// edge is the outer side of the delimiter, and dir points from it towards the content. The Symbol
// font must be selected on entry, because the tall branch uses the current font.
void drawDelimiter(cEqWriter& w, int level, int kind, bool left, int edge, int top, int bottom, int baseline,
                   const fenceMetrics& m) {
    const int h = bottom - top, a = baseline + m.A, H = m.H;
    const int dir = left ? 1 : -1;
    if (kind >= 1 && kind <= 3) {
        const pieces& p = (left ? leftPieces : rightPieces)[kind - 1];
        // With H 24 the limit is 32: a box 32 high still takes the text glyph, one of 33 is built
        // from pieces.
        if (H * 4 / 3 < h) {
            const int x = left ? edge : edge - w.advance(p.widthGlyph);
            tallDelimiter(w, x, top, bottom, a, H, p, kind == 3);
        } else {
            w.selectFont(level, 0, H < h ? 117 : 100, 255);
            const int x = left ? edge : edge - w.advance(p.small);
            w.glyphAt(x, baseline - w.metrics().ascent, p.small);
        }
    } else if (kind == 4) {
        // Both strokes start at the point on the axis and run h / 8 inwards, stopping half a gap
        // short of the box's top and bottom.
        w.line(edge, a, edge + dir * (h / 8), top + m.G / 2, m.W);
        w.line(edge, a, edge + dir * (h / 8), bottom - m.G / 2, m.W);
    } else if (kind == 5 || kind == 6) {
        // Half the pen's width inwards, so that the stroke does not stick out of the box.
        const int x = edge + dir * (m.W / 2);
        w.line(x, top + m.G / 2, x, bottom - m.G / 2, m.W);
        if (kind == 5) w.line(x + dir * (H / 10), top + m.G / 2, x + dir * (H / 10), bottom - m.G / 2, m.W);
    }
}
}  // namespace

void fenceLayout(int, int8_t parameter, cEqGroup* g, cEqWriter& w, int level, cEqRect& out) {
    cEqGroup* b = box(g, 0);
    if (!b) return;
    b->layout(w);
    const fenceMetrics m = metricsAt(w, level);
    // The high four bits are the left kind, the low four the right: 0x13 is a parenthesis on the
    // left and a brace on the right.
    const int lk = (uint8_t(parameter) >> 4) & 15, rk = uint8_t(parameter) & 15;
    int top = b->top - m.G / 2, bottom = b->bottom + m.G / 2;
    auto centres = [](int k) { return k == 1 || k == 3 || k == 4; };
    // These kinds have their middle or point on the axis. One of them on either side makes the
    // whole box symmetric, as both delimiters share its height.
    if (centres(lk) || centres(rk)) symmetric(m.A, top, bottom);
    const int h = bottom - top;
    const bool tall = m.H * 4 / 3 < h;
    const int lw = delimiterWidth(w, level, lk, true, tall, h, m.H, m.E);
    const int rw = delimiterWidth(w, level, rk, false, tall, h, m.H, m.E);
    // Kept from before the shift, because lw is added to it again in out.
    const int contentRight = b->right;
    b->shiftX(lw);
    out = {0, top, contentRight + lw + rw, bottom};
}

void fenceDraw(int, int8_t parameter, cEqGroup* g, cEqWriter& w, int level, int baseline) {
    fenceMetrics m = metricsAt(w, level);
    selectSymbol(w, level);
    m.H = w.metrics().height;
    const int lk = (uint8_t(parameter) >> 4) & 15, rk = uint8_t(parameter) & 15;
    drawDelimiter(w, level, lk, true, g->left, g->top, g->bottom, baseline, m);
    if (cEqGroup* b = box(g, 0)) b->draw(w);
    // The content may have selected other fonts, and the right delimiter needs Symbol again.
    selectSymbol(w, level);
    drawDelimiter(w, level, rk, false, g->right, g->top, g->bottom, baseline, m);
}

void braKetLayout(int, int8_t parameter, cEqGroup* g, cEqWriter& w, int level, cEqRect& out) {
    cEqGroup* b0 = box(g, 0);
    cEqGroup* b1 = box(g, 1);
    if (!b0 || !b1) return;
    b0->layout(w);
    b1->layout(w);
    const fenceMetrics m = metricsAt(w, level);
    // The gap is added at the bottom only; symmetric then lengthens whichever side is shorter.
    int top = std::min(b0->top, b1->top), bottom = std::max(b0->bottom, b1->bottom) + m.G;
    symmetric(m.A, top, bottom);
    const int h = bottom - top;
    int bracket;
    if (parameter == 1) {
        bracket = (h + m.E) / 8;
    } else {
        w.selectFont(level, 0, 117, 255);
        const int F = w.metrics().height;
        if (F * 5 / 4 < h) {
            w.selectFont(level, symbolFont, 100, 255);
            bracket = w.advance(231);
        } else {
            w.selectFont(level, 0, h < F ? 100 : 117, 255);
            bracket = w.advance('(');
        }
    }
    b0->shiftX(bracket);
    // Taking off b1->left makes the second box start exactly E after the first, whatever its own
    // left edge. b0->right already includes the bracket.
    b1->shiftX(b0->right + m.E - b1->left);
    out = {0, top, width(b0) + width(b1) + 2 * bracket + m.E, bottom};
}

void braKetDraw(int, int8_t parameter, cEqGroup* g, cEqWriter& w, int level, int baseline) {
    cEqGroup* b0 = box(g, 0);
    if (!b0) return;
    drawBoxes(g, w);
    const fenceMetrics m = metricsAt(w, level);
    int top = g->top, bottom = g->bottom;
    const int left = g->left, right = g->right, h = bottom - top, a = baseline + m.A;
    if (parameter == 1) {
        const int c = m.G / 2;
        // h was taken before this, so the strokes' sideways reach still follows the full height,
        // as the layout's width did.
        top += c, bottom -= c;
        w.line(left, a, left + h / 8, top, m.W);
        w.line(left, a, left + h / 8, bottom, m.W);
        w.line(right, a, right - h / 8, top, m.W);
        w.line(right, a, right - h / 8, bottom, m.W);
    } else {
        selectSymbol(w, level);
        const int H = w.metrics().height;
        int inset;
        if (H * 4 / 3 < h) {
            const int wr = w.advance(247);
            tallDelimiter(w, left, top, bottom, a, H, leftPieces[0], false);
            tallDelimiter(w, right - wr, top, bottom, a, H, rightPieces[0], false);
            inset = H / 8;
        } else {
            w.selectFont(level, 0, H < h ? 117 : 100, 255);
            const int ascent = w.metrics().ascent;
            w.glyphAt(left, baseline - ascent, '(');
            w.glyphAt(right - w.advance(')'), baseline - ascent, ')');
            inset = H / 4;
        }
        // Shortens only the middle bar; the brackets are already drawn at full height.
        top += inset, bottom -= inset;
    }
    // The layout left E between the two boxes, and the bar stands in the middle of it.
    const int x = b0->right + m.E / 2;
    w.line(x, top, x, bottom, m.W);
}
}  // namespace eqTem
