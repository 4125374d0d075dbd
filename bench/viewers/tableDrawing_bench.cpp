// Drawing a live table of 999 rows on a 1024 x 768 screen: the paint after a refresh, and the
// first paint of a fresh table (16 columns at 10 points, one column at 48 points) with the
// memory its picture keeps (goals: first paint under 50 ms, at most 20 MB kept).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "docmodel/cDocInfo.h"
#include "interp/cVar.h"
#include "objects/cDrawInfo.h"
#include "platform/core/zToolkit.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/test/imageDisplay.h"
#include "values/typeCodes.h"
#include "viewers/cTable.h"

namespace {

bool dark(zColor c) { return zRed(c) + zGreen(c) + zBlue(c) < 3 * 128; }

// The table rows the screen shows: bands between two of the horizontal lines drawn across the
// table (most of its width dark) that hold ink of their own.
int32_t rowsShown(const ImageDisplay& screen, int32_t tableWidth, int32_t tableHeight) {
    const int32_t width = std::min(tableWidth, screen.width()), height = std::min(tableHeight, screen.height());
    int32_t rows = 0, lineAt = -1;
    bool ink = false;
    for (int32_t y = 0; y < height; ++y) {
        int32_t count = 0;
        for (int32_t x = 0; x < width; ++x) count += dark(screen.at(x, y));
        if (count >= width * 9 / 10) {
            if (lineAt >= 0 && ink && y > lineAt + 1) ++rows;
            lineAt = y;
            ink = false;
        } else {
            ink = ink || count > 0;
        }
    }
    return rows;
}

// Fails the benchmark when the screen does not show as many rows as fit on it (less the title
// row and a part row at the bottom).
bool checkRows(benchmark::State& state, const ImageDisplay& screen, const cTable& table, uint32_t rows) {
    const double rowPixels = double(table.screenHeight) / double(rows + 1);
    const int32_t fitting = int32_t(std::min(double(screen.height()), double(table.screenHeight)) / rowPixels) - 2;
    const int32_t shown = rowsShown(screen, table.screenWidth, table.screenHeight);
    state.counters["rowsShown"] = shown;
    if (shown >= fitting) return true;
    state.SkipWithError(("the screen shows " + std::to_string(shown) + " table rows where " +
                         std::to_string(fitting) + " fit").c_str());
    return false;
}

void BM_DrawLiveTable(benchmark::State& state) {
    if (!ensureToolkit()) {
        state.SkipWithError("no toolkit");
        return;
    }
    zFontCatalogue::useInstalled();
    cDocInfo doc;
    int16_t n = 0;
    for (const char* face : {"Times New Roman", "Arial", "Symbol", "Courier New"}) doc.fonts.findOrAdd(face, n++);
    doc.colors.append(0, 0, 0);
    doc.colors.append(255, 255, 255);
    doc.hScale = doc.vScale = doc.layoutScale = 96.0 / 25.4;
    doc.printerHScale = doc.printerVScale = 600.0 / 25.4;
    // The window the table is painted in: its first screenful is what the paint copies.
    ImageDisplay screen(1024, 768);
    doc.currentDisplay = doc.screenDisplay = &screen;

    const uint32_t rows = 999;
    std::vector<std::unique_ptr<cVar>> vars;
    cTable table(&doc, 1);
    table.allocateColumns(16);
    for (int c = 0; c < 16; ++c) {
        int32_t st = 0;
        auto v = std::make_unique<cVar>(varComputed, typeNumeric, 1, &rows, &st);
        for (uint32_t i = 0; i < rows; ++i) {
            const double x = (c + 1) * 1234.5678 / (i + 1);
            v->data->setRealAt(i, &x);
        }
        table.columns()[c].var = v.get();
        table.columns()[c].format = uint8_t(c % 3);
        table.columns()[c].title = "Column";
        vars.push_back(std::move(v));
    }
    table.rowCount = int16_t(rows);
    table.style |= tableHorizontalLines;
    table.measure();
    cDrawInfo info;
    info.doc = &doc;
    info.areaRight = screen.width();
    info.areaBottom = screen.height();
    table.draw(0, table.screenHeight, table.screenWidth, table.screenHeight, 0, info, 0);
    for (auto _ : state) {
        table.checkRefresh();
        table.colorsChanged();  // marks it for a repaint into the bitmap
        table.draw(0, table.screenHeight, table.screenWidth, table.screenHeight, 0, info, 0);
        state.PauseTiming();
        const bool shown = checkRows(state, screen, table, rows);
        screen.clearTo(zRgb(255, 255, 255));
        state.ResumeTiming();
        if (!shown) break;
    }
    state.counters["pixels"] = double(table.screenWidth) * table.screenHeight;
    for (int c = 0; c < 16; ++c) table.columns()[c].var = nullptr;
}
BENCHMARK(BM_DrawLiveTable)->Unit(benchmark::kMillisecond);

// Arguments: columns, point size.
void BM_FirstPaintOfALongTable(benchmark::State& state) {
    if (!ensureToolkit()) {
        state.SkipWithError("no toolkit");
        return;
    }
    zFontCatalogue::useInstalled();
    cDocInfo doc;
    int16_t n = 0;
    for (const char* face : {"Times New Roman", "Arial", "Symbol", "Courier New"}) doc.fonts.findOrAdd(face, n++);
    doc.colors.append(0, 0, 0);
    doc.colors.append(255, 255, 255);
    doc.hScale = doc.vScale = doc.layoutScale = 96.0 / 25.4;
    doc.printerHScale = doc.printerVScale = 600.0 / 25.4;
    ImageDisplay screen(1024, 768);
    doc.currentDisplay = doc.screenDisplay = &screen;
    const uint32_t rows = 999;
    const int columns = int(state.range(0));
    std::vector<std::unique_ptr<cVar>> vars;
    for (int c = 0; c < columns; ++c) {
        int32_t st = 0;
        auto v = std::make_unique<cVar>(varComputed, typeNumeric, 1, &rows, &st);
        for (uint32_t i = 0; i < rows; ++i) {
            const double x = (c + 1) * 1234.5678 / (i + 1);
            v->data->setRealAt(i, &x);
        }
        vars.push_back(std::move(v));
    }
    cDrawInfo info;
    info.doc = &doc;
    info.areaRight = screen.width();
    info.areaBottom = screen.height();
    double kept = 0, pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto table = std::make_unique<cTable>(&doc, 1);
        table->allocateColumns(columns);
        for (int c = 0; c < columns; ++c) {
            table->columns()[c].var = vars[size_t(c)].get();
            table->columns()[c].format = uint8_t(c % 3);
            table->columns()[c].title = "Column";
        }
        table->rowCount = int16_t(rows);
        table->fontSize = uint8_t(state.range(1));
        table->style |= tableHorizontalLines;
        state.ResumeTiming();
        table->measure();
        // The table's top at the screen's top, as when it was just scrolled into view.
        table->draw(0, table->screenHeight, table->screenWidth, table->screenHeight, 0, info, 0);
        state.PauseTiming();
        const bool shown = checkRows(state, screen, *table, rows);
        if (std::getenv("CAVORIN_BENCH_PICTURES"))
            screen.writePng("build/pictures/bench/table-" + std::to_string(columns) + ".png");
        screen.clearTo(zRgb(255, 255, 255));
        const zBitmap* b = table->cachedBitmap();
        kept = b ? double(b->width()) * b->height() * 4 : 0;
        pixels = double(table->screenWidth) * table->screenHeight;
        for (int c = 0; c < columns; ++c) table->columns()[c].var = nullptr;
        table.reset();
        state.ResumeTiming();
        if (!shown) break;
    }
    state.counters["pixels"] = pixels;
    state.counters["keptBytes"] = kept;
}
BENCHMARK(BM_FirstPaintOfALongTable)->Args({16, 10})->Args({1, 48})->Unit(benchmark::kMillisecond);

}  // namespace
