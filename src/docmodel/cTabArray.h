// The sorted tab stops of one paragraph or style: grows five slots at a time, never past 127.
#pragma once
#include <cstdint>
#include <memory>

class cFileStream;
class cTape;

struct cTabEntry {
    uint8_t kind = 0;  // 0 left, 1 centred, 2 right
    float position = -1e10f;
    friend bool operator==(const cTabEntry&, const cTabEntry&) = default;
};

class cTabArray {
public:
    static constexpr int16_t maxCapacity = 127;
    static constexpr float readTolerance = 0.1f;

    cTabArray() = default;
    cTabArray(const cTabArray& o) { assign(o); }
    cTabArray& operator=(const cTabArray& o) { if (this != &o) assign(o); return *this; }

    int16_t count() const { return count_; }
    int16_t capacity() const { return capacity_; }
    bool hasStorage() const { return entries_ != nullptr; }
    // Outside the used range: the default entry, kind 0 at -1e10.
    const cTabEntry& at(int i) const { return i >= 0 && i < count_ ? entries_[i] : default_; }

    int setTab(uint8_t kind, float position, float tolerance);
    void removeTab(int index);
    int moveTab(int index, float position);
    // Moves a stop without reordering: for a change of units, which keeps the order.
    void setPosition(int index, float position) { if (index >= 0 && index < count_) entries_[index].position = position; }
    bool growBy(int n);
    bool grow();
    void assign(const cTabArray& other);
    int differs(const cTabArray& other) const;
    void clear();

    // Tagged form: tag 8, i16 count, count x (kind, f32). Fails whole: on failure the array
    // keeps what it held.
    bool read(cFileStream& s);
    bool read(cTape& s);
    bool write(cFileStream& s) const;
    bool write(cTape& s) const;
    bool readTape(cTape& t);
    bool writeTape(cTape& t) const;
    bool writeRtf(cTape& out) const;

private:
    template <class S> bool readEntries(S& s);
    template <class S> bool writeEntries(S& s) const;
    bool reallocate(int16_t capacity);

    std::unique_ptr<cTabEntry[]> entries_;
    int16_t capacity_ = 0;
    cTabEntry default_;
    int16_t count_ = 0;
};
