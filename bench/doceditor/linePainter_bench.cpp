// Painting a document pane on a 1024 x 768 image at 96 pixels per inch: a full repaint of
// mixed text with attribute codes, tabs and fields through the paint driver and the line
// painter (goal: under 10 ms), and a selection-only repaint of one line after the selection
// end moved (goal: under 1 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "sampleParagraph.h"
#include "docmodel/cDate.h"
#include "docmodel/cDocInfo.h"
#include "docmodel/cStyleTable.h"
#include "doceditor/docLinePainter.h"
#include "doceditor/lineEngines.h"
#include "doceditor/paraPositions.h"
#include "platform/dlg/zListItems.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/test/imageDisplay.h"
#include "benchApp.h"

namespace {
struct pane {
    cDocInfo info;
    zListItems installed;
    std::unique_ptr<ImageDisplay> image;
    std::unique_ptr<cLineDisplay> drawing;
    cDate date;
    cLineContext ctx;
    cPaginationState pass;
    cStyleAttr style;
    cDocLinePainter painter;
    struct paragraph {
        std::string text;
        std::unique_ptr<cParaSpec> spec;
    };
    std::vector<paragraph> paragraphs;

    pane() {
        benchApp();
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 167, 660, 160),
                                      zSyntheticFace::fixed("Arial", 150, 700, 200)});
        installed.add("Times New Roman");
        installed.add("Arial");
        info.fonts.findOrAdd("Times New Roman", 0);
        info.fonts.findOrAdd("Arial", 1);
        info.hScale = info.vScale = info.layoutScale = info.printerHScale = info.printerVScale = 96 / 25.4;
        info.paperWidth = 270;
        info.margins[0] = info.margins[2] = 0;
        info.defaultTabInterval = 12.7;
        image = std::make_unique<ImageDisplay>(1024, 768);
        drawing = std::make_unique<cLineDisplay>(*image, info, installed, false);
        ctx.info = &info;
        ctx.device = ctx.drawing = drawing.get();
        ctx.date = &date;
        pass.context = &ctx;
        style.chr = {0, 10, 0, 0, 0xEA};
        style.para.align = 0;
        style.para.spaceBefore = style.para.spaceAfter = style.para.lineSpacing = 0;
        style.para.leftIndent = style.para.rightIndent = style.para.firstIndent = 0;
        for (int i = 0; i < styleCount; ++i) *info.styles.styleAt(i) = style;

        // Paragraphs until the lines fill the pane's height.
        double y = 0;
        for (int i = 0; y < 768 / info.vScale; ++i) {
            paragraph p;
            p.text = sample(i);
            p.spec = std::make_unique<cParaSpec>();
            p.spec->para.align = i % 3 == 0 ? 3 : 0;
            cDocLine** link = &p.spec->lines;
            int32_t start = 0;
            const int32_t n = int32_t(p.text.size());
            p.spec->topY = y;
            do {
                auto* line = new cDocLine;
                line->start = start;
                line->startAttr = pass.nextLineAttrs;
                *link = line;
                link = &line->next;
                start = breakParagraphLines(*line, reinterpret_cast<uint8_t*>(p.text.data()), n, pass, 0, 1000, style,
                                            style.para.tabs);
                y += line->height;
            } while (start < n);
            p.spec->bottomY = y;
            paragraphs.push_back(std::move(p));
        }
    }

    static std::string sample(int i) { return sampleParagraph(i); }

    void paintAll() {
        cParaPaintRequest req;
        req.lineContext = &ctx;
        req.doc = &info;
        req.painter = &painter;
        req.areaRight = 1024;
        req.areaBottom = 768;
        req.clipTop = 0;
        req.clipBottom = 768 / info.vScale;
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            paragraph& p = paragraphs[i];
            req.paragraphIndex = int32_t(i);
            req.paragraphTop = p.spec->topY;
            req.startLine = 0;
            req.stopLine = -1;
            paintParagraph({reinterpret_cast<const uint8_t*>(p.text.data()), int32_t(p.text.size()), p.spec.get()},
                           req);
        }
        image->selectClipRegion(nullptr);
    }
};

pane& thePane() {
    static pane p;
    return p;
}

void BM_FullRepaint1024x768(benchmark::State& state) {
    pane& p = thePane();
    zBrush white(zRgb(255, 255, 255));
    int64_t lines = 0;
    for (const auto& para : p.paragraphs)
        for (const cDocLine* l = para.spec->lines; l; l = l->next) ++lines;
    for (auto _ : state) {
        p.image->fillRect(zRect{0, 0, 1024, 768}, white);
        p.paintAll();
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_FullRepaint1024x768)->Unit(benchmark::kMillisecond);

void BM_SelectionOnlyRepaintOfOneLine(benchmark::State& state) {
    pane& p = thePane();
    p.paintAll();
    pane::paragraph& para = p.paragraphs[1];
    cLineDrawInfo di;
    di.lineContext = &p.ctx;
    di.doc = &p.info;
    di.style = &p.style;
    di.paraAttr = para.spec->para;
    di.paraAttr.inheritFrom(p.style.para);
    di.areaRight = 1024;
    di.lineLeft = 0;
    di.lineBottom = 40;
    di.paintText = 0;
    di.selectionMode = 1;
    const zRegion band(zRect{0, 20, 1024, 40});
    // The end moves back and forth between two places on the line, after the anchor.
    int32_t oldEnd = 20, newEnd = 60;
    for (auto _ : state) {
        p.image->selectClipRegion(&band);
        di.selection[0] = 5;
        di.selection[1] = oldEnd;
        di.selection[2] = newEnd;
        paintDocLine(*para.spec->lines, reinterpret_cast<const uint8_t*>(para.text.data()),
                     int32_t(para.text.size()), di);
        std::swap(oldEnd, newEnd);
    }
    p.image->selectClipRegion(nullptr);
}
BENCHMARK(BM_SelectionOnlyRepaintOfOneLine)->Unit(benchmark::kMicrosecond);
}  // namespace
