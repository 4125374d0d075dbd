// A small dense matrix with the row-pointer table the numeric kernels take.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

struct testMatrix {
    uint32_t rows = 0, cols = 0;
    std::vector<double> data;
    // Row pointers into data. A move keeps them valid, but a copy still points into the source,
    // which must outlive it unless the table is rebuilt.
    std::vector<double*> table;

    testMatrix(uint32_t r, uint32_t c) : rows(r), cols(c), data(size_t(r) * c), table(r) {
        for (uint32_t i = 0; i < r; ++i) table[i] = data.data() + size_t(i) * c;
    }
    // The first row sets the column count, so the list needs at least one row and no row may be
    // longer than the first.
    testMatrix(std::initializer_list<std::initializer_list<double>> init)
        : testMatrix(uint32_t(init.size()), uint32_t(init.begin()->size())) {
        uint32_t i = 0;
        for (auto& row : init) {
            uint32_t j = 0;
            for (double v : row) table[i][j++] = v;
            ++i;
        }
    }
    double* operator[](uint32_t i) { return table[i]; }
    const double* operator[](uint32_t i) const { return table[i]; }
    double* const* rowsPtr() { return table.data(); }
    const double* const* crows() const { return table.data(); }
};

// Deterministic, well-conditioned test matrices: diagonally weighted pseudo-random entries.
inline testMatrix pseudoRandomMatrix(uint32_t n, uint32_t seed = 1) {
    testMatrix m(n, n);
    uint32_t s = seed;
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = 0; j < n; ++j) {
            s = s * 1664525u + 1013904223u;
            // The top 24 bits give a value in [-0.5, 0.5), and the diagonal adds 2, giving [1.5,
            // 2.5).
            m[i][j] = double(s >> 8) / double(1u << 24) - 0.5 + (i == j ? 2.0 : 0.0);
        }
    return m;
}
