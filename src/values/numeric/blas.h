// The BLAS the numeric kernels hand their large dense work to (OpenBLAS), and the scratch
// memory that work is copied into. The BLAS runs on the calling thread only: results do not
// depend on the machine's core count, and a desktop program shares its cores with everything
// else the person runs.
#pragma once
#include <cstddef>

// Call before the first BLAS routine; later calls cost one atomic read.
void blasReady();

// Doubles for the length of one kernel call. The thread's block is kept for the next call
// when it is not too large, so repeated products and solves do not take fresh pages from the
// system each time (which costs as much as a small product). data() is null when the memory
// cannot be had.
class scratchDoubles {
public:
    explicit scratchDoubles(size_t count);
    ~scratchDoubles();
    scratchDoubles(const scratchDoubles&) = delete;
    scratchDoubles& operator=(const scratchDoubles&) = delete;
    double* data() const { return data_; }

private:
    double* data_ = nullptr;
    bool kept_ = false;
};
