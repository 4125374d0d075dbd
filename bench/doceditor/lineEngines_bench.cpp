// Line engines on the synthetic catalogue at 254 pixels per inch: breaking every line of a
// 1,000-page document of about 2.5 MB with codes (goal: under 1 s), and the caret x and a hit
// test on a 300-byte justified line (goal: under 20 microseconds each).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "sampleParagraph.h"
#include "docmodel/cDate.h"
#include "docmodel/cDocInfo.h"
#include "docmodel/cStyleTable.h"
#include "doceditor/lineEngines.h"
#include "doceditor/paraPositions.h"
#include "doceditor/paragraphDrivers.h"
#include "platform/dlg/zListItems.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/gdi/zDisplay.h"

namespace {
struct document {
    cDocInfo info;
    zListItems installed;
    std::unique_ptr<zDisplay> screen;
    std::unique_ptr<cLineDisplay> drawing;
    cDate date;
    cLineContext ctx;
    cPaginationState pass;
    cStyleAttr style;
    std::vector<std::string> paragraphs;
    int32_t room = 0;

    document() {
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 167, 660, 160),
                                      zSyntheticFace::fixed("Arial", 150, 700, 200)});
        installed.add("Times New Roman");
        installed.add("Arial");
        info.fonts.findOrAdd("Times New Roman", 0);
        info.fonts.findOrAdd("Arial", 1);
        info.hScale = info.vScale = info.layoutScale = info.printerHScale = info.printerVScale = 10;
        info.paperWidth = 210;
        info.margins[0] = info.margins[2] = 31.75;
        info.defaultTabInterval = 12.7;
        zDisplayCaps caps;
        caps.dpiX = caps.dpiY = 254;
        screen = std::make_unique<zDisplay>(zDisplay::kindWindow, nullptr, caps);
        drawing = std::make_unique<cLineDisplay>(*screen, info, installed, false);
        ctx.info = &info;
        ctx.device = ctx.drawing = drawing.get();
        ctx.date = &date;
        pass.context = &ctx;
        style.chr = {0, 17, 0, 0, 0xEA};
        style.para.align = 3;
        style.para.spaceBefore = style.para.spaceAfter = style.para.lineSpacing = 0;
        style.para.leftIndent = style.para.rightIndent = style.para.firstIndent = 0;
        room = int32_t((210 - 63.5) * 10);
    }

    static std::string sample(int i) { return sampleParagraph(i); }
};

document& doc() {
    static document d;
    return d;
}

void BM_BreakThousandPages(benchmark::State& state) {
    document& d = doc();
    // 13,000 paragraphs of about 190 bytes: 2.5 MB.
    std::vector<std::string> text;
    size_t bytes = 0;
    for (int i = 0; i < 13000; ++i) {
        text.push_back(document::sample(i));
        bytes += text.back().size();
    }
    int64_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (std::string& p : text) {
            cDocLine line;
            int32_t start = 0;
            const int32_t n = int32_t(p.size());
            do {
                line.start = start;
                line.startAttr = d.pass.nextLineAttrs;
                start = breakParagraphLines(line, reinterpret_cast<uint8_t*>(p.data()), n, d.pass, 0, d.room, d.style,
                                            d.style.para.tabs);
                ++lines;
            } while (start < n);
        }
    }
    state.counters["bytes"] = double(bytes);
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_BreakThousandPages)->Unit(benchmark::kMillisecond);

// A justified 300-byte line and the paragraph that holds it, on a paper wide enough for it.
struct justifiedLine {
    std::string text;
    cParaSpec spec;
    cParaView view;
    ~justifiedLine() { doc().info.paperWidth = 210; }
    explicit justifiedLine(benchmark::State& state) {
        document& d = doc();
        d.info.paperWidth = 400;
        static const char bold[] = {3, char(0xDA), 0};
        for (int i = 0; text.size() < 300; ++i) {
            if (i % 7 == 3) text.append(bold, 3);
            text.append("word ");
        }
        text += "and a second line follows here";
        spec.para.align = 3;
        // The paragraph's own indents: left unresolved they are the inherit markers, not lengths.
        spec.para.leftIndent = spec.para.rightIndent = spec.para.firstIndent = 0;
        cDocLine** link = &spec.lines;
        int32_t start = 0;
        while (start < int32_t(text.size())) {
            auto* l = new cDocLine;
            l->start = start;
            *link = l;
            link = &l->next;
            start = breakParagraphLines(*l, reinterpret_cast<uint8_t*>(text.data()), int32_t(text.size()), d.pass, 0,
                                        3050, d.style, d.style.para.tabs);
        }
        view = {reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()), &spec};
        state.counters["lineBytes"] = double(spec.lines->next->start);
    }
};

void BM_CaretXOnJustifiedLine(benchmark::State& state) {
    document& d = doc();
    justifiedLine j(state);
    cParaPosInfo rec;
    const int32_t end = j.spec.lines->next ? j.spec.lines->next->start : j.view.length;
    for (auto _ : state) {
        caretXInParagraph(j.view, end - 3, 0, 0, 0.0, rec, d.ctx);
        benchmark::DoNotOptimize(rec.x);
    }
}
BENCHMARK(BM_CaretXOnJustifiedLine)->Unit(benchmark::kMicrosecond);

void BM_HitTestOnJustifiedLine(benchmark::State& state) {
    document& d = doc();
    justifiedLine j(state);
    cParaPosInfo rec;
    for (auto _ : state) {
        hitTestParagraph(j.view, 31.75 + 280, 1.0, 0, 0.0, rec, d.ctx);
        benchmark::DoNotOptimize(rec.x);
        benchmark::DoNotOptimize(rec.offset);
    }
}
BENCHMARK(BM_HitTestOnJustifiedLine)->Unit(benchmark::kMicrosecond);
}  // namespace
