#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "support/assembler.h"
#include "support/runHarness.h"
#include "interp/vmHandlers.h"

namespace {
class VmLoop : public ::testing::Test {
protected:
    cRunHarness h;

    void start(cAssembler& a) {
        cExModule* m = a.build();
        ASSERT_NE(m, nullptr);
        h.start(m);
        main()->stepStatus = 0;   // running, not stepping
    }
    cExFunction* main() { return h.module()->functions[0]; }
    // Main beeps on lines 1 to 3, yields at REFRESH and calls f, whose opening (LINE 5, PARAMS,
    // LINE 6) is followed by a beep on lines 6 and 7; then main beeps on lines 9 to 11.
    void startCallOfOpening(bool plainPaths) {
        cAssembler a;
        auto& f = a.function("f", {"n"});
        f.op(opLINE, 5).op(opPARAMS, 1).op(opLINE, 6).op(opBEEP).op(opLINE, 7).op(opBEEP).op(opLINE, 8)
            .op(opPUSH_VAR, 1).op(opRETURN_VALUE);
        auto& m = a.main();
        const int x = m.var("x"), two = a.constReal(2);
        m.op(opLINE, 0).op(opPUSH_CONST, two).op(opASSIGN, x);
        for (int line = 1; line <= 3; ++line) m.op(opLINE, line).op(opBEEP);
        m.op(opREFRESH).op(opPUSH_VAR, x).op(opCALL, a.functionNumber(f)).op(opDISCARD);
        for (int line = 9; line <= 11; ++line) m.op(opLINE, line).op(opBEEP);
        m.op(opEND);
        h.buildExecutor(plainPaths);
        start(a);
    }
    cVar* var(int slot) { return main()->vars[slot]; }
};
}  // namespace

TEST_F(VmLoop, OpcodesThatNeverExecuteStopWithInternalError) {
    for (int bad : {272, 300, -1, -32768, 59, 267, 269}) {
        cAssembler a;
        a.main().op(opLINE, 7).op(opBEEP).op(opEND);
        start(a);
        main()->ops.first->data()[1] = {int16_t(bad), 0};
        EXPECT_EQ(h.run(), -33) << bad;
        EXPECT_EQ(h.executor().errorLine, 7) << bad;
        EXPECT_EQ(h.executor().errorCode, 0);
        EXPECT_EQ(h.executor().showErrors, 1);
    }
    // Running past the last operation is damaged code too.
    cAssembler a;
    a.main().op(opLINE, 0).op(opBEEP);
    start(a);
    EXPECT_EQ(h.run(), -33);
}

TEST_F(VmLoop, ShownWarningLetsTheStatementFinishAndStopsAtTheNextMarker) {
    cAssembler a;
    auto& m = a.main();
    int x = m.var("x"), y = m.var("y");
    int one = a.constReal(1), zero = a.constReal(0);
    m.op(opLINE, 0).op(opPUSH_CONST, one).op(opPUSH_CONST, zero).op(opDIV).op(opASSIGN, x)
        .op(opPUSH_CONST, one).op(opASSIGN, y)
        .op(opLINE, 1).op(opPUSH_CONST, zero).op(opASSIGN, y).op(opEND);
    start(a);
    EXPECT_EQ(h.run(), -2);
    ASSERT_NE(var(x)->data, nullptr);
    EXPECT_TRUE(std::isinf(var(x)->data->realValue()));
    EXPECT_EQ(var(y)->data->realValue(), 1.0);   // the rest of the statement ran, line 1 did not
    EXPECT_EQ(h.executor().errorLine, 0);
    EXPECT_EQ(h.executor().keptWarning, 0);
    EXPECT_EQ(h.executor().showErrors, 1);
}

TEST_F(VmLoop, HiddenErrorsAreKeptReadByErrvalAndReportedAtEnd) {
    cAssembler a;
    auto& m = a.main();
    int u = m.var("u"), x = m.var("x"), e = m.var("e"), y = m.var("y");
    int one = a.constReal(1), zero = a.constReal(0);
    m.op(opHIDE_ERROR)
        .op(opLINE, 0).op(opPUSH_VAR, u).op(opASSIGN, x)                         // 26
        .op(opLINE, 1).op(opPUSH_ERRVAL).op(opASSIGN, e)
        .op(opLINE, 2).op(opPUSH_CONST, one).op(opPUSH_CONST, zero).op(opDIV).op(opASSIGN, y)   // 2
        .op(opLINE, 3).op(opEND);
    start(a);
    EXPECT_EQ(h.run(), -26);
    EXPECT_EQ(var(e)->data->realValue(), 26.0);
    EXPECT_TRUE(std::isinf(var(y)->data->realValue()));
    EXPECT_EQ(h.status(), runFinished);
}

TEST_F(VmLoop, ResetErrorClearsTheKeptWarning) {
    cAssembler a;
    auto& m = a.main();
    int u = m.var("u"), x = m.var("x");
    m.op(opHIDE_ERROR).op(opLINE, 0).op(opPUSH_VAR, u).op(opASSIGN, x).op(opRESET_ERROR).op(opLINE, 1).op(opEND);
    start(a);
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(h.status(), runFinished);
}

TEST_F(VmLoop, SliceEndsAtTheMarkerAfterTheOneThatFoundItUsedUp) {
    // Every clock read moves 100 ticks: the first marker starts the slice (deadline + 62), the
    // second finds it used up, the third yields.
    cAssembler a;
    a.main().op(opLINE, 0).op(opBEEP).op(opLINE, 1).op(opBEEP).op(opLOOP_MARK).op(opBEEP)
        .op(opLINE, 2).op(opBEEP).op(opLINE, 3).op(opBEEP).op(opLINE, 4).op(opEND);
    start(a);
    h.setClock(1000, 100);
    auto y1 = h.step();
    EXPECT_EQ(y1.result, execYield);
    EXPECT_EQ(y1.status, runSliceEnded);   // at the loop marker
    EXPECT_EQ(y1.line, 1);
    EXPECT_EQ(h.executor().sliceOver, 0);
    auto y2 = h.step();
    EXPECT_EQ(y2.result, execYield);
    EXPECT_EQ(y2.status, 0);               // at a line marker: the frame's step flag
    EXPECT_EQ(y2.line, 4);
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(h.status(), runFinished);
    EXPECT_EQ(h.dialogs.beeps, 5);
}

TEST_F(VmLoop, SliceDeadlineIs62TicksAfterTheClock) {
    cAssembler a;
    a.main().op(opLINE, 0).op(opBEEP).op(opLINE, 1).op(opBEEP).op(opLINE, 2).op(opEND);
    start(a);
    h.setClock(5000, 0);
    h.executor().sliceOver = 1;   // the driver asks for a yield at the next marker
    auto y = h.step();
    EXPECT_EQ(y.result, execYield);
    EXPECT_EQ(y.line, 0);
    EXPECT_EQ(h.executor().sliceDeadline, 0);
    // The first marker after the yield starts the slice, which lasts for the rest of the run.
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(h.yields.size(), 2u);
    EXPECT_EQ(h.executor().sliceDeadline, 5062);
}

// The driver ends a slice between two runs while the slice still has markers left before its
// next clock reading: the first marker after it yields all the same.
TEST_F(VmLoop, SliceEndedByTheDriverYieldsAtTheNextMarker) {
    cAssembler a;
    auto& m = a.main();
    for (int line = 0; line < 8; ++line) m.op(opLINE, line).op(opBEEP);
    m.op(opREFRESH).op(opBEEP).op(opLINE, 8).op(opBEEP).op(opLINE, 9).op(opEND);
    start(a);
    h.setClock(5000, 0);   // a clock that stands still: the markers between readings double
    EXPECT_EQ(h.step().status, runRefresh);
    ASSERT_GT(h.executor().markersToClock, 0);
    h.executor().sliceOver = 1;
    auto y = h.step();
    EXPECT_EQ(y.result, execYield);
    EXPECT_EQ(y.line, 8);
    EXPECT_EQ(h.dialogs.beeps, 9);
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(h.dialogs.beeps, 10);
}

// The markers a call runs at once with the function's opening (its LINE, and the LINE of its first
// statement) count toward the slice as the loop counts them: the slice that a clock reading inside
// the function ends yields at the same marker on both paths.
TEST_F(VmLoop, MarkersAtAFunctionsOpeningCountTowardTheSlice) {
    for (bool general : {false, true}) {
        SCOPED_TRACE(general);
        startCallOfOpening(general);
        const int beeps = h.dialogs.beeps;
        h.setClock(5000, 0);   // still: the markers between readings double
        EXPECT_EQ(h.step().status, runRefresh);
        EXPECT_EQ(h.executor().markersToClock, 3);
        h.setClock(9000, 0);   // the next reading finds the slice over
        auto y = h.step();
        EXPECT_EQ(y.result, execYield);
        EXPECT_EQ(y.line, 9);
        EXPECT_EQ(h.dialogs.beeps - beeps, 5);
        EXPECT_EQ(h.run(), 0);
        EXPECT_EQ(h.dialogs.beeps - beeps, 8);
    }
}

// Whatever markers the slice has left when a function is called (none, one for its LINE only, or
// both of its opening's lines), the slice ends at the same marker on both paths.
TEST_F(VmLoop, ACallWithFewMarkersLeftEndsTheSliceAlikeOnBothPaths) {
    for (int left = 0; left <= 3; ++left) {
        int32_t lines[2] = {0, 0}, beeps[2] = {0, 0};
        for (bool general : {false, true}) {
            SCOPED_TRACE(general);
            h.setClock(1000, 0);   // the slice starts at the first marker
            startCallOfOpening(general);
            EXPECT_EQ(h.step().status, runRefresh);
            h.setClock(9000, 0);   // the next reading finds the slice over
            h.executor().markersToClock = left;
            const int before = h.dialogs.beeps;
            const auto y = h.step();
            EXPECT_EQ(y.result, execYield);
            lines[general] = y.line;
            beeps[general] = h.dialogs.beeps - before;
        }
        EXPECT_EQ(lines[0], lines[1]) << left;
        EXPECT_EQ(beeps[0], beeps[1]) << left;
        // The marker after the one whose clock reading found the slice over.
        EXPECT_EQ(lines[0], 6 + left) << left;
        EXPECT_EQ(beeps[0], left < 2 ? left : 2) << left;
    }
}

TEST_F(VmLoop, NativeFrameReturnsForThePumpWithoutAStatus) {
    cAssembler a;
    a.main().op(opLINE, 0).op(opBEEP).op(opLOOP_MARK).op(opBEEP).op(opLOOP_MARK).op(opBEEP).op(opEND);
    start(a);
    main()->nativeEntry = 1;
    h.setClock(1000, 100);
    int32_t status = 99;
    EXPECT_EQ(h.executor().execute(&status), execYield);
    EXPECT_EQ(status, 0);   // written by the line marker, not 2
    EXPECT_EQ(h.executor().pumpRequest, 1);
    EXPECT_EQ(h.executor().sliceOver, 1);
    EXPECT_EQ(h.dialogs.beeps, 2);
    // END does nothing in a frame run for native code.
    h.executor().pumpRequest = 0;
    h.executor().sliceOver = 0;
    main()->nativeEntry = 0;
    EXPECT_EQ(h.run(), 0);
}

TEST_F(VmLoop, StatementsThatYieldWriteTheirStatus) {
    struct Case { int opcode; int status; };
    for (Case c : {Case{opREFRESH, runRefresh}, Case{opREPORT, runShowReport}, Case{opDRAFT, runShowDraft},
                   Case{opEND, runFinished}}) {
        cAssembler a;
        a.main().op(opLINE, 0).op(c.opcode).op(opLINE, 1).op(opEND);
        start(a);
        auto y = h.step();
        EXPECT_EQ(y.result, 0) << c.opcode;
        EXPECT_EQ(y.status, c.status) << c.opcode;
    }
}

TEST_F(VmLoop, PauseReportsTheLineWhereTheRunResumes) {
    cAssembler a;
    auto& m = a.main();
    int u = m.var("u"), x = m.var("x");
    m.op(opLINE, 0).op(opPAUSE).op(opLINE, 5).op(opBEEP).op(opPUSH_VAR, u).op(opASSIGN, x).op(opPAUSE)
        .op(opLINE, 6).op(opEND);
    start(a);
    h.setClock(1000, 100);
    auto y = h.step();
    EXPECT_EQ(y.status, runPaused);
    EXPECT_EQ(y.line, 5);
    // The marker that PAUSE took was not run as a marker: no slice check, no beep yet.
    EXPECT_EQ(h.executor().sliceDeadline, 1062);
    // The kept warning of line 5 stops the run at the PAUSE of line 6.
    EXPECT_EQ(h.step().result, -26);
}

// A label whose place lies past its chunk's end (damaged code) stops the run; nothing past the end
// is fetched.
TEST_F(VmLoop, AJumpPastItsChunksEndIsDamagedCode) {
    for (bool general : {false, true}) {
        SCOPED_TRACE(general);
        cAssembler a;
        auto& m = a.main();
        const int out = m.newLabel();
        m.op(opLINE, 3).op(opJUMP, out).op(opBEEP).label(out).op(opEND);
        h.buildExecutor(general);
        start(a);
        cExLabel& label = main()->ops.labels[out];
        label.index = int16_t(label.chunk->count + 40);
        EXPECT_EQ(h.run(), -33);
        EXPECT_EQ(h.executor().errorLine, 3);
    }
}

TEST_F(VmLoop, JumpsTestTheirCondition) {
    struct Case { const char* what; int push; int result; };
    cAssembler probe;
    for (int which = 0; which < 3; ++which) {
        cAssembler a;
        auto& m = a.main();
        int r = m.var("r");
        int t = a.constBool(true), one = a.constReal(1);
        int skip = m.newLabel();
        m.op(opLINE, 0);
        if (which == 0) m.op(opPUSH_CONST, t);         // true: JUMP_IF_TRUE jumps
        if (which == 1) m.op(opPUSH_CONST, one);       // a real: type error 25
        if (which == 2) m.op(opPUSH_NONE);             // missing: 35, not popped
        m.op(opJUMP_IF_TRUE, skip).op(opPUSH_CONST, one).op(opASSIGN, r).label(skip).op(opLINE, 1).op(opEND);
        start(a);
        int32_t result = h.run();
        if (which == 0) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(var(r)->data, nullptr);
        } else if (which == 1) {
            EXPECT_EQ(result, -25);
        } else {
            EXPECT_EQ(result, -35);
        }
    }
}

// Loaded code may loop with no marker on its path: a jump back, to itself included, still ends
// the slice, so that the driver looks at the clock and a break request.
TEST_F(VmLoop, JumpBackWithoutAMarkerEndsTheSlice) {
    for (int op : {int(opJUMP), int(opJUMP_IF_TRUE), int(opJUMP_IF_FALSE)}) {
        SCOPED_TRACE(op);
        cAssembler a;
        auto& m = a.main();
        const int t = a.constBool(op != opJUMP_IF_FALSE);
        const int top = m.newLabel();
        m.op(opLINE, 0).label(top);
        if (op != opJUMP) m.op(opPUSH_CONST, t);
        m.op(op, top).op(opEND);
        start(a);
        h.setClock(1000, 100);
        auto y = h.step();
        EXPECT_EQ(y.result, execYield);
        EXPECT_EQ(y.status, runSliceEnded);
        EXPECT_EQ(y.line, 0);
        h.executor().unwindToMain();
    }
}

TEST_F(VmLoop, CountingLoopComputesItsResult) {
    cAssembler a;
    auto& m = a.main();
    int i = m.var("i"), s = m.var("s");
    int zero = a.constReal(0), one = a.constReal(1), n = a.constReal(100);
    int top = m.newLabel();
    m.op(opLINE, 0).op(opPUSH_CONST, zero).op(opASSIGN, i).op(opPUSH_CONST, zero).op(opASSIGN, s)
        .label(top).op(opLINE, 1).op(opPUSH_VAR, i).op(opPUSH_CONST, one).op(opADD).op(opASSIGN, i)
        .op(opLINE, 2).op(opPUSH_VAR, s).op(opPUSH_VAR, i).op(opADD).op(opASSIGN, s)
        .op(opPUSH_VAR, i).op(opPUSH_CONST, n).op(opLT).op(opJUMP_IF_TRUE, top).op(opLOOP_MARK)
        .op(opLINE, 3).op(opEND);
    start(a);
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(var(i)->data->realValue(), 100.0);
    EXPECT_EQ(var(s)->data->realValue(), 5050.0);
}

// A FOR loop (its test, body `s = s + i` and step as compiled) whose body leaves a value on the
// stack every round, before or after its assignment, fills the stack: each of the loop's steps
// finds it full in turn, and the run stops with the stack error at the same operation, with the
// same values, on the common paths as on the general ones.
TEST_F(VmLoop, ALoopThatFillsItsStackStopsAlikeOnBothPaths) {
    for (bool pushFirst : {true, false}) {
        for (int capacity = 2; capacity <= 9; ++capacity) {
            struct {
                int32_t result;
                int16_t opcode;
                double i, s;
            } outcome[2];
            for (bool general : {false, true}) {
                cAssembler a;
                auto& m = a.main();
                const int i = m.var("i"), s = m.var("s");
                const int zero = a.constReal(0), one = a.constReal(1), n = a.constReal(100);
                const int head = m.newLabel(), out = m.newLabel();
                m.op(opLINE, 0).op(opPUSH_CONST, zero).op(opASSIGN, s).op(opPUSH_CONST, one).op(opASSIGN, i)
                    .label(head).op(opPUSH_VAR, i).op(opPUSH_CONST, n).op(opGT).op(opJUMP_IF_TRUE, out);
                if (pushFirst) m.op(opPUSH_CONST, one);
                m.op(opPUSH_VAR, s).op(opPUSH_VAR, i).op(opADD).op(opASSIGN, s);
                if (!pushFirst) m.op(opPUSH_CONST, one);
                m.op(opLOOP_MARK).op(opPUSH_CONST, one).op(opADD_ASSIGN, i).op(opJUMP, head)
                    .label(out).op(opLINE, 1).op(opEND);
                m.stackCapacity(capacity);
                h.buildExecutor(general);
                start(a);
                outcome[general] = {h.run(), h.executor().opcode, var(i)->data->realValue(),
                                    var(s)->data->realValue()};
            }
            SCOPED_TRACE(testing::Message() << "capacity " << capacity << (pushFirst ? ", push first" : ""));
            EXPECT_EQ(outcome[0].result, -35);
            EXPECT_EQ(outcome[0].result, outcome[1].result);
            EXPECT_EQ(outcome[0].opcode, outcome[1].opcode);
            EXPECT_EQ(outcome[0].i, outcome[1].i);
            EXPECT_EQ(outcome[0].s, outcome[1].s);
        }
    }
}

TEST_F(VmLoop, RecursiveCallsRunOnCopies) {
    cAssembler a;
    auto& fact = a.function("fact", {"n"});
    const int f = a.functionNumber(fact);
    int one = a.constReal(1), five = a.constReal(5);
    int rec = fact.newLabel();
    fact.op(opPARAMS, 1).op(opLINE, 10).op(opPUSH_VAR, 1).op(opPUSH_CONST, one).op(opLE)
        .op(opJUMP_IF_FALSE, rec).op(opPUSH_CONST, one).op(opRETURN_VALUE)
        .label(rec).op(opLINE, 11).op(opPUSH_VAR, 1).op(opPUSH_VAR, 1).op(opPUSH_CONST, one).op(opSUB)
        .op(opCALL, f).op(opMUL).op(opRETURN_VALUE);
    auto& m = a.main();
    int r = m.var("r");
    m.op(opLINE, 0).op(opPUSH_CONST, five).op(opCALL, f).op(opASSIGN, r).op(opLINE, 1).op(opEND);
    start(a);
    EXPECT_EQ(h.run(), 0) << h.executor().errorLine << " op " << h.executor().opcode;
    EXPECT_EQ(var(r)->data->realValue(), 120.0);
    cExFunction* fn = h.module()->functions[f];
    EXPECT_EQ(fn->activity, 0);
    EXPECT_EQ(fn->vars[1], nullptr);   // the call's copy of the constant went with the call
    EXPECT_EQ(h.module()->constants[five]->data->realValue(), 5.0);
}

TEST_F(VmLoop, ReturnWithoutValueGivesAnUndefinedResultNamedAfterTheFunction) {
    cAssembler a;
    auto& g = a.function("g");
    g.op(opLINE, 20).op(opRETURN);
    auto& m = a.main();
    int r = m.var("r");
    m.op(opLINE, 0).op(opCALL, a.functionNumber(g)).op(opASSIGN, r).op(opLINE, 1).op(opEND);
    start(a);
    EXPECT_EQ(h.run(), -26);
    ASSERT_NE(h.executor().keptVarName, nullptr);
    EXPECT_STREQ(h.executor().keptVarName, "g");
}

TEST_F(VmLoop, DebuggerWalksTheCallChainAndAStopUnwindsIt) {
    cAssembler a;
    auto& inner = a.function("inner");
    inner.op(opLINE, 30).op(opPAUSE).op(opLINE, 31).op(opRETURN);
    auto& outer = a.function("outer");
    outer.op(opLINE, 20).op(opCALL, a.functionNumber(inner)).op(opDISCARD).op(opRETURN);
    a.main().op(opLINE, 0).op(opCALL, a.functionNumber(outer)).op(opDISCARD).op(opLINE, 1).op(opEND);
    start(a);
    cExecutor& x = h.executor();
    EXPECT_EQ(h.step().status, runPaused);
    cExFunction* fInner = h.module()->functions[1];
    cExFunction* fOuter = h.module()->functions[2];
    ASSERT_EQ(x.currentFrame, fInner);
    EXPECT_FALSE(x.viewCalleeFrame());
    EXPECT_TRUE(x.viewCallerFrame());
    EXPECT_EQ(x.viewedFrame, fOuter);
    EXPECT_TRUE(x.viewCallerFrame());
    EXPECT_EQ(x.viewedFrame, main());
    EXPECT_FALSE(x.viewCallerFrame());
    EXPECT_EQ(x.viewedFrame, main());
    EXPECT_TRUE(x.viewCalleeFrame());
    EXPECT_EQ(x.viewedFrame, fOuter);
    EXPECT_TRUE(x.viewCalleeFrame());
    EXPECT_EQ(x.viewedFrame, fInner);
    EXPECT_FALSE(x.viewCalleeFrame());
    // A severe error now unwinds every frame back to the main function.
    x.errorCode = 34;
    EXPECT_EQ(h.step().result, -34);
    EXPECT_EQ(x.errorLine, 31);
    EXPECT_STREQ(x.errorModule, "Main");
    EXPECT_EQ(x.currentFrame, main());
    EXPECT_EQ(fInner->activity, 0);
    EXPECT_EQ(fOuter->activity, 0);
    EXPECT_EQ(fInner->caller, nullptr);
}

TEST_F(VmLoop, WaitHoldsTheOperationUntilTheTimeHasPassed) {
    cAssembler a;
    int half = a.constReal(0.5), tiny = a.constReal(0.0005);
    a.main().op(opLINE, 0).op(opPUSH_CONST, tiny).op(opWAIT).op(opPUSH_CONST, half).op(opWAIT).op(opBEEP)
        .op(opLINE, 1).op(opEND);
    start(a);
    h.setClock(1000, 0);
    EXPECT_EQ(h.step().result, execWaiting);   // 0.0005 s is 0 ticks: only the second waits
    EXPECT_EQ(h.executor().advance, 0);
    h.setClock(1499, 0);
    EXPECT_EQ(h.step().result, execWaiting);
    EXPECT_EQ(h.dialogs.beeps, 0);
    h.setClock(1500, 0);
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(h.dialogs.beeps, 1);
}

TEST_F(VmLoop, FullValueStackIsAStackError) {
    cAssembler a;
    int one = a.constReal(1);
    a.main().op(opLINE, 0).op(opPUSH_CONST, one).op(opPUSH_CONST, one).op(opPUSH_CONST, one).op(opEND);
    a.main().stackCapacity(1);   // two entries fit
    start(a);
    EXPECT_EQ(h.run(), -35);
}

TEST(VmDispatch, TableBindsTheLoopsOwnHandlers) {
    EXPECT_EQ(opcodeHandler(opLINE_ALT), opcodeHandler(opLINE));
    EXPECT_EQ(opcodeHandler(opOUTER_ENTER), &vm::outerEnter);
    EXPECT_EQ(opcodeHandler(opOUTER_LEAVE), &vm::outerLeave);
    EXPECT_EQ(opcodeHandler(opMAKE_INDEX), &vm::makeIndex);
    EXPECT_EQ(opcodeHandler(opLIST), &vm::list);
    EXPECT_EQ(opcodeHandler(opJUMP), &vm::jump);
    EXPECT_EQ(opcodeHandler(opCALL), &vm::call);
    EXPECT_EQ(opcodeHandler(opPARAMS), &vm::params);
    EXPECT_EQ(opcodeHandler(opASSIGN), &vm::assign);
    EXPECT_EQ(opcodeHandler(opBUILD_ROW), &vm::buildLiteral);
    EXPECT_EQ(opcodeHandler(opAPPEND_WHERE), &vm::never);
    EXPECT_EQ(opcodeHandler(opROUTE_TO), &vm::routeTo);
    EXPECT_EQ(opcodeHandler(opRETURN), &vm::returnPlain);
    EXPECT_EQ(opcodeHandler(opADD), &vm::arithmetic);
    EXPECT_EQ(opcodeHandler(opGT), &vm::comparison);
    EXPECT_EQ(opcodeHandler(opOUT_WIDTH), &vm::outSetting);
    EXPECT_EQ(opcodeHandler(opPUSH_TRUE), &vm::pushConstant);
    EXPECT_EQ(opcodeHandler(opDISCARD), &vm::discard);
    EXPECT_EQ(opcodeHandler(opDIV), &vm::arithmetic);
    EXPECT_EQ(opcodeHandler(opNE), &vm::comparison);
    EXPECT_EQ(opcodeHandler(opFIRST_INDEX), &vm::outSetting);
    EXPECT_EQ(opcodeHandler(opPUSH_MAXNUM), &vm::pushConstant);
    EXPECT_EQ(opcodeHandler(opPUSH_DOLLAR), &vm::pushDollar);
    EXPECT_EQ(opcodeHandler(opFORMAL_END), &vm::formalEnd);
    EXPECT_EQ(opcodeHandler(opDRAFT), &vm::draft);
    for (int op : {272, -1}) EXPECT_EQ(opcodeHandler(op), &vm::internalError) << op;
    // The loop's table and the verifier read the same column.
    for (int op = 0; op < opcodeCount; ++op)
        EXPECT_EQ(opcodeHandler(op) == &vm::never, isNeverExecuted(op)) << opcodeName(op);
}

TEST_F(VmLoop, RoutesOuterAccessAndNativeEntry) {
    cAssembler a;
    int one = a.constReal(1), two = a.constReal(2);
    auto& f = a.function("f");
    f.op(opLINE, 10).op(opPUSH_CONST, one).op(opRETURN_VALUE);
    auto& g = a.function("g");
    // g reads the main program's variable base between the scope switches.
    g.op(opLINE, 20).op(opOUTER_ENTER).op(opPUSH_VAR, 1).op(opOUTER_LEAVE).op(opPUSH_CONST, two).op(opADD)
        .op(opRETURN_VALUE);
    const int fn = a.functionNumber(f), gn = a.functionNumber(g);
    auto& m = a.main();
    int r = m.var("r"), base = m.var("base");
    m.op(opLINE, 0).op(opPUSH_CONST, two).op(opASSIGN, base)
        .op(opROUTE_FROM, gn).op(opROUTE_TO, fn)   // f -> g
        .op(opCALL, fn).op(opASSIGN, r).op(opLINE, 1).op(opEND);
    ASSERT_EQ(base, 1);
    start(a);
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(var(r)->data->realValue(), 4.0);
    EXPECT_EQ(h.module()->functions[fn]->runIndex, gn);

    // A frame entered from native code returns to the native runner with result 0.
    start(a);
    cExecutor& x = h.executor();
    cExFunction* ff = h.module()->functions[fn];
    ff->activity = 1;
    ff->nativeEntry = -1;
    ff->caller = main();
    ff->callerModule = h.module();
    x.enterFrame(ff);
    int32_t status = 0;
    EXPECT_EQ(x.execute(&status), execYield);
    EXPECT_EQ(x.currentFrame, main());
    EXPECT_EQ(ff->activity, 0);
    EXPECT_EQ(ff->nativeEntry, 0);
    ASSERT_EQ(main()->valueStack->size(), 1);
    EXPECT_EQ(main()->valueStack->peek()->data->realValue(), 1.0);
}
