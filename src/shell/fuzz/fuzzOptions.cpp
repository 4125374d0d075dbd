// libFuzzer target for the ini option lines: the first byte chooses the option record (desktop,
// document, editor, dictionary, equation editor), the rest is its stored line. Each record must
// take any line without a fault, and what it then writes must read back to the same line, so a
// value a damaged line let through cannot change at the next start.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/zToolkit.h"
#include "shell/optionRecords.h"

namespace {

std::unique_ptr<cOptionLine> makeRecord(uint8_t which) {
    switch (which % 5) {
    case 0: return std::make_unique<cDesktopOptions>();
    case 1: return std::make_unique<cDocumentOptions>();
    case 2: return std::make_unique<cEditorOptions>();
    case 3: return std::make_unique<cDictionaryOptions>();
    default: return std::make_unique<cEqEditorOptions>();
    }
}

}  // namespace

// fontconfig keeps what it parsed from its configuration until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // the editor record measures its fonts
    ensureToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The ini hands a record its line up to the line's end; a NUL ends it as it would there.
    const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
    std::unique_ptr<cOptionLine> record = makeRecord(data[0]);
    record->loadLine(line.c_str());
    const cString saved = record->saveLine();
    std::unique_ptr<cOptionLine> again = makeRecord(data[0]);
    again->loadLine(saved.c_str());
    const cString resaved = again->saveLine();
    if (resaved != saved) {
        std::fprintf(stderr, "fuzz_options: [%s] \"%s\" reads back as \"%s\"\n", record->sectionName(), saved.c_str(),
                     resaved.c_str());
        std::abort();
    }
    return 0;
}
