// The opcode set of compiled code: numbers, mnemonics, operand meaning and the change each
// operation makes to the value-stack and index-stack depth. The numbers are a stored format.
#pragma once
#include <cstdint>

enum cOpcodeNumber : int16_t {
    opEND = 0, opPAUSE, opREFRESH, opLINE_ALT, opLINE, opLOOP_MARK, opHIDE_ERROR, opSHOW_ERROR,
    opRESET_ERROR, opPUSH_ERRVAL, opWAIT, opBEEP, opPUSH_CONST, opPUSH_VAR, opPUSH_ELEMENT,
    opPUSH_REF, opPUSH_NONE, opASSIGN, opASSIGN_WHERE, opASSIGN_ELSEWHERE, opASSIGN_LIST,
    opASSIGN_LIST_WHERE, opASSIGN_LIST_ELSEWHERE, opASSIGN_ELEMENT, opASSIGN_ELEMENT_WHERE,
    opASSIGN_ELEMENT_ELSEWHERE, opASSIGN_ELEMENT_LIST, opASSIGN_ELEMENT_LIST_WHERE,
    opASSIGN_ELEMENT_LIST_ELSEWHERE, opBUILD_BLOCK, opBUILD_ROW, opPARAMS, opAPPEND,
    opAPPEND_WHERE, opAPPEND_ELSEWHERE, opAPPEND_LIST, opAPPEND_LIST_WHERE,
    opAPPEND_LIST_ELSEWHERE, opAPPEND_ELEMENT, opAPPEND_ELEMENT_WHERE, opAPPEND_ELEMENT_ELSEWHERE,
    opAPPEND_ELEMENT_LIST, opAPPEND_ELEMENT_LIST_WHERE, opAPPEND_ELEMENT_LIST_ELSEWHERE, opSHAPE,
    opSHAPE_VECTOR, opSHAPE_MATRIX, opOUTER_ENTER, opOUTER_LEAVE, opDECLARE_ARRAY,
    opDECLARE_VECTOR, opDECLARE_MATRIX, opMAKE_INDEX, opLIST, opJUMP, opJUMP_IF_FALSE,
    opJUMP_IF_TRUE, opROUTE_FROM, opROUTE_TO, opSPARE_59, opCALL, opRETURN_VALUE, opRETURN,
    opDISCARD,
    opADD = 64, opSUB, opMUL, opDIV, opMOD, opPOW, opFACTORIAL, opNEGATE, opCONCAT, opOUTER_ADD,
    opOUTER_SUB, opOUTER_MUL, opOUTER_DIV, opOUTER_POW, opADD_ASSIGN, opSUB_ASSIGN, opMUL_ASSIGN,
    opDIV_ASSIGN, opCONCAT_ASSIGN, opADD_ASSIGN_ELEMENT, opSUB_ASSIGN_ELEMENT,
    opMUL_ASSIGN_ELEMENT, opDIV_ASSIGN_ELEMENT, opCONCAT_ASSIGN_ELEMENT, opGT, opLT, opGE, opLE,
    opEQ, opNE, opCASE_VALUE, opIN, opAND, opXOR, opOR, opNOT, opRANGE, opRANGE_STEP,
    opRANGE_LEN,
    opFILE_OPEN = 103, opBINFILE_OPEN, opFILE_CLOSE, opFILE_SIZE, opFILE_SEEK, opFILE_POS,
    opFILE_EOF, opFILE_EXISTS, opFILE_DELETE, opINPUT, opPRINT, opPRINTLN, opPRINTPG, opGRAPH,
    opTABLE, opINPUT_SEEK, opREAD_INPUT, opREADTAB_INPUT, opREADLN_INPUT, opREAD_FILE,
    opREADTAB_FILE, opREADLN_FILE, opWRITE_FILE, opWRITETAB_FILE, opWRITELN_FILE, opOUT_WIDTH,
    opOUT_PREC, opOUT_FORMAT, opOUT_ZERO, opFIRST_INDEX, opCLEAR_ALL, opCLEAR, opFREE,
    opPUSH_TRUE = 136, opPUSH_FALSE, opPUSH_PI, opPUSH_E, opPUSH_MAXNUM, opPUSH_DOLLAR, opDIM,
    opLENGTH, opMAX, opMIN, opINDEX, opLOCMAX, opLOCMIN, opSORT, opSUM, opPRODUCT, opMEAN,
    opSTDEV, opVAR,
    opABS = 155, opABS2, opARG, opREAL, opIMAG, opCONJ, opSIGN, opROUND, opFLOOR, opCEIL, opTRUNC,
    opSQRT, opLOG, opLOG10, opSIN, opCOS, opTAN, opCOT, opASIN, opACOS, opATAN, opATAN2, opACOT,
    opSINH, opCOSH, opTANH, opCOTH, opASINH, opACOSH, opATANH, opACOTH, opSEC, opCSC, opSECH,
    opCSCH, opEXP, opRAND,
    opRANDOMIZE = 192, opRANDOMIZE_SEED, opERF, opGAMMA, opGAMMALN, opBESSJ, opBESSY, opBESSI,
    opBESSK, opLINTERP, opSPARE_202, opINTERP, opSPARE_204, opFITLINE, opFITCHEBY, opFITPOLY,
    opFITBASIS, opPOLY, opSHIFFT, opSHIFFT2, opSHIFFT_STMT, opSHIFFT2_STMT, opFFT, opIFFT, opFFT2,
    opIFFT2, opFFT_STMT, opIFFT_STMT, opFFT2_STMT, opIFFT2_STMT, opAROOT, opROOT, opAINTEG,
    opINTEG, opADEFINT, opDEFINT, opADERIV, opDERIV, opTRANSPOSE, opDET, opINV, opTRACE, opIDENT,
    opSPARE_235, opSPARE_236, opLINSOL, opLINSOLSVD, opSVD, opPACKCOMPLEX, opUNPACKCOMPLEX,
    opHFDI, opSTRLEN, opSTRUPPER, opSTRLOWER, opSTRPOS, opSTRSUB, opSTRINS, opSTRDEL,
    opSTRTONUM, opNUMTOSTR, opMESSAGE, opWMESSAGE, opSMESSAGE, opYNMESSAGE, opYNCMESSAGE,
    opOCMESSAGE, opODD, opEVEN, opBITMAP, opMENU, opFOPENDLG, opFSAVEDLG, opCLOCK, opTIME,
    opDIRECTORY, opFORMAL_BEGIN, opFORMAL_END, opLABEL, opREPORT, opDRAFT,
};

constexpr int opcodeCount = 272;

// What the operand of an operation names.
enum class cOperandKind : uint8_t {
    none,        // always 0
    slot,        // a variable of the function (or of the main program between 47 and 48)
    constant,    // an entry of the module's constant pool
    function,    // a function number of the module (main program 0)
    label,       // a label of the function
    formal,      // a formal expression of the function
    count,       // values, items, subscripts or arguments taken from the value stack
    line,        // 0-based source line
    form,        // a selector between the forms of one operation
    value,       // a setting stored as written (OUTWIDTH, OUTPREC, OUTFORMAT, OUTZERO, FIRSTINDEX)
};

// How an operation changes the simulated value-stack depth.
enum class cDepthRule : uint8_t {
    fixed,      // always `delta`
    byForm,     // `delta` for operand 0, `deltaOther` for any other operand
    popCount,   // minus the operand, then plus `delta`
    call,       // minus the callee's argument count, then plus one
    pushVar,    // plus one, plus the callee's parameter count when the variable is a function argument
    unused,     // never emitted
};

struct cOpcodeInfo {
    const char* mnemonic;
    cOperandKind operand;
    cDepthRule rule;
    int8_t delta;
    int8_t deltaOther;
    int8_t indexDelta;   // change of the index-stack depth
};

// The table entry of an opcode 0..271; null outside that range.
const cOpcodeInfo* opcodeInfo(int opcode);
// The mnemonic, or "?" outside the range.
const char* opcodeName(int opcode);
// Value-stack depth change of one operation. `callArgs` is the argument count of a CALL's callee,
// or the parameter count added when PUSH_VAR pushes a function argument.
int opcodeDepthChange(int opcode, int operand, int callArgs = 0);
int opcodeIndexDepthChange(int opcode);
// The opcodes that the loop never executes: compile-time markers and the unused number.
inline bool isNeverExecuted(int opcode) { return opcode == opSPARE_59 || opcode == opFORMAL_BEGIN || opcode == opLABEL; }
