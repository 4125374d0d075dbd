// A live graph of one 10^6-point line trace, 75 x 50 mm at 96 dpi, drawn into its screen
// bitmap: a full repaint (everything laid out and drawn again) and a data-only repaint (new
// data on fixed scales), as a running program's graph redraws.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "docmodel/cDocInfo.h"
#include "graph/cGraph.h"
#include "interp/cVar.h"
#include "objects/cDrawInfo.h"
#include "platform/core/zToolkit.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/test/imageDisplay.h"
#include "values/typeCodes.h"

namespace {
struct offscreen {
    // The last argument 0 keeps a platform already set in the environment. The object is built
    // during static initialisation, so the setting is in place before ensureToolkit() runs.
    offscreen() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
} const useOffscreen;

constexpr uint32_t points = 1000000;

// Owns the two variables, the graph built from them and the display it draws on. The constructor
// ends with one complete drawing, so setup and the first draw stay outside the timed loops.
struct graphContext {
    cDocInfo doc;
    ImageDisplay screen{400, 300};
    cVar* x = nullptr;
    cVar* y = nullptr;
    cGraph* graph = nullptr;
    cDrawInfo info;
    int32_t width = 0, height = 0;

    explicit graphContext(bool fixedScales) {
        ensureToolkit();
        zFontCatalogue::useInstalled();
        int16_t n = 0;
        for (const char* face : {"Times New Roman", "Arial", "Symbol", "Courier New"}) doc.fonts.findOrAdd(face, n++);
        doc.colors.append(0, 0, 0);
        doc.colors.append(255, 255, 255);
        doc.colors.append(192, 192, 192);
        doc.colors.setFirstUser(3);
        // About 3.78 pixels a millimetre, so 75 mm come to about 283 pixels and 50 mm to about
        // 189, which fit the 400 x 300 display with the 10-pixel offset used in draw().
        doc.hScale = doc.vScale = doc.layoutScale = 96.0 / 25.4;
        doc.currentDisplay = doc.screenDisplay = &screen;
        int32_t st = 0;
        uint32_t count = points;
        x = new cVar(varComputed, typeNumeric, 1, &count, &st);
        y = new cVar(varComputed, typeNumeric, 1, &count, &st);
        for (uint32_t i = 0; i < points; ++i) {
            // One sine period: dividing by points - 1 puts the first x at 0 and the last at about
            // 6.283. It needs at least two points, since one would divide zero by zero.
            const double t = 6.283185307179586 * i / (points - 1), s = std::sin(t);
            x->data->setRealAt(i, &t);
            y->data->setRealAt(i, &s);
        }
        graph = new cGraph(&doc, 1);
        graph->buildTracesFromVariables(&y, &x, nullptr, nullptr, 1);
        if (fixedScales) {
            // The scales hold all the data: x ends near 6.283, below 7, and a sine stays within -1
            // to 1. The texts are set before readNumbers() is called on each axis.
            for (auto [a, from, to, step] : {std::tuple{&graph->xAxes, "0", "7", "1"}, {&graph->yAxes, "-1", "1", "0.5"}}) {
                a->scale.flags = 0;
                a->scale.fromText = from;
                a->scale.toText = to;
                a->scale.stepText = step;
                a->readNumbers();
            }
        }
        int32_t pw = 0, pa = 0, pd = 0, sd = 0;
        // Fills in width, which draw() passes on together with height, so both must be set before
        // the first draw.
        graph->computeExtent(pw, pa, pd, width, sd);
        height = graph->pixelHeight(screen);
        info.doc = &doc;
        info.areaRight = screen.width();
        info.areaBottom = screen.height();
        draw();
    }
    ~graphContext() {
        // The graph goes before the variables whose addresses it was built from.
        delete graph;
        delete x;
        delete y;
    }
    void draw() { graph->draw(10, 10 + height, width, height, 0, info, 0); }
};

void BM_GraphFullRepaint(benchmark::State& state) {
    graphContext c(false);
    for (auto _ : state) {
        c.graph->colorsChanged();  // settings changed: laid out and drawn again
        c.draw();
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_GraphFullRepaint)->Unit(benchmark::kMillisecond);

void BM_GraphDataRepaint(benchmark::State& state) {
    graphContext c(true);
    for (auto _ : state) {
        // Only the changed mark on y stands for new data; the samples stay as they are. The mark
        // must be set before checkRefresh(), and clearing it after the draw lets the next round
        // start unmarked.
        c.y->flags |= varChanged;
        c.graph->checkRefresh();
        c.draw();
        c.graph->clearVariableMarks();
    }
    state.SetItemsProcessed(state.iterations() * points);
}
BENCHMARK(BM_GraphDataRepaint)->Unit(benchmark::kMillisecond);
}  // namespace
