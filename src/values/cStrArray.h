// The value of a one-dimensional string variable and the string leaf of n-dimensional arrays:
// a table of strings, and (for a variable's own value) a table of pointers to their characters
// that every change keeps current.
#pragma once
#include <cstdint>

#include "platform/cString.h"
#include "values/cData.h"

class cStrArray : public cData {
public:
    // count empty strings; withPointers also makes the character-pointer table. Null with
    // status 34 when memory runs out.
    static cStrArray* make(uint32_t count, bool withPointers, int32_t* status);

    void refreshPointers(const uint32_t* dims);
    // A fresh pointer table of count entries; status 34 (and none) when it cannot be had.
    void rebuildPointerTable(uint32_t count, int32_t* status);

    bool hasStorage() const override { return strings_ != nullptr; }
    cString& stringValue() const override { return strings_ ? strings_[0] : sharedEmptyString(); }
    cString& stringAt(uint32_t i) const override { return strings_[i]; }
    char** stringTable() const override { return pointers_; }
    cData* elementValue(uint32_t) const override { return const_cast<cStrArray*>(this); }

    void setString(const cString& s) override { setStringAt(0, s); }
    void setStringAt(uint32_t i, const cString& s) override;
    void setAtFromElement(uint32_t i, const cData* other, uint32_t j) override;
    void fillFrom(const uint32_t* dims, const cData* value) override;
    void collectLeaves(const uint32_t* dims, void** realTable, double** imagTable, uint32_t* counter) override;

    cData* newLike(const uint32_t* dims, int32_t* status) const override;
    cData* clone(const uint32_t* dims, int32_t* status) const override;
    cData* cloneWithTables(const uint32_t* dims, int32_t rank, int32_t type, int32_t* status) const override;
    void resize(const uint32_t* oldDims, const uint32_t* newDims, int32_t* status) override;
    void resizeWithTables(const uint32_t* oldDims, const uint32_t* newDims, int32_t rank, int32_t type, int32_t* status) override;

    void assignMasked(const cData* other, const uint32_t* dims, const cData* mask, cMaskSelect sel) override;
    void assignRange(uint32_t start, const cData* other, uint32_t count, const cData* mask, cMaskSelect sel) override;
    void release(const uint32_t* dims) override;
    void zero(const uint32_t* dims) override;
    void zeroMasked(const uint32_t* dims, const cData* mask, cMaskSelect sel) override;
    void addAssign(const cData* other, const uint32_t* dims) override;
    void add(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;

    int32_t isPositiveAt(uint32_t i) const override { return !strings_[i].isNull(); }
    int32_t isNonNegativeAt(uint32_t) const override { return 1; }
    int32_t isNegativeAt(uint32_t) const override { return 0; }
    int32_t isNonPositiveAt(uint32_t i) const override { return strings_[i].isNull(); }
    int32_t isZeroAt(uint32_t i) const override { return strings_[i].isNull(); }
    int32_t isNonZeroAt(uint32_t i) const override { return !strings_[i].isNull(); }

    int32_t greater(const cData* o) const override;
    int32_t greaterAt(const cData* o, uint32_t i) const override;
    int32_t greaterEqual(const cData* o) const override;
    int32_t greaterEqualAt(const cData* o, uint32_t i) const override;
    int32_t less(const cData* o) const override;
    int32_t lessAt(const cData* o, uint32_t i) const override;
    int32_t lessEqual(const cData* o) const override;
    int32_t lessEqualAt(const cData* o, uint32_t i) const override;
    int32_t equal(const cData* o) const override { return strings_[0] == o->stringValue(); }
    int32_t equalAt(const cData* o, uint32_t i) const override { return strings_[i] == o->stringAt(i); }
    int32_t notEqual(const cData* o) const override { return !(strings_[0] == o->stringValue()); }
    int32_t notEqualAt(const cData* o, uint32_t i) const override { return !(strings_[i] == o->stringAt(i)); }
    int32_t contains(const cData* other, const uint32_t* dims) const override;

    void maxInto(const uint32_t* dims, cData* result) const override;
    void minInto(const uint32_t* dims, cData* result) const override;
    uint32_t locate(const uint32_t* dims, const cData* x) const override;
    uint32_t locateInto(const uint32_t* dims, const cData* x, uint32_t* index) const override;
    uint32_t locMax(const uint32_t* dims) const override;
    uint32_t locMin(const uint32_t* dims) const override;
    void sort(const uint32_t* dims) override;
    void sortOf(const cData* other, const uint32_t* dims) override;

    void strUpper(const cData* source, const uint32_t* dims) override;
    void strLower(const cData* source, const uint32_t* dims) override;
    void strSub(const cData* source, const cData* start, const cData* length, const uint32_t* dims,
                const uint32_t* startDims, const uint32_t* lengthDims) override;
    void strIns(const cData* position, const cData* text, const uint32_t* dims, const uint32_t* positionDims,
                const uint32_t* textDims) override;
    void strDel(const cData* position, const cData* count, const uint32_t* dims, const uint32_t* positionDims,
                const uint32_t* countDims) override;

    void readText(const uint32_t* dims, const char* text) override;
    void writeText(const uint32_t* dims, std::ostream& out, int32_t width, double tolerance) const override;
    uint64_t storedSize(const uint32_t* dims) const override;
    void readInput(const uint32_t* dims, cInputReader* input) override;
    void readData(const uint32_t* dims, cDataFile* file) override;
    void writeData(const uint32_t* dims, cDataFile* file, int32_t width, double tolerance) const override;
    void readTextAt(const uint32_t* dims, const cData* source, uint32_t* position) override;
    void writeTextTo(const uint32_t* dims, cData* target, int32_t precision, int32_t width, int32_t flags, double tolerance) const override;
    void readInputAt(uint32_t i, cInputReader* input) override;
    void readDataAt(uint32_t i, cDataFile* file) override;
    void writeDataAt(uint32_t i, cDataFile* file, int32_t width, double tolerance) const override;
    void readInputLine(const uint32_t* dims, cInputReader* input) override;
    void readDataLine(const uint32_t* dims, cDataFile* file) override;
    void readTape(const uint32_t* dims, cTape& tape) override;
    void writeTape(const uint32_t* dims, cTape& tape) const override;
    bool readFile(const uint32_t* dims, cFileStream& stream) override;
    bool writeFile(const uint32_t* dims, cFileStream& stream) const override;
    void compact(const uint32_t* dims) override;

protected:
    ~cStrArray() override;

private:
    cStrArray() = default;
    // A table of count empty strings; null when memory runs out.
    static cString* newTable(uint32_t count);
    static void freeTable(cString* table, uint32_t count);
    void refreshPointer(uint32_t i) {
        if (pointers_ && i < pointerCount_) pointers_[i] = strings_[i].buffer();
    }
    template <typename F> void forEachTreated(uint32_t n, F f);

    cString* strings_ = nullptr;
    char** pointers_ = nullptr;
    uint32_t tableCount_ = 0;    // strings the table was made with, to end them
    uint32_t pointerCount_ = 0;  // entries of the pointer table
};
