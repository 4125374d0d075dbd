// Layout passes on the synthetic catalogue at 254 pixels per inch (A4, 146.5 mm lines of 146
// bytes, 49 lines a page): a full relayout of a 1,000-page document run step by step as the
// idle runner does (goal: under 3 s, no step over 20 ms), and an edit on page 1 whose pass
// converges inside the edited paragraph, on 10 and on 1,000 pages (goal: the large document
// within 1.5 times the small one's cost).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "docmodel/cDate.h"
#include "doceditor/cDocLayout.h"
#include "platform/dlg/zListItems.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/gdi/zDisplay.h"

namespace {
// A window of 600 rows; everything else the pane would do is left out.
struct benchWindow : cDocWindow {
    zRect getTextAreaRect() override { return {0, 1, 800, 601}; }
};

struct document {
    benchWindow window;
    cDocLayout doc;
    zListItems installed;
    std::unique_ptr<zDisplay> screen;
    std::unique_ptr<cLineDisplay> drawing;
    cDate date;
    int32_t mainFirst = 0;

    explicit document(int32_t pageCount) {
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 167, 660, 160),
                                      zSyntheticFace::fixed("Arial", 150, 700, 200)});
        installed.add("Times New Roman");
        doc.setWindow(&window);
        cDocInfo& info = doc.info();
        info.fonts.findOrAdd("Times New Roman", 0);
        info.hScale = info.vScale = info.layoutScale = info.printerHScale = info.printerVScale = 10;
        info.paperWidth = 210;
        info.paperHeight = 297;
        info.margins[0] = info.margins[2] = 31.75;
        info.margins[1] = info.margins[3] = 25.4;
        info.defaultTabInterval = 12.7;
        info.deviceOriginY = 1;
        zDisplayCaps caps;
        caps.dpiX = caps.dpiY = 254;
        screen = std::make_unique<zDisplay>(zDisplay::kindWindow, nullptr, caps);
        drawing = std::make_unique<cLineDisplay>(*screen, info, installed, false);
        doc.lineContext().device = doc.lineContext().drawing = drawing.get();
        doc.lineContext().date = &date;
        cStyleAttr plain;
        plain.chr = {0, 17, 0, 0, 0xEA};
        plain.para.align = 0;
        plain.para.spaceBefore = plain.para.spaceAfter = plain.para.lineSpacing = 0;
        plain.para.leftIndent = plain.para.rightIndent = plain.para.firstIndent = 0;
        plain.para.keep = 0;
        for (int i = 0; i < styleCount; ++i) *info.styles.styleAt(i) = plain;
        doc.pass().avoidWidows = doc.pass().avoidOrphans = 1;
        doc.computePageGeometry();
        doc.computeNormalViewScale();

        for (int32_t s = 0; s < sectionRecordCount; ++s) {
            doc.sections()[recordOrderOf(sectionFromStoreOrder(s))].area.firstPara = doc.lineCount();
            doc.appendParagraph("", 0);
            doc.insertLine(doc.lineCount(), "", 0);
        }
        mainFirst = doc.lineCount();
        // Paragraphs of four lines and a bit: a little over nine a page.
        const int32_t paragraphs = pageCount * 49 / 5;
        for (int32_t i = 0; i < paragraphs; ++i) {
            std::string text = "Paragraph " + std::to_string(i);
            while (text.size() < 600) text += " reports measured values";
            doc.appendParagraph(text.data(), int32_t(text.size()));
        }
        doc.insertLine(doc.lineCount(), "", 0);
        doc.setPageStart(0, mainFirst, 0);
    }
    ~document() {
        doc.lineContext().device = doc.lineContext().drawing = nullptr;
        drawing.reset();
    }

    // Runs the pass as the idle runner does; answers the longest step in milliseconds.
    double runPass(int32_t& steps) {
        doc.takeStartedPass();
        double longest = 0;
        steps = 0;
        while (doc.passRunning()) {
            const auto t0 = std::chrono::steady_clock::now();
            doc.paginateStep();
            const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - t0;
            longest = std::max(longest, d.count());
            ++steps;
        }
        return longest;
    }
    void fullRelayout(int32_t& steps, double& longest) {
        doc.relayoutSection(commandOrderOf(docSection::main), -1);
        longest = runPass(steps);
    }
};

document& docOf(int32_t pages) {
    static std::map<int32_t, std::unique_ptr<document>> docs;
    auto& d = docs[pages];
    if (!d) {
        d = std::make_unique<document>(pages);
        int32_t steps;
        double longest;
        d->fullRelayout(steps, longest);
    }
    return *d;
}

void BM_RelayoutThousandPages(benchmark::State& state) {
    document& d = docOf(1000);
    double longest = 0;
    int32_t steps = 0;
    for (auto _ : state) {
        double l;
        d.fullRelayout(steps, l);
        longest = std::max(longest, l);
    }
    state.counters["pages"] = double(d.doc.pages().count());
    state.counters["steps"] = double(steps);
    state.counters["longestStepMs"] = longest;
}
BENCHMARK(BM_RelayoutThousandPages)->Unit(benchmark::kMillisecond);

// Typing a character behind the first word of the second line of a paragraph on page 1 and
// taking it back: two kind-4 passes that converge at the next paragraph.
void BM_EditOnFirstPage(benchmark::State& state) {
    document& d = docOf(int32_t(state.range(0)));
    const int32_t para = d.mainFirst + 3;
    cParaSpec* spec = d.doc.paraSpec(para);
    const int32_t at = spec->lines->next->start + 12;
    int32_t steps = 0;
    auto pass = [&] {
        double y = spec->topY + std::max<double>(spec->lines->height, 0);
        d.doc.request().clear();
        d.doc.request().kind = 4;
        d.doc.request().startParagraph = d.doc.request().endParagraph = para;
        d.doc.request().startLine = 1;
        d.doc.request().startY = y;
        d.doc.startLayoutPass();
        d.runPass(steps);
    };
    for (auto _ : state) {
        int32_t pos = at;
        d.doc.insertParagraphBytes(para, pos, reinterpret_cast<const uint8_t*>("x"), 1);
        pass();
        d.doc.deleteParagraphBytes(para, at, 1);
        pass();
    }
    state.counters["pages"] = double(d.doc.pages().count());
    state.counters["steps"] = double(steps);
    state.counters["lastParagraph"] = double(d.doc.pass().currentParagraph - d.mainFirst);
}
BENCHMARK(BM_EditOnFirstPage)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace
