/*
 * Runs small assembled programs and checks what their output operations hand to the draft. start
 * builds the program and gives it to the harness, run or step executes it, and the text gathers in
 * h.draft. For graphs and tables a recording draft takes its place and keeps the values it
 * receives. Several tests also check the value stack, because an output statement has to remove
 * its entries even when it does not print them all.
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
class Print : public ::testing::Test {
protected:
    cRunHarness h;

    // May be called repeatedly within one test, and each call begins with empty draft text.
    // h.start comes first because main() looks the function up in the harness's module.
    void start(cAssembler& a) {
        cExModule* m = a.build();
        ASSERT_NE(m, nullptr);
        h.start(m);
        h.draft.text.clear();
        main()->stepStatus = 0;
    }
    cExFunction* main() { return h.module()->functions[0]; }
    // Runs `settings` (opcode, operand pairs) then PRINT of x with the given opcode.
    std::string printed(double x, std::vector<std::pair<int, int>> settings, int printOp = opPRINT) {
        cAssembler a;
        auto& m = a.main();
        int c = a.constReal(x);
        m.op(opLINE, 0);
        for (auto [op, n] : settings) m.op(op, n);
        m.op(opPUSH_CONST, c).op(printOp, 1).op(opEND);
        start(a);
        h.run();
        return h.draft.text;
    }
};

// A Draft that records what GRAPH and TABLE hand over.
class cRecordingDraft : public cFakeDocument {
public:
    // Stays -1 until one of the insert methods is called, which distinguishes no call from a call
    // with zero items.
    int count = -1;
    std::vector<double> firsts;
    std::vector<bool> emptySecond;
    void insertGraphFromProgram(cVar* const* first, cVar* const* second, cVar* const*, cVar* const*, int n) override {
        count = n;
        for (int i = 0; i < n; ++i) {
            firsts.push_back(first[i]->data->realValue());
            emptySecond.push_back(second[i] == nullptr);
        }
    }
    void insertTableFromProgram(cVar* const* values, cVar* const* titles, int n) override {
        count = n;
        for (int i = 0; i < n; ++i) {
            firsts.push_back(values[i]->data->realValue());
            emptySecond.push_back(titles[i] == nullptr);
        }
    }
};
}  // namespace

TEST_F(Print, NumbersFollowTheOutputSettings) {
    struct Case { double x; std::vector<std::pair<int, int>> settings; std::string want; };
    // Without a width, the number is followed by a space; with one, it is padded to that width
    // instead, on the left by default and on the right with format 2. 1e-20 prints as 0 until
    // opOUT_ZERO is raised to 30. A negative format takes its flag away again, so 4096 then -4096
    // gives the default text.
    const std::vector<Case> cases = {
        {1.0 / 3, {}, "0.3333 "},
        {1.0 / 3, {{opOUT_WIDTH, 8}}, "  0.3333"},
        {1e-20, {}, "0 "},
        {1e-20, {{opOUT_ZERO, 30}}, "1e-20 "},
        {1.0 / 3, {{opOUT_PREC, 2}, {opOUT_FORMAT, 4096}}, "0.33 "},
        {1.0 / 3, {{opOUT_FORMAT, 4096}, {opOUT_FORMAT, -4096}}, "0.3333 "},
        {12345.0, {{opOUT_FORMAT, 2048}, {opOUT_PREC, 2}}, "1.23e+04 "},
        {2.5, {{opOUT_WIDTH, 6}, {opOUT_FORMAT, 2}}, "2.5   "},
    };
    for (const Case& c : cases) EXPECT_EQ(printed(c.x, c.settings), c.want) << c.want;
}

TEST_F(Print, LineAndPageEndings) {
    EXPECT_EQ(printed(2, {}, opPRINTLN), "2 \n");
    EXPECT_EQ(printed(2, {}, opPRINTPG), "2 \n\f");
    for (auto [op, want] : {std::pair{int(opPRINTLN), "\n"}, std::pair{int(opPRINTPG), "\n\f"}}) {
        cAssembler a;
        a.main().op(opLINE, 0).op(op, 0).op(opEND);
        start(a);
        h.run();
        EXPECT_EQ(h.draft.text, want);
    }
}

TEST_F(Print, FormatFlagsReplaceTheirOpposites) {
    // 2048 and 4096 exclude each other, as do 2 and 4, while 256 combines with either pair. So 4,
    // 256, 2 ends as 258: the 2 replaces the 4 and leaves 256 alone. A 0 clears all the flags set
    // before it.
    struct Case { std::vector<int> ops; int want; };
    const std::vector<Case> cases = {
        {{2048, 4096}, 4096}, {{4096, -4096}, 0}, {{2048, 256, 0}, 0},
        {{2, 4}, 4}, {{4, 256, 2}, 256 | 2}, {{256, 2048}, 256 | 2048},
    };
    for (const Case& c : cases) {
        cAssembler a;
        auto& m = a.main();
        m.op(opLINE, 0);
        for (int f : c.ops) m.op(opOUT_FORMAT, f);
        m.op(opEND);
        start(a);
        h.run();
        EXPECT_EQ(h.executor().outFormat, c.want);
    }
}

TEST_F(Print, UndefinedItemIsSkippedAndReported) {
    cAssembler a;
    auto& m = a.main();
    int u = m.var("u");
    int one = a.constReal(1), two = a.constReal(2);
    m.op(opLINE, 0).op(opPUSH_CONST, one).op(opPUSH_VAR, u).op(opPUSH_CONST, two).op(opPRINTLN, 3)
        .op(opLINE, 1).op(opEND);
    start(a);
    // The error does not cut the statement short: 1, 2 and the line end are still printed, and the
    // run then returns the negative error code.
    EXPECT_EQ(h.run(), -errUndefined);
    EXPECT_EQ(h.draft.text, "1 2 \n");
    EXPECT_STREQ(h.executor().errorVarName, "u");
}

TEST_F(Print, EmptyEntryStopsTakingItemsAndPopsAll) {
    cAssembler a;
    auto& m = a.main();
    int one = a.constReal(1), two = a.constReal(2);
    // Unlike an undefined variable, the empty entry ends the printing, so the 2 after it is popped
    // but not shown.
    m.op(opLINE, 0).op(opPUSH_CONST, one).op(opPUSH_NONE).op(opPUSH_CONST, two).op(opPRINT, 3).op(opEND);
    start(a);
    h.executor().showErrors = 0;
    h.run();
    EXPECT_EQ(h.draft.text, "1 ");
    EXPECT_EQ(h.executor().valueStack->size(), 0);
}

TEST_F(Print, BusyDraftMakesTheStatementWaitAndRepeat) {
    cAssembler a;
    int c = a.constReal(7);
    a.main().op(opLINE, 0).op(opPUSH_CONST, c).op(opPRINTLN, 1).op(opEND);
    start(a);
    h.draft.busy = true;
    // While the draft is busy, a step returns execWaiting and writes nothing. The statement is
    // tried again on later steps, so its item must not be lost, and the text finally appears once.
    EXPECT_EQ(h.step().result, execWaiting);
    EXPECT_EQ(h.step().result, execWaiting);
    EXPECT_EQ(h.draft.text, "");
    h.draft.busy = false;
    h.run();
    EXPECT_EQ(h.draft.text, "7 \n");
    EXPECT_EQ(h.executor().outputWritten, 1);
}

TEST_F(Print, ClearEmptiesTheDraft) {
    cAssembler a;
    int c = a.constReal(7);
    a.main().op(opLINE, 0).op(opPUSH_CONST, c).op(opPRINT, 1).op(opCLEAR_ALL).op(opPUSH_CONST, c)
        .op(opPRINT, 1).op(opEND);
    start(a);
    h.run();
    EXPECT_EQ(h.draft.clears, 1);
    EXPECT_EQ(h.draft.text, "7 ");
}

TEST_F(Print, GraphKeepsSixteenTracesAndPopsTheRest) {
    cAssembler a;
    auto& m = a.main();
    m.op(opLINE, 0);
    // A trace takes four stack entries, so 17 traces make 68. The first 16 reach the draft, the
    // one with value 17 is dropped, and all the entries are popped.
    for (int i = 0; i < 17; ++i)
        m.op(opPUSH_CONST, a.constReal(i + 1)).op(opPUSH_NONE).op(opPUSH_NONE).op(opPUSH_NONE);
    m.op(opGRAPH, 17).op(opEND);
    start(a);
    cRecordingDraft draft;
    h.executor().draftEditor = &draft;
    h.run();
    ASSERT_EQ(draft.count, 16);
    EXPECT_EQ(draft.firsts.front(), 1);
    EXPECT_EQ(draft.firsts.back(), 16);
    EXPECT_TRUE(draft.emptySecond.back());
    EXPECT_EQ(h.executor().valueStack->size(), 0);
}

TEST_F(Print, TableTakesValuesAndTitles) {
    cAssembler a;
    auto& m = a.main();
    int t = a.constString("x");
    // Entries come in pairs of value and title; opPUSH_NONE in the title's place reaches the draft
    // as a null pointer.
    m.op(opLINE, 0).op(opPUSH_CONST, a.constReal(3)).op(opPUSH_CONST, t)
        .op(opPUSH_CONST, a.constReal(4)).op(opPUSH_NONE).op(opTABLE, 2).op(opEND);
    start(a);
    cRecordingDraft draft;
    h.executor().draftEditor = &draft;
    h.run();
    ASSERT_EQ(draft.count, 2);
    EXPECT_EQ(draft.firsts, (std::vector<double>{3, 4}));
    EXPECT_EQ(draft.emptySecond, (std::vector<bool>{false, true}));
}

TEST_F(Print, GraphWithoutFirstValueIsAStackError) {
    cAssembler a;
    a.main().op(opLINE, 0).op(opPUSH_NONE).op(opPUSH_NONE).op(opPUSH_NONE).op(opPUSH_NONE)
        .op(opGRAPH, 1).op(opEND);
    start(a);
    cRecordingDraft draft;
    h.executor().draftEditor = &draft;
    h.run();
    // The draft was never called, yet the four entries are gone from the stack.
    EXPECT_EQ(draft.count, -1);
    EXPECT_EQ(h.executor().valueStack->size(), 0);
}

TEST_F(Print, ClearZeroesAndFreeUndefines) {
    cAssembler a;
    auto& m = a.main();
    int x = m.var("x"), y = m.var("y");
    m.op(opLINE, 0).op(opPUSH_CONST, a.constReal(5)).op(opASSIGN, x).op(opPUSH_CONST, a.constReal(6))
        .op(opASSIGN, y).op(opPUSH_VAR, x).op(opCLEAR, 1).op(opPUSH_VAR, y).op(opFREE, 1).op(opEND);
    start(a);
    h.run();
    // opCLEAR keeps the variable's data and sets it to 0, whereas opFREE leaves the data pointer
    // null.
    ASSERT_NE(main()->vars[x]->data, nullptr);
    EXPECT_EQ(main()->vars[x]->data->realValue(), 0);
    EXPECT_EQ(main()->vars[y]->data, nullptr);
}
