// Small stand-ins for the value kinds, enough for the variable's own tests: they keep their
// element count themselves (real kinds do not) and store their elements on tapes and files
// the way the real kinds do. Installed in front of the value factory by cFakeValues.
#pragma once
#include <cstring>

#include "platform/heap.h"
#include "util/byteOrder.h"
#include "util/cFileStream.h"
#include "util/cTape.h"
#include "values/cData.h"
#include "values/newData.h"
#include "values/runErrors.h"

namespace fake {

// Value objects for tests, created by make() according to the requested kind and installed through
// cFakeValues. Scalars hold their content directly, while arrays share one class whose allocated
// blocks show what it contains. Element counts come from the first size alone, with null sizes
// meaning one element, so storage and transfer here are one-dimensional. Reading must follow the
// order in which writing put the elements out, on tapes and files alike. The tree node stores no
// elements and just records the calls made on it.
inline uint32_t countOf(const uint32_t* dims) { return dims ? dims[0] : 1; }

// A template, so that tapes and file streams share one loop; putF64 picks the right overload for
// the stream.
template <class S>
void putDoubles(S& s, const double* p, uint32_t n) { for (uint32_t i = 0; i < n; ++i) putF64(s, p[i]); }
template <class S>
void getDoubles(S& s, double* p, uint32_t n) { for (uint32_t i = 0; i < n; ++i) getF64(s, p[i]); }

class cReal : public cData {
public:
    double x = 0.0;
    double realValue() const override { return x; }
    // The index is ignored, so a scalar can be read as if it were an array with the same value at
    // any position.
    double realAt(uint32_t) const override { return x; }
    void setReal(double v) override { x = v; }
    // The variable may write through this address although the method is const, hence the cast.
    void* storageAddress() const override { return const_cast<double*>(&x); }
    void zero(const uint32_t*) override { x = 0.0; }
    cData* clone(const uint32_t*, int32_t* status) const override {
        auto* c = new cReal;
        if (!c) { *status = errMemory; return nullptr; }
        c->x = x;
        return c;
    }
    // Must equal what writeTape() and writeFile() put out, one 8-byte double.
    uint64_t storedSize(const uint32_t*) const override { return 8; }
    void writeTape(const uint32_t*, cTape& t) const override { putF64(t, x); }
    void readTape(const uint32_t*, cTape& t) override { getF64(t, x); }
    // Success is judged from the state of the stream after the transfer.
    bool writeFile(const uint32_t*, cFileStream& f) const override { putF64(f, x); return f.good(); }
    bool readFile(const uint32_t*, cFileStream& f) override { getF64(f, x); return f.good(); }
};

class cComplex : public cData {
public:
    double x = 0.0, y = 0.0;
    double realValue() const override { return x; }
    double imagValue() const override { return y; }
    void setReal(double v) override { x = v; }
    void setImag(double v) override { y = v; }
    uint64_t storedSize(const uint32_t*) const override { return 16; }
    // The real part goes first, and readTape() as well as the file methods rely on the same order.
    void writeTape(const uint32_t*, cTape& t) const override { putF64(t, x); putF64(t, y); }
    void readTape(const uint32_t*, cTape& t) override { getF64(t, x); getF64(t, y); }
    bool writeFile(const uint32_t*, cFileStream& f) const override { putF64(f, x); putF64(f, y); return f.good(); }
    bool readFile(const uint32_t*, cFileStream& f) override { getF64(f, x); getF64(f, y); return f.good(); }
};

class cBool : public cData {
public:
    uint8_t v = 0;
    uint8_t boolValue() const override { return v; }
    void setBool(const uint8_t* b) override { v = *b; }
    uint64_t storedSize(const uint32_t*) const override { return 1; }
    void writeTape(const uint32_t*, cTape& t) const override { putU8(t, v); }
    void readTape(const uint32_t*, cTape& t) override { getU8(t, v); }
    bool writeFile(const uint32_t*, cFileStream& f) const override { putU8(f, v); return f.good(); }
    bool readFile(const uint32_t*, cFileStream& f) override { getU8(f, v); return f.good(); }
};

class cStr : public cData {
public:
    // Mutable because stringValue() is const yet hands out a reference through which the text can
    // be changed.
    mutable cString s;
    cString& stringValue() const override { return s; }
    void setString(const cString& t) override { s = t; }
    // Unlike the other scalars, the size depends on the content, so it changes when the text does.
    uint64_t storedSize(const uint32_t*) const override { return s.length() + 5; }
    void writeTape(const uint32_t*, cTape& t) const override { t.writeString(s); }
    void readTape(const uint32_t*, cTape& t) override { t.readString(s); }
    bool writeFile(const uint32_t*, cFileStream& f) const override { f.writeString(s); return f.good(); }
    bool readFile(const uint32_t*, cFileStream& f) override { f.readString(s); return f.good(); }
};

// Real, complex and byte arrays in one: which blocks exist says which it is.
class cBlockArray : public cData {
public:
    // Decides which blocks make() allocates; afterwards the methods mostly look at the pointers
    // themselves.
    cDataKind kindOf;
    double* re = nullptr;
    double* im = nullptr;
    uint8_t* bytes = nullptr;
    explicit cBlockArray(cDataKind k) : kindOf(k) {}
    // Null sizes are enough, since release() does not look at them.
    ~cBlockArray() override { release(nullptr); }
    bool make(uint32_t n) {
        // An array of length 0 still gets room for one element, so its pointer is not null and
        // hasStorage() can tell it from an array without storage.
        size_t count = n ? n : 1;
        if (kindOf == cDataKind::boolArray) return (bytes = static_cast<uint8_t*>(globalAlloc(count))) != nullptr;
        re = static_cast<double*>(globalAlloc(count * sizeof(double)));
        if (!re) return false;
        // If the second allocation fails, the real block stays attached and is freed when the
        // caller destroys the object.
        if (kindOf == cDataKind::complexArray)
            return (im = static_cast<double*>(globalAlloc(count * sizeof(double)))) != nullptr;
        return true;
    }
    bool hasStorage() const override { return kindOf == cDataKind::boolArray ? bytes != nullptr : re != nullptr; }
    double* realBlock() const override { return re; }
    double* imagBlock() const override { return im; }
    uint8_t* boolBlock() const override { return bytes; }
    // The block now belongs to this object and is freed by release(). The old pointer is simply
    // overwritten, so whoever calls this must already have dealt with the earlier block.
    void adoptRealBlock(double* b) override { re = b; }
    void adoptImagBlock(double* b) override { im = b; }
    double realAt(uint32_t i) const override { return re[i]; }
    // A real array reads as complex with imaginary part 0.
    double imagAt(uint32_t i) const override { return im ? im[i] : 0.0; }
    void release(const uint32_t*) override {
        globalFree(re); globalFree(im); globalFree(bytes);
        // The destructor calls release() again, so pointers left in place here would be freed
        // twice.
        re = im = nullptr;
        bytes = nullptr;
    }
    cData* clone(const uint32_t* dims, int32_t* status) const override {
        auto* c = new cBlockArray(kindOf);
        uint32_t n = countOf(dims);
        // When a block cannot be allocated, the half-built copy is destroyed and the caller gets
        // null with errMemory.
        if (!c || !c->make(n)) {
            if (c) c->destroy();
            *status = errMemory;
            return nullptr;
        }
        // Copies n elements, which is none for length 0 even though make() reserved one.
        if (re) std::memcpy(c->re, re, n * sizeof(double));
        if (im) std::memcpy(c->im, im, n * sizeof(double));
        if (bytes) std::memcpy(c->bytes, bytes, n);
        return c;
    }
    uint64_t storedSize(const uint32_t* dims) const override {
        uint64_t n = countOf(dims);
        // Three elements take 3 bytes as Booleans, 24 as reals and 48 as complex numbers.
        return bytes ? n : (im ? 16 * n : 8 * n);
    }
    // The real block is written whole before the imaginary one, so the parts are not interleaved.
    template <class S> void put(const uint32_t* dims, S& s) const {
        uint32_t n = countOf(dims);
        if (bytes) s.write(bytes, n);
        if (re) putDoubles(s, re, n);
        if (im) putDoubles(s, im, n);
    }
    // Fills blocks that already exist. Without storage the pointers are null and nothing is read,
    // so make() or an adopted block has to come first.
    template <class S> void get(const uint32_t* dims, S& s) {
        uint32_t n = countOf(dims);
        if (bytes) s.read(bytes, n);
        if (re) getDoubles(s, re, n);
        if (im) getDoubles(s, im, n);
    }
    void writeTape(const uint32_t* d, cTape& t) const override { put(d, t); }
    void readTape(const uint32_t* d, cTape& t) override { get(d, t); }
    bool writeFile(const uint32_t* d, cFileStream& f) const override { put(d, f); return f.good(); }
    bool readFile(const uint32_t* d, cFileStream& f) override { get(d, f); return f.good(); }
};

// A tree node that records what the variable asks of it.
class cTree : public cData {
public:
    // Static, because the node is created deep inside the variable and a test can read the record
    // without holding it. The values are shared by the nodes and last from one test to the next
    // until overwritten.
    static inline int32_t builtRank = 0, builtType = 0, rebuiltType = 0, toComplexRank = 0;
    static inline uint32_t builtFirst = 0;
    void buildLeafTables(const uint32_t* dims, int32_t rank, int32_t type, int32_t*) override {
        // Reads the first size, so the sizes must not be null here.
        builtRank = rank; builtType = type; builtFirst = dims[0];
    }
    void leavesToComplex(const uint32_t*, int32_t rank, int32_t*) override { toComplexRank = rank; }
    void rebuildLeafTables(const uint32_t*, int32_t, int32_t type, int32_t*) override { rebuiltType = type; }
};

inline cData* make(cDataKind kind, const uint32_t* dims, bool withStorage, int32_t* status) {
    cData* value = nullptr;
    switch (kind) {
    case cDataKind::real: value = new cReal; break;
    case cDataKind::complex: value = new cComplex; break;
    case cDataKind::boolean: value = new cBool; break;
    case cDataKind::string: value = new cStr; break;
    case cDataKind::realArray:
    case cDataKind::complexArray:
    case cDataKind::boolArray: {
        auto* a = new cBlockArray(kind);
        // With withStorage false the array comes back without blocks, ready to adopt some. A
        // failed allocation clears the pointer, which the check at the end turns into errMemory.
        if (a && withStorage && !a->make(countOf(dims))) { a->destroy(); a = nullptr; }
        value = a;
        break;
    }
    case cDataKind::dataArray: value = new cTree; break;
    // Returns at once, as falling through to the null check would replace errInternal with
    // errMemory.
    default: *status = errInternal; return nullptr;
    }
    if (!value) *status = errMemory;
    return value;
}

}  // namespace fake

// Puts the stand-ins in front of the value factory for the life of a test.
struct cFakeValues {
    cFakeValues() { setDataMaker(fake::make); }
    ~cFakeValues() { setDataMaker(nullptr); }
};
