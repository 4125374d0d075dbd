// Whole-array expressions run as the player runs a program, beside the same work in the same
// run: numpy itself when python3 with numpy is installed (its processor time less that of
// starting python and importing numpy; making x counts, as in the run), numpy's way in C (a fresh array for each operator whose
// operands are both still needed, the last one reusing a temporary) and one plain C loop
// writing the result. Each run is a child
// process of its own: the figure is its processor time and peak_MB the peak resident memory it
// added, so that temporaries that are made and dropped show. The run and the references make x
// as a ramp of n points first, then evaluate the expression `rounds` times into y, then print
// y's last element; every run checks what it printed.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "support/textRun.h"

namespace {

constexpr int rounds = 5;

// Runs work in a child; the iteration time is the child's processor time. False when the child
// reported failure.
bool timeChild(benchmark::State& state, const std::function<bool()>& work, double& peakMb) {
    const pid_t child = fork();
    if (child == 0) _exit(work() ? 0 : 1);
    int status = 0;
    rusage u{};
    if (child < 0 || wait4(child, &status, 0, &u) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    state.SetIterationTime(double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6);
    const double mb = double(u.ru_maxrss) / 1024;
    if (mb > peakMb) peakMb = mb;
    return true;
}

// The resident memory a child starts with, taken off the peaks.
double baselineMb() {
    static double base = -1;
    if (base < 0) {
        const pid_t child = fork();
        if (child == 0) _exit(0);
        int status = 0;
        rusage u{};
        wait4(child, &status, 0, &u);
        base = double(u.ru_maxrss) / 1024;
    }
    return base;
}

struct expression {
    const char* text;    // in the program's language, of x
    const char* last;    // what PRINTLN writes for its value at x = 1
};

const expression expressions[] = {
    {"x * x + 3 * x", "4 \n"},
    {"(x + 1) * (x - 1) / 2", "0 \n"},
    {"2 * (x * x) - x / 3 + 1", "2.667 \n"},
};

void program(benchmark::State& state) {
    setClockSource(nullptr);
    const auto n = long(state.range(0));
    const expression& e = expressions[state.range(1)];
    const std::string text = "x = 0 .. 1 LEN " + std::to_string(n) + "\nFOR k = 1 TO " + std::to_string(rounds) +
                             " y = " + e.text + "\nPRINTLN y[" + std::to_string(n) + "]\n";
    const std::string expect = e.last;
    double peak = 0;
    for (auto _ : state) {
        const bool ok = timeChild(state, [&] {
            cFakeDocument draft, report;
            const int code = runTextInto(text, draft, report);
            return code == playerDone && draft.text == expect;
        }, peak);
        if (!ok) {
            state.SkipWithError("the run failed or printed a wrong value");
            break;
        }
    }
    state.counters["peak_MB"] = peak - baselineMb();
}

double* ramp(long n) {
    auto* x = static_cast<double*>(std::malloc(sizeof(double) * size_t(n)));
    for (long i = 0; i < n; ++i) x[i] = double(i) / double(n - 1);
    return x;
}

bool printed(double v, double expect) { return v == expect; }

// numpy's way for x * x + 3 * x: t = x * x and u = 3 * x fresh, t += u in place, y takes t.
bool numpyWay(long n) {
    double* x = ramp(n);
    double* y = nullptr;
    for (int r = 0; r < rounds; ++r) {
        auto* t = static_cast<double*>(std::malloc(sizeof(double) * size_t(n)));
        auto* u = static_cast<double*>(std::malloc(sizeof(double) * size_t(n)));
        for (long i = 0; i < n; ++i) t[i] = x[i] * x[i];
        for (long i = 0; i < n; ++i) u[i] = 3 * x[i];
        for (long i = 0; i < n; ++i) t[i] += u[i];
        std::free(u);
        std::free(y);
        y = t;
    }
    const bool ok = printed(y[n - 1], 4.0);
    std::free(x);
    std::free(y);
    return ok;
}

// One loop into a result array made once.
bool plainLoop(long n) {
    double* x = ramp(n);
    auto* y = static_cast<double*>(std::malloc(sizeof(double) * size_t(n)));
    for (int r = 0; r < rounds; ++r)
        for (long i = 0; i < n; ++i) y[i] = x[i] * x[i] + 3 * x[i];
    const bool ok = printed(y[n - 1], 4.0);
    std::free(x);
    std::free(y);
    return ok;
}

void reference(benchmark::State& state, bool (*work)(long)) {
    const auto n = long(state.range(0));
    double peak = 0;
    for (auto _ : state)
        if (!timeChild(state, [&] { return work(n); }, peak)) {
            state.SkipWithError("the reference failed");
            break;
        }
    state.counters["peak_MB"] = peak - baselineMb();
}

void numpyReference(benchmark::State& state) { reference(state, numpyWay); }

// Processor time of a command (user and system).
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

// numpy itself; a machine without it reports nothing (its label says so) rather than an error.
void numpyItself(benchmark::State& state) {
    const std::string python = "/usr/bin/python3";
    if (std::system((python + " -c 'import numpy' >/dev/null 2>&1").c_str()) != 0) {
        for (auto _ : state) state.SetIterationTime(0);
        state.SetLabel("numpy is not installed");
        return;
    }
    const long n = long(state.range(0));
    const std::string setup = "import numpy as np\nx = np.linspace(0, 1, " + std::to_string(n) + ")\n";
    const std::string work = setup + "for k in range(" + std::to_string(rounds) + "):\n    y = x * x + 3 * x\nassert y[-1] == 4\n";
    for (auto _ : state) {
        const double base = secondsOf(python + " -c 'import numpy'");
        const double whole = secondsOf(python + " -c '" + work + "'");
        if (base < 0 || whole < 0) {
            state.SkipWithError("python3 failed");
            break;
        }
        state.SetIterationTime(whole > base ? whole - base : 0.0);
    }
}
void loopReference(benchmark::State& state) { reference(state, plainLoop); }

void sizes(benchmark::internal::Benchmark* b) {
    for (long n : {100000L, 1000000L, 10000000L}) b->Args({n, 0});
}
void sizesAndShapes(benchmark::internal::Benchmark* b) {
    sizes(b);
    for (int e = 1; e < int(std::size(expressions)); ++e) b->Args({1000000L, e});
}

}  // namespace

BENCHMARK(program)->Apply(sizesAndShapes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(numpyItself)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(numpyReference)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(loopReference)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
