// Library calls at the interpreter level: a declared library function built directly from its
// parameter descriptors, bound to the test library, and called on a value stack of arguments.
#pragma once
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "extlib/install.h"
#include "testLibrary.h"
#include "interp/cExFunction.h"
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/cVar.h"
#include "interp/runHost.h"
#include "values/cDataArray.h"

// A parameter descriptor in short form, which declare copies field by field into a cDllParamDesc.
// The defaults describe a scalar by value, so a bare type code such as {5} is enough.
struct Param {
    uint8_t type;
    int8_t dims = 0;
    uint8_t byValue = 1;
    uint32_t count1 = 0, count2 = 0;
};
// With dims 0 and byValue 0 this means a reference to one scalar; arrayOf also clears byValue but
// gives dims 1 unless told otherwise.
inline Param byRef(uint8_t t) { return {t, 0, 0}; }
inline Param arrayOf(uint8_t t, int8_t dims = 1, uint32_t n1 = 0, uint32_t n2 = 0) { return {t, dims, 0, n1, n2}; }
inline Param brace() { return {12, 0, 0}; }

class DllCallTest : public ::testing::Test {
protected:
    void* lib = nullptr;
    cExecutor x{nullptr, nullptr, nullptr};
    cExStack stack;
    std::vector<std::unique_ptr<cExFunction>> functions;
    std::vector<cVar*> owned;

    void SetUp() override {
        lib = openTestLibrary();
        ASSERT_NE(lib, nullptr);
        ASSERT_TRUE(stack.create(64));
        x.valueStack = &stack;
        dllServices()->resetCallbackSlots();
    }
    void TearDown() override {
        // The stack may still hold entries that refer to the owned variables, such as a result
        // left by call, so it is emptied before they are deleted.
        stack.clear();
        for (cVar* v : owned) delete v;
        functions.clear();
        // Members are destroyed in reverse order, stack before x, so the pointer is cleared to
        // keep x from holding a dead stack.
        x.valueStack = nullptr;
        // The functions keep entry points into the library, so it is closed after they are gone.
        dlclose(lib);
    }

    // access 2 a function, 3 a variable reader, 4 a variable writer.
    cExFunction* declare(const char* symbol, uint8_t result, std::vector<Param> params, int access = 2) {
        cExFunctionSource src;
        src.name = cVar::makeName(symbol);
        src.isDll = true;
        src.resultCode = result;
        src.access = access;
        src.paramCount = int16_t(params.size());
        for (const Param& p : params) {
            cDllParamDesc d;
            d.type = p.type;
            d.dims = p.dims;
            d.passFlag = p.byValue;
            d.count1 = p.count1;
            d.count2 = p.count2;
            src.dllParams.push_back(d);
        }
        auto f = std::make_unique<cExFunction>(src, nullptr);
        // ASSERT macros need a void function, so failures here are only recorded and the function
        // is still returned; the checks on dllCall below allow for that.
        EXPECT_EQ(f->valid, 1) << symbol;
        // The address is set directly with dlsym, without the library loader. For access 3 and 4
        // it is the address of the variable itself.
        if (f->dllCall) f->dllCall->entryPoint = dlsym(lib, symbol);
        EXPECT_NE(f->dllCall ? f->dllCall->entryPoint : nullptr, nullptr) << symbol;
        // The vector holds pointers, so the returned address stays valid while more functions are
        // declared, until TearDown.
        functions.push_back(std::move(f));
        return functions.back().get();
    }

    // Hands v to the fixture, which deletes it in TearDown. Keep a variable only once, or it would
    // be deleted twice.
    cVar* keep(cVar* v, const char* name) {
        v->flags |= varOwnedBits;
        v->name = cVar::makeName(name);
        owned.push_back(v);
        return v;
    }
    // Without sizes the variable is a scalar, with dimension count 0 and a null size list. The
    // caller owns the result until it is passed to keep.
    cVar* make(int8_t type, std::vector<uint32_t> sizes = {}) {
        int32_t status = 0;
        cVar* v = new cVar(varComputed, type, int8_t(sizes.size()), sizes.empty() ? nullptr : sizes.data(), &status);
        EXPECT_EQ(status, 0);
        return v;
    }
    cVar* num(double value, const char* name = "n") {
        cVar* v = keep(make(typeNumeric), name);
        v->data->setReal(value);
        return v;
    }
    // The name is "5" whatever the value is; the kind changes only after the value has been set.
    cVar* constant(double value) {
        cVar* v = num(value, "5");
        v->kind = varConstant;
        return v;
    }
    cVar* boolean(bool b, const char* name = "b") {
        cVar* v = keep(make(typeBool), name);
        const uint8_t byte = b;
        v->data->setBool(&byte);
        return v;
    }
    cVar* complex(double re, double im, const char* name = "z") {
        cVar* v = keep(make(typeComplex), name);
        v->data->setReal(re);
        v->data->setImag(im);
        return v;
    }
    // The length comes from the list, so an empty list gives a one-dimensional variable of length
    // 0, not a scalar.
    cVar* vec(std::vector<double> values, const char* name = "v") {
        cVar* v = keep(make(typeNumeric, {uint32_t(values.size())}), name);
        for (size_t i = 0; i < values.size(); ++i) v->data->realBlock()[i] = values[i];
        return v;
    }
    // Numbers the elements row by row from 1: 2 rows of 3 hold 1 2 3 and 4 5 6, so a swapped row
    // or column shows in the values.
    cVar* matrix(uint32_t rows, uint32_t cols, const char* name = "m") {
        cVar* v = keep(make(typeNumeric, {rows, cols}), name);
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < cols; ++c) row(v, r)[c] = r * cols + c + 1;
        return v;
    }
    cVar* text(const char* s, const char* name = "s") {
        cVar* v = keep(make(typeString), name);
        v->data->setString(cString(s));
        return v;
    }
    double element(const cVar* v, uint32_t i) const { return v->data->realBlock()[i]; }
    // The casts are unchecked: v must hold a real matrix, and r must be below its row count.
    static double* row(cVar* v, uint32_t r) {
        return static_cast<double*>(static_cast<cDataArray*>(v->data)->leafRealTable()[r]);
    }

    // Pushes the arguments, calls, and returns the result entry (left on the stack).
    cVar* call(cExFunction* f, std::vector<cVar*> args) {
        x.errorCode = 0;
        x.errorVarName = nullptr;
        // Pushed left to right, so the last argument ends on top of the stack.
        for (cVar* a : args) stack.push(a);
        dllServices()->callDllFunction(x, *f);
        return stack.peek();
    }
    double callReal(cExFunction* f, std::vector<cVar*> args) {
        cVar* r = call(f, args);
        // The value is read before the pop, as the entry may not outlive it. -999 stands for a
        // missing result, so a test should not expect that number from a call.
        const double value = r && r->data ? r->data->realValue() : -999;
        stack.pop();
        return value;
    }
};
