// Arrows that stretch to their label, set small over or under them, and single or double
// rules over and under a box.
#include "equation/eqTemplateKit.h"

namespace eqTem {
namespace {
constexpr int symbolFont = 2, overArrow = 26;
constexpr uint8_t leftArrow = 172, rightArrow = 174, extender = 190;
// These are 172 and 174 read as signed bytes: 172 - 256 = -84 and 174 - 256 = -82.
constexpr int8_t leftParameter = -84, rightParameter = -82;
}  // namespace

// The label's width sets the arrow's length, and out then carries it to arrowDraw through the
// group's edges. Without a label, out is left unchanged.
void arrowLayout(int id, int8_t, cEqGroup* g, cEqWriter& w, int level, cEqRect& out) {
    cEqGroup* b = box(g, 0);
    if (!b) return;
    b->layout(w);
    const int A = w.axisHeight(level), O = w.opSpacePixels(level);
    const int s = w.toPixels(level, w.spacing.arrowSpace), lw = width(b);
    // Must come after the label's layout and before the metrics and advances are read, as those
    // belong to the font selected last.
    w.selectFont(level, symbolFont, 100, 255);
    const zTextMetrics& tm = w.metrics();
    if (id == overArrow) {
        bottomTo(b, A - w.toPixels(level, w.spacing.fractionGap));
        // The length has a floor of one arrow glyph. Label 40, s 6, glyph 30 and O 3 give e = 52,
        // a box 58 wide and a label shift of 9.
        const int e = std::max(lw + 2 * s, w.advance(leftArrow));
        b->shiftX((e + 2 * O - lw) / 2);
        out = {0, b->top, e + 2 * O, tm.descent};
    } else {
        const int ascent = tm.ascent;
        topTo(b, A + 2 * w.toPixels(level, w.spacing.limitGap));
        const int right = 2 * s + lw + 2 * O;
        b->shiftX((right - lw) / 2);
        out = {0, -ascent, right, b->bottom};
    }
}

void arrowDraw(int, int8_t parameter, cEqGroup* g, cEqWriter& w, int level, int baseline) {
    drawBoxes(g, w);
    // Selected after the boxes are drawn, so a font they leave behind does not reach the arrow.
    w.selectFont(level, symbolFont, 100, 255);
    const int O = w.opSpacePixels(level);
    int x = g->left + O, e = g->right - O;
    const int y = baseline - w.metrics().ascent;
    // An extender narrower than a pixel (no Symbol font) draws no extension.
    const int u = w.advance(extender);
    if (parameter == leftParameter) {
        w.glyphAt(x, y, leftArrow);
        const int h = w.advance(leftArrow);
        // Fills from the right end back to the head, and the last piece may run into the head.
        // With x 0, h 10, e 35 and u 10, pieces go to 25, 15 and 5.
        while (u >= 1 && x + h < e) {
            e -= u;
            w.glyphAt(e, y, extender);
        }
    } else if (parameter == rightParameter) {
        const int h = w.advance(rightArrow);
        w.glyphAt(e - h, y, rightArrow);
        // Here the filling runs towards the head, whose left edge is e - h; the last piece may
        // overlap it.
        for (; u >= 1 && x < e - h; x += u) w.glyphAt(x, y, extender);
    } else {
        // Any other parameter gets a head at both ends, with the extenders between them.
        const int h = w.advance(rightArrow);
        w.glyphAt(x, y, leftArrow);
        w.glyphAt(e - h, y, rightArrow);
        x += w.advance(leftArrow);
        for (; u >= 1 && x < e - h; x += u) w.glyphAt(x, y, extender);
    }
}

void linesLayout(int, int8_t parameter, cEqGroup* g, cEqWriter& w, int level, cEqRect& out) {
    cEqGroup* c = box(g, 0);
    if (!c) return;
    c->layout(w);
    // The high four bits choose the rules above, the low four those below: 0x12 is one above and
    // two below. The cast keeps a negative parameter from giving a negative kind.
    const int overKind = uint8_t(parameter) >> 4, underKind = uint8_t(parameter) & 15;
    const cEqSpacing& sp = w.spacing;
    out = {c->left, c->top, c->right, c->bottom};
    // The box grows by the room for the rules, because linesDraw places them from the group's top
    // and bottom edges.
    if (overKind == 1) out.top -= w.toPixels(level, sp.barGap);
    else if (overKind == 2) out.top -= w.toPixels(level, sp.barGap + sp.barGap3);
    if (underKind == 1) out.bottom += w.toPixels(level, sp.barGap2);
    else if (underKind == 2) out.bottom += w.toPixels(level, sp.barGap2 + sp.barGap3);
}

void linesDraw(int, int8_t parameter, cEqGroup* g, cEqWriter& w, int level, int) {
    drawBoxes(g, w);
    const int pen = std::max(1, w.toPixels(level, w.spacing.lineWeight - 2));
    const int gap3 = w.toPixels(level, w.spacing.barGap3);
    const int p = uint8_t(parameter), overKind = p >> 4, underKind = p & 15;
    auto rule = [&](int y) { w.line(g->left, y, g->right, y, pen); };
    // True for each nonzero overKind, so a double rule gets its outer line here and its inner one,
    // gap3 lower, from the next test.
    if (p >= 16) rule(g->top);
    if (overKind == 2) rule(g->top + gap3);
    if (underKind == 2) {
        rule(g->bottom);
        // The second rule lies inside the box, gap3 above the outer one.
        rule(g->bottom - gap3);
    } else if (underKind == 1) {
        rule(g->bottom);
    }
}
}  // namespace eqTem
