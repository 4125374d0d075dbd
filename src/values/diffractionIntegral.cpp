// The two-dimensional diffraction integral: the field F given on a plane at the points
// (xs[c], ys[r]) propagated to the points (X[q], Y[p]) of a parallel plane at distance z,
//     E = (z / (iλ)) ΣΣ F · e^{ikR} / R² · wy · wx,
// with trapezoid weights and R the distance between the points. Long computations stay
// interruptible: after each output row the message queue is looked at once.
#include <cmath>

#include "platform/heap.h"
#include "platform/messageBox.h"
#include "platform/messagePump.h"
#include "util/messages.h"
#include "values/cDataArray.h"
#include "values/runErrors.h"

namespace {

// Trapezoid weights of the abscissae t (n of them).
void trapezoidWeights(const double* t, uint32_t n, double* w) {
    if (n < 2) {
        w[0] = 1.0;
        return;
    }
    w[0] = (t[1] - t[0]) * 0.5;
    w[n - 1] = (t[n - 1] - t[n - 2]) * 0.5;
    for (uint32_t i = 1; i + 1 < n; ++i) w[i] = (t[i] - t[i - 1]) * 0.5 + (t[i + 1] - t[i]) * 0.5;
}

// All scratch memory of one call, freed on every way out.
struct workSpace {
    double* block = nullptr;
    ~workSpace() { globalFree(block); }
};

// True when the user asked to stop and confirmed it.
bool userBreaks() {
    if (messagePump().pumpOneMessage() != pumpedMessage::escapeKeyUp) return false;
    return askYesNo("Interrupt Process?", "Cavorin") == idYes;
}

}  // namespace

void cDataArray::doubleIntegral(const uint32_t* dims, const cData* field, const uint32_t* fieldDims, double distance,
                                double wavelength, const cData* xs, const cData* ys, const cData* xOut,
                                const cData* yOut, int32_t* status) {
    if (isStopping(*status) || !sub_ || !field || !fieldDims || !xs || !ys || !xOut || !yOut) return;
    const uint32_t P = countFor(dims), Q = dims[1];
    const uint32_t Mr = fieldDims[0], Mc = fieldDims[1];
    if (P == 0 || Q == 0 || Mr == 0 || Mc == 0) return;
    const double* xsB = xs->realBlock();
    const double* ysB = ys->realBlock();
    const double* X = xOut->realBlock();
    const double* Y = yOut->realBlock();
    if (!xsB || !ysB || !X || !Y) {
        *status = errInternal;
        return;
    }
    const cData* f0 = field->elementValue(0);
    const bool complexField = f0 && f0->imagBlock();

    // One block: wy, wx, B (P × Mr), A (Q × Mc), Wr and Wi (Mr × Mc).
    const size_t cells = size_t(Mr) + Mc + size_t(P) * Mr + size_t(Q) * Mc + size_t(Mr) * Mc * (complexField ? 2 : 1);
    workSpace work;
    work.block = static_cast<double*>(globalAlloc(cells * sizeof(double), false));
    if (!work.block) {
        *status = errMemory;
        return;
    }
    double* wy = work.block;
    double* wx = wy + Mr;
    double* B = wx + Mc;
    double* A = B + size_t(P) * Mr;
    double* Wr = A + size_t(Q) * Mc;
    double* Wi = complexField ? Wr + size_t(Mr) * Mc : nullptr;

    trapezoidWeights(ysB, Mr, wy);
    trapezoidWeights(xsB, Mc, wx);
    const double k = 6.283185307179586 / wavelength;
    const double K = k * k;
    const double C0 = distance * K / wavelength;
    const double z2 = distance * distance;

    for (uint32_t r = 0; r < Mr; ++r) {
        const cData* row = field->elementValue(r);
        const double* fr = row ? row->realBlock() : nullptr;
        const double* fi = row && complexField ? row->imagBlock() : nullptr;
        for (uint32_t c = 0; c < Mc; ++c) {
            const double w = wy[r] * wx[c];
            Wr[size_t(r) * Mc + c] = fr ? w * fr[c] : 0.0;
            if (Wi) Wi[size_t(r) * Mc + c] = fi ? w * fi[c] : 0.0;
        }
    }
    for (uint32_t p = 0; p < P; ++p)
        for (uint32_t r = 0; r < Mr; ++r) {
            const double dy = ysB[r] - Y[p];
            B[size_t(p) * Mr + r] = (dy * dy + z2) * K;
        }
    for (uint32_t q = 0; q < Q; ++q)
        for (uint32_t c = 0; c < Mc; ++c) {
            const double dx = xsB[c] - X[q];
            A[size_t(q) * Mc + c] = dx * dx * K;
        }

    for (uint32_t p = 0; p < P; ++p) {
        double* er = sub_[p] ? sub_[p]->realBlock() : nullptr;
        double* ei = sub_[p] ? sub_[p]->imagBlock() : nullptr;
        if (!er || !ei) {
            *status = errInternal;
            return;
        }
        for (uint32_t q = 0; q < Q; ++q) {
            double sr = 0.0, si = 0.0;
            for (uint32_t r = 0; r < Mr; ++r) {
                const double b = B[size_t(p) * Mr + r];
                const double* a = A + size_t(q) * Mc;
                const double* wr = Wr + size_t(r) * Mc;
                const double* wi = Wi ? Wi + size_t(r) * Mc : nullptr;
                for (uint32_t c = 0; c < Mc; ++c) {
                    const double s2 = b + a[c];  // k² times the squared distance
                    const double rho = std::sqrt(s2);
                    const double cs = std::cos(rho) / s2;
                    const double sn = std::sin(rho) / s2;
                    if (wi) {
                        sr += sn * wr[c] + cs * wi[c];
                        si += cs * wr[c] - sn * wi[c];
                    } else {
                        sr += sn * wr[c];
                        si += cs * wr[c];
                    }
                }
            }
            er[q] = sr * C0;
            ei[q] = si * -C0;
        }
        if (userBreaks()) {
            *status = errUserBreak;
            return;
        }
    }
}
