// A small growable list of 16-bit numbers: the position lists of numbered items and the
// object numbers that travel with a clipboard selection.
#pragma once
#include <cstdint>

class cTape;

class cShortList {
public:
    static constexpr int16_t growStep = 10;

    cShortList() = default;
    ~cShortList();
    cShortList(const cShortList&) = delete;
    cShortList& operator=(const cShortList&) = delete;

    // The index of the new value (the count before), or 0 when the list could not grow.
    int16_t append(int16_t value);
    // Appends unless the value is already there; false when the list could not grow.
    bool addUnique(int16_t value);
    // Iterates from the cursor: 0 at the end or when the value there equals value, else
    // stores it into value and gives 1.
    int32_t next(int16_t& value);
    // Index of the first equal value plus the cursor; -1 when absent.
    int16_t indexOf(int16_t value) const;
    // Adds delta to every value v with low < v <= high.
    void shift(int16_t low, int16_t high, int16_t delta);
    // Room for n more values; false when n is negative or the total would pass 32767.
    bool reserve(int16_t n);
    // A 16-bit count, then the values. Reading refuses a negative count or one longer than
    // the tape holds, leaving the list empty with the status set.
    bool readTape(cTape& t);
    bool writeTape(cTape& t) const;
    void clear();

    int16_t* values = nullptr;
    int16_t capacity = 0;
    int16_t count = 0;
    int16_t base = 0;

private:
    bool resize(int32_t newCapacity);
};

inline void shiftNumberList(cShortList& list, int16_t low, int16_t high, int16_t delta) { list.shift(low, high, delta); }
