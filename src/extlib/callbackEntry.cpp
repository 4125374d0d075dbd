/*
 * Turns a callback description and a slot number into a C function address, and runs the program
 * function bound to that slot when a library calls the address. entryFor prepares a libffi closure
 * and keeps it in a pool, where later requests with an equal description find it. On a call,
 * handler zeroes the result, checks the thread, the slot's binding and the pending error, and lets
 * a cCallbackRun pass the arguments and run the function. The result then comes off the
 * interpreter's value stack through putResult. The C caller sees just a zero on failure; the
 * reason stays in dllErrorCode, or in foreignEntry for a wrong thread.
 */
#include "extlib/callbackEntry.h"

#include <ffi.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "extlib/callbackMarshal.h"
#include "extlib/callbackSlots.h"
#include "extlib/nativeCall.h"
#include "extlib/nativeForms.h"
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/cVar.h"
#include "interp/dllRecords.h"
#include "interp/runHost.h"
#include "platform/messagePump.h"
#include "values/runErrors.h"

namespace {
// libffi keeps pointers to cif, to the argTypes data and to this object itself, so a Closure must
// not move and argTypes must not grow once prepared; the pool therefore holds it by unique_ptr.
// closure is the address to free, code the one to call, and the two may differ.
struct Closure {
    int kind = 0;
    int slot = 0;
    std::vector<uint8_t> types, dims, passFlags;
    std::vector<ffi_type*> argTypes;
    ffi_cif cif;
    ffi_closure* closure = nullptr;
    void* code = nullptr;
};

std::vector<std::unique_ptr<Closure>>& pool() {
    static std::vector<std::unique_ptr<Closure>> closures;
    return closures;
}

std::thread::id interpreterThread = std::this_thread::get_id();
std::atomic<bool> foreignEntry{false};

// The counts are compared first, which keeps the memcmp calls within the stored vectors.
bool describes(const Closure& c, const cBackFunc* s) {
    const size_t n = size_t(s->count);
    return c.types.size() == n && std::memcmp(c.types.data(), s->types, n) == 0 &&
           std::memcmp(c.dims.data(), s->dims, n) == 0 && std::memcmp(c.passFlags.data(), s->passFlags, n) == 0;
}

// Runs before the early returns of handler, so the library never reads an unset result. Integer
// kinds clear a whole ffi_arg, the width libffi expects for small integer results.
void zeroResult(int kind, void* ret) {
    switch (kind) {
    case 0: break;
    case 7: *static_cast<float*>(ret) = 0; break;
    case 8: *static_cast<double*>(ret) = 0; break;
    case 9: std::memset(ret, 0, 16); break;
    default: *static_cast<ffi_arg*>(ret) = 0; break;
    }
}

void putResult(int kind, const cData* value, void* ret) {
    const double re = value->realValue();
    if (kind == 9) {
        const double z[2] = {re, value->imagValue()};
        std::memcpy(ret, z, 16);
    } else if (kind == 7) {
        *static_cast<float*>(ret) = float(re);
    } else if (kind == 8) {
        *static_cast<double*>(ret) = re;
    } else if (kind >= 1 && kind <= 6) {
        // Storing and loading again gives the value the form of its C type before it is widened.
        // Odd kinds are signed: -2 as kind 3 goes through ffi_sarg, so the sign fills the upper
        // bytes.
        unsigned char bits[4] = {};
        nativeForm::storeReal(re, uint8_t(kind), bits);
        const double widened = nativeForm::loadReal(bits, uint8_t(kind));
        if (kind % 2 == 1) *static_cast<ffi_sarg*>(ret) = ffi_sarg(widened);
        else *static_cast<ffi_arg*>(ret) = ffi_arg(widened);
    }
}

void handler(ffi_cif*, void* ret, void** args, void* data) {
    const Closure& c = *static_cast<Closure*>(data);
    zeroResult(c.kind, ret);
    if (std::this_thread::get_id() != interpreterThread) {
        foreignEntry = true;   // the interpreter is not thread-safe: nothing runs
        return;
    }
    const cCallbackBinding* b = callbackSlots::top(c.slot);
    // No binding, or one made for a parameter of another description (a kept address called
    // during a later call): there is nothing this entry can run.
    if (!b || !b->signature || !describes(c, b->signature)) {
        if (dllErrorCode == 0) dllErrorCode = errStack;
        return;
    }
    // A library may go on calling after a failure; the program function is not run again, and each
    // such call handles one message and returns zero.
    if (dllErrorCode != 0) {
        messagePump().pumpOneMessage();
        return;
    }
    cExecutor* x = callbackSlots::executor();
    cExStack* stack = x ? x->valueStack : nullptr;
    if (!stack) {
        dllErrorCode = errStack;
        return;
    }
    const int32_t entryTop = stack->top;
    cCallbackRun run(*x, *b, args);
    const bool ran = run.run();
    // The function's result lies on the same stack again, above what the call itself holds.
    if (ran && c.kind != 0) {
        // Entries up to entryTop belong to calls further out and must not be taken for this
        // result.
        cVar* result = stack->top > entryTop ? stack->peek() : nullptr;
        if (!result) dllErrorCode = errStack;
        else if (!result->data) dllErrorCode = errUndefined;
        else putResult(c.kind, result->data, ret);
    }
    while (stack->top > entryTop) stack->pop();
    // Comes after the stack is back at entryTop, because the run pushed variables of the signature
    // that may be deleted here.
    run.release();
}

ffi_type* resultType(int kind) {
    static ffi_type* const types[10] = {&ffi_type_void,   &ffi_type_sint8,  &ffi_type_uint8, &ffi_type_sint16,
                                        &ffi_type_uint16, &ffi_type_sint32, &ffi_type_uint32, &ffi_type_float,
                                        &ffi_type_double, complexFfiType()};
    return types[kind];
}
}  // namespace

namespace callbackEntry {
void* entryFor(int kind, int slot, const cBackFunc* s) {
    if (unsigned(kind) > 9 || unsigned(slot) > 7 || !s || !s->usable() || s->count < 1) return nullptr;
    for (const auto& c : pool())
        if (c->kind == kind && c->slot == slot && describes(*c, s)) return c->code;
    auto c = std::make_unique<Closure>();
    c->kind = kind;
    c->slot = slot;
    const size_t n = size_t(s->count);
    c->types.assign(s->types, s->types + n);
    c->dims.assign(s->dims, s->dims + n);
    c->passFlags.assign(s->passFlags, s->passFlags + n);
    bool inside = false;
    for (size_t i = 1; i < n; ++i) {
        const uint8_t t = s->types[i];
        if (t == dllTypes::brace) {
            if (!inside) c->argTypes.push_back(&ffi_type_pointer);   // the structure's address
            inside = !inside;
            continue;
        }
        if (inside) continue;
        // eachEntry in the marshalling code uses the same test to unpack the arguments, so the two
        // must change together. A structure in braces followed by a by-value scalar makes two C
        // parameters: an address and a value.
        const bool value = s->dims[i] == 0 && s->passFlags[i] != 0 && t >= 1 && t <= 9;
        c->argTypes.push_back(value ? static_cast<ffi_type*>(ffiTypeOfCode(t)) : &ffi_type_pointer);
    }
    if (ffi_prep_cif(&c->cif, FFI_DEFAULT_ABI, unsigned(c->argTypes.size()), resultType(kind),
                     c->argTypes.empty() ? nullptr : c->argTypes.data()) != FFI_OK)
        return nullptr;
    c->closure = static_cast<ffi_closure*>(ffi_closure_alloc(sizeof(ffi_closure), &c->code));
    if (!c->closure) return nullptr;
    if (ffi_prep_closure_loc(c->closure, &c->cif, handler, c.get(), c->code) != FFI_OK) {
        ffi_closure_free(c->closure);
        return nullptr;
    }
    // Read before the move, which leaves c empty.
    void* code = c->code;
    pool().push_back(std::move(c));
    return code;
}

void setInterpreterThread(std::thread::id id) { interpreterThread = id; }

// Reading and clearing in one atomic step keeps an entry made in between from being lost.
bool takeForeignThreadEntry() { return foreignEntry.exchange(false); }
}  // namespace callbackEntry
