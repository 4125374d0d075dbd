// libFuzzer target for every reader of outside bytes: the first byte chooses the reader, the rest
// are the bytes it is given (as a file in a private folder where the reader takes a file).
// Each must refuse damaged bytes cleanly: no crash, no leak, no allocation the bytes cannot
// justify (run with -rss_limit_mb and -malloc_limit_mb).
//   fuzz_readers -rss_limit_mb=2048 -malloc_limit_mb=1024 corpus
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "compiler/cProc.h"
#include "interp/cExModule.h"
#include "interp/cVar.h"
#include "platform/heap.h"
#include "platform/registry.h"
#include "platform/zBitmap.h"
#include "player/playerHost.h"
#include "progfile/cModule.h"
#include "progfile/cModuleList.h"
#include "progfile/playerFiles.h"
#include "progfile/progFileHeader.h"
#include "util/cCavInfo.h"
#include "util/cFileStream.h"
#include "util/cTape.h"
#include "util/text/cTextStream.h"
#include "values/cData.h"
#include "values/cDataFile.h"
#include "values/newData.h"
#include "values/numeric/inputReader.h"
#include "util/fuzz/fuzzFolder.h"

namespace {

enum reader : uint8_t {
    module, storedVariable, lineStore, bitmap, dataFile, inputFile, iniFile, registryFile, programFile, readerCount
};

std::string folder;

std::string written(const char* name, const uint8_t* data, size_t size) {
    const std::string path = folder + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

// The module record itself, and the compiled-code section that holds it in a program file.
void readModule(const std::string& path) {
    cFileStream s(path.c_str(), 'r');
    cExModule m;
    m.read(s);
    s.close();
    cFileStream section(path.c_str(), 'r');
    cProc holder;
    holder.readCompiled(section);
    section.close();
}

void readVariable(const uint8_t* data, size_t size) {
    cTape tape = cTape::cTapeOnBuffer(static_cast<const void*>(data), uint32_t(size));
    while (tape.status() == 0 && tape.remaining() > 0) {
        cVar v;
        if (!v.readTape(tape)) break;
    }
}

void readLines(const std::string& path) {
    cFileStream s(path.c_str(), 'r');
    cTextStream text(false, true);
    text.read(s);
    s.close();
    cFileStream plain(path.c_str(), 't');
    cTextStream imported(true, false);
    imported.importText(plain);
    plain.close();
}

// Every value kind reads the data file, in text and in binary form.
void readData() {
    const uint32_t dims[] = {5};
    const cDataKind kinds[] = {cDataKind::real,      cDataKind::boolean,   cDataKind::complex,
                               cDataKind::string,    cDataKind::realArray, cDataKind::boolArray,
                               cDataKind::complexArray, cDataKind::stringArray};
    for (int binary = 0; binary < 2; ++binary) {
        cDataFile* file = cDataFile::make(cString("data.dat"), binary);
        if (!file) return;
        file->setDirectory(cString(folder.c_str()));
        for (cDataKind kind : kinds) {
            int32_t status = 0;
            cData* v = newData(kind, dims, true, &status);
            if (!v) continue;
            v->readData(dims, file);
            v->readDataLine(dims, file);
            v->destroy();
        }
        file->close();
        file->destroy();
    }
}

void readInput(const uint8_t* data, size_t size) {
    cFileLines lines;
    lines.setText(std::string(reinterpret_cast<const char*>(data), size));
    cInputReader in(&lines);
    in.inputRewind();
    double x = 0;
    for (int i = 0; i < 10000 && in.inputSeekNumber(); ++i) in.inputReadNumber(&x);
    in.inputRewind();
    cString line;
    for (int32_t i = 0; i <= lines.lineCount(); ++i) in.inputReadLine(line);
}

void readSettings(bool ini, const uint8_t* data, size_t size) {
    written(ini ? "Cavorin.ini" : "registry.ini", data, size);
    cavInfoPlaces places{folder, folder, folder + "registry.ini"};
    cCavInfo info(places);
    char buffer[256];
    info.readSection("Options", buffer, sizeof buffer);
    (void)info.listsText();
    std::remove((folder + "Cavorin.ini").c_str());
    std::remove((folder + "registry.ini").c_str());
}

// The program-file family as the player and a module load take it: the header, the program
// text, the executable's code with its module list, and a module file with its sections.
void readProgramFile(const std::string& path) {
    cFileStream s(path.c_str(), 'r');
    cProgFileHeader h;
    if (h.read(s) && h.moduleListOffset && s.seek(h.moduleListOffset)) {
        cModuleList list(nullptr, nullptr, false, h.version);
        list.read(s, false);
    }
    s.close();
    std::vector<std::string> lines;
    readProgramFileText(path, lines);
    {
        cPlayerProgram executable(folder);
        executable.readExecutable(path);
    }
    {
        cPlayerProgram program(folder);
        program.readModules(path);
    }
    cModule owner(nullptr, path.c_str(), nullptr, 1700, nullptr);
    cModule m(nullptr, "prog.cav", &owner, 1700, nullptr);
    cModuleList root(nullptr, &owner, false, 1700);
    root.directory = folder;
    m.load(path, &root);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = fuzzFolder("readers");
    // As on a machine with 64 MB to spare: a stored size asking for more is refused by the
    // global heap (the readers then fail cleanly) instead of stopping the fuzzer.
    heapFailAbove(size_t(64) << 20);
    heapFailBeyondTotal(size_t(64) << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t which = data[0] % readerCount;
    ++data;
    --size;
    switch (which) {
    case module: readModule(written("module.cvm", data, size)); break;
    case storedVariable: readVariable(data, size); break;
    case lineStore: readLines(written("lines.bin", data, size)); break;
    case bitmap: {
        zBitmap picture;
        picture.decode(data, size);
        picture.loadFile(written("picture.bmp", data, size).c_str());
        break;
    }
    case dataFile:
        written("data.dat", data, size);
        readData();
        break;
    case inputFile: readInput(data, size); break;
    case iniFile: readSettings(true, data, size); break;
    case registryFile: readSettings(false, data, size); break;
    case programFile: readProgramFile(written("prog.cav", data, size)); break;
    default: break;
    }
    return 0;
}
