// The picture object: its constructors from pasted data, loading from files, sizes, fitting to
// the page, extents and its entry in the object factory.
#include <cmath>
#include <new>
#include <string>

#include "docmodel/cDocInfo.h"
#include "platform/outsideFile.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zGdiCodes.h"
#include "platform/paths.h"
#include "platform/wmf/placeableWmf.h"
#include "platform/wmf/zMetafile.h"
#include "platform/zBitmap.h"
#include "viewers/cPicture.h"

namespace {
// Builds pictures from a pasted bitmap or metafile, loads linked files, and works out sizes in
// millimetres. The two creators find a natural size, set it through cObject and then shrink it
// with fitToPage. A bitmap is held in ownBitmap_ and shared with the display cache; a metafile is
// held as a record whose extents are read as hundredths of a millimetre. computeExtent turns the
// size into screen and printer pixels and stores them; pixelWidth and pixelHeight answer those
// stored values, so it has to run first.
constexpr double screenPixelsPerInch = 96.0;
}  // namespace

// A prototype is made without an owner, so methods must test owner_ before using it. When both a
// metafile and a bitmap are offered, the metafile wins.
cObjectKind pictureObjectKind() {
    cObjectKind kind;
    kind.typeId = objectTypePicture;
    kind.makeForDocument = [](cDocInfo* owner) -> cObject* { return new cPicture(owner); };
    kind.makePrototype = []() -> cObject* { return new cPicture(nullptr); };
    kind.makeFromPicture = [](cDocInfo* owner, const zMetafilePict* metafile, zBitmap* bitmap) -> cObject* {
        return metafile ? cPicture::cPictureFromMetafile(owner, metafile) : cPicture::cPictureFromBitmap(owner, bitmap);
    };
    return kind;
}

bool registerPictureKind() { return registerObjectKind(pictureObjectKind()); }

cPictureInsertMemory& pictureInsertMemory() {
    static cPictureInsertMemory memory;
    return memory;
}

cPicture::cPicture(cDocInfo* owner) : owner_(owner) {}

// The cached bitmap may be the own bitmap: both hold it, the last to let go frees it.
cPicture::~cPicture() = default;

void cPicture::setOwnBitmap(std::shared_ptr<zBitmap> bitmap) {
    ownBitmap_ = std::move(bitmap);
    shareCachedBitmap(ownBitmap_);
}

void cPicture::pixelsPerInch(double& x, double& y) const {
    const zDisplay* d = owner_ ? owner_->currentDisplay : nullptr;
    x = d ? d->getDeviceCaps(zGdi::logPixelsX) : 0;
    y = d ? d->getDeviceCaps(zGdi::logPixelsY) : 0;
    // A display without a resolution (a metafile's) measures as the screen does.
    if (!(x > 0)) x = screenPixelsPerInch;
    if (!(y > 0)) y = screenPixelsPerInch;
}

// Answers millimetres: 960 pixels at 96 per inch give 960 * 25.4 / 96 = 254. Without a bitmap or
// metafile record both arguments keep the caller's values.
void cPicture::naturalSize(double& width, double& height) const {
    if ((kind_ == pictureBitmap || kind_ == pictureSequence) && ownBitmap_) {
        double px, py;
        pixelsPerInch(px, py);
        width = ownBitmap_->width() * 25.4 / px;
        height = ownBitmap_->height() * 25.4 / py;
    } else if (kind_ == pictureMetafile && metafileRecord()) {
        width = metafileRecord()->xExt * 0.01;
        height = metafileRecord()->yExt * 0.01;
    }
}

// Shrinks and never enlarges. The larger of the two ratios divides both sides, which keeps the
// proportions: 320 by 240 on a printable 160 by 240 has ratios 2 and 1 and becomes 160 by 120.
void cPicture::fitToPage() {
    if (!owner_) return;
    const double pageW = owner_->paperWidth - owner_->margins[0] - owner_->margins[2];
    const double pageH = owner_->paperHeight - owner_->margins[1] - owner_->margins[3];
    // No printable area: nothing to fit to.
    if (!(pageW > 0) || !(pageH > 0)) return;
    const double w = width(), h = height();
    const double r = std::fmax(w / pageW, h / pageH);
    if (r > 1) {
        cObject::setWidth(w / r);
        cObject::setHeight(h / r);
    }
}

// Takes over the bitmap, which ends up in the shared pointer or is deleted, so the caller must not
// free it. A null or empty one still gives a picture, but without an image.
cPicture* cPicture::cPictureFromBitmap(cDocInfo* owner, zBitmap* bitmap) {
    auto* p = new cPicture(owner);
    if (!p) {
        delete bitmap;
        return nullptr;
    }
    p->kind_ = pictureBitmap;
    if (bitmap && !bitmap->isEmpty()) {
        p->setOwnBitmap(std::shared_ptr<zBitmap>(bitmap));
        double w = 0, h = 0;
        p->naturalSize(w, h);
        p->cObject::setWidth(w);
        p->cObject::setHeight(h);
        p->fitToPage();
    } else {
        delete bitmap;
    }
    return p;
}

// Works on its own copy of the metafile, so record stays the caller's. Answers null when the copy
// cannot be made; a null record gives an empty picture of 75 by 50 mm, or 76.2 by 50.8 mm with
// inch units.
cPicture* cPicture::cPictureFromMetafile(cDocInfo* owner, const zMetafilePict* record) {
    auto* p = new cPicture(owner);
    if (!p) return nullptr;
    p->kind_ = pictureMetafile;
    const int32_t d = owner && owner->inchUnits ? 7620 : 7500;
    if (!record) {
        p->cObject::setWidth(d * 0.01);
        p->cObject::setHeight(d * 0.006666666666666667);
        return p;
    }
    auto* own = new (std::nothrow) zMetafilePict;
    if (!own || !own->metafile.copyFrom(record->metafile)) {
        delete own;
        delete p;
        return nullptr;
    }
    double x = record->xExt, y = record->yExt;
    // Converts the extents to hundredths of a millimetre by the Windows mapping mode: in mode 1,
    // pixels, 96 at 96 per inch become 2540. Mode 3 already counts in that unit and passes through
    // the default.
    switch (record->mapMode) {
        case 1: {
            double px, py;
            p->pixelsPerInch(px, py);
            x = x * 2540 / px;
            y = y * 2540 / py;
            break;
        }
        case 2: x *= 10; y *= 10; break;
        case 4: x *= 25.4; y *= 25.4; break;
        case 5: x *= 2.54; y *= 2.54; break;
        case 6: x *= 1.7638888888888888; y *= 1.7638888888888888; break;
        default: break;
    }
    x = std::floor(x);
    y = std::floor(y);
    if (x <= 0 || y <= 0) {
        // Negative extents in both directions suggest an aspect ratio.
        const double ratio = x < 0 && y < 0 ? y / x : 1.0;
        // Extents of -4 by -3 give the ratio 0.75 and so 7500 by 5625; a zero or a single negative
        // extent gives the ratio 1 and a square.
        x = d;
        y = std::floor(d * ratio);
    }
    // Extents beyond what a record holds are held at its limit.
    own->mapMode = zGdi::mmAnisotropic;
    // Compared as doubles first, because converting a double that int32_t cannot hold is
    // undefined.
    own->xExt = x >= 2147483647.0 ? 2147483647 : int32_t(x);
    own->yExt = y >= 2147483647.0 ? 2147483647 : int32_t(y);
    p->setMetafileRecord(own);
    p->cObject::setWidth(own->xExt * 0.01);
    p->cObject::setHeight(own->yExt * 0.01);
    p->fitToPage();
    return p;
}

// Decodes into a fresh bitmap and installs it after success alone, so a failed load leaves
// ownBitmap_ as it was.
bool cPicture::loadBitmapFile(const char* path) {
    if (!path || !*path) return false;
    auto bitmap = std::make_shared<zBitmap>();
    std::string bytes;
    if (!readWholeFile(findExistingPath(nativePath(path)), bytes)) return false;
    if (!bitmap->decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) || bitmap->width() == 0 ||
        bitmap->height() == 0)
        return false;
    setOwnBitmap(std::move(bitmap));
    return true;
}

bool cPicture::loadPlaceableMetafile(const char* path) {
    auto* record = new (std::nothrow) zMetafilePict;
    if (!record) return false;
    if (loadPlaceableWmfFile(path, *record) != placeableStatus::ok) {
        delete record;
        return false;
    }
    setMetafileRecord(record);
    return true;
}

// Drops the bitmap before loading, so a linked bitmap file that has gone shows the not-found
// message rather than an outdated image.
bool cPicture::reloadFile() {
    ownBitmap_.reset();
    if (fileName_.isNull()) return false;
    switch (kind_) {
        case pictureMetafile: return loadPlaceableMetafile(fileName_.c_str());
        case pictureBitmap:
        case pictureSequence: return loadBitmapFile(fileName_.c_str());
        default: return false;
    }
}

// Ignored while the width is fixed; code that must set the size regardless calls cObject::setWidth
// directly.
void cPicture::setWidth(double value) {
    if (!isWidthFixed()) cObject::setWidth(value);
}

void cPicture::setHeight(double value) {
    if (!isHeightFixed()) cObject::setHeight(value);
}

void cPicture::select() {
    checkSequence();
    cObject::select();
}

void cPicture::deselect() {
    setAnimating(0);
    cObject::deselect();
}

int32_t cPicture::pixelWidth(const zDisplay& display) {
    return int32_t(display.kind() == zDisplay::kindWindow ? screenWidth_ : printerWidth_);
}

int32_t cPicture::pixelHeight(const zDisplay& display) {
    return int32_t(display.kind() == zDisplay::kindWindow ? screenHeight_ : printerHeight_);
}

// Without an owner the scales are 0. The full height counts as ascent and the descent is 0, so the
// picture stands on the baseline.
void cPicture::computeExtent(int32_t& printerWidth, int32_t& printerAscent, int32_t& printerDescent,
                             int32_t& screenWidth, int32_t& screenDescent) {
    const double pw = owner_ ? owner_->printerHScale : 0, ph = owner_ ? owner_->printerVScale : 0;
    const double sw = owner_ ? owner_->hScale : 0, sh = owner_ ? owner_->vScale : 0;
    printerWidth_ = uint32_t(objectPixelLength(width(), pw));
    printerHeight_ = uint32_t(objectPixelLength(height(), ph));
    screenWidth_ = uint32_t(objectPixelLength(width(), sw));
    screenHeight_ = uint32_t(objectPixelLength(height(), sh));
    printerWidth = int32_t(printerWidth_);
    printerAscent = int32_t(printerHeight_);
    printerDescent = 0;
    screenWidth = int32_t(screenWidth_);
    screenDescent = 0;
}

void cPicture::typeName(cString& name) {
    name.append("Picture");
    if (!fileName_.isNull()) name.append(" [").append(fileName_).append("]");
}
