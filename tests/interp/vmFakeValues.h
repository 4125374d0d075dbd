// Value kinds for the interpreter's tests: the real kinds where they are built, and small
// stand-ins for the kinds that are not built yet (strings, and the arrays of cVar_fakeValues.h).
#pragma once
#include "cVar_fakeValues.h"
#include "util/cFileStream.h"
#include "values/cData.h"
#include "values/newData.h"
#include "values/runErrors.h"

namespace vmfake {
class Str : public cData {
public:
    mutable cString s;
    cString& stringValue() const override { return s; }
    void setString(const cString& t) override { s = t; }
    uint64_t storedSize(const uint32_t*) const override { return s.length() + 3; }
    bool writeFile(const uint32_t*, cFileStream& f) const override { f.writeString(s); return f.good(); }
    bool readFile(const uint32_t*, cFileStream& f) override { f.readString(s); return f.good(); }
};

inline cData* make(cDataKind kind, const uint32_t* dims, bool withStorage, int32_t* status) {
    setDataMaker(nullptr);
    int32_t built = 0;
    cData* value = newData(kind, dims, withStorage, &built);
    setDataMaker(make);
    if (value || built != errInternal) {
        if (!value) *status = built;
        return value;
    }
    if (kind != cDataKind::string) return fake::make(kind, dims, withStorage, status);
    value = new Str;
    if (!value) *status = errMemory;
    return value;
}
}  // namespace vmfake

// Puts the maker in front of the value factory for the life of a test.
struct cVmFakeValues {
    cVmFakeValues() { setDataMaker(vmfake::make); }
    ~cVmFakeValues() { setDataMaker(nullptr); }
};
