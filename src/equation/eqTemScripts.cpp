// Sub- and superscripts that attach to what precedes them in the row, and boxes set under,
// over, or under and over a base, all centred. They draw only their boxes.
#include "equation/eqTemplateKit.h"

namespace eqTem {
namespace {
// Sizes and places the argument boxes of the script and limit templates. scriptLayout first lays
// out the boxes an id needs, since placement reads edges that layout sets, then shifts them and
// reports the enclosing rectangle in out. Scripts take their height from the last item recorded in
// the parent row, so that item must be measured before them; the under and over forms go through
// centre and stack on the base's edges. y grows downward.
constexpr int subOrSuper = 8, subSuper = 9, under = 10, over = 11;

// Centres the script on the top of the preceding item, or uses superShift when there is no such
// height, then lifts it if its bottom would fall below A. With lastTop -10 and a script from -6 to
// 2, d is -8 and the bottom lands at -6; were A -7, the shift would be -9.
void placeSuper(cEqWriter& w, cEqGroup* row, cEqGroup* s, int level) {
    const int A = w.axisHeight(level);
    const int d = row && row->lastTop != row->lastBottom ? row->lastTop - (s->top + s->bottom) / 2
                                                          : w.toPixels(level, w.spacing.superShift);
    s->shiftY(d + s->bottom > A ? A - s->bottom : d);
    if (row && row->italicEnd) s->shiftX(w.toPixels(level, w.spacing.scriptGap));
}

void placeSub(cEqWriter& w, cEqGroup* row, cEqGroup* s, int level) {
    const int A = w.axisHeight(level);
    const int d = row && row->lastTop != row->lastBottom ? row->lastBottom - (s->top + s->bottom) / 2
                                                          : w.toPixels(level, w.spacing.subShift);
    s->shiftY(d + s->top < A ? A - s->top : d);
    if (row && row->italicEnd) s->shiftX(w.toPixels(level, w.spacing.scriptGap2));
}

// Each narrower box moves right to centre on the widest; answers the widest width.
int centre(cEqGroup* const* boxes, int n) {
    int W = 0;
    for (int i = 0; i < n; ++i) W = std::max(W, width(boxes[i]));
    // The halving truncates: a box 13 wide under a W of 20 moves by 3.
    for (int i = 0; i < n; ++i)
        if (width(boxes[i]) < W) boxes[i]->shiftX((W - width(boxes[i])) / 2);
    return W;
}
}  // namespace

void scriptLayout(int id, int8_t parameter, cEqGroup* g, cEqWriter& w, int level, cEqRect& out) {
    cEqGroup* a = box(g, 0);
    cEqGroup* b = box(g, 1);
    cEqGroup* c = box(g, 2);
    cEqGroup* row = g->parent;
    const int limitGap = w.toPixels(level, w.spacing.limitGap);
    if (id == subOrSuper) {
        if (!a) return;
        a->layout(w);
        if (parameter == 1) placeSuper(w, row, a, level);
        else placeSub(w, row, a, level);
        out = {0, a->top, a->right, a->bottom};
    } else if (id == subSuper) {
        if (!a || !b) return;
        a->layout(w);
        b->layout(w);
        placeSuper(w, row, a, level);
        placeSub(w, row, b, level);
        out = {0, a->top, std::max(a->right, b->right), b->bottom};
    } else if (id == under) {
        if (!a || !b) return;
        a->layout(w);
        b->layout(w);
        cEqGroup* both[2] = {a, b};
        const int W = centre(both, 2);
        topTo(b, a->bottom + limitGap);
        out = {0, a->top, W, b->bottom};
    } else if (id == over) {
        if (!a || !b) return;
        b->layout(w);
        a->layout(w);
        cEqGroup* both[2] = {a, b};
        const int W = centre(both, 2);
        // The upper box rests directly on the base; limitGap is used only below a base.
        bottomTo(a, b->top);
        out = {0, a->top, W, b->bottom};
    } else {
        if (!a || !b || !c) return;
        b->layout(w);
        a->layout(w);
        c->layout(w);
        cEqGroup* all[3] = {a, b, c};
        const int W = centre(all, 3);
        bottomTo(a, b->top);
        topTo(c, b->bottom + limitGap);
        out = {0, a->top, W, c->bottom};
    }
}

void boxesDraw(int, int8_t, cEqGroup* g, cEqWriter& w, int, int) { drawBoxes(g, w); }
}  // namespace eqTem
