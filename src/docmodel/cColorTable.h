// The document's colour table: fixed colours below the first user index, user colours above.
#pragma once
#include <cstdint>
#include <memory>

class cFileStream;
class cTape;

struct cColorEntry {
    uint8_t used = 0, r = 0, g = 0, b = 0, spare = 0;
};

class cColorTable {
public:
    static constexpr int16_t builtLimit = 1024, documentLimit = 222;

    cColorTable() = default;
    cColorTable(const cColorTable& o) { *this = o; }
    cColorTable& operator=(const cColorTable& o);

    int16_t count() const { return count_; }
    int16_t limit() const { return limit_; }
    void setLimit(int16_t l) { limit_ = l; }
    int16_t firstUser() const { return firstUser_; }
    void setFirstUser(int16_t f) { firstUser_ = f; }
    const cColorEntry& at(int i) const { return i >= 0 && i < count_ ? entries_[i] : default_; }
    cColorEntry* entry(int i) { return i >= 0 && i < count_ ? &entries_[i] : nullptr; }
    void clear();

    int find(uint8_t r, uint8_t g, uint8_t b) const;
    int findOrAdd(const uint8_t rgbs[4]);
    // Appends a colour whatever the table holds (fixed colours of a new document).
    int append(uint8_t r, uint8_t g, uint8_t b);
    int paletteSlotOf(int index, const uint32_t palette[16]) const;
    bool grow(int n);

    // Tagged form: tag 3, i16 count, count x (R, G, B). Fails whole.
    bool read(cFileStream& s);
    bool read(cTape& s);
    bool write(cFileStream& s) const;
    bool write(cTape& s) const;
    bool readTape(cTape& t);
    bool writeTape(cTape& t) const;
    bool writeRtf(cTape& out) const;

private:
    template <class S> bool readTagged(S& s);
    template <class S> bool writeTagged(S& s) const;

    std::unique_ptr<cColorEntry[]> entries_;
    cColorEntry default_;
    int16_t limit_ = builtLimit;
    int16_t capacity_ = 0;
    int16_t count_ = 0;
    int16_t firstUser_ = 0;
};
