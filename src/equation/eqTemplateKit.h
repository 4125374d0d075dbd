// What the template families share: their argument boxes, moving boxes by edges, measuring
// box sizes, the per-family layout and drawing operations the registry dispatches to.
#pragma once
#include <algorithm>
#include <cstdint>

#include "equation/cEqGroup.h"
#include "equation/cEqWriter.h"
#include "platform/font/zFont.h"
#include "platform/gdi/zDisplay.h"

namespace eqTem {
// Finds, moves, measures and draws a template's argument boxes, and fixes the two call shapes the
// families follow. Layout comes first: it places the boxes, fills the rectangle and may leave one
// number in the writer's inkTopRun at the template's own position. Drawing reads that number back,
// so it depends on a layout that has already run. Arguments are reached by counting children from
// the first; a count past the last one yields null, as does an empty group.
inline cEqGroup* box(cEqGroup* g, int i) {
    cEqGroup* c = g->firstChild;
    while (c && i-- > 0) c = c->next;
    return c;
}
inline int width(const cEqGroup* c) { return c->right - c->left; }
inline int height(const cEqGroup* c) { return c->bottom - c->top; }
// Both edge moves shift the whole box by a difference: a bottom of 5 sent to y -12 gives
// shiftY(-17).
inline void bottomTo(cEqGroup* c, int y) { c->shiftY(y - c->bottom); }
inline void topTo(cEqGroup* c, int y) { c->shiftY(y - c->top); }
inline void drawBoxes(cEqGroup* g, cEqWriter& w) {
    for (cEqGroup* c = g->firstChild; c; c = c->next) c->draw(w);
}
// The offset a template hands from layout to drawing, kept at its opener.
inline void storeOffset(cEqWriter& w, cEqGroup* g, int v) { w.inkTopRun.setRange(g->pos, int16_t(v), 1); }
// The value went through int16_t in storeOffset, so only offsets from -32768 to 32767 come back
// unchanged.
inline int storedOffset(const cEqWriter& w, const cEqGroup* g) { return w.inkTopRun.valueAt(g->pos); }

using layoutFn = void (*)(int id, int8_t parameter, cEqGroup* g, cEqWriter& w, int level, cEqRect& box);
using drawFn = void (*)(int id, int8_t parameter, cEqGroup* g, cEqWriter& w, int level, int baseline);

void fenceLayout(int, int8_t, cEqGroup*, cEqWriter&, int, cEqRect&);
void fenceDraw(int, int8_t, cEqGroup*, cEqWriter&, int, int);
void braKetLayout(int, int8_t, cEqGroup*, cEqWriter&, int, cEqRect&);
void braKetDraw(int, int8_t, cEqGroup*, cEqWriter&, int, int);
void fractionLayout(int, int8_t, cEqGroup*, cEqWriter&, int, cEqRect&);
void fractionDraw(int, int8_t, cEqGroup*, cEqWriter&, int, int);
void radicalLayout(int, int8_t, cEqGroup*, cEqWriter&, int, cEqRect&);
void radicalDraw(int, int8_t, cEqGroup*, cEqWriter&, int, int);
void scriptLayout(int, int8_t, cEqGroup*, cEqWriter&, int, cEqRect&);
// Uses only g and w; the other parameters are there to fit drawFn.
void boxesDraw(int, int8_t, cEqGroup*, cEqWriter&, int, int);
void bigOpLayout(int, int8_t, cEqGroup*, cEqWriter&, int, cEqRect&);
void bigOpDraw(int, int8_t, cEqGroup*, cEqWriter&, int, int);
void arrowLayout(int, int8_t, cEqGroup*, cEqWriter&, int, cEqRect&);
void arrowDraw(int, int8_t, cEqGroup*, cEqWriter&, int, int);
void linesLayout(int, int8_t, cEqGroup*, cEqWriter&, int, cEqRect&);
void linesDraw(int, int8_t, cEqGroup*, cEqWriter&, int, int);
void rowsLayout(int, int8_t, cEqGroup*, cEqWriter&, int, cEqRect&);
void arrayLayout(int, int8_t, cEqGroup*, cEqWriter&, int, cEqRect&);
void arrayDraw(int, int8_t, cEqGroup*, cEqWriter&, int, int);
}  // namespace eqTem
