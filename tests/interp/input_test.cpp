/*
 * Runs small assembled programs that read input, either through dialogs or from the lines of an
 * input text, and checks the values stored, the error raised and the variable it names. The
 * fixture starts the module in the harness and puts recording dialogs in place of the harness's
 * own; scripted answers and input lines must be set after that and before the run. Slots returned
 * by the assembler are later used to read the variables of main.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "values/runErrors.h"
#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "support/assembler.h"
#include "support/runHarness.h"

namespace {
// Dialogs that also record the offered default texts.
class cRecordingDialogs : public cScriptedDialogs {
public:
    std::vector<std::string> defaults;
    bool inputDialog(const cString& prompt, const cString& offered, cString* answer) override {
        // Recorded before the scripted answer is taken, so a dialog that ends in a cancel is
        // counted too.
        defaults.push_back(offered.str());
        return cScriptedDialogs::inputDialog(prompt, offered, answer);
    }
};

class Input : public ::testing::Test {
protected:
    cRunHarness h;
    cRecordingDialogs dialogs;

    void start(cAssembler& a) {
        cExModule* m = a.build();
        ASSERT_NE(m, nullptr);
        h.start(m);
        // Has to follow h.start, since a reset puts stepStatus back to 1.
        main()->stepStatus = 0;
        h.executor().dialogs = &dialogs;
    }
    cExFunction* main() { return h.module()->functions[0]; }
    cVar* var(int slot) { return main()->vars[slot]; }
    // A variable that was never given a value reads as -999, so a missing input fails the
    // comparison instead of following a null pointer.
    double real(int slot) { return var(slot)->data ? var(slot)->data->realValue() : -999; }
};
}  // namespace

TEST_F(Input, DialogOffersTheCurrentValueAndDefinesTheVariable) {
    cAssembler a;
    auto& m = a.main();
    int x = m.var("x"), y = m.var("y");
    int p = a.constString("Input x"), q = a.constString("y?");
    // The operands are pairs of prompt and variable, and opINPUT carries the number of pairs. Only
    // y has a value beforehand, so x is offered "0" and y "1.5".
    m.op(opLINE, 0).op(opPUSH_CONST, a.constReal(1.5)).op(opASSIGN, y)
        .op(opPUSH_CONST, p).op(opPUSH_VAR, x).op(opPUSH_CONST, q).op(opPUSH_VAR, y).op(opINPUT, 2).op(opEND);
    start(a);
    dialogs.inputAnswers = {"2.5", "7"};
    h.run();
    EXPECT_EQ(dialogs.defaults, (std::vector<std::string>{"0", "1.5"}));
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[0].text, "Input x");
    EXPECT_EQ(real(x), 2.5);
    EXPECT_EQ(real(y), 7);
    EXPECT_EQ(h.executor().valueStack->size(), 0);
    // INPUT ends its call with result 3.
    bool closed = false;
    for (auto& yv : h.yields) closed |= yv.result == execModalClosed;
    EXPECT_TRUE(closed);
}

TEST_F(Input, CancelIsAUserBreakAndAsksNoMore) {
    cAssembler a;
    auto& m = a.main();
    int x = m.var("x"), y = m.var("y");
    int p = a.constString("x?");
    m.op(opLINE, 0).op(opPUSH_CONST, p).op(opPUSH_VAR, x).op(opPUSH_CONST, p).op(opPUSH_VAR, y)
        .op(opINPUT, 2).op(opEND);
    start(a);
    // No answer is scripted, so the first dialog counts as cancelled; the second pair must not
    // open another one.
    EXPECT_EQ(h.run(), -errUserBreak);
    EXPECT_EQ(dialogs.defaults.size(), 1u);
}

TEST_F(Input, BadPromptStopsBeforeAnyDialog) {
    cAssembler a;
    auto& m = a.main();
    int x = m.var("x");
    // The prompt is the number 1 instead of a string.
    m.op(opLINE, 0).op(opPUSH_CONST, a.constReal(1)).op(opPUSH_VAR, x).op(opINPUT, 1).op(opEND);
    start(a);
    // An answer is waiting, so the type error cannot be confused with a cancelled dialog.
    dialogs.inputAnswers = {"3"};
    EXPECT_EQ(h.run(), -errType);
    EXPECT_TRUE(dialogs.defaults.empty());
}

TEST_F(Input, ReadsNumbersFromTheInputFileUntilItRunsOut) {
    cAssembler a;
    auto& m = a.main();
    int x = m.var("x"), y = m.var("y"), z = m.var("z");
    m.op(opLINE, 0).op(opPUSH_VAR, x).op(opPUSH_VAR, y).op(opLIST, 2).op(opREAD_INPUT)
        .op(opLINE, 1).op(opPUSH_VAR, z).op(opLIST, 1).op(opREAD_INPUT).op(opLINE, 2).op(opEND);
    start(a);
    // Words are skipped and reading goes on across lines: x takes 1.5 from the first, y takes -2
    // from the second. Nothing is left for z, which the error then names.
    h.setInput({"a 1.5 and", "-2"});
    EXPECT_EQ(h.run(), -errFileRead);
    EXPECT_EQ(real(x), 1.5);
    EXPECT_EQ(real(y), -2);
    EXPECT_STREQ(h.executor().errorVarName, "z");
}

TEST_F(Input, SeekReadLineAndEnd) {
    cAssembler a;
    auto& m = a.main();
    int s = m.var("s", typeString), e1 = m.var("e1", typeBool), e2 = m.var("e2", typeBool);
    // The seek gets 2 and then 1 and lands at the start of the second line. opFILE_EOF with -1
    // asks about the input text: false before the last line is read, true afterwards.
    m.op(opLINE, 0).op(opPUSH_CONST, a.constReal(2)).op(opPUSH_CONST, a.constReal(1)).op(opINPUT_SEEK)
        .op(opFILE_EOF, -1).op(opASSIGN, e1)
        .op(opPUSH_VAR, s).op(opREADLN_INPUT)
        .op(opFILE_EOF, -1).op(opASSIGN, e2).op(opEND);
    start(a);
    h.setInput({"first", "second line"});
    h.run();
    ASSERT_NE(var(s)->data, nullptr);
    EXPECT_EQ(std::string(var(s)->data->stringValue().c_str()), "second line");
    ASSERT_NE(var(e1)->data, nullptr);
    EXPECT_EQ(var(e1)->data->realValue(), 0);
    EXPECT_NE(var(e2)->data->realValue(), 0);
}

TEST_F(Input, WithoutInputSourceEveryReadIsAFileOpenErrorNamedInput) {
    cAssembler a;
    auto& m = a.main();
    int x = m.var("x");
    m.op(opLINE, 0).op(opPUSH_VAR, x).op(opLIST, 1).op(opREAD_INPUT).op(opEND);
    start(a);
    h.executor().inputSource = nullptr;
    EXPECT_EQ(h.run(), -errFileOpen);
    EXPECT_STREQ(h.executor().errorVarName, "Input");
    // The operand list must be taken off the stack on the failing path too.
    EXPECT_EQ(h.executor().valueStack->size(), 0);
}
