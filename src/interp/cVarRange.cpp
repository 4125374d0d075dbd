// Range vectors (a..b, a..b BY s, a..b LEN n) and the element permutation of TRANSPOSE. Range
// values are computed in extended precision and stored as doubles.
#include <cmath>
#include <cstring>

#include "interp/cExStack.h"
#include "interp/cVar.h"
#include "interp/cVarElements.h"
#include "values/newData.h"
#include "values/runErrors.h"

using namespace varel;

namespace {
using real80 = long double;

// The first error wins: once the status is stopping, a later failure changes neither the code nor
// the name.
void fail(int32_t* status, const char** nameOut, int32_t code, const cVar* at) {
    if (isStopping(*status)) return;
    *status = code;
    if (nameOut) *nameOut = at ? at->messageName() : nullptr;
}

// Checks the range operands on the stack top (deepest first) and fixes the result's header.
bool checkOperands(cVar* result, cExStack* stack, int count, int typed, int32_t* status, const char** nameOut) {
    if (isStopping(*status)) return false;
    if (nameOut) *nameOut = nullptr;
    if (stack->size() < count) { fail(status, nameOut, errStack, nullptr); return false; }
    int8_t type = 0;
    for (int i = 0; i < count; ++i) {
        // peekAt(0) is the stack top, so with three operands i = 0 reads peekAt(2), the start of
        // the range.
        const cVar* v = stack->peekAt(count - 1 - i);
        if (!v) { fail(status, nameOut, errStack, nullptr); return false; }
        if (!v->data) { fail(status, nameOut, errUndefined, v); return false; }
        if (v->rank != 0) { fail(status, nameOut, errDimension, v); return false; }
        if (v->type < typeInteger || v->type > typeComplex) { fail(status, nameOut, errType, v); return false; }
        // Only the first `typed` operands decide the result's type. The LEN form passes 2 of 3, so
        // its count is checked but leaves the type alone.
        if (i < typed) type = i == 0 ? v->type : (v->type == type ? type : int8_t(typeComplex));
    }
    result->kind = varComputed;
    result->type = type;
    result->rank = 1;
    return true;
}

// Gives the result its one size and a zero-filled value: 34 (result released) on failure.
bool makeValue(cVar* result, uint32_t size, int32_t* status) {
    result->rank = 1;
    result->allocDims(status);
    if (isStopping(*status)) return false;
    // allocData takes no size argument, so the dimension has to be in the table before the call.
    result->dims[0] = size;
    result->allocData(status);
    if (isStopping(*status)) {
        result->releaseData();
        return false;
    }
    return true;
}

// Fills n points from a to b: (m - i)(a f) + i (b f) with f = 1/m, every point a when a = b.
void fillLinear(double* block, uint32_t n, real80 a, real80 b) {
    if (!block) return;
    // n must be at least 1, since n - 1 would wrap on zero; callers pass 101 or a count already
    // raised to 1. A single point takes the branch below, which avoids dividing by m = 0.
    const uint32_t m = n - 1;
    if (m == 0 || a == b) {
        for (uint32_t i = 0; i < n; ++i) block[i] = double(a);
        return;
    }
    const real80 f = 1.0L / real80(m);
    const real80 af = a * f, bf = b * f;
    // For 0..10 with n = 5, m is 4, af is 0 and bf is 2.5, giving 0, 2.5, 5, 7.5, 10. Each point
    // is computed from i, so rounding does not build up along the range.
    for (uint32_t i = 0; i <= m; ++i) block[i] = double(real80(m - i) * af + real80(i) * bf);
}

// The step count of a stepped range: -1 when it is too large or not finite.
int64_t stepCount(real80 a, real80 b, real80* step) {
    const real80 d = b - a;
    // A falling range turns a positive step round: 10..1 BY 3 gets step -3 and count 3, hence 10,
    // 7, 4, 1. The caller fills with the turned step, which it gets back through the pointer.
    if (d < 0 && *step > 0) *step = -*step;
    if (*step == 0) return 0;
    if (d >= 0 && *step < 0) return 0;
    // The 0.05 absorbs rounding: 0..1 BY 0.1 still counts 10 steps if the quotient lands just
    // under 10. It also lets the last point pass b by up to a twentieth of a step.
    const real80 k = std::floor(d / *step + 0.05L);
    if (!std::isfinite(double(k)) || k > real80(varMaxElements)) return -1;
    return int64_t(k);
}

void fillStepped(cData* value, bool imaginary, uint32_t size, real80 start, real80 step) {
    real80 x = start;
    for (uint32_t i = 0; i < size; ++i) {
        const double d = double(x);
        if (imaginary) value->setImagAt(i, &d);
        else value->setRealAt(i, &d);
        // The running sum stays in extended precision; only the stored copy is narrowed to double.
        x += step;
    }
}
}  // namespace

void cVar::makeRange(cVar* result, const cVar* a, const cVar* b, int32_t* status) {
    if (isStopping(*status)) return;
    // 101 points make 100 equal steps, so 0..1 runs 0, 0.01, 0.02 and on to 1.
    if (!makeValue(result, 101, status)) return;
    fillLinear(result->data->realBlock(), 101, a->data->realValue(), b->data->realValue());
    if (result->type == typeComplex)
        fillLinear(result->data->imagBlock(), 101, a->data->imagValue(), b->data->imagValue());
}

void cVar::makeRangeByStep(cVar* result, const cVar* a, const cVar* b, const cVar* s, int32_t* status) {
    if (isStopping(*status)) return;
    real80 step = s->data->realValue();
    const real80 start = a->data->realValue();
    const int64_t k = stepCount(start, b->data->realValue(), &step);
    if (k < 0) {
        // The result keeps its size table but no value.
        result->rank = 1;
        result->allocDims(status);
        if (!isStopping(*status)) result->dims[0] = 0;
        *status = errCapacity;
        return;
    }
    const uint64_t nr = uint64_t(k) + 1;
    uint64_t size = nr;
    uint64_t ni = 1;
    real80 imagStep = 0;
    const real80 imagStart = a->data->imagValue();
    if (result->type == typeComplex) {
        imagStep = s->data->imagValue();
        const int64_t ki = stepCount(imagStart, b->data->imagValue(), &imagStep);
        ni = (ki < 0 || ki >= int64_t(varMaxElements)) ? 1 : uint64_t(ki) + 1;
        // When both parts move, the shorter count wins: 5 real and 3 imaginary points give 3. A
        // part with one point does not limit the other, so 1 and 4 give 4.
        if (ni > 1 && (nr == 1 || ni < nr)) size = ni;
    }
    if (!makeValue(result, uint32_t(size), status)) return;
    // A part with a single point gets step 0 and repeats its start over the whole length set by
    // the other part.
    fillStepped(result->data, false, uint32_t(size), start, nr <= 1 ? 0 : step);
    if (result->type == typeComplex) fillStepped(result->data, true, uint32_t(size), imagStart, ni <= 1 ? 0 : imagStep);
}

void cVar::makeRangeByCount(cVar* result, const cVar* a, const cVar* b, const cVar* n, int32_t* status) {
    if (isStopping(*status)) return;
    real80 count = std::floor(real80(n->data->realValue()));
    // Written as a negated test so that NaN, like zero and negative counts, becomes 1. The upper
    // limit is tested before the cast to 32 bits.
    if (!(count >= 1)) count = 1;
    if (count > real80(varMaxElements)) {
        result->rank = 1;
        result->allocDims(status);
        if (!isStopping(*status)) result->dims[0] = 0;
        *status = errCapacity;
        return;
    }
    const uint32_t size = uint32_t(count);
    if (!makeValue(result, size, status)) return;
    fillLinear(result->data->realBlock(), size, a->data->realValue(), b->data->realValue());
    if (result->type == typeComplex)
        fillLinear(result->data->imagBlock(), size, a->data->imagValue(), b->data->imagValue());
}

void cVar::evalRange(cExStack* stack, int32_t* status, const char** nameOut) {
    if (checkOperands(this, stack, 2, 2, status, nameOut)) makeRange(this, stack->peekAt(1), stack->peekAt(0), status);
    // The operands are read in place and popped only afterwards, on failure too, so the stack ends
    // at the same depth either way.
    stack->popN(2);
}

void cVar::evalRangeStep(cExStack* stack, int32_t* status, const char** nameOut) {
    if (checkOperands(this, stack, 3, 3, status, nameOut))
        makeRangeByStep(this, stack->peekAt(2), stack->peekAt(1), stack->peekAt(0), status);
    stack->popN(3);
}

void cVar::evalRangeCount(cExStack* stack, int32_t* status, const char** nameOut) {
    if (checkOperands(this, stack, 3, 2, status, nameOut)) {
        const cVar* n = stack->peekAt(0);
        const double count = n->data->realValue();
        // NaN differs from itself and fails here as a type error. An infinite count passes and is
        // turned down by the capacity limit in makeRangeByCount.
        if (n->type > typeNumeric || std::floor(count) != count) fail(status, nameOut, errType, n);
        else makeRangeByCount(this, stack->peekAt(2), stack->peekAt(1), n, status);
    }
    stack->popN(3);
}

void cVar::fillTransposed(cVar* result, const cVar* source) {
    const int r = source->rank;
    if (r < 2 || r > varMaxRank || !result->data || !source->data) return;
    uint32_t from[8] = {};
    const uint32_t last = result->dims[r - 1];
    // The first r - 1 positions select a leaf, the run of elements along the last dimension, and
    // the inner loop walks that run. With r = 2, result (2, 1) is element 2 of source leaf 1. The
    // result's dimensions must already be the rotated ones.
    forEachPosition(result->dims, r - 1, [&](const uint32_t* pos) {
        cData* leaf = leafOf(result->data, pos, r);
        if (!leaf) return;
        // Result (i0, ..., ir-1) is source (i1, ..., ir-1, i0).
        for (int k = 1; k < r - 1; ++k) from[k - 1] = pos[k];
        for (uint32_t j = 0; j < last; ++j) {
            from[r - 2] = j;
            const cData* s = leafOf(source->data, from, r);
            if (s) leaf->setAtFromElement(j, s, pos[0]);
        }
    });
}
