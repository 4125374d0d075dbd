/*
 * Builds a metafile in one growing buffer. Drawing and state calls go through begin(), which
 * reserves the whole record and writes its size and function, and then append the parameters,
 * mostly last argument first as the format wants. Creation calls also take a slot in a table of
 * live flags that mirrors the one a player keeps. A failed allocation sets failed_, after which
 * nothing more is written. finish() comes last: it fills the header space left by the constructor
 * and passes the buffer to a zMetafile.
 */
#include "platform/wmf/wmfWriter.h"

#include <cstring>

#include "platform/heap.h"
#include "platform/wmf/wmfRecords.h"
#include "platform/wmf/zMetafile.h"
#include "platform/byteOrder.h"

namespace {

// Out-of-range values stick at the nearest limit: 40000 becomes 32767, where a plain cast would
// wrap to -25536.
int16_t clamp16(int32_t v) { return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

constexpr int32_t maxSlots = 65535;  // the header's object count is 16-bit
// Counts are written through word(), which would clamp a larger one and leave it at odds with the
// data that follows.
constexpr size_t maxPoints = 32767;

}  // namespace

wmfWriter::wmfWriter() {
    reserve(256);
    if (!failed_) size_ = wmf::headerBytes;  // the header is filled in by finish()
}

wmfWriter::~wmfWriter() {
    globalFree(buf_);
    globalFree(slots_);
}

// Makes room for more bytes past size_ by doubling: with 250 of 256 bytes used, asking for 10
// gives a capacity of 512. The block may move, so pointers into buf_ do not survive this call. On
// failure the old block stays in buf_ for the destructor to free.
bool wmfWriter::reserve(size_t more) {
    if (failed_) return false;
    if (size_ + more <= capacity_) return true;
    size_t cap = capacity_ ? capacity_ : 256;
    while (cap < size_ + more) cap *= 2;
    // A metafile in memory counts its bytes in 32 bits.
    constexpr size_t most = UINT32_MAX - 1;
    // Doubling can overshoot the limit while the bytes needed still fit, so fall back to the exact
    // size.
    if (cap > most) cap = size_ + more;
    if (size_ + more > most) {
        failed_ = true;
        return false;
    }
    auto* p = static_cast<uint8_t*>(buf_ ? globalReAlloc(buf_, cap) : globalAlloc(cap, false));
    if (!p) {
        failed_ = true;
        return false;
    }
    buf_ = p;
    capacity_ = cap;
    return true;
}

// Starts a record. paramWords must equal what the caller then writes: word(), dword() and bytes()
// do not check the capacity, and a reader finds the next record by this size.
void wmfWriter::begin(uint16_t function, size_t paramWords) {
    const size_t words = wmf::recordHeaderWords + paramWords;
    if (!reserve(words * 2)) return;
    if (words > maxRecordWords_) maxRecordWords_ = uint32_t(words);
    le::storeU32(buf_ + size_, uint32_t(words));
    le::storeU16(buf_ + size_ + 4, function);
    size_ += 6;
}

void wmfWriter::word(int32_t v) {
    if (failed_) return;
    le::storeI16(buf_ + size_, clamp16(v));
    size_ += 2;
}

void wmfWriter::dword(uint32_t v) {
    if (failed_) return;
    le::storeU32(buf_ + size_, v);
    size_ += 4;
}

void wmfWriter::bytes(const void* p, size_t n) {
    if (failed_) return;
    std::memcpy(buf_ + size_, p, n);
    size_ += n;
}

void wmfWriter::simple(uint16_t function, std::initializer_list<int32_t> words) {
    begin(function, words.size());
    for (int32_t w : words) word(w);
}

// Creation records carry no slot number; a player gives each new object the lowest free slot, so
// this search has to do the same. Creating two objects, deleting the first and creating a third
// yields 0, 1 and 0, with a peak of 2. A full table answers -1 without setting failed_, so the
// metafile can still be finished.
int32_t wmfWriter::takeSlot() {
    if (failed_) return -1;
    int32_t i = 0;
    while (i < slotCount_ && slots_[i]) ++i;
    if (i == slotCount_) {
        if (slotCount_ == maxSlots) return -1;
        const int32_t grown = slotCount_ ? (slotCount_ * 2 < maxSlots ? slotCount_ * 2 : maxSlots) : 16;
        auto* p = static_cast<bool*>(slots_ ? globalReAlloc(slots_, size_t(grown)) : globalAlloc(size_t(grown), true));
        if (!p) {
            failed_ = true;
            return -1;
        }
        slots_ = p;
        slotCount_ = grown;
    }
    slots_[i] = true;
    ++live_;
    if (i + 1 > peak_) peak_ = i + 1;
    return i;
}

int32_t wmfWriter::createPen(uint16_t style, int32_t width, zColor color) {
    const int32_t slot = takeSlot();
    if (slot < 0) return -1;
    begin(wmf::recCreatePenIndirect, 5);
    word(style);
    word(width);  // the width is a point; its y is unused
    word(0);
    dword(color);
    return failed_ ? -1 : slot;
}

int32_t wmfWriter::createBrush(uint16_t style, zColor color, uint16_t hatch) {
    const int32_t slot = takeSlot();
    if (slot < 0) return -1;
    begin(wmf::recCreateBrushIndirect, 4);
    word(style);
    dword(color);
    word(hatch);
    return failed_ ? -1 : slot;
}

int32_t wmfWriter::createFont(const wmfLogFont& f) {
    const int32_t slot = takeSlot();
    if (slot < 0) return -1;
    // 25 words: five 16-bit fields, eight single bytes and the 32-byte face name make 50 bytes.
    begin(wmf::recCreateFontIndirect, wmf::logFontBytes / 2);
    for (int16_t v : {f.height, f.width, f.escapement, f.orientation, f.weight}) word(v);
    const uint8_t flags[8] = {f.italic, f.underline, f.strikeOut, f.charSet,
                              f.outPrecision, f.clipPrecision, f.quality, f.pitchAndFamily};
    bytes(flags, 8);
    char face[wmf::faceNameBytes] = {};
    std::memcpy(face, f.face, sizeof face - 1);  // always NUL-terminated
    bytes(face, sizeof face);
    return failed_ ? -1 : slot;
}

void wmfWriter::selectObject(int32_t slot) {
    if (slot < 0 || slot >= slotCount_ || !slots_[slot]) return;
    simple(wmf::recSelectObject, {slot});
}

void wmfWriter::deleteObject(int32_t slot) {
    if (slot < 0 || slot >= slotCount_ || !slots_[slot]) return;
    simple(wmf::recDeleteObject, {slot});
    // The next creation may reuse the slot. peak_ stays, since the header needs the most slots
    // ever in use at once.
    slots_[slot] = false;
    --live_;
}

void wmfWriter::setMapMode(int16_t mode) { simple(wmf::recSetMapMode, {mode}); }
void wmfWriter::setWindowOrg(int32_t x, int32_t y) { simple(wmf::recSetWindowOrg, {y, x}); }
void wmfWriter::setWindowExt(int32_t x, int32_t y) { simple(wmf::recSetWindowExt, {y, x}); }
void wmfWriter::saveDC() { begin(wmf::recSaveDC, 0); }
void wmfWriter::restoreDC(int16_t which) { simple(wmf::recRestoreDC, {which}); }
void wmfWriter::intersectClipRect(const zRect& r) {
    simple(wmf::recIntersectClipRect, {r.bottom, r.right, r.top, r.left});
}

void wmfWriter::setTextColor(zColor c) {
    begin(wmf::recSetTextColor, 2);
    dword(c);
}

void wmfWriter::setBkColor(zColor c) {
    begin(wmf::recSetBkColor, 2);
    dword(c);
}

void wmfWriter::setBkMode(int16_t mode) { simple(wmf::recSetBkMode, {mode}); }
// The cast keeps the bit pattern; without it clamp16 would turn a value above 32767 into 32767.
void wmfWriter::setTextAlign(uint16_t align) { simple(wmf::recSetTextAlign, {int16_t(align)}); }
void wmfWriter::setPolyFillMode(int16_t mode) { simple(wmf::recSetPolyFillMode, {mode}); }
void wmfWriter::setRop2(int16_t rop) { simple(wmf::recSetRop2, {rop}); }
void wmfWriter::setStretchBltMode(int16_t mode) { simple(wmf::recSetStretchBltMode, {mode}); }

void wmfWriter::moveTo(int32_t x, int32_t y) { simple(wmf::recMoveTo, {y, x}); }
void wmfWriter::lineTo(int32_t x, int32_t y) { simple(wmf::recLineTo, {y, x}); }
void wmfWriter::rectangle(const zRect& r) { simple(wmf::recRectangle, {r.bottom, r.right, r.top, r.left}); }
void wmfWriter::ellipse(const zRect& r) { simple(wmf::recEllipse, {r.bottom, r.right, r.top, r.left}); }

// One word for the count, then two per point, x first, unlike the y-first order of moveTo: three
// points take 7 parameter words.
bool wmfWriter::points(uint16_t function, const zPoint* points, size_t n) {
    if (!points || n > maxPoints) return false;
    begin(function, 1 + 2 * n);
    word(int32_t(n));
    for (size_t i = 0; i < n; ++i) {
        word(points[i].x);
        word(points[i].y);
    }
    return !failed_;
}

bool wmfWriter::polygon(const zPoint* p, size_t n) { return points(wmf::recPolygon, p, n); }
bool wmfWriter::polyline(const zPoint* p, size_t n) { return points(wmf::recPolyline, p, n); }

bool wmfWriter::extTextOut(int32_t x, int32_t y, uint16_t options, const zRect* rect, const char* text, size_t n,
                           const int32_t* dx) {
    if (n > maxPoints || (n && !text)) return false;
    const bool withRect = rect && (options & (wmf::etoOpaque | wmf::etoClipped));
    // Without a rectangle these flags must go, because a reader takes them as the sign that four
    // rectangle words follow.
    if (!withRect) options &= uint16_t(~(wmf::etoOpaque | wmf::etoClipped));
    const size_t textWords = (n + 1) / 2;
    begin(wmf::recExtTextOut, 4 + (withRect ? 4 : 0) + textWords + (dx ? n : 0));
    word(y);
    word(x);
    word(int32_t(n));
    word(int16_t(options));
    if (withRect) {
        word(rect->left);
        word(rect->top);
        word(rect->right);
        word(rect->bottom);
    }
    bytes(text, n);
    if (n % 2) bytes("", 1);  // the string is padded to a whole word
    if (dx)
        for (size_t i = 0; i < n; ++i) word(dx[i]);
    return !failed_;
}

void wmfWriter::patBlt(const zRect& r, uint32_t rop) {
    begin(wmf::recPatBlt, 6);
    dword(rop);
    word(r.height());
    word(r.width());
    word(r.top);
    word(r.left);
}

void wmfWriter::setPixel(int32_t x, int32_t y, zColor c) {
    begin(wmf::recSetPixel, 4);
    dword(c);
    word(y);
    word(x);
}

void wmfWriter::excludeClipRect(const zRect& r) {
    simple(wmf::recExcludeClipRect, {r.bottom, r.right, r.top, r.left});
}

bool wmfWriter::stretchDib(const zRect& dest, const zRect& src, uint32_t rop, int32_t width, int32_t height,
                           const uint32_t* pixels) {
    if (!pixels || width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
    // Rows are padded to a multiple of 4 bytes: 5 pixels need 15 bytes and take 16.
    const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
    const size_t image = stride * size_t(height);
    const size_t dibBytes = 40 + image;  // even: rows are whole double words
    // 11 words precede the bitmap: two for the raster operation, one for the colour usage and
    // eight for the two rectangles.
    begin(wmf::recStretchDib, 11 + dibBytes / 2);
    dword(rop);
    word(0);  // colours are RGB values
    word(src.height());
    word(src.width());
    word(src.top);
    word(src.left);
    word(dest.height());
    word(dest.width());
    word(dest.top);
    word(dest.left);
    if (failed_) return false;
    // Taken only after begin(), which may have moved the buffer. Zeroing covers the header fields
    // not set below and the padding of each row.
    uint8_t* h = buf_ + size_;
    std::memset(h, 0, dibBytes);
    le::storeU32(h, 40);
    le::storeI32(h + 4, width);
    le::storeI32(h + 8, height);
    le::storeU16(h + 12, 1);
    le::storeU16(h + 14, 24);
    le::storeU32(h + 20, uint32_t(image));
    // Rows bottom-up, blue, green, red.
    for (int32_t r = 0; r < height; ++r) {
        uint8_t* row = h + 40 + size_t(height - 1 - r) * stride;
        const uint32_t* line = pixels + size_t(r) * size_t(width);
        for (int32_t c = 0; c < width; ++c) {
            row[c * 3] = uint8_t(line[c]);
            row[c * 3 + 1] = uint8_t(line[c] >> 8);
            row[c * 3 + 2] = uint8_t(line[c] >> 16);
        }
    }
    size_ += dibBytes;
    return true;
}

// With nothing drawn the result is the header and the end record, 24 bytes or 12 words. failed()
// reads true after success as well, so only the return value tells the two apart.
bool wmfWriter::finish(zMetafile& out) {
    begin(wmf::recEof, 0);
    if (failed_) return false;
    le::storeU16(buf_, wmf::typeMemory);
    le::storeU16(buf_ + 2, wmf::headerWords);
    le::storeU16(buf_ + 4, wmf::version3);
    le::storeU32(buf_ + 6, uint32_t(size_ / 2));
    le::storeU16(buf_ + 10, uint16_t(peak_));
    le::storeU32(buf_ + 12, maxRecordWords_);
    le::storeU16(buf_ + 16, 0);
    out.adopt(buf_, uint32_t(size_));
    // The metafile owns the block now; the destructor must not free it.
    buf_ = nullptr;
    size_ = capacity_ = 0;
    failed_ = true;  // the writer is spent
    return true;
}
