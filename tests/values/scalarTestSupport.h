// Stand-ins for the scalar kinds' tests: values owned with destroy(), a string operand, a
// matrix of real rows, and a C++ function behind the program-function call-back.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/cString.h"
#include "values/cBool.h"
#include "values/cData.h"
#include "values/cReal.h"
#include "values/cUserFunction.h"

struct scalarDeleter {
    // Values are released through destroy(), so a scalarPtr must hold the only claim to its value.
    void operator()(cData* d) const {
        if (d) d->destroy();
    }
};
using scalarPtr = std::unique_ptr<cData, scalarDeleter>;

inline scalarPtr realOf(double x) {
    int32_t st = 0;
    // The status from make is dropped here; a test that needs it has to call make itself.
    return scalarPtr(cReal::make(x, &st));
}
inline scalarPtr boolOf(uint8_t v) {
    int32_t st = 0;
    return scalarPtr(cBool::make(v, &st));
}

class testString : public cData {
public:
    explicit testString(const char* s) : s_(s) {}
    // The accessor is const but hands out the string itself, so a write through the reference
    // changes this operand.
    cString& stringValue() const override { return const_cast<cString&>(s_); }
    void setString(const cString& s) override { s_ = s; }

private:
    cString s_;
};

// A complex operand.
class testComplex : public cData {
public:
    testComplex(double re, double im) : re_(re), im_(im) {}
    double realValue() const override { return re_; }
    double imagValue() const override { return im_; }

private:
    double re_, im_;
};

// One row of a matrix: answers its real block and elements.
class testRow : public cData {
public:
    explicit testRow(std::vector<double> v) : v_(std::move(v)) {}
    // Points into the row's own vector, so it is valid only while the row lives, and writes go to
    // the row.
    double* realBlock() const override { return const_cast<double*>(v_.data()); }
    double realAt(uint32_t i) const override { return v_[i]; }

private:
    std::vector<double> v_;
};

class testMatrixValue : public cData {
public:
    explicit testMatrixValue(std::initializer_list<std::vector<double>> rows) {
        // Each row is copied into a testRow that the matrix owns and destroys with itself.
        for (auto& r : rows) rows_.push_back(new testRow(r));
    }
    ~testMatrixValue() override {
        for (auto* r : rows_) r->destroy();
    }
    cData** subArrayTable() const override { return const_cast<cData**>(rows_.data()); }

private:
    std::vector<cData*> rows_;
};

// Wraps a C++ callable as a user function applied element by element. A nonzero failWith makes
// every call set that status and return with y untouched; on success the status is not written.
struct testFunction : cUserFunction {
    std::function<double(double)> fn;
    int32_t failWith = 0;
    explicit testFunction(std::function<double(double)> f) : fn(std::move(f)) {}
    void evalUserFunction(const double* x, uint32_t n, double* y, int32_t* status) override {
        if (failWith) {
            *status = failWith;
            return;
        }
        for (uint32_t i = 0; i < n; ++i) y[i] = fn(x[i]);
    }
};
