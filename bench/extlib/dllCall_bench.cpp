// One library call through the interpreter's call path: arguments prepared, the native call made
// through its cached call interface, arguments brought back and the result pushed. The functions
// come from the C math library.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include "extlib/install.h"
#include "interp/cExFunction.h"
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/cVar.h"
#include "interp/runHost.h"

namespace {
struct Bench {
    void* lib = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    cExecutor x{nullptr, nullptr, nullptr};
    cExStack stack;
    Bench() {
        installExternalLibraries();
        stack.create(16);
        x.valueStack = &stack;
    }
    ~Bench() {
        stack.clear();
        x.valueStack = nullptr;
        if (lib) dlclose(lib);
    }
    cExFunction* declare(const char* symbol, uint8_t result, std::vector<cDllParamDesc> params) {
        cExFunctionSource src;
        src.name = cVar::makeName(symbol);
        src.isDll = true;
        src.resultCode = result;
        src.access = 2;
        src.paramCount = int16_t(params.size());
        src.dllParams = params;
        cExFunction* f = new cExFunction(src, nullptr);
        f->dllCall->entryPoint = lib ? dlsym(lib, symbol) : nullptr;
        return f;
    }
    cVar* owned(double value) {
        int32_t status = 0;
        cVar* v = new cVar(varComputed, typeNumeric, 0, nullptr, &status);
        v->flags |= varOwnedBits;
        v->data->setReal(value);
        return v;
    }
};

cDllParamDesc param(uint8_t type, uint8_t byValue) {
    cDllParamDesc d;
    d.type = type;
    d.passFlag = byValue;
    return d;
}

void BM_CallByValue(benchmark::State& state) {
    Bench b;
    cExFunction* f = b.declare("cos", 8, {param(8, 1)});
    cVar* arg = b.owned(0.5);
    for (auto _ : state) {
        b.stack.push(arg);
        dllServices()->callDllFunction(b.x, *f);
        benchmark::DoNotOptimize(b.stack.peek());
        b.stack.pop();
    }
    delete arg;
    delete f;
}
BENCHMARK(BM_CallByValue);

// frexp(DOUBLE, LONG &): the exponent goes through the variable's storage converted in place.
void BM_CallByReference(benchmark::State& state) {
    Bench b;
    cExFunction* f = b.declare("frexp", 8, {param(8, 1), param(5, 0)});
    cVar* x = b.owned(1000);
    cVar* e = b.owned(0);
    for (auto _ : state) {
        b.stack.push(x);
        b.stack.push(e);
        dllServices()->callDllFunction(b.x, *f);
        benchmark::DoNotOptimize(b.stack.peek());
        b.stack.pop();
    }
    delete x;
    delete e;
    delete f;
}
BENCHMARK(BM_CallByReference);
}  // namespace
