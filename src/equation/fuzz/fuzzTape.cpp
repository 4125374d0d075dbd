// libFuzzer target: any bytes as an equation tape, read, checked, and written again when valid.
#include <cstddef>
#include <cstdint>

#include "equation/eqModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFF0u) return 0;
    cTape tape = cTape::cTapeOnBuffer(static_cast<const void*>(data), uint32_t(size));
    cEqModel m;
    const bool read = readEquationTape(tape, m);
    if (read && eqModelIsValid(m)) {
        cTape out;
        writeEquationTape(out, m);
    }
    return 0;
}
