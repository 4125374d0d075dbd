// Extending a selection by one character in a real document pane of 1024 x 768 pixels: the
// move through the hit test, the new selection end and the repaint of the one line whose
// selection changed on the pane's surface (goal: under 1 ms a step).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "benchApp.h"
#include "sampleParagraph.h"
#include "doceditor/cDocEditor.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"

namespace {
struct selectingPane {
    zTestApp& app = benchApp();
    std::unique_ptr<zMDIAppFrame> frame;
    cDocumentOptions options;
    std::unique_ptr<cDocEditor> ed;
    int32_t first = 0;

    selectingPane() {
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 167, 660, 160),
                                      zSyntheticFace::fixed("Arial", 150, 700, 200)});
        installedFontList().build({"Times New Roman", "Arial"}, {});
        frame = std::make_unique<zMDIAppFrame>("Cavorin");
        frame->move(0, 0, 1200, 900);
        app.app().setMainFrame(frame.get());
        options.viewRuler = 0;
        options.viewMargins = 1;
        ed = std::make_unique<cDocEditor>(frame.get(), nullptr, options, nullptr);
        ed->move(0, 0, 1024, 768);
        ed->show();
        const docSection order[] = {docSection::defaultHeader, docSection::firstHeader, docSection::evenHeader,
                                    docSection::defaultFooter, docSection::firstFooter, docSection::evenFooter};
        for (docSection s : order) {
            ed->doc().sections()[recordOrderOf(s)].area.firstPara = ed->doc().lineCount();
            ed->doc().appendParagraph("", 0);
            ed->doc().insertSectionEnd(ed->doc().lineCount());
        }
        first = ed->doc().lineCount();
        for (int i = 0; i < 60; ++i) {
            const std::string p = sampleParagraph(i);
            ed->doc().appendParagraph(p.data(), int32_t(p.size()));
        }
        ed->doc().insertSectionEnd(ed->doc().lineCount());
        ed->doc().setPageStart(0, first, 0);
        for (int32_t s = 0; s < sectionCount; ++s) {
            ed->doc().relayoutSection(s, -1);
            ed->doc().takeStartedPass();
            while (ed->doc().passRunning()) ed->doc().paginateStep();
        }
        ed->endBusy();
        ed->setFocus();
        ed->invalidateAll();
    }
    ~selectingPane() {
        ed.reset();
        app.app().setMainFrame(nullptr);
        frame.reset();
    }
};

void BM_ShiftRightOneCharacter(benchmark::State& state) {
    static selectingPane p;
    cDocEditor& ed = *p.ed;
    ed.placeCaret(p.first + 2, 12);
    ed.scrollCaretIntoView();
    bool right = true;
    for (auto _ : state) {
        // The end moves one character right, then back: each step repaints one line's stretch.
        ed.extendSelectionByNextMove();
        if (right) ed.rightKey(false);
        else ed.leftKey(false);
        right = !right;
    }
}
BENCHMARK(BM_ShiftRightOneCharacter)->Unit(benchmark::kMicrosecond);
}  // namespace
