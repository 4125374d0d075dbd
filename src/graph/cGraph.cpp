// The graph object: construction and default set-up, traces from the graph statement,
// binding, freezing, the refresh test, extent and the operations it supplies to documents.
#include "graph/cGraph.h"

#include <new>

#include "docmodel/cColorTable.h"
#include "docmodel/cDocInfo.h"
#include "interp/cVar.h"
#include "objects/objectFactory.h"
#include "platform/gdi/zDisplay.h"
#include "shell/colorTable.h"

// The first factory passes 0 and so skips setDefaults; the last passes 1 and yields a graph with
// the default look.
cObjectKind graphObjectKind() {
    return {objectTypeGraph, [](cDocInfo* owner) -> cObject* { return new cGraph(owner, 0); },
            []() -> cObject* { return cGraph::cGraphPrototype(); }, nullptr,
            [](cDocInfo* owner) -> cObject* { return new cGraph(owner, 1); }};
}

bool registerGraphKind() { return registerObjectKind(graphObjectKind()); }

cObject* graphFromProgram(cDocInfo* owner, cVar* const* y, cVar* const* x, cVar* const* errors,
                          cVar* const* legends, int32_t count) {
    cGraph* g = cGraph::cGraphFromVariables(owner, y, x, errors, legends, count);
    // Building caps the count at graphMaxTraces and leaves no traces when allocation fails. Either
    // way the counts differ, and the caller gets null rather than a partial graph.
    if (g && g->traceCount() != count) {
        delete g;
        return nullptr;
    }
    return g;
}

cGraph::cGraph(cDocInfo* owner, int32_t setUp) : owner_(owner) {
    if (setUp) setDefaults();
}

// The graph owns its trace array; the owner document is only pointed at.
cGraph::~cGraph() { dropTraces(); }

cGraph* cGraph::cGraphPrototype() { return new cGraph(); }

cGraph* cGraph::cGraphFromVariables(cDocInfo* owner, cVar* const* yVariables, cVar* const* xVariables,
                                    cVar* const* errorVariables, cVar* const* legendVariables, int32_t count) {
    cGraph* g = new cGraph(owner, 1);
    if (!g) return nullptr;
    g->buildTracesFromVariables(yVariables, xVariables, errorVariables, legendVariables, count);
    // The statement's expressions are temporaries the value stack releases right after: their
    // arrays are taken rather than copied, so a graph of an expression costs no second copy.
    g->freezeTraces(1, true);
    // Set after construction because setDefaults, run by the constructor, clears graphFlags.
    g->graphFlags |= graphFrozen;
    return g;
}

void cGraph::setDefaults() {
    // The size comes to 76.2 by 50.8 with inchUnits, and to 75 by 50 otherwise or without an
    // owner.
    const double unit = owner_ && owner_->inchUnits ? 25.4 : 25.0;
    setWidth(3.0 * unit);
    setHeight(2.0 * unit);
    const cColorPalette palette{zRgb(0, 0, 0), zRgb(0, 0, 0)};
    for (int i = 0; i < graphMaxTraces; ++i) {
        cGraphLineStyle& ls = lineStyles[i];
        ls.flags = lineStyleLine | lineStyleFill;
        ls.lineStyle = uint8_t(i % 5);
        ls.symbolStyle = uint8_t(i % 8);
        ls.fillStyle = uint8_t(i % 7);
        ls.lineWidth = 0.25f;
        ls.symbolSize = 2.0f;
        ls.symbolColor = 1;
        ls.fillColor = 1;
        // Trace 0 is black; later ones use palette entries 8 to 15, so trace 1 takes 9, trace 7
        // takes 15 and trace 8 takes 8.
        const zColor c = i == 0 ? zRgb(0, 0, 0) : colorOfIndex(palette, (i % 8) + 8);
        const uint8_t rgbs[4] = {zRed(c), zGreen(c), zBlue(c), 0};
        // Colours are stored as indexes into the owner's table, which gains the colour if it lacks
        // it. Without an owner there is no table, hence -1.
        ls.lineColor = owner_ ? int16_t(owner_->colors.findOrAdd(rgbs)) : int16_t(-1);
    }
    frame.titleFont.colorIndex = 0;
    frame.labelFont.colorIndex = 0;
    legend.font.colorIndex = 0;
    // Clears just the shown bit, leaving the label's other flags as they were.
    yAxes.second.label.flags &= uint8_t(~labelShown);
    xAxes.second.label.flags &= uint8_t(~labelShown);
    graphFlags = 0;
    dropTraces();
    for (zRect& r : layout) r = zRect{};
    xFactor = yFactor = 0;
    borderWidth = shadowOffset = 0;
    redrawLevel = 0;
    // These pixel sizes stay 0 until computeExtent fills them in.
    printerWidth = printerHeight = screenWidth = screenHeight = 0;
}

// Pointer and count are reset together, so loops over traceCount_ find nothing to visit. Calling
// it on an empty graph is harmless.
void cGraph::dropTraces() {
    delete[] traces_;
    traces_ = nullptr;
    traceCount_ = 0;
}

bool cGraph::allocateTraces(int32_t count) {
    if (count <= 0) {
        dropTraces();
        return true;
    }
    // The new array is obtained before the old one is dropped, so a failed allocation leaves the
    // existing traces untouched.
    cGraphTrace* fresh = new (std::nothrow) cGraphTrace[size_t(count)];
    if (!fresh) return false;
    dropTraces();
    traces_ = fresh;
    // The count is held in a signed byte, so callers must keep it within 127;
    // buildTracesFromVariables caps it at graphMaxTraces first.
    traceCount_ = int8_t(count);
    return true;
}

// The four arrays run in parallel, one element per trace, and each may be null as a whole or hold
// null elements. Existing traces are dropped first, even when the count is zero or negative.
void cGraph::buildTracesFromVariables(cVar* const* yVariables, cVar* const* xVariables, cVar* const* errorVariables,
                                      cVar* const* legendVariables, int32_t count) {
    dropTraces();
    if (count > graphMaxTraces) count = graphMaxTraces;
    if (count <= 0 || !allocateTraces(count)) return;
    for (int32_t i = 0; i < count; ++i) {
        cGraphTrace& t = traces_[i];
        cVar* roles[3] = {yVariables ? yVariables[i] : nullptr, xVariables ? xVariables[i] : nullptr,
                          errorVariables ? errorVariables[i] : nullptr};
        // This table and refs share the row order of roles: y, x, error. Keep all three in step
        // when changing one.
        cString* texts[3][2] = {{&t.yText, &t.yName}, {&t.xText, &t.xName}, {&t.errText, &t.errName}};
        cVar** refs[3] = {&t.yVar, &t.xVar, &t.errVar};
        for (int r = 0; r < 3; ++r) {
            *refs[r] = roles[r];
            // Text and name both start as the variable's name; a variable without one leaves them
            // as the new trace had them.
            if (roles[r] && roles[r]->messageName()) *texts[r][0] = *texts[r][1] = cString(roles[r]->messageName());
        }
        const cVar* lv = legendVariables ? legendVariables[i] : nullptr;
        if (lv && lv->data && lv->data->hasStorage()) {
            const cString& text = lv->data->stringValue();
            t.setLegendFromProgram(text.data(), text.length());
        }
    }
    // Measured once at the end, since the legend's size depends on the texts of all traces.
    remeasureLegend();
}

void cGraph::freezeTraces(int32_t flag, bool takeTemporaries) {
    for (int32_t i = 0; i < traceCount_; ++i) traces_[i].setFrozen(flag, takeTemporaries);
}

void cGraph::toggleTraceFreezeMarks() {
    for (int32_t i = 0; i < traceCount_; ++i) traces_[i].swapFrozen();
}

void cGraph::remeasureLegend() {
    if (owner_) legend.measure(*owner_, traces_, lineStyles, traceCount_);
}

int32_t cGraph::xDataChanged() {
    for (int32_t i = 0; i < traceCount_; ++i) {
        const cGraphTrace& t = traces_[i];
        if (isGraphData(t.xVar)) {
            // A trace with usable x data answers by that variable alone; otherwise a change in y
            // counts as a change in x, so checkRefresh then asks for both rescales.
            if (t.xVar->flags & varChangedView) return 1;
        } else if (t.yVar && (t.yVar->flags & varChangedView)) {
            return 1;
        }
    }
    return 0;
}

void cGraph::checkRefresh() {
    if (isFrozen()) return;
    for (int32_t i = 0; i < traceCount_; ++i) {
        const cGraphTrace& t = traces_[i];
        // A missing y variable counts as changed. One such trace is enough, because the flags
        // belong to the whole graph.
        if (!t.yVar || (t.yVar->flags & varChangedView) || (t.errVar && (t.errVar->flags & varChangedView))) {
            graphFlags |= graphRescaleY;
            setFlag(objectNeedsRefresh, 1);
            break;
        }
    }
    // Tested apart from y so that a change in x data alone rescales only the x axes.
    if (xDataChanged()) {
        graphFlags |= graphRescaleX;
        setFlag(objectNeedsRefresh, 1);
    }
}

// Display kind 1 selects the screen size and any other kind the printer size, both as last set by
// computeExtent.
int32_t cGraph::pixelWidth(const zDisplay& display) { return display.kind() == 1 ? screenWidth : printerWidth; }
int32_t cGraph::pixelHeight(const zDisplay& display) { return display.kind() == 1 ? screenHeight : printerHeight; }

void cGraph::computeExtent(int32_t& printerW, int32_t& printerAscent, int32_t& printerDescent, int32_t& screenW,
                           int32_t& screenDescent) {
    const double ph = owner_ ? owner_->printerHScale : 0, pv = owner_ ? owner_->printerVScale : 0;
    const double sh = owner_ ? owner_->hScale : 0, sv = owner_ ? owner_->vScale : 0;
    // For a full-width graph printerW is an input, the width to take; otherwise it is an output
    // computed from the graph's own width. The screen width comes from width() in both cases.
    if (isFullWidth()) printerWidth = printerW;
    else printerW = printerWidth = objectPixelLength(width(), ph);
    screenW = screenWidth = objectPixelLength(width(), sh);
    // The whole height counts as ascent and the descent is 0, so the graph stands on the baseline.
    printerAscent = printerHeight = objectPixelLength(height(), pv);
    screenHeight = objectPixelLength(height(), sv);
    printerDescent = 0;
    screenDescent = 0;
}

void cGraph::typeName(cString& name) { name.append("Graph"); }

void cGraph::plotRect(zRect& rect) {
    const zRect& f = layout[layoutFrameRect];
    const zRect& p = layout[layoutPlotRect];
    // Relative to the frame's corner, with right and bottom moved one past the last pixel: a frame
    // starting at 10 and a plot from 30 to 109 give 20 to 100.
    rect = zRect{p.left - f.left, p.top - f.top, p.right + 1 - f.left, p.bottom + 1 - f.top};
}

void cGraph::markUsedFontsAndColors() {
    if (!owner_) return;
    for (const cGraphLineStyle& ls : lineStyles) ls.markUsedColors(owner_->colors);
    legend.markUsedFontsAndColors(owner_->fonts, owner_->colors);
    frame.markUsedFontsAndColors(owner_->fonts, owner_->colors);
}

// Line styles are left out here because they are remapped for colours only.
void cGraph::remapFonts(const cFontTable& fromTable, const cFontTable& toTable) {
    legend.remapFonts(fromTable, toTable);
    frame.remapFonts(fromTable, toTable);
}

void cGraph::remapColors(const cColorTable& fromTable, const cColorTable& toTable) {
    for (cGraphLineStyle& ls : lineStyles) ls.remapColors(fromTable, toTable);
    legend.remapColors(fromTable, toTable);
    frame.remapColors(fromTable, toTable);
}

void cGraph::bindVariables(cExModule* module) {
    for (int32_t i = 0; i < traceCount_; ++i) traces_[i].bindVariables(module);
}

void cGraph::clearVariableMarks() {
    for (int32_t i = 0; i < traceCount_; ++i) traces_[i].clearChangedFlags();
}

int32_t cGraph::refersTo(const char* function, const char* variable) {
    // Stops at the first trace that matches; a graph without traces refers to nothing.
    for (int32_t i = 0; i < traceCount_; ++i)
        if (traces_[i].refersTo(function, variable)) return 1;
    return 0;
}

void cGraph::readNumbers() {
    yAxes.readNumbers();
    xAxes.readNumbers();
}
