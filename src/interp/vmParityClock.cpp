// ODD and EVEN (258, 259), CLOCK (264) and TIME (265).
#include <cstdio>

#include "interp/cVarElements.h"
#include "interp/opcodes.h"
#include "interp/vmBuiltins.h"
#include "interp/vmHandlers.h"
#include "platform/clock.h"
#include "platform/localTime.h"

using namespace vmb;

// ODD(x) and EVEN(x): Booleans of x's shape.
int32_t vm::parity(cExecutor& x, int32_t*) {
    if (stopped(x)) return vmGoOn;
    x.errorVarName = nullptr;
    cExStack* stack = x.valueStack;
    cVar* v = stack->peek();
    if (!v) {
        refuse(x, errStack, nullptr);
        return vmGoOn;
    }
    if (!v->data || !varel::isNumericType(v->type)) {
        refuse(x, v->data ? errType : errUndefined, v);
        return vmGoOn;
    }
    // A code left over from earlier work must not be reported as this test's.
    mathErrorCode = 0;
    cVar* r = x.resultForParity(v);
    if (!r) {
        if (!stopped(x)) x.errorCode = errMemory;
        return vmGoOn;
    }
    if (x.opcode == opODD) r->data->isOdd(v->data, v->dims);
    else r->data->isEven(v->data, v->dims);
    replaceAt(stack, 0, r);
    collectFloatErrors(x, true, true);
    return vmGoOn;
}

// CLOCK: the clock count in milliseconds since the program started.
int32_t vm::clockCount(cExecutor& x, int32_t*) {
    if (stopped(x)) return vmGoOn;
    cVar* r = realScalar(x, double(clockTicks()));
    if (!r) {
        x.errorCode = errMemory;
        return vmGoOn;
    }
    x.push(r);
    return vmGoOn;
}

// TIME: the local date and time as "MM/DD/YY HH:MM:SS", the C locale's date and time forms.
int32_t vm::timeText(cExecutor& x, int32_t*) {
    if (stopped(x)) return vmGoOn;
    const std::tm t = localTimeNow();
    char text[64];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d", t.tm_mon + 1, t.tm_mday,
                  ((t.tm_year % 100) + 100) % 100, t.tm_hour, t.tm_min, t.tm_sec);
    cVar* r = newVariable(x, varComputed, typeString, 0, nullptr);
    if (!r) return vmGoOn;
    r->data->setString(cString(text));
    x.push(r);
    return vmGoOn;
}

