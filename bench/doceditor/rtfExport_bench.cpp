// RTF export of a document of about 1,000 pages: 15,000 paragraphs of 250 bytes with bold,
// font, tab and field codes, four lines each at 12 points and 58 lines to a page (goal: under
// 1 s to the file), layout left out.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "doceditor/cDocEditor.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "benchApp.h"
#include "sampleParagraph.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"
#include "util/cFileStream.h"

namespace {
constexpr int32_t paragraphCount = 15000;

struct quietEditor : cDocEditor {
    using cDocEditor::cDocEditor;
    void queueDocCommand(int32_t, int32_t, int32_t) override {}
};

void exportRtf(benchmark::State& state) {
    zTestApp& app = benchApp();
    zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 167, 660, 160)});
    installedFontList().build({"Times New Roman"}, {});
    auto frame = std::make_unique<zMDIAppFrame>("Cavorin");
    app.app().setMainFrame(frame.get());
    const std::string path = (std::filesystem::temp_directory_path() / "cav_rtf_bench.rtf").string();
    cDocumentOptions options;
    {
        quietEditor ed(frame.get(), nullptr, options);
        ed.doc().createEmptySections();
        ed.doc().opManager().suspendRecording();
        ed.doc().removeLineWhole(ed.doc().lineCount() - 1);
        ed.doc().removeLineWhole(ed.doc().lineCount() - 1);
        for (int32_t i = 0; i < paragraphCount; ++i) {
            std::string text = sampleParagraph(i);
            text.resize(250, 'x');
            ed.doc().appendParagraph(text.data(), int32_t(text.size()));
        }
        ed.doc().insertSectionEnd(ed.doc().lineCount());
        for (auto _ : state) {
            cFileStream s(path.c_str(), 's');
            if (!ed.doc().writeRtfDocument(s) || !s.close()) state.SkipWithError("export failed");
        }
        state.counters["bytes"] = double(std::filesystem::file_size(path));
    }
    std::remove(path.c_str());
    app.app().setMainFrame(nullptr);
}
BENCHMARK(exportRtf)->Unit(benchmark::kMillisecond);
}  // namespace
