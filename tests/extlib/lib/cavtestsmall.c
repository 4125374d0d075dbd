/* A library whose "CavorinError" export is too small to hold the routine's address. */
#include <stdint.h>

int32_t CavorinError = 0x11223344;

int32_t errorItem(void) { return CavorinError; }
