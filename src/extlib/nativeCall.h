// The native call of a library function through libffi: one call interface per call record,
// built on first use and rebuilt when the record's codes change.
#pragma once
#include <cstdint>

class cDllFunc;

// 16 bytes that hold any native argument or result (a complex is two doubles).
struct alignas(16) cNativeCell {
    unsigned char bytes[16];
};

// The libffi description of a complex value: struct { double re, im; }.
struct _ffi_type;
_ffi_type* complexFfiType();
// The libffi type of C type code 1..10 (10: an address); null for others.
_ffi_type* ffiTypeOfCode(uint8_t code);

// Calls the record's entry point. values[k] points at the native value of entry k (for code 10
// at a cell holding the address); entries of code 0 pass nothing. The result of code 1..8 is
// stored as a double at result, of code 9 as two doubles. False when no call interface can be
// made (nothing is called then).
bool callNative(const cDllFunc& record, void* const* values, double* result);
