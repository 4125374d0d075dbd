/* A library for the external library tests: exports of every kind the loader binds. */
#include <stdint.h>

typedef void (*error_routine)(int32_t code, const char* message);

error_routine CavorinError = 0;

double dvDouble = 2.5;
int8_t dvByte = 7;

int32_t addInts(int32_t a, int32_t b) { return a + b; }

/* Reports `code` through the error routine, when the loader has handed it over. */
int32_t reportError(int32_t code) {
    if (!CavorinError) return 0;
    CavorinError(code, "library failure");
    return 1;
}
