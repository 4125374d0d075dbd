// RTF export of live tables into one tape, as a document's export and the clipboard write them:
// one table of up to 32,000 rows (linear growth), and four tables of 25,000 rows, 100,000 rows
// in all (goal: under 1 s).
#include <benchmark/benchmark.h>

#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "docmodel/cDocInfo.h"
#include "interp/cVar.h"
#include "platform/core/zToolkit.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/test/imageDisplay.h"
#include "util/cTape.h"
#include "values/typeCodes.h"
#include "viewers/cTable.h"

namespace {

// Times cTable::writeRtf into a fresh tape and checks, with the timer paused, that the text holds
// every row. A liveTable owns the variables its table's columns point to, and document() supplies
// the one document that all tables share. holdsEveryRow reads the tape back and describes the
// first problem it meets, which the benchmark reports as an error after its loop.
struct liveTable {
    std::vector<std::unique_ptr<cVar>> vars;
    std::unique_ptr<cTable> table;

    liveTable(cDocInfo& doc, uint32_t rows, int columns) : table(std::make_unique<cTable>(&doc, 1)) {
        table->allocateColumns(columns);
        for (int c = 0; c < columns; ++c) {
            int32_t st = 0;
            // The variable has one dimension, so the address of rows serves as its one-element
            // array of sizes.
            auto v = std::make_unique<cVar>(varComputed, typeNumeric, 1, &rows, &st);
            for (uint32_t i = 0; i < rows; ++i) {
                // The numbers vary widely in size: the first column runs from 1234.5678 in the
                // first row to about 0.0386 in row 32,000.
                const double x = (c + 1) * 1234.5678 / (i + 1);
                v->data->setRealAt(i, &x);
            }
            table->columns()[c].var = v.get();
            table->columns()[c].format = uint8_t(c % 3);
            table->columns()[c].title = "Column";
            // Moving the unique_ptr leaves the variable where it is, so the raw pointer just given
            // to the column stays valid.
            vars.push_back(std::move(v));
        }
        // The count is narrowed to 16 signed bits, so a table can have at most 32,767 rows here;
        // 100,000 rows therefore need several tables.
        table->rowCount = int16_t(rows);
    }
    // Detaches the variables before the table is destroyed, since vars owns them.
    ~liveTable() {
        for (size_t c = 0; c < vars.size(); ++c) table->columns()[c].var = nullptr;
    }
};

// Whether the RTF holds the table whole: its title row and then every row, each with a number
// in each of its cells. The problem found goes to `problem`.
bool holdsEveryRow(const cTape& tape, uint32_t rows, int columns, std::string& problem) {
    // A view of the tape's own bytes, not a copy, so it holds only while the tape is left
    // unchanged.
    const std::string_view rtf(reinterpret_cast<const char*>(tape.buffer()), tape.position());
    const std::string_view rowEnd = "\\row", cell = "\\qr\\intbl ";
    uint32_t found = 0;
    // The step also runs on continue, so a skipped match still moves the start of the next slice
    // past itself.
    for (size_t at = 0, end; (end = rtf.find(rowEnd, at)) != std::string_view::npos; at = end + rowEnd.size()) {
        // The control word alone, not one that begins with it.
        if (end + rowEnd.size() < rtf.size() && std::isalpha(uint8_t(rtf[end + rowEnd.size()]))) continue;
        const std::string_view row = rtf.substr(at, end - at);
        // Title rows are passed over uncounted, so several tables in one tape can be checked
        // against the sum of their data rows.
        if (row.find("\\trhdr") != std::string_view::npos) continue;
        int cells = 0;
        for (size_t c = row.find(cell); c != std::string_view::npos; c = row.find(cell, c + 1)) {
            size_t v = c + cell.size();
            while (v < row.size() && row[v] == ' ') ++v;
            // A cell counts only if its text, after any spaces, starts like a number or with an
            // asterisk; an empty cell makes the row fall short.
            if (v < row.size() && (std::isdigit(uint8_t(row[v])) || row[v] == '-' || row[v] == '*')) ++cells;
        }
        if (cells != columns) {
            problem = "row " + std::to_string(found + 1) + " holds " + std::to_string(cells) + " numbers";
            return false;
        }
        ++found;
    }
    // On success problem is left untouched, so callers can take an empty string to mean that no
    // check has failed.
    if (found != rows) problem = "the RTF holds " + std::to_string(found) + " of " + std::to_string(rows) + " rows";
    return found == rows;
}

// Set up on the first call and then handed out again. It is static, so it outlives the tables that
// keep a pointer to it.
cDocInfo& document() {
    static cDocInfo doc;
    static bool made = false;
    if (!made) {
        ensureToolkit();
        zFontCatalogue::useInstalled();
        // Static as well, because the document keeps this address after the function returns.
        static ImageDisplay screen(1024, 768);
        doc.currentDisplay = doc.screenDisplay = &screen;
        int16_t n = 0;
        for (const char* face : {"Times New Roman", "Arial", "Symbol", "Courier New"}) doc.fonts.findOrAdd(face, n++);
        doc.colors.append(0, 0, 0);
        doc.colors.append(255, 255, 255);
        doc.hScale = doc.vScale = doc.layoutScale = 96.0 / 25.4;
        doc.printerHScale = doc.printerVScale = 600.0 / 25.4;
        made = true;
    }
    return doc;
}

void BM_TableRtf(benchmark::State& state) {
    liveTable t(document(), uint32_t(state.range(0)), 2);
    std::string problem;
    for (auto _ : state) {
        // A new tape in each pass keeps the byte count and the row check to a single export.
        cTape tape(0);
        t.table->writeRtf(tape);
        state.PauseTiming();
        if (!tape.good()) problem = "export failed";
        else if (problem.empty()) holdsEveryRow(tape, uint32_t(state.range(0)), 2, problem);
        state.counters["bytes"] = double(tape.position());
        state.ResumeTiming();
    }
    if (!problem.empty()) state.SkipWithError(problem.c_str());
    // The row count is the N against which Complexity() fits the growth of the time.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TableRtf)->Arg(8000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_FourTablesOf25000RowsRtf(benchmark::State& state) {
    std::vector<std::unique_ptr<liveTable>> tables;
    for (int i = 0; i < 4; ++i) tables.push_back(std::make_unique<liveTable>(document(), 25000, 2));
    std::string problem;
    for (auto _ : state) {
        cTape tape(0);
        // All four tables follow one another on the same tape, so the check below expects 4 *
        // 25,000 = 100,000 data rows.
        for (auto& t : tables) t->table->writeRtf(tape);
        state.PauseTiming();
        if (!tape.good()) problem = "export failed";
        else if (problem.empty()) holdsEveryRow(tape, 4 * 25000, 2, problem);
        state.counters["bytes"] = double(tape.position());
        state.ResumeTiming();
    }
    if (!problem.empty()) state.SkipWithError(problem.c_str());
}
BENCHMARK(BM_FourTablesOf25000RowsRtf)->Unit(benchmark::kMillisecond);

}  // namespace
