// One named emitter per construct, as the grammar actions call them. Each is a thin wrapper over
// the one table-driven emitter (cParser::emitOp / emitSymbolOp): the opcode table gives the
// simulated depth change, so a wrapper only picks the opcode and the operand. Call them in the
// first pass only, as every emitter.
#pragma once
#include <string>

#include "compiler/parser.h"
#include "interp/opcodes.h"

namespace emitters {

// Operations without an operand.
#define CAV_PLAIN_EMITTER(name, opcode) \
    inline void name(cParser& p) { p.emitOp(opcode); }
CAV_PLAIN_EMITTER(emitArcCosine, opACOS)
CAV_PLAIN_EMITTER(emitArcCotangent, opACOT)
CAV_PLAIN_EMITTER(emitArcSine, opASIN)
CAV_PLAIN_EMITTER(emitArcTangent2, opATAN2)
CAV_PLAIN_EMITTER(emitArcTangent, opATAN)
CAV_PLAIN_EMITTER(emitArrayDerivative, opADERIV)
CAV_PLAIN_EMITTER(emitArrayIntegral, opAINTEG)
CAV_PLAIN_EMITTER(emitArrayRoot, opAROOT)
CAV_PLAIN_EMITTER(emitBesselI, opBESSI)
CAV_PLAIN_EMITTER(emitBesselJ, opBESSJ)
CAV_PLAIN_EMITTER(emitBesselK, opBESSK)
CAV_PLAIN_EMITTER(emitBesselY, opBESSY)
CAV_PLAIN_EMITTER(emitBitmap, opBITMAP)
CAV_PLAIN_EMITTER(emitCaseCompare, opCASE_VALUE)
CAV_PLAIN_EMITTER(emitClearDraft, opCLEAR_ALL)
CAV_PLAIN_EMITTER(emitClock, opCLOCK)
CAV_PLAIN_EMITTER(emitCosecant, opCSC)
CAV_PLAIN_EMITTER(emitCosine, opCOS)
CAV_PLAIN_EMITTER(emitCotangent, opCOT)
CAV_PLAIN_EMITTER(emitDecimalLogarithm, opLOG10)
CAV_PLAIN_EMITTER(emitDeterminant, opDET)
CAV_PLAIN_EMITTER(emitDimensionCount, opDIM)
CAV_PLAIN_EMITTER(emitLength, opLENGTH)
CAV_PLAIN_EMITTER(emitMaximum, opMAX)
CAV_PLAIN_EMITTER(emitMinimum, opMIN)
CAV_PLAIN_EMITTER(emitLocationOfMaximum, opLOCMAX)
CAV_PLAIN_EMITTER(emitLocationOfMinimum, opLOCMIN)
CAV_PLAIN_EMITTER(emitSort, opSORT)
CAV_PLAIN_EMITTER(emitAbsoluteValue, opABS)
CAV_PLAIN_EMITTER(emitSquaredMagnitude, opABS2)
CAV_PLAIN_EMITTER(emitComplexArgument, opARG)
CAV_PLAIN_EMITTER(emitRealPart, opREAL)
CAV_PLAIN_EMITTER(emitImaginaryPart, opIMAG)
CAV_PLAIN_EMITTER(emitConjugate, opCONJ)
CAV_PLAIN_EMITTER(emitSign, opSIGN)
CAV_PLAIN_EMITTER(emitErrorFunction, opERF)
CAV_PLAIN_EMITTER(emitEven, opEVEN)
CAV_PLAIN_EMITTER(emitExponential, opEXP)
CAV_PLAIN_EMITTER(emitFileOpenDialog, opFOPENDLG)
CAV_PLAIN_EMITTER(emitFileSaveDialog, opFSAVEDLG)
CAV_PLAIN_EMITTER(emitFitBasis, opFITBASIS)
CAV_PLAIN_EMITTER(emitFitChebyshev, opFITCHEBY)
CAV_PLAIN_EMITTER(emitFitLine, opFITLINE)
CAV_PLAIN_EMITTER(emitFitPolynomial, opFITPOLY)
CAV_PLAIN_EMITTER(emitForToTest, opGT)
CAV_PLAIN_EMITTER(emitForDowntoTest, opLT)
CAV_PLAIN_EMITTER(emitGamma, opGAMMA)
CAV_PLAIN_EMITTER(emitHfdi, opHFDI)
CAV_PLAIN_EMITTER(emitHyperbolicCosecant, opCSCH)
CAV_PLAIN_EMITTER(emitHyperbolicCosine, opCOSH)
CAV_PLAIN_EMITTER(emitHyperbolicCotangent, opCOTH)
CAV_PLAIN_EMITTER(emitHyperbolicSecant, opSECH)
CAV_PLAIN_EMITTER(emitHyperbolicSine, opSINH)
CAV_PLAIN_EMITTER(emitHyperbolicTangent, opTANH)
CAV_PLAIN_EMITTER(emitIdentity, opIDENT)
CAV_PLAIN_EMITTER(emitInverse, opINV)
CAV_PLAIN_EMITTER(emitInverseHyperbolicCosine, opACOSH)
CAV_PLAIN_EMITTER(emitInverseHyperbolicCotangent, opACOTH)
CAV_PLAIN_EMITTER(emitInverseHyperbolicSine, opASINH)
CAV_PLAIN_EMITTER(emitInverseHyperbolicTangent, opATANH)
CAV_PLAIN_EMITTER(emitLinearInterpolation, opLINTERP)
CAV_PLAIN_EMITTER(emitLinearSolve, opLINSOL)
CAV_PLAIN_EMITTER(emitLinearSolveSvd, opLINSOLSVD)
CAV_PLAIN_EMITTER(emitLogarithm, opLOG)
CAV_PLAIN_EMITTER(emitLogGamma, opGAMMALN)
CAV_PLAIN_EMITTER(emitMenu, opMENU)
CAV_PLAIN_EMITTER(emitNumberToString, opNUMTOSTR)
CAV_PLAIN_EMITTER(emitOdd, opODD)
CAV_PLAIN_EMITTER(emitPolynomial, opPOLY)
CAV_PLAIN_EMITTER(emitPopValue, opDISCARD)
CAV_PLAIN_EMITTER(emitPosInput, opINPUT_SEEK)
CAV_PLAIN_EMITTER(emitPushEmpty, opPUSH_NONE)
CAV_PLAIN_EMITTER(emitRandom, opRAND)
CAV_PLAIN_EMITTER(emitRange, opRANGE)
CAV_PLAIN_EMITTER(emitRangeBy, opRANGE_STEP)
CAV_PLAIN_EMITTER(emitRangeLen, opRANGE_LEN)
CAV_PLAIN_EMITTER(emitSecant, opSEC)
CAV_PLAIN_EMITTER(emitShiftFft2, opSHIFFT2)
CAV_PLAIN_EMITTER(emitShiftFft, opSHIFFT)
CAV_PLAIN_EMITTER(emitSine, opSIN)
CAV_PLAIN_EMITTER(emitSlicePoint, opLOOP_MARK)
CAV_PLAIN_EMITTER(emitSplineInterpolation, opINTERP)
CAV_PLAIN_EMITTER(emitSquareRoot, opSQRT)
CAV_PLAIN_EMITTER(emitStringLength, opSTRLEN)
CAV_PLAIN_EMITTER(emitStringLower, opSTRLOWER)
CAV_PLAIN_EMITTER(emitStringPosition, opSTRPOS)
CAV_PLAIN_EMITTER(emitStringToNumber, opSTRTONUM)
CAV_PLAIN_EMITTER(emitStringUpper, opSTRUPPER)
CAV_PLAIN_EMITTER(emitSvd, opSVD)
CAV_PLAIN_EMITTER(emitTangent, opTAN)
CAV_PLAIN_EMITTER(emitTime, opTIME)
CAV_PLAIN_EMITTER(emitTrace, opTRACE)
CAV_PLAIN_EMITTER(emitTranspose, opTRANSPOSE)
CAV_PLAIN_EMITTER(emitWait, opWAIT)
CAV_PLAIN_EMITTER(emitRefresh, opREFRESH)
CAV_PLAIN_EMITTER(emitBeep, opBEEP)
CAV_PLAIN_EMITTER(emitPause, opPAUSE)
CAV_PLAIN_EMITTER(emitStop, opEND)
CAV_PLAIN_EMITTER(emitResetError, opRESET_ERROR)
CAV_PLAIN_EMITTER(emitHideError, opHIDE_ERROR)
CAV_PLAIN_EMITTER(emitShowError, opSHOW_ERROR)
CAV_PLAIN_EMITTER(emitShowReport, opREPORT)
CAV_PLAIN_EMITTER(emitShowDraft, opDRAFT)
#undef CAV_PLAIN_EMITTER

// Operations whose operand is a count of values or items taken from the stack.
#define CAV_COUNT_EMITTER(name, opcode) \
    inline void name(cParser& p, int32_t n) { p.emitOp(opcode, n); }
CAV_COUNT_EMITTER(emitBlockRow, opBUILD_ROW)
CAV_COUNT_EMITTER(emitBlockLiteral, opBUILD_BLOCK)
CAV_COUNT_EMITTER(emitInput, opINPUT)
CAV_COUNT_EMITTER(emitItemCount, opLIST)
CAV_COUNT_EMITTER(emitPrint, opPRINT)
CAV_COUNT_EMITTER(emitPrintLine, opPRINTLN)
CAV_COUNT_EMITTER(emitPrintPage, opPRINTPG)
CAV_COUNT_EMITTER(emitGraph, opGRAPH)
CAV_COUNT_EMITTER(emitTable, opTABLE)
CAV_COUNT_EMITTER(emitClearVariables, opCLEAR)
CAV_COUNT_EMITTER(emitFreeVariables, opFREE)
CAV_COUNT_EMITTER(emitSubscripts, opMAKE_INDEX)
#undef CAV_COUNT_EMITTER

// Operations with a form selector (0 or 1, or a flag the caller passes).
#define CAV_FORM_EMITTER(name, opcode) \
    inline void name(cParser& p, int form) { p.emitOp(opcode, form); }
CAV_FORM_EMITTER(emitArrayDefiniteIntegral, opADEFINT)
CAV_FORM_EMITTER(emitFft, opFFT)
CAV_FORM_EMITTER(emitInverseFft, opIFFT)
CAV_FORM_EMITTER(emitFft2, opFFT2)
CAV_FORM_EMITTER(emitInverseFft2, opIFFT2)
CAV_FORM_EMITTER(emitIndexOf, opINDEX)
CAV_FORM_EMITTER(emitPackComplex, opPACKCOMPLEX)
CAV_FORM_EMITTER(emitUnpackComplex, opUNPACKCOMPLEX)
CAV_FORM_EMITTER(emitSubstring, opSTRSUB)
CAV_FORM_EMITTER(emitSum, opSUM)
CAV_FORM_EMITTER(emitProduct, opPRODUCT)
CAV_FORM_EMITTER(emitMean, opMEAN)
CAV_FORM_EMITTER(emitStandardDeviation, opSTDEV)
CAV_FORM_EMITTER(emitVariance, opVAR)
CAV_FORM_EMITTER(emitRound, opROUND)
CAV_FORM_EMITTER(emitFloor, opFLOOR)
CAV_FORM_EMITTER(emitCeiling, opCEIL)
CAV_FORM_EMITTER(emitTruncate, opTRUNC)
CAV_FORM_EMITTER(emitOutputFormat, opOUT_FORMAT)
#undef CAV_FORM_EMITTER

// The built-ins of formal expressions carry the number of their own formula.
#define CAV_FORMULA_EMITTER(name, opcode) \
    inline void name(cParser& p, int32_t formula) { p.emitOp(opcode, formula); }
CAV_FORMULA_EMITTER(emitRoot, opROOT)
CAV_FORMULA_EMITTER(emitIntegral, opINTEG)
CAV_FORMULA_EMITTER(emitDefiniteIntegral, opDEFINT)
CAV_FORMULA_EMITTER(emitDerivative, opDERIV)
#undef CAV_FORMULA_EMITTER

// Jumps and labels by label number.
#define CAV_LABEL_EMITTER(name, opcode) \
    inline void name(cParser& p, int32_t label) { p.emitOp(opcode, label); }
CAV_LABEL_EMITTER(emitJump, opJUMP)
CAV_LABEL_EMITTER(emitJumpIfFalse, opJUMP_IF_FALSE)
CAV_LABEL_EMITTER(emitJumpIfTrue, opJUMP_IF_TRUE)
CAV_LABEL_EMITTER(emitLabel, opLABEL)
#undef CAV_LABEL_EMITTER

// Operations on one variable: the operand is its slot, bracketed for a main-program variable
// reached from a function; nothing without a symbol.
#define CAV_SYMBOL_EMITTER(name, opcode) \
    inline void name(cParser& p, const cSymbol* s) { p.emitSymbolOp(opcode, s); }
CAV_SYMBOL_EMITTER(emitAddAssign, opADD_ASSIGN)
CAV_SYMBOL_EMITTER(emitSubtractAssign, opSUB_ASSIGN)
CAV_SYMBOL_EMITTER(emitMultiplyAssign, opMUL_ASSIGN)
CAV_SYMBOL_EMITTER(emitDivideAssign, opDIV_ASSIGN)
CAV_SYMBOL_EMITTER(emitAppendAssign, opCONCAT_ASSIGN)
CAV_SYMBOL_EMITTER(emitAddAssignIndexed, opADD_ASSIGN_ELEMENT)
CAV_SYMBOL_EMITTER(emitSubtractAssignIndexed, opSUB_ASSIGN_ELEMENT)
CAV_SYMBOL_EMITTER(emitMultiplyAssignIndexed, opMUL_ASSIGN_ELEMENT)
CAV_SYMBOL_EMITTER(emitDivideAssignIndexed, opDIV_ASSIGN_ELEMENT)
CAV_SYMBOL_EMITTER(emitAppendAssignIndexed, opCONCAT_ASSIGN_ELEMENT)
CAV_SYMBOL_EMITTER(emitArrayDeclaration, opDECLARE_ARRAY)
CAV_SYMBOL_EMITTER(emitVectorDeclaration, opDECLARE_VECTOR)
CAV_SYMBOL_EMITTER(emitMatrixDeclaration, opDECLARE_MATRIX)
CAV_SYMBOL_EMITTER(emitFileDeclaration, opFILE_OPEN)
CAV_SYMBOL_EMITTER(emitBinFileDeclaration, opBINFILE_OPEN)
CAV_SYMBOL_EMITTER(emitClose, opFILE_CLOSE)
CAV_SYMBOL_EMITTER(emitDelete, opFILE_DELETE)
CAV_SYMBOL_EMITTER(emitPosFile, opFILE_SEEK)
CAV_SYMBOL_EMITTER(emitFileSize, opFILE_SIZE)
CAV_SYMBOL_EMITTER(emitFilePosition, opFILE_POS)
CAV_SYMBOL_EMITTER(emitFileExists, opFILE_EXISTS)
CAV_SYMBOL_EMITTER(emitPushCopy, opPUSH_REF)
CAV_SYMBOL_EMITTER(emitPushIndexedVariable, opPUSH_ELEMENT)
#undef CAV_SYMBOL_EMITTER

// Stores and appends: the plain, WHERE or ELSE-WHERE opcode of their group.
#define CAV_STORE_EMITTER(name, opcode) \
    inline void name(cParser& p, const cSymbol* s) { p.emitSymbolOp(p.whereVariant(opcode), s); }
CAV_STORE_EMITTER(emitStoreVariable, opASSIGN)
CAV_STORE_EMITTER(emitListAssignment, opASSIGN_LIST)
CAV_STORE_EMITTER(emitIndexedAssignment, opASSIGN_ELEMENT)
CAV_STORE_EMITTER(emitIndexedListAssignment, opASSIGN_ELEMENT_LIST)
CAV_STORE_EMITTER(emitAppend, opAPPEND)
CAV_STORE_EMITTER(emitListAppend, opAPPEND_LIST)
CAV_STORE_EMITTER(emitIndexedAppend, opAPPEND_ELEMENT)
CAV_STORE_EMITTER(emitIndexedListAppend, opAPPEND_ELEMENT_LIST)
#undef CAV_STORE_EMITTER

// The rest differ in what they read from their arguments.
inline void emitPushVariable(cParser& p, const cSymbol* s) { p.emitPushSymbol(s); }
inline void emitDefaultInputPrompt(cParser& p, const cSymbol* s) { p.emitDefaultPrompt(s); }
inline void emitLineMarker(cParser& p) { p.emitLineMark(); }
inline cOpcode* setLineMarkerLine(cParser& p, int mode) { return p.setLastLineMarker(mode); }
inline void emitReturnValue(cParser& p) { p.emitReturn(1); }

// FILEEOF of a file variable, or of the input source (no symbol: operand -1).
inline void emitEndOfFile(cParser& p, const cSymbol* s) {
    if (s) p.emitSymbolOp(opFILE_EOF, s);
    else p.emitOp(opFILE_EOF, -1);
}

// SHAPE, VECTOR and MATRIX fills: form 0, 1 or 2.
inline void emitFillDeclaration(cParser& p, const cSymbol* s, int form) {
    p.emitSymbolOp(form == 1 ? opSHAPE_VECTOR : form == 2 ? opSHAPE_MATRIX : opSHAPE, s);
}

// READ, READTAB, READLN (mode 0, 1, 2) from a file variable or from the input file.
inline void emitReadFile(cParser& p, const cSymbol* s, int mode) {
    p.emitSymbolOp(mode == 1 ? opREADTAB_FILE : mode == 2 ? opREADLN_FILE : opREAD_FILE, s);
}
inline void emitWriteFile(cParser& p, const cSymbol* s, int mode) {
    p.emitSymbolOp(mode == 1 ? opWRITETAB_FILE : mode == 2 ? opWRITELN_FILE : opWRITE_FILE, s);
}
inline void emitReadInput(cParser& p, int mode) {
    p.emitOp(mode == 1 ? opREADTAB_INPUT : mode == 2 ? opREADLN_INPUT : opREAD_INPUT);
}

// ROUTE statements: both name a function by number, binding it like a call; the source of a
// route is opcode 58, its target 57.
inline void emitRouteSource(cParser& p, cSymbol*& function) {
    p.referenceFunction(function);
    if (function) p.emitOp(opROUTE_TO, function->index);
}
inline void emitRouteTarget(cParser& p, cSymbol*& function) {
    p.referenceFunction(function);
    if (function) p.emitOp(opROUTE_FROM, function->index);
}

// OUTWIDTH, OUTPREC, OUTZERO and FIRSTINDEX take the text of an integer literal.
inline void emitOutputWidth(cParser& p, const cSymbol* literal) {
    if (literal) p.emitSettingLiteral(opOUT_WIDTH, literal->name);
}
inline void emitOutputPrecision(cParser& p, const cSymbol* literal) {
    if (literal) p.emitSettingLiteral(opOUT_PREC, literal->name);
}
inline void emitOutputZero(cParser& p, const cSymbol* literal) {
    if (literal) p.emitSettingLiteral(opOUT_ZERO, literal->name);
}
inline void emitFirstIndex(cParser& p, const cSymbol* literal, int sign) {
    if (!literal || !literal->name) return;
    std::string text = sign < 0 ? std::string("-") + literal->name : std::string(literal->name);
    p.emitSettingLiteral(opFIRST_INDEX, text.c_str());
}

}  // namespace emitters
