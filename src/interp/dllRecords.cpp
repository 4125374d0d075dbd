/*
 * Builds, copies, saves and frees the records that describe DLL functions and their callback
 * parameters. A callback signature starts as a set of tables, filled either from a declaration's
 * entries or from a stream, and then gets one variable per entry that is not a brace, and its
 * argument count. Copies share the description tables, so the signature they came from must
 * outlive them. Failure is reported by a null or false result, except that a copy can come back
 * unusable and has to be tested with usable().
 */
#include "interp/dllRecords.h"

#include <cstring>

#include "interp/cVar.h"
#include "interp/cVarElements.h"
#include "interp/heapObject.h"
#include "util/cFileStream.h"
#include "values/runErrors.h"

namespace dllTypes {
int elementSize(uint8_t code) {
    switch (code) {
    case 1: case 2: return 1;
    case 3: case 4: return 2;
    case 5: case 6: case 7: return 4;
    case 8: return 8;
    default: return 0;
    }
}

// A Complex (code 9) is two doubles inside a structure; no array holds it in native form.
int scalarSize(uint8_t code) { return code == 9 ? 16 : elementSize(code); }
}  // namespace dllTypes

// Because these operators are noexcept and may return null, a failed `new` yields null without
// running the constructor, which is what the null tests after each `new` rely on.
void* cBackFunc::operator new(size_t bytes) noexcept { return globalAlloc(bytes, true); }
void cBackFunc::operator delete(void* block) noexcept { globalFree(block); }
void* cDllFunc::operator new(size_t bytes) noexcept { return globalAlloc(bytes, true); }
void cDllFunc::operator delete(void* block) noexcept { globalFree(block); }

cBackFunc* cBackFunc::cBackFuncOfCount(int16_t count) {
    if (count <= 0) return nullptr;
    cBackFunc* b = new cBackFunc();
    if (!b) return nullptr;
    const size_t n = size_t(count);
    b->count = count;
    // Single allocations are not tested here; callers must ask usable() before they touch the
    // tables.
    b->types = heapArray<uint8_t>(n);
    b->dims = heapArray<uint8_t>(n);
    b->passFlags = heapArray<uint8_t>(n);
    b->boundForms = heapArray<int8_t>(n);
    b->bound1 = heapArray<uint32_t>(n);
    b->bound2 = heapArray<uint32_t>(n);
    b->size1 = heapArray<uint32_t>(n);
    b->size2 = heapArray<uint32_t>(n);
    b->vars = heapArray<cVar*>(n);
    return b;
}

cBackFunc* cBackFunc::cBackFuncFromEntries(int16_t count, const Entry* entries) {
    cBackFunc* b = cBackFuncOfCount(count);
    if (!b || !b->usable()) { delete b; return nullptr; }
    for (int i = 0; i < count; ++i) {
        b->types[i] = entries[i].type;
        b->dims[i] = entries[i].dims;
        b->passFlags[i] = entries[i].passFlag;
        b->boundForms[i] = entries[i].boundForm;
        b->bound1[i] = entries[i].bound1;
        b->bound2[i] = entries[i].bound2;
    }
    // Only declared entries need this step. A signature read from a stream is not resolved again,
    // since a second pass would take entry positions for parameter numbers.
    b->resolveBounds();
    for (int i = 0; i < count; ++i) {
        int32_t status = 0;
        if (b->types[i] != dllTypes::brace && !b->makeParamVar(i, &status)) { delete b; return nullptr; }
    }
    b->setArgCount();
    return b;
}

cBackFunc* cBackFunc::cBackFuncCopy(const cBackFunc& from) {
    cBackFunc* b = new cBackFunc();
    if (!b) return nullptr;
    const size_t n = size_t(from.count > 0 ? from.count : 0);
    // Mode 2 keeps the destructor away from the six tables taken from `from`.
    b->mode = 2;
    b->count = from.count;
    b->argCount = from.argCount;
    b->types = from.types;
    b->dims = from.dims;
    b->passFlags = from.passFlags;
    b->boundForms = from.boundForms;
    b->bound1 = from.bound1;
    b->bound2 = from.bound2;
    b->size1 = heapArray<uint32_t>(n);
    b->size2 = heapArray<uint32_t>(n);
    b->vars = heapArray<cVar*>(n);
    // Clearing passFlags makes usable() false, which is how a failed copy is reported. Only the
    // copy's pointer is lost; the table still belongs to the source.
    if (!b->size1 || !b->size2 || !b->vars) { b->passFlags = nullptr; return b; }
    for (int i = 0; i < b->count; ++i) {
        int32_t status = 0;
        if (b->types[i] != dllTypes::brace && !b->makeParamVar(i, &status)) {
            b->passFlags = nullptr;
            break;
        }
    }
    return b;
}

cBackFunc::~cBackFunc() {
    if (mode != 2) {
        globalFree(types);
        globalFree(dims);
        globalFree(passFlags);
        globalFree(boundForms);
        globalFree(bound1);
        globalFree(bound2);
    }
    if (vars)
        for (int i = 0; i < count; ++i) delete vars[i];
    globalFree(size1);
    globalFree(size2);
    globalFree(vars);
}

bool cBackFunc::usable() const {
    return types && dims && passFlags && boundForms && bound1 && bound2 && size1 && size2 && vars;
}

bool cBackFunc::makeParamVar(int i, int32_t* status) {
    int rank = dims[i];
    // The last dimension of a character array becomes the characters of a string, so the variable
    // has one rank less. Two dimensions with fixed bounds 5 and 20 give a vector of 5 strings.
    const bool charArray = types[i] == 1 && dims[i] > 0;
    if (charArray) rank = dims[i] - 1;
    if (rank > varMaxRank) { *status = errDimension; return false; }
    uint32_t sizes[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    // Form 0 has fixed bounds. In the other array forms a bound that is not known yet is given the
    // size 1: with rank 2, form 1 and a bound2 of 3 give 1 by 3, while form 4 keeps bound1
    // instead.
    if (rank <= 0 || boundForms[i] == 0) {
        sizes[0] = bound1[i];
        sizes[1] = bound2[i];
    } else if (rank == 1) {
        sizes[0] = 1;
        sizes[1] = 0;
    } else if (boundForms[i] == 1 || boundForms[i] == -1) {
        sizes[1] = bound2[i];
    } else if (boundForms[i] == 4 || boundForms[i] == -4) {
        sizes[0] = bound1[i];
    }
    // Bounds come from declarations and module bytes: a bound beyond any array gives an empty
    // parameter, and the call that would pass such an array is refused with its length.
    if (rank > 0 && varel::elementCount(sizes, rank) > varMaxElements)
        for (int k = 0; k < rank; ++k) sizes[k] = 0;
    const int8_t type = charArray ? int8_t(typeString) : (types[i] == 9 && dims[i] == 0) ? int8_t(typeComplex) : int8_t(typeNumeric);
    cVar* v = new cVar(varComputed, type, int8_t(rank), sizes, status);
    // The variable can exist and still have failed, so it is deleted in both cases. vars[i] is set
    // only on success and otherwise stays as it was.
    if (!v || *status != 0) {
        delete v;
        if (*status == 0) *status = errMemory;
        return false;
    }
    v->flags |= varOwnedBits;
    vars[i] = v;
    return true;
}

void cBackFunc::resolveBounds() {
    for (int i = 1; i < count; ++i) {
        if (dims[i] < 1) continue;
        auto position = [&](uint32_t k) -> uint32_t {
            int braces = 0, lastBrace = 0;
            for (int j = 1; j < i; ++j)
                if (types[j] == dllTypes::brace) { ++braces; lastBrace = j; }
            // An odd number of braces before entry i means it lies inside a group, where numbers
            // count from the opening brace: with the brace at entry 2, number 1 is entry 3.
            if (braces % 2 == 1) return k + uint32_t(lastBrace);
            bool open = false;
            uint32_t counted = 0;
            // Outside a group, a whole brace group counts as one parameter, at its opening brace.
            // With a scalar at 1, a group from 2 to 4 and a scalar at 5, number 3 is entry 5. A
            // number not reached before entry i gives i itself.
            for (int j = 1; j < i; ++j) {
                bool counts = false;
                if (types[j] == dllTypes::brace) {
                    counts = !open;
                    open = !open;
                } else {
                    counts = !open;
                }
                if (counts && ++counted == k) return uint32_t(j);
            }
            return uint32_t(i);
        };
        const int8_t form = boundForms[i];
        // Only the bounds that these forms mark as parameter numbers are translated; the others
        // are left as written.
        if (form == 1 || form == 2 || form == 3) bound1[i] = position(bound1[i]);
        if (form == 3 || form == 4 || form == -2) bound2[i] = position(bound2[i]);
    }
}

void cBackFunc::setArgCount() {
    // The result and both braces of a group are not arguments: 7 entries with one group give 7 - 1
    // - 2 = 4.
    int16_t n = int16_t(count - 1);
    for (int i = 1; i < count; ++i)
        if (types[i] == dllTypes::brace) --n;
    argCount = n;
}

bool cDllParamDesc::write(cFileStream& s) const {
    putU8(s, type);
    putI8(s, dims);
    putU8(s, passFlag);
    putU32(s, count1);
    putU32(s, count2);
    const cBackFunc* sig = type == dllTypes::callback ? signature : nullptr;
    // Other types write a count of 0, so read() finds the same fields for every descriptor. The
    // order here must match read().
    putI16(s, sig ? sig->count : int16_t(0));
    for (int i = 0; sig && i < sig->count; ++i) {
        putU8(s, sig->types[i]);
        putU8(s, sig->dims[i]);
        putU8(s, sig->passFlags[i]);
        putI8(s, sig->boundForms[i]);
        putU32(s, sig->bound1[i]);
        putU32(s, sig->bound2[i]);
    }
    return s.good();
}

bool cDllParamDesc::read(cFileStream& s) {
    int16_t entries = 0;
    getU8(s, type);
    getI8(s, dims);
    getU8(s, passFlag);
    getU32(s, count1);
    getU32(s, count2);
    getI16(s, entries);
    if (!s.good()) return false;
    if (type > dllTypes::brace || dims < 0 || dims > varMaxRank || entries < 0) { s.setFailed(); return false; }
    if (type != dllTypes::callback || entries == 0) return true;
    cBackFunc* sig = cBackFunc::cBackFuncOfCount(entries);
    if (!sig || !sig->usable()) { delete sig; s.setFailed(); return false; }
    for (int i = 0; i < entries; ++i) {
        getU8(s, sig->types[i]);
        getU8(s, sig->dims[i]);
        getU8(s, sig->passFlags[i]);
        getI8(s, sig->boundForms[i]);
        getU32(s, sig->bound1[i]);
        getU32(s, sig->bound2[i]);
        int32_t status = 0;
        // The stream and the type are tested before makeParamVar() uses the entry. The signature
        // is attached only when complete, so a failure deletes it and leaves the descriptor's
        // pointer untouched.
        if (!s.good() || sig->types[i] > dllTypes::brace ||
            (sig->types[i] != dllTypes::brace && !sig->makeParamVar(i, &status))) {
            delete sig;
            s.setFailed();
            return false;
        }
    }
    sig->setArgCount();
    signature = sig;
    return true;
}

cDllFunc::~cDllFunc() {
    globalFree(aliasName);
    globalFree(typeCodes);
    // Frees the array of pointers only, not what they point to.
    globalFree(valuePointers);
}

bool cDllFunc::setup(int16_t n, char** alias) {
    entryCount = n;
    // The alias is taken over before anything can fail, so the destructor frees it even when
    // setup() returns false.
    aliasName = *alias;
    *alias = nullptr;
    if (n <= 0) return false;
    typeCodes = heapArray<uint8_t>(size_t(n));
    valuePointers = heapArray<void*>(size_t(n));
    return typeCodes && valuePointers;
}
