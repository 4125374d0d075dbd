// Program files: Save (with its backup protocol and the header rewrite) and Open of a program of
// 32,767 lines with 100 folds (goal: each under 50 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "editor/cProgEditor.h"
#include "platform/font/zFont.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/test/zTestApp.h"
#include "program/programFiles.h"
#include "program/testing/recordingProgramHost.h"

namespace {
// Measures a full save and a full reopen of one large program held in real editors, with recording
// objects in the place of the host and the documents. bigProgram prepares fonts, editors, text,
// folds and a file path in a temporary folder, which its destructor removes. The save benchmark
// writes that file again and again; the other saves once, then loads the file through a new
// cProgramFiles each round. Both use the same folder, so they must not run at the same time.
struct offscreen {
    offscreen() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
} const useOffscreen;

zTestApp& testApp() {
    static zTestApp t;
    return t;
}

// Members are destroyed in reverse order, and the editors are given the frame and the font by
// pointer, so both are declared before them.
struct bigProgram {
    zWindow frame{nullptr};
    std::unique_ptr<zFont> font;
    std::unique_ptr<cProgEditor> ed, extra;
    cRecordingProgramHost host;
    cRecordingDocument report, draft;
    std::unique_ptr<cProgramFiles> files;
    std::string folder;

    bigProgram() {
        testApp();
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Cell", 500, 800, 200)});
        font = std::make_unique<zFont>("Cell", -20);
        frame.move(0, 0, 800, 600);
        // The slash at the end is needed because file names are simply appended to folder.
        folder = (std::filesystem::temp_directory_path() / "cavorin-bench-program").string() + "/";
        std::filesystem::create_directories(folder);
        host.folder = folder;
        ed = std::make_unique<cProgEditor>(&frame, nullptr, 0, 0, 0, nullptr, nullptr);
        extra = std::make_unique<cProgEditor>(&frame, nullptr, 0, 0, 0, nullptr, nullptr);
        for (cProgEditor* e : {ed.get(), extra.get()}) {
            e->setFonts(font.get(), font.get());
            e->move(0, 0, 400, 300);
        }
        const std::string line = "value = value + sin(index * 0.25) / 3";
        ed->clearText();
        for (int32_t i = 0; i < cProgEditor::programLineLimit; ++i)
            ed->insertLineAsIs(i, line.data(), int32_t(line.size()));
        // Whole division gives 32767 / 100 = 327, so blocks are added at 1, 328, 655 and on to
        // 32374, which still lies inside the text.
        const int32_t step = cProgEditor::programLineLimit / 100;
        for (int32_t k = 0; k < 100; ++k) ed->foldList().addBlock(k * step + 1, 5);
        ed->undoRing().reset();
        ed->text().opManager().clear();
        ed->syncScrollRange();
        files = std::make_unique<cProgramFiles>(&host, ed.get(), extra.get(), &report, &draft);
        files->programFile.setPath((folder + "big.cav").c_str());
    }
    ~bigProgram() {
        // files goes first, while the folder and the objects it was given pointers to still exist.
        files.reset();
        std::filesystem::remove_all(folder);
    }
};

void BM_SaveProgram32767Lines(benchmark::State& state) {
    bigProgram p;
    for (auto _ : state) {
        if (!p.files->saveProgram()) state.SkipWithError("save failed");
        // Emptied each round so that the log does not grow with the number of iterations.
        p.host.log.clear();
    }
}
BENCHMARK(BM_SaveProgram32767Lines)->Unit(benchmark::kMillisecond);

void BM_ReopenProgram32767Lines(benchmark::State& state) {
    bigProgram p;
    if (!p.files->saveProgram()) state.SkipWithError("save failed");
    for (auto _ : state) {
        // Making the object is part of the measured time, and it loads into the same two editors.
        cProgramFiles again(&p.host, p.ed.get(), p.extra.get(), &p.report, &p.draft);
        if (!again.openFile(p.folder + "big.cav") || p.ed->lineCount() != cProgEditor::programLineLimit ||
            p.ed->foldList().blockCount() != 100)
            state.SkipWithError("reopen failed");
        p.host.log.clear();
    }
}
BENCHMARK(BM_ReopenProgram32767Lines)->Unit(benchmark::kMillisecond);
}  // namespace
