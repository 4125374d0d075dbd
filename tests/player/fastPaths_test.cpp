// Generated programs of real scalar arithmetic (MOD too), assignments, comparisons, element reads,
// writes and compound updates (also at a variable plus or minus another), IF and FOR (the loop test and step),
// function calls and returns, with now and then a string, a vector, a Boolean, an undefined name,
// a subscript out of range or not whole, an overflow, a division by zero, an error inside a called
// function or a recursion at its limit, run twice: on the common paths of real scalars and calls
// and with every operation on its general path. Both runs must give the same Draft text, the same
// pane lines and the same exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "interp/runHost.h"
#include "platform/clock.h"
#include "player/playHarness.h"
#include "player/playerRun.h"
#include "support/textRun.h"
#include "values/cReal.h"

using namespace playerTest;

namespace {
class cTextDocument : public cRunDocument {
public:
    std::string text;
    void appendProgramText(const char* t, size_t n) override { text.append(t, n); }
};

class cNoDialogs : public cRunDialogs {
public:
    int messageBox(int, const cString&, const cString&) override { return 1; }
    bool inputDialog(const cString&, const cString&, cString*) override { return false; }
    cString fileDialog(bool, const cString&, const cString&, const cString*, int) override { return cString(); }
    int popupMenu(int, int, const cString*, int) override { return -1; }
};

struct cOutcome {
    int status = -1;
    std::string draft, pane;
};

// Recursion stops with "Stack error" after this many copies, so generated programs reach it.
constexpr int64_t recursionLimit = 40;

// How a run is made: on which paths, to which recursion limit, and where it writes what the
// frames hold each time the run yields (null: nowhere).
struct cRunLook {
    bool general = false;
    int64_t limit = recursionLimit;
    std::string* frames = nullptr;
};

// What a debugger sees of the running frames: for each, from the running one to the main
// program, its function, line and place, its variables' values and the values on its stack.
std::string framePicture(const cExecutor& x) {
    const auto value = [](const cVar* v) {
        const cReal* r = v && v->type == typeNumeric && v->rank == 0 ? cReal::of(v->data) : nullptr;
        char text[64];
        if (!r) return std::string(v && v->data ? "?" : "-");
        std::snprintf(text, sizeof text, "%.17g", r->value());
        return std::string(text) + (v->displayName ? std::string(":") + v->displayName : "");
    };
    std::string p;
    for (const cExFunction* f = x.currentFrame; f; f = f->caller) {
        p += std::string(f->name ? f->name : "main") + " " + std::to_string(f->line) + " " +
             std::to_string(f->ops.index) + " [";
        for (int i = 0; i < f->varCount; ++i) p += value(f->vars[i]) + " ";
        p += "] (";
        for (int32_t i = 0; f->valueStack && i <= f->valueStack->top; ++i) p += value(f->valueStack->items[i]) + " ";
        p += ")\n";
    }
    return p + "--\n";
}

bool lookAt(cExecutor& x, void* context) {
    const auto* look = static_cast<const cRunLook*>(context);
    x.recursionLimit = look->limit;
    if (look->frames) *look->frames += framePicture(x);
    return true;
}

cOutcome runWith(const std::string& text, const cRunLook& look) {
    cTextDocument draft, report;
    cNoDialogs dialogs;
    cTextRunSetup setup;
    setup.draft = &draft;
    setup.report = &report;
    setup.dialogs = &dialogs;
    setup.goOn = lookAt;
    setup.context = const_cast<cRunLook*>(&look);
    setup.plainPaths = look.general;
    cOutcome o;
    FILE* err = std::tmpfile();
    o.status = runProgramText(text, setup, err);
    o.pane = slurp(err);
    std::fclose(err);
    o.draft = draft.text;
    return o;
}

cOutcome runText(const std::string& text, bool general) {
    cRunLook look;
    look.general = general;
    return runWith(text, look);
}

// The text run on both paths, which must end alike; the outcome of the common paths.
cOutcome runAlike(const std::string& text) {
    const cOutcome fast = runText(text, false);
    const cOutcome general = runText(text, true);
    EXPECT_EQ(fast.status, general.status) << text;
    EXPECT_EQ(fast.draft, general.draft) << text;
    EXPECT_EQ(fast.pane, general.pane) << text;
    return fast;
}

// Random program text from a seed; with loops of several statements (blockLoops) also the loops'
// steps that keep their operands from round to round, while the other statements of the loop,
// and calls, change those operands' values and now and then their types.
class cProgramMaker {
public:
    explicit cProgramMaker(unsigned seed, bool blockLoops = false) : random_(seed), blockLoops_(blockLoops) {}

    std::string program() {
        // g recurses a few levels on small numbers and stops with an error on other operands; its
        // returns give a temporary, its parameter and a constant. h returns a local or its parameter.
        std::string p = "FUNCTION g(x)\n\x10\x14IF x < 1 THEN RETURN x * 2\n\x10\x12IF x > 9 THEN RETURN x - 1\n"
                        "\x10\x12IF x = 5 THEN RETURN x\n\x10\x12IF x = 4 THEN RETURN 0.5\n"
                        "\x10\x15RETURN g(x - 1) + x\n"
                        "FUNCTION h(y)\n\x10\x14q = y * y\n\x10\x12IF q > 50 THEN RETURN y\n\x10\x15RETURN q\n";
        // Several parameters; a vector and a string returned; a parameter changed (the caller's
        // variable when one is passed); a vector parameter subscripted (an error on a scalar); a
        // recursion with a local; and one that reaches the recursion limit from about 40.
        p += "FUNCTION m(p, q, o)\n\x10\x13RETURN p * q - o\n"
             "FUNCTION vv(p)\n\x10\x14z = p, 1, 2\n\x10\x15RETURN z\n"
             "FUNCTION st(p)\n\x10\x14IF p > 2 THEN RETURN \"big\"\n\x10\x15RETURN \"small\"\n"
             "FUNCTION inc(p)\n\x10\x14p = p + 1\n\x10\x15RETURN p\n"
             "FUNCTION sv(u)\n\x10\x13RETURN u[1] + u[2]\n"
             "FUNCTION rl(d)\n\x10\x14q = d * 2\n\x10\x12IF d < 1 THEN RETURN q\n\x10\x15RETURN rl(d - 1) + q\n"
             "FUNCTION r(d)\n\x10\x14IF d < 1 THEN RETURN 0\n\x10\x15RETURN r(d - 1) + 1\n";
        // A recursion whose locals a copy's call assigns first by a step, through a temporary, a
        // constant or the parameter, now and then a vector first, and reads undefined at 2.5.
        p += "FUNCTION lk(d)\n\x10\x14IF d > 3 THEN z = d\n\x10\x12IF d = 4 THEN q = v\n\x10\x12o = 0.5\n"
             "\x10\x12p = (d + 1) * 2\n\x10\x12q = d * 3\n\x10\x12IF d < 1 THEN RETURN p + q\n"
             "\x10\x12IF d = 2.5 THEN RETURN z\n\x10\x15RETURN lk(d - 1) + p - q * o\n";
        // One that makes its parameter (the caller's variable) a vector.
        if (blockLoops_) p += "FUNCTION ty(p)\n\x10\x14p = p, 1\n\x10\x15RETURN 1\n";
        p += "a = 1.5\nb = -2\nc = 3\nn = 3.5\ns = \"x\"\nv = 1, 2\nw = 5, 4, 3, 2, 1\nt = a < b\n";
        // Loops of several statements stop more often: after HIDEERROR they go on past their errors.
        hidden_ = pick(blockLoops_ ? 2 : 6) == 0;
        if (hidden_) p += "HIDEERROR\n";
        const int lines = 6 + pick(10);
        for (int i = 0; i < lines; ++i) p += statement() + "\n";
        // Last (the text before stays as the seed made it): a call whose three arguments differ,
        // each a variable, so that every parameter shows in its result; and a constant passed to
        // a function that changes its parameter, then read again.
        return p + "PRINTLN a, \" \", b, \" \", c, \" \", w\nPRINTLN m(a, b, c), \" \", inc(2.5), \" \", 2.5\n";
    }

private:
    std::mt19937 random_;
    bool blockLoops_ = false;
    // After HIDEERROR errors let the run go on: some statements stay out (see simple).
    bool hidden_ = false;

    int pick(int n) { return int(random_() % unsigned(n)); }

    std::string scalar() {
        static const char* const names[] = {"a", "b", "c", "k"};
        return names[pick(4)];
    }

    // Small loop bounds (n, a variable bound read on every round, is never assigned), and a FOR
    // body never changes its counter: every loop ends soon, also after HIDEERROR.
    std::string bound() {
        static const char* const bounds[] = {"-3", "0", "1", "2.5", "4", "n"};
        return bounds[pick(6)];
    }

    std::string target(bool inLoop) {
        std::string name = scalar();
        return inLoop && name == "k" ? "a" : name;
    }

    std::string operand() {
        static const char* const constants[] = {"0", "1", "2.5", "-3", "7", "0.1", "1e308", "1e-320"};
        // A string, a vector, an undefined name and a Boolean scalar: none is a real scalar.
        static const char* const odd[] = {"s", "v", "u", "t"};
        static const char* const places[] = {"1", "2", "5", "k", "c", "0.1", "6", "c - 2", "c - 1"};
        const int n = pick(42);
        if (n >= 40) return call();
        if (n == 0) return odd[pick(4)];
        if (n <= 8) return constants[pick(8)];
        if (n <= 11) return std::string("w[") + places[pick(9)] + "]";
        if (n <= 13) return "g(" + (pick(2) == 0 ? scalar() : std::string(constants[pick(8)])) + ")";
        if (n == 14) return "h(" + scalar() + ")";
        return scalar();
    }

    // A call of one of the functions above; most return a real scalar.
    std::string call() {
        static const char* const vectors[] = {"w", "v", "(w * 2)"};
        // At the limit, also after a recursion whose copies wait for the next one.
        static const char* const limits[] = {"r(38)", "r(39)", "r(40)", "r(41)", "(r(30) + r(40))", "(r(30) + r(41))"};
        static const char* const defined[] = {"a", "b", "c"};
        switch (pick(11)) {
        case 10: return "lk(" + scalar() + ")";
        case 0: return "m(" + scalar() + ", " + expression(1) + ", " + (pick(2) ? scalar() : std::string("2.5")) + ")";
        case 1: {
            // One variable as every parameter: an error inside names the parameter bound last.
            const std::string x = pick(2) ? "k" : scalar();
            return "m(" + x + ", " + x + ", " + x + ")";
        }
        case 2: return "inc(" + (pick(2) ? std::string(defined[pick(3)]) : expression(1)) + ")";   // never a counter
        case 3: return "rl(" + scalar() + ")";
        case 4: return "sv(" + std::string(vectors[pick(3)]) + ")";
        case 5: return pick(2) ? "r(3)" : "r(k)";
        case 6: return "vv(" + scalar() + ")";
        case 7: return "st(" + expression(1) + ")";
        case 8: return limits[pick(6)];
        default: return pick(2) && !hidden_ ? "sv(" + scalar() + ")" : "rl(" + std::string(pick(2) ? "v" : "s") + ")";
        }
    }

    // A subscript of w to read in an element statement: the loop counter or a scalar, alone or
    // plus or minus a constant or a variable, inside w's extent of 5 or not.
    std::string place() {
        static const char* const places[] = {"k", "c", "k - 1", "k + 1", "c - 2", "k - c"};
        return places[pick(6)];
    }

    std::string expression(int depth) {
        if (depth == 0 || pick(3) == 0) return operand();
        static const char* const ops[] = {" + ", " - ", " * ", " / ", " MOD "};
        return "(" + expression(depth - 1) + ops[pick(5)] + expression(depth - 1) + ")";
    }

    std::string comparison() {
        static const char* const ops[] = {" < ", " > ", " <= ", " >= ", " = ", " <> "};
        return expression(1) + ops[pick(6)] + expression(1);
    }

    std::string simple(bool inLoop) {
        static const char* const compound[] = {" += ", " -= ", " *= ", " /= "};
        static const char* const ops[] = {" + ", " - ", " * ", " / "};
        static const char* const defined[] = {"a", "b", "c"};
        switch (pick(10)) {
        // In loops, where k is defined, on every other pick (their subscripts often fall outside
        // w and stop the run); not after HIDEERROR (see hidden_).
        case 9:
            if (hidden_ || !inLoop || pick(2)) return "PRINT t, \" \"";
            return std::string("w[") + (pick(2) ? "2" : "k") + "] = w[" + place() + "]" + ops[pick(4)] + operand() +
                   ops[pick(4)] + scalar();
        case 0: case 1: return target(inLoop) + " = " + expression(2);
        case 8: return target(inLoop) + " = " + defined[pick(3)] + ops[pick(4)] + (pick(2) ? defined[pick(3)] : "0.5");
        case 7:
            return std::string("w[") + (pick(2) == 0 ? "k" : "2") + "]" + (pick(3) == 0 ? compound[pick(4)] : " = ") +
                   expression(1);
        case 2: case 3: return target(inLoop) + compound[pick(4)] + expression(1);
        case 4: return "t = " + comparison();
        case 5: return "PRINT " + scalar() + ", \" \"";
        default: return "PRINT t, \" \"";
        }
    }

    // A statement of a loop's block: mostly one of the simple ones; now and then a scalar becomes
    // a vector, directly or through a parameter, or a scalar again.
    std::string loopStatement() {
        static const char* const others[] = {"v", "(w * 2)", "v, k", "2.5", "k * 0.5", "w[k]"};
        switch (pick(30)) {
        case 0: return target(true) + " = " + others[pick(6)];
        case 1: return "c = ty(" + target(true) + ")";
        case 2: case 3: return "IF " + comparison() + " THEN " + target(true) + " = " + operand();
        default: return simple(true);
        }
    }

    std::string blockLoop() {
        std::string p = "FOR k = " + bound() + (pick(2) ? " TO " : " DOWNTO ") + bound() + "\n";
        const int n = 2 + pick(3);
        for (int i = 0; i < n; ++i) {
            p += i == 0 ? "\x10\x14" : i == n - 1 ? "\x10\x15" : "\x10\x12";
            p += loopStatement();
            if (i < n - 1) p += "\n";
        }
        return p;
    }

    std::string statement() {
        if (blockLoops_ && pick(3) == 0) return blockLoop();
        switch (pick(6)) {
        case 0: return "IF " + comparison() + " THEN " + simple(false);
        case 1: return "FOR k = " + bound() + " TO " + bound() + " " + simple(true);
        case 2: return "FOR k = " + bound() + " DOWNTO " + bound() + " " + simple(true);
        default: return simple(false);
        }
    }
};

// 500 generated programs run alike on both paths; both kinds of run occur, or the comparison
// would miss the errors or the arithmetic.
void expectGeneratedProgramsAlike(bool blockLoops) {
    int ranToTheEnd = 0, stopped = 0;
    for (unsigned seed = 1; seed <= 500; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const cOutcome fast = runAlike(cProgramMaker(seed, blockLoops).program());
        (fast.status == playerDone ? ranToTheEnd : stopped) += 1;
    }
    EXPECT_GT(ranToTheEnd, 40);
    EXPECT_GT(stopped, 40);
}

TEST(FastPaths, GeneratedProgramsRunAlikeOnBothPaths) { expectGeneratedProgramsAlike(false); }
}  // namespace

// The same with loops of several statements whose steps keep their operands between rounds.
TEST(FastPaths, GeneratedLoopsOfSeveralStatementsRunAlikeOnBothPaths) { expectGeneratedProgramsAlike(true); }

// A recursion from inside a loop: every copy runs the same loop, whose steps keep their operands
// between rounds, on variables of its own; each copy's rounds go on with its own when the copies
// it called return.
TEST(FastPaths, LoopsOfARecursionKeepTheirOwnOperands) {
    const struct {
        const char* text;
        const char* draft;
    } cases[] = {
        {"FUNCTION f(d)\n\x10\x14IF d < 1 THEN RETURN 1\n\x10\x12q = d\n"
         "\x10\x12" "FOR i = 1 TO 3 q = q + f(d - 1) * i\n\x10\x15RETURN q\nPRINTLN f(3)\n",
         "267 \n"},
        {"FUNCTION f(d)\n\x10\x14IF d < 1 THEN RETURN 1\n\x10\x12q = 0\n\x10\x12m = d + 1\n"
         "\x10\x12" "FOR i = m DOWNTO 1 q = q + i * d + f(d - 1)\n\x10\x15RETURN q\nPRINTLN f(3)\n",
         "138 \n"},
    };
    for (const auto& c : cases) {
        const cOutcome fast = runText(c.text, false);
        const cOutcome general = runText(c.text, true);
        EXPECT_EQ(fast.status, playerDone) << c.text << fast.pane;
        EXPECT_EQ(fast.draft, general.draft) << c.text;
        EXPECT_EQ(fast.draft, c.draft) << c.text;
    }
}

// A recursion copy's local is undefined at every call, though the value block its last call left
// waits for its first assignment (by a step, of a temporary, a constant or a parameter): a call
// that does not assign it reads it undefined on both paths.
TEST(FastPaths, ALocalOfARecursionCopyIsUndefinedAtEveryCall) {
    const struct {
        const char* assignment;
        const char* draft;   // of the two calls that assign it
    } cases[] = {
        {"q = d * 10", "60 \n60 \n"},
        {"q = (d + 1) * 10", "100 \n100 \n"},
        {"q = 10", "40 \n40 \n"},
        {"q = d", "6 \n6 \n"},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("FUNCTION f(d, k)\n\x10\x14IF k > 0 THEN ") + c.assignment +
                                 "\n\x10\x12IF d < 1 THEN RETURN q\n\x10\x15RETURN f(d - 1, k) + q\n"
                                 "PRINTLN f(3, 1)\nPRINTLN f(3, 1)\nPRINTLN f(3, 0)\n";
        const cOutcome fast = runAlike(text);
        EXPECT_NE(fast.status, playerDone) << text;
        EXPECT_EQ(fast.draft.substr(0, std::strlen(c.draft)), c.draft) << text;
    }
}

// Between slices a viewer looks at the variables and clears their change marks: a loop's steps
// that keep their operands mark the variables they assign again in the next slice, on both paths.
TEST(FastPaths, ALoopMarksItsVariablesChangedInEverySlice) {
    struct cViewer {
        double last[2] = {0, 0};
        int changedSlices = 0;
        int unmarked = 0;
    };
    const auto look = [](cExecutor& x, void* context) {
        auto* viewer = static_cast<cViewer*>(context);
        static const char* const names[] = {"s", "i"};
        bool changed = false;
        for (int n = 0; n < 2; ++n) {
            cVar* v = x.module ? x.module->mainFunction()->findVariable(names[n], false) : nullptr;
            const cReal* r = v ? cReal::of(v->data) : nullptr;
            if (!r || r->value() == viewer->last[n]) continue;
            changed = true;
            if ((v->flags & varChanged) != varChanged) ++viewer->unmarked;
            viewer->last[n] = r->value();
            v->flags &= uint8_t(~varChanged);
        }
        viewer->changedSlices += changed ? 1 : 0;
        return true;
    };
    // Every clock reading ends the slice.
    int64_t now = 0;
    setClockSource([&now] { return now += 1000; });
    for (const bool general : {false, true}) {
        cTextDocument draft, report;
        cNoDialogs dialogs;
        cViewer viewer;
        cTextRunSetup setup;
        setup.draft = &draft;
        setup.report = &report;
        setup.dialogs = &dialogs;
        setup.goOn = look;
        setup.context = &viewer;
        setup.plainPaths = general;
        EXPECT_EQ(runProgramText("s = 0\nFOR i = 1 TO 100000 s = s + i\nPRINTLN s\n", setup, stderr), playerDone);
        EXPECT_EQ(draft.text, "5e+09 \n");
        EXPECT_GT(viewer.changedSlices, 3) << general;
        EXPECT_EQ(viewer.unmarked, 0) << general;
    }
    setClockSource({});
}

// A function's loop that reads and changes main-program variables runs its chunk with the main
// program's variables for one operation at a time, again and again: both settings' steps agree
// with the general paths.
TEST(FastPaths, MainProgramVariablesInsideAFunctionsLoop) {
    const std::string text = "g = 1\nh = 0\nFUNCTION f(n)\n\x10\x14" "FOR i = 1 TO n %g = %g * 0.5 + i\n"
                             "\x10\x12" "FOR i = n DOWNTO 1 %h = %h + i * %g\n\x10\x15RETURN %g + i\n"
                             "PRINTLN f(20), \" \", g, \" \", h\nPRINTLN f(3)\n";
    const cOutcome fast = runText(text, false);
    const cOutcome general = runText(text, true);
    EXPECT_EQ(fast.status, playerDone) << fast.pane;
    EXPECT_EQ(fast.draft, general.draft);
    EXPECT_EQ(fast.draft, "38   38   7980 \n9 \n");
}

// Calls and returns go on in the steps of the chunk they enter; a chunk that also ran with the
// main program's variables (a second translation) is entered again through calls, returns and a
// recursion, also one stopped at the recursion limit.
TEST(FastPaths, CallsAndReturnsIntoAChunkRunWithMainVariables) {
    const std::string functions = "g = 1\nFUNCTION sq(y) = y * y\nFUNCTION mv(d)\n\x10\x14"
                                  "FOR i = 1 TO 2 %g = %g + sq(i)\n\x10\x12IF d < 1 THEN RETURN %g\n"
                                  "\x10\x15RETURN mv(d - 1) + %g\n";
    const struct {
        const char* run;
        const char* draft;
    } cases[] = {
        {"PRINTLN mv(3), \" \", g\nPRINTLN mv(0) + sq(3)\n", "84   21 \n35 \n"},
        {"PRINTLN \"start\"\nPRINTLN mv(50)\n", "start \n"},   // past the recursion limit
    };
    for (const auto& c : cases) {
        const cOutcome fast = runAlike(functions + c.run);
        EXPECT_EQ(fast.draft, c.draft) << c.run;
    }
}

// After HIDEERROR a read outside the vector goes on, to the end of the run, with the element
// type's empty value on both paths, whatever the temporaries held before (here the loop's reads
// on one path only).
TEST(FastPaths, AFailedElementReadAfterHideErrorGivesTheSameValue) {
    const std::string text = "HIDEERROR\nw = 5, 4, 3\nFOR k = 1 TO 3 a = w[k] + 7\n"
                             "b = w[9] + 1\nc = w[k + 5]\nPRINTLN a, \" \", b, \" \", c\n";
    EXPECT_EQ(runAlike(text).draft, "10   1   0 \n");
}

// A FOR step whose counter overflows after rounds that held their operands stops there, or after
// HIDEERROR ends the loop and is reported at the end, on both paths alike, up and down.
TEST(FastPaths, AForCounterThatOverflowsStopsAlikeOnBothPaths) {
    const char* const loops[] = {
        "s = 0\nFOR i = 1e307 TO 1.7e308 BY 1e307 s = s + 1\nPRINTLN s, \" \", i\n",
        "s = 0\nFOR i = -1e307 DOWNTO -1.7e308 BY 1e307 s = s + 1\nPRINTLN s, \" \", i\n",
    };
    for (const char* loop : loops) {
        for (const char* opening : {"", "HIDEERROR\n"}) {
            const std::string text = std::string(opening) + loop;
            EXPECT_NE(runAlike(text).status, playerDone) << text;
        }
    }
}

namespace {
// Random recursive functions of real scalars: parameters, locals (one of them assigned only now
// and then, so read undefined), constants, + - * / and comparisons, calls of the function itself
// on a first parameter that goes down, now and then a division by zero or an overflow; called
// from the main program with constants and variables, also past the recursion limit.
class cRecursionMaker {
public:
    explicit cRecursionMaker(unsigned seed) : random_(seed) {}

    std::string program() {
        params_ = 1 + pick(3);
        calls_ = 1 + pick(2);
        std::string head = "FUNCTION f(d";
        for (int i = 1; i < params_; ++i) head += std::string(", ") + "abc"[i - 1];
        std::string p = head + ")\n";
        std::vector<std::string> lines;
        if (pick(2)) lines.push_back("q = " + expression(2, false));
        if (pick(3) == 0) lines.push_back("IF " + comparison(false) + " THEN r = " + expression(1, false));
        lines.push_back("IF d < " + std::string(pick(4) ? "1" : "0.5") + " THEN RETURN " + expression(2, false));
        if (pick(2)) lines.push_back("IF " + comparison(false) + " THEN RETURN " + expression(2, false));
        if (pick(3) == 0) lines.push_back("q = " + expression(2, true));
        std::string last = call();
        for (int i = 1; i < calls_; ++i) last += op() + call();
        if (pick(2)) last += op() + expression(1, false);
        lines.push_back("RETURN " + last);
        for (size_t i = 0; i < lines.size(); ++i)
            p += std::string(i == 0 ? "\x10\x14" : i + 1 == lines.size() ? "\x10\x15" : "\x10\x12") + lines[i] + "\n";
        // A second function whose calls of f start recursions from another function's frame.
        p += "FUNCTION g(n)\n\x10\x14IF n < 1 THEN RETURN 0\n\x10\x15RETURN g(n - 1) + " + mainCall(3, false) + "\n";
        p += "x = 1.5\ny = -2\nz = 4\n";
        if (pick(4) == 0) p += "HIDEERROR\n";
        const int n = 2 + pick(4);
        for (int i = 0; i < n; ++i) {
            switch (pick(6)) {
            case 0: p += "PRINTLN g(" + std::to_string(1 + pick(3)) + ")\n"; break;
            case 1: p += "x = " + mainCall(calls_ == 1 ? 60 : 9) + "\nPRINTLN x\n"; break;
            default: p += "PRINTLN " + mainCall(calls_ == 1 ? 45 : 10) + "\n"; break;
            }
        }
        return p;
    }

private:
    std::mt19937 random_;
    int params_ = 1, calls_ = 1;

    int pick(int n) { return int(random_() % unsigned(n)); }

    std::string op() {
        static const char* const ops[] = {" + ", " - ", " * ", " + ", " - ", " * ", " / "};
        return ops[pick(7)];
    }

    std::string operand(bool locals) {
        static const char* const constants[] = {"1", "2.5", "-3", "0.1", "7", "1", "2.5", "-3", "0.1", "7", "0", "1e308"};
        const int n = pick(10);
        if (n <= 2) return constants[pick(12)];
        if (n <= 5 || params_ == 1) return "d";
        if (n <= 7 || !locals) return std::string(1, "abc"[pick(params_ - 1)]);
        return pick(4) ? "q" : "r";
    }

    std::string expression(int depth, bool locals) {
        if (depth == 0 || pick(3) == 0) return operand(locals);
        return "(" + expression(depth - 1, locals) + op() + expression(depth - 1, locals) + ")";
    }

    std::string comparison(bool locals) {
        static const char* const ops[] = {" < ", " > ", " <= ", " >= ", " = ", " <> "};
        return expression(1, locals) + ops[pick(6)] + expression(1, locals);
    }

    // A call of f inside f: its first argument goes down.
    std::string call() {
        static const char* const steps[] = {"1", "2", "0.5"};
        std::string c = "f(d - " + std::string(steps[pick(calls_ == 1 ? 3 : 2)]);
        for (int i = 1; i < params_; ++i) c += ", " + expression(1, true);
        return c + ")";
    }

    // A call of f from outside with a first argument up to `deepest`, and the main program's
    // variables among the others (variables).
    std::string mainCall(int deepest, bool variables = true) {
        static const char* const args[] = {"2.5", "-1", "0", "x", "y", "z"};
        std::string c = "f(" + std::to_string(pick(deepest + 1));
        for (int i = 1; i < params_; ++i) c += std::string(", ") + args[pick(variables ? 6 : 3)];
        return c + ")";
    }
};
}  // namespace

// Recursions of functions that work on real scalars alone run on frames of doubles: they give the
// same values, errors and error places as the general calls, with copies at the recursion limit
// and after an error that goes on under HIDEERROR.
TEST(FastPaths, GeneratedRecursionsRunAlikeOnBothPaths) {
    int ranToTheEnd = 0, stopped = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const std::string text = cRecursionMaker(seed).program();
        cRunLook look;
        look.limit = 50;
        const cOutcome fast = runWith(text, look);
        look.general = true;
        const cOutcome general = runWith(text, look);
        EXPECT_EQ(fast.status, general.status) << text;
        EXPECT_EQ(fast.draft, general.draft) << text;
        EXPECT_EQ(fast.pane, general.pane) << text;
        (fast.status == playerDone ? ranToTheEnd : stopped) += 1;
    }
    EXPECT_GT(ranToTheEnd, 40);
    EXPECT_GT(stopped, 40);
}

// A slice that ends inside such a recursion stops it where the general calls stop: the frames a
// debugger then sees, their lines, places, variables and stacks, are the general calls' at every
// yield.
TEST(FastPaths, ASliceEndInsideARecursionShowsTheGeneralFrames) {
    // The clock stands still for a few readings, so that the markers between readings grow, and
    // then moves.
    int64_t now = 0, readings = 0;
    setClockSource([&] { return now += ++readings % 4 == 0 ? 5 : 0; });
    for (unsigned seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const std::string text = cRecursionMaker(seed).program();
        std::string fastFrames, generalFrames;
        cRunLook look;
        look.limit = 50;
        look.frames = &fastFrames;
        now = readings = 0;
        const cOutcome fast = runWith(text, look);
        look.general = true;
        look.frames = &generalFrames;
        now = readings = 0;
        const cOutcome general = runWith(text, look);
        EXPECT_EQ(fast.status, general.status) << text;
        EXPECT_EQ(fast.draft, general.draft) << text;
        EXPECT_EQ(fast.pane, general.pane) << text;
        EXPECT_EQ(fastFrames, generalFrames) << text;
    }
    setClockSource({});
}

// A FOR loop whose body is one assignment `c = c op b` runs its rounds on the counter's and c's
// doubles at once: sums, products that overflow (stopping, or going on after HIDEERROR), a step
// down, by fractions, b the counter, c itself or a fixed variable; and loops whose statement
// assigns the counter, the limit or the step, which run round by round. All alike on both paths;
// the variables are up to date whenever a slice ends.
TEST(FastPaths, LoopsOfOneStatementRunAlikeOnBothPaths) {
    const char* const loops[] = {
        "s = 0\nFOR i = 1 TO 100000 s = s + i\nPRINTLN s, \" \", i\n",
        "p = 1\nFOR i = 1 TO 2000 p = p * 1.5\nPRINTLN p, \" \", i\n",
        "HIDEERROR\np = 1\nFOR i = 1 TO 2000 p = p * 1.5\nPRINTLN p, \" \", i\n",
        "s = 1\nFOR i = 1 TO 30 s = s + s\nPRINTLN s, \" \", i\n",
        "s = 0\nw = 2.5\nFOR i = 10 DOWNTO -100000 s = s - w\nPRINTLN s, \" \", i, \" \", w\n",
        "s = 1\nFOR i = 1 TO 1000 BY 0.5 s = s / 1.01\nPRINTLN s, \" \", i\n",
        "s = 1\nFOR i = 1 TO 1000 s = s / 0\nPRINTLN s, \" \", i\n",
        "s = 1\nFOR i = -3 TO 3 s = s / i\nPRINTLN s, \" \", i\n",
        "HIDEERROR\ns = 1\nFOR i = -3 TO 3 s = s / i\nPRINTLN s, \" \", i\n",
        "n = 10\nFOR i = 1 TO n n = n + 0.5\nPRINTLN n, \" \", i\n",
        "t = 1\nFOR i = 1 TO 100 BY t t = t * 1.01\nPRINTLN t, \" \", i\n",
        "FOR i = 1 TO 100 i = i + 1\nPRINTLN i\n",
        "s = 0\nFOR i = 1e308 TO 1.7e308 BY 1e307 s = s + i\nPRINTLN s, \" \", i\n",
    };
    for (const char* loop : loops) {
        SCOPED_TRACE(loop);
        const cOutcome fast = runAlike(loop);
        EXPECT_NE(fast.draft + fast.pane, "");
    }
    // A clock that stands still for a few readings, so that the markers between readings grow,
    // and then moves: at every yield inside the loop of sums the sum is the counter's so far.
    struct cSums {
        int yields = 0, wrong = 0;
    } sums;
    const auto look = [](cExecutor& x, void* context) {
        auto* seen = static_cast<cSums*>(context);
        const cExFunction* main = x.module ? x.module->mainFunction() : nullptr;
        const cVar* sv = main ? main->findVariable("s", false) : nullptr;
        const cVar* iv = main ? main->findVariable("i", false) : nullptr;
        const cReal* sr = sv ? cReal::of(sv->data) : nullptr;
        const cReal* ir = iv ? cReal::of(iv->data) : nullptr;
        if (!sr || !ir) return true;
        const double s = sr->value(), i = ir->value();
        ++seen->yields;
        if (s != i * (i + 1) / 2 && s != i * (i - 1) / 2) ++seen->wrong;
        return true;
    };
    int64_t now = 0, readings = 0;
    setClockSource([&] { return now += ++readings % 6 == 0 ? 9 : 0; });
    cTextDocument draft, report;
    EXPECT_EQ(runTextInto(loops[0], draft, report, look, &sums), playerDone);
    EXPECT_EQ(draft.text, "5e+09   1e+05 \n");
    EXPECT_GT(sums.yields, 50);
    EXPECT_EQ(sums.wrong, 0);
    setClockSource({});
}
