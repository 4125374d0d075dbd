// libFuzzer target for style files (".sty"): any bytes as the file, loaded into a document's
// font and colour tables as Format Style's Load does, and what loads written again as a style
// file and as RTF. Nothing may fault, and a file that does not load changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "docmodel/cColorTable.h"
#include "docmodel/cFontTable.h"
#include "docmodel/cStyleTable.h"
#include "util/cTape.h"
#include "util/fuzz/fuzzFolder.h"
#include "util/installedFontList.h"

namespace {

std::string folder;

struct installedFonts : cInstalledFontList {
    installedFonts() { build({"Arial", "Courier New", "Symbol", "Times New Roman"}, {}); }
};

// A document's tables as a new document starts them, with one user colour.
void documentTables(cFontTable& fonts, cColorTable& colors) {
    fonts.setLimit(cFontTable::documentLimit);
    fonts.findOrAdd("Times New Roman", 3);
    fonts.findOrAdd("Arial", 0);
    colors.setLimit(cColorTable::documentLimit);
    colors.append(0, 0, 0);
    colors.append(255, 255, 255);
    colors.setFirstUser(2);
    colors.append(10, 20, 30);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = fuzzFolder("styles");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = folder + "Mine.sty";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    static installedFonts installed;
    cFontTable fonts;
    cColorTable colors;
    documentTables(fonts, colors);
    cStyleTable styles;
    const int fontsBefore = fonts.count(), colorsBefore = colors.count();
    if (!styles.loadFromFile(path.c_str(), fonts, colors, installed)) {
        if (fonts.count() != fontsBefore || colors.count() != colorsBefore) {
            std::fprintf(stderr, "fuzz_styles: a refused style file changed the document's tables\n");
            std::abort();
        }
        return 0;
    }
    styles.writeToFile((folder + "Again.sty").c_str(), fonts, colors);
    cTape rtf(0);
    styles.writeRtf(rtf);
    fonts.writeRtf(rtf, nullptr, nullptr);
    colors.writeRtf(rtf);
    return 0;
}
