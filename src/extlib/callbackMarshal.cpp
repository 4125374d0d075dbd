/*
 * Carries the arguments of one callback from C memory into the signature's variables, runs the
 * program function and carries changed values back. run claims the signature or a copy of it,
 * argumentPass reads and pushes each parameter, and copyBack writes after a successful call. Both
 * passes walk the arguments through eachEntry, so they agree on where each value lies. Sizes found
 * while reading are kept in size1, size2 and rowRoom_ and limit the later writes. Errors go
 * through fail into dllErrorCode; the caller must call release once it has cleared the stack.
 */
#include "extlib/callbackMarshal.h"

#include <cstring>

#include "extlib/nativeForms.h"
#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/cVar.h"
#include "interp/dllRecords.h"
#include "interp/runHost.h"
#include "values/cDataArray.h"
#include "values/checkedConvert.h"
#include "values/runErrors.h"

namespace {
// Largest count accepted for one dimension and for the product of two; a size that passes also
// fits the uint32_t it is stored in.
constexpr int64_t sizeLimit = 536870880;

// Copies the address out byte by byte, so the place it is read from needs no alignment.
const unsigned char* pointerAt(const unsigned char* at) {
    const unsigned char* p;
    std::memcpy(&p, at, sizeof p);
    return p;
}

// Null when the data is no array, has no leaf table or has fewer rows; callers test for it before
// touching the row.
double* rowOf(cVar* v, uint32_t r) {
    cDataArray* a = dynamic_cast<cDataArray*>(v->data);
    if (!a || !a->leafRealTable() || r >= a->leafTableCount()) return nullptr;
    return static_cast<double*>(a->leafRealTable()[r]);
}

// Where entry i's value lies and how far the position moves inside a structure.
uint32_t memberStep(uint8_t t, bool value) {
    // An entry not held by value is an address of 8 bytes. By value, a member of kind 1 to 7 takes
    // a 4-byte place, however short its type is.
    if (!value) return 8;
    return t == 8 ? 8 : t == 9 ? 16 : 4;
}
}  // namespace

// The first error of a call is kept, since later ones are often its consequence. The false result
// lets callers leave with a single return statement.
bool cCallbackRun::fail(int32_t code, const cVar* about) {
    if (dllErrorCode == 0) dllErrorCode = code;
    if (about) setPendingVarName(about->messageName());
    return false;
}

bool cCallbackRun::sizeFrom(const cVar* v, uint32_t* out) {
    if (!v || !v->data) return fail(errUndefined, v);
    // Sizes come from the library or the program: refused before anything is allocated.
    const int64_t n = toInt64Checked(v->data->realValue());
    if (n < 0 || n > sizeLimit) return fail(errLengthMismatch, v);
    *out = uint32_t(n);
    return true;
}

// The bounds start as the numbers in the signature. Where the form says so, such a number is an
// index instead, and the value of that variable takes its place.
bool cCallbackRun::sizes(int i, uint32_t* n1, uint32_t* n2) {
    const cBackFunc& s = *sig_;
    const int8_t form = s.boundForms[i];
    *n1 = s.bound1[i];
    *n2 = s.bound2[i];
    // Just entries before i can give a size: they have been read for this call already, while
    // later ones still hold older values.
    auto param = [&](uint32_t k, uint32_t* out) {
        // A text's own dimension has no bound: it resolves to no earlier entry, and the
        // length is then unknown (0).
        if (k == 0 || int(k) >= i) {
            *out = 0;
            return true;
        }
        return sizeFrom(s.vars[k], out);
    };
    // Negative forms refer to the variables of the module's main function; a missing module or an
    // index outside its variables is an internal error.
    auto module = [&](uint32_t k, uint32_t* out) {
        cExFunction* main = binding_.module ? binding_.module->mainFunction() : nullptr;
        if (!main || k >= uint32_t(main->varCount) || !main->vars[k]) return fail(errInternal);
        return sizeFrom(main->vars[k], out);
    };
    auto resolve = [&]() {
        if (form == 0) return true;
        // With one dimension the sign of the form alone decides where the index points.
        if (s.dims[i] == 1) return form > 0 ? param(*n1, n1) : module(*n1, n1);
        // With two dimensions the form also tells which bounds are indexes: 1 the first, 2 and 3
        // both, 4 the second. Form 2 with bounds 1 and 5 takes the values of parameter 1 and of
        // module variable 5.
        switch (form) {
        case 1: return param(*n1, n1);
        case 2: return param(*n1, n1) && module(*n2, n2);
        case 3: return param(*n1, n1) && param(*n2, n2);
        case 4: return param(*n2, n2);
        case -1: return module(*n1, n1);
        case -2: return module(*n1, n1) && param(*n2, n2);
        case -3: return module(*n1, n1) && module(*n2, n2);
        case -4: return module(*n2, n2);
        default: return true;
        }
    };
    if (!resolve()) return false;
    // Literal bounds are the program's word, but one too large for any array is refused before
    // anything is allocated or read.
    const int64_t elements = int64_t(*n1) * (*n2 ? int64_t(*n2) : 1);
    // An unknown second bound counts as 1 in the product, so 100 by 0 is tested as 100 elements.
    if (*n1 > sizeLimit || *n2 > sizeLimit || elements > sizeLimit) return fail(errLengthMismatch);
    return true;
}

// Keeps the variable when type, rank and each dimension match, so repeated calls with the same
// sizes allocate nothing here. Otherwise the old one is deleted after its successor has been made;
// on failure it stays in the signature.
bool cCallbackRun::ensureShape(int i, int8_t type, int8_t rank, uint32_t n1, uint32_t n2) {
    cVar*& v = sig_->vars[i];
    const uint32_t want[2] = {n1, n2};
    bool fits = v && v->data && v->type == type && v->rank == rank;
    for (int d = 0; fits && d < rank; ++d) fits = v->dims && v->dims[d] == want[d];
    if (fits) return true;
    // A variable the function left in another shape (or without value) is rebuilt for this call.
    int32_t status = 0;
    cVar* fresh = new cVar(varComputed, type, rank, rank ? want : nullptr, &status);
    if (!fresh || status) {
        delete fresh;
        return fail(status ? status : errMemory);
    }
    fresh->flags |= varOwnedBits;
    delete v;
    v = fresh;
    return true;
}

// Fills the variable of entry i from C memory. For a by-value scalar, at points to the value
// itself; otherwise it points to an address that has to be followed first.
bool cCallbackRun::readArgument(int i, bool value, const unsigned char* at) {
    cBackFunc& s = *sig_;
    const uint8_t t = s.types[i];
    const int w = nativeForm::width(t);
    if (s.dims[i] == 0) {
        if (t < 1 || t > 9) return true;
        if (!ensureShape(i, t == 9 ? int8_t(typeComplex) : int8_t(typeNumeric), 0, 0, 0)) return false;
        const unsigned char* src = value ? at : pointerAt(at);
        if (!src) return fail(errInternal);
        cData* d = s.vars[i]->data;
        if (t == 9) {
            double z[2];
            std::memcpy(z, src, 16);
            d->setReal(z[0]);
            d->setImag(z[1]);
        } else {
            d->setReal(nativeForm::loadReal(src, t));
        }
        return true;
    }
    uint32_t n1 = 0, n2 = 0;
    if (!sizes(i, &n1, &n2)) return false;
    const unsigned char* p = pointerAt(at);
    if (t == 9) return fail(errType, s.vars[i]);
    if (t < 1 || t > 8) return true;
    if (s.dims[i] == 1) {
        // Noted for writeBack, because the program function may change the variable the size came
        // from.
        s.size1[i] = n1;
        if (t <= 2) {
            if (!p) return fail(errInternal);
            const char* text = reinterpret_cast<const char*>(p);
            // A declared length bounds the read; the write-back limit is known either way.
            const size_t len = n1 ? strnlen(text, n1) : std::strlen(text);
            // The text "abc" gives 4 here, its three characters and the terminator, so the
            // write-back stays within the bytes that came in.
            if (n1 == 0) s.size1[i] = uint32_t(len + 1);
            if (!ensureShape(i, typeString, 0, 0, 0)) return false;
            s.vars[i]->data->setString(cString(text, len));
            return true;
        }
        if (n1 > 0 && !p) return fail(errInternal);
        // An empty array may come with a null address; its variable is left as it was.
        if (n1 == 0) return true;
        if (!ensureShape(i, typeNumeric, 1, n1, 0)) return false;
        double* x = s.vars[i]->data->realBlock();
        for (uint32_t k = 0; k < n1; ++k) x[k] = nativeForm::loadReal(p + size_t(k) * size_t(w), t);
        return true;
    }
    s.size1[i] = n1;
    s.size2[i] = n2;
    if (n1 == 0) return true;
    if (!p) return fail(errInternal);
    // A two-dimensional argument is a table of row addresses, not one block, so each row is
    // checked for null by itself.
    const unsigned char* const* rows = reinterpret_cast<const unsigned char* const*>(p);
    if (t <= 2) {
        if (!ensureShape(i, typeString, 1, n1, 0)) return false;
        RowRoom* room = nullptr;
        // Texts without a stated row length get a record of the bytes in each row. The pointer to
        // it holds through the loop, as nothing else is added to rowRoom_ meanwhile.
        if (n2 == 0) {
            rowRoom_.push_back({i, {}});
            room = &rowRoom_.back();
        }
        for (uint32_t r = 0; r < n1; ++r) {
            const char* text = reinterpret_cast<const char*>(rows[r]);
            if (!text) return fail(errInternal);
            const size_t len = n2 ? strnlen(text, n2) : std::strlen(text);
            if (room) room->bytes.push_back(uint32_t(len + 1));
            s.vars[i]->data->setStringAt(r, cString(text, len));
        }
        return true;
    }
    if (n2 == 0) return true;
    if (!ensureShape(i, typeNumeric, 2, n1, n2)) return false;
    for (uint32_t r = 0; r < n1; ++r) {
        double* row = rowOf(s.vars[i], r);
        if (!rows[r] || !row) return fail(errInternal);
        for (uint32_t c = 0; c < n2; ++c) row[c] = nativeForm::loadReal(rows[r] + size_t(c) * size_t(w), t);
    }
    return true;
}

template <class Visit>
bool cCallbackRun::eachEntry(Visit visit) {
    // Entry 0 is skipped, as in entryFor. An opening brace uses up one argument, the structure's
    // address, and the members inside are found by moving pos; a closing brace uses none.
    const cBackFunc& s = *sig_;
    size_t arg = 0;
    const unsigned char* pos = nullptr;
    bool inside = false;
    for (int i = 1; i < s.count; ++i) {
        const uint8_t t = s.types[i];
        if (t == dllTypes::brace) {
            if (!inside) {
                pos = pointerAt(static_cast<const unsigned char*>(args_[arg++]));
                if (!pos) return fail(errInternal);
            }
            inside = !inside;
            continue;
        }
        const bool value = s.dims[i] == 0 && s.passFlags[i] != 0 && t >= 1 && t <= 9;
        const unsigned char* at = inside ? pos : static_cast<const unsigned char*>(args_[arg++]);
        // Moves on after at was taken: a by-value member of kind 8 at offset 0 puts the next one
        // at 8.
        if (inside) pos += memberStep(t, value);
        // A false answer ends the walk, so the entries after a failure are neither read nor
        // written.
        if (!visit(i, value, at)) return false;
    }
    return true;
}

// Pushes in entry order, each variable right after it is read. After a failure the ones already
// pushed stay on the stack until the caller pops them.
bool cCallbackRun::argumentPass() {
    cBackFunc& s = *sig_;
    cExStack* stack = x_.valueStack;
    return eachEntry([&](int i, bool value, const unsigned char* at) {
        if (!readArgument(i, value, at)) return false;
        return (s.vars[i] && stack->push(s.vars[i])) || fail(errStack);
    });
}

// Gives the signature a new parameter variable in place of one the function left unusable, so that
// the next call does not start from it.
void cCallbackRun::replace(int i) {
    delete sig_->vars[i];
    sig_->vars[i] = nullptr;
    int32_t status = 0;
    if (!sig_->makeParamVar(i, &status)) fail(errMemory);
}

bool cCallbackRun::writeBack(int i, bool value, const unsigned char* at) {
    cBackFunc& s = *sig_;
    const uint8_t t = s.types[i];
    cVar* v = s.vars[i];
    const int w = nativeForm::width(t);
    if (s.dims[i] == 0) {
        if (t < 1 || t > 9) return true;
        // By-value parameters are tested too: the function must leave every scalar a scalar.
        if (!v || !v->data) {
            fail(errUndefined);
            replace(i);
            return true;
        }
        if (v->rank != 0) return fail(errDimension);
        if (value) return true;
        unsigned char* p = const_cast<unsigned char*>(pointerAt(at));
        if (!p) return fail(errInternal);
        if (t == 9) {
            const double z[2] = {v->data->realValue(), v->data->imagValue()};
            std::memcpy(p, z, 16);
        } else {
            nativeForm::storeReal(v->data->realValue(), t, p);
        }
        return true;
    }
    if (t < 1 || t > 8) return true;
    unsigned char* p = const_cast<unsigned char*>(pointerAt(at));
    const uint32_t n1 = s.size1[i], n2 = s.size2[i];
    int32_t code = 0;
    if (s.dims[i] == 1 && t <= 2) {
        if (!v || !v->data) code = errUndefined;
        else if (v->type != typeString || v->rank != 0) code = errDimension;
        if (code) { replace(i); return fail(code); }
        // strncpy writes exactly n1 bytes: "ab" with n1 = 5 becomes two characters and three
        // zeros. Entries with their pass flag set are not written.
        if (!s.passFlags[i] && p && n1) std::strncpy(reinterpret_cast<char*>(p), v->data->stringValue().c_str(), n1);
        return true;
    }
    if (s.dims[i] == 1) {
        if (n1 == 0) return true;
        // A longer vector is accepted and its first n1 elements are written. One of rank 2 or more
        // is replaced without an error and nothing is written.
        if (!v || !v->data) code = errUndefined;
        else if (v->rank == 0) code = errDimension;
        else if (v->rank == 1 && (!v->dims || v->dims[0] < n1)) code = errLengthMismatch;
        else if (v->rank >= 2) { replace(i); return true; }
        if (code) { replace(i); return fail(code); }
        if (s.passFlags[i] || !p) return true;
        const double* x = v->data->realBlock();
        for (uint32_t k = 0; x && k < n1; ++k) nativeForm::storeReal(x[k], t, p + size_t(k) * size_t(w));
        return true;
    }
    if (n1 == 0) return true;
    unsigned char* const* rows = reinterpret_cast<unsigned char* const*>(p);
    if (t <= 2) {
        if (!v || !v->data) code = errUndefined;
        else if (v->type != typeString || v->rank != 1) code = errDimension;
        else if (!v->dims || v->dims[0] < n1) code = errLengthMismatch;
        if (code) { replace(i); return fail(code); }
        if (s.passFlags[i] || !rows) return true;
        // Without a stated row length each row takes at most the bytes it came in.
        const RowRoom* room = nullptr;
        for (const RowRoom& k : rowRoom_)
            if (k.entry == i) room = &k;
        // The limit is the stated length, else the bytes the row came in, else 0, which leaves the
        // row untouched.
        for (uint32_t r = 0; r < n1; ++r) {
            const uint32_t limit = n2 ? n2 : room && r < room->bytes.size() ? room->bytes[r] : 0;
            if (rows[r] && limit) std::strncpy(reinterpret_cast<char*>(rows[r]), v->data->stringAt(r).c_str(), limit);
        }
        return true;
    }
    if (!v || !v->data) code = errUndefined;
    else if (v->rank < 2) code = errDimension;
    else if (!v->dims || v->dims[0] < n1 || v->dims[1] < n2) code = errLengthMismatch;
    // Rows are written through the leaf table: it must hold them whatever the rank.
    cDataArray* a = code ? nullptr : dynamic_cast<cDataArray*>(v->data);
    // Both the number of leaf rows and the last dimension are tested, because a rank above 2 is
    // accepted and the first two dimensions do not describe its leaf rows.
    if (!code && (!a || a->leafTableCount() < n1 || v->dims[v->rank - 1] < n2)) code = errLengthMismatch;
    if (code) { replace(i); return fail(code); }
    if (s.passFlags[i] || !rows) return true;
    for (uint32_t r = 0; r < n1; ++r) {
        const double* row = rowOf(v, r);
        for (uint32_t c = 0; row && rows[r] && c < n2; ++c) nativeForm::storeReal(row[c], t, rows[r] + size_t(c) * size_t(w));
    }
    return true;
}

void cCallbackRun::copyBack() {
    // The result can be ignored, as a failure is already in dllErrorCode; run still returns true
    // then.
    eachEntry([&](int i, bool value, const unsigned char* at) { return writeBack(i, value, at); });
}

bool cCallbackRun::run() {
    cBackFunc* s = binding_.signature;
    // The lowest mode bit marks a signature in use. A callback that leads to another one with the
    // same signature finds it set.
    if (s->mode & 1) {
        // The signature serves a callback further out: its variables are that function's
        // parameters right now, so this run works on a copy.
        cBackFunc* copy = cBackFunc::cBackFuncCopy(*s);
        if (!copy || !copy->usable()) {
            delete copy;
            return fail(errMemory);
        }
        sig_ = copy;
        copy_ = true;
    } else {
        s->mode |= 1;
        sig_ = s;
    }
    // On failure the program function is not called and nothing is written back; the claim on the
    // signature lasts until release.
    if (!argumentPass()) return false;
    // A function that ends with an error also skips the write-back, so the library's memory keeps
    // its values.
    const int32_t code = x_.callFunction(binding_.function);
    if (code != 0) return fail(code);
    copyBack();
    return true;
}

// A second call does nothing, since sig_ is null by then. A copy is deleted with its variables, so
// none of them may still be on the stack; a signature used directly just loses its mark.
void cCallbackRun::release() {
    if (!sig_) return;
    if (copy_) delete sig_;
    else sig_->mode &= uint8_t(~1u);
    sig_ = nullptr;
}
