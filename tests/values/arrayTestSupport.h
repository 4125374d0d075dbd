// Small helpers for the array kinds' tests: arrays from lists, a scalar stand-in, and
// ownership that ends values with destroy().
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "values/cBoolArray.h"
#include "values/cData.h"
#include "values/cRealArray.h"
#include "values/cStr.h"
#include "values/cStrArray.h"

// Values are ended through destroy(), not with delete, so a plain unique_ptr would not do.
struct dataDeleter {
    void operator()(cData* d) const {
        if (d) d->destroy();
    }
};
using dataPtr = std::unique_ptr<cData, dataDeleter>;

inline dataPtr reals(std::initializer_list<double> xs) {
    int32_t st = 0;
    dataPtr a(cRealArray::make(static_cast<uint32_t>(xs.size()), true, &st));
    uint32_t i = 0;
    // The setter takes the address of the value, which is why x and not an expression is passed.
    for (double x : xs) a->setRealAt(i++, &x);
    return a;
}

// Takes ints so that lists can be written plainly. Each is cut to one byte before it is stored, so
// 256 would become 0.
inline dataPtr bools(std::initializer_list<int> bs) {
    int32_t st = 0;
    dataPtr a(cBoolArray::make(static_cast<uint32_t>(bs.size()), true, &st));
    uint32_t i = 0;
    for (int b : bs) {
        uint8_t v = static_cast<uint8_t>(b);
        a->setBoolAt(i++, &v);
    }
    return a;
}

inline dataPtr oneString(const char* s) {
    int32_t st = 0;
    return dataPtr(cStr::make(cString(s), &st));
}

inline dataPtr stringArray(uint32_t n) {
    int32_t st = 0;
    return dataPtr(cStrArray::make(n, true, &st));
}

// Reads through the virtual element form and so works for different kinds. n is trusted to be the
// number of elements; nothing here checks it.
inline std::vector<double> realsOf(const cData* d, uint32_t n) {
    std::vector<double> v;
    for (uint32_t i = 0; i < n; ++i) v.push_back(d->realAt(i));
    return v;
}

// Gives the stored bytes as ints, so that they compare with a plain list. A byte of 7 shows up as
// 7, not as 1.
inline std::vector<int> bytesOf(const cData* d, uint32_t n) {
    std::vector<int> v;
    for (uint32_t i = 0; i < n; ++i) v.push_back(d->boolAt(i));
    return v;
}

// A real or Boolean scalar operand (the scalar kinds answer these reads; the element forms
// ignore the index).
class testScalar : public cData {
public:
    // The constructor is private, so these three functions are the way to make one, and the result
    // is owned from the start.
    static dataPtr real(double x) { return dataPtr(new testScalar(x, 0.0)); }
    static dataPtr complex(double x, double y) { return dataPtr(new testScalar(x, y)); }
    static dataPtr boolean(uint8_t b) { return dataPtr(new testScalar(b, 0.0)); }
    double realValue() const override { return x_; }
    double realAt(uint32_t) const override { return x_; }
    double imagValue() const override { return y_; }
    double imagAt(uint32_t) const override { return y_; }
    // Truth comes from the real part alone: 0 + 2i reads as false. A NaN differs from 0 and
    // therefore reads as true.
    uint8_t boolValue() const override { return x_ != 0.0; }
    uint8_t boolAt(uint32_t) const override { return x_ != 0.0; }
    // These are plain C++ comparisons with element i of the other operand, so a NaN on either side
    // gives 0 in all three.
    int32_t greaterAt(const cData* o, uint32_t i) const override { return x_ > o->realAt(i); }
    int32_t lessAt(const cData* o, uint32_t i) const override { return x_ < o->realAt(i); }
    int32_t equalAt(const cData* o, uint32_t i) const override { return x_ == o->realAt(i); }
    // The setters let the object serve as a target too, as it does for the reductions in the
    // Boolean array tests.
    void setReal(double x) override { x_ = x; }
    void setImag(double y) override { y_ = y; }
    void setTrue(const uint32_t*) override { x_ = 1.0; }
    // Turns 0 into 1 and other values into 0, so applying it twice to 5 gives 1, not 5.
    void not_(const uint32_t*) override { x_ = x_ == 0.0; }

private:
    testScalar(double x, double y) : x_(x), y_(y) {}
    double x_, y_;
};
