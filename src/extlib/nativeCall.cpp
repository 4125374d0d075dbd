/*
 * Calls native functions described by a record of type codes. callNative gets a call interface
 * from interfaceFor, which reuses a cached one or builds it from ffiTypeOfCode, then lines up the
 * argument pointers and turns the native result into doubles. The cache lives as long as the
 * process.
 */
#include "extlib/nativeCall.h"

#include <ffi.h>

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "extlib/nativeForms.h"
#include "interp/dllRecords.h"

namespace {
ffi_type* complexElements[3] = {&ffi_type_double, &ffi_type_double, nullptr};
// Size and alignment start at 0; ffi_prep_cif works them out from the null-terminated element
// list.
ffi_type complexType = {0, 0, FFI_TYPE_STRUCT, complexElements};

struct CallInterface {
    std::vector<uint8_t> codes;     // the record's codes when the interface was made
    // The cif keeps a pointer to this array, so it must not be resized after ffi_prep_cif.
    std::vector<ffi_type*> types;
    std::vector<int> entries;       // entry number of each native argument
    ffi_cif cif;
};

// Keyed by record; a record freed and another made at its address is caught by the codes.
std::unordered_map<const cDllFunc*, std::unique_ptr<CallInterface>>& interfaces() {
    static std::unordered_map<const cDllFunc*, std::unique_ptr<CallInterface>> table;
    return table;
}

CallInterface* interfaceFor(const cDllFunc& record) {
    const int n = record.entryCount;
    auto& table = interfaces();
    auto found = table.find(&record);
    if (found != table.end()) {
        CallInterface* c = found->second.get();
        if (int(c->codes.size()) == n && std::memcmp(c->codes.data(), record.typeCodes, size_t(n)) == 0) return c;
        table.erase(found);
    }
    auto c = std::make_unique<CallInterface>();
    c->codes.assign(record.typeCodes, record.typeCodes + n);
    for (int k = 1; k < n; ++k) {
        ffi_type* t = ffiTypeOfCode(record.typeCodes[k]);
        // Codes {5, 0, 8} give one native argument, a double, with entries = {2}.
        if (!t) continue;
        c->types.push_back(t);
        c->entries.push_back(k);
    }
    const uint8_t result = record.typeCodes[0];
    ffi_type* rtype = result == 0 ? &ffi_type_void : ffiTypeOfCode(result);
    // An address is accepted as an argument but not as a result.
    if (!rtype || result == 10) return nullptr;
    if (ffi_prep_cif(&c->cif, FFI_DEFAULT_ABI, unsigned(c->types.size()), rtype,
                     c->types.empty() ? nullptr : c->types.data()) != FFI_OK)
        return nullptr;
    CallInterface* made = c.get();
    // Moving the pointer leaves the structure where it is, so both made and the cif's inner
    // pointers stay valid.
    table[&record] = std::move(c);
    return made;
}
}  // namespace

_ffi_type* complexFfiType() { return &complexType; }

_ffi_type* ffiTypeOfCode(uint8_t code) {
    switch (code) {
    case 1: return &ffi_type_sint8;
    case 2: return &ffi_type_uint8;
    case 3: return &ffi_type_sint16;
    case 4: return &ffi_type_uint16;
    case 5: return &ffi_type_sint32;
    case 6: return &ffi_type_uint32;
    case 7: return &ffi_type_float;
    case 8: return &ffi_type_double;
    case 9: return &complexType;
    case 10: return &ffi_type_pointer;
    default: return nullptr;
    }
}

bool callNative(const cDllFunc& record, void* const* values, double* result) {
    if (!record.entryPoint || !record.typeCodes || record.entryCount <= 0) return false;
    CallInterface* c = interfaceFor(record);
    if (!c) return false;
    void* inline_[16];
    std::vector<void*> heap;
    void** args = inline_;
    if (c->entries.size() > 16) {
        heap.resize(c->entries.size());
        args = heap.data();
    }
    // Values are indexed by entry number, args by native position; entries bridges the gaps left
    // by skipped codes.
    for (size_t j = 0; j < c->entries.size(); ++j) args[j] = values[c->entries[j]];
    union {
        // libffi widens small integer results to a whole ffi_arg, so the integer member must be
        // that wide; the casts below cut it back. A returned byte 0xFF reads as -1 for code 1 and
        // 255 for code 2.
        ffi_arg integer;
        float single;
        double real;
        double pair[2];
    } r;
    std::memset(&r, 0, sizeof r);
    ffi_call(&c->cif, FFI_FN(record.entryPoint), &r, args);
    const uint8_t code = record.typeCodes[0];
    // The call has been made by now; a null result only discards its value.
    if (!result) return true;
    switch (code) {
    case 1: result[0] = int8_t(r.integer); break;
    case 2: result[0] = uint8_t(r.integer); break;
    case 3: result[0] = int16_t(r.integer); break;
    case 4: result[0] = uint16_t(r.integer); break;
    case 5: result[0] = int32_t(r.integer); break;
    case 6: result[0] = uint32_t(r.integer); break;
    case 7: result[0] = r.single; break;
    case 8: result[0] = r.real; break;
    case 9: result[0] = r.pair[0]; result[1] = r.pair[1]; break;
    default: break;
    }
    return true;
}
