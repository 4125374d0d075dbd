// The picture as an RTF metafile picture: a metafile picture as it is, with scales for the
// size it is shown at; a bitmap recorded into a new metafile at its natural size, scaled as it
// was last drawn on screen.
#include <cmath>
#include <memory>
#include <new>

#include "docmodel/cDocInfo.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/gdi/zGdiCodes.h"
#include "platform/wmf/zMetafile.h"
#include "platform/wmf/zMetafileDisplay.h"
#include "platform/zBitmap.h"
#include "util/cTape.h"
#include "viewers/cPicture.h"

namespace {
// 1440 twips per inch divided by 25.4 mm per inch.
constexpr double twipsPerMm = 56.69291338582678;
constexpr char cannotDraw[] = "CANNOT DRAW PICTURE";

// Saturates at the top of the range; the negated test also catches NaN, which gives 0 like values
// at or below the lower limit.
int32_t floorI32(double v) {
    const double r = std::floor(v);
    if (!(r > -2147483648.0)) return 0;
    return r >= 2147483647.0 ? 2147483647 : int32_t(r);
}
}  // namespace

int32_t cPicture::writeRtf(cTape& out) {
    double naturalWidth = 0, naturalHeight = 0;
    int32_t scaleX = 100, scaleY = 100;
    const zMetafilePict* toWrite = nullptr;
    std::unique_ptr<zMetafilePict> recorded;
    if (kind_ == pictureMetafile && metafileRecord()) {
        toWrite = metafileRecord();
        naturalWidth = toWrite->xExt * 0.01;
        naturalHeight = toWrite->yExt * 0.01;
        // Scales are whole percentages rounded down: a picture 80 mm wide shown at 50 mm gets 62.
        // The test for a positive size avoids dividing by zero.
        if (width() != naturalWidth && naturalWidth > 0) scaleX = floorI32(width() * 100 / naturalWidth);
        if (height() != naturalHeight && naturalHeight > 0) scaleY = floorI32(height() * 100 / naturalHeight);
    } else if ((kind_ == pictureBitmap || kind_ == pictureSequence) && ownBitmap_) {
        zBitmap& bitmap = *ownBitmap_;
        double px, py;
        pixelsPerInch(px, py);
        // Pixels become millimetres through the resolution: 96 pixels at 96 per inch are 25.4 mm.
        naturalWidth = bitmap.width() * 25.4 / px;
        naturalHeight = bitmap.height() * 25.4 / py;
        const zDisplay* reference = owner_ ? owner_->referenceDisplay : nullptr;
        if (!reference && owner_) reference = owner_->screenDisplay;
        // The frame is in hundredths of a millimetre, so 25.4 mm becomes 2540.
        const zRect frame{0, 0, floorI32(naturalWidth * 100 + 0.5), floorI32(naturalHeight * 100 + 0.5)};
        auto meta = std::unique_ptr<zMetafileDisplay>(new (std::nothrow) zMetafileDisplay(reference, frame));
        recorded.reset(new (std::nothrow) zMetafilePict);
        if (meta && recorded) {
            meta->setMapMode(zGdi::mmAnisotropic);
            // One logical unit is one bitmap pixel, so the copy below fills the whole window
            // extent whatever size the metafile is played at.
            meta->setWindowExt(bitmap.width(), bitmap.height());
            {
                zBitmapDisplay source(bitmap);
                meta->bitBlt(0, 0, bitmap.width(), bitmap.height(), source, 0, 0, zGdi::srcCopy);
            }
            // toWrite stays null when recording or closing fails, which leads to the replacement
            // text at the end. The recorded picture lives until the method returns, so the pointer
            // stays valid for the writer.
            if (meta->close(*recorded)) toWrite = recorded.get();
        }
        // Exported at the size it was last shown on screen.
        const zBitmap* cached = cachedBitmap();
        // The cached bitmap may be the picture's own, and the scale then stays 100. A cached width
        // of 300 for a 200 pixel bitmap gives 150; the product is 64 bits wide so that it cannot
        // overflow.
        if (cached && cached != ownBitmap_.get()) {
            scaleX = int32_t(int64_t(cached->width()) * 100 / bitmap.width());
            scaleY = int32_t(int64_t(cached->height()) * 100 / bitmap.height());
        }
    }
    const int32_t goalWidth = floorI32(twipsPerMm * naturalWidth + 0.5);
    const int32_t goalHeight = floorI32(twipsPerMm * naturalHeight + 0.5);
    // The text takes the place of a picture that could not be written, without its terminating
    // zero.
    if (!toWrite || !writeRtfPicture(out, *toWrite, goalWidth, goalHeight, scaleX, scaleY))
        out.write(cannotDraw, sizeof cannotDraw - 1);
    return out.good();
}
