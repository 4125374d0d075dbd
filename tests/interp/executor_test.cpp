/*
 * Exercises the executor around a running program: error codes with their texts and help topics,
 * the constants, what a start resets, how a stop turns an error code into a result, and the
 * helpers for powers of ten and floating point flags. Most tests share a fixture that owns a
 * harness. Where a program is needed, the harness gets a small assembled module; the test then
 * changes the executor's public fields, runs or calls one method, and reads the fields back. The
 * library error text is a global, which a stop has to clear so that it cannot reach the next case.
 */
#include <gtest/gtest.h>

#include "values/runErrors.h"
#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "interp/runHost.h"
#include "support/assembler.h"
#include "support/runHarness.h"
#include "platform/heap.h"

TEST(RunErrors, TableOfMessagesAndTopics) {
    struct Row { int code; const char* text; int topic; };
    const Row rows[] = {
        {1, "Numeric overflow", 3001}, {2, "Division by zero", 3002}, {3, "Not converging", 3003},
        {4, "Numeric error", 3000},
        {5, "Argument must be monotonic (increasing or decreasing)", 3004},
        {7, "Degree must be an integer - smaller than the number of data points", 3006},
        {8, "Dimension error", 3007}, {10, "File Open error", 3009}, {17, "Length is not a power of 2", 3016},
        {25, "Type error", 3024}, {26, "Undefined variable", 3025}, {29, "Path not found", 3028},
        {30, "User Break", 0}, {31, "Compiler internal error", 3100}, {32, "Index error", 3101},
        {33, "Internal error", 3102}, {34, "Memory allocation failed", 3103}, {35, "Stack error", 3104},
        {0, "", 0}, {-1, "", 0},
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(runErrorText(r.code), r.text) << r.code;
        EXPECT_EQ(cExecutor::errorHelpId(r.code), r.topic) << r.code;
    }
    // The last code in the table is 35, so 36 lies just outside it and gets topic 0, as 0, -1 and
    // the user break do.
    EXPECT_EQ(cExecutor::errorHelpId(36), 0);
    // 30 and 31 pin the boundary: a user break is not internal, the compiler error right after it
    // is.
    EXPECT_FALSE(cExecutor::isInternalError(30));
    EXPECT_TRUE(cExecutor::isInternalError(31));
}

class Executor : public ::testing::Test {
protected:
    cRunHarness h;
    // Builds a new module on each call, so a test can begin again after an earlier run has moved
    // the program on.
    void start() {
        cAssembler a;
        a.main().op(opLINE, 4).op(opHIDE_ERROR).op(opBEEP).op(opLINE, 5).op(opEND);
        h.start(a.build());
    }
};

// No program is started here: the constants must be ready as soon as the executor exists.
TEST_F(Executor, ConstructionBuildsTheConstants) {
    cExecutor& x = h.executor();
    EXPECT_EQ(x.ok, 1);
    EXPECT_EQ(x.constants[constTrue].data->boolValue(), 1);
    EXPECT_EQ(x.constants[constPi].data->realValue(), 3.141592653589793);
    EXPECT_EQ(x.constants[constMaxNum].data->realValue(), 1.7976931348623157e308);
    for (const cVar& c : x.constants) {
        // Comparing with the whole mask requires every owned bit to be set; a plain non-zero test
        // would accept just one of them.
        EXPECT_EQ(c.flags & varOwnedBits, varOwnedBits);
        EXPECT_EQ(c.kind, varConstant);
    }
}

TEST_F(Executor, MessagesOfExternalErrors) {
    cExecutor& x = h.executor();
    EXPECT_STREQ(x.errorMessage(0), "");
    EXPECT_STREQ(x.errorMessage(-1), "");
    EXPECT_STREQ(x.errorMessage(26), "Undefined variable");
    // Every code above the table is an external error; without a message it is "Unknown error".
    EXPECT_STREQ(x.errorMessage(36), "Unknown error");
    // The custom text replaces only the fallback for codes above the table, whatever their
    // distance from it: 36 and 10000 give the same text.
    x.customMessage = "library says no";
    EXPECT_STREQ(x.errorMessage(36), "library says no");
    EXPECT_STREQ(x.errorMessage(10000), "library says no");
}

// Codes above the table all become -10000. Negative codes keep their distance: -1 gives -10000 and
// -7 gives -10000 - 6 = -10006. A code inside the table, such as 33, is simply negated.
TEST_F(Executor, StopOnErrorMapsExternalCodes) {
    struct Case { int32_t code; const char* dllText; int32_t result; const char* message; };
    const Case cases[] = {
        {40, nullptr, -10000, "Unknown error"},
        {36, "disk on fire", -10000, "disk on fire"},
        {-1, nullptr, -10000, "Unknown error"},
        {-7, "bad", -10006, "bad"},
        {33, nullptr, -33, nullptr},
    };
    for (const Case& c : cases) {
        start();
        cExecutor& x = h.executor();
        int32_t status = 0;
        EXPECT_EQ(x.execute(&status), 0);   // the line marker's slice start, then on to the end
        // The first run shows that the program ends with 0 when no error is pending. The second
        // start rewinds it, so the planted code is the only difference.
        start();
        dllErrorMessage = c.dllText ? cString(c.dllText) : cString();
        // showErrors and status get values that differ from the expected ones, so the checks below
        // prove that the stop wrote them.
        x.showErrors = 0;
        x.errorCode = c.code;
        status = 9;
        EXPECT_EQ(x.execute(&status), c.result) << c.code;
        EXPECT_EQ(status, 0);
        EXPECT_EQ(x.errorCode, 0);
        EXPECT_EQ(x.keptWarning, 0);
        EXPECT_EQ(x.showErrors, 1);
        if (c.message) {
            // Negating the result gives 10000 or 10006, both above the table, so the text found
            // here is the one the stop kept for external errors.
            EXPECT_STREQ(x.errorMessage(-c.result), c.message) << c.code;
        }
        EXPECT_TRUE(dllErrorMessage.isNull());
    }
}

// Every field set here differs from its starting value; the second start must therefore restore it
// rather than find it already right.
TEST_F(Executor, StartResetsEverySetting) {
    start();
    cExecutor& x = h.executor();
    x.outWidth = 9;
    x.outPrecision = 12;
    x.outZero = 0.5;
    x.firstIndex = 0;
    x.showErrors = 0;
    x.errorLine = 17;
    x.sliceDeadline = 123;
    start();
    EXPECT_EQ(x.outWidth, 0);
    EXPECT_EQ(x.outPrecision, 4);
    EXPECT_EQ(x.outZero, 1e-15);
    EXPECT_EQ(x.firstIndex, 1);
    EXPECT_EQ(x.showErrors, 1);
    EXPECT_EQ(x.errorLine, -1);
    EXPECT_EQ(x.sliceDeadline, 0);
    EXPECT_EQ(x.advance, 1);
    EXPECT_STREQ(x.runText.c_str(), "/tmp/");
    EXPECT_EQ(x.currentFrame, h.module()->functions[0]);
    EXPECT_EQ(x.viewedFrame, x.currentFrame);
}

TEST_F(Executor, ScalarTemporariesDoNotAllocateInSteadyState) {
    // The same loop run for 10 and for 1010 rounds makes the same number of allocations.
    auto allocationsFor = [&](double rounds) {
        cAssembler a;
        auto& m = a.main();
        int i = m.var("i");
        int zero = a.constReal(0), one = a.constReal(1), n = a.constReal(rounds), half = a.constReal(0.5);
        int top = m.newLabel();
        // Each round computes i = (i + 1) * 0.5 / 0.5, which is i + 1. Since 0.5 is a power of
        // two, nothing is rounded and i reaches the limit exactly: 0, 1, 2 and so on up to 10 or
        // 1010.
        m.op(opLINE, 0).op(opPUSH_CONST, zero).op(opASSIGN, i)
            .label(top).op(opLINE, 1)
            .op(opPUSH_VAR, i).op(opPUSH_CONST, one).op(opADD).op(opPUSH_CONST, half).op(opMUL)
            .op(opPUSH_CONST, half).op(opDIV).op(opASSIGN, i)
            .op(opPUSH_VAR, i).op(opPUSH_CONST, n).op(opLT).op(opJUMP_IF_TRUE, top).op(opLOOP_MARK)
            .op(opLINE, 2).op(opEND);
        h.start(a.build());
        // Counted after the start, so assembling and loading the module stay out of the
        // difference.
        int64_t before = heapAllocationCount();
        EXPECT_EQ(h.run(), 0);
        // Proves that the loop really ran all its rounds; equal counts from a program that stopped
        // early would mean nothing.
        EXPECT_EQ(h.module()->functions[0]->vars[i]->data->realValue(), rounds);
        return heapAllocationCount() - before;
    };
    int64_t few = allocationsFor(10);
    int64_t many = allocationsFor(1010);
    EXPECT_EQ(many, few);
}

TEST_F(Executor, PowerOfTenFromTheTextReader) {
    start();
    cExecutor& x = h.executor();
    struct Case { double n; double value; int32_t code; };
    // 1e-324 is below the smallest double and quietly becomes 0. The exponent 2.5 is refused with
    // code 22 and leaves the result at its preset -1.
    const Case cases[] = {{3, 1000.0, 0}, {-2, 0.01, 0}, {0, 1.0, 0}, {-324, 0.0, 0}, {2.5, -1, 22}};
    for (const Case& c : cases) {
        int32_t status = 0;
        cVar* v = new cVar(varComputed, typeNumeric, 0, nullptr, &status);
        v->data->setReal(c.n);
        x.push(v);
        x.errorCode = 0;
        double r = -1;
        x.popPowerOfTen(&r);
        EXPECT_EQ(r, c.value) << c.n;
        EXPECT_EQ(x.errorCode, c.code) << c.n;
        EXPECT_EQ(x.valueStack->size(), 0);
    }
    // Missing, undefined, not real, not a scalar.
    double r = -1;
    x.errorCode = 0;
    // The loop has left the stack empty, so this pop finds no operand at all.
    x.popPowerOfTen(&r);
    EXPECT_EQ(x.errorCode, errStack);
    cVar* undefined = cVar::cVarOfType(typeNumeric);
    undefined->name = cVar::makeName("p");
    undefined->flags |= varOwnedBits;   // a named variable of a frame: the pop leaves it alone
    x.push(undefined);
    x.errorCode = 0;
    x.popPowerOfTen(&r);
    EXPECT_EQ(x.errorCode, errUndefined);
    EXPECT_STREQ(x.errorVarName, "p");
    delete undefined;
    x.errorCode = 0;
    x.push(&x.constants[constTrue]);
    x.popPowerOfTen(&r);
    EXPECT_EQ(x.errorCode, errType);
    // None of the three failures wrote to r.
    EXPECT_EQ(r, -1);
}

TEST_F(Executor, FlagWarningNeverHidesAStoppingError) {
    cExecutor& x = h.executor();
    // volatile keeps the compiler from working out the quotient itself; the division must happen
    // at run time to raise the processor's flag.
    volatile double zero = 0.0;
    volatile double r = 1.0 / zero;
    (void)r;
    x.errorCode = errType;
    x.checkFpuStatus();
    EXPECT_EQ(x.errorCode, errType);
    // Divides again so that the second check does not depend on whether the first one cleared the
    // flag.
    r = 1.0 / zero;
    x.errorCode = 0;
    x.checkFpuStatus();
    EXPECT_EQ(x.errorCode, errDivisionByZero);
}
