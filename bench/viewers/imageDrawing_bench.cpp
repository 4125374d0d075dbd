// Painting a 1000 x 1000 image: into the screen bitmap at zoom 1 (goal under 50 ms), and onto a
// 600-dpi printer display, where every cell covers a fraction of device units (goal under 1 s).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "docmodel/cDocInfo.h"
#include "interp/cVar.h"
#include "objects/cDrawInfo.h"
#include "platform/core/zToolkit.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/test/imageDisplay.h"
#include "values/typeCodes.h"
#include "viewers/cImage.h"

namespace {

// Times cImage::draw for a 1000 x 1000 matrix of smooth waves on a screen and on a printer
// display. setUp builds the document, the display, the variable and the image bound to it, and its
// result must be checked before the image is used. The screen run marks the variable as changed in
// each pass, while the printer run measures on the screen first and then switches the document to
// the printer's display and scales.
struct imageBench {
    // Members are destroyed in reverse order, so the image goes first, while the variable, screen
    // and document it points to still exist. Keep this order when adding members.
    cDocInfo doc;
    std::unique_ptr<ImageDisplay> screen;
    std::unique_ptr<cVar> m;
    std::unique_ptr<cImage> image;

    // Returns false before the image is made when the toolkit or the variable fails, so image can
    // be null; the destructor allows for that.
    bool setUp() {
        if (!ensureToolkit()) return false;
        zFontCatalogue::useInstalled();
        int16_t n = 0;
        for (const char* face : {"Times New Roman", "Arial", "Symbol", "Courier New"}) doc.fonts.findOrAdd(face, n++);
        doc.colors.append(0, 0, 0);
        doc.colors.append(255, 255, 255);
        // Scales are dots per millimetre: 96 / 25.4 is about 3.78 for the screen, and 600 / 25.4
        // about 23.62 for the printer.
        doc.hScale = doc.vScale = doc.layoutScale = 96.0 / 25.4;
        doc.printerHScale = doc.printerVScale = 600.0 / 25.4;
        screen = std::make_unique<ImageDisplay>(1200, 1200);
        doc.currentDisplay = doc.screenDisplay = screen.get();
        const uint32_t dims[2] = {1000, 1000};
        int32_t status = 0;
        m = std::make_unique<cVar>(varComputed, typeNumeric, 2, dims, &status);
        if (status) return false;
        for (uint32_t r = 0; r < 1000; ++r)
            for (uint32_t c = 0; c < 1000; ++c) {
                const double v = std::sin(r / 10.0) * std::cos(c / 10.0);
                m->data->elementValue(r)->setRealAt(c, &v);
            }
        image = std::make_unique<cImage>(&doc, 1);
        image->trace.setName(imageData, "m");
        // The image only borrows this pointer; m keeps ownership.
        image->trace.vars[imageData] = m.get();
        image->zoom = 1;
        image->windowWidth = image->windowHeight = 1000;
        image->updateScales(1);
        return true;
    }
    ~imageBench() {
        // The variable is the benchmark's, not the viewer's.
        if (image) image->trace.vars[imageData] = nullptr;
    }
};

void BM_ImageScreenZoom1(benchmark::State& state) {
    imageBench b;
    if (!b.setUp()) {
        state.SkipWithError("no toolkit or memory");
        return;
    }
    int32_t pw, pa, pd, sw, sd;
    b.image->computeExtent(pw, pa, pd, sw, sd);
    const int32_t h = b.image->pixelHeight(*b.screen);
    cDrawInfo info;
    info.doc = &b.doc;
    info.areaRight = b.screen->width();
    info.areaBottom = b.screen->height();
    for (auto _ : state) {
        // The data changed: the image paints itself again into its screen bitmap.
        b.m->flags |= varChangedView;
        b.image->checkRefresh();
        b.image->draw(0, h, sw, h, 0, info, 0);
    }
}
BENCHMARK(BM_ImageScreenZoom1)->Unit(benchmark::kMillisecond);

void BM_ImagePrinter600Dpi(benchmark::State& state) {
    imageBench b;
    if (!b.setUp()) {
        state.SkipWithError("no toolkit or memory");
        return;
    }
    int32_t pw, pa, pd, sw, sd;
    b.image->computeExtent(pw, pa, pd, sw, sd);
    // 600 / 96 is 6.25, so an extent of 1000 screen pixels becomes 6250 printer units.
    const double ratio = 600.0 / 96.0;
    // The extra 8 units are taken off again in the draw call, which places the bottom at h - 4
    // with height h - 8 and so leaves 4 units free above and below.
    const int32_t w = int32_t(sw * ratio) + 8, h = int32_t(b.image->pixelHeight(*b.screen) * ratio) + 8;
    ImageDisplay printer(w, h, zDisplay::kindPrinter);
    b.doc.currentDisplay = &printer;
    // Switched only after the extent was measured at 96 dpi, because ratio converts screen sizes;
    // measuring at the new scale would count the enlargement twice.
    b.doc.hScale = b.doc.vScale = 600.0 / 25.4;
    cDrawInfo info;
    info.doc = &b.doc;
    info.areaRight = w;
    info.areaBottom = h;
    for (auto _ : state) b.image->draw(0, h - 4, w - 8, h - 8, 0, info, 0);
}
BENCHMARK(BM_ImagePrinter600Dpi)->Unit(benchmark::kMillisecond);

}  // namespace
