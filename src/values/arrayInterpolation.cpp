// Interpolation of every element of a multi-dimensional array from one table, and root search
// from many start values. The interpolation tables are prepared once and shared by the rows.
#include "platform/heap.h"
#include "values/cDataArray.h"
#include "values/numeric/interpolation.h"
#include "values/runErrors.h"

// A null other makes linInterpOf choose the form without a separate source, so both entry points
// share one preparation and one release of the slopes.
void cDataArray::linInterp(const double* y, const double* x, uint32_t n, const uint32_t* dims, int32_t* status) {
    linInterpOf(y, x, n, nullptr, dims, status);
}

void cDataArray::linInterpOf(const double* y, const double* x, uint32_t n, const cData* other, const uint32_t* dims,
                             int32_t* status) {
    // One point gives no interval to interpolate in, so with n below 2 the call returns with the
    // elements and the status as they were.
    if (isStopping(*status) || n < 2) return;
    double* slopes = nullptr;
    linearSlopes(y, x, n, &slopes, status);
    if (slopes && !isStopping(*status)) {
        if (other)
            linInterpIndexedOf(y, x, n, slopes, other, dims, status);
        else
            linInterpIndexed(y, x, n, slopes, dims, status);
    }
    // Reached on the failing paths as well: the table belongs to this call, and the rows borrow it
    // only while they run.
    globalFree(slopes);
}

void cDataArray::splineInterp(const double* y, const double* x, uint32_t n, const uint32_t* dims, int32_t* status) {
    splineInterpOf(y, x, n, nullptr, dims, status);
}

void cDataArray::splineInterpOf(const double* y, const double* x, uint32_t n, const cData* other,
                                const uint32_t* dims, int32_t* status) {
    if (isStopping(*status) || n < 2) return;
    double *b = nullptr, *c = nullptr, *d = nullptr;
    splineCoefficients(y, x, n, &b, &c, &d, status);
    // Each of the three tables may be missing on its own, so all are tested before the rows run
    // and each is released separately below.
    if (b && c && d && !isStopping(*status)) {
        if (other)
            splineInterpPreparedOf(y, x, n, b, c, d, other, dims, status);
        else
            splineInterpPrepared(y, x, n, b, c, d, dims, status);
    }
    globalFree(b);
    globalFree(c);
    globalFree(d);
}

namespace {

// Every sub-array searches its roots in turn. "Not converging" is remembered and cleared so
// that the next sub-array still runs; an error stops the rest.
template <class Search>
void rootsOfEach(cData** sub, uint32_t n, int32_t* status, Search search) {
    // Starts from the incoming status, so that one already present survives a run without new
    // findings.
    int32_t result = *status;
    for (uint32_t i = 0; i < n; ++i) {
        if (!sub[i]) continue;
        search(sub[i], i);
        // This test precedes isStopping, so the loop goes on whatever isStopping says of this
        // code. If the second of three sub-arrays does not converge, the third still runs from
        // errNone and the caller gets errNotConverging at the end.
        if (*status == errNotConverging) {
            result = errNotConverging;
            *status = errNone;
        } else if (isStopping(*status)) {
            result = *status;
            break;
        } else if (*status != errNone && result == errNone) {
            // Of the other statuses the first one is kept, but a later errNotConverging replaces
            // it.
            result = *status;
        }
    }
    *status = result;
}

}  // namespace

void cDataArray::functionRoot(cUserFunction* f, const uint32_t* dims, double tolerance, int32_t* status) {
    if (isStopping(*status)) return;
    rootsOfEach(sub_, countFor(dims), status,
                [&](cData* s, uint32_t) { s->functionRoot(f, dims + 1, tolerance, status); });
}

void cDataArray::functionRootOf(cUserFunction* f, const cData* other, const uint32_t* dims, double tolerance,
                                int32_t* status) {
    if (isStopping(*status)) return;
    rootsOfEach(sub_, countFor(dims), status,
                [&](cData* s, uint32_t i) { s->functionRootOf(f, part(other, i), dims + 1, tolerance, status); });
}
