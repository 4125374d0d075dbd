// Fourier transforms of a complex multi-dimensional array over its leaf tables, along all
// dimensions or along one. The lengths were checked to be powers of two by the caller.
#include "values/cDataArray.h"
#include "values/numeric/fft.h"
#include "values/runErrors.h"

void cDataArray::fft(uint32_t rank, const uint32_t* dims, int32_t direction, int32_t* status) {
    if (isStopping(*status)) return;
    if (!leafReal_ || !leafImag_) {
        *status = errInternal;
        return;
    }
    fftAllDimensions(reinterpret_cast<double* const*>(leafReal_), leafImag_, leafCount_, dims, int32_t(rank),
                     direction, status);
}

void cDataArray::fftAlong(int32_t dim, uint32_t rank, const uint32_t* dims, int32_t direction, int32_t* status) {
    if (isStopping(*status)) return;
    if (!leafReal_ || !leafImag_) {
        *status = errInternal;
        return;
    }
    fftAlongDimension(dim, reinterpret_cast<double* const*>(leafReal_), leafImag_, leafCount_, dims, int32_t(rank),
                      direction, status);
}
