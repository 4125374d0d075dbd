// Sweeps an operation through running out of memory: it runs with the global heap failing from
// its n-th allocation on (or at that one only), for n = 0, 1, 2, … until a run meets no failure. Every run must report
// 0 or 34 "Memory allocation failed" (0 once no failure was met), give back every block it
// made, and not crash.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/heap.h"
#include "values/runErrors.h"

namespace allocationSweep {

// Handed to the operation: arm() where failures may begin (after its own setup), disarm() before
// a teardown that must not fail. Disarming is optional; the sweep disarms after the run.
class cWindow {
public:
    cWindow(int64_t n, bool once) : n_(n), once_(once) {}
    void arm() { heapFailAfter(n_, once_); }
    void disarm() {
        hit_ = hit_ || heapFailureHit();
        heapFailAfter(-1);
    }
    bool hit() const { return hit_ || heapFailureHit(); }

private:
    int64_t n_;
    bool once_;
    bool hit_ = false;
};

// `attempt(window)` runs the operation once and returns the status it reported. With `once`
// only the n-th allocation fails. Answers the number of runs that met a failure.
template <class Attempt>
int64_t sweep(Attempt attempt, bool once = false, int64_t limit = 200000) {
    for (int64_t n = 0; n < limit; ++n) {
        SCOPED_TRACE(::testing::Message() << "allocations fail from number " << n << " on");
        const int64_t live = heapLiveBlocks();
        cWindow window(n, once);
        const int32_t status = attempt(window);
        const bool hit = window.hit();
        heapFailAfter(-1);
        EXPECT_EQ(heapLiveBlocks(), live);
        if (!hit) {
            EXPECT_EQ(status, 0);
            return n;
        }
        EXPECT_TRUE(status == 0 || status == errMemory) << "status " << status;
        if (::testing::Test::HasFailure()) return n;
    }
    ADD_FAILURE() << "the operation still met a failed allocation after " << limit << " runs";
    return limit;
}

}  // namespace allocationSweep
