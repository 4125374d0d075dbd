// Typing one character on page 1 of a real document pane (1024 x 768 pixels) and deleting it
// again: the insertion or deletion, the idle runner's rounds (the layout pass step by step and
// the commands queued behind the edit) until no work is left, and the repaint of what they
// invalidated, on 10 and on 1,000 pages, with the synthetic faces and with the installed ones
// (goal: 0.2 ms of CPU a character, 0.4 ms a round, on both sizes and both kinds of face).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "benchApp.h"
#include "sampleParagraph.h"
#include "doceditor/cDocEditor.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"

namespace {
// The faces the panes measure and draw with: the synthetic ones, or the machine's own.
void useFaces(bool installed) {
    if (installed)
        zFontCatalogue::useInstalled();
    else
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 167, 660, 160),
                                      zSyntheticFace::fixed("Arial", 150, 700, 200)});
    installedFontList().build({"Times New Roman", "Arial"}, {});
}

struct typingPane {
    std::unique_ptr<zMDIAppFrame> frame;
    cDocumentOptions options;
    std::unique_ptr<cDocEditor> ed;
    int32_t first = 0;

    typingPane(int32_t pageCount, bool installed) {
        useFaces(installed);
        frame = std::make_unique<zMDIAppFrame>("Cavorin");
        frame->move(0, 0, 1200, 900);
        benchApp().app().setMainFrame(frame.get());
        options.viewRuler = 0;
        options.viewMargins = 1;
        ed = std::make_unique<cDocEditor>(frame.get(), nullptr, options, nullptr);
        ed->move(0, 0, 1024, 768);
        ed->show();
        for (int32_t r : {0, 2, 4, 1, 3, 5}) {
            ed->doc().sections()[r].area.firstPara = ed->doc().lineCount();
            ed->doc().appendParagraph("", 0);
            ed->doc().insertSectionEnd(ed->doc().lineCount());
        }
        first = ed->doc().lineCount();
        // About 58 sample paragraphs (one line each at this scale) fill a page.
        for (int32_t i = 0; i < pageCount * 58; ++i) {
            const std::string p = sampleParagraph(i);
            ed->doc().appendParagraph(p.data(), int32_t(p.size()));
        }
        ed->doc().insertSectionEnd(ed->doc().lineCount());
        ed->doc().setPageStart(0, first, 0);
        for (int32_t s = 0; s < sectionCount; ++s) {
            ed->doc().relayoutSection(s, -1);
            runPass();
        }
        ed->endBusy();
        ed->setFocus();
        ed->invalidateAll();
        ed->updateWindowNow();
    }
    void runPass() {
        ed->doc().takeStartedPass();
        while (ed->doc().passRunning()) ed->doc().paginateStep();
    }
    // The idle runner's rounds until the pane has no deferred work: the layout pass and the
    // commands queued behind an edit. A key typed while work is pending only waits in the queue,
    // so an edit measured without them would measure nothing.
    void runIdle() {
        while (ed->hasPendingWork()) ed->runIdle();
    }
};

typingPane& paneOf(int32_t pages, bool installed) {
    benchApp();
    static std::map<std::pair<int32_t, bool>, std::unique_ptr<typingPane>> panes;
    useFaces(installed);
    auto& p = panes[{pages, installed}];
    if (!p) p = std::make_unique<typingPane>(pages, installed);
    return *p;
}

// One iteration is two edits: a character typed and the same character deleted.
void BM_TypeAndDeleteOnFirstPage(benchmark::State& state) {
    typingPane& p = paneOf(int32_t(state.range(0)), state.range(1) != 0);
    cDocEditor& ed = *p.ed;
    const int32_t para = p.first + 2;
    p.runIdle();
    const int32_t paragraphs = ed.doc().lineCount(), length = ed.doc().paraLength(para);
    bool typed = true;
    for (auto _ : state) {
        ed.placeCaret(para, 12);
        ed.refreshFullFormatState();
        ed.typeChar('x');
        p.runIdle();
        ed.updateWindowNow();
        typed = typed && ed.doc().paraLength(para) == length + 1;
        ed.placeCaret(para, 12);
        ed.deleteChar(14);
        p.runIdle();
        ed.updateWindowNow();
    }
    // Each round must type the character and take it out again, leaving the text as it was.
    if (!typed || ed.doc().lineCount() != paragraphs || ed.doc().paraLength(para) != length) {
        state.SkipWithError("the edits did not type and delete the character");
        return;
    }
    state.counters["pages"] = double(ed.doc().pages().count());
}
// Arguments: pages, installed faces (1) or synthetic ones (0).
BENCHMARK(BM_TypeAndDeleteOnFirstPage)
    ->Args({10, 0})
    ->Args({1000, 0})
    ->Args({10, 1})
    ->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);
}  // namespace
