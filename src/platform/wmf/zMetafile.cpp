/*
 * Keeps a metafile's bytes in a single heap block, and packs a metafile with its mapping mode and
 * extents into one flat block and back. Blocks change hands through adopt(), which frees the one
 * held before. fromBits() checks outside bytes and stores a copy.
 */
#include "platform/wmf/zMetafile.h"

#include <cstring>
#include <utility>

#include "platform/heap.h"
#include "platform/wmf/wmfReader.h"
#include "platform/byteOrder.h"

zMetafile::~zMetafile() { globalFree(bytes_); }

zMetafile::zMetafile(zMetafile&& other) noexcept : bytes_(other.bytes_), size_(other.size_) {
    other.bytes_ = nullptr;
    other.size_ = 0;
}

zMetafile& zMetafile::operator=(zMetafile&& other) noexcept {
    if (this != &other) {
        adopt(other.bytes_, other.size_);
        other.bytes_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

bool zMetafile::fromBits(const uint8_t* bytes, size_t n) {
    size_t used = 0;
    if (wmfValidate(bytes, n, nullptr, &used) != wmfCheck::ok || used > UINT32_MAX) return false;
    // Copying before adopt() frees the old block keeps the current metafile intact when memory
    // runs out.
    auto* block = static_cast<uint8_t*>(globalAlloc(used, false));
    if (!block) return false;
    std::memcpy(block, bytes, used);
    adopt(block, uint32_t(used));
    return true;
}

bool zMetafile::copyFrom(const zMetafile& other) {
    if (&other == this) return true;
    // An empty metafile has no header and would fail the check in fromBits().
    if (other.isEmpty()) {
        clear();
        return true;
    }
    return fromBits(other.bytes_, other.size_);
}

void zMetafile::clear() { adopt(nullptr, 0); }

// Takes ownership without checking the contents; the block must be one that globalFree() can
// release.
void zMetafile::adopt(uint8_t* block, uint32_t n) {
    if (block != bytes_) globalFree(bytes_);
    bytes_ = block;
    size_ = block ? n : 0;
}

// The caller owns the returned block. n is set only on success.
uint8_t* encodeMetafilePict(const zMetafilePict& pict, uint32_t* n) {
    const zMetafile& m = pict.metafile;
    if (m.isEmpty() || m.size() > UINT32_MAX - metafilePictHeaderBytes) return nullptr;
    const uint32_t total = metafilePictHeaderBytes + m.size();
    auto* block = static_cast<uint8_t*>(globalAlloc(total, false));
    if (!block) return nullptr;
    le::storeI32(block, pict.mapMode);
    le::storeI32(block + 4, pict.xExt);
    le::storeI32(block + 8, pict.yExt);
    le::storeU32(block + 12, m.size());
    std::memcpy(block + metafilePictHeaderBytes, m.bits(), m.size());
    if (n) *n = total;
    return block;
}

bool decodeMetafilePict(const uint8_t* bytes, size_t n, zMetafilePict& pict) {
    if (!bytes || n < metafilePictHeaderBytes) return false;
    const uint32_t count = le::loadU32(bytes + 12);
    if (count != n - metafilePictHeaderBytes) return false;
    zMetafile m;
    // The metafile's own size must match too, since fromBits() drops trailing bytes without
    // failing. pict is written only after these checks, so a failure leaves it unchanged.
    if (!m.fromBits(bytes + metafilePictHeaderBytes, count) || m.size() != count) return false;
    pict.mapMode = le::loadI32(bytes);
    pict.xExt = le::loadI32(bytes + 4);
    pict.yExt = le::loadI32(bytes + 8);
    pict.metafile = std::move(m);
    return true;
}
