// Whole compiles of 100,000-line programs that lean on one table each: many variables of the main
// program, many labels with jumps to them, and many uses of a named constant declared after many
// literals (its pool entry is found by index at every use).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "timedCompile.h"

namespace {

constexpr int programLines = 100000;
// Slots, label numbers and pool indexes are 16-bit operands: stay below 32,768 of each.
constexpr int distinct = 30000;

std::string variablesProgram() {
    std::string text;
    for (int i = 0; i < distinct; ++i)
        text += "v" + std::to_string(i) + " = " + std::to_string(i % 100) + " + v" + std::to_string(i / 2) + "\n";
    for (int k = distinct; k < programLines; ++k)
        text += "x = v" + std::to_string(int64_t(k) * 7919 % distinct) + " * v" + std::to_string(int64_t(k) * 104729 % distinct) + "\n";
    return text;
}

std::string labelsProgram() {
    std::string text;
    for (int i = 0; i < distinct; ++i) text += "GOTO L" + std::to_string(i) + "\nL" + std::to_string(i) + ": x = 1\n";
    for (int k = 2 * distinct; k < programLines; ++k) text += "GOTO L" + std::to_string(int64_t(k) * 7919 % distinct) + "\n";
    return text;
}

std::string constantsProgram() {
    std::string text;
    const int literals = 20000;
    for (int i = 0; i < literals; ++i) text += "x = " + std::to_string(i) + ".5\n";
    text += "CONST c = 7.77\n";
    for (int k = literals + 1; k < programLines; ++k) text += "y = c + x\n";
    return text;
}

void BM_CompileShape(benchmark::State& state) {
    std::string (*const make[])() = {variablesProgram, labelsProgram, constantsProgram};
    const char* const names[] = {"variables", "labels", "named constant"};
    const int shape = int(state.range(0));
    state.SetLabel(names[shape]);
    cTextCharSource source{cString(make[shape]())};
    timeCompiles(state, source, programLines);
}

}  // namespace

BENCHMARK(BM_CompileShape)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
