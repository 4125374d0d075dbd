/*
 * Advances one shared state per draw; from state 1 the first draw is 346.
 */
#include "values/randomGenerator.h"

namespace {
uint32_t state = 1;
}

int32_t randomNext() {
    state = state * 22695477u + 1u;
    return static_cast<int32_t>((state >> 16) & 0x7fffu);
}

void randomSeed(uint32_t seed) { state = seed; }

uint32_t randomState() { return state; }
