// Compile-time records and the compiler's diagnostics.
#include <gtest/gtest.h>

#include "compiler/parser.h"
#include "compiler/tokens.h"
#include "platform/heap.h"
#include "sourceNotation.h"

namespace {
struct HeapFailGuard {
    // Runs on every way out of a test, including a failed ASSERT, so that later tests do not
    // inherit failing allocations. -1 switches the failures off.
    ~HeapFailGuard() { heapFailAfter(-1); }
};
}  // namespace

// Depths count from 1 at the top. An empty stack answers 0 to peek, pop and maxValue instead of
// failing.
TEST(Records, IntStackEdges) {
    cIntStack s;
    EXPECT_EQ(s.peek(1), 0);
    EXPECT_EQ(s.pop(1), 0);
    EXPECT_EQ(s.maxValue(), 0);
    s.push(-5);
    // The result never falls below 0, so a stack holding just -5 looks the same as an empty one.
    EXPECT_EQ(s.maxValue(), 0);  // only negative values
    s.push(7);
    s.push(3);
    EXPECT_EQ(s.peek(1), 3);
    EXPECT_EQ(s.peek(2), 7);
    EXPECT_EQ(s.peek(9), -5);  // deeper than the stack: the bottom value
    EXPECT_EQ(s.maxValue(), 7);
    EXPECT_EQ(s.pop(5), -5);   // more than held: empties, answers the last removed
    EXPECT_TRUE(s.isEmpty());
}

TEST(Records, FunctionsAndSymbols) {
    cFunction* main = cFunction::create();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->nextFunctionNumber, 1);
    cSymbol* fs = main->functionSymbols.addName("f");
    // A function is found by the index of its symbol, so the number is taken from main's counter
    // and stored there. Main's counter moves on to 2, while the new function starts its own at 1.
    fs->index = int16_t(main->nextFunctionNumber++);
    cFunction* f = main->functions.add(fs);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->nextFunctionNumber, 1);
    EXPECT_EQ(f->symbol, fs);
    EXPECT_EQ(main->functions.findByNumber(1), f);
    EXPECT_EQ(main->functions.findByNumber(2), nullptr);

    cSymbolList& pool = main->variables;
    cSymbol* n = pool.addName("1.5");
    n->type = 5;
    // addName does not merge equal names. The two records differ only by type, 5 for a real and 2
    // for a string, and the two searches below must tell them apart by it.
    cSymbol* s = pool.addName("1.5");
    s->type = 2;
    EXPECT_EQ(pool.findNumericConst("1.5"), n);
    EXPECT_EQ(pool.findStringConst("1.5", 3), s);
    EXPECT_EQ(n->index, -1);
    EXPECT_EQ(n->scope, -1);
    // Unlinking takes the record out of the list but does not free it, so n is still valid for the
    // second call, which answers false. The test then has to free it itself.
    EXPECT_TRUE(pool.unlink(n));
    EXPECT_FALSE(pool.unlink(n));
    EXPECT_EQ(pool.head, s);
    EXPECT_EQ(pool.tail, s);
    cSymbolList::freeSymbol(n);

    EXPECT_EQ(f->appendDParamFuncParam(1, 2, 3, 4, 5, 6), 0);  // no descriptor yet
    EXPECT_EQ(f->appendDParam(8, 1, 0, 4, 0), 1);
    EXPECT_EQ(f->appendDParamFuncParam(1, 2, 3, 4, 5, 6), 1);
    EXPECT_EQ(f->dllParamsHead->callbackHead->value2, 6);

    EXPECT_NE(appendOpcode(main->code, 13, -1), nullptr);
    EXPECT_EQ(main->code.count, 1);
    cFunction::destroy(main);
}

TEST(Records, FailedAllocationsLeaveListsUnchanged) {
    HeapFailGuard guard;
    cOpcodeList code;
    cSymbolList names;
    cIntStack stack;
    cFuncRouteList routes;
    // The argument is the number of allocations that still succeed, so with 0 the very next one
    // fails.
    heapFailAfter(0);
    EXPECT_EQ(appendOpcode(code, 1, 2), nullptr);
    EXPECT_EQ(names.addName("x"), nullptr);
    // Starts as true so that the check proves push itself reported the failure.
    bool ok = true;
    stack.push(4, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(routes.add(1, 2, 3), nullptr);
    heapFailAfter(1);  // the record, but not its name
    EXPECT_EQ(names.addName("y"), nullptr);
    heapFailAfter(-1);
    EXPECT_EQ(code.count, 0);
    EXPECT_EQ(names.head, nullptr);
    EXPECT_TRUE(stack.isEmpty());
    EXPECT_EQ(routes.count, 0);
}

namespace {

class FoldedSource : public cNotationSource {
public:
    using cNotationSource::cNotationSource;
    int32_t realToVisible(int32_t line) const override { return line >= 2 ? 1 : line; }  // rows 2.. folded
};

class Module : public cSourceModule {
public:
    Module(const char* n, bool parent) : name_(n), parent_(parent) {}
    cString moduleName() const override { return name_; }
    // Decides the prefix of a message: with a parent the module's own name is used, without one it
    // is "Main", whatever moduleName answers.
    bool hasParentModule() const override { return parent_; }

private:
    cString name_;
    bool parent_;
};

}  // namespace

TEST(Diagnostics, TenthErrorStopsTheCompile) {
    cNotationSource src("x");
    cMessageLog log;
    cParser p(&src, &log);
    // Fifty warnings and fifty notices leave stopFlag at 0, since only errors count towards the
    // limit.
    for (int i = 0; i < 50; ++i) p.reportWarning(2014);
    for (int i = 0; i < 50; ++i) p.reportNotice(2101);
    EXPECT_EQ(p.stopFlag, 0);
    for (int i = 0; i < 9; ++i) p.reportError(1000);
    EXPECT_EQ(p.stopFlag, 0);
    // reportError answers the new error count, and the tenth call also sets stopFlag.
    EXPECT_EQ(p.reportError(1000), 10);
    EXPECT_EQ(p.stopFlag, 1);
    EXPECT_EQ(p.errorCount, 10);
    EXPECT_EQ(p.warningCount, 50);
    EXPECT_EQ(p.noticeCount, 50);
    // From now on the scanner yields only the end of the text.
    EXPECT_EQ(p.nextToken(), tok::END);
}

TEST(Diagnostics, MessageLinesAndOrder) {
    FoldedSource src("a\nb\nc\nd\ne");
    cMessageLog log;
    Module module("Lib", true);
    cParser p(&src, &log, &module, true);
    p.scanner.tokenLine = 4;  // inside the folded block: shown on the fold's row
    p.reportNotice(2101);
    // The text is appended after the report call and goes to the message just opened. Its line was
    // fixed by that call, so changing tokenLine afterwards does not move it.
    p.appendChar('\'').appendText("v").appendText("' is not used");
    p.scanner.tokenLine = 1;
    p.reportWarning(2014);
    p.appendText("Dimension mismatch in operation (").appendLong(2).appendText(" <> ").appendLong(-1).appendChar(')');
    p.reportError(1022);
    p.appendText("Unexpected 'x'");
    p.internalError();
    // Messages are sorted by kind, errors before warnings before notices, and keep the order of
    // reporting within a kind. The notice came first and is listed last.
    EXPECT_EQ(log.text().str(),
              "Lib - Error (line 1): Unexpected 'x'\n"
              "Lib - Error (line 1): Compiler internal error\n"
              "Lib - Warning (line 1): Dimension mismatch in operation (2 <> -1)\n"
              "Lib - Notice (line 2): 'v' is not used");
    // An internal error stops the compile at once, here with just two errors reported.
    EXPECT_EQ(p.stopFlag, 1);
    const auto& e = log.entries();
    EXPECT_EQ(e[3].sourceLine, 3);  // the real 0-based line
    EXPECT_EQ(e[3].helpId, 2101);
    EXPECT_EQ(e[1].helpId, 3100);
    EXPECT_EQ(e[0].column, 0);

    Module program("Prog", false);
    EXPECT_EQ(messagePrefix(cMessageKind::warning, &program, 7).str(), "Main - Warning (line 7): ");
    EXPECT_EQ(messagePrefix(cMessageKind::error, nullptr, 1).str(), "Main - Error (line 1): ");
}

TEST(Diagnostics, NoMemoryForTheCompilerObject) {
    HeapFailGuard guard;
    cNotationSource src("x = 1");
    cMessageLog log;
    // Set before the constructor so that the parser's own allocation fails. The object must still
    // be usable: it logs the failure, and runParsePass answers 1.
    heapFailAfter(0);
    cParser p(&src, &log);
    heapFailAfter(-1);
    EXPECT_EQ(p.stopFlag, 1);
    EXPECT_EQ(log.text().str(), "Main - Error (line 1): Insufficient memory to complete compilation");
    EXPECT_EQ(p.runParsePass(), 1);
}

TEST(Diagnostics, NoMemoryWhileScanning) {
    HeapFailGuard guard;
    cNotationSource src("x = 1 + y");
    cMessageLog log;
    cParser p(&src, &log);
    // Set after the constructor, so memory runs out only once the pass is under way. The exact
    // comparison below also demands that the failure is reported just once.
    heapFailAfter(0);
    p.runParsePass();
    heapFailAfter(-1);
    EXPECT_EQ(p.stopFlag, 1);
    EXPECT_EQ(log.text().str(), "Main - Error (line 1): Insufficient memory to complete compilation");
}
