#include "interp/opcodes.h"

namespace {
using K = cOperandKind;
using R = cDepthRule;

constexpr cOpcodeInfo fx(const char* n, K k, int d, int idx = 0) { return {n, k, R::fixed, int8_t(d), int8_t(d), int8_t(idx)}; }
constexpr cOpcodeInfo form(const char* n, int d0, int dn) { return {n, K::form, R::byForm, int8_t(d0), int8_t(dn), 0}; }
constexpr cOpcodeInfo cnt(const char* n, int thenPush) { return {n, K::count, R::popCount, int8_t(thenPush), int8_t(thenPush), 0}; }
constexpr cOpcodeInfo un(const char* n) { return {n, K::none, R::unused, 0, 0, 0}; }

// Depth changes are the run-time effects of the operations, so that the depth the compiler
// records is enough for every valid program (the value stack is sized from it).
constexpr cOpcodeInfo table[opcodeCount] = {
    fx("END", K::none, 0), fx("PAUSE", K::none, 0), fx("REFRESH", K::none, 0),
    fx("LINE_ALT", K::line, 0), fx("LINE", K::line, 0), fx("LOOP_MARK", K::none, 0),
    fx("HIDE_ERROR", K::none, 0), fx("SHOW_ERROR", K::none, 0), fx("RESET_ERROR", K::none, 0),
    fx("PUSH_ERRVAL", K::none, 1), fx("WAIT", K::none, -1), fx("BEEP", K::none, 0),
    fx("PUSH_CONST", K::constant, 1),
    {"PUSH_VAR", K::slot, R::pushVar, 1, 1, 0},
    fx("PUSH_ELEMENT", K::slot, 1, -1), fx("PUSH_REF", K::slot, 1), fx("PUSH_NONE", K::none, 1),
    fx("ASSIGN", K::slot, -1), fx("ASSIGN_WHERE", K::slot, -1), fx("ASSIGN_ELSEWHERE", K::slot, -1),
    fx("ASSIGN_LIST", K::slot, 0), fx("ASSIGN_LIST_WHERE", K::slot, 0),
    fx("ASSIGN_LIST_ELSEWHERE", K::slot, 0),
    fx("ASSIGN_ELEMENT", K::slot, -1, -1), fx("ASSIGN_ELEMENT_WHERE", K::slot, -1, -1),
    fx("ASSIGN_ELEMENT_ELSEWHERE", K::slot, -1, -1), fx("ASSIGN_ELEMENT_LIST", K::slot, -1, -1),
    fx("ASSIGN_ELEMENT_LIST_WHERE", K::slot, -1, -1),
    fx("ASSIGN_ELEMENT_LIST_ELSEWHERE", K::slot, -1, -1),
    cnt("BUILD_BLOCK", 1), cnt("BUILD_ROW", 1), fx("PARAMS", K::count, 0),
    fx("APPEND", K::slot, 0), fx("APPEND_WHERE", K::slot, 0), fx("APPEND_ELSEWHERE", K::slot, 0),
    fx("APPEND_LIST", K::slot, 0), fx("APPEND_LIST_WHERE", K::slot, 0),
    fx("APPEND_LIST_ELSEWHERE", K::slot, 0),
    fx("APPEND_ELEMENT", K::slot, 0, -1), fx("APPEND_ELEMENT_WHERE", K::slot, 0, -1),
    fx("APPEND_ELEMENT_ELSEWHERE", K::slot, 0, -1), fx("APPEND_ELEMENT_LIST", K::slot, 0, -1),
    fx("APPEND_ELEMENT_LIST_WHERE", K::slot, 0, -1),
    fx("APPEND_ELEMENT_LIST_ELSEWHERE", K::slot, 0, -1),
    fx("SHAPE", K::slot, -1), fx("SHAPE_VECTOR", K::slot, -1), fx("SHAPE_MATRIX", K::slot, -1),
    fx("OUTER_ENTER", K::none, 0), fx("OUTER_LEAVE", K::none, 0),
    fx("DECLARE_ARRAY", K::slot, 0), fx("DECLARE_VECTOR", K::slot, 0),
    fx("DECLARE_MATRIX", K::slot, 0),
    {"MAKE_INDEX", K::count, R::popCount, 0, 0, 1},
    cnt("LIST", 0),
    fx("JUMP", K::label, 0), fx("JUMP_IF_FALSE", K::label, -1), fx("JUMP_IF_TRUE", K::label, -1),
    fx("ROUTE_FROM", K::function, 0), fx("ROUTE_TO", K::function, 0), un("SPARE_59"),
    {"CALL", K::function, R::call, 1, 1, 0},
    fx("RETURN_VALUE", K::none, -1), fx("RETURN", K::none, 0), fx("DISCARD", K::none, -1),
    // 64
    fx("ADD", K::none, -1), fx("SUB", K::none, -1), fx("MUL", K::none, -1), fx("DIV", K::none, -1),
    fx("MOD", K::none, -1), fx("POW", K::none, -1), fx("FACTORIAL", K::none, 0),
    fx("NEGATE", K::none, 0), fx("CONCAT", K::none, -1), fx("OUTER_ADD", K::none, -1),
    fx("OUTER_SUB", K::none, -1), fx("OUTER_MUL", K::none, -1), fx("OUTER_DIV", K::none, -1),
    fx("OUTER_POW", K::none, -1),
    fx("ADD_ASSIGN", K::slot, -1), fx("SUB_ASSIGN", K::slot, -1), fx("MUL_ASSIGN", K::slot, -1),
    fx("DIV_ASSIGN", K::slot, -1), fx("CONCAT_ASSIGN", K::slot, -1),
    fx("ADD_ASSIGN_ELEMENT", K::slot, -1, -1), fx("SUB_ASSIGN_ELEMENT", K::slot, -1, -1),
    fx("MUL_ASSIGN_ELEMENT", K::slot, -1, -1), fx("DIV_ASSIGN_ELEMENT", K::slot, -1, -1),
    fx("CONCAT_ASSIGN_ELEMENT", K::slot, -1, -1),
    fx("GT", K::none, -1), fx("LT", K::none, -1), fx("GE", K::none, -1), fx("LE", K::none, -1),
    fx("EQ", K::none, -1), fx("NE", K::none, -1), fx("CASE_VALUE", K::none, 0),
    fx("IN", K::none, -1), fx("AND", K::none, -1), fx("XOR", K::none, -1), fx("OR", K::none, -1),
    fx("NOT", K::none, 0), fx("RANGE", K::none, -1), fx("RANGE_STEP", K::none, -2),
    fx("RANGE_LEN", K::none, -2),
    // 103
    fx("FILE_OPEN", K::slot, -1), fx("BINFILE_OPEN", K::slot, -1), fx("FILE_CLOSE", K::slot, 0),
    fx("FILE_SIZE", K::slot, 1), fx("FILE_SEEK", K::slot, -1), fx("FILE_POS", K::slot, 1),
    fx("FILE_EOF", K::slot, 1), fx("FILE_EXISTS", K::slot, 1), fx("FILE_DELETE", K::slot, 0),
    cnt("INPUT", 0), cnt("PRINT", 0), cnt("PRINTLN", 0), cnt("PRINTPG", 0), cnt("GRAPH", 0),
    cnt("TABLE", 0), fx("INPUT_SEEK", K::none, -2), fx("READ_INPUT", K::none, 0),
    fx("READTAB_INPUT", K::none, 0), fx("READLN_INPUT", K::none, 0), fx("READ_FILE", K::slot, 0),
    fx("READTAB_FILE", K::slot, 0), fx("READLN_FILE", K::slot, 0), fx("WRITE_FILE", K::slot, 0),
    fx("WRITETAB_FILE", K::slot, 0), fx("WRITELN_FILE", K::slot, 0),
    fx("OUT_WIDTH", K::value, 0), fx("OUT_PREC", K::value, 0), fx("OUT_FORMAT", K::value, 0),
    fx("OUT_ZERO", K::value, 0), fx("FIRST_INDEX", K::value, 0), fx("CLEAR_ALL", K::none, 0),
    cnt("CLEAR", 0), cnt("FREE", 0),
    // 136
    fx("PUSH_TRUE", K::none, 1), fx("PUSH_FALSE", K::none, 1), fx("PUSH_PI", K::none, 1),
    fx("PUSH_E", K::none, 1), fx("PUSH_MAXNUM", K::none, 1), fx("PUSH_DOLLAR", K::none, 1),
    fx("DIM", K::none, 0), fx("LENGTH", K::none, 0), fx("MAX", K::none, 0), fx("MIN", K::none, 0),
    form("INDEX", -1, 0), fx("LOCMAX", K::none, 0), fx("LOCMIN", K::none, 0),
    fx("SORT", K::none, 0), form("SUM", 0, -1), form("PRODUCT", 0, -1), form("MEAN", 0, -1),
    form("STDEV", 0, -1), form("VAR", 0, -1),
    // 155
    fx("ABS", K::none, 0), fx("ABS2", K::none, 0), fx("ARG", K::none, 0), fx("REAL", K::none, 0),
    fx("IMAG", K::none, 0), fx("CONJ", K::none, 0), fx("SIGN", K::none, 0),
    form("ROUND", 0, -1), form("FLOOR", 0, -1), form("CEIL", 0, -1), form("TRUNC", 0, -1),
    fx("SQRT", K::none, 0), fx("LOG", K::none, 0), fx("LOG10", K::none, 0), fx("SIN", K::none, 0),
    fx("COS", K::none, 0), fx("TAN", K::none, 0), fx("COT", K::none, 0), fx("ASIN", K::none, 0),
    fx("ACOS", K::none, 0), fx("ATAN", K::none, 0), fx("ATAN2", K::none, -1),
    fx("ACOT", K::none, 0), fx("SINH", K::none, 0), fx("COSH", K::none, 0),
    fx("TANH", K::none, 0), fx("COTH", K::none, 0), fx("ASINH", K::none, 0),
    fx("ACOSH", K::none, 0), fx("ATANH", K::none, 0), fx("ACOTH", K::none, 0),
    fx("SEC", K::none, 0), fx("CSC", K::none, 0), fx("SECH", K::none, 0), fx("CSCH", K::none, 0),
    fx("EXP", K::none, 0), fx("RAND", K::none, 0),
    // 192
    fx("RANDOMIZE", K::none, 0), fx("RANDOMIZE_SEED", K::none, -1), fx("ERF", K::none, 0),
    fx("GAMMA", K::none, 0), fx("GAMMALN", K::none, 0), fx("BESSJ", K::none, -1),
    fx("BESSY", K::none, -1), fx("BESSI", K::none, -1), fx("BESSK", K::none, -1),
    fx("LINTERP", K::none, -2), fx("SPARE_202", K::none, -4), fx("INTERP", K::none, -2),
    fx("SPARE_204", K::none, -4), fx("FITLINE", K::none, -2), fx("FITCHEBY", K::none, -3),
    fx("FITPOLY", K::none, -3), fx("FITBASIS", K::none, -2), fx("POLY", K::none, -1),
    fx("SHIFFT", K::none, 0), fx("SHIFFT2", K::none, -1), fx("SHIFFT_STMT", K::none, -1),
    fx("SHIFFT2_STMT", K::none, -2), {"FFT", K::form, R::fixed, 0, 0, 0},
    {"IFFT", K::form, R::fixed, 0, 0, 0}, {"FFT2", K::form, R::fixed, -1, -1, 0},
    {"IFFT2", K::form, R::fixed, -1, -1, 0}, {"FFT_STMT", K::form, R::fixed, -1, -1, 0},
    {"IFFT_STMT", K::form, R::fixed, -1, -1, 0}, {"FFT2_STMT", K::form, R::fixed, -2, -2, 0},
    {"IFFT2_STMT", K::form, R::fixed, -2, -2, 0},
    fx("AROOT", K::none, -1), fx("ROOT", K::formal, -2), fx("AINTEG", K::none, -1),
    fx("INTEG", K::formal, -2), form("ADEFINT", -1, -3), fx("DEFINT", K::formal, -3),
    fx("ADERIV", K::none, -1), fx("DERIV", K::formal, -1),
    // 230
    fx("TRANSPOSE", K::none, 0), fx("DET", K::none, 0), fx("INV", K::none, 0),
    fx("TRACE", K::none, 0), fx("IDENT", K::none, 0), fx("SPARE_235", K::none, 0),
    fx("SPARE_236", K::none, 0), fx("LINSOL", K::none, -1), fx("LINSOLSVD", K::none, -1),
    fx("SVD", K::none, 0), form("PACKCOMPLEX", 0, -2), form("UNPACKCOMPLEX", 0, -2),
    fx("HFDI", K::none, -6),
    // 243
    fx("STRLEN", K::none, 0), fx("STRUPPER", K::none, 0), fx("STRLOWER", K::none, 0),
    fx("STRPOS", K::none, -1), form("STRSUB", -1, -2), fx("STRINS", K::none, -3),
    form("STRDEL", -2, -3), fx("STRTONUM", K::none, 0), fx("NUMTOSTR", K::none, 0),
    form("MESSAGE", -2, -1), form("WMESSAGE", -2, -1), form("SMESSAGE", -2, -1),
    form("YNMESSAGE", -2, -1), form("YNCMESSAGE", -2, -1), form("OCMESSAGE", -2, -1),
    fx("ODD", K::none, 0), fx("EVEN", K::none, 0), fx("BITMAP", K::none, 0),
    fx("MENU", K::none, -2), fx("FOPENDLG", K::none, -2), fx("FSAVEDLG", K::none, -2),
    fx("CLOCK", K::none, 1), fx("TIME", K::none, 1), fx("DIRECTORY", K::none, -1),
    fx("FORMAL_BEGIN", K::formal, 0), fx("FORMAL_END", K::none, 0), fx("LABEL", K::label, 0),
    fx("REPORT", K::none, 0), fx("DRAFT", K::none, 0),
};
static_assert(sizeof(table) / sizeof(table[0]) == opcodeCount);
}  // namespace

const cOpcodeInfo* opcodeInfo(int opcode) {
    return opcode >= 0 && opcode < opcodeCount ? &table[opcode] : nullptr;
}

const char* opcodeName(int opcode) {
    const cOpcodeInfo* info = opcodeInfo(opcode);
    return info ? info->mnemonic : "?";
}

int opcodeDepthChange(int opcode, int operand, int callArgs) {
    const cOpcodeInfo* info = opcodeInfo(opcode);
    if (!info) return 0;
    switch (info->rule) {
    case cDepthRule::fixed: return info->delta;
    case cDepthRule::byForm: return operand == 0 ? info->delta : info->deltaOther;
    case cDepthRule::popCount: return -operand + info->delta;
    case cDepthRule::call: return -callArgs + 1;
    case cDepthRule::pushVar: return 1 + callArgs;
    case cDepthRule::unused: return 0;
    }
    return 0;
}

int opcodeIndexDepthChange(int opcode) {
    const cOpcodeInfo* info = opcodeInfo(opcode);
    return info ? info->indexDelta : 0;
}
