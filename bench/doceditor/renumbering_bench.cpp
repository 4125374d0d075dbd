// Renumbering after a deletion in a 1,000-page document (9,800 paragraphs of about 600 bytes
// with format codes and a figure field each): the costliest idle step of the walk, the one
// that passes every unchanged paragraph and ends it (goal: under 5 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "doceditor/cDocEditor.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "benchApp.h"
#include "sampleParagraph.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"

namespace {
constexpr int32_t paragraphCount = 1000 * 49 / 5;

// The pane without its idle work: the walk's re-queuing is only noted.
struct quietEditor : cDocEditor {
    using cDocEditor::cDocEditor;
    int32_t requeued = 0;
    void queueDocCommand(int32_t, int32_t, int32_t) override {}
    void prependDocCommand(int32_t, int32_t, int32_t) override { ++requeued; }
};

void renumberingStep(benchmark::State& state) {
    zTestApp& app = benchApp();
    zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 167, 660, 160)});
    installedFontList().build({"Times New Roman"}, {});
    auto frame = std::make_unique<zMDIAppFrame>("Cavorin");
    app.app().setMainFrame(frame.get());
    cDocumentOptions options;
    {
        quietEditor ed(frame.get(), nullptr, options);
        ed.doc().createEmptySections();
        ed.doc().opManager().suspendRecording();
        ed.doc().deleteLine(ed.doc().lineCount() - 1);
        ed.doc().deleteLine(ed.doc().lineCount() - 1);
        for (int32_t i = 0; i < paragraphCount; ++i) {
            std::string text;
            while (text.size() < 600) text += sampleParagraph(i);
            ed.doc().appendParagraph(text.data(), int32_t(text.size()));
        }
        ed.doc().insertSectionEnd(ed.doc().lineCount());
        // Figures above every cited number were removed: the fields stay, nothing changes.
        ed.doc().setUpdateFields(true);
        cFieldsInfo& f = ed.doc().numbering();
        f.activeFlag = f.kindFlags[fieldFigure] = 1;
        f.targetLow[fieldFigure] = f.targetHigh[fieldFigure] = 20000;
        f.shifts[fieldFigure] = 1;
        for (auto _ : state) {
            f.counters[fieldFigure] = 20001;
            f.walkParagraph = 0;
            ed.renumberAfterRemoval();
        }
        if (ed.requeued) state.SkipWithError("a paragraph changed");
        state.counters["paragraphs"] = double(ed.doc().lineCount());
    }
    app.app().setMainFrame(nullptr);
    zFontCatalogue::useInstalled();
}
BENCHMARK(renumberingStep)->Unit(benchmark::kMillisecond);
}  // namespace
