/*
 * Pins the opcode tables: mnemonics, effects on the value and index stacks, and the set of
 * operations that must not be run. A walk over the numbers below opcodeCount checks that names are
 * distinct, and numbers outside that range must give null or a question mark. Hand-written rows
 * compare chosen entries with fixed values.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "interp/opcodes.h"

TEST(Opcodes, EveryNumberHasOneDistinctMnemonic) {
    std::set<std::string> names;
    for (int op = 0; op < opcodeCount; ++op) {
        ASSERT_NE(opcodeInfo(op), nullptr) << op;
        EXPECT_TRUE(names.insert(opcodeName(op)).second) << "duplicate mnemonic at " << op;
    }
    EXPECT_EQ(opcodeInfo(-1), nullptr);
    EXPECT_EQ(opcodeInfo(272), nullptr);
    EXPECT_STREQ(opcodeName(272), "?");
}

// Opcode numbers are written into stored modules, so they must not shift. An entry inserted or
// lost in the middle of the table shows up at the next landmark, and the checks on the enum tie
// its constants to the same numbers.
TEST(Opcodes, NumbersOfLandmarkMnemonics) {
    struct { int op; const char* name; } rows[] = {
        {0, "END"}, {4, "LINE"}, {5, "LOOP_MARK"}, {13, "PUSH_VAR"}, {30, "BUILD_ROW"},
        {52, "MAKE_INDEX"}, {53, "LIST"}, {59, "SPARE_59"}, {60, "CALL"}, {63, "DISCARD"},
        {64, "ADD"}, {88, "GT"}, {92, "EQ"}, {102, "RANGE_LEN"}, {103, "FILE_OPEN"},
        {135, "FREE"}, {136, "PUSH_TRUE"}, {146, "INDEX"}, {154, "VAR"}, {155, "ABS"},
        {191, "RAND"}, {192, "RANDOMIZE"}, {209, "POLY"}, {229, "DERIV"}, {230, "TRANSPOSE"},
        {242, "HFDI"}, {243, "STRLEN"}, {257, "OCMESSAGE"}, {266, "DIRECTORY"},
        {267, "FORMAL_BEGIN"}, {268, "FORMAL_END"}, {269, "LABEL"}, {270, "REPORT"}, {271, "DRAFT"},
    };
    for (auto& r : rows) EXPECT_STREQ(opcodeName(r.op), r.name) << r.op;
    EXPECT_EQ(int(opDRAFT), 271);
    EXPECT_EQ(int(opVAR), 154);
    EXPECT_EQ(int(opSTRLEN), 243);
}

TEST(Opcodes, DepthChangesFollowTheRunTimeEffects) {
    // depth is the net change of the value stack. opBUILD_ROW with 4 takes four entries and leaves
    // one, hence -3. For opCALL the operand 7 is the function number and callArgs counts: three
    // arguments out and one result in give -2, and no arguments give 1.
    struct { int op; int operand; int callArgs; int depth; } rows[] = {
        {opPUSH_CONST, 3, 0, 1}, {opASSIGN, 0, 0, -1}, {opPUSH_VAR, 2, 0, 1},
        {opPUSH_VAR, 2, 3, 4},                          // a function argument adds its parameters
        {opBUILD_ROW, 4, 0, -3}, {opBUILD_BLOCK, 2, 0, -1}, {opMAKE_INDEX, 3, 0, -3},
        {opLIST, 5, 0, -5}, {opPRINT, 2, 0, -2}, {opCALL, 7, 3, -2}, {opCALL, 7, 0, 1},
        {opRANGE, 0, 0, -1}, {opRANGE_STEP, 0, 0, -2}, {opINDEX, 1, 0, 0}, {opINDEX, 0, 0, -1},
        {opSUM, 0, 0, 0}, {opSUM, 1, 0, -1}, {opSTRSUB, 0, 0, -1}, {opSTRSUB, 1, 0, -2},
        {opSTRDEL, 1, 0, -3}, {opMESSAGE, 0, 0, -2}, {opMESSAGE, 1, 0, -1},
        {opPACKCOMPLEX, 0, 0, 0}, {opPACKCOMPLEX, 1, 0, -2},
        // Run-time effects where the emitter table once under- or over-counted.
        {opFITLINE, 0, 0, -2}, {opADEFINT, 0, 0, -1}, {opADEFINT, 1, 0, -3}, {opMENU, 0, 0, -2},
        {opFOPENDLG, 0, 0, -2}, {opFSAVEDLG, 0, 0, -2}, {opCLOCK, 0, 0, 1}, {opTIME, 0, 0, 1},
        {opINPUT_SEEK, 0, 0, -2}, {opHFDI, 0, 0, -6},
    };
    for (auto& r : rows)
        EXPECT_EQ(opcodeDepthChange(r.op, r.operand, r.callArgs), r.depth) << opcodeName(r.op) << " " << r.operand;
    EXPECT_EQ(opcodeIndexDepthChange(opPUSH_ELEMENT), -1);
    EXPECT_EQ(opcodeIndexDepthChange(opMAKE_INDEX), 1);
    EXPECT_EQ(opcodeIndexDepthChange(opCONCAT_ASSIGN_ELEMENT), -1);
    EXPECT_EQ(opcodeIndexDepthChange(opASSIGN), 0);
}

// Compile-time markers, the unused number and the append forms the compiler refuses.
TEST(Opcodes, NeverExecutedMarkers) {
    for (int op = 0; op < opcodeCount; ++op) {
        // opAPPEND_LIST lies inside the range but does run, so it is taken out. 268 is missing
        // from the check below because, unlike 267 and 269, it stays in the built code as the last
        // operation of a formula.
        const bool refusedAppend = (op >= opAPPEND_WHERE && op <= opAPPEND_ELEMENT_LIST_ELSEWHERE) &&
                                   op != opAPPEND_LIST;
        EXPECT_EQ(isNeverExecuted(op), op == 59 || op == 267 || op == 269 || refusedAppend) << op;
    }
    EXPECT_TRUE(isNeverExecuted(-1));
    EXPECT_TRUE(isNeverExecuted(opcodeCount));
}
