// Document files: saving and loading a 5 MB document of 20,000 paragraphs with format codes
// (goals: loading under 0.5 s, saving under 0.3 s), layout left out.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "doceditor/cDocEditor.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/test/zTestApp.h"
#include "sampleParagraph.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"
#include "util/cFileStream.h"

namespace {
constexpr int32_t paragraphCount = 20000;

// The pane without its idle work: a relayout or a queued command is only noted.
struct quietEditor : cDocEditor {
    using cDocEditor::cDocEditor;
    void queueDocCommand(int32_t, int32_t, int32_t) override {}
};

struct fixture {
    zTestApp app;
    std::unique_ptr<zMDIAppFrame> frame;
    cDocumentOptions options;
    std::string path = (std::filesystem::temp_directory_path() / "cav_docfile_bench.rep").string();

    fixture() {
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 167, 660, 160)});
        installedFontList().build({"Times New Roman"}, {});
        frame = std::make_unique<zMDIAppFrame>("Cavorin");
        app.app().setMainFrame(frame.get());
    }
    ~fixture() {
        std::remove(path.c_str());
        app.app().setMainFrame(nullptr);
    }
    std::unique_ptr<quietEditor> make() { return std::make_unique<quietEditor>(frame.get(), nullptr, options); }
    // A document of about 5 MB: 250-byte paragraphs with bold, font, tab and field codes.
    std::unique_ptr<quietEditor> makeLarge() {
        auto ed = make();
        ed->doc().createEmptySections();
        // The main text's empty paragraph and its end line give way to the large text.
        ed->doc().opManager().suspendRecording();
        ed->doc().removeLineWhole(ed->doc().lineCount() - 1);
        ed->doc().removeLineWhole(ed->doc().lineCount() - 1);
        for (int32_t i = 0; i < paragraphCount; ++i) {
            std::string text = sampleParagraph(i);
            text.resize(250, 'x');
            ed->doc().appendParagraph(text.data(), int32_t(text.size()));
        }
        ed->doc().insertSectionEnd(ed->doc().lineCount());
        ed->doc().opManager().resumeRecording();
        return ed;
    }
};

void saveDocument(benchmark::State& state) {
    fixture f;
    auto ed = f.makeLarge();
    for (auto _ : state) {
        cFileStream s(f.path.c_str(), 'w');
        if (!ed->doc().saveToProgramFile(s) || !s.close()) state.SkipWithError("save failed");
    }
    state.counters["bytes"] = double(std::filesystem::file_size(f.path));
}
BENCHMARK(saveDocument)->Unit(benchmark::kMillisecond);

void loadDocument(benchmark::State& state) {
    fixture f;
    {
        auto ed = f.makeLarge();
        cFileStream s(f.path.c_str(), 'w');
        ed->doc().saveToProgramFile(s);
        s.close();
    }
    state.counters["bytes"] = double(std::filesystem::file_size(f.path));
    for (auto _ : state) {
        state.PauseTiming();
        auto ed = f.make();
        state.ResumeTiming();
        cFileStream s(f.path.c_str(), 'r');
        if (!ed->doc().loadDocument(s)) state.SkipWithError("load failed");
        s.close();
        state.PauseTiming();
        ed.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(loadDocument)->Unit(benchmark::kMillisecond);
}  // namespace
