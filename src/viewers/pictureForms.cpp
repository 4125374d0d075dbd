// The picture's file and tape forms: the base part, the kind, the linked file name, and for an
// embedded picture its bitmap as a device-independent bitmap or its metafile's bytes. Every
// size read is checked before it is used; a block that cannot be right stops the read with the
// stream's error set, since nothing after it could be found again.
#include <cstring>
#include <new>
#include <vector>

#include "platform/gdi/zDib.h"
#include "platform/heap.h"
#include "platform/wmf/zMetafile.h"
#include "platform/zBitmap.h"
#include "platform/byteOrder.h"
#include "util/cFileStream.h"
#include "util/cTape.h"
#include "util/messages.h"
#include "viewers/cPicture.h"

namespace {
constexpr uint32_t dibInfoSize = 40;
constexpr uint32_t maxHeaderSize = dibInfoSize + 4 * 256;
// The picture's bitmaps are 32 bits deep and stored with one (unused) colour entry.
constexpr uint32_t storedHeaderSize = dibInfoSize + 4;
constexpr uint32_t metafileHeaderBytes = 18;

uint64_t remainingOf(cTape& t) { return t.remaining(); }
uint64_t remainingOf(cFileStream& s) {
    const int64_t n = s.remaining();
    return n < 0 ? 0 : uint64_t(n);
}
void skipOf(cTape& t, uint32_t n) { t.skip(n); }
void skipOf(cFileStream& s, uint32_t n) {
    const int64_t at = s.tell();
    if (s.good()) s.seek(at + int64_t(n));
}

// The stored DIB of a bitmap: its 40-byte header, one colour entry and the bottom-up rows.
bool storedDib(const zBitmap& bitmap, std::vector<uint8_t>& header, std::vector<uint8_t>& rows) {
    std::vector<uint8_t> dib;
    if (!writeDib(bitmap, 32, false, dib) || dib.size() <= dibInfoSize) return false;
    header.assign(dib.begin(), dib.begin() + dibInfoSize);
    header.resize(storedHeaderSize, 0);
    rows.assign(dib.begin() + dibInfoSize, dib.end());
    return le::loadU32(header.data() + 20) != 0;
}

// What a stored header must be before its image is read: an information header of a bitmap
// the reader takes, with as many colour entries as its depth has (none to 256 beyond 8 bits).
// Answers the bytes of header the packed DIB keeps (palette or masks), 0 when refused.
uint32_t checkHeader(const uint8_t* h, uint32_t n) {
    if (le::loadU32(h) != dibInfoSize) return 0;
    const int32_t width = le::loadI32(h + 4), height = le::loadI32(h + 8);
    const uint32_t planes = le::loadU16(h + 12), bpp = le::loadU16(h + 14), compression = le::loadU32(h + 16);
    if (width <= 0 || height == 0 || height == INT32_MIN || planes != 1) return 0;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return 0;
    if (bpp <= 8) {
        if (n != dibInfoSize + 4 * (1u << bpp)) return 0;
        if (compression != 0 && !(compression == 1 && bpp == 8) && !(compression == 2 && bpp == 4)) return 0;
        return n;
    }
    if (n % 4 != 0) return 0;
    if (compression == 3 && (bpp == 16 || bpp == 32)) return n >= dibInfoSize + 12 ? dibInfoSize + 12 : 0;
    return compression == 0 ? dibInfoSize : 0;
}

uint64_t rowBytes(const uint8_t* h) {
    const uint64_t w = uint32_t(le::loadI32(h + 4)), bpp = le::loadU16(h + 14);
    const int32_t height = le::loadI32(h + 8);
    return (w * bpp + 31) / 32 * 4 * uint64_t(height < 0 ? -int64_t(height) : height);
}
}  // namespace

template <class S> void cPicture::writeBody(S& s, bool warn) {
    putU8(s, kind_);
    s.writeString(fileName_);
    if (!fileName_.isNull()) return;
    bool written = false;
    if ((kind_ == pictureBitmap || kind_ == pictureSequence) && ownBitmap_) {
        std::vector<uint8_t> header, rows;
        if (storedDib(*ownBitmap_, header, rows)) {
            putI32(s, int32_t(header.size()));
            s.write(header.data(), header.size());
            s.write(rows.data(), rows.size());
            written = true;
        }
    } else if (kind_ == pictureMetafile && metafileRecord() && !metafileRecord()->metafile.isEmpty()) {
        const zMetafilePict& r = *metafileRecord();
        putI32(s, int32_t(r.metafile.size()));
        putI32(s, r.mapMode);
        putI32(s, r.xExt);
        putI32(s, r.yExt);
        s.write(r.metafile.bits(), r.metafile.size());
        written = true;
    } else if (kind_ != pictureBitmap && kind_ != pictureSequence && kind_ != pictureMetafile) {
        return;  // an empty picture holds no data to miss
    }
    if (!written) {
        if (warn) showWarning("Error in picture!\nDid not write to file.", "Cavorin");
        putI32(s, 0);
    }
}

template <class S> void cPicture::readEmbeddedBitmap(S& s) {
    int32_t n = 0;
    getI32(s, n);
    if (!s.good() || n == 0) return;
    if (n < int32_t(dibInfoSize) || uint32_t(n) > maxHeaderSize) {
        s.setFailed();
        return;
    }
    uint8_t header[maxHeaderSize];
    s.read(header, uint32_t(n));
    if (!s.good()) return;
    const uint32_t kept = checkHeader(header, uint32_t(n));
    const uint32_t imageSize = le::loadU32(header + 20);
    if (kept == 0) {
        s.setFailed();
        return;
    }
    if (imageSize == 0) return;
    const uint32_t compression = le::loadU32(header + 16);
    const bool packed = compression == 1 || compression == 2;
    if ((!packed && imageSize < rowBytes(header)) || imageSize > remainingOf(s)) {
        s.setFailed();
        return;
    }
    auto* dib = static_cast<uint8_t*>(globalAlloc(size_t(kept) + imageSize, false));
    if (!dib) {
        skipOf(s, imageSize);
        return;
    }
    std::memcpy(dib, header, kept);
    le::storeU32(dib + 32, 0);  // the whole table follows for indexed pixels, none beyond
    s.read(dib + kept, imageSize);
    auto bitmap = std::shared_ptr<zBitmap>(new (std::nothrow) zBitmap);
    if (s.good() && bitmap && readDib(dib, size_t(kept) + imageSize, *bitmap) == dibOk) setOwnBitmap(bitmap);
    globalFree(dib);
}

template <class S> void cPicture::readEmbeddedMetafile(S& s) {
    int32_t m = 0;
    getI32(s, m);
    if (!s.good() || m == 0) return;
    if (m < int32_t(metafileHeaderBytes) || uint64_t(m) + 12 > remainingOf(s)) {
        s.setFailed();
        return;
    }
    int32_t mode = 0, x = 0, y = 0;
    getI32(s, mode);
    getI32(s, x);
    getI32(s, y);
    auto* record = new (std::nothrow) zMetafilePict;
    if (record) {
        record->mapMode = mode;
        record->xExt = x;
        record->yExt = y;
    }
    auto* bytes = record ? static_cast<uint8_t*>(globalAlloc(uint32_t(m), false)) : nullptr;
    if (!bytes) {
        skipOf(s, uint32_t(m));
        delete record;
        return;
    }
    s.read(bytes, uint32_t(m));
    if (s.good() && record->metafile.fromBits(bytes, uint32_t(m))) setMetafileRecord(record);
    else delete record;
    globalFree(bytes);
}

template <class S> void cPicture::readBody(S& s) {
    // Whatever was shown before belongs to the old content.
    ownBitmap_.reset();
    setCachedBitmap(nullptr);
    setMetafileRecord(nullptr);
    getU8(s, kind_);
    s.readString(fileName_);
    if (!s.good()) return;
    if (!fileName_.isNull()) {
        reloadFile();
        return;
    }
    if (kind_ == pictureBitmap || kind_ == pictureSequence) readEmbeddedBitmap(s);
    else if (kind_ == pictureMetafile) readEmbeddedMetafile(s);
}

int32_t cPicture::writeFile(cFileStream& s) {
    if (!cObject::writeFile(s)) return 0;
    writeBody(s, true);
    return s.good();
}

int32_t cPicture::writeFileWithData(cFileStream& s) { return writeFile(s); }

int32_t cPicture::readFile(cFileStream& s) {
    if (!cObject::readFile(s)) return 0;
    readBody(s);
    return s.good();
}

cTape& cPicture::writeTape(cTape& t) {
    cObject::writeTape(t);
    writeBody(t, false);
    return t;
}

void cPicture::readTape(cTape& t) {
    cObject::readTape(t);
    if (t.good()) readBody(t);
}

uint32_t cPicture::tapeSize() {
    uint64_t n = objectBaseTapeSize + fileName_.length() + 6;
    if (fileName_.isNull()) {
        n += 4;
        if (kind_ == pictureMetafile && metafileRecord()) {
            if (!metafileRecord()->metafile.isEmpty()) n += 12 + uint64_t(metafileRecord()->metafile.size());
        } else if ((kind_ == pictureBitmap || kind_ == pictureSequence) && ownBitmap_) {
            const uint64_t w = uint32_t(ownBitmap_->width()), h = uint32_t(ownBitmap_->height());
            n += storedHeaderSize + w * 4 * h;
        }
    }
    return n > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(n);
}

int32_t cPicture::loadFromBuffer(const uint8_t* buffer, uint32_t size, cExModule*) {
    cTape t = cTape::cTapeOnBuffer(buffer, size);
    uint8_t first = 0;
    t.readByte(first);
    if (first != 0) setCachedBitmap(nullptr);
    return 1;
}
