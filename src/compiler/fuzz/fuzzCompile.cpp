// libFuzzer target: any bytes as program text through the whole compile: every pass, the
// diagnostics, and the compiled module built from a clean compile and written out.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "compiler/cProc.h"
#include "compiler/messageSink.h"
#include "compiler/textSource.h"
#include "util/cFileStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cTextCharSource source(cString(reinterpret_cast<const char*>(data), size));
    cMessageLog log;
    cProc holder;
    holder.compile(&source, &log, nullptr, nullptr);
    if (holder.compiledModule) {
        cFileStream s("/dev/null", 'w');
        holder.writeCompiled(s, false, false);
        s.close();
    }
    return 0;
}
