// Reading metafile bytes: the standard header, a check of every record's frame, and a walk
// over the records with bounds-checked access to their parameters.
#pragma once
#include <cstddef>
#include <cstdint>

struct wmfHeader {
    uint16_t type = 0;
    uint16_t headerWords = 0;
    uint16_t version = 0;
    uint32_t sizeWords = 0;
    uint16_t objects = 0;
    uint32_t maxRecordWords = 0;
};

enum class wmfCheck { ok, tooShort, badHeader, badSize, badRecord };

// Checks the header and that the records tile the counted bytes: each at least 3 words long
// and inside them, up to the end record or the end of the counted bytes. On success the header
// and the number of bytes the metafile occupies (its size in words times 2; bytes after them
// belong to something else).
wmfCheck wmfValidate(const uint8_t* bytes, size_t n, wmfHeader* header, size_t* used);

// One record: its function and its parameter words. Readers past the last word answer 0 and
// clear ok(), so a short record cannot read outside itself.
class wmfRecord {
public:
    uint16_t function = 0;
    uint32_t words = 0;  // parameter words, after the 3-word record header

    const uint8_t* params = nullptr;

    uint16_t u16(uint32_t k) const;
    int16_t i16(uint32_t k) const { return int16_t(u16(k)); }
    // Two words, low word first.
    uint32_t u32(uint32_t k) const;
    // A pointer to n bytes starting at word k, or null when they are not all inside.
    const uint8_t* bytesAt(uint32_t k, size_t n) const;
    size_t byteCount() const { return size_t(words) * 2; }
    bool ok() const { return ok_; }

private:
    mutable bool ok_ = true;
};

// Walks the records of bytes that wmfValidate accepted.
class wmfRecordWalker {
public:
    wmfRecordWalker(const uint8_t* bytes, size_t used) : p_(bytes), used_(used) {}
    // The next record; false after the end record or at the end of the bytes.
    bool next(wmfRecord& r);

private:
    const uint8_t* p_;
    size_t used_;
    size_t at_ = 18;
    bool done_ = false;
};
