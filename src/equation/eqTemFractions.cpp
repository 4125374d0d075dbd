// Fractions (stacked with a rule, diagonal, slashed in line) and radicals with an optional
// index, drawn with strokes.
#include "equation/eqTemplateKit.h"

namespace eqTem {
namespace {
// Id 5 scales the fraction's gaps one level deeper. Id 6 has the index as box 0, which moves the
// radicand to box 1.
constexpr int smallFraction = 5, sqrtWithIndex = 6;
}

void fractionLayout(int id, int8_t parameter, cEqGroup* g, cEqWriter& w, int level, cEqRect& out) {
    cEqGroup* n = box(g, 0);
    cEqGroup* d = box(g, 1);
    // Checked before anything is laid out, so another parameter leaves out and the boxes
    // unchanged.
    if (!n || !d || parameter < 1 || parameter > 3) return;
    const int B = level + (id == smallFraction ? 1 : 0);
    n->layout(w);
    d->layout(w);
    const int A = w.axisHeight(level);
    const int gap = w.toPixels(B, w.spacing.fractionGap), g2 = w.toPixels(B, w.spacing.fractionGap2);
    const int g3 = w.toPixels(B, w.spacing.fractionGap3), g4 = w.toPixels(B, w.spacing.fractionGap4);
    if (parameter == 1) {
        bottomTo(n, A - gap);
        topTo(d, A + 2 * gap);
        // The wider part sets the width, with g3 on each side: widths 30 and 50 with g3 4 give W
        // 58 and shifts of 14 and 4.
        const int W = std::max(width(n), width(d)) + 2 * g3;
        n->shiftX((W - width(n)) / 2);
        d->shiftX((W - width(d)) / 2);
        out = {0, n->top, W, d->bottom};
    } else if (parameter == 2) {
        bottomTo(n, A + gap);
        topTo(d, A - gap);
        // X is where the slanted rule crosses the axis. It must clear the numerator (p) and leave
        // room for the rule's lower half (q), which moves half a pixel sideways per pixel down.
        const int p = width(n) + g2 / 2, q = (height(d) - gap) / 2 + g3, X = std::max(p, q);
        const int r = (height(n) - gap) / 2 + g3, D = std::max(width(d) + g2 / 2, r);
        // When the rule's lower half needs more room, the numerator follows it and keeps its
        // distance of g2 / 2.
        if (p < q) n->shiftX(q - p);
        d->shiftX(g2 / 2 + X);
        out = {0, n->top, X + D, d->bottom};
        storeOffset(w, g, X);
    } else {
        const int h = std::max(height(n), height(d));
        // The slash leans a quarter of its height, so h / 4 is added to the gap between the parts.
        d->shiftX(g4 + width(n) + h / 4);
        out = {std::min(n->left, d->left), std::min(n->top, d->top), std::max(n->right, d->right),
               std::max(n->bottom, d->bottom)};
    }
}

void fractionDraw(int id, int8_t parameter, cEqGroup* g, cEqWriter& w, int level, int baseline) {
    cEqGroup* n = box(g, 0);
    if (!n || parameter < 1 || parameter > 3) return;
    drawBoxes(g, w);
    // Has to match B in fractionLayout, or the rules miss the gaps left for them.
    const int B = level + (id == smallFraction ? 1 : 0);
    const int A = w.axisHeight(level);
    if (parameter == 1) {
        const int pen = std::max(1, w.toPixels(level, w.spacing.lineWeight));
        const int c = w.toPixels(B, w.spacing.fractionGap3) + pen / 2;
        w.line(g->left + c, baseline + A, g->right - c, baseline + A, pen);
        return;
    }
    const int pen = std::max(1, w.toPixels(level, w.spacing.lineWeight - 2));
    if (parameter == 2) {
        const int x0 = g->left + storedOffset(w, g), a = baseline + A;
        const int y0 = g->bottom - w.toPixels(B, w.spacing.fractionGap);
        // Sideways reach is half the height on each side of the axis: 40 below puts the lower end
        // at x0 - 21, 30 above the upper end at x0 + 15.
        w.line(x0 - (y0 - a) / 2 - 1, y0, x0 + (a - g->top) / 2, g->top, pen);
    } else {
        const int x = n->right + w.toPixels(B, w.spacing.fractionGap4) / 2;
        w.line(x, g->bottom, x + (g->bottom - g->top) / 4, g->top, pen);
    }
}

void radicalLayout(int id, int8_t, cEqGroup* g, cEqWriter& w, int level, cEqRect& out) {
    cEqGroup* index = id == sqrtWithIndex ? box(g, 0) : nullptr;
    cEqGroup* r = box(g, id == sqrtWithIndex ? 1 : 0);
    if (!r) return;
    if (index) index->layout(w);
    r->layout(w);
    const int E = w.toPixels(level, w.spacing.fenceExtra), gap = w.toPixels(level, w.spacing.fractionGap);
    int top = r->top - 2 * gap;
    const int bottom = r->bottom;
    if (index) {
        // Uses top before the index can raise it. With a height of 100 and E 10, the index ends 46
        // above the bottom.
        bottomTo(index, bottom - (bottom - top) * 9 / 20 - E / 10);
        top = std::min(top, index->top);
    }
    int R = w.toPixels(level, w.spacing.radicalShift);
    // k is the hook's width. With R 32, k is 6 and m 10, so an index 10 wide fits over the hook
    // and moves right by 1.
    const int k = R * 3 / 16;
    int f = 0;
    if (index) {
        const int iw = width(index);
        if (iw / 2 <= k) {
            index->shiftX(k - iw / 2);
        } else {
            const int m = R * 5 / 16;
            // f is how far the sign moves right to make room, and R grows by the same amount. From
            // R 32, an index 30 wide gives f 9 and R 41; one 40 wide gives f 18 and R 50.
            if (R - k - m < iw / 2) {
                f = (iw + m) - R;
                R = iw + m;
            } else {
                f = iw / 2 - k;
                R += f;
            }
        }
    }
    r->shiftX(R + E / 5);
    out = {0, top, R + E / 5 + width(r) + (E / 5) / 2, bottom};
    storeOffset(w, g, f);
}

void radicalDraw(int id, int8_t, cEqGroup* g, cEqWriter& w, int level, int) {
    cEqGroup* r = box(g, id == sqrtWithIndex ? 1 : 0);
    if (!r) return;
    drawBoxes(g, w);
    // This is R without the index's widening; the stored offset in x0 supplies that part, so x0 +
    // R meets the layout's R.
    const int R = w.toPixels(level, w.spacing.radicalShift), gap = w.toPixels(level, w.spacing.fractionGap);
    const int x0 = g->left + storedOffset(w, g);
    const int bottom = g->bottom;
    // Worked out from the radicand, not from g->top, which a high index may have raised above the
    // roof.
    const int t = bottom - height(r) - 2 * gap;
    const int m0 = bottom - (bottom - t) * 9 / 20;
    const int p = std::max(1, w.toPixels(level, 4));
    // The same 3/16 and 5/16 shares as k and m in radicalLayout; R 32 gives a hook of 6 and a foot
    // at 16.
    const int hook = R * 3 / 16, foot = R * 3 / 16 + R * 5 / 16;
    w.line(x0, m0 + hook, x0 + hook, m0 - p / 2, p);
    w.line(x0 + foot, bottom, x0 + R, t, p);
    w.line(x0 + R, t, g->right - p / 2, t, p);
    // The downstroke is nearly twice as thick as the others: p 4 gives 7.
    w.line(x0 + foot - p / 2, bottom, x0 + hook, m0, p * 15 / 8);
}
}  // namespace eqTem
