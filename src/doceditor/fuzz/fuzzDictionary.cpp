// libFuzzer target for personal dictionaries: any bytes as the word-list file, opened by the
// spelling engine as the speller and the Dictionary command open it (recovering a damaged one
// first), every entry listed and looked up, then a word added and one deleted. Nothing may
// fault; a recovered list and a list the engine wrote must open again without recovery.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>
#include <vector>

#include "doceditor/spellEngine.h"
#include "util/fuzz/fuzzFolder.h"

namespace {

std::string folder;

void fail(const char* what) {
    std::fprintf(stderr, "fuzz_dictionary: %s\n", what);
    std::abort();
}

// Opens the list as the speller does: a list that needs recovery is recovered, then opened again.
uint32_t openPersonal(int32_t engine, const std::string& path, int16_t* list) {
    uint32_t rc = WRSopen(engine, path.c_str(), 0, list);
    if (rc == wrs::kNeedsRecovery) {
        if (WRSrecover(engine, path.c_str()) != wrs::kOk) return rc;
        rc = WRSopen(engine, path.c_str(), 0, list);
        if (rc == wrs::kNeedsRecovery) fail("a recovered list still needs recovery");
    }
    return rc;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = fuzzFolder("dictionary");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = folder + "Personal.dic";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    int32_t engine = 0;
    if (WRSinit(1, &engine) != wrs::kOk) fail("no engine");
    int16_t list = 0;
    if (openPersonal(engine, path, &list) == wrs::kOk) {
        // The Dictionary command's list box: every entry, each with its correction.
        char buffer[510];
        std::vector<std::string> words;
        for (uint32_t rc = WRSfirst(engine, list, buffer, sizeof buffer); rc == wrs::kOk && words.size() < 70000;
             rc = WRSnext(engine, list, buffer, sizeof buffer))
            words.emplace_back(buffer);
        char replacement[256];
        for (size_t i = 0; i < words.size() && i < 64; ++i) {
            WRScheck(engine, words[i].c_str());
            WRSgetreplacement(engine, words[i].c_str(), replacement, sizeof replacement);
        }
        WRSadd(engine, list, "fuzzword", "fuzz word");
        if (!words.empty()) WRSdelete(engine, list, words.front().c_str());
        WRSclose(engine, list);
        // What the engine wrote opens as it is.
        if (WRSopen(engine, path.c_str(), 0, &list) == wrs::kNeedsRecovery)
            fail("a list the engine wrote needs recovery");
    }
    WRSterminate(engine);
    return 0;
}
