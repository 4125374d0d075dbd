// The run-time library's pseudo-random generator, one for the whole program: a 32-bit state s
// starting at 1, advanced as s = s·22695477 + 1 (mod 2^32); a draw is bits 16 to 30 of the new
// state (0 to 32767). Seeding is the interpreter's business.
#pragma once
#include <cstdint>

int32_t randomNext();
void randomSeed(uint32_t seed);
uint32_t randomState();
