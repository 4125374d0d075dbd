// Whole programs running out of memory: in the standard containers (strings grow by
// std::bad_alloc) and at every allocation of the global heap in turn, through compile and run.
#include <cstdlib>
#include <new>

#include "player/playHarness.h"
#include "support/allocationSweep.h"

using namespace playerTest;

namespace {
// Requests above this many bytes fail in this test program (0: none do), so that a container
// runs out of memory long before the machine would.
size_t refuseAbove = 0;
}  // namespace

// The plain forms, throwing and not, take their blocks from malloc and give them back to free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t bytes) {
    if (refuseAbove != 0 && bytes > refuseAbove) throw std::bad_alloc();
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
    if (refuseAbove != 0 && bytes > refuseAbove) return nullptr;
    return std::malloc(bytes ? bytes : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

struct cRefusal {
    explicit cRefusal(size_t above) { refuseAbove = above; }
    ~cRefusal() { refuseAbove = 0; }
};

// A string that doubles until memory runs out ends the run with 34, not the process.
TEST(MemoryPrograms, ContainersThatRunOutOfMemoryEndTheRunWith34) {
    cRefusal refusal(1 << 20);
    const PaneCase cases[] = {
        {"s = \"ab\"\nFOR i = 1 TO 40 s = s & s\nPRINTLN \"never\"\n",
         "Main - Execution Error (line 2): Memory allocation failed\n"},
        {"s = \"ab\"\nFOR i = 1 TO 40 s &= s\nPRINTLN \"never\"\n",
         "Main - Execution Error (line 2): Memory allocation failed\n"},
    };
    expectPanes(playerRunError, cases);
}

// The status of a compile and run as the sweep reads it: 34 for either message of running out
// of memory, the exit status otherwise.
int32_t sweepStatus(const Played& run) {
    if (run.status == playerDone) return 0;
    if (run.err.find("Memory allocation failed") != std::string::npos ||
        run.err.find("Insufficient memory to complete compilation") != std::string::npos)
        return errMemory;
    ADD_FAILURE() << run.err;
    return run.status;
}

// Compile and run of whole programs with each allocation of the global heap failing once in
// turn: each run ends cleanly, with its Draft or the message for the memory, and leaks nothing.
TEST(MemoryPrograms, EveryAllocationFailingOnceThroughCompileAndRun) {
    const char* programs[] = {
        "FUNCTION f(n)\n+{IF n < 2 THEN RETURN 1\n+}RETURN n * f(n - 1)\nv = 1 TO 5\nPRINTLN f(4), v * 2\n",
        "s = \"ab\"\nw = s & \"cd\", \"e\"\nA[2, 3] : 1.5\nA[2, *] = 7\nPRINTLN w, SUM(A), A[2, 3]\n",
        "z = 1 + 2i\nr = ROOT($ ^ 2 - 2, 1)\nm = IDENT(3) * 2\nPRINTLN z * z, r, DET(m)\n",
    };
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        const Played clean = play(program);
        ASSERT_EQ(clean.status, playerDone) << clean.err;
        const int64_t runs = allocationSweep::sweep(
            [&](allocationSweep::cWindow& w) {
                w.arm();
                const Played run = play(program);
                w.disarm();
                if (run.status == playerDone) {
                    EXPECT_EQ(run.out, clean.out);
                }
                return sweepStatus(run);
            },
            true);
        // Compile and run allocate from the global heap many times over.
        EXPECT_GT(runs, 100);
    }
}

}  // namespace
