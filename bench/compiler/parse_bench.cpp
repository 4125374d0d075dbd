// Scanning and parsing a generated program of 100,000 lines: one first pass with its actions,
// and the scanner alone.
#include <benchmark/benchmark.h>

#include <string>

#include "compiler/parser.h"
#include "compiler/textSource.h"
#include "compiler/tokens.h"

namespace {

// A mix of the statement forms a numerical program is made of, with block markers.
cString generateProgram(int lines) {
    const char active = 16, inside = 18, first = 20, last = 21;
    std::string text;
    int n = 0, k = 0;
    auto line = [&](const std::string& prefix, const std::string& body) {
        text += prefix + body + "\n";
        ++n;
    };
    const std::string blockFirst = std::string{active, first}, blockIn = std::string{active, inside},
                      blockLast = std::string{active, last};
    while (n < lines) {
        // Names vary with every group; literals repeat, as the constant pool holds at most
        // 32,768 entries.
        std::string i = std::to_string(k++), c = std::to_string(k % 1000);
        line("", "x" + i + " = a * (b + " + c + ".5) - SIN(c[" + c + ", 2]) ^ 2 / y");
        // Every loop takes labels, and a function holds at most 32,767 of them: one loop in
        // four groups keeps a long program within that.
        if (k % 4 == 0) {
            line("", "FOR j = 1 TO n BY 2 DO");
            line(blockFirst, "s = s + v[j] * w[j]  `running sum`");
            line(blockIn, "IF s > limit AND NOT done THEN BREAK");
            line(blockLast, "PRINT \"step \", j, s");
        } else {
            line("", "s = s + v[k] * w[k]  `running sum`");
        }
        line("", "f" + i + "(x, #y, @g, \"text " + c + "\")");
        line("", "WHERE m > 0 m = m - 1 ELSE m = 0");
        line("", "v = 1..100 BY 3; t &= \"abc\"");
    }
    return cString(text);
}

void BM_ScanAndParse(benchmark::State& state) {
    const int lines = int(state.range(0));
    cTextCharSource source(generateProgram(lines));
    for (auto _ : state) {
        cMessageLog log;
        cParser parser(&source, &log);
        // One first pass: the scanner, the parser and every grammar action emitting its code.
        parser.firstPass = 1;
        parser.runPass();
        const int result = parser.errorCount;
        if (result != 0 || parser.errorCount) {
            state.SkipWithError(log.text().c_str());
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(lines));
}

void BM_ScanOnly(benchmark::State& state) {
    const int lines = int(state.range(0));
    cTextCharSource source(generateProgram(lines));
    for (auto _ : state) {
        cParser parser(&source, nullptr);
        source.resetSource();
        parser.scanner.currentChar = source.nextSourceChar();
        int count = 0;
        while (parser.nextToken() != tok::END) {
            ++count;
            if (parser.scanner.scannedNames.head && count % 4096 == 0) parser.scanner.scannedNames.clear();
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(lines));
}

}  // namespace

BENCHMARK(BM_ScanAndParse)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanOnly)->Arg(100000)->Unit(benchmark::kMillisecond);
