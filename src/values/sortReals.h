// Ascending sort of a block of doubles by a strict weak order: NaN sorts after every number
// (all NaN are equivalent), -0.0 and 0.0 are equivalent. Large blocks use a radix sort on the
// ordered bit patterns; when its work block cannot be had, a comparison sort does the job.
#pragma once
#include <cstddef>

void sortRealsNanLast(double* a, size_t n);
