// The compiled-code holder of one program text or module: compiles the text into a compiled
// module (replacing the one before) and reads and writes the compiled-code section of program,
// library and executable files.
#pragma once
#include <cstdint>

class cCharSource;
class cMessageSink;
class cSourceModule;
class cObjectTable;
class cParser;
struct cValueCell;
class cExModule;
class cFileStream;
class cModule;

class cProc {
public:
    static constexpr uint8_t sectionTag = 11;

    cParser* compiler = nullptr;          // only while a compilation runs
    cModule* owner = nullptr;             // the program-side module the code belongs to
    const cSourceModule* source = nullptr;  // its name for messages, and whether it has a parent
    cExModule* compiledModule = nullptr;
    int32_t hasErrors = 0, hasWarnings = 0, hasNotices = 0;
    // Passes the last compilation ran (first, middle and final).
    int32_t passCount = 0;
    // Handed to the compiler object for tracing: called after every reduction's action.
    void (*reduceObserver)(cParser& parser, int rule, cValueCell* rhs) = nullptr;
    void* observerContext = nullptr;

    explicit cProc(cModule* owner = nullptr, const cSourceModule* source = nullptr) : owner(owner), source(source) {}
    ~cProc();
    cProc(const cProc&) = delete;
    cProc& operator=(const cProc&) = delete;

    // -1 when the compilation could not be carried out (no memory), 1 when it reported errors,
    // warnings or notices, 0 when clean. With errors the holder keeps no module.
    int compile(cCharSource* text, cMessageSink* messagePane, const cObjectTable* draftObjects,
                const cObjectTable* reportObjects);
    // 0 when the section does not start with its tag, else 1 (a module that cannot be read
    // leaves the holder without compiled code).
    int readCompiled(cFileStream& s);
    // 1 when the section was written, 0 when writing the module failed.
    int writeCompiled(cFileStream& s, bool omitCode, bool forPlayer) const;

    // Takes the module away from the holder (the caller owns it).
    cExModule* releaseModule();
};

// Builds the compiled module of a finished compile; null when memory runs out or a function
// cannot be built. The compile's records are left for the compiler object to free.
cExModule* buildModule(cParser& compiler, cModule* owner);
