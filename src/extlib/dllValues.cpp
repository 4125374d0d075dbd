/*
 * Reaches into a variable's storage for library calls. One routine fetches an array's table of
 * leaf pointers, another cuts strings at their first NUL in place, and the rest test ownership and
 * set the changed mark.
 */
#include <cstring>

#include "extlib/dllArguments.h"
#include "interp/cVar.h"
#include "values/cDataArray.h"

namespace dllValues {
void** leafTable(cVar* v, uint32_t* rows) {
    *rows = 0;
    cDataArray* a = v && v->rank >= 2 ? dynamic_cast<cDataArray*>(v->data) : nullptr;
    // Rows is already 0 here, so a null table comes with a zero count.
    if (!a) return nullptr;
    if (!a->leafRealTable()) {
        int32_t status = 0;
        a->rebuildLeafTables(v->dims, v->rank, v->type, &status);
    }
    *rows = a->leafTableCount();
    return a->leafRealTable();
}

namespace {
void trimOne(cData* d, uint32_t i) {
    const cString& s = d->stringAt(i);
    const size_t nul = s.first('\0');
    if (nul == cString::npos) return;
    // A string holding "abc", NUL, "xyz" becomes "abc"; one without a NUL is not rewritten.
    d->setStringAt(i, s.subString(0, nul));
}

// Visits the one-dimensional string leaves of a string value of any rank.
template <class F> void forEachStringLeaf(cData* d, const uint32_t* dims, int rank, F&& f) {
    if (!d || !dims) return;
    if (rank <= 1) {
        f(d, dims[0]);
        return;
    }
    // Dims {2, 3, 4} reach f six times, each with n = 4.
    for (uint32_t i = 0; i < dims[0]; ++i) forEachStringLeaf(d->elementValue(i), dims + 1, rank - 1, f);
}
}  // namespace

void trimAtNul(cVar* v) {
    if (!v || !v->data || v->type != typeString) return;
    if (v->rank == 0) {
        cString& s = v->data->stringValue();
        const size_t nul = s.first('\0');
        if (nul != cString::npos) s.resize(nul);
        return;
    }
    forEachStringLeaf(v->data, v->dims, v->rank, [](cData* leaf, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i) trimOne(leaf, i);
    });
    // The cuts replaced leaf strings, so the leaf tables are refreshed afterwards.
    if (v->rank >= 2)
        if (cDataArray* a = dynamic_cast<cDataArray*>(v->data)) a->refreshLeafTables(v->dims);
}

bool isOwned(const cVar* v) { return v && (v->flags & varOwnedBits) != 0; }

void markChanged(cVar* v) {
    if (isOwned(v)) v->flags |= varChanged;
}
}  // namespace dllValues
