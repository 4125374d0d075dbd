// Repainting a picture on screen: at the size it was last drawn only its cached bitmap is
// copied; at a new size the picture is stretched into a new cache first.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "docmodel/cDocInfo.h"
#include "objects/cDrawInfo.h"
#include "platform/core/zToolkit.h"
#include "platform/test/imageDisplay.h"
#include "platform/zBitmap.h"
#include "viewers/cPicture.h"

namespace {
struct offscreen {
    offscreen() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
} const useOffscreen;

struct pictureContext {
    cDocInfo doc;
    ImageDisplay screen{800, 600};
    cPicture* picture = nullptr;
    cDrawInfo info;
    pictureContext() {
        ensureToolkit();
        doc.hScale = doc.vScale = 96.0 / 25.4;
        doc.paperWidth = 210;
        doc.paperHeight = 297;
        doc.currentDisplay = &screen;
        auto* b = new zBitmap(640, 480);
        for (int32_t y = 0; y < 480; ++y)
            for (int32_t x = 0; x < 640; ++x) b->setPixel(x, y, uint32_t(x * 3 + y * 7));
        picture = cPicture::cPictureFromBitmap(&doc, b);
        info.doc = &doc;
        info.areaRight = 800;
        info.areaBottom = 600;
    }
    ~pictureContext() { delete picture; }
};

void BM_PictureRepaintFromCache(benchmark::State& state) {
    pictureContext c;
    for (auto _ : state) c.picture->draw(10, 250, 320, 240, 0, c.info, 0);
}
BENCHMARK(BM_PictureRepaintFromCache);

void BM_PicturePaintAtNewSize(benchmark::State& state) {
    pictureContext c;
    int32_t k = 0;
    for (auto _ : state) {
        k ^= 1;
        c.picture->draw(10, 250 + k, 320 + k, 240 + k, 0, c.info, 0);
    }
}
BENCHMARK(BM_PicturePaintAtNewSize);
}  // namespace
