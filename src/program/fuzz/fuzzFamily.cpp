// libFuzzer target for the program-file family as a program window reads it (the player's own
// readers are fuzz_readers'): the first byte chooses the reader, the rest are the file's bytes.
//   0  Open: a program file (header, input path, documents, text, module list with the module
//      files it names, compiled code, Extra, the frozen copy) or a stand-alone document; a
//      program that opens is saved and opened again, and must keep its text;
//   1  the program text alone, as a module's tab shows it;
//   2  a library or module file named in a window's module list.
// The same bytes are also the files "m.cav" and "lib.clb" beside it, so that a module list
// that names them reads them too. Documents are the recording doubles: the document files
// have their own target.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>
#include <vector>

#include "compiler/cProc.h"
#include "editor/cProgEditor.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/test/zTestApp.h"
#include "platform/test/zTestScript.h"
#include "platform/win/zWindow.h"
#include "program/programFiles.h"
#include "program/testing/recordingProgramHost.h"
#include "util/fuzz/fuzzFolder.h"

namespace {

std::string folder;

void fail(const char* what) {
    std::fprintf(stderr, "fuzz_family: %s\n", what);
    std::abort();
}

void writeFile(const std::string& name, const uint8_t* data, size_t size) {
    if (FILE* f = std::fopen((folder + name).c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

// A program window's surroundings: the application, a frame, editors on a fixed-cell font,
// and every box answered OK.
struct window {
    zTestApp app;
    std::unique_ptr<zFont> font;
    zWindow frame{nullptr};
    cRecordingProgramHost host;

    window() {
        zTestHooks::onUnexpected = [](const std::string&) {};
        app.script().answerAll(idOk);
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Cell", 500, 800, 200)});
        font = std::make_unique<zFont>("Cell", -20);
        frame.move(0, 0, 800, 600);
        app.app().setMainFrame(&frame);
        host.folder = folder;
        host.owner = &frame;
    }
    cProgEditor* editor(int32_t plainText) {
        auto* e = new cProgEditor(&frame, nullptr, 0, 0, plainText, nullptr, nullptr);
        e->setFonts(font.get(), font.get());
        e->computeGlyphCells();
        e->move(0, 0, 400, 300);
        return e;
    }
};

// One program window's files over fresh editors and documents.
struct files {
    window& w;
    std::unique_ptr<cProgEditor> text, extra;
    cRecordingDocument report, draft;
    std::unique_ptr<cProgramFiles> f;

    explicit files(window& win) : w(win), text(win.editor(0)), extra(win.editor(0)) {
        w.host.makeInputEditor = [this] { return w.editor(1); };
        f = std::make_unique<cProgramFiles>(&w.host, text.get(), extra.get(), &report, &draft);
    }
    ~files() {
        f.reset();
        w.host.makeInputEditor = nullptr;
        w.host.log.clear();
    }
    // The lines as a person sees them: a damaged file may put line feeds inside a line, and the
    // text store takes one at a line's end as its line break (then trims the blanks before it),
    // so a saved copy can differ from what was opened in those bytes alone.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (int32_t i = 0; i < text->lineCount(); ++i) {
            std::string l = text->lineString(i);
            std::erase(l, '\n');
            while (!l.empty() && (l.back() == ' ' || l.back() == '\t')) l.pop_back();
            out.push_back(l);
        }
        return out;
    }
};

void openAndSave(window& w) {
    std::vector<std::string> opened;
    {
        files one(w);
        if (!one.f->openFile(folder + "prog.cav")) return;
        if (one.f->header.flags & headerStandalone) return;
        opened = one.lines();
        one.f->programFile.setPath((folder + "again.cav").c_str());
        one.f->programModule.fileName->setPath((folder + "again.cav").c_str());
        if (!one.f->saveProgram()) return;
    }
    files two(w);
    if (!two.f->openFile(folder + "again.cav")) fail("a program saved from an opened file does not open");
    const std::vector<std::string> again = two.lines();
    if (again != opened) {
        size_t i = 0;
        while (i < again.size() && i < opened.size() && again[i] == opened[i]) ++i;
        std::fprintf(stderr, "fuzz_family: %zu lines opened, %zu read back; line %zu was \"%s\", is \"%s\"\n",
                     opened.size(), again.size(), i, i < opened.size() ? opened[i].c_str() : "",
                     i < again.size() ? again[i].c_str() : "");
        fail("a program saved from an opened file lost its text");
    }
}

void readText(window& w) {
    files one(w);
    readProgramText(folder + "prog.cav", one.text.get(), false);
}

void listModule(window& w) {
    files one(w);
    one.f->programFile.setPath((folder + "main.cav").c_str());
    one.f->programModule.fileName->setPath((folder + "main.cav").c_str());
    if (!one.f->moduleList->insert(0, nullptr, nullptr)) return;
    one.f->moduleList->setFile(0, "lib.clb");
    if (one.f->moduleList->insert(1, "M", "m.cav")) one.f->moduleList->resolveAll(one.f->moduleList);
}

}  // namespace

// fontconfig keeps what it parsed from its configuration until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    folder = fuzzFolder("family");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static window w;
    const uint8_t which = data[0] % 3;
    ++data;
    --size;
    for (const char* name : {"prog.cav", "m.cav", "lib.clb"}) writeFile(name, data, size);
    switch (which) {
    case 0: openAndSave(w); break;
    case 1: readText(w); break;
    default: listModule(w); break;
    }
    return 0;
}
