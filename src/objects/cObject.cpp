// The object base: flag bits, sizes, defaults of the virtual operations and the base part of
// the file and tape forms.
#include "objects/cObject.h"

#include <cmath>

#include "docmodel/storedLengths.h"
#include "platform/heap.h"
#include "platform/wmf/zMetafile.h"
#include "platform/zBitmap.h"
#include "util/cFileStream.h"
#include "util/cTape.h"

// Supplies what document objects share: conversion of lengths to whole units, ownership of a
// cached bitmap and a metafile record, state kept as bits of flags_, and mostly inert defaults for
// operations that a kind of object may replace. The stored form is width, height and flags in that
// order, preceded by a tag byte in files but not on tapes. Both readers then drop the bits that
// describe the screen state and mark the stream or tape failed if a length is not acceptable.
int32_t objectPixelLength(double mm, double pixelsPerMm) {
    // The factor absorbs small rounding excesses before rounding up: a product of 40.003 becomes
    // about 39.999 and gives 40 pixels, not 41.
    const double v = std::ceil(mm * 0.9999 * pixelsPerMm);
    // Written as negated comparisons so that a NaN also gives 0 and does not reach the cast.
    if (!(mm > 0) || !(v > 0)) return 0;
    return v >= 2147483647.0 ? 2147483647 : int32_t(v);
}

// Rounds to the nearest whole number with halves going up, so 2.5 gives 3 and -2.5 gives -2.
// Negative lengths are kept, unlike in objectPixelLength.
int32_t objectPictureLength(double v) {
    constexpr double limit = 1073741824.0;
    const double r = std::floor(v + 0.5);
    // Only a NaN differs from itself; it must be caught before the cast, as the range comparisons
    // would not stop it.
    if (!(r == r)) return 0;
    return r <= -limit ? -int32_t(limit) : r >= limit ? int32_t(limit) : int32_t(r);
}

// Because this is noexcept, a null from globalAlloc makes the new expression yield null without
// running a constructor, so creators of objects must test the pointer. The block has to go back
// through globalFree, as the matching delete does.
void* cObject::operator new(size_t bytes) noexcept { return globalAlloc(bytes, true); }
void cObject::operator delete(void* block) noexcept { globalFree(block); }

// A new object starts out marked for refresh.
cObject::cObject() { cObject::checkRefresh(); }

cObject::~cObject() { delete metafile_; }

// Takes ownership of the bitmap; null drops the cached one. Passing the bitmap already held must
// do nothing, since a reset to the same pointer would delete it and keep the dangling address.
void cObject::setCachedBitmap(zBitmap* bitmap) {
    if (bitmap != bitmap_.get()) bitmap_.reset(bitmap);
}

// Takes ownership as well, here through a raw pointer that the destructor deletes. The early
// return keeps the record from being deleted when it is set again.
void cObject::setMetafileRecord(zMetafilePict* record) {
    if (record == metafile_) return;
    delete metafile_;
    metafile_ = record;
}

// The writers store flags_ whole, including selection, refresh and animation, so both readers call
// this to keep those states from coming back with the object. The width and height bits survive.
void cObject::clearScreenBits() {
    deselect();
    clearRefresh();
    setAnimating(0);
}

int32_t cObject::rendersByDrawing() { return 1; }
int32_t cObject::isSelected() { return (flags_ & objectSelected) != 0; }
void cObject::select() { setFlag(objectSelected, 1); }
void cObject::deselect() { setFlag(objectSelected, 0); }
int32_t cObject::needsRefresh() { return (flags_ & objectNeedsRefresh) != 0; }
void cObject::checkRefresh() { setFlag(objectNeedsRefresh, 1); }
void cObject::clearRefresh() { setFlag(objectNeedsRefresh, 0); }
int32_t cObject::isAnimating() { return (flags_ & objectAnimating) != 0; }
void cObject::setAnimating(int32_t flag) { setFlag(objectAnimating, flag); }
int32_t cObject::isFullWidth() { return (flags_ & objectFullWidth) != 0; }
void cObject::setFullWidth(int32_t flag) { setFlag(objectFullWidth, flag); }
int32_t cObject::isWidthHeld() { return (flags_ & objectWidthHeld) != 0; }
void cObject::setWidthHeld(int32_t flag) { setFlag(objectWidthHeld, flag); }
int32_t cObject::isHeightHeld() { return (flags_ & objectHeightHeld) != 0; }
void cObject::setHeightHeld(int32_t flag) { setFlag(objectHeightHeld, flag); }
int32_t cObject::isWidthFixed() { return (flags_ & objectWidthFixed) != 0; }
void cObject::setWidthFixed(int32_t flag) { setFlag(objectWidthFixed, flag); }
int32_t cObject::isHeightFixed() { return (flags_ & objectHeightFixed) != 0; }
void cObject::setHeightFixed(int32_t flag) { setFlag(objectHeightFixed, flag); }
int32_t cObject::canResizeHeight() { return (flags_ & (objectHeightHeld | objectHeightFixed)) == 0; }
int32_t cObject::canResizeWidth() {
    // Full width blocks resizing as well; height has no such third condition.
    return (flags_ & (objectFullWidth | objectWidthHeld | objectWidthFixed)) == 0;
}
double cObject::height() { return height_; }
double cObject::width() { return width_; }
void cObject::setHeight(double value) { height_ = value; }
void cObject::setWidth(double value) { width_ = value; }
double cObject::minimumWidth(int32_t inchUnits) { return inchUnits ? 3.175 : 3.0; }
double cObject::minimumHeight(int32_t inchUnits) { return inchUnits ? 3.175 : 3.0; }
int32_t cObject::cornerZoneWidth() { return 40; }
int32_t cObject::cornerZoneHeight() { return 40; }
int32_t cObject::isBitmapView() { return 0; }
void cObject::startAnimation() {}
void cObject::animationTick(zWindow*, const zRect&, const zRect&) {}
void cObject::drawAnimationFrame(int32_t, int32_t, int32_t, int32_t, const cDrawInfo&) {}
int32_t cObject::pixelWidth(const zDisplay&) { return 0; }
int32_t cObject::pixelHeight(const zDisplay&) { return 0; }
// The whole height counts as ascent by default, so such an object stands on the baseline with
// nothing below it.
int32_t cObject::pixelAscent(const zDisplay& display) { return pixelHeight(display); }
// Leaves the caller's variables untouched, so they must hold usable values before the call;
// plotRect behaves the same way.
void cObject::computeExtent(int32_t&, int32_t&, int32_t&, int32_t&, int32_t&) {}
void cObject::plotRect(zRect&) {}
int32_t cObject::zoomToRect(const zRect&, cTape&, cTape&) { return 0; }
void cObject::markUsedFontsAndColors() {}
void cObject::remapFonts(const cFontTable&, const cFontTable&) {}
void cObject::remapColors(const cColorTable&, const cColorTable&) {}
int32_t cObject::needsResize() { return 0; }
int32_t cObject::updateSize() { return 0; }
int32_t cObject::isDataViewer() { return 0; }
void cObject::remeasure() {}
void cObject::bindVariables(cExModule*) {}
void cObject::clearVariableMarks() {}
int32_t cObject::refersTo(const char*, const char*) { return 0; }
void cObject::colorsChanged() {}

int32_t cObject::readFile(cFileStream& s) {
    uint8_t tag = 0;
    s.readByte(tag);
    // A wrong tag returns 0 without marking the stream failed and leaves the fields as they were,
    // though the tag byte has been consumed.
    if (tag != objectBaseTag) return 0;
    getF64(s, width_);
    getF64(s, height_);
    getU8(s, flags_);
    clearScreenBits();
    // An unacceptable length marks the stream failed, which turns the result of good() below into
    // a failure.
    if (!isStoredLength(width_) || !isStoredLength(height_)) s.setFailed();
    return s.good();
}

// The order and widths of these fields must match readFile.
int32_t cObject::writeFile(cFileStream& s) {
    putU8(s, objectBaseTag);
    putF64(s, width_);
    putF64(s, height_);
    putU8(s, flags_);
    return s.good();
}

int32_t cObject::writeFileWithData(cFileStream& s) { return writeFile(s); }

// There is no tag and no result here; callers learn of a bad length from the tape's failed state.
void cObject::readTape(cTape& t) {
    getF64(t, width_);
    getF64(t, height_);
    getU8(t, flags_);
    clearScreenBits();
    if (!isStoredLength(width_) || !isStoredLength(height_)) t.setFailed();
}

cTape& cObject::writeTape(cTape& t) {
    putF64(t, width_);
    putF64(t, height_);
    putU8(t, flags_);
    return t;
}

// A placeholder where the object stands in plain text. No NUL: the text of a copy is handed
// on as one NUL-ended string, which a NUL here would cut short.
void cObject::writeText(cTape& t) { t.write("#", 1); }

// A constant suffices because writeTape puts the same three fields whatever their values; a change
// there must be reflected here.
uint32_t cObject::tapeSize() { return objectBaseTapeSize; }
