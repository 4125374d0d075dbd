// Lookup of constant-pool records by text, kept beside the pool's list so that scanning a long
// program does not walk the whole pool for every literal. Records appended to the pool by other
// code are picked up at the next lookup. The tables come from the global heap; when memory for
// them runs out, lookups walk the pool instead.
#pragma once
#include <string_view>

#include "compiler/records.h"

struct cNameIndex;

class cConstantIndex {
public:
    cConstantIndex() = default;
    ~cConstantIndex() { reset(); }
    cConstantIndex(const cConstantIndex&) = delete;
    cConstantIndex& operator=(const cConstantIndex&) = delete;

    // The first numeric (string == false) or string record with this text, or null.
    cSymbol* find(const cSymbolList& pool, std::string_view text, bool string);

private:
    bool catchUp(const cSymbolList& pool);
    void reset();
    cNameIndex* numbers_ = nullptr;
    cNameIndex* strings_ = nullptr;
    cSymbol* last_ = nullptr;  // the last pool record entered
};
