// The value of a scalar string variable: one counted byte string (any byte, NUL included).
// Positions are 0-based; positions and counts given as reals are truncated toward zero.
#pragma once
#include <cstdint>

#include "platform/cString.h"
#include "values/cData.h"

class cStr : public cData {
public:
    static cStr* make(const cString& text, int32_t* status);

    cString& stringValue() const override { return s_; }
    cString& stringAt(uint32_t) const override { return s_; }
    void* storageAddress() const override { return s_.buffer(); }
    cData* elementValue(uint32_t) const override { return const_cast<cStr*>(this); }

    void setString(const cString& s) override { s_ = s; }
    void setStringAt(uint32_t, const cString& s) override { s_ = s; }
    void assignFromElement(const cData* other, uint32_t j) override { s_ = other->stringAt(j); }

    cData* newLike(const uint32_t* dims, int32_t* status) const override;
    cData* clone(const uint32_t* dims, int32_t* status) const override;
    void assignMasked(const cData* other, const uint32_t* dims, const cData* mask, cMaskSelect sel) override;
    void zeroMasked(const uint32_t* dims, const cData* mask, cMaskSelect sel) override;
    void release(const uint32_t*) override { s_.clear(); }
    void zero(const uint32_t*) override { s_.clear(); }
    void addAssign(const cData* other, const uint32_t* dims) override;
    void add(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) override;
    void maxInto(const uint32_t*, cData* result) const override { result->setString(s_); }
    void minInto(const uint32_t*, cData* result) const override { result->setString(s_); }

    int32_t isPositiveAt(uint32_t) const override { return !s_.isNull(); }
    int32_t isNonNegativeAt(uint32_t) const override { return 1; }
    int32_t isNegativeAt(uint32_t) const override { return 0; }
    int32_t isNonPositiveAt(uint32_t) const override { return s_.isNull(); }
    int32_t isZeroAt(uint32_t) const override { return s_.isNull(); }
    int32_t isNonZeroAt(uint32_t) const override { return !s_.isNull(); }

    int32_t greater(const cData* o) const override;
    int32_t greaterAt(const cData* o, uint32_t i) const override;
    int32_t greaterEqual(const cData* o) const override;
    int32_t greaterEqualAt(const cData* o, uint32_t i) const override;
    int32_t less(const cData* o) const override;
    int32_t lessAt(const cData* o, uint32_t i) const override;
    int32_t lessEqual(const cData* o) const override;
    int32_t lessEqualAt(const cData* o, uint32_t i) const override;
    int32_t equal(const cData* o) const override { return s_ == o->stringValue(); }
    int32_t equalAt(const cData* o, uint32_t i) const override { return s_ == o->stringAt(i); }
    int32_t notEqual(const cData* o) const override { return !(s_ == o->stringValue()); }
    int32_t notEqualAt(const cData* o, uint32_t i) const override { return !(s_ == o->stringAt(i)); }
    int32_t contains(const cData* o, const uint32_t*) const override { return s_ == o->stringValue(); }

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
    uint64_t storedSize(const uint32_t*) const override { return s_.length() + 5; }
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

private:
    cStr() = default;
    mutable cString s_;
};

// The string forms shared with string arrays.
namespace strForms {
// The text up to its first NUL, then one blank with width 0 or blanks up to the width.
void writeField(std::ostream& out, const cString& s, int32_t width);
void appendField(cString& target, const cString& s, int32_t width);
// A data file's string: binary files read in place into the string's own characters (at most
// its length, stopping before an LF); text files read a token ending at white space (stopAt
// all white space) or at a blank only.
void readFromFile(cString& s, cDataFile* file, bool anyWhiteSpaceEnds);
void writeToFile(const cString& s, cDataFile* file, int32_t width);
void readFromInput(cString& s, cInputReader* input);
}  // namespace strForms
