// Constants and locals that the compiler makes itself: the step 1 of loops and ranges without BY,
// the default prompts of INPUT items, and nameless locals. Constants enter the same pool as the
// literals of the text, so one text always gives one pool entry.
#include <cstring>
#include <string_view>

#include "compiler/constantIndex.h"
#include "compiler/parser.h"

namespace {
constexpr int32_t maxOperand = 32767;
}

static cSymbol* internConstant(cParser& p, cSymbolList& pool, cConstantIndex* index, int32_t& counter,
                               std::string_view text, int type) {
    cSymbol* s = index ? index->find(pool, text, type == typeString)
                       : (type == typeString ? pool.findStringConst(text.data(), text.size())
                                    : pool.findNumericConst(std::string(text).c_str()));
    if (s) return s;
    if (counter > maxOperand) {  // pool indexes travel in 16-bit operands
        p.internalError();
        return nullptr;
    }
    s = pool.addName(text.data(), text.size());
    if (!s) {
        p.outOfMemory();
        return nullptr;
    }
    s->state = symDefined;
    s->kind = 1;
    s->type = int8_t(type);
    s->rank = 0;
    s->index = int16_t(counter++);
    return s;
}

cSymbol* cParser::internNumericConstant(const char* text) {
    if (!text) return nullptr;
    return internConstant(*this, symbols.constants, symbols.constantIndex, symbols.constantCount,
                          std::string_view(text), 4);
}

cSymbol* cParser::internStringConstant(const char* text, size_t length) {
    if (!text) return nullptr;
    return internConstant(*this, symbols.constants, symbols.constantIndex, symbols.constantCount,
                          std::string_view(text, strnlen(text, length)), 2);
}

cSymbol* cParser::newAnonymousLocal(const char* name, int8_t kind, int8_t type, int8_t rank) {
    cFunction* f = symbols.currentFunction;
    if (!f) return nullptr;
    if (f->nextSlot > maxOperand) {
        internalError();
        return nullptr;
    }
    cSymbol* s = f->variables.addName(name ? name : "");
    if (!s) {
        outOfMemory();
        return nullptr;
    }
    s->state = symScanned;
    s->kind = kind;
    s->type = type;
    s->rank = rank;
    s->index = int16_t(f->nextSlot++);
    s->scope = int16_t(currentFunctionNumber());
    return s;
}
