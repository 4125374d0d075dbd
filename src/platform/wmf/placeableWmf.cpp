/*
 * Turns a placeable metafile, in memory or on disk, into a picture record. The file loader reads
 * the whole file and passes its bytes to the memory reader. That one checks the header and the
 * metafile behind it, and fills the record only after the last step that can fail.
 */
#include "platform/wmf/placeableWmf.h"

#include <string>
#include <utility>

#include "platform/outsideFile.h"
#include "platform/paths.h"
#include "platform/wmf/wmfReader.h"
#include "platform/wmf/wmfRecords.h"
#include "platform/byteOrder.h"

placeableStatus readPlaceableWmf(const uint8_t* p, size_t n, zMetafilePict& pict) {
    if (!p || n < wmf::placeableBytes + wmf::headerBytes || le::loadU32(p) != wmf::placeableKey)
        return placeableStatus::badFormat;
    const int32_t left = le::loadI16(p + 6);
    const int32_t top = le::loadI16(p + 8);
    const int32_t right = le::loadI16(p + 10);
    const int32_t bottom = le::loadI16(p + 12);
    int32_t upi = le::loadI16(p + 14);
    if (upi <= 0) upi = 2540;
    // The metafile is the standard header's size in words, from the standard header on.
    const uint8_t* m = p + wmf::placeableBytes;
    const size_t rest = n - wmf::placeableBytes;
    // The size field counts 16-bit words; doubling it in 64 bits keeps a huge value from wrapping
    // past the test below.
    const uint64_t bytes = uint64_t(le::loadU32(m + 6)) * 2;
    if (bytes > rest) return placeableStatus::badFormat;
    if (wmfValidate(m, size_t(bytes), nullptr, nullptr) != wmfCheck::ok) return placeableStatus::badFormat;
    // Built apart from pict, so a failed copy leaves the caller's record alone.
    zMetafile metafile;
    if (!metafile.fromBits(m, size_t(bytes))) return placeableStatus::noMemory;
    pict.mapMode = wmf::mmAnisotropic;
    // 2880 units at 1440 per inch give 2880 * 2540 / 1440 = 5080, two inches.
    pict.xExt = (right - left) * 2540 / upi;
    pict.yExt = (bottom - top) * 2540 / upi;
    pict.metafile = std::move(metafile);
    return placeableStatus::ok;
}

placeableStatus loadPlaceableWmfFile(const char* path, zMetafilePict& pict) {
    if (!path || !*path) return placeableStatus::cannotOpen;
    std::string bytes;
    if (!readWholeFile(findExistingPath(nativePath(path)), bytes)) return placeableStatus::cannotOpen;
    return readPlaceableWmf(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), pict);
}

const char* placeableMessage(placeableStatus status) {
    return status == placeableStatus::cannotOpen ? "Cannot open file" : "Unreconized file format";
}
