// Document files: saving and loading a 5 MB document of 20,000 paragraphs with format codes
// (goals: loading under 0.5 s, saving under 0.3 s). The load is measured twice: the file read
// into the store alone, and the same followed by the whole layout and the first paint of a
// shown 1024 x 768 pane. Each run checks that the loaded text equals the saved one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "doceditor/cDocEditor.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "benchApp.h"
#include "sampleParagraph.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"
#include "util/cFileStream.h"

namespace {
constexpr int32_t paragraphCount = 20000;

std::vector<std::string> paragraphsOf(cDocEditor& ed) {
    std::vector<std::string> text;
    for (int32_t i = 0; i < ed.doc().lineCount(); ++i)
        text.emplace_back(reinterpret_cast<const char*>(ed.doc().paraText(i)), size_t(ed.doc().paraLength(i)));
    return text;
}

// The pane without its idle work: a relayout or a queued command is only noted.
struct quietEditor : cDocEditor {
    using cDocEditor::cDocEditor;
    void queueDocCommand(int32_t, int32_t, int32_t) override {}
};

struct fixture {
    zTestApp& app = benchApp();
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
    // The saved document in a file and the text of its paragraphs, as a load must give them back.
    std::vector<std::string> saveLarge() {
        auto ed = makeLarge();
        cFileStream s(path.c_str(), 'w');
        ed->doc().saveToProgramFile(s);
        s.close();
        return paragraphsOf(*ed);
    }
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
    const std::vector<std::string> saved = f.saveLarge();
    state.counters["bytes"] = double(std::filesystem::file_size(f.path));
    bool same = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto ed = f.make();
        state.ResumeTiming();
        cFileStream s(f.path.c_str(), 'r');
        if (!ed->doc().loadDocument(s)) state.SkipWithError("load failed");
        s.close();
        state.PauseTiming();
        same = same && paragraphsOf(*ed) == saved;
        ed.reset();
        state.ResumeTiming();
    }
    if (!same) state.SkipWithError("the loaded text differs from the saved one");
}
BENCHMARK(loadDocument)->Unit(benchmark::kMillisecond);

// The load as a person sees it: a shown pane, its idle rounds run until the layout is done
// (every page cut), and the first paint of its window.
void loadDocumentLaidOutAndPainted(benchmark::State& state) {
    fixture f;
    const std::vector<std::string> saved = f.saveLarge();
    std::string problem;
    int32_t pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto ed = std::make_unique<cDocEditor>(f.frame.get(), nullptr, f.options, nullptr);
        ed->move(0, 0, 1024, 768);
        ed->show();
        state.ResumeTiming();
        cFileStream s(f.path.c_str(), 'r');
        if (!ed->doc().loadDocument(s)) state.SkipWithError("load failed");
        s.close();
        // The text as loaded; the idle rounds then number the fields anew.
        state.PauseTiming();
        const std::vector<std::string> loaded = paragraphsOf(*ed);
        state.ResumeTiming();
        while (ed->hasPendingWork()) ed->runIdle();
        ed->invalidateAll();
        ed->updateWindowNow();
        state.PauseTiming();
        pages = ed->doc().pages().count();
        if (!problem.empty()) {
        } else if (loaded.size() != saved.size()) {
            problem = std::to_string(loaded.size()) + " paragraphs loaded of " + std::to_string(saved.size());
        } else if (loaded != saved) {
            problem = "the loaded text differs from the saved one";
        } else if (ed->doc().passPending() || pages < paragraphCount / 40) {
            problem = "the document was not laid out (" + std::to_string(pages) + " pages)";
        }
        ed.reset();
        state.ResumeTiming();
    }
    // 250-byte paragraphs take two or three lines: 40 of them fill more than a page.
    if (!problem.empty()) state.SkipWithError(problem.c_str());
    state.counters["pages"] = pages;
}
BENCHMARK(loadDocumentLaidOutAndPainted)->Unit(benchmark::kMillisecond);
}  // namespace
