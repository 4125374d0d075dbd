/*
 * Checks metafile bytes and hands out their records without copying them. wmfValidate walks the
 * chain of records once; wmfRecordWalker then repeats that walk, pointing one wmfRecord at a time
 * into the caller's bytes, so these must outlive the records. A record's readers test each access
 * against its word count and note a miss in ok_.
 */
#include "platform/wmf/wmfReader.h"

#include "platform/wmf/wmfRecords.h"
#include "platform/byteOrder.h"

wmfCheck wmfValidate(const uint8_t* p, size_t n, wmfHeader* header, size_t* used) {
    if (!p || n < wmf::headerBytes) return wmfCheck::tooShort;
    wmfHeader h;
    h.type = le::loadU16(p);
    h.headerWords = le::loadU16(p + 2);
    h.version = le::loadU16(p + 4);
    h.sizeWords = le::loadU32(p + 6);
    h.objects = le::loadU16(p + 10);
    h.maxRecordWords = le::loadU32(p + 12);
    if ((h.type != wmf::typeMemory && h.type != wmf::typeDisk) || h.headerWords != wmf::headerWords ||
        (h.version != wmf::version3 && h.version != wmf::version1))
        return wmfCheck::badHeader;
    // The size counts the header too; a size past the bytes at hand is a lie.
    const uint64_t total = uint64_t(h.sizeWords) * 2;
    if (total < wmf::headerBytes || total > n) return wmfCheck::badSize;

    uint64_t at = wmf::headerBytes;
    while (at < total) {
        if (total - at < wmf::recordHeaderWords * 2) return wmfCheck::badRecord;
        // Held in 64 bits so that doubling cannot wrap: in 32 bits 0x80000003 words would come out
        // as 6 bytes and pass.
        const uint64_t words = le::loadU32(p + at);
        // A record shorter than its own header would never move the walk on.
        if (words < wmf::recordHeaderWords || words * 2 > total - at) return wmfCheck::badRecord;
        const uint16_t function = le::loadU16(p + at + 4);
        at += words * 2;
        // Bytes after the end record are not checked, yet still count in used, which comes from
        // the header.
        if (function == wmf::recEof) break;
    }
    if (header) *header = h;
    if (used) *used = size_t(total);
    return wmfCheck::ok;
}

uint16_t wmfRecord::u16(uint32_t k) const {
    if (k >= words) {
        ok_ = false;
        return 0;
    }
    return le::loadU16(params + size_t(k) * 2);
}

uint32_t wmfRecord::u32(uint32_t k) const {
    // Subtracting keeps the test right for a huge k, where k + 2 could wrap.
    if (k >= words || words - k < 2) {
        ok_ = false;
        return 0;
    }
    return le::loadU32(params + size_t(k) * 2);
}

const uint8_t* wmfRecord::bytesAt(uint32_t k, size_t n) const {
    if (k > words || n > size_t(words - k) * 2) {
        ok_ = false;
        return nullptr;
    }
    return params + size_t(k) * 2;
}

bool wmfRecordWalker::next(wmfRecord& r) {
    if (done_ || at_ + wmf::recordHeaderWords * 2 > used_) return false;
    const uint64_t words = le::loadU32(p_ + at_);
    if (words < wmf::recordHeaderWords || words * 2 > used_ - at_) {
        done_ = true;  // unreachable on checked bytes; stops a walk over unchecked ones
        return false;
    }
    // A fresh record also sets ok_ back to true; the readers only ever clear it.
    r = wmfRecord();
    r.function = le::loadU16(p_ + at_ + 4);
    r.words = uint32_t(words - wmf::recordHeaderWords);
    r.params = p_ + at_ + 6;
    at_ += size_t(words) * 2;
    if (r.function == wmf::recEof) {
        done_ = true;
        return false;
    }
    return true;
}
