// Whole runs of program texts as the player runs them, and of the same programs in Lua 5.4 when
// `lua5.4` is installed, for the benchmarks that set the interpreter beside Lua. A run whose
// printed result is not the expected one ends its benchmark with an error. Lua's figure is the
// processor time of its process less that of an empty script (its start-up): on a shared machine
// wall time mostly measures the neighbours.
#pragma once
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "interp/runHost.h"
#include "platform/clock.h"
#include "player/playerRun.h"

namespace programRuns {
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

// Block lines written "+{" (a block's first line), "+|" (inside) and "+}" (its last), as the
// editor stores them.
inline std::string programText(const char* written) {
    std::string text = written;
    static const char* const marks[][2] = {{"+{", "\x10\x14"}, {"+}", "\x10\x15"}, {"+|", "\x10\x12"}};
    for (const auto& m : marks)
        for (size_t at; (at = text.find(m[0])) != std::string::npos;) text.replace(at, 2, m[1]);
    return text;
}

// Compiles and runs the text (block lines as programText reads them); the player's exit status,
// the Draft's text in *draft. A plain run takes every operation's general path (see cExecutor).
inline int runText(const std::string& text, std::string* draft, FILE* messages = stderr, bool plain = false) {
    cCapturedDocument d, report;
    cSilentDialogs dialogs;
    cTextRunSetup setup;
    setup.draft = &d;
    setup.report = &report;
    setup.dialogs = &dialogs;
    setup.plainPaths = plain;
    const int code = runProgramText(text, setup, messages);
    *draft = d.text;
    return code;
}

// Each iteration one whole run (compiling included, a few hundred microseconds) that must print
// `expected`.
inline void runProgram(benchmark::State& state, const char* written, const char* expected, bool plain = false) {
    setClockSource(nullptr);   // slices end on the real clock, as in the player
    const std::string text = programText(written);
    for (auto _ : state) {
        std::string draft;
        if (int code = runText(text, &draft, stderr, plain); code != playerDone || draft != expected) {
            state.SkipWithError(("run gave " + std::to_string(code) + ": " + draft).c_str());
            break;
        }
    }
}

inline bool luaInstalled() {
    static const bool installed = std::system("lua5.4 -e '' >/dev/null 2>&1") == 0;
    return installed;
}

inline double childSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Runs the command, its standard output into *out; its processor time (user and system), -1 when
// it failed.
inline double secondsOf(const std::string& command, std::string* out) {
    const double t0 = childSeconds();
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    char buffer[256];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out->append(buffer, n);
    if (pclose(p) != 0) return -1;
    return childSeconds() - t0;
}

// The Lua program (no single quotes in it) must print `expected` (empty: any output).
inline void runLua(benchmark::State& state, const char* lua, const char* expected) {
    if (!luaInstalled()) {
        state.SkipWithError("lua5.4 is not installed");
        return;
    }
    const std::string command = std::string("lua5.4 -e '") + lua + "'";
    for (auto _ : state) {
        std::string none, out;
        const double startUp = secondsOf("lua5.4 -e ''", &none);
        const double whole = secondsOf(command, &out);
        if (whole < 0 || startUp < 0) {
            state.SkipWithError("lua5.4 failed");
            break;
        }
        if (*expected && out != expected) {
            state.SkipWithError(("lua5.4 printed " + out).c_str());
            break;
        }
        state.SetIterationTime(whole > startUp ? whole - startUp : 0.0);
    }
}
}  // namespace programRuns
