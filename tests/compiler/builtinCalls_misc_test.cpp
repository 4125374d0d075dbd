/*
 * Checks the compiler actions for matrix, string, conversion, message box, menu, file dialog and
 * clock functions, using rules between 527 and 561. One table goes through checkRow for the
 * emitted code and the result descriptor. The other runs an ActionCall per row and compares the
 * complete message list. No source text is parsed, so a row depends only on its rule number and
 * argument descriptors.
 */
#include <gtest/gtest.h>

#include "compiler/actionFixture.h"
#include "compiler/builtinCallsHarness.h"

namespace {

// Every production with an argument list: opcode, operand, depth change and result.
TEST(BuiltinCallsMisc, EveryProduction) {
    // The Complex matrix shows which functions keep the argument's type: TRANSPOSE returns 7 with
    // rank 2, DET returns 7 with rank 0, and PACKCOMPLEX turns 7 into 5. UNPACKCOMPLEX goes the
    // other way, from a Real vector to type 7.
    const cExprDesc m = desc(7, 2), v = desc(5, 1), s = desc(2, 0), n = desc(4, 0);
    // Depth change is one result minus the number of arguments: __HFDI takes seven and gives -6,
    // while CLOCK and TIME take none and give +1. Both STRSUB rules share an opcode, and operand 1
    // marks the form with a length. The YN, YNC and OC message functions carry operand 1 here; the
    // same names used as statements carry 0.
    const BuiltinRow rows[] = {
        {"TRANSPOSE", 527, opTRANSPOSE, 0, 0, {m}, 7, 2},
        {"DET", 528, opDET, 0, 0, {m}, 7, 0},
        {"INV", 529, opINV, 0, 0, {m}, 7, 2},
        {"TRACE", 530, opTRACE, 0, 0, {m}, 7, 0},
        {"IDENT", 531, opIDENT, 0, 0, {n}, 5, 2},
        {"LINSOL", 532, opLINSOL, 0, -1, {m, v}, 5, 1},
        {"LINSOLSVD", 533, opLINSOLSVD, 0, -1, {m, v}, 5, 1},
        {"SVD", 534, opSVD, 0, 0, {m}, 7, 2},
        {"PACKCOMPLEX", 535, opPACKCOMPLEX, 0, 0, {m}, 5, 2},
        {"UNPACKCOMPLEX", 536, opUNPACKCOMPLEX, 0, 0, {v}, 7, 1},
        {"STRLEN", 537, opSTRLEN, 0, 0, {desc(2, 1)}, 4, 1},
        {"STRUPPER", 538, opSTRUPPER, 0, 0, {s}, 2, 0},
        {"STRLOWER", 539, opSTRLOWER, 0, 0, {s}, 2, 0},
        {"STRPOS", 540, opSTRPOS, 0, -1, {s, s}, 4, 0},
        {"STRSUB(s, i)", 541, opSTRSUB, 0, -1, {s, n}, 2, 0},
        {"STRSUB(s, i, k)", 542, opSTRSUB, 1, -2, {s, n, n}, 2, 0},
        {"STRTONUM", 543, opSTRTONUM, 0, 0, {s}, 4, 0},
        {"NUMTOSTR", 544, opNUMTOSTR, 0, 0, {v}, 2, 1},
        {"__HFDI", 550, opHFDI, 0, -6, {desc(5, 2), n, n, v, v, v, v}, 7, 2},
        {"YNMESSAGE", 551, opYNMESSAGE, 1, -1, {s, s}, 4, 0},
        {"YNCMESSAGE", 552, opYNCMESSAGE, 1, -1, {s, s}, 4, 0},
        {"OCMESSAGE", 553, opOCMESSAGE, 1, -1, {s, s}, 4, 0},
        {"ODD", 554, opODD, 0, 0, {v}, 3, 1},
        {"EVEN", 555, opEVEN, 0, 0, {v}, 3, 1},
        {"BITMAP", 556, opBITMAP, 0, 0, {s}, 5, 2},
        {"MENU", 557, opMENU, 0, -2, {n, n, desc(2, 1)}, 4, 0},
        {"FOPENDLG", 558, opFOPENDLG, 0, -2, {s, s, desc(2, 2)}, 2, 0},
        {"FSAVEDLG", 559, opFSAVEDLG, 0, -2, {s, s, desc(2, 2)}, 2, 0},
        {"CLOCK", 560, opCLOCK, 0, 1, {}, 4, 0},
        {"TIME", 561, opTIME, 0, 1, {}, 2, 0},
        {"EOF(INPUT)", 548, opFILE_EOF, -1, 1, {}, 3, 0},
    };
    for (const auto& r : rows) checkRow(r);
}

// Unknown rank passes, as INV with rank -1 shows. LINSOL accepts Complex arguments where LINSOLSVD
// warns. Message texts don't always use the rule's name: FOPENDLG reports as FILEOPEN and FSAVEDLG
// as FILESAVEAS. For __HFDI the number in the text counts arguments from 1.
TEST(BuiltinCallsMisc, Warnings) {
    const cExprDesc n = desc(5, 0), v = desc(5, 1);
    const struct {
        int rule;
        std::vector<cExprDesc> args;
        Messages expected;
    } cases[] = {
        {528, {v}, {"2003 Det - Argument must be 2-dimensional"}},
        {530, {n}, {"2003 Trace - Argument must be 2-dimensional"}},
        {529, {desc(5, -1)}, {}},
        {531, {v}, {"2015 Expecting a scalar (1)"}},
        {556, {desc(2, 1)}, {"2015 Expecting a scalar (1)"}},
        {532, {v, v}, {"2026 LinSol - First argument must be 2-dimensional"}},
        {532, {desc(7, 2), desc(7, 1)}, {}},
        {533, {desc(7, 2), v}, {"2035 LinSolSvd - Argument seems to be Complex (must be Real)"}},
        {534, {v}, {"2003 Svd - Argument must be 2-dimensional"}},
        {535, {desc(5, 1)}, {"2038 PackComplex - Argument must be a Complex array"}},
        {536, {desc(7, 1)}, {"2039 UnPackComplex - Argument must be a Real array"}},
        {551, {v, n}, {"2015 Message title cannot be an array"}},
        {553, {n, v}, {"2015 Message text cannot be an array"}},
        {554, {desc(7, 0)}, {"2035 ODD - Argument seems to be Complex (must be Real)"}},
        {555, {desc(6, 0)}, {"2035 EVEN - Argument seems to be Complex (must be Real)"}},
        {557, {n, n, desc(2, 2)}, {"2002 MENU - Argument 3 must be 1-dimensional"}},
        {557, {n, n, desc(2, 0)}, {}},
        {558, {n, n, desc(2, 1)}, {"2002 FILEOPEN - Argument 3 must be 2-dimensional"}},
        {559, {v, n, desc(2, 2)}, {"2015 FILESAVEAS - Argument 1 must be a scalar"}},
        {550, {desc(5, 2), n, desc(7, 0), v, v, v, v}, {"2035 HFDI - Argument 3 seems to be Complex (must be Real)"}},
        {550, {desc(5, 2), n, n, v, v, v, desc(5, 2)}, {"2002 HFDI - Argument 7 must be 1-dimensional"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        ActionCall call(c.rule, c.args);
        // Whole lists are compared, so an additional message fails a row just as a missing one
        // does.
        EXPECT_EQ(call.messages, c.expected);
    }
}

}  // namespace
