// One named emitter per construct, as the grammar actions call them. Each is a thin wrapper over
// the one table-driven emitter (cParser::emitOp / emitSymbolOp): the opcode table gives the
// simulated depth change, so a wrapper only picks the opcode and the operand. Call them in the
// first pass only, as every emitter.
#pragma once
#include <string>

#include "compiler/parser.h"
#include "interp/opcodes.h"

namespace emitters {

// The emitters named in the opcode table, one per kind of operand.
#define CAV_EMITTER_plain(name, opcode) \
    inline void name(cParser& p) { p.emitOp(opcode); }
// The operand is a count of values or items taken from the stack.
#define CAV_EMITTER_count(name, opcode) \
    inline void name(cParser& p, int32_t n) { p.emitOp(opcode, n); }
// A form selector (0 or 1, or a flag the caller passes).
#define CAV_EMITTER_form(name, opcode) \
    inline void name(cParser& p, int form) { p.emitOp(opcode, form); }
// The built-ins of formal expressions carry the number of their own formula.
#define CAV_EMITTER_formula(name, opcode) \
    inline void name(cParser& p, int32_t formula) { p.emitOp(opcode, formula); }
// Jumps and labels by label number.
#define CAV_EMITTER_label(name, opcode) \
    inline void name(cParser& p, int32_t label) { p.emitOp(opcode, label); }
// One variable: the operand is its slot, bracketed for a main-program variable reached from a
// function; nothing without a symbol.
#define CAV_EMITTER_symbol(name, opcode) \
    inline void name(cParser& p, const cSymbol* s) { p.emitSymbolOp(opcode, s); }
// Stores and appends: the plain, WHERE or ELSE-WHERE opcode of their group.
#define CAV_EMITTER_store(name, opcode) \
    inline void name(cParser& p, const cSymbol* s) { p.emitSymbolOp(p.whereVariant(opcode), s); }
#define CAV_EMITTER_no(name, opcode)
#define CAV_OPCODE(number, name, operand, rule, delta, deltaOther, indexDelta, handler, emitterKind, emitter, ...) \
    CAV_EMITTER_##emitterKind(emitter, op##name)
#include "interp/opcodes.def"
#undef CAV_OPCODE
#undef CAV_EMITTER_plain
#undef CAV_EMITTER_count
#undef CAV_EMITTER_form
#undef CAV_EMITTER_formula
#undef CAV_EMITTER_label
#undef CAV_EMITTER_symbol
#undef CAV_EMITTER_store
#undef CAV_EMITTER_no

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
