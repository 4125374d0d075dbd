// The whole compile of a generated program of 100,000 lines: every pass, the diagnostics and the
// compiled module built from the records.
#include <benchmark/benchmark.h>

#include <string>

#include "timedCompile.h"

namespace {

// Straight-line statements, one-line function definitions with calls before and after them,
// and loops in blocks (marker bytes as the program editor holds them). Loops come in every
// third group only: one function's labels (16-bit numbers) must last for the whole text. The
// program is valid and clean: no error, warning or notice.
cString generatedProgram(int lines) {
    const std::string blockFirst{char(16), char(20)}, blockIn{char(16), char(18)}, blockLast{char(16), char(21)};
    std::string text;
    int n = 0, k = 0;
    auto line = [&](const std::string& prefix, const std::string& body) {
        text += prefix + body + "\n";
        ++n;
    };
    line("", "x = 1; s = 0; v = 1 TO 10");
    while (n < lines - 1) {
        std::string i = std::to_string(k++), c = std::to_string(k % 997);
        line("", "y" + i + " = g" + i + "(x, " + c + ")");
        line("", "FUNCTION g" + i + "(a, b) = a * b + " + c + ".25");
        if (k % 3 == 0) {
            line("", "FOR j = 1 TO 10 DO");
            line(blockFirst, "s = s + v[j] * y" + i + "  `running sum`");
            line(blockIn, "IF s > 100 THEN BREAK");
            line(blockLast, "PRINT \"step \", j, s");
        } else {
            line("", "s = s + y" + i + " * 2  `running sum`");
            line("", "s = s + v[2] * " + c + " + 1");
        }
        line("", "z = (x + 1) ^ 2 - SIN(" + c + ") / 3; t = \"text " + c + "\"");
    }
    // Every variable is read somewhere: the compile reports nothing.
    line("", "PRINTLN z, t, s");
    return cString(text);
}

void BM_CompileProgram(benchmark::State& state) {
    const int lines = int(state.range(0));
    cTextCharSource source(generatedProgram(lines));
    timeCompiles(state, source, lines);
}

}  // namespace

BENCHMARK(BM_CompileProgram)->Arg(100000)->Unit(benchmark::kMillisecond);
