// Building multi-dimensional arrays for tests through the value factory, reading and
// filling them through their leaf tables. Tests that need a leaf kind the factory cannot make
// yet skip themselves.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "values/cDataArray.h"
#include "values/newData.h"
#include "values/runErrors.h"

namespace dataArrayTest {

// Any type other than string, Boolean or complex gets real leaves.
inline cDataKind leafKindOf(cTypeCode type) {
    switch (type) {
    case typeString: return cDataKind::stringArray;
    case typeBool: return cDataKind::boolArray;
    case typeComplex: return cDataKind::complexArray;
    default: return cDataKind::realArray;
    }
}

// Tries the factory with a one-element value and destroys it again; a null result means that the
// kind is not available.
inline bool canMake(cDataKind kind) {
    int32_t status = 0;
    const uint32_t one = 1;
    cData* v = newData(kind, &one, true, &status);
    if (!v) return false;
    v->destroy();
    return true;
}

// ASSERT_TRUE returns from the calling function, so use this in a function returning void and
// before the first array is built.
#define REQUIRE_LEAVES(type) \
    ASSERT_TRUE(dataArrayTest::canMake(dataArrayTest::leafKindOf(type))) << "the leaf kind cannot be built"

// An array value with its dimension vector, destroyed with the holder.
struct array {
    std::vector<uint32_t> dims;
    cTypeCode type = typeNumeric;
    cDataArray* value = nullptr;

    array(std::initializer_list<uint32_t> d, cTypeCode t) : dims(d), type(t) {
        int32_t status = 0;
        // The factory makes the value without its leaf tables. They are built next, since row,
        // fill and the readers below go through them.
        value = static_cast<cDataArray*>(newData(cDataKind::dataArray, dims.data(), true, &status));
        if (value) value->buildLeafTables(dims.data(), rank(), type, &status);
        // A constructor cannot use the ASSERT forms, so a failure is recorded and the test runs
        // on, possibly with a null value. The destructor allows for that.
        EXPECT_EQ(status, 0);
    }
    ~array() {
        if (value) value->destroy();
    }
    // The destructor destroys the value, so a copy would lead to destroying it twice.
    array(const array&) = delete;
    array& operator=(const array&) = delete;

    int32_t rank() const { return int32_t(dims.size()); }
    const uint32_t* d() const { return dims.data(); }
    uint32_t leaves() const { return value->leafTableCount(); }
    uint32_t last() const { return dims.back(); }
    // row and boolRow cast the same table entry, so the element type given to the constructor
    // decides which of them may be used.
    double* row(uint32_t j) const { return static_cast<double*>(value->leafRealTable()[j]); }
    double* imagRow(uint32_t j) const { return value->leafImagTable()[j]; }
    uint8_t* boolRow(uint32_t j) const { return static_cast<uint8_t*>(value->leafRealTable()[j]); }
    // Element k of the flat row-major order.
    double& at(uint32_t k) const { return row(k / last())[k % last()]; }
    // Fills in row-major order: with dimensions 2 and 3, element 4 is row 1, column 1. The list
    // must not be longer than the array, as at() checks no bounds.
    void fill(std::initializer_list<double> xs) const {
        uint32_t k = 0;
        for (double x : xs) at(k++) = x;
    }
    std::vector<double> values() const {
        std::vector<double> out;
        for (uint32_t j = 0; j < leaves(); ++j) out.insert(out.end(), row(j), row(j) + last());
        return out;
    }
    // Each Boolean is one byte, widened to int so that results compare with plain lists of 0 and
    // 1.
    std::vector<int> bools() const {
        std::vector<int> out;
        for (uint32_t j = 0; j < leaves(); ++j)
            for (uint32_t k = 0; k < last(); ++k) out.push_back(boolRow(j)[k]);
        return out;
    }
};

}  // namespace dataArrayTest
