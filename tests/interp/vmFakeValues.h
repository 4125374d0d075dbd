// Stand-ins for the scalar value kinds with the arithmetic and comparisons the loop's tests use,
// installed in front of the value factory while a test runs. The real kinds replace them once
// they exist.
#pragma once
#include "util/cFileStream.h"
#include "util/cTape.h"
#include "values/cData.h"
#include "values/newData.h"
#include "values/runErrors.h"

namespace vmfake {
class Real : public cData {
public:
    double x = 0.0;
    double realValue() const override { return x; }
    double realAt(uint32_t) const override { return x; }
    void setReal(double v) override { x = v; }
    void* storageAddress() const override { return const_cast<double*>(&x); }
    void zero(const uint32_t*) override { x = 0.0; }
    cData* clone(const uint32_t*, int32_t* status) const override {
        auto* c = new Real;
        if (!c) { *status = errMemory; return nullptr; }
        c->x = x;
        return c;
    }
    void addAssign(const cData* o, const uint32_t*) override { x += o->realValue(); }
    void subAssign(const cData* o, const uint32_t*) override { x -= o->realValue(); }
    void mulAssign(const cData* o, const uint32_t*) override { x *= o->realValue(); }
    void divAssign(const cData* o, const uint32_t*) override { x /= o->realValue(); }
    void add(const cData* a, const cData* b, const uint32_t*, const uint32_t*) override { x = a->realValue() + b->realValue(); }
    void sub(const cData* a, const cData* b, const uint32_t*, const uint32_t*) override { x = a->realValue() - b->realValue(); }
    void mul(const cData* a, const cData* b, const uint32_t*, const uint32_t*) override { x = a->realValue() * b->realValue(); }
    void div(const cData* a, const cData* b, const uint32_t*, const uint32_t*) override { x = a->realValue() / b->realValue(); }
    int32_t greater(const cData* o) const override { return x > o->realValue(); }
    int32_t less(const cData* o) const override { return x < o->realValue(); }
    int32_t greaterEqual(const cData* o) const override { return x >= o->realValue(); }
    int32_t lessEqual(const cData* o) const override { return x <= o->realValue(); }
    int32_t equal(const cData* o) const override { return x == o->realValue(); }
    int32_t notEqual(const cData* o) const override { return x != o->realValue(); }
    uint64_t storedSize(const uint32_t*) const override { return 8; }
    void writeTape(const uint32_t*, cTape& t) const override { putF64(t, x); }
    void readTape(const uint32_t*, cTape& t) override { getF64(t, x); }
    bool writeFile(const uint32_t*, cFileStream& f) const override { putF64(f, x); return f.good(); }
    bool readFile(const uint32_t*, cFileStream& f) override { getF64(f, x); return f.good(); }
};

class Bool : public cData {
public:
    uint8_t v = 0;
    uint8_t boolValue() const override { return v; }
    void setBool(const uint8_t* b) override { v = *b; }
    cData* clone(const uint32_t*, int32_t* status) const override {
        auto* c = new Bool;
        if (!c) { *status = errMemory; return nullptr; }
        c->v = v;
        return c;
    }
    int32_t equal(const cData* o) const override { return v == o->boolValue(); }
    int32_t notEqual(const cData* o) const override { return v != o->boolValue(); }
    uint64_t storedSize(const uint32_t*) const override { return 1; }
    void writeTape(const uint32_t*, cTape& t) const override { putU8(t, v); }
    void readTape(const uint32_t*, cTape& t) override { getU8(t, v); }
    bool writeFile(const uint32_t*, cFileStream& f) const override { putU8(f, v); return f.good(); }
    bool readFile(const uint32_t*, cFileStream& f) override { getU8(f, v); return f.good(); }
};

class Str : public cData {
public:
    mutable cString s;
    cString& stringValue() const override { return s; }
    void setString(const cString& t) override { s = t; }
    uint64_t storedSize(const uint32_t*) const override { return s.length() + 3; }
    bool writeFile(const uint32_t*, cFileStream& f) const override { f.writeString(s); return f.good(); }
    bool readFile(const uint32_t*, cFileStream& f) override { f.readString(s); return f.good(); }
};

inline cData* make(cDataKind kind, const uint32_t*, bool, int32_t* status) {
    cData* value = nullptr;
    switch (kind) {
    case cDataKind::real: value = new Real; break;
    case cDataKind::boolean: value = new Bool; break;
    case cDataKind::string: value = new Str; break;
    default: *status = errInternal; return nullptr;
    }
    if (!value) *status = errMemory;
    return value;
}
}  // namespace vmfake

// Puts the stand-ins in front of the value factory for the life of a test.
struct cVmFakeValues {
    cVmFakeValues() { setDataMaker(vmfake::make); }
    ~cVmFakeValues() { setDataMaker(nullptr); }
};
