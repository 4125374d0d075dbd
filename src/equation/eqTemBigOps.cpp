// Sums, products and integrals with their limits, rows of integral signs and contour
// integrals: the glyph's ink centred on the math axis, limits under, over or beside it.
#include "equation/eqTemplateKit.h"
#include "platform/gdi/zDisplay.h"

namespace eqTem {
namespace {
// Measuring and drawing share this percentage; if they differed, the limits would be placed for a
// sign of another size.
constexpr int symbolFont = 2, opPercent = 150;
constexpr uint8_t integralGlyph = 242;
constexpr int8_t integralParameter = -14;  // 242 read as a signed byte
// Ids from firstRow on draw a row of integral signs; those from firstContour to lastContour add an
// ellipse across it.
constexpr int firstRow = 18, firstContour = 23, lastContour = 25;

// The glyph's ink and the measures every layout of the family takes from it.
struct opMetrics {
    uint8_t glyph;
    int n;             // signs in a row (1 for a single glyph)
    bool integral;
    // l, t, r and b are the ink's edges as measured, w its width; tc and bc are its top and bottom
    // after centring on the axis A.
    int A, G, l, t, r, b, tc, bc, w;
    int Wn, W1, f;     // the row's advance, one sign's, and its effective width
};

// Called by both layout and draw with the same arguments, so the two work from the same numbers.
// It leaves the enlarged Symbol font selected.
opMetrics measure(int id, int8_t parameter, cEqWriter& w, int level) {
    opMetrics m;
    const bool row = id >= firstRow;
    m.glyph = row ? integralGlyph : uint8_t(parameter);
    // In a row the parameter is the number of signs. The upper bound matches the ten-entry arrays,
    // and the lower one keeps the division by n in bigOpDraw valid.
    m.n = row ? std::clamp<int>(parameter, 1, 10) : 1;
    m.integral = row || parameter == integralParameter;
    m.A = w.axisHeight(level);
    m.G = w.toPixels(level, w.spacing.opLimitGap);
    cEqRect ink;
    w.glyphInk(m.glyph, level, ink);
    m.l = ink.left, m.t = ink.top, m.r = ink.right, m.b = ink.bottom;
    // With t -30, b 10 and A -8, the ink's middle is -10, so tc is -28 and bc 12, whose middle is
    // -8.
    m.tc = m.t + m.A - (m.t + m.b) / 2;
    m.bc = m.b + m.A - (m.t + m.b) / 2;
    m.w = m.r - m.l;
    w.selectFont(level, symbolFont, opPercent, 255);
    const uint8_t signs[10] = {m.glyph, m.glyph, m.glyph, m.glyph, m.glyph, m.glyph, m.glyph, m.glyph, m.glyph, m.glyph};
    m.Wn = w.extent(signs, m.n);
    m.W1 = w.advance(m.glyph);
    // The last sign's advance is replaced by its ink width: three signs of advance 20 and ink 14
    // give 60 - 20 + 14 = 54.
    m.f = m.Wn - m.W1 + m.w;
    return m;
}

// A limit set as a subscript: its top below the ink but never above the axis.
void placeSubLimit(const opMetrics& m, cEqGroup* q) {
    // A third of the limit hangs below the ink: with bc 20 and height 15 it runs from 10 to 25. At
    // height 60 the top would be -20, and an axis at -8 stops it there.
    int top = m.bc - height(q) * 2 / 3;
    if (top < m.A) top = m.A;
    topTo(q, top);
}
// A superscript limit: its bottom above the ink top but never below the axis.
void placeSuperLimit(const opMetrics& m, cEqGroup* s) {
    int bottom = m.tc + height(s) * 2 / 3;
    if (bottom > m.A) bottom = m.A;
    bottomTo(s, bottom);
}
}  // namespace

// The id decides which child is the body and which are limits: the body is box 0 without an upper
// limit and box 1 with one. A missing child ends the layout with out and the stored offset
// untouched.
void bigOpLayout(int id, int8_t parameter, cEqGroup* g, cEqWriter& w, int level, cEqRect& out) {
    const opMetrics m = measure(id, parameter, w, level);
    const int limitGap = w.toPixels(level, w.spacing.limitGap), limitGap2 = w.toPixels(level, w.spacing.limitGap2);
    const int gap = m.integral ? m.G : 2 * m.G;
    cEqGroup* b0 = box(g, 0);
    cEqGroup* b1 = box(g, 1);
    cEqGroup* b2 = box(g, 2);
    // Taking off the ink's left bearing makes the ink, not the glyph's origin, start at the
    // group's left edge.
    int stored = -m.l;
    switch (id) {
    case 13: {
        if (!b0) return;
        b0->layout(w);
        b0->shiftX(m.w + gap);
        out = {0, std::min(m.tc - 1, b0->top), b0->right, std::max(m.bc + 1, b0->bottom)};
        break;
    }
    case 14: case 19: case 24: {
        if (!b0 || !b1) return;
        cEqGroup* p = b0;
        cEqGroup* q = b1;
        q->layout(w);
        p->layout(w);
        topTo(q, m.bc + limitGap);
        const int wide = id == 14 ? m.w : m.f;
        const int mq = width(q);
        int o = 0;
        // A limit wider than the sign stays at 0 and the sign moves: widths 50 and 20 give o = 15
        // and e = 35. Otherwise the limit is centred, and under an integral shifted a quarter of
        // the ink further left.
        if (wide < mq) o = (mq - wide) / 2;
        else q->shiftX((wide - mq) / 2 - (m.integral ? m.w / 4 : 0));
        const int e = o + wide;
        int right;
        const bool clear = id == 14 ? e >= mq : mq < e;
        // The body may stand next to the sign if the limit does not stick out past it, or if the
        // body ends above the limit. Otherwise it has to start to the right of the limit.
        if (clear || p->bottom < q->top) {
            p->shiftX(e + (id == 14 ? gap : m.G));
            right = std::max(p->right, q->right);
        } else {
            p->shiftX(mq + m.G);
            right = p->right;
        }
        out = {0, std::min(m.tc, p->top), right, std::max(p->bottom, q->bottom)};
        stored = o - m.l;
        break;
    }
    case 15: case 20: case 25: {
        if (!b0 || !b1) return;
        cEqGroup* p = b0;
        cEqGroup* q = b1;
        q->layout(w);
        p->layout(w);
        placeSubLimit(m, q);
        // Under an integral the limit starts from the middle of the ink, while other signs keep it
        // clear of their full width.
        if (id == 15) q->shiftX(m.integral ? m.w / 2 + m.G : m.w + m.G / 2);
        else q->shiftX(m.G + m.Wn - m.W1 + m.w / 2);
        // Uses the limit's right edge after its shift, so the limit has to be placed first.
        p->shiftX(q->right + m.G);
        out = {0, std::min(m.tc, p->top), p->right, std::max(p->bottom, q->bottom)};
        break;
    }
    case 16: case 21: {
        if (!b0 || !b1 || !b2) return;
        cEqGroup* u = b0;
        cEqGroup* p = b1;
        cEqGroup* v = b2;
        u->layout(w);
        v->layout(w);
        p->layout(w);
        bottomTo(u, m.tc - limitGap2);
        topTo(v, m.bc + limitGap);
        const int wide = id == 16 ? m.w : m.Wn;
        const int W = std::max({width(u), width(v), wide});
        const int quarter = m.integral ? m.w / 4 : 0;
        // Beside an integral sign the upper limit leans right and the lower one left by a quarter
        // of the ink. The widest item defines W and is not moved here.
        if (width(u) < W) u->shiftX((W - width(u)) / 2 + quarter);
        if (width(v) < W) v->shiftX((W - width(v)) / 2 - quarter);
        const int o = wide < W ? W / 2 - wide / 2 : 0, e = o + wide;
        const bool clear = id == 16 ? e >= W : W < e;
        int right;
        // A body that fits in height between the two limits may slide in beside the sign, even
        // when a limit is wider.
        if (clear || (u->bottom < p->top && p->bottom < v->top)) {
            p->shiftX(e + (id == 16 ? gap : m.G));
            right = std::max({p->right, u->right, v->right});
        } else {
            p->shiftX(W + m.G);
            right = p->right;
        }
        out = {0, std::min(u->top, p->top), right, std::max(p->bottom, v->bottom)};
        stored = o - m.l;
        break;
    }
    case 17: case 22: {
        if (!b0 || !b1 || !b2) return;
        cEqGroup* s = b0;
        cEqGroup* p = b1;
        cEqGroup* q = b2;
        s->layout(w);
        q->layout(w);
        p->layout(w);
        placeSuperLimit(m, s);
        placeSubLimit(m, q);
        if (id == 22) {
            s->shiftX(m.f + m.G);
            q->shiftX(m.f + m.G - m.w / 2);
        } else if (m.integral) {
            s->shiftX(m.w + m.G);
            q->shiftX(m.w / 2 + m.G);
        } else {
            s->shiftX(m.w + m.G / 2);
            q->shiftX(m.w + m.G / 2);
        }
        // The body clears whichever limit reaches further right, so both must have been shifted
        // already.
        p->shiftX(std::max(s->right, q->right) + m.G);
        out = {0, std::min(s->top, p->top), p->right, std::max(p->bottom, q->bottom)};
        break;
    }
    case 18: case 23: {
        if (!b0) return;
        b0->layout(w);
        b0->shiftX(m.f + m.G);
        out = {0, std::min(m.tc, b0->top), b0->right, std::max(m.bc, b0->bottom)};
        break;
    }
    default: return;
    }
    // bigOpDraw reads this back as the x of the first glyph relative to the group's left edge.
    storeOffset(w, g, stored);
}

void bigOpDraw(int id, int8_t parameter, cEqGroup* g, cEqWriter& w, int level, int baseline) {
    const opMetrics m = measure(id, parameter, w, level);
    drawBoxes(g, w);
    // Selected again because measure's choice may not outlast the drawing of the boxes.
    w.selectFont(level, symbolFont, opPercent, 255);
    const int ascent = w.metrics().ascent;
    const uint8_t signs[10] = {m.glyph, m.glyph, m.glyph, m.glyph, m.glyph, m.glyph, m.glyph, m.glyph, m.glyph, m.glyph};
    // Shifts the text cell so that the ink's middle lands on the axis, the same centring that gave
    // tc and bc.
    const int y = baseline + m.A - ascent - (m.t + m.b) / 2;
    w.drawDisplay->textOut(g->left + storedOffset(w, g), y, reinterpret_cast<const char*>(signs), m.n);
    if (id < firstContour || id > lastContour) return;
    const int p = std::max(1, w.toPixels(level, w.spacing.lineWeight - 2));
    // d is the row's whole advance and s one sign's share. The first contour id leaves room for
    // the pen; the others use nine tenths, so s 20 gives c 18.
    const int d = m.Wn, s = d / m.n, c = id == firstContour ? s - p : s * 9 / 10;
    const int top = baseline + m.A - c / 2;
    zPen pen(zGdi::psSolid, p, w.drawDisplay->textColor());
    w.drawDisplay->pushPen(&pen);
    // The hollow brush keeps the signs, already drawn, visible inside the ellipse.
    w.drawDisplay->pushBrush(zBrush::stockHollow());
    // The height is c and the width d - s + c: one sign gets a circle, three signs of 20 with c 18
    // an ellipse from 2 to 60.
    w.drawDisplay->ellipse({g->left + s - c, top, g->left + d, top + c});
    w.drawDisplay->popBrush();
    w.drawDisplay->popPen();
}
}  // namespace eqTem
