// Small programs compiled and run as the player runs them, beside the same programs in
// Lua 5.4 when `lua5.4` is installed: a scalar loop, naive recursion, a deep recursion run again
// and again (also with a local), an element loop, a function's loop over a main-program variable, and a recursion
// without end (stopped by its stack error). Each
// benchmark iteration is one whole run (compiling included, a few hundred microseconds); the
// Lua figures are processor time less the interpreter's start-up, timed on an empty script.
// Compare the CPU column: on a shared machine wall time mostly measures the neighbours.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "interp/runHost.h"
#include "platform/clock.h"
#include "player/playerRun.h"

namespace {
class cCapturedDocument : public cRunDocument {
public:
    std::string text;
    void appendProgramText(const char* t, size_t n) override { text.append(t, n); }
};

class cSilentDialogs : public cRunDialogs {
public:
    int messageBox(int, const cString&, const cString&) override { return 1; }
    bool inputDialog(const cString&, const cString&, cString*) override { return false; }
    cString fileDialog(bool, const cString&, const cString&, const cString*, int) override { return cString(); }
    int popupMenu(int, int, const cString*, int) override { return -1; }
};

struct cProgram {
    const char* text;      // block lines open with \x10\x14 and close with \x10\x15
    const char* draft;     // what the run must print
    const char* lua;       // the same program in Lua
};

const cProgram scalarLoop = {"s = 0\nFOR i = 1 TO 10000000 s = s + i\nPRINTLN s\n", "5e+13 \n",
                             "local s = 0 for i = 1, 10000000 do s = s + i end"};
const cProgram recursion = {"FUNCTION fib(n)\n\x10\x14IF n < 2 THEN RETURN n\n\x10\x15RETURN fib(n - 1) + fib(n - 2)\n"
                            "PRINTLN fib(27)\n",
                            "1.964e+05 \n",
                            "local function fib(n) if n < 2 then return n end return fib(n-1) + fib(n-2) end "
                            "local r = fib(27)"};
// A recursion 300 deep, run 2000 times: its copies wait warm between the runs.
const cProgram deepRecursion = {"FUNCTION s(d)\n\x10\x14IF d < 1 THEN RETURN 0\n\x10\x15RETURN s(d - 1) + 1\n"
                                "x = 0\nFOR i = 1 TO 2000 x = x + s(300)\nPRINTLN x\n",
                                "6e+05 \n",
                                "local function s(d) if d < 1 then return 0 end return s(d-1) + 1 end "
                                "local x = 0 for i = 1, 2000 do x = x + s(300) end"};
// The same with a local that every level assigns before it recurses.
const cProgram localRecursion = {"FUNCTION s(d)\n\x10\x14q = d * 2\n\x10\x12IF d < 1 THEN RETURN q\n"
                                 "\x10\x15RETURN s(d - 1) + q\nx = 0\nFOR i = 1 TO 2000 x = x + s(300)\nPRINTLN x\n",
                                 "1.806e+08 \n",
                                 "local function s(d) local q = d * 2 if d < 1 then return q end return s(d-1) + q end "
                                 "local x = 0 for i = 1, 2000 do x = x + s(300) end"};
const cProgram elementLoop = {"VECTOR a[1000000] : 0\nFOR i = 2 TO 1000000 a[i] = a[i-1]*0.5 + i\nPRINTLN a[1000000]\n",
                              "2e+06 \n",
                              "local a = {} for i = 1, 1000000 do a[i] = 0 end "
                              "for i = 2, 1000000 do a[i] = a[i-1]*0.5 + i end"};

// A recursion without end: the run must stop with its stack error soon and in bounded memory.
const cProgram runaway = {"FUNCTION f(n) = f(n + 1) + 1\nPRINTLN \"start\"\nPRINTLN f(1)\n", "start \n",
                          "local function f(n) return f(n + 1) + 1 end pcall(f, 1)"};

// A function's loop over a main-program variable (Lua: a global).
const cProgram mainVariableLoop = {"g = 0\nFUNCTION f(n)\n\x10\x14" "FOR i = 1 TO n %g = %g + i\n\x10\x15RETURN %g\n"
                                   "PRINTLN f(1000000)\n",
                                   "5e+11 \n",
                                   "g = 0 local function f(n) for i = 1, n do g = g + i end return g end local r = f(1000000)"};

void runProgram(benchmark::State& state, const cProgram& p) {
    setClockSource(nullptr);   // slices end on the real clock, as in the player
    for (auto _ : state) {
        cCapturedDocument draft, report;
        cSilentDialogs dialogs;
        cTextRunSetup setup;
        setup.draft = &draft;
        setup.report = &report;
        setup.dialogs = &dialogs;
        if (int code = runProgramText(p.text, setup, stderr); code != playerDone || draft.text != p.draft) {
            state.SkipWithError(("run gave " + std::to_string(code) + ": " + draft.text).c_str());
            break;
        }
    }
}

// The endless recursion, stopped by its stack error, in a child process of its own: the
// iteration's time is the child's processor time and rss_MB its peak resident memory, the
// memory the run's copies took included.
void runRunaway(benchmark::State& state) {
    setClockSource(nullptr);
    double peak = 0;
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            cCapturedDocument draft, report;
            cSilentDialogs dialogs;
            cTextRunSetup setup;
            setup.draft = &draft;
            setup.report = &report;
            setup.dialogs = &dialogs;
            FILE* messages = std::fopen("/dev/null", "w");
            const int code = runProgramText(runaway.text, setup, messages ? messages : stderr);
            _exit(code == playerRunError && draft.text == runaway.draft ? 0 : 1);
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

bool luaInstalled() { return std::system("lua5.4 -e '' >/dev/null 2>&1") == 0; }

// Processor time of a command (its user and system time): shared machines make wall time noisy.
double secondsOf(const std::string& command) {
    auto childTime = [] {
        rusage u{};
        getrusage(RUSAGE_CHILDREN, &u);
        return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
    };
    const double t0 = childTime();
    if (std::system(command.c_str()) != 0) return -1;
    return childTime() - t0;
}

void runLua(benchmark::State& state, const cProgram& p) {
    if (!luaInstalled()) {
        state.SkipWithError("lua5.4 is not installed");
        return;
    }
    const std::string command = std::string("lua5.4 -e '") + p.lua + "'";
    for (auto _ : state) {
        const double startUp = secondsOf("lua5.4 -e ''");
        const double whole = secondsOf(command);
        if (whole < 0 || startUp < 0) {
            state.SkipWithError("lua5.4 failed");
            break;
        }
        state.SetIterationTime(whole > startUp ? whole - startUp : 0.0);
    }
}

void BM_ScalarLoop(benchmark::State& state) { runProgram(state, scalarLoop); }
void BM_Recursion(benchmark::State& state) { runProgram(state, recursion); }
void BM_DeepRecursion(benchmark::State& state) { runProgram(state, deepRecursion); }
void BM_LocalRecursion(benchmark::State& state) { runProgram(state, localRecursion); }
void BM_ElementLoop(benchmark::State& state) { runProgram(state, elementLoop); }
void BM_MainVariableLoop(benchmark::State& state) { runProgram(state, mainVariableLoop); }
void BM_RunawayRecursion(benchmark::State& state) { runRunaway(state); }
void BM_LuaScalarLoop(benchmark::State& state) { runLua(state, scalarLoop); }
void BM_LuaRecursion(benchmark::State& state) { runLua(state, recursion); }
void BM_LuaDeepRecursion(benchmark::State& state) { runLua(state, deepRecursion); }
void BM_LuaLocalRecursion(benchmark::State& state) { runLua(state, localRecursion); }
void BM_LuaElementLoop(benchmark::State& state) { runLua(state, elementLoop); }
void BM_LuaMainVariableLoop(benchmark::State& state) { runLua(state, mainVariableLoop); }
void BM_LuaRunawayRecursion(benchmark::State& state) { runLua(state, runaway); }

BENCHMARK(BM_ScalarLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaScalarLoop)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recursion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaRecursion)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeepRecursion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaDeepRecursion)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalRecursion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaLocalRecursion)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElementLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaElementLoop)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainVariableLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaMainVariableLoop)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunawayRecursion)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaRunawayRecursion)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace
