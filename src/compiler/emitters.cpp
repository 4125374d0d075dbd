// Code emission: one emitter appends an operation to the current function's code and moves the
// simulated value- and index-stack depths by the opcode's effect (the opcode table holds it);
// the named emitters below add the operand conventions of markers, labels, jumps, formal
// expressions, calls and function ends. Nothing here checks the pass: callers emit in the first
// pass only.
#include <climits>
#include <cstring>

#include "compiler/parser.h"
#include "compiler/tokens.h"
#include "interp/opcodes.h"

namespace {

constexpr int32_t maxOperand = 32767;

// A line beyond what a 16-bit operand holds is marked "no line" rather than wrapped: the code
// still runs, only that line cannot be stepped to.
int32_t lineOperand(int32_t line) { return line >= 0 && line <= maxOperand ? line : -2; }

// Decimal text as a number, saturated to 64 bits; a missing text reads as `fallback`.
int64_t decimalValue(const char* text, int64_t fallback) {
    if (!text || !*text) return fallback;
    bool negative = false;
    if (*text == '-' || *text == '+') negative = *text++ == '-';
    int64_t v = 0;
    bool any = false;
    for (; *text >= '0' && *text <= '9'; ++text) {
        any = true;
        if (v < (INT64_MAX - 9) / 10) v = v * 10 + (*text - '0');
        else v = INT64_MAX;
    }
    if (!any) return fallback;
    return negative ? -v : v;
}

}  // namespace

void cParser::pushDepth(int32_t n) {
    cFunction* f = symbols.currentFunction;
    if (!f) return;
    for (; n > 0; --n) {
        if (f->depth == INT32_MAX) {
            internalError();
            return;
        }
        ++f->depth;
        if (f->depth > f->maxDepth) f->maxDepth = f->depth;
    }
}

void cParser::takeDepth(int32_t n) {
    cFunction* f = symbols.currentFunction;
    if (!f || n <= 0) return;
    f->depth = f->depth - n < 0 ? 0 : f->depth - n;
}

cOpcode* cParser::emitOp(int opcode, int32_t operand, int32_t callArgs) {
    cFunction* f = symbols.currentFunction;
    if (!f || stopFlag) return nullptr;
    const cOpcodeInfo* info = opcodeInfo(opcode);
    // Every operand travels in 16 bits; a wider one would turn into another label, slot or count.
    if (!info || operand > maxOperand || operand < -32768 || callArgs < 0) {
        internalError();
        return nullptr;
    }
    switch (info->rule) {
    case cDepthRule::popCount:
        takeDepth(operand);
        pushDepth(info->delta);
        break;
    case cDepthRule::call:
        takeDepth(callArgs);
        pushDepth(1);
        break;
    default: {
        int d = opcodeDepthChange(opcode, operand, callArgs);
        if (d < 0) takeDepth(-d);
        else pushDepth(d);
        break;
    }
    }
    int id = opcodeIndexDepthChange(opcode);
    if (id > 0) {
        if (f->indexDepth == INT32_MAX) {
            internalError();
            return nullptr;
        }
        ++f->indexDepth;
        if (f->indexDepth > f->maxIndexDepth) f->maxIndexDepth = f->indexDepth;
    } else if (id < 0 && f->indexDepth > 0) {
        --f->indexDepth;
    }
    cOpcode* node = appendOpcode(f->code, uint16_t(opcode), int16_t(operand));
    // A dropped operation would be wrong code reported as success.
    if (!node) outOfMemory();
    return node;
}

void cParser::emitSymbolOp(int opcode, const cSymbol* s) {
    if (!s || !symbols.currentFunction) return;
    // A function argument (@name) lives in the main program and reserves room for the
    // parameters of the function it names.
    bool functionArgument = s->type == typeFunction;
    int32_t reserve = 0;
    if (functionArgument) {
        const cFunction* named = functionRecord(s->scope);
        if (named && named->symbol && named->symbol->scope > 0) reserve = named->symbol->scope;
    }
    bool outer =
        functionArgument ? symbols.currentFunction != symbols.mainFunction : s->scope < currentFunctionNumber();
    if (outer) emitOp(opOUTER_ENTER, 0);
    emitOp(opcode, s->index, reserve);
    if (outer) emitOp(opOUTER_LEAVE, 0);
}

int cParser::whereVariant(int plainOpcode) const {
    if (emitter.whereActive) return plainOpcode + 1;
    if (emitter.elseWhereActive) return plainOpcode + 2;
    return plainOpcode;
}

void cParser::emitPushSymbol(const cSymbol* s) {
    if (!s) return;
    if (s->kind == 1) emitOp(opPUSH_CONST, s->index);
    else emitSymbolOp(opPUSH_VAR, s);
}

void cParser::emitCall(cSymbol*& callee, int32_t argumentCount) {
    if (!callee) return;
    referenceFunction(callee);
    if (!callee) return;
    emitOp(opCALL, callee->index, argumentCount);
}

void cParser::emitComparison(int token) {
    int op;
    switch (token) {
    case '=': op = opEQ; break;
    case tok::NE: op = opNE; break;
    case tok::GT: op = opGT; break;
    case tok::GE: op = opGE; break;
    case tok::LT: op = opLT; break;
    case tok::LE: op = opLE; break;
    default: return;
    }
    emitOp(op, 0);
}

void cParser::emitMessageBox(int token, int form) {
    int op;
    switch (token) {
    case 457: op = opYNMESSAGE; break;
    case 458: op = opYNCMESSAGE; break;
    case 459: op = opOCMESSAGE; break;
    case 460: op = opMESSAGE; break;
    case 461: op = opWMESSAGE; break;
    case 462: op = opSMESSAGE; break;
    default: return;
    }
    emitOp(op, form);
}

void cParser::emitDefaultPrompt(const cSymbol* variable) {
    if (!variable || !variable->name) return;
    cString prompt("Input ");
    prompt += variable->name;
    cSymbol* c = internStringConstant(prompt.c_str(), prompt.length());
    if (c) emitOp(opPUSH_CONST, c->index);
}

void cParser::emitLineMark() {
    cFunction* f = symbols.currentFunction;
    if (!f) return;
    if (f->lastLineMarker && f->lastLineMarker->operand == -1)
        f->lastLineMarker->operand = int16_t(lineOperand(scanner.tokenLine - 1));
    if (cOpcode* node = emitOp(opLINE, -1)) f->lastLineMarker = node;
}

cOpcode* cParser::setLastLineMarker(int mode) {
    cOpcode* m = symbols.currentFunction ? symbols.currentFunction->lastLineMarker : nullptr;
    if (!m) return nullptr;
    if (mode < 0) m->operand = -2;
    else if (mode > 0 || m->operand == -1)
        m->operand = int16_t(lineOperand(scanner.tokenLine - 1));
    return m;
}

void cParser::emitFormalBegin() {
    cFunction* f = symbols.currentFunction;
    if (!f) return;
    if (f->formalCount > maxOperand) {
        internalError();
        return;
    }
    emitter.formalNumber = f->formalCount++;
    emitOp(opFORMAL_BEGIN, emitter.formalNumber);
}

void cParser::emitFormalEnd() { emitOp(opFORMAL_END, 0); }

// BREAK n and NEXT n: n absent, 0 or negative counts as 1; a stack shorter than n gives its
// bottom (outermost) label.
bool cParser::emitJumpToLevel(cIntStack& labels, const char* countText) {
    if (labels.isEmpty()) return false;
    int64_t n = decimalValue(countText, 1);
    if (n <= 0) n = 1;
    if (n > INT32_MAX) n = INT32_MAX;
    emitOp(opJUMP, labels.peek(int32_t(n)));
    return true;
}

void cParser::emitBreak(const char* countText) { emitJumpToLevel(semantic.breakLabels, countText); }
void cParser::emitNext(const char* countText) { emitJumpToLevel(semantic.nextLabels, countText); }

void cParser::emitGoto(cSymbol*& label) {
    referenceLabel(label);
    if (label) emitOp(opJUMP, label->index);
}

void cParser::emitFunctionEnd(int hasBlock) {
    cFunction* f = symbols.currentFunction;
    if (!f) return;
    bool inFunction = f != symbols.mainFunction;
    if (hasBlock) {
        if (f->lastLineMarker && f->lastLineMarker->operand < 0)
            f->lastLineMarker->operand = int16_t(lineOperand(scanner.tokenLine));
        emitOp(inFunction ? opRETURN : opEND, 0);
    } else {
        emitOp(inFunction ? opRETURN_VALUE : opEND, 0);
    }
}

void cParser::emitReturn(int withValue) {
    bool inFunction = symbols.currentFunction && symbols.currentFunction != symbols.mainFunction;
    if (!inFunction) emitOp(opEND, 0);
    else emitOp(withValue ? opRETURN_VALUE : opRETURN, 0);
}

void cParser::emitSettingLiteral(int opcode, const char* text) {
    bool negate = text && *text == '-';
    int64_t v = decimalValue(negate ? text + 1 : text, 0);
    switch (opcode) {
    case opOUT_WIDTH: v = v < 0 ? 0 : v > maxOperand ? maxOperand : v; break;
    case opOUT_PREC: v = v <= 0 ? 1 : v > maxOperand ? maxOperand : v; break;
    case opOUT_ZERO: v = v < 0 ? 0 : v > 307 ? 307 : v; break;
    case opFIRST_INDEX:
        if (v >= 32768 || v < 0) v = 1;
        if (negate) v = -v;
        break;
    default: break;
    }
    emitOp(opcode, int32_t(v));
}
