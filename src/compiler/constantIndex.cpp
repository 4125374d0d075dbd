/*
 * Finds pool constants by text through two tables, one for numbers and one for strings, so the
 * number 1 and the string "1" do not meet. Each lookup first enters the records added behind the
 * last one entered, then asks the table of the wanted kind. When memory for the tables fails they
 * are dropped and the list itself is searched.
 */
#include "compiler/constantIndex.h"

#include <cstring>

#include "compiler/nameIndex.h"

namespace {

bool isNumber(const cSymbol* s) { return s->type >= typeInteger && s->type <= typeComplex; }

cSymbol* walk(const cSymbolList& pool, std::string_view text, bool string) {
    for (cSymbol* s = pool.head; s; s = s->next) {
        if (string ? s->type != typeString : !isNumber(s)) continue;
        if (std::strlen(s->name) == text.size() && std::memcmp(s->name, text.data(), text.size()) == 0) return s;
    }
    return nullptr;
}

}  // namespace

void cConstantIndex::reset() {
    cNameIndex::destroy(numbers_);
    cNameIndex::destroy(strings_);
    numbers_ = strings_ = nullptr;
    last_ = nullptr;
}

bool cConstantIndex::catchUp(const cSymbolList& pool) {
    if (!numbers_) numbers_ = cNameIndex::create(0);
    if (!strings_) strings_ = cNameIndex::create(0);
    if (!numbers_ || !strings_) return false;
    for (cSymbol* s = last_ ? last_->next : pool.head; s; s = s->next) {
        if (s->type == typeString && !strings_->enter(s)) return false;
        if (isNumber(s) && !numbers_->enter(s)) return false;
        last_ = s;
    }
    return true;
}

cSymbol* cConstantIndex::find(const cSymbolList& pool, std::string_view text, bool string) {
    // With an empty pool, last_ can no longer stand for a record of the list, so entering must
    // start over at the head.
    if (!pool.head) {
        reset();
        return nullptr;
    }
    if (!catchUp(pool)) {
        reset();
        return walk(pool, text, string);
    }
    return (string ? strings_ : numbers_)->find(text.data(), text.size());
}
