// The value of a complex scalar variable: a real part and an imaginary part, next to each other.
// It never changes its own kind; real and Boolean operands read with imaginary part 0.
#pragma once
#include <cstdint>
#include <string>

#include "values/cData.h"

class cComplex : public cData {
public:
    static cComplex* make(int32_t* status);

    // the overrides marked d in this kind's column of cDataOps.def; those written here follow
#define CDATA_COLUMN CDATA_COLUMN_complex
#include "values/cDataOverrides.def"

    double realValue() const override { return z_[0]; }
    double realAt(uint32_t) const override { return z_[0]; }
    double imagValue() const override { return z_[1]; }
    double imagAt(uint32_t) const override { return z_[1]; }
    void* storageAddress() const override { return const_cast<double*>(z_); }
    cData* elementValue(uint32_t) const override { return const_cast<cComplex*>(this); }

    void setReal(double x) override { z_[0] = x; }
    void setImag(double y) override { z_[1] = y; }
    void fillReal(const uint32_t*, const double* x) override { z_[0] = *x; }
    void setRealAt(uint32_t, const double* x) override { z_[0] = *x; }
    void setImagAt(uint32_t, const double* y) override { z_[1] = *y; }
    void zero(const uint32_t*) override { z_[0] = z_[1] = 0.0; }

    void negate(const uint32_t*) override { z_[0] = -z_[0]; z_[1] = -z_[1]; }
    void conj(const uint32_t*) override { z_[1] = -z_[1]; }

    int32_t contains(const cData* other, const uint32_t*) const override { return equal(other); }

    uint64_t storedSize(const uint32_t*) const override { return 16; }

private:
    cComplex() = default;
    void elementary(int f, bool ofForm, const cData* other);

    double z_[2] = {0.0, 0.0};
};

// The print form of one complex number: field width on the real part, then "+" or "-", the
// magnitude of the imaginary part and "i"; one blank after it with width 0, else blanks up to
// 2·width characters. Parts below a tolerance under 0.9 print as 0.
void writeComplexField(std::ostream& out, double x, double y, int32_t width, double tolerance);
// The same text without the blanks after it, formatted with the flags and precision of format.
std::string complexPrintText(const std::ostream& format, double x, double y, int32_t width, double tolerance);
// "%G + %Gi"
cString complexToText(double x, double y);
