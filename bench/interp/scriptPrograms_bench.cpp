// A recursion without end, stopped by its stack error, beside the same in Lua 5.4: the run must
// stop soon and in bounded memory. (The table of program shapes is programShapes_bench.cpp.)
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "programRuns.h"

namespace {
const char* const runaway = "FUNCTION f(n) = f(n + 1) + 1\nPRINTLN \"start\"\nPRINTLN f(1)\n";
const char* const runawayLua = "local function f(n) return f(n + 1) + 1 end pcall(f, 1)";

// The endless recursion in a child process of its own: the iteration's time is the child's
// processor time and rss_MB its peak resident memory, the memory the run's copies took included.
void BM_RunawayRecursion(benchmark::State& state) {
    setClockSource(nullptr);
    double peak = 0;
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            FILE* messages = std::fopen("/dev/null", "w");
            std::string draft;
            const int code = programRuns::runText(runaway, &draft, messages ? messages : stderr);
            _exit(code == playerRunError && draft == "start \n" ? 0 : 1);
        }
        int status = 0;
        rusage u{};
        if (child < 0 || wait4(child, &status, 0, &u) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the run did not stop with its stack error");
            break;
        }
        state.SetIterationTime(double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                               double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6);
        if (double(u.ru_maxrss) / 1024 > peak) peak = double(u.ru_maxrss) / 1024;
    }
    state.counters["rss_MB"] = peak;
}

void BM_LuaRunawayRecursion(benchmark::State& state) { programRuns::runLua(state, runawayLua, ""); }

BENCHMARK(BM_RunawayRecursion)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaRunawayRecursion)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace
