// libFuzzer target: any bytes as program text (lines split at line feeds, marker bytes kept)
// through a whole compile: scanner, parser and every grammar action in all passes.
#include <cstddef>
#include <cstdint>

#include "compiler/parser.h"
#include "compiler/textSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cTextCharSource source(cString(reinterpret_cast<const char*>(data), size));
    cMessageLog log;
    cParser parser(&source, &log);
    parser.compile();
    return 0;
}
