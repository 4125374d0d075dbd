/*
 * Calls named emitter functions on a bare harness and compares the last opcode and operand they
 * leave in its code with literal numbers, so a renumbered opcode fails here. A table runs one call
 * per row, each on a harness of its own. A second test sets a WHERE flag by hand and reads the
 * whole listing.
 */
#include <functional>

#include "compiler/emitterNames.h"
#include "semanticFixture.h"

using namespace emitters;

// One member of each family, with the number and operand it must append.
TEST(EmitterNames, OpcodesAndOperands) {
    const struct {
        const char* name;
        std::function<void(SemanticHarness&, cSymbol*)> emit;
        // Operand of the last instruction. x is declared before each call and takes 0, so f in the
        // emitRouteSource row, named after it, gets 1. A null file symbol gives -1, and constant 2
        // with sign -1 gives -2.
        int opcode, operand;
    } cases[] = {
        {"emitArcTangent2", [](SemanticHarness& h, cSymbol*) { emitArcTangent2(h.p); }, 176, 0},
        {"emitForDowntoTest", [](SemanticHarness& h, cSymbol*) { emitForDowntoTest(h.p); }, 89, 0},
        {"emitShowDraft", [](SemanticHarness& h, cSymbol*) { emitShowDraft(h.p); }, 271, 0},
        {"emitBlockRow", [](SemanticHarness& h, cSymbol*) { emitBlockRow(h.p, 3); }, 30, 3},
        {"emitItemCount", [](SemanticHarness& h, cSymbol*) { emitItemCount(h.p, 2); }, 53, 2},
        {"emitTable", [](SemanticHarness& h, cSymbol*) { emitTable(h.p, 2); }, 117, 2},
        {"emitSum", [](SemanticHarness& h, cSymbol*) { emitSum(h.p, 1); }, 150, 1},
        {"emitInverseFft2", [](SemanticHarness& h, cSymbol*) { emitInverseFft2(h.p, 1); }, 217, 1},
        {"emitDerivative", [](SemanticHarness& h, cSymbol*) { emitDerivative(h.p, 4); }, 229, 4},
        {"emitJumpIfTrue", [](SemanticHarness& h, cSymbol*) { emitJumpIfTrue(h.p, 7); }, 56, 7},
        {"emitDivideAssignIndexed", [](SemanticHarness& h, cSymbol* x) { emitDivideAssignIndexed(h.p, x); }, 86, 0},
        {"emitPushCopy", [](SemanticHarness& h, cSymbol* x) { emitPushCopy(h.p, x); }, 15, 0},
        {"emitFileExists", [](SemanticHarness& h, cSymbol* x) { emitFileExists(h.p, x); }, 110, 0},
        {"emitIndexedListAppend", [](SemanticHarness& h, cSymbol* x) { emitIndexedListAppend(h.p, x); }, 41, 0},
        {"emitFillDeclaration", [](SemanticHarness& h, cSymbol* x) { emitFillDeclaration(h.p, x, 2); }, 46, 0},
        {"emitWriteFile", [](SemanticHarness& h, cSymbol* x) { emitWriteFile(h.p, x, 1); }, 126, 0},
        {"emitReadInput", [](SemanticHarness& h, cSymbol*) { emitReadInput(h.p, 2); }, 121, 0},
        {"emitEndOfFile", [](SemanticHarness& h, cSymbol*) { emitEndOfFile(h.p, nullptr); }, 109, -1},
        {"emitFirstIndex", [](SemanticHarness& h, cSymbol*) { emitFirstIndex(h.p, h.p.internNumericConstant("2"), -1); }, 132, -2},
        {"emitRouteSource", [](SemanticHarness& h, cSymbol*) { cSymbol* f = h.name("f"); emitRouteSource(h.p, f); }, 58, 1},
    };
    for (const auto& c : cases) {
        SemanticHarness h;
        cSymbol* x = h.variable("x");
        c.emit(h, x);
        // back() on an empty vector is undefined, so an emitter that appended nothing must end the
        // test here.
        ASSERT_FALSE(h.code().empty()) << c.name;
        EXPECT_EQ(h.code().back(), (std::pair<int, int>{c.opcode, c.operand})) << c.name;
    }
}

TEST(EmitterNames, StoresFollowTheWhereBranches) {
    SemanticHarness h;
    cSymbol* x = h.variable("x");
    h.p.emitter.elseWhereActive = 1;
    emitListAppend(h.p, x);
    emitStoreVariable(h.p, nullptr);  // nothing without a symbol
    // Comparing the whole listing also covers the null store: had it appended anything, a second
    // entry would follow this one.
    EXPECT_EQ(h.listing(), "APPEND_LIST_ELSEWHERE 0");
}
