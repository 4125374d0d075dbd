/*
 * Copies one number between the interpreter and a library's data item, whose address is the
 * record's entryPoint. The type code picks the form: 1 to 8 pass through nativeForm as a single
 * double, 9 is copied as two. Failures are reported in errorCode and nothing is stored.
 */
#include "extlib/dllVariables.h"

#include <cstring>

#include "extlib/nativeForms.h"
#include "interp/cExFunction.h"
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/cVar.h"
#include "values/runErrors.h"

void readDllVariable(cExecutor& x, cExFunction& f) {
    const cDllFunc* r = f.dllCall;
    cData* result = f.vars && f.vars[0] ? f.vars[0]->data : nullptr;
    if (!r || !r->typeCodes || !result) { x.errorCode = errInternal; return; }
    const uint8_t code = r->typeCodes[0];
    const void* at = r->entryPoint;
    if (code >= 1 && code <= 8) {
        result->setReal(nativeForm::loadReal(at, code));
    } else if (code == 9) {
        double z[2];
        // Real part first, then imaginary; memcpy puts no alignment demand on the library's
        // address.
        std::memcpy(z, at, 16);
        result->setReal(z[0]);
        result->setImag(z[1]);
    } else if (code == dllTypes::pointer) {
        // User-space addresses are below 2^53: exact in a double.
        result->setReal(double(reinterpret_cast<uintptr_t>(at)));
    } else {
        x.errorCode = errType;
    }
}

void writeDllVariable(cExecutor& x, cExFunction& f) {
    const cDllFunc* r = f.dllCall;
    cVar* v = x.valueStack ? x.valueStack->peek() : nullptr;
    if (!r || r->entryCount < 2 || !f.params || f.paramCount < 1 || !v || !v->data) { x.errorCode = errStack; return; }
    // The written type comes from the parameter, whereas the reader uses entry 0 of the record's
    // codes.
    const uint8_t code = f.params[1].type;
    void* at = r->entryPoint;
    if (code >= 1 && code <= 8) {
        nativeForm::storeReal(v->data->realValue(), code, at);
    } else if (code == 9) {
        const double z[2] = {v->data->realValue(), v->data->imagValue()};
        std::memcpy(at, z, 16);
    } else {
        x.errorCode = errType;
    }
}
