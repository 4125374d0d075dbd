// libFuzzer target: any bytes as program text through the whole compile as the product runs it
// (every pass with the registered grammar actions, the diagnostics), the compiled module built
// from a clean compile written out and read back through the module reader.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "compiler/cProc.h"
#include "compiler/messageSink.h"
#include "compiler/textSource.h"
#include "util/cFileStream.h"

namespace {
std::string modulePath;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    modulePath = "/tmp/runfuzz-compile-" + std::to_string(getpid()) + ".cvm";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cTextCharSource source(cString(reinterpret_cast<const char*>(data), size));
    cMessageLog log;
    cProc holder;
    holder.compile(&source, &log, nullptr, nullptr);
    if (holder.compiledModule) {
        cFileStream out(modulePath.c_str(), 'w');
        const int written = holder.writeCompiled(out, false, false);
        out.close();
        // What was written reads back as compiled code.
        cFileStream in(modulePath.c_str(), 'r');
        cProc back;
        if (written == 1 && (back.readCompiled(in) != 1 || !back.compiledModule)) std::abort();
        in.close();
    }
    return 0;
}
