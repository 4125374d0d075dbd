// The value of a scalar string variable: one counted byte string (any byte, NUL included).
// Positions are 0-based; positions and counts given as reals are truncated toward zero.
#pragma once
#include <cstdint>

#include "platform/cString.h"
#include "values/cData.h"

class cStr : public cData {
public:
    static cStr* make(const cString& text, int32_t* status);

    // the overrides marked d in this kind's column of cDataOps.def; those written here follow
#define CDATA_COLUMN CDATA_COLUMN_string
#include "values/cDataOverrides.def"

    cString& stringValue() const override { return s_; }
    cString& stringAt(uint32_t) const override { return s_; }
    void* storageAddress() const override { return s_.buffer(); }
    cData* elementValue(uint32_t) const override { return const_cast<cStr*>(this); }

    void setString(const cString& s) override { s_ = s; }
    void setStringAt(uint32_t, const cString& s) override { s_ = s; }
    void assignFromElement(const cData* other, uint32_t j) override { s_ = other->stringAt(j); }

    void release(const uint32_t*) override { s_.clear(); }
    void zero(const uint32_t*) override { s_.clear(); }
    void maxInto(const uint32_t*, cData* result) const override { result->setString(s_); }
    void minInto(const uint32_t*, cData* result) const override { result->setString(s_); }

    int32_t isPositiveAt(uint32_t) const override { return !s_.isNull(); }
    int32_t isNonNegativeAt(uint32_t) const override { return 1; }
    int32_t isNegativeAt(uint32_t) const override { return 0; }
    int32_t isNonPositiveAt(uint32_t) const override { return s_.isNull(); }
    int32_t isZeroAt(uint32_t) const override { return s_.isNull(); }
    int32_t isNonZeroAt(uint32_t) const override { return !s_.isNull(); }

    int32_t equal(const cData* o) const override { return s_ == o->stringValue(); }
    int32_t equalAt(const cData* o, uint32_t i) const override { return s_ == o->stringAt(i); }
    int32_t notEqual(const cData* o) const override { return !(s_ == o->stringValue()); }
    int32_t notEqualAt(const cData* o, uint32_t i) const override { return !(s_ == o->stringAt(i)); }
    int32_t contains(const cData* o, const uint32_t*) const override { return s_ == o->stringValue(); }

    uint64_t storedSize(const uint32_t*) const override { return s_.length() + 5; }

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
