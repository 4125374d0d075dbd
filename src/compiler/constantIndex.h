// Lookup of constant-pool records by text, kept beside the pool's list so that scanning a long
// program does not walk the whole pool for every literal. Records appended to the pool by other
// code are picked up at the next lookup.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "compiler/records.h"

class cConstantIndex {
public:
    // The numeric (string == false) or string record with this text, or null.
    cSymbol* find(const cSymbolList& pool, std::string_view text, bool string);

private:
    void catchUp(const cSymbolList& pool);
    // Keys view the records' own names, which live as long as the records.
    std::unordered_map<std::string_view, cSymbol*> numbers_, strings_;
    cSymbol* last_ = nullptr;
};
