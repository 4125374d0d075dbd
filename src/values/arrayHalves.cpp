// The centre shift: the first and the last half of a dimension exchange places (the middle
// entry of an odd count stays), in every dimension or in one.
#include <utility>

#include "values/cDataArray.h"

void cDataArray::swapOwnHalves(uint32_t count) {
    // Exchanging the pairs (i, half + odd + i) moves the last half to the front and the first
    // half to the back; no scratch table is needed.
    const uint32_t half = count / 2;
    const uint32_t odd = count % 2;
    for (uint32_t i = 0; i < half; ++i) std::swap(sub_[i], sub_[half + odd + i]);
}

void cDataArray::swapHalves(const uint32_t* dims) {
    const uint32_t n = countFor(dims);
    if (n == 0) return;
    swapOwnHalves(n);
    eachSub(n, [&](cData* s, uint32_t) { s->swapHalves(dims + 1); });
    // The top node's tables follow the new order of its leaves.
    refreshLeafTables(dims);
}

void cDataArray::swapHalvesAlong(int32_t dim, int32_t level, const uint32_t* dims) {
    const uint32_t n = countFor(dims);
    if (n == 0) return;
    if (level > dim)
        eachSub(n, [&](cData* s, uint32_t) { s->swapHalvesAlong(dim, level - 1, dims + 1); });
    else if (level == dim)
        swapOwnHalves(n);
    else
        return;
    refreshLeafTables(dims);
}

void cDataArray::swapHalvesOf(const cData* other, const uint32_t* dims) {
    const uint32_t n = countFor(dims);
    const uint32_t half = n / 2;
    const uint32_t odd = n % 2;
    for (uint32_t i = 0; i < half; ++i) {
        if (sub_[i]) sub_[i]->swapHalvesOf(part(other, half + odd + i), dims + 1);
        if (sub_[half + odd + i]) sub_[half + odd + i]->swapHalvesOf(part(other, i), dims + 1);
    }
    if (odd && sub_[half]) sub_[half]->swapHalvesOf(part(other, half), dims + 1);
}

void cDataArray::swapHalvesAlongOf(const cData* other, int32_t dim, int32_t level, const uint32_t* dims) {
    assignMasked(other, dims, nullptr, cMaskSelect::onTrue);
    swapHalvesAlong(dim, level, dims);
}
