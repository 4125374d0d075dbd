// A Windows metafile held in memory as its standard bytes (no placeable header), and the
// metafile picture record that carries one with its mapping mode and extents.
#pragma once
#include <cstddef>
#include <cstdint>

class zMetafile {
public:
    zMetafile() = default;
    ~zMetafile();
    zMetafile(zMetafile&& other) noexcept;
    zMetafile& operator=(zMetafile&& other) noexcept;
    zMetafile(const zMetafile&) = delete;
    zMetafile& operator=(const zMetafile&) = delete;

    // The standard metafile bytes, as RTF embeds them; null and 0 when empty.
    const uint8_t* bits() const { return bytes_; }
    uint32_t size() const { return size_; }
    bool isEmpty() const { return bytes_ == nullptr; }

    // Copies metafile bytes after checking the header and the frame of every record; only the
    // bytes the header counts are kept. False, with the metafile unchanged, when they are
    // damaged or memory runs out.
    bool fromBits(const uint8_t* bytes, size_t n);
    // A copy of another metafile; false when memory runs out.
    bool copyFrom(const zMetafile& other);
    void clear();

    // Takes a block of the global heap that already holds checked metafile bytes.
    void adopt(uint8_t* block, uint32_t n);

private:
    uint8_t* bytes_ = nullptr;
    uint32_t size_ = 0;
};

// The metafile picture record: mapping mode, extents (0.01 mm under the anisotropic mode, which
// every record the system keeps uses) and the metafile.
struct zMetafilePict {
    int32_t mapMode = 8;
    int32_t xExt = 0;
    int32_t yExt = 0;
    zMetafile metafile;
};

// The record's own stored form, as the private clipboard type carries it: i32 mapping mode,
// i32 x extent, i32 y extent, u32 byte count, then the metafile bytes.
constexpr uint32_t metafilePictHeaderBytes = 16;
// The stored form in a block of the global heap (the caller frees it); null when the record
// has no metafile or memory runs out.
uint8_t* encodeMetafilePict(const zMetafilePict& pict, uint32_t* n);
// Reads the stored form; false, with the record unchanged, when the count disagrees with the
// bytes or the metafile is damaged.
bool decodeMetafilePict(const uint8_t* bytes, size_t n, zMetafilePict& pict);
