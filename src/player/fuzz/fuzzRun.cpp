// libFuzzer target: any bytes as a program text, compiled as cavrun compiles a file and run to its
// end, a run-time error or the end of a work budget. The fuzzer runs on shared machines: a text
// that could reach the file system or load code is skipped, no external-library services are
// installed, there is no input file, dialogs answer at once and output is discarded. Blocks
// above 64 MB fail, in the global heap and in the standard containers, and so does the global
// heap past 64 MB in all, as on a machine with that much room: a program that asks for more
// must end with "Memory allocation failed". (Values are kept that small also because one
// operation on them, such as printing a matrix, cannot be interrupted by the work budget.)
//   fuzz_run -rss_limit_mb=2048 -malloc_limit_mb=1024 corpus
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "interp/cExecutor.h"
#include "interp/runHost.h"
#include "platform/clock.h"
#include "platform/heap.h"
#include "player/playerHost.h"
#include "player/playerRun.h"
#include "util/fuzz/fuzzFolder.h"

namespace {

// Words of the statements and functions that create, change or read files and folders, or load
// and call library code.
const char* const refusedWords[] = {"FILE",  "BINFILE", "DELETE", "DIRECTORY", "BITMAP",   "DLL",   "DFUNC",
                                    "SDFUNC", "DVAR",   "FOPENDLG", "FSAVEDLG", "WRITE", "CLOSE"};

bool containsWord(const std::string& upper, const char* word) { return upper.find(word) != std::string::npos; }

// True when the text may run here: none of the refused words in any letter case, no backslash,
// and no slash inside a string literal (outside one it is the division).
bool safeText(const uint8_t* data, size_t size) {
    std::string upper(reinterpret_cast<const char*>(data), size);
    bool inString = false;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c == '\\' || c == '\0') return false;
        if (c == '\n' || c == '\r') inString = false;
        if (c == '"') inString = !inString;
        if (c == '/' && inString) return false;
    }
    for (const char* w : refusedWords)
        if (containsWord(upper, w)) return false;
    return true;
}

class cDiscardDocument : public cRunDocument {
public:
    void appendProgramText(const char*, size_t) override {}
};

// Every box takes its first answer, the input dialog gives "1", file dialogs are cancelled and
// menus take their first entry.
class cScriptedDialogs : public cRunDialogs {
public:
    int messageBox(int kind, const cString&, const cString&) override { return kind == 3 || kind == 4 ? 6 : 1; }
    bool inputDialog(const cString&, const cString&, cString* answer) override {
        *answer = cString("1");
        return true;
    }
    cString fileDialog(bool, const cString&, const cString&, const cString*, int) override { return cString(); }
    int popupMenu(int, int, const cString*, int count) override { return count > 0 ? 0 : -1; }
    bool confirmInterrupt() override { return true; }
};

// The work budget. The clock advances one tick per reading, so slices end after a fixed number of
// loop markers; past the budget every reading asks the running executor for a break, which ends
// nested runs inside native code, and the harness stops the main loop.
constexpr int64_t tickBudget = 200000;
constexpr int64_t returnBudget = 100000;
int64_t ticks = 0;
int64_t returns = 0;
cExecutor* running = nullptr;

int64_t harnessClock() {
    ++ticks;
    if (ticks > tickBudget && running) running->interruptRequest = 1;
    return ticks;
}

bool goOn(cExecutor& x, void*) {
    running = &x;
    return ++returns <= returnBudget && ticks <= tickBudget;
}

std::string runFolder;

constexpr size_t roomPerBlock = size_t(64) << 20;

}  // namespace

void* operator new(size_t bytes) {
    if (bytes > roomPerBlock) throw std::bad_alloc();
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
    return bytes > roomPerBlock ? nullptr : std::malloc(bytes ? bytes : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    runFolder = fuzzFolder("run");
    setClockSource(&harnessClock);
    heapFailAbove(roomPerBlock);
    heapFailBeyondTotal(roomPerBlock);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!safeText(data, size)) return 0;
    cDiscardDocument draft, report;
    cScriptedDialogs dialogs;
    cTextRunSetup setup;
    setup.folder = runFolder;
    setup.draft = &draft;
    setup.report = &report;
    setup.dialogs = &dialogs;
    setup.goOn = &goOn;
    ticks = 0;
    returns = 0;
    running = nullptr;
    FILE* sink = std::fopen("/dev/null", "w");
    runProgramText(std::string(reinterpret_cast<const char*>(data), size), setup, sink ? sink : stderr);
    if (sink) std::fclose(sink);
    running = nullptr;
    return 0;
}
