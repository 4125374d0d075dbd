#include "compiler/constantIndex.h"

#include <cstring>

void cConstantIndex::catchUp(const cSymbolList& pool) {
    cSymbol* s = last_ ? last_->next : pool.head;
    for (; s; s = s->next) {
        last_ = s;
        if (s->type == 2) strings_.emplace(std::string_view(s->name), s);
        else if (s->type >= 4 && s->type <= 7) numbers_.emplace(std::string_view(s->name), s);
    }
}

cSymbol* cConstantIndex::find(const cSymbolList& pool, std::string_view text, bool string) {
    if (!pool.head) {
        numbers_.clear();
        strings_.clear();
        last_ = nullptr;
        return nullptr;
    }
    catchUp(pool);
    auto& map = string ? strings_ : numbers_;
    auto it = map.find(text);
    return it == map.end() ? nullptr : it->second;
}
