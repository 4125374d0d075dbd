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

    // the overrides marked d in this kind's column of cDataOps.def; those written here follow
#define CDATA_COLUMN CDATA_COLUMN_stringArray
#include "values/cDataOverrides.def"

    bool hasStorage() const override { return strings_ != nullptr; }
    cString& stringValue() const override { return strings_ ? strings_[0] : sharedEmptyString(); }
    cString& stringAt(uint32_t i) const override { return strings_[i]; }
    char** stringTable() const override { return pointers_; }
    cData* elementValue(uint32_t) const override { return const_cast<cStrArray*>(this); }

    void setString(const cString& s) override { setStringAt(0, s); }

    int32_t isPositiveAt(uint32_t i) const override { return !strings_[i].isNull(); }
    int32_t isNonNegativeAt(uint32_t) const override { return 1; }
    int32_t isNegativeAt(uint32_t) const override { return 0; }
    int32_t isNonPositiveAt(uint32_t i) const override { return strings_[i].isNull(); }
    int32_t isZeroAt(uint32_t i) const override { return strings_[i].isNull(); }
    int32_t isNonZeroAt(uint32_t i) const override { return !strings_[i].isNull(); }

    int32_t equal(const cData* o) const override { return strings_[0] == o->stringValue(); }
    int32_t equalAt(const cData* o, uint32_t i) const override { return strings_[i] == o->stringAt(i); }
    int32_t notEqual(const cData* o) const override { return !(strings_[0] == o->stringValue()); }
    int32_t notEqualAt(const cData* o, uint32_t i) const override { return !(strings_[i] == o->stringAt(i)); }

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
