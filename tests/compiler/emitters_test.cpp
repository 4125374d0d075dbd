/*
 * Drives the compiler's emit functions directly, without source text, and checks the code they
 * append, the stack depths they simulate and the errors they raise. Code goes to the current
 * function: defineFunction switches to a new one and endFunction goes back to main, so code() and
 * listing() read whichever is current. Token lines, WHERE flags, label stacks and depths are set
 * by hand before the call that reads them.
 */
#include <climits>

#include "interp/opcodes.h"
#include "platform/heap.h"
#include "semanticFixture.h"

TEST_F(SemanticTest, SimulatedDepthsFollowTheOpcodes) {
    cSymbol* x = variable("x");
    cFunction* f = p.symbols.currentFunction;
    p.emitPushSymbol(x);
    p.emitPushSymbol(x);
    p.emitPushSymbol(x);
    EXPECT_EQ(f->depth, 3);
    // ADD takes two values and leaves one, so 3 becomes 2. The peak in maxDepth stays at 3 through
    // all the later pops.
    p.emitOp(opADD);
    EXPECT_EQ(f->depth, 2);
    p.emitOp(opPRINT, 2);  // takes its count
    EXPECT_EQ(f->depth, 0);
    p.emitOp(opPRINT, 5);  // never below 0
    EXPECT_EQ(f->depth, 0);
    EXPECT_EQ(f->maxDepth, 3);
    p.emitPushSymbol(x);
    // Indexes are counted apart from values: MAKE_INDEX raises indexDepth to 1, and the element
    // push uses that index up again.
    p.emitOp(opMAKE_INDEX, 1);
    EXPECT_EQ(f->indexDepth, 1);
    p.emitSymbolOp(opPUSH_ELEMENT, x);
    EXPECT_EQ(f->indexDepth, 0);
    EXPECT_EQ(f->maxIndexDepth, 1);
}

TEST_F(SemanticTest, CallTakesItsArgumentsAndLeavesOne) {
    cSymbol* x = variable("x");
    for (int i = 0; i < 3; ++i) p.emitPushSymbol(x);
    cSymbol* g = name("g");
    p.emitCall(g, 3);
    EXPECT_EQ(p.symbols.currentFunction->depth, 1);
    // The operand is not the argument count 3: x was named first and g second, which gives g 1.
    EXPECT_EQ(code().back(), (std::pair<int, int>{opCALL, 1}));
}

TEST_F(SemanticTest, PushAtTheLargestDepthIsInternalError) {
    // One more push would overflow the signed counter, so the depth must stay as it is and the
    // compile must stop.
    p.symbols.currentFunction->depth = INT32_MAX;
    p.pushDepth(1);
    EXPECT_EQ(p.symbols.currentFunction->depth, INT32_MAX);
    EXPECT_EQ(lastLine(), "Main - Error (line 1): Compiler internal error");
    EXPECT_EQ(p.stopFlag, 1);
}

TEST_F(SemanticTest, OperandsBeyondSixteenBitsAreRefused) {
    // 32767 is the largest signed 16-bit operand. One more gives a null node, an error and no
    // code.
    EXPECT_EQ(p.emitOp(opPRINT, 32768), nullptr);
    EXPECT_EQ(lastLine(), "Main - Error (line 1): Compiler internal error");
    EXPECT_TRUE(code().empty());

    // A second harness starts without the error raised above, so errorCount must be exactly 1.
    // declareVariable signals the refusal by setting the caller's pointer to null.
    SemanticHarness h;
    h.p.symbols.currentFunction->nextSlot = 32768;
    cSymbol* s = h.name("late");
    h.p.declareVariable(s, 0);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(h.p.errorCount, 1);
}

TEST_F(SemanticTest, FailedAppendStopsTheCompile) {
    heapFailAfter(0);
    cOpcode* node = p.emitOp(opBEEP);
    // Lifted before the checks, so that the forced failure hits only the append and not
    // allocations made later.
    heapFailAfter(-1);
    EXPECT_EQ(node, nullptr);
    EXPECT_EQ(p.stopFlag, 1);
    EXPECT_EQ(lastLine(), "Main - Error (line 1): Insufficient memory to complete compilation");
}

TEST_F(SemanticTest, WhereVariantsOfStores) {
    cSymbol* x = variable("x");
    // whereVariant reads the flags at the moment of the call, so it is asked again after each
    // change. whereActive is cleared before elseWhereActive is set, which leaves one flag at a
    // time.
    p.emitSymbolOp(p.whereVariant(opASSIGN), x);
    p.emitter.whereActive = 1;
    p.emitSymbolOp(p.whereVariant(opASSIGN), x);
    p.emitter.whereActive = 0;
    p.emitter.elseWhereActive = 1;
    p.emitSymbolOp(p.whereVariant(opASSIGN), x);
    EXPECT_EQ(listing(), "ASSIGN 0; ASSIGN_WHERE 0; ASSIGN_ELSEWHERE 0");
}

TEST_F(SemanticTest, MainVariableFromAFunctionIsBracketed) {
    variable("a");
    cSymbol* x = variable("x");
    defineFunction("f", {});
    cSymbol* marked = name("x", true);
    p.markUsed(marked);
    EXPECT_EQ(marked, x);
    p.emitPushSymbol(marked);
    cSymbol* own = variable("x");  // the function's own x
    p.emitPushSymbol(own);
    // Both pushes carry 1, since main and the function number their variables separately. Only the
    // OUTER pair tells main's x, declared after a, from the function's own x.
    EXPECT_EQ(listing(), "OUTER_ENTER 0; PUSH_VAR 1; OUTER_LEAVE 0; PUSH_VAR 1");
}

TEST_F(SemanticTest, FunctionHeaderAndEnds) {
    defineFunction("none", {});
    EXPECT_TRUE(code().empty());  // no PARAMS without parameters
    p.endFunction(1);
    defineFunction("two", {"a", "b"});
    p.scanner.tokenLine = 7;
    p.emitLineMark();
    p.scanner.tokenLine = 9;
    p.endFunction(1);
    EXPECT_EQ(listing(p.functionRecord(2)), "PARAMS 2; LINE 9; RETURN 0");  // block end takes its own line
    defineFunction("short", {"a"});
    p.endFunction(0);
    EXPECT_EQ(code(p.functionRecord(3)).back(), (std::pair<int, int>{61, 0}));
    EXPECT_EQ(p.symbols.currentFunction, p.symbols.mainFunction);
    p.emitReturn(1);
    EXPECT_EQ(code().back(), (std::pair<int, int>{0, 0}));
}

TEST_F(SemanticTest, LineMarkers) {
    p.scanner.tokenLine = 1;
    p.emitLineMark();
    p.scanner.tokenLine = 3;
    p.emitLineMark();  // completes the first with line 2 (0-based)
    p.scanner.tokenLine = 40000;
    p.setLastLineMarker(1);  // beyond 16 bits: no line rather than a wrapped one
    p.emitLineMark();
    p.setLastLineMarker(-1);
    EXPECT_EQ(listing(), "LINE 2; LINE -2; LINE -2");
}

TEST_F(SemanticTest, BreakAndNextLevels) {
    p.semantic.breakLabels.push(10);  // outer loop exit
    p.semantic.breakLabels.push(20);  // inner
    p.semantic.nextLabels.push(11);
    // The top of the stack is the innermost loop. Missing, zero and negative levels count as 1.
    // Levels above the two open loops, even one too long for an int, pick the outermost, 10.
    const std::pair<const char*, int> cases[] = {{nullptr, 20}, {"1", 20}, {"0", 20}, {"-1", 20},
                                                 {"2", 10},     {"3", 10}, {"99999999999999", 10}};
    for (const auto& [text, label] : cases) {
        p.emitBreak(text);
        EXPECT_EQ(code().back(), (std::pair<int, int>{54, label})) << (text ? text : "none");
    }
    // NEXT has its own stack, here with one label, so level 2 falls back to 11.
    p.emitNext("2");
    EXPECT_EQ(code().back(), (std::pair<int, int>{54, 11}));
    size_t before = code().size();
    p.semantic.breakLabels.clear();
    p.emitBreak(nullptr);  // nothing: the check reports it
    EXPECT_EQ(code().size(), before);
}

TEST_F(SemanticTest, SettingLiteralsAreClamped) {
    // Widths and precisions are cut to 32767, precision is at least 1 and the zero setting at most
    // 307. A first index is treated differently: 0 and -3 pass, but 32768 becomes 1 and not 32767.
    const std::tuple<int, const char*, int> cases[] = {
        {opOUT_WIDTH, "12", 12},      {opOUT_WIDTH, "99999", 32767}, {opOUT_PREC, "0", 1},
        {opOUT_PREC, "40000", 32767}, {opOUT_ZERO, "400", 307},      {opFIRST_INDEX, "0", 0},
        {opFIRST_INDEX, "-3", -3},    {opFIRST_INDEX, "32768", 1},   {opOUT_WIDTH, "99999999999999999999999", 32767},
    };
    for (const auto& [op, text, operand] : cases) {
        p.emitSettingLiteral(op, text);
        EXPECT_EQ(code().back(), (std::pair<int, int>{op, operand})) << text;
    }
}

TEST_F(SemanticTest, ComparisonsMessageBoxesAndFormulas) {
    // The seventh token, '+', is no comparison and appends nothing, as does message token 1 below,
    // so the listing has no entry for either.
    for (int token : {int('='), 296, 297, 298, 299, 300, int('+')}) p.emitComparison(token);
    p.emitMessageBox(457, 1);
    p.emitMessageBox(462, 0);
    p.emitMessageBox(1, 0);
    p.emitFormalBegin();
    p.emitFormalEnd();
    p.emitFormalBegin();
    EXPECT_EQ(p.emitter.formalNumber, 1);
    EXPECT_EQ(listing(),
              "EQ 0; NE 0; GT 0; GE 0; LT 0; LE 0; YNMESSAGE 1; SMESSAGE 0; FORMAL_BEGIN 0; FORMAL_END 0; FORMAL_BEGIN 1");
}

TEST_F(SemanticTest, FunctionArgumentReservesItsParameters) {
    defineFunction("h", {"a", "b", "c"});
    p.endFunction(1);
    cSymbol* arg = name("@h", true);
    p.declareFunctionArgument(arg);
    p.emitPushSymbol(arg);
    // One value is pushed and the three parameters of h are reserved on top of it, which makes 4.
    // h was ended first, so the depth counts in main.
    EXPECT_EQ(p.symbols.currentFunction->maxDepth, 4);
}
