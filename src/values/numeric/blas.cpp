/*
 * Sets the BLAS to one thread and lends out scratch memory. Each thread keeps one block, which a
 * scratchDoubles borrows while it lives; a second one alive on that thread gets its own
 * allocation.
 */
#include "values/numeric/blas.h"

#include <cblas.h>

#include <cstdlib>
#include <mutex>

void blasReady() {
    static std::once_flag once;
    std::call_once(once, [] { openblas_set_num_threads(1); });
}

namespace {

// Blocks up to this size stay with their thread between calls (three 1000 x 1000 matrices).
constexpr size_t kKeptDoubles = size_t(3) * 1000 * 1000;

struct keptBlock {
    double* data = nullptr;
    size_t count = 0;
    bool busy = false;
    ~keptBlock() { std::free(data); }
};
thread_local keptBlock kept;

}  // namespace

scratchDoubles::scratchDoubles(size_t count) {
    if (count == 0) count = 1;
    // Contents are not cleared, and growing frees the old block without copying. If that
    // allocation fails, count returns to 0 and the plain path below tries again.
    if (count <= kKeptDoubles && !kept.busy) {
        if (kept.count < count) {
            std::free(kept.data);
            kept.data = static_cast<double*>(std::malloc(count * sizeof(double)));
            kept.count = kept.data ? count : 0;
        }
        if (kept.data) {
            kept.busy = true;
            kept_ = true;
            data_ = kept.data;
            return;
        }
    }
    if (count <= SIZE_MAX / sizeof(double)) data_ = static_cast<double*>(std::malloc(count * sizeof(double)));
}

scratchDoubles::~scratchDoubles() {
    // Must run on the constructing thread, because kept is per thread.
    if (kept_)
        kept.busy = false;
    else
        std::free(data_);
}
