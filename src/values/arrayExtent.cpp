// The extent of an array's data: its smallest and largest element, optionally widened by
// half of a width per element (error bars).
#include "values/cDataArray.h"

namespace {

void widen(double* lo, double* hi, double tlo, double thi) {
    if (*lo > tlo) *lo = tlo;
    if (!(*hi >= thi)) *hi = thi;
}

}  // namespace

void cDataArray::minMax(const uint32_t* dims, double* lo, double* hi) const {
    const uint32_t n = countFor(dims);
    bool first = true;
    for (uint32_t i = 0; i < n; ++i) {
        if (!sub_[i]) continue;
        if (first) {
            sub_[i]->minMax(dims + 1, lo, hi);
            first = false;
            continue;
        }
        double tlo = *lo, thi = *hi;
        sub_[i]->minMax(dims + 1, &tlo, &thi);
        widen(lo, hi, tlo, thi);
    }
}

void cDataArray::minMaxWidened(const uint32_t* dims, const cData* widths, const uint32_t* widthDims, double* lo,
                               double* hi) const {
    const uint32_t n = countFor(dims);
    bool first = true;
    for (uint32_t i = 0; i < n; ++i) {
        if (!sub_[i]) continue;
        // Sub-array i takes the widths' sub-array i while there is one, then the last one;
        // a scalar width serves every sub-array.
        const cData* w = widths;
        const uint32_t* wDims = widthDims;
        if (widths && widthDims && widthDims[0] > 0) {
            const uint32_t k = i < widthDims[0] ? i : widthDims[0] - 1;
            const cData* wk = widths->elementValue(k);
            // A one-dimensional width array answers with itself: it serves every row whole.
            if (wk && wk != widths) {
                w = wk;
                wDims = widthDims + 1;
            }
        }
        if (first) {
            sub_[i]->minMaxWidened(dims + 1, w, wDims, lo, hi);
            first = false;
            continue;
        }
        double tlo = *lo, thi = *hi;
        sub_[i]->minMaxWidened(dims + 1, w, wDims, &tlo, &thi);
        widen(lo, hi, tlo, thi);
    }
}
