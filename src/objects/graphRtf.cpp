// The graph as an RTF picture: drawn in twips on a metafile display that stands in for the
// document's display while it draws, then written as a metafile picture group.
#include <cmath>
#include <new>

#include "objects/cDrawInfo.h"
#include "objects/cGraph.h"
#include "platform/wmf/zMetafileDisplay.h"
#include "util/cTape.h"

namespace {
constexpr double twipsPerMm = 1440.0 / 25.4;
constexpr char cannotDraw[] = "CANNOT DRAW GRAPH";

int32_t roundedI32(double v) {
    const double r = std::floor(v + 0.5);
    if (!(r > -2147483648.0)) return 0;
    return r >= 2147483647.0 ? 2147483647 : int32_t(r);
}
}  // namespace

int32_t cGraph::writeRtf(cTape& out) {
    zDisplay* screen = owner_ ? owner_->screenDisplay : nullptr;
    const int32_t w = roundedI32(width() * twipsPerMm), h = roundedI32(height() * twipsPerMm);
    const int32_t w100 = roundedI32(width() * 100), h100 = roundedI32(height() * 100);
    auto* meta = new (std::nothrow) zMetafileDisplay(screen, zRect{0, 0, w100 + 7, h100 + 7});
    if (!meta || !owner_) {
        delete meta;
        out.write(cannotDraw, sizeof cannotDraw - 1);
        return 1;
    }
    // The graph lays itself out in twips on the metafile; the document's display and scales
    // come back afterwards whatever happened.
    zDisplay* savedDisplay = owner_->currentDisplay;
    const double savedH = owner_->hScale, savedV = owner_->vScale;
    owner_->currentDisplay = meta;
    owner_->hScale = owner_->vScale = twipsPerMm;
    layout[layoutFrameRect] = zRect{};
    meta->lock();
    if (screen) screen->lock();
    meta->setWindowExt(w + 4, h + 4);
    cDrawInfo info;
    info.doc = owner_;
    info.paintText = 1;
    draw(2, h + 2, w, h, 0, info, 0);
    meta->unlock();
    if (screen) screen->unlock();
    zMetafilePict picture;
    const bool closed = meta->close(picture);
    if (!closed || !writeRtfPicture(out, picture, w + 4, h + 4, 100, 100)) out.write(cannotDraw, sizeof cannotDraw - 1);
    owner_->currentDisplay = savedDisplay;
    owner_->hScale = savedH;
    owner_->vScale = savedV;
    // The layout was made in twips.
    layout[layoutFrameRect] = zRect{};
    delete meta;
    return out.good();
}
