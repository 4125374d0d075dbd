// Nested runs: formal expressions evaluated for numeric kernels, program functions called from
// native code, their time slices, the one-message pump and User Break.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "support/assembler.h"
#include "support/runHarness.h"
#include "platform/messageBox.h"
#include "platform/messagePump.h"
#include "values/cRealArray.h"
#include "values/numeric/functionCalculus.h"

namespace {
// A pump that notes the clock at every look and answers from a script.
class RecordingPump : public messagePumpService {
public:
    std::vector<int64_t> lookTimes;
    std::function<pumpedMessage(int)> answer;   // by look number, from 0
    cRunHarness* harness = nullptr;
    pumpedMessage pumpOneMessage() override {
        lookTimes.push_back(harness->clock());
        return answer ? answer(int(lookTimes.size()) - 1) : pumpedMessage::none;
    }
};

class RunControl : public ::testing::Test {
protected:
    cRunHarness h;
    RecordingPump pump;
    // Formal expressions of the main program, and functions to call.
    int fSquareMinusTwo = 0, fIdentity = 0, fSeven = 0, fShort = 0, fUndefined = 0, fNull = 0, fBroken = 0, fViaCall = 0;
    int gSeven = 0, gBroken = 0, gSpin = 0;
    int vShort = 0;

    void SetUp() override {
        pump.harness = &h;
        setMessagePumpService(&pump);
        scriptedBoxes().clear();
        cAssembler a;
        const int two = a.constReal(2), seven = a.constReal(7), zero = a.constReal(0), one = a.constReal(1), many = a.constReal(2000);
        auto& sevenFn = a.function("sevenFn");
        sevenFn.op(opLINE, 10).op(opPUSH_CONST, seven).op(opRETURN_VALUE);
        const int nowhere = a.declare("lib.nowhere");   // never linked: calling it is "Internal error"
        auto& broken = a.function("broken");
        broken.op(opLINE, 20).op(opCALL, nowhere).op(opRETURN_VALUE);
        auto& spin = a.function("spin");
        const int i = spin.var("i");
        const int top = spin.newLabel();
        spin.op(opLINE, 30).op(opPUSH_CONST, zero).op(opASSIGN, i).label(top).op(opLINE, 31)
            .op(opPUSH_VAR, i).op(opPUSH_CONST, one).op(opADD).op(opASSIGN, i)
            .op(opPUSH_VAR, i).op(opPUSH_CONST, many).op(opLT).op(opJUMP_IF_TRUE, top).op(opLOOP_MARK)
            .op(opLINE, 32).op(opPUSH_VAR, i).op(opRETURN_VALUE);
        gSeven = a.functionNumber(sevenFn);
        gBroken = a.functionNumber(broken);
        gSpin = a.functionNumber(spin);

        auto& m = a.main();
        vShort = m.var("shortVec", typeNumeric, 1);
        const int undefinedVar = m.var("u");
        m.op(opLINE, 0);
        fSquareMinusTwo = m.beginFormal();
        m.op(opPUSH_DOLLAR).op(opPUSH_DOLLAR).op(opMUL).op(opPUSH_CONST, two).op(opSUB).endFormal();
        fIdentity = m.beginFormal();
        m.op(opPUSH_DOLLAR).endFormal();
        fSeven = m.beginFormal();
        m.op(opPUSH_CONST, seven).endFormal();
        fShort = m.beginFormal();
        m.op(opPUSH_VAR, vShort).endFormal();
        fUndefined = m.beginFormal();
        m.op(opPUSH_VAR, undefinedVar).endFormal();
        fNull = m.beginFormal();
        m.op(opPUSH_NONE).endFormal();
        fBroken = m.beginFormal();
        m.op(opCALL, gBroken).endFormal();
        fViaCall = m.beginFormal();
        m.op(opCALL, gSeven).endFormal();
        m.op(opLINE, 1).op(opEND);
        cExModule* module = a.build();
        ASSERT_NE(module, nullptr);
        h.start(module);
        ASSERT_TRUE(module->ok);

        // shortVec = [4, 5]
        cVar* v = main()->vars[vShort];
        int32_t st = 0;
        if (!v->dims) v->allocDims(&st);
        v->dims[0] = 2;
        v->data = cRealArray::make(2, true, &st);
        const double four = 4, five = 5;
        v->data->setRealAt(0, &four);
        v->data->setRealAt(1, &five);
    }
    void TearDown() override {
        setMessagePumpService(nullptr);
        scriptedBoxes().clear();
    }

    cExFunction* main() { return h.module()->functions[0]; }
    cExFunction* fn(int k) { return h.module()->functions[k]; }
    cExecutor& x() { return h.executor(); }

    // Puts the cursor on formal expression k, as the kernel statements do.
    void atFormal(int k) {
        x().cursor->current = main()->ops.expressions[k].first;
        x().cursor->index = 0;
    }
    int32_t eval(int k, const std::vector<double>& in, std::vector<double>* out) {
        atFormal(k);
        out->assign(in.size(), -1.0);
        int32_t status = -1;
        x().evalUserFunction(in.data(), uint32_t(in.size()), out->data(), &status);
        return status;
    }
    // What every evaluation leaves behind, whatever its outcome.
    void expectRestored(int k) {
        EXPECT_EQ(x().currentFrame, main());
        EXPECT_EQ(x().currentModule, h.module());
        EXPECT_EQ(x().cursor->current, main()->ops.expressions[k].first);
        EXPECT_EQ(x().cursor->index, 0);
        EXPECT_EQ(main()->valueStack->size(), 0);
        EXPECT_EQ(main()->nativeEntry, 0);
        EXPECT_TRUE(!main()->formalArgument->dims || main()->formalArgument->dims[0] == 0);
        EXPECT_EQ(main()->formalArgument->data, nullptr);
        EXPECT_EQ(x().nestedRuns, 0);
    }
};

TEST_F(RunControl, FormalExpressionResultsAndErrors) {
    struct Case { int* formal; std::vector<double> in; int32_t status; std::vector<double> out; };
    const std::vector<Case> cases = {
        {&fIdentity, {1.5, -2, 3}, 0, {1.5, -2, 3}},   // an array of n elements gives them in order
        {&fSquareMinusTwo, {0, 2, -3}, 0, {-2, 2, 7}},
        {&fSeven, {1, 2, 3}, 0, {7, 7, 7}},            // a scalar goes to every output
        {&fShort, {1, 2, 3}, 0, {4, 4, 4}},            // shorter than n: its scalar reading
        {&fShort, {1, 2}, 0, {4, 5}},
        {&fViaCall, {0, 0}, 0, {7, 7}},                // through a program function with markers
        {&fUndefined, {1}, 26, {-1}},
        {&fNull, {1}, 35, {-1}},
        {&fBroken, {1, 2}, 33, {-1, -1}},              // an error in a called function
    };
    for (const Case& c : cases) {
        std::vector<double> out;
        EXPECT_EQ(eval(*c.formal, c.in, &out), c.status) << "formal " << *c.formal;
        EXPECT_EQ(out, c.out) << "formal " << *c.formal;
        expectRestored(*c.formal);
        EXPECT_EQ(fn(gBroken)->activity, 0);
    }
    // In place: x and y the same array.
    std::vector<double> v = {3, 4};
    atFormal(fIdentity);
    int32_t status = -1;
    x().evalUserFunction(v.data(), 2, v.data(), &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(v, (std::vector<double>{3, 4}));
}

TEST_F(RunControl, RootFinderRunsTheFormalExpressionNested) {
    h.setClock(0, 100);   // every evaluation reads the clock once: a slice ends every few
    x().sliceDeadline = 0;
    atFormal(fSquareMinusTwo);
    int32_t status = 0;
    const double root = functionRootKernel(x(), 1.0, 1e-9, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(root, std::sqrt(2.0), 1e-8);
    expectRestored(fSquareMinusTwo);
    // One look when an evaluation slice of 250 ticks has ended, not after every evaluation.
    ASSERT_GE(pump.lookTimes.size(), 2u);
    EXPECT_GE(pump.lookTimes[0], 250);
    for (size_t i = 1; i < pump.lookTimes.size(); ++i) EXPECT_GE(pump.lookTimes[i] - pump.lookTimes[i - 1], 250);

    // An error of the function ends the kernel with its code.
    atFormal(fBroken);
    functionRootKernel(x(), 1.0, 1e-9, &status);
    EXPECT_EQ(status, 33);
    expectRestored(fBroken);
}

TEST_F(RunControl, CallFunctionRunsToTheReturnAndPushesTheResult) {
    EXPECT_EQ(x().callFunction(gSpin), 0);
    EXPECT_EQ(x().currentFrame, main());
    ASSERT_EQ(main()->valueStack->size(), 1);
    EXPECT_EQ(main()->valueStack->peek()->data->realValue(), 2000.0);
    EXPECT_EQ(fn(gSpin)->activity, 0);
    EXPECT_EQ(fn(gSpin)->nativeEntry, 0);

    // An error inside gives its code and leaves the native caller's frame current: a frame
    // between the main program and the call is not unwound.
    cExFunction* outer = fn(gSeven);
    outer->activity = 1;
    outer->caller = main();
    outer->callerModule = h.module();
    x().enterFrame(outer);
    EXPECT_EQ(x().callFunction(gBroken), 33);
    EXPECT_EQ(x().currentFrame, outer);
    EXPECT_EQ(outer->caller, main());
    EXPECT_EQ(fn(gBroken)->activity, 0);
    EXPECT_EQ(x().callFunction(99), 33);
}

TEST_F(RunControl, ACallbackIntoARunningFunctionGetsItsOwnCopy) {
    cExFunction* spin = fn(gSpin);
    spin->activity = 1;   // as if spin were the function whose DLL call calls back
    EXPECT_EQ(x().callFunction(gSpin), 0);
    EXPECT_EQ(spin->activity, 1);
    EXPECT_EQ(x().currentFrame, main());
    EXPECT_EQ(main()->valueStack->peek()->data->realValue(), 2000.0);
    spin->activity = 0;
}

TEST_F(RunControl, SliceStartRules) {
    struct Case { int64_t deadline; int64_t deadlineAfter; int32_t pumpRequestBefore; };
    // The function has no marker, so the deadline after the call is what the start made of it.
    const std::vector<Case> cases = {
        {0, 1000 + 250, 0},     // no slice: a first nested slice of 250 ticks
        {900, 1000 + 62, 1},    // an expired slice ends; the first marker starts an ordinary one
        {1100, 1100, 0},        // a running slice is kept
    };
    for (const Case& c : cases) {
        h.setClock(1000);
        x().sliceDeadline = c.deadline;
        EXPECT_EQ(x().callFunction(gSeven), 0);
        EXPECT_EQ(x().sliceDeadline, c.deadlineAfter) << c.deadline;
        EXPECT_EQ(x().pumpRequest, 0);   // the pump after the return cleared it
        main()->valueStack->clear();
    }
}

TEST_F(RunControl, FirstNestedSliceIsLongAndLaterOnesOrdinary) {
    h.setClock(5000, 1);   // every clock read moves a tick
    EXPECT_EQ(x().callFunction(gSpin), 0);
    ASSERT_GE(pump.lookTimes.size(), 3u);
    EXPECT_GE(pump.lookTimes[0], 5000 + 250);
    EXPECT_LT(pump.lookTimes[0], 5000 + 250 + 62);
    for (size_t i = 1; i + 1 < pump.lookTimes.size(); ++i) {
        const int64_t gap = pump.lookTimes[i] - pump.lookTimes[i - 1];
        EXPECT_GE(gap, 62) << i;
        EXPECT_LT(gap, 62 * 2) << i;
    }
}

TEST_F(RunControl, EscapeAsksAndYesGivesUserBreakNoGoesOn) {
    for (int answer : {idYes, idNo}) {
        pump.lookTimes.clear();
        pump.answer = [](int look) { return look == 1 ? pumpedMessage::escapeKeyUp : pumpedMessage::none; };
        scriptedBoxes().clear();
        scriptedBoxes().queueAnswer(answer);
        h.setClock(0, 1);
        x().sliceDeadline = 0;
        const int32_t code = x().callFunction(gSpin);
        ASSERT_EQ(scriptedBoxes().log().size(), 1u);
        EXPECT_EQ(scriptedBoxes().log()[0].text, "Interrupt Process?");
        EXPECT_EQ(x().currentFrame, main());
        EXPECT_EQ(fn(gSpin)->activity, 0);
        EXPECT_EQ(x().interruptRequest, 0);
        if (answer == idYes) {
            EXPECT_EQ(code, 30);
            EXPECT_EQ(pump.lookTimes.size(), 2u);   // the break is taken at the next return
            EXPECT_EQ(main()->valueStack->size(), 0);
        } else {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(main()->valueStack->peek()->data->realValue(), 2000.0);
        }
        main()->valueStack->clear();
        x().errorCode = 0;
    }
}

TEST_F(RunControl, ConfirmInterruptAsksOnlyInsideNestedRunsOrLibraryCalls) {
    // No nested run and no library call: nothing asked, nothing changed.
    EXPECT_EQ(x().confirmInterrupt("Program is running.", "Cavorin"), 0);
    EXPECT_EQ(x().interruptRequest, 0);
    EXPECT_TRUE(scriptedBoxes().log().empty());

    x().dllCallDepth = 1;
    scriptedBoxes().queueAnswer(idNo);
    EXPECT_EQ(x().confirmInterrupt("Program is running.", "Cavorin"), 0);
    ASSERT_EQ(scriptedBoxes().log().size(), 1u);
    EXPECT_EQ(scriptedBoxes().log()[0].text, "Program is running. Interrupt Process?");
    EXPECT_EQ(scriptedBoxes().log()[0].caption, "Cavorin");
    EXPECT_EQ(scriptedBoxes().log()[0].buttons, uint32_t(mbYesNo));
    scriptedBoxes().queueAnswer(idYes);
    EXPECT_EQ(x().confirmInterrupt("Program is running.", "Cavorin"), 1);
    x().interruptRequest = 0;
    EXPECT_EQ(x().confirmInterrupt(nullptr, "Cavorin"), 1);   // no message: no question
    EXPECT_EQ(scriptedBoxes().log().size(), 2u);
    x().interruptRequest = 0;
    x().dllCallDepth = 0;

    // The window's Stop, reached through the pump while a callback runs, breaks it.
    pump.answer = [this](int look) {
        if (look == 0) x().confirmInterrupt("Program is running.", "Cavorin");
        return pumpedMessage::other;
    };
    scriptedBoxes().queueAnswer(idYes);
    h.setClock(0, 1);
    x().sliceDeadline = 0;
    EXPECT_EQ(x().callFunction(gSpin), 30);
    EXPECT_EQ(x().currentFrame, main());
    EXPECT_EQ(x().interruptRequest, 0);
}
}  // namespace
