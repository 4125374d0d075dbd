/*
 * Carries the arguments of a library call from the value stack into native form and back. The
 * caller supplies the per-entry tables, calls run(false) to test, run(true) to convert, pack and
 * bind, and then restore. run walks the entries last to first because the last argument lies on
 * top of the value stack; restore goes first to last. The claim list serves both passes: in the
 * test it stands in for conversions not yet made, and in the real pass it records the storage that
 * restore must turn back into doubles. failedAt_ tells restore where a run stopped.
 */
#include "extlib/dllArguments.h"

#include <cstring>

#include "extlib/callbackSlots.h"
#include "extlib/nativeForms.h"
#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/cVar.h"
#include "interp/dllRecords.h"
#include "values/runErrors.h"

using namespace dllValues;

namespace {
const char* frameName(const cExecutor& x) { return x.currentFrame ? x.currentFrame->name : nullptr; }

// Converts a Numeric variable's storage between doubles and the native form of `code`.
void convertStorage(cVar* v, uint8_t code, bool toNative) {
    // One element block at a time: a scalar is a block of one, and an array of higher rank is
    // converted row by row through its leaf table.
    auto apply = [&](void* block, uint32_t n) {
        if (toNative) nativeForm::narrow(block, n, code);
        else nativeForm::widen(block, n, code);
    };
    if (!v->data) return;
    if (v->rank == 0) {
        apply(v->data->storageAddress(), 1);
    } else if (v->rank == 1) {
        apply(v->data->storageAddress(), v->dims ? v->dims[0] : 0);
    } else {
        uint32_t rows = 0;
        void** table = leafTable(v, &rows);
        const uint32_t m = v->dims ? v->dims[v->rank - 1] : 0;
        for (uint32_t r = 0; table && r < rows; ++r) apply(table[r], m);
    }
}

// The function a Function value names, followed through its route.
cExFunction* functionNamed(cExModule* m, int16_t index) {
    // Takes at most one step along the route. The routed table entry is returned untested, so the
    // result can be null there too and the caller has to check it.
    if (!m || index < 0 || index >= m->functionCount || !m->functions[index]) return nullptr;
    cExFunction* f = m->functions[index];
    if (f->runIndex >= 0) {
        cExModule* r = f->runModule;
        if (!r || f->runIndex >= r->functionCount) return nullptr;
        f = r->functions[f->runIndex];
    }
    return f;
}

}  // namespace

cDllArgumentPass::cDllArgumentPass(cExecutor& x, cExFunction& f, const Tables& t)
    : x_(x), f_(f), t_(t), n_(f.dllCall ? f.dllCall->entryCount : 0) {}

// An array without a count travels as an 8-byte address, one with a count lies in the block
// itself. With an element width of 8, counts 3 and 4 take 96 bytes, and counts 3 and 0 take 24
// because a missing second count is taken as 1. The product is formed in 64 bits and capped at
// 0x7fffffff.
uint32_t cDllArgumentPass::memberRoom(const cDllParamDesc& d) {
    const uint8_t c = d.type;
    if (c == dllTypes::callback) return 8;
    if (c == 9) return d.passFlag ? 16 : 8;
    if (c < 1 || c > 8) return 0;
    if (d.dims == 0) return d.passFlag ? uint32_t(nativeForm::width(c)) : 8;
    if (d.count1 == 0) return 8;
    const uint64_t room = uint64_t(d.count1) * (d.count2 ? d.count2 : 1) * uint64_t(nativeForm::width(c));
    return room > 0x7fffffffu ? 0x7fffffffu : uint32_t(room);
}

// Adds the members backwards from the closing brace to the opening one, with no padding between
// them. structure and unpackStructure derive their offsets from the same memberRoom, so the three
// must stay in step.
uint32_t cDllArgumentPass::structureSize(const cDllParamDesc* params, int closing) {
    uint64_t size = 0;
    for (int k = closing - 1; k >= 1 && params[k].type != dllTypes::brace; --k) size += memberRoom(params[k]);
    return size > 0x7fffffffu ? 0x7fffffffu : uint32_t(size);
}

// Counts from the descriptors alone, so the stack can be cleared even when run stopped early.
// Walking backwards, the first brace met is a closing one. For entry 0, a scalar, an opening
// brace, two members and a closing brace (n = 6) the result is 4: the block, its two members and
// the scalar.
int32_t cDllArgumentPass::argumentEntries(const cDllParamDesc* params, int n) {
    int32_t entries = 0;
    bool inside = false;
    for (int k = n - 1; k >= 1; --k) {
        if (params[k].type == dllTypes::brace) {
            if (!inside) ++entries;   // the closing brace: the Structure variable
            inside = !inside;
            continue;
        }
        ++entries;
    }
    return entries;
}

bool cDllArgumentPass::fail(int32_t code, const char* name) {
    x_.errorCode = code;
    x_.errorVarName = name;
    return false;
}

// The native call reads its value through values[k], so an address argument needs two levels: the
// cell holds the address and values[k] points at the cell.
void cDllArgumentPass::setAddress(int k, void* address) {
    std::memcpy(t_.cells[k].bytes, &address, sizeof address);
    t_.values[k] = t_.cells[k].bytes;
}

// During the test pass aux still shows the old form, so the claims made so far are searched first.
// In the real pass aux is already up to date.
uint8_t cDllArgumentPass::formOf(const cVar* v) const {
    for (int32_t i = 0; !apply_ && i < claimCount_; ++i)
        if (t_.claimed[i] == v) return t_.claimedForm[i];
    return v->aux;
}

// Stops one variable from being converted twice when it is passed for several parameters. The
// first claim fixes the form, and a later parameter is accepted only if sameForm agrees with its
// code. Storage that already had a native form before this call is used as it is and not claimed,
// so restore leaves it alone.
bool cDllArgumentPass::claimInPlace(cVar* v, uint8_t code, bool convert) {
    const uint8_t form = formOf(v);
    if (form != 0) return nativeForm::sameForm(form, code);
    if (!convert || claimCount_ >= n_) return true;
    // The test pass remembers the form; the real pass converts and remembers what it converted.
    t_.claimed[claimCount_] = v;
    t_.claimedForm[claimCount_++] = code;
    if (apply_) {
        convertStorage(v, code, true);
        v->aux = code;
    }
    return true;
}

// Both passes start from cleared counters, so the claims of the test do not leak into the real
// pass. consumed and failedAt_ are set before an entry is tested, which leaves them describing the
// failing entry when the walk returns early.
bool cDllArgumentPass::run(bool apply) {
    apply_ = apply;
    claimCount_ = 0;
    consumed = 0;
    bound = 0;
    failedAt_ = 0;
    cExStack* s = x_.valueStack;
    int32_t d = 0;
    for (int k = n_ - 1; k >= 1; --k) {
        const cDllParamDesc& p = f_.params[k];
        cVar* v = s ? s->peekAt(d) : nullptr;
        t_.depths[k] = d;
        consumed = d;
        failedAt_ = k;
        if (!v) return fail(errStack, frameName(x_));
        if (!v->data && v->type != typeFunction && v->type != typeStructure) return fail(errUndefined, v->messageName());
        if (p.type == dllTypes::brace) {
            int opening = 0;
            if (!structure(k, v, &opening)) return false;
            // A structure takes its block variable plus one entry for each member: closing brace 5
            // and opening brace 2 advance the depth by 3. The opening brace has no stack entry,
            // hence its depth of -1.
            d += k - opening;
            t_.depths[opening] = -1;
            k = opening;
            continue;
        }
        if (!argument(k, v)) return false;
        ++d;
    }
    consumed = d;
    // Entries start at 1, so 0 means that no entry failed and restore handles the whole list.
    failedAt_ = 0;
    return true;
}

bool cDllArgumentPass::argument(int k, cVar* v) {
    const cDllParamDesc& p = f_.params[k];
    if (p.type == dllTypes::callback) {
        if (!function(p, v)) return false;
        // values[k] points at the stored entry point, not at the function, the same extra level
        // that setAddress gives to addresses.
        if (apply_) t_.values[k] = &f_.dllCall->valuePointers[k];
        return true;
    }
    if (p.type == 9 || (p.type >= 1 && p.type <= 8 && p.dims == 0)) return scalar(k, p, v);
    if (p.type >= 1 && p.type <= 8) return array(k, p, v);
    return fail(errType, v->messageName());
}

// By value, a number goes into the call's own cell and the variable is not touched. By reference,
// the library gets the variable's storage, which must first be narrowed in place unless it is a
// Bool or the code is 8 or 9.
bool cDllArgumentPass::scalar(int k, const cDllParamDesc& d, cVar* v) {
    const char* name = v->messageName();
    const uint8_t c = d.type;
    if (c == 5 || c == 6) {
        // A Function value would carry a 64-bit entry point in 32 bits: refused.
        if (v->type != typeNumeric) return fail(errType, name);
        if (v->rank != 0) return fail(errDimension, name);
    } else {
        if (v->rank != 0) return fail(errDimension, name);
        const bool accepted = c == 9 ? v->type == typeComplex
                                     : v->type == typeNumeric || (c <= 2 && v->type == typeBool);
        if (!accepted) return fail(errType, name);
    }
    if (d.passFlag) {
        if (!apply_) return true;
        if (c == 8 || c == 9) {
            t_.values[k] = v->data->storageAddress();
            return true;
        }
        unsigned char* cell = t_.cells[k].bytes;
        if (v->type == typeBool) cell[0] = v->data->boolValue();
        else nativeForm::storeReal(v->data->realValue(), c, cell);
        t_.values[k] = cell;
        return true;
    }
    // By reference the library may write the value: a literal of the program must not change.
    if (v->kind == varConstant) return fail(errType, name);
    if (v->type == typeNumeric && c != 8 && c != 9 && !claimInPlace(v, c, true)) return fail(errType, name);
    if (apply_) setAddress(k, v->data->storageAddress());
    return true;
}

// A string counts as one dimension of its own: a one-dimensional text parameter takes a single
// string, and a two-dimensional one takes a string array of rank 1 or more. Bool and Numeric need
// rank 1, or at least 2 for the two-dimensional case, where the library receives the table of row
// addresses.
bool cDllArgumentPass::array(int k, const cDllParamDesc& d, cVar* v) {
    const char* name = v->messageName();
    const uint8_t c = d.type;
    const bool twoD = d.dims >= 2;
    if (c <= 2 && v->type == typeBool) {
        if (twoD ? v->rank < 2 : v->rank != 1) return fail(errDimension, name);
        if (apply_) {
            uint32_t rows = 0;
            setAddress(k, twoD ? static_cast<void*>(leafTable(v, &rows)) : v->data->storageAddress());
        }
        return true;
    }
    if (c <= 2 && v->type == typeString) {
        if (twoD ? v->rank < 1 : v->rank != 0) return fail(errDimension, name);
        if (!apply_) return true;
        if (twoD) {
            uint32_t rows = 0;
            setAddress(k, v->rank == 1 ? static_cast<void*>(v->data->stringTable()) : leafTable(v, &rows));
            return true;
        }
        if (v->kind == varConstant) {
            // The library gets a private copy: the literal itself never changes.
            int32_t status = 0;
            cVar* copy = v->clone(&status);
            if (!copy || status) {
                delete copy;
                return fail(status ? status : errMemory, name);
            }
            cExStack* s = x_.valueStack;
            // The copy takes the literal's place on the value stack, so restore finds it at the
            // same depth. Depth 0 is the top entry: with top 7 and depth 2 the item replaced is 5.
            s->items[s->top - t_.depths[k]] = copy;
            v = copy;
        }
        setAddress(k, v->data->storageAddress());
        return true;
    }
    if (v->type != typeNumeric) return fail(errType, name);
    if (twoD ? v->rank < 2 : v->rank != 1) return fail(errDimension, name);
    if (c != 8 && !d.passFlag && !claimInPlace(v, c, true)) return fail(errType, name);
    if (apply_) {
        uint32_t rows = 0;
        void* p = twoD ? static_cast<void*>(leafTable(v, &rows)) : v->data->storageAddress();
        if (twoD && !p) return fail(errMemory, name);
        setAddress(k, p);
    }
    return true;
}

// The low 16 bits of dims[0] are the index into the current module's functions. Only a program
// function whose parameter count equals the signature's is accepted. Slots are handed out in
// walking order, so the last callback parameter of the call gets slot 0 and the one before it slot
// 1.
bool cDllArgumentPass::function(const cDllParamDesc& d, cVar* v) {
    const char* name = v->messageName();
    if (v->type != typeFunction || v->entryPoint || !v->dims) return fail(errType, name);
    const int16_t index = int16_t(v->dims[0] & 0xffffu);
    cExFunction* target = functionNamed(x_.currentModule, index);
    if (!target || target->isDll()) return fail(errType, name);
    if (!d.signature || d.signature->argCount != target->paramCount) return fail(errStack, name);
    if (!apply_) return true;
    const int slot = bound++;
    if (!callbackSlots::bind(slot, d.signature, index, f_.routeModule ? f_.routeModule : x_.currentModule)) return fail(errStack, name);
    callbackSlots::setExecutor(&x_);
    return true;
}

// The block variable lies above its members on the value stack, so the members follow at growing
// depths from last to first. In the test pass bytes stays null, and member then checks without
// writing.
bool cDllArgumentPass::structure(int closing, cVar* block, int* opening) {
    int o = closing - 1;
    while (o >= 1 && f_.params[o].type != dllTypes::brace) --o;
    if (o < 1) return fail(errInternal, nullptr);
    if (block->type != typeStructure) return fail(errType, block->messageName());
    const uint32_t size = structureSize(f_.params, closing);
    // A structure without room for members still gets one byte, so the block has storage whose
    // address can be passed.
    const uint32_t room = size ? size : 1;
    unsigned char* bytes = nullptr;
    if (apply_) {
        // A block from an earlier call of another size is replaced: the packer writes `size` bytes.
        if (!block->data || block->rank != 1 || !block->dims || block->dims[0] != room) {
            block->releaseData();
            block->rank = 1;
            int32_t status = 0;
            block->allocDims(&status);
            if (status) return fail(status, nullptr);
            block->dims[0] = room;
            block->allocData(&status);
            if (status) return fail(status, nullptr);
        }
        bytes = static_cast<unsigned char*>(block->data->storageAddress());
        std::memset(bytes, 0, room);
        setAddress(closing, bytes);
    }
    cExStack* s = x_.valueStack;
    // Starts at the end and steps back by each member's room. Members of 8, 4 and 8 bytes give a
    // size of 20 and are placed at 12, 8 and 0.
    uint32_t offset = size;
    int32_t depth = t_.depths[closing] + 1;
    for (int k = closing - 1; k > o; --k, ++depth) {
        const cDllParamDesc& p = f_.params[k];
        offset -= memberRoom(p);
        t_.depths[k] = depth;
        consumed = depth;
        failedAt_ = k;
        cVar* v = s->peekAt(depth);
        if (!v) return fail(errStack, frameName(x_));
        if (!v->data && v->type != typeFunction) return fail(errUndefined, v->messageName());
        if (!member(p, v, bytes ? bytes + offset : nullptr)) return false;
        // Inside a block the entry point itself is stored, unlike a direct callback argument,
        // which passes the address of the place that holds it.
        if (p.type == dllTypes::callback && bytes) std::memcpy(bytes + offset, &f_.dllCall->valuePointers[k], 8);
    }
    *opening = o;
    return true;
}

// Widens only what this pass converted. Clearing aux afterwards keeps a variable that was passed
// twice from being widened a second time.
void cDllArgumentPass::restoreArgument(const cDllParamDesc& d, cVar* v, bool keepResults) {
    bool mine = false;
    for (int32_t i = 0; apply_ && i < claimCount_ && !mine; ++i) mine = t_.claimed[i] == v;
    if (mine && v->aux != 0) {
        // The signedness comes from the parameter that brings the variable back.
        const uint8_t code = d.type >= 1 && d.type <= 7 && nativeForm::sameForm(v->aux, d.type) ? d.type : v->aux;
        convertStorage(v, code, false);
        v->aux = 0;
    }
    if (!keepResults) return;
    if (d.type <= 2 && d.dims >= 1 && v->type == typeString) trimAtNul(v);
    markChanged(v);
}

// Does nothing after a failed test pass, since nothing was converted or bound then. After a real
// pass that failed at entry 3 of 6, only entries 4 and 5 are handled here, and the claim loop
// below catches the rest. Slots are popped in the reverse order of binding.
void cDllArgumentPass::restore(bool keepResults) {
    if (!apply_) return;
    cExStack* s = x_.valueStack;
    bool failed = false;
    for (int k = 1; k < n_; ++k) {
        const cDllParamDesc& p = f_.params[k];
        if (p.type == dllTypes::brace) {
            int closing = k + 1;
            while (closing < n_ && f_.params[closing].type != dllTypes::brace) ++closing;
            if (closing >= n_) break;
            // If the block itself could not be prepared, failedAt_ equals closing and the
            // structure is skipped, because its cell holds no block address. A failing member has
            // a smaller index, so the members after it are still brought back.
            if (closing > failedAt_) unpackStructure(k, closing, keepResults, &failed);
            k = closing;
            continue;
        }
        if (k <= failedAt_ || p.type == dllTypes::callback || (p.dims == 0 && p.passFlag)) continue;
        cVar* v = s ? s->peekAt(t_.depths[k]) : nullptr;
        // Once a structure has failed to unpack, later arguments are only widened back and take no
        // results.
        if (v) restoreArgument(p, v, keepResults && !failed && isOwned(v));
    }
    // Whatever a failed walk left converted holds doubles again.
    for (int32_t i = 0; i < claimCount_; ++i) {
        cVar* v = t_.claimed[i];
        if (v->aux != 0) {
            convertStorage(v, v->aux, false);
            v->aux = 0;
        }
    }
    claimCount_ = 0;
    while (bound > 0) callbackSlots::unbind(--bound);
}
