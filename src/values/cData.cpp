/*
 * Ties values to the global heap, keeps the one empty string they share, and expands the operation
 * table into cData's default method bodies.
 */
#include "values/cData.h"

#include <cassert>
#include <ostream>

#include "platform/heap.h"

void* cData::operator new(size_t bytes) noexcept { return globalAlloc(bytes, true); }

void cData::operator delete(void* block) noexcept { globalFree(block); }

cString& cData::sharedEmptyString() {
    static cString empty;
    // Notices an earlier stray write at the next call.
    assert(empty.isNull() && "the shared empty string was written");
    return empty;
}

#define CDATA_OP(kinds, ret, name, params, args, qual, body) \
    ret cData::name params qual { body }
#include "values/cDataOps.def"
#undef CDATA_OP
