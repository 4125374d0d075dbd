// Structure members: packed into the block before the call, brought back after it.
#include <cstring>

#include "extlib/dllArguments.h"
#include "extlib/nativeForms.h"
#include "interp/cExFunction.h"
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/cVar.h"
#include "interp/dllRecords.h"
#include "values/runErrors.h"

using namespace dllValues;

namespace {
void putAddress(unsigned char* at, const void* p) {
    // A null place means the test pass, where nothing is written.
    if (at) std::memcpy(at, &p, sizeof p);
}

void* addressAt(const unsigned char* at) {
    void* p;
    // Copied bytewise because members are packed without padding, so an address may lie at an
    // offset that is not a multiple of 8.
    std::memcpy(&p, at, sizeof p);
    return p;
}

// n bytes of a text: its characters cut after n, zero bytes after the text.
void putText(unsigned char* at, const char* text, uint32_t n) {
    // A text that fills the field gets no NUL: with n = 5, "abc" becomes three characters and two
    // zero bytes, while "abcdef" becomes "abcde" with no end mark. A null text gives n zero bytes.
    std::strncpy(reinterpret_cast<char*>(at), text ? text : "", n);
}

uint32_t lastSize(const cVar* v) { return v->dims && v->rank > 0 ? v->dims[v->rank - 1] : 0; }

uint64_t elementCount(const cVar* v) {
    // Multiplied in 64 bits. The result is 1 for rank 0, and 0 when a ranked variable has no dims.
    uint64_t n = 1;
    for (int i = 0; i < v->rank; ++i) n *= v->dims ? v->dims[i] : 0;
    return n;
}

// String k of a string array of any rank, counted in element order.
void setFlatString(cVar* v, uint32_t k, const cString& s) {
    cData* d = v->data;
    const uint32_t* dims = v->dims;
    int r = v->rank;
    // Each turn picks the sub-array that holds the string and keeps the remainder. For dims 2, 3,
    // 4 and k = 17, the first turn has inner 12 and goes to element 1 with k = 5; the second has
    // inner 4 and goes to element 1 with k = 1, the string that is then set.
    while (d && r > 1) {
        uint64_t inner = 1;
        for (int i = 1; i < r; ++i) inner *= dims[i];
        if (inner == 0) return;
        d = d->elementValue(uint32_t(k / inner));
        k = uint32_t(k % inner);
        ++dims;
        --r;
    }
    if (d) d->setStringAt(k, s);
}
}  // namespace

// Serves both passes with the same tests, so whatever would be refused in the real pass is found
// while at is still null. For arrays a count of 0 means that the block holds an address into the
// variable, and any other count means that the elements themselves are copied into it.
bool cDllArgumentPass::member(const cDllParamDesc& d, cVar* v, unsigned char* at) {
    const char* name = v->messageName();
    const uint8_t c = d.type;
    // Only tests and binds; structure writes the entry point into the block afterwards.
    if (c == dllTypes::callback) return function(d, v);
    if (c == 9) {
        if (v->type != typeComplex) return fail(errType, name);
        if (v->rank != 0) return fail(errDimension, name);
        if (d.passFlag) {
            if (at) std::memcpy(at, v->data->storageAddress(), 16);
            return true;
        }
        if (v->kind == varConstant) return fail(errType, name);
        if (at) putAddress(at, v->data->storageAddress());
        return true;
    }
    // Other codes pass without a test because memberRoom gives them no bytes in the block.
    if (c < 1 || c > 8) return true;
    const int w = nativeForm::width(c);
    if (d.dims == 0) {
        // The order of the tests decides the error for a variable that is wrong in both ways:
        // codes 5 and 6 report the type, the others the dimension.
        if (c == 5 || c == 6) {
            if (v->type != typeNumeric) return fail(errType, name);
            if (v->rank != 0) return fail(errDimension, name);
        } else {
            if (v->rank != 0) return fail(errDimension, name);
            if (!(v->type == typeNumeric || (c <= 2 && v->type == typeBool))) return fail(errType, name);
        }
        if (d.passFlag) {
            if (!at) return true;
            if (v->type == typeBool) at[0] = v->data->boolValue();
            else nativeForm::storeReal(v->data->realValue(), c, at);
            return true;
        }
        if (v->kind == varConstant) return fail(errType, name);
        // The block will hold the variable's own address, so its storage has to be in the
        // library's form before the call. Bool storage and code 8 need no conversion.
        if (v->type == typeNumeric && c != 8 && !claimInPlace(v, c, true)) return fail(errType, name);
        if (at) putAddress(at, v->data->storageAddress());
        return true;
    }
    const uint32_t n1 = d.count1, n2 = d.count2 ? d.count2 : 1;
    if (d.dims == 1) {
        if (c <= 2 && v->type == typeBool) {
            if (v->rank != 1) return fail(errDimension, name);
            if (n1 == 0) { putAddress(at, v->data->storageAddress()); return true; }
            // The lengths must be equal, since the copy reads n1 bytes and a shorter variable
            // would be read past its end.
            if (!v->dims || n1 != v->dims[0]) return fail(errLengthMismatch, name);
            if (at) std::memcpy(at, v->data->storageAddress(), n1);
            return true;
        }
        if (c <= 2 && v->type == typeString) {
            if (v->rank != 0) return fail(errDimension, name);
            if (n1 == 0) {
                if (v->kind == varConstant) return fail(errType, name);
                putAddress(at, v->data->storageAddress());
                return true;
            }
            // No length test is needed here: putText cuts a longer text and fills up a shorter
            // one.
            if (at) putText(at, v->data->stringValue().c_str(), n1);
            return true;
        }
        if (v->type != typeNumeric) return fail(errType, name);
        if (v->rank != 1) return fail(errDimension, name);
        if (n1 == 0) {
            if (c != 8 && !claimInPlace(v, c, true)) return fail(errType, name);
            putAddress(at, v->data->storageAddress());
            return true;
        }
        if (!v->dims || n1 != v->dims[0]) return fail(errLengthMismatch, name);
        // Narrows into the block one element at a time. The variable keeps its doubles, so there
        // is nothing to claim and nothing to widen later.
        const double* x = v->data->realBlock();
        for (uint32_t i = 0; at && x && i < n1; ++i) nativeForm::storeReal(x[i], c, at + size_t(i) * size_t(w));
        return true;
    }
    // Two or more dimensions: rows are the variable's leaves.
    if (c <= 2 && v->type == typeString) {
        if (v->rank < 1) return fail(errDimension, name);
        // A string array of rank 1 has its own table of text addresses; for higher ranks the leaf
        // table serves the same purpose.
        char** table = v->rank == 1 ? v->data->stringTable() : nullptr;
        uint32_t rows = 0;
        if (v->rank >= 2) table = reinterpret_cast<char**>(leafTable(v, &rows));
        if (n1 == 0) { putAddress(at, table); return true; }
        const uint64_t count = v->rank == 1 ? (v->dims ? v->dims[0] : 0) : elementCount(v);
        if (!table || n1 != count) return fail(errLengthMismatch, name);
        // Fields have a fixed width of n2 bytes, so three strings with n2 = 10 start at 0, 10 and
        // 20.
        for (uint32_t r = 0; at && r < n1; ++r) putText(at + size_t(r) * n2, table[r], n2);
        return true;
    }
    const bool isBool = c <= 2 && v->type == typeBool;
    if (!isBool && v->type != typeNumeric) return fail(errType, name);
    if (v->rank < 2) return fail(errDimension, name);
    uint32_t rows = 0;
    void** table = leafTable(v, &rows);
    if (n1 == 0) {
        if (!isBool && c != 8 && !claimInPlace(v, c, true)) return fail(errType, name);
        putAddress(at, table);
        return true;
    }
    // Both the number of rows and their length must fit, because the loops below take their bounds
    // from the descriptor and not from the variable.
    if (!table || n1 != rows || n2 != lastSize(v)) return fail(errLengthMismatch, name);
    for (uint32_t r = 0; at && r < n1; ++r) {
        // For a 2 by 3 array with element width 8, row 1 starts at 1 * 3 * 8 = 24.
        unsigned char* row = at + size_t(r) * n2 * size_t(w);
        if (isBool) {
            std::memcpy(row, table[r], n2);
            continue;
        }
        const double* x = static_cast<const double*>(table[r]);
        for (uint32_t j = 0; j < n2; ++j) nativeForm::storeReal(x[j], c, row + size_t(j) * size_t(w));
    }
    return true;
}

// Runs forward from offset 0 and reaches the same places that structure computed backwards. The
// offset advances for skipped members too, otherwise the ones after them would be read from the
// wrong place.
void cDllArgumentPass::unpackStructure(int opening, int closing, bool keepResults, bool* failed) {
    const unsigned char* block = static_cast<const unsigned char*>(addressAt(t_.cells[closing].bytes));
    uint32_t offset = 0;
    for (int k = opening + 1; k < closing; ++k) {
        const cDllParamDesc& p = f_.params[k];
        const uint32_t room = memberRoom(p);
        cVar* v = x_.valueStack ? x_.valueStack->peekAt(t_.depths[k]) : nullptr;
        // Members up to failedAt_ were not completed by run, so the block has nothing of theirs to
        // bring back.
        if (k > failedAt_ && v) unpackMember(p, v, block ? block + offset : nullptr, keepResults && !*failed, failed);
        offset += room;
    }
}

// Sorts members by how they travelled: scalars by value are read from the block, counted arrays by
// reference are copied out of it, and members passed by address already hold the library's values
// in their own storage and need only widening and marking.
void cDllArgumentPass::unpackMember(const cDllParamDesc& d, cVar* v, const unsigned char* at, bool keepResults,
                                    bool* failed) {
    const uint8_t c = d.type;
    // Storage converted in place always comes back to doubles; the rest only after a clean call.
    auto widenBack = [&] {
        for (int32_t i = 0; i < claimCount_; ++i)
            if (t_.claimed[i] == v && v->aux != 0) {
                // Passing false limits this to the conversion; trimming and marking are left to
                // the branches that accept results.
                restoreArgument(d, v, false);
                return;
            }
    };
    // Ends this member with an error and, through the failed flag, keeps results from the members
    // and arguments that follow. The storage is widened first, so a claimed variable holds doubles
    // even then.
    auto stop = [&](int32_t code) {
        widenBack();
        x_.errorCode = code;
        x_.errorVarName = nullptr;
        *failed = true;
    };
    if (c < 1 || c > 9 || !at) return;
    if (!keepResults || !isOwned(v)) { widenBack(); return; }
    if (!v->data) return;
    const bool isScalar = d.dims == 0 || c == 9;
    if (isScalar && v->kind == varConstant) return;
    // A counted array passed by value was copied into the block, and what the library wrote there
    // is not read back.
    if (!isScalar && d.count1 > 0 && d.passFlag) {
        if (d.dims >= 2 && c <= 2 && v->type == typeString) trimAtNul(v);
        return;
    }
    const int w = nativeForm::width(c);
    if (isScalar) {
        if (d.passFlag) {
            if (c == 9) {
                double z[2];
                // Goes through a local pair because the packed block need not be aligned for
                // doubles.
                std::memcpy(z, at, 16);
                v->data->setReal(z[0]);
                v->data->setImag(z[1]);
            } else if (c <= 2 && v->type == typeBool) {
                v->data->setBool(at);
            } else {
                v->data->setReal(nativeForm::loadReal(at, c));
            }
        } else {
            // The library can overwrite the address in the block. If it no longer names this
            // variable's storage, the result lies elsewhere and the member is refused instead of
            // being followed.
            if (addressAt(at) != v->data->storageAddress()) return stop(errInternal);
            widenBack();
        }
        markChanged(v);
        return;
    }
    const uint32_t n1 = d.count1, n2 = d.count2 ? d.count2 : 1;
    if (d.dims == 1) {
        if (n1 == 0) {
            if (c <= 2 && v->type == typeBool) { markChanged(v); return; }
            if (c <= 2 && v->type == typeString) { trimAtNul(v); markChanged(v); return; }
            if (c == 8) return;
            if (addressAt(at) != v->data->storageAddress()) return stop(errInternal);
            widenBack();
            markChanged(v);
            return;
        }
        if (c <= 2 && v->type == typeString) {
            // The field is the library's text: at most n - 1 characters, ending at a NUL.
            if (v->rank != 0) return stop(errDimension);
            const char* field = reinterpret_cast<const char*>(at);
            // One byte of the field is kept for the NUL: with n1 = 5, a field filled with "abcde"
            // yields "abcd".
            size_t len = 0;
            while (len + 1 < n1 && field[len]) ++len;
            v->data->setString(cString(field, len));
            markChanged(v);
            return;
        }
        if (v->rank != 1) return stop(errDimension);
        // The shape is tested again here because the copy writes n1 elements into the storage the
        // variable has now.
        if (!v->dims || n1 != v->dims[0]) return stop(errLengthMismatch);
        if (v->type == typeBool) std::memcpy(v->data->storageAddress(), at, n1);
        else if (double* x = v->data->realBlock())
            for (uint32_t i = 0; i < n1; ++i) x[i] = nativeForm::loadReal(at + size_t(i) * size_t(w), c);
        markChanged(v);
        return;
    }
    if (n1 == 0) {
        if (c <= 2 && v->type == typeString) { markChanged(v); trimAtNul(v); return; }
        if (c == 8) { markChanged(v); return; }
        uint32_t rows = 0;
        // The same test as for a scalar's address, made against the current row table, before the
        // rows are widened.
        if (addressAt(at) != static_cast<void*>(leafTable(v, &rows))) return stop(errInternal);
        widenBack();
        markChanged(v);
        return;
    }
    if (c <= 2 && v->type == typeString) {
        // Only the strings that exist take a field.
        const uint64_t count = v->rank == 1 ? (v->dims ? v->dims[0] : 0) : elementCount(v);
        // The variable may have more strings than the block has fields: with five strings and n1 =
        // 3, strings 0 to 2 are set and the last two keep their text.
        if (v->rank < 1 || count < n1) return stop(errLengthMismatch);
        for (uint32_t r = 0; r < n1; ++r) {
            const char* field = reinterpret_cast<const char*>(at + size_t(r) * n2);
            // A row may be full to its last byte, so "abcde" in a field of 5 comes back whole,
            // unlike the single text above.
            size_t len = 0;
            while (len < n2 && field[len]) ++len;
            // r counts through the whole array in element order, and setFlatString finds the
            // sub-array when the rank is above 1.
            setFlatString(v, r, cString(field, len));
        }
        markChanged(v);
        trimAtNul(v);
        return;
    }
    if (v->rank < 2) return stop(errDimension);
    uint32_t rows = 0;
    void** table = leafTable(v, &rows);
    // Rows are written through the table with n2 elements each, so a variable of another shape
    // must be refused before the first write.
    if (!table || n1 != rows || n2 != lastSize(v)) return stop(errLengthMismatch);
    for (uint32_t r = 0; r < n1; ++r) {
        const unsigned char* row = at + size_t(r) * n2 * size_t(w);
        if (v->type == typeBool) {
            std::memcpy(table[r], row, n2);
            continue;
        }
        double* x = static_cast<double*>(table[r]);
        // Each native element is widened to a double on its way into the variable's row; the step
        // in the block is w bytes, in the row one double.
        for (uint32_t j = 0; j < n2; ++j) x[j] = nativeForm::loadReal(row + size_t(j) * size_t(w), c);
    }
    markChanged(v);
}
