// Callbacks: a program function passed as a Function argument, called back by the library
// through its entry point, with its result and by-reference values reaching the library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "extlib/callbackSlots.h"
#include "extlib/install.h"
#include "testLibrary.h"
#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "interp/runHost.h"
#include "support/assembler.h"
#include "support/runHarness.h"
#include "values/runErrors.h"

namespace {

// A signature lists the result first and then the parameters, so a callback taking one DOUBLE and
// returning one is {entry(8), entry(8)}. passFlag 1 passes by value, 0 by reference; for type 12
// the flag tells the opening (0) from the closing (1) of a structure.
cBackFunc::Entry entry(uint8_t type, uint8_t passFlag = 1) { return {type, 0, passFlag, 0, 0, 0}; }

// Builds a small program whose functions serve as callbacks, and hand-made records for the
// functions of the test library. A test picks a record with declare and runs it with call, which
// goes straight to the library call service instead of running opcodes of the main function.
class Callbacks : public ::testing::Test {
protected:
    cRunHarness h;
    void* lib = nullptr;
    int gSame = 0, gTwice = 0, gRef = 0, gBroken = 0, gRecord = 0, gSumArray = 0, gNest = 0, gApply = 0;
    // Lives in the module's function table after SetUp, so it is not in the functions list below
    // and must not be deleted by the fixture.
    cExFunction* applyInModule = nullptr;
    std::vector<std::unique_ptr<cExFunction>> functions;
    // Argument variables made by keep; they outlive the stack entries that point to them, so a
    // test can read a by-reference result after the call.
    std::vector<cVar*> owned;

    void SetUp() override {
        lib = openTestLibrary();
        ASSERT_NE(lib, nullptr);
        cAssembler a;
        const int hundred = a.constReal(100), ten = a.constReal(10);
        auto& twice = a.function("twice", {"x"});
        // x is variable 1, so pushing it twice and adding gives x + x.
        twice.op(opPARAMS, 1).op(opLINE, 10).op(opPUSH_VAR, 1).op(opPUSH_VAR, 1).op(opADD).op(opRETURN_VALUE);
        // ref(p, d): p becomes 100, the result is d * 10.
        auto& ref = a.function("ref", {"p", "d"});
        ref.op(opPARAMS, 2).op(opLINE, 20).op(opPUSH_CONST, hundred).op(opASSIGN, 1)
            .op(opPUSH_VAR, 2).op(opPUSH_CONST, ten).op(opMUL).op(opRETURN_VALUE);
        // A name that is declared but gets no code; the call to it in broken is what raises the
        // error inside a callback.
        const int nowhere = a.declare("lib.nowhere");
        auto& broken = a.function("broken", {"x"});
        broken.op(opPARAMS, 1).op(opLINE, 30).op(opCALL, nowhere).op(opRETURN_VALUE);
        // rec(a, d, b) = a + 10 d + 100 b
        auto& rec = a.function("rec", {"a", "d", "b"});
        rec.op(opPARAMS, 3).op(opLINE, 40).op(opPUSH_VAR, 1).op(opPUSH_VAR, 2).op(opPUSH_CONST, ten).op(opMUL)
            .op(opADD).op(opPUSH_VAR, 3).op(opPUSH_CONST, hundred).op(opMUL).op(opADD).op(opRETURN_VALUE);
        // sumArray(n, v) = SUM(v) + n
        auto& sumArray = a.function("sumArray", {"n", "v"});
        sumArray.op(opPARAMS, 2).op(opLINE, 50).op(opPUSH_VAR, 2).op(opSUM, 0).op(opPUSH_VAR, 1).op(opADD)
            .op(opRETURN_VALUE);
        // nest(x) = applyTwice(@twice, x): a library call made from inside a callback
        const int library = a.library("cavtestlib.so");
        gApply = a.libraryFunction("applyTwice", library, {8, 8});
        auto& nest = a.function("nest", {"x"});
        // A local variable of nest that holds the function value for twice. Its number is filled
        // in only after the build, below.
        const int fv = nest.var("fv", typeFunction, 1);
        nest.stackCapacity(8).op(opPARAMS, 1).op(opLINE, 60).op(opPUSH_VAR, fv).op(opPUSH_VAR, 1).op(opCALL, gApply)
            .op(opRETURN_VALUE);
        gRecord = a.functionNumber(rec);
        gSumArray = a.functionNumber(sumArray);
        gNest = a.functionNumber(nest);
        auto& same = a.function("same", {"x"});
        same.op(opPARAMS, 1).op(opLINE, 70).op(opPUSH_VAR, 1).op(opRETURN_VALUE);
        gSame = a.functionNumber(same);
        gTwice = a.functionNumber(twice);
        gRef = a.functionNumber(ref);
        gBroken = a.functionNumber(broken);
        // The main function only has to exist: it gives the executor a current frame to which the
        // tests expect it to return after a callback.
        a.main().stackCapacity(16).op(opLINE, 1).op(opEND);
        cExModule* m = a.build();
        ASSERT_NE(m, nullptr);
        // The module's own applyTwice takes a Function: replaced by a record made here.
        applyInModule = make("applyTwice", 8, {entry(8), entry(8)}, {value(8)}, m).release();
        // The new record must take the same index, because the opCALL in nest was assembled with
        // gApply. The old one is deleted first, as the slot holds the only pointer to it here.
        delete m->functions[gApply];
        m->functions[gApply] = applyInModule;
        cVar* fvVar = m->functions[gNest]->vars[fv];
        int32_t status = 0;
        // A function value keeps its function number in the first dimension word, so the word has
        // to exist before it is written.
        if (!fvVar->dims) fvVar->allocDims(&status);
        fvVar->dims[0] = uint32_t(gTwice);
        // Started last, when the replaced record and the function value of nest are in place.
        h.start(m);
    }
    void TearDown() override {
        // The order counts: the stack lets go of the variables before they are deleted, and the
        // function records go before the library their entry points lie in is closed.
        if (x().valueStack) x().valueStack->clear();
        for (cVar* v : owned) delete v;
        functions.clear();
        dlclose(lib);
    }
    cExecutor& x() { return h.executor(); }

    // A library function whose first parameter is a Function of the given C description.
    cExFunction* declare(const char* symbol, uint8_t result, std::vector<cBackFunc::Entry> callback,
                         std::vector<cDllParamDesc> rest) {
        // The fixture keeps the record until TearDown. The pointer handed out stays valid when the
        // vector grows, because only the unique_ptr moves.
        functions.push_back(make(symbol, result, std::move(callback), std::move(rest), nullptr));
        return functions.back().get();
    }
    // Describes a library function whose parameter 1 is the Function and whose further parameters
    // come from rest, then binds it to the symbol in the library that SetUp opened.
    std::unique_ptr<cExFunction> make(const char* symbol, uint8_t result, std::vector<cBackFunc::Entry> callback,
                                      std::vector<cDllParamDesc> rest, cExModule* module) {
        cExFunctionSource src;
        src.name = cVar::makeName(symbol);
        src.isDll = true;
        src.resultCode = result;
        src.access = 2;
        cDllParamDesc fn;
        fn.type = dllTypes::callback;
        // The count includes the result entry: 2 for a callback with a single parameter.
        fn.signature = cBackFunc::cBackFuncFromEntries(int16_t(callback.size()), callback.data());
        src.dllParams.push_back(fn);
        for (const cDllParamDesc& d : rest) src.dllParams.push_back(d);
        // Counts the Function parameter too, so applyTwice with one further value has 2.
        src.paramCount = int16_t(src.dllParams.size());
        auto f = std::make_unique<cExFunction>(src, module);
        EXPECT_EQ(f->valid, 1);
        f->dllCall->entryPoint = dlsym(lib, symbol);
        return f;
    }
    cVar* keep(cVar* v) {
        v->flags |= varOwnedBits;
        owned.push_back(v);
        return v;
    }
    // The index travels as the one dimension word of a Function variable, the same form SetUp
    // gives to fv.
    cVar* functionValue(int index) {
        int32_t status = 0;
        const uint32_t word = uint32_t(index);
        return keep(new cVar(varComputed, typeFunction, 1, &word, &status));
    }
    cVar* num(double value) {
        int32_t status = 0;
        cVar* v = keep(new cVar(varComputed, typeNumeric, 0, nullptr, &status));
        v->data->setReal(value);
        return v;
    }
    // Pushes the arguments in declaration order and makes the call, which leaves one result entry
    // in their place, also after an error. That entry is popped here, so a test that finds the
    // stack size at 0 knows that nothing was left behind.
    double call(cExFunction* f, std::vector<cVar*> args) {
        // Cleared because several tests make more than one call and check the code after each.
        x().errorCode = 0;
        cExStack* s = x().valueStack;
        for (cVar* v : args) s->push(v);
        dllServices()->callDllFunction(x(), *f);
        // -999 stands for a missing result; no test expects it as a value.
        const double r = s->peek() && s->peek()->data ? s->peek()->data->realValue() : -999;
        s->pop();
        return r;
    }
    static cDllParamDesc value(uint8_t t) {
        cDllParamDesc d;
        d.type = t;
        d.passFlag = 1;
        return d;
    }
};

TEST_F(Callbacks, TheLibraryCallsTheProgramFunctionAndGetsItsResult) {
    cExFunction* f = declare("applyTwice", 8, {entry(8), entry(8)}, {value(8)});
    // twice runs two times: 1.5 gives 3, and 3 gives 6.
    EXPECT_EQ(call(f, {functionValue(gTwice), num(1.5)}), 6);
    EXPECT_EQ(x().errorCode, 0);
    // Every binding the call made is gone again.
    EXPECT_EQ(callbackSlots::topIndex(0), -1);
    EXPECT_EQ(x().valueStack->size(), 0);
}

TEST_F(Callbacks, ByReferenceValuesGoBackIntoTheLibrarysMemory) {
    cDllParamDesc out;
    out.type = 5;
    // The callback returns a LONG and takes a LONG by reference and a DOUBLE by value; the library
    // function itself gets the address of a LONG.
    cExFunction* f = declare("callWithRef", 5, {entry(5), entry(5, 0), entry(8)}, {out});
    cVar* result = num(0);
    EXPECT_EQ(call(f, {functionValue(gRef), result}), 5);   // 0.5 * 10, returned as a LONG
    EXPECT_EQ(result->data->realValue(), 100);               // written through the pointer
    EXPECT_EQ(x().errorCode, 0);
}

TEST_F(Callbacks, AnErrorInsideTheCallbackStopsTheCallCleanly) {
    cExFunction* f = declare("applyTwice", 8, {entry(8), entry(8)}, {value(8)});
    // The failed callback hands no value on, so the result is 0 and not the 4 that twice would
    // give.
    EXPECT_EQ(call(f, {functionValue(gBroken), num(1)}), 0);
    EXPECT_EQ(x().errorCode, errInternal);
    EXPECT_EQ(x().currentFrame, x().module->mainFunction());
    EXPECT_EQ(x().valueStack->size(), 0);
    EXPECT_EQ(callbackSlots::topIndex(0), -1);
}

TEST_F(Callbacks, FunctionArgumentsAreChecked) {
    cExFunction* f = declare("applyTwice", 8, {entry(8), entry(8)}, {value(8)});
    call(f, {functionValue(gRef), num(1)});   // two parameters where the library passes one
    EXPECT_EQ(x().errorCode, errStack);
    // A number where the Function belongs is refused by its type, before its parameters could be
    // compared.
    call(f, {num(3), num(1)});
    EXPECT_EQ(x().errorCode, errType);
}

TEST_F(Callbacks, EntryPointsFollowKindAndSlotAndRefuseBadOnes) {
    cExFunction* f = declare("applyTwice", 8, {entry(8), entry(8)}, {value(8)});
    // Index 1 is the first parameter, as in params; for a Function argument the value pointer is
    // the entry point the library will call.
    void* thunk = f->dllCall->valuePointers[1];
    ASSERT_NE(thunk, nullptr);
    const cBackFunc* sig = f->params[1].signature;
    EXPECT_EQ(dllServices()->callbackThunk(8, 0, sig), thunk);   // shared by equal descriptions
    EXPECT_NE(dllServices()->callbackThunk(8, 1, sig), thunk);
    // The first argument is the kind and the second the slot: kinds 10 and -1 are out of range,
    // and so is slot 8, which bind refuses too.
    EXPECT_EQ(dllServices()->callbackThunk(10, 0, sig), nullptr);
    EXPECT_EQ(dllServices()->callbackThunk(-1, 3, sig), nullptr);
    EXPECT_EQ(dllServices()->callbackThunk(0, 8, sig), nullptr);
    // Called with no binding on its slot (an address kept after the call): nothing runs.
    dllErrorCode = 0;
    // The pointer type has to match the declared signature, one DOUBLE in and a DOUBLE out, or the
    // arguments would be passed wrongly.
    auto entryPoint = reinterpret_cast<double (*)(double)>(thunk);
    EXPECT_EQ(entryPoint(4), 0);
    EXPECT_EQ(dllErrorCode, errStack);
    dllErrorCode = 0;
}

TEST_F(Callbacks, StructureArgumentsAreReadFromTheLibrarysRecord) {
    // {LONG, DOUBLE, LONG} by value inside a structure: read at offsets 0, 4 and 12.
    cExFunction* f = declare("callWithRecord", 8,
                             {entry(8), entry(12, 0), entry(5), entry(8), entry(5), entry(12, 1)}, {});
    // The fields arrive as a = 1, d = 2.5 and b = 3, so rec gives 1 + 10 * 2.5 + 100 * 3 = 326.
    // The weights make an exchanged or misread field visible.
    EXPECT_EQ(call(f, {functionValue(gRecord)}), 1 + 25 + 300);
    EXPECT_EQ(x().errorCode, 0);
}

TEST_F(Callbacks, ArrayLengthsFromTheLibraryAreCheckedAndNullAddressesRefused) {
    // (LONG n, DOUBLE v[#1])
    const std::vector<cBackFunc::Entry> signature = {entry(8), entry(5), {8, 1, 0, 1, 1, 0}};
    cExFunction* f = declare("callWithArray", 8, signature, {value(5)});
    // The library's array holds 1, 2, 3 for a length of 3: the sum 6 plus n.
    EXPECT_EQ(call(f, {functionValue(gSumArray), num(3)}), 6 + 3);
    EXPECT_EQ(x().errorCode, 0);
    EXPECT_EQ(call(f, {functionValue(gSumArray), num(2)}), 3 + 2);   // the variable takes the call's length
    // One length is negative; the other needs 600000000 * 8 = 4800000000 bytes, more than 32 bits
    // can count.
    for (double bad : {-1.0, 600000000.0}) {
        EXPECT_EQ(call(f, {functionValue(gSumArray), num(bad)}), 0);
        EXPECT_EQ(x().errorCode, errLengthMismatch) << bad;
        EXPECT_EQ(x().valueStack->size(), 0);
    }
    cExFunction* null = declare("callWithNull", 8, signature, {});
    EXPECT_EQ(call(null, {functionValue(gSumArray)}), 0);
    EXPECT_EQ(x().errorCode, errInternal);
}

TEST_F(Callbacks, ALibraryCallInsideACallbackWorksOnItsOwnBindingsAndSignatureCopy) {
    // applyTwice(@nest, 1): nest(1) = applyTwice(@twice, 1) = 4, nest(4) = 16.
    EXPECT_EQ(call(applyInModule, {functionValue(gNest), num(1)}), 16);
    EXPECT_EQ(x().errorCode, 0);
    // The outer and the inner call use this same record at once, so its signature must come out of
    // the nesting unaltered.
    EXPECT_EQ(applyInModule->params[1].signature->mode, 0);
    EXPECT_EQ(callbackSlots::topIndex(0), -1);
    EXPECT_EQ(x().valueStack->size(), 0);
    EXPECT_EQ(x().currentFrame, x().module->mainFunction());
}

TEST_F(Callbacks, ResultsReachTheLibraryInTheDeclaredCType) {
    struct Case { const char* fn; uint8_t kind; double in, out; };
    const Case cases[] = {
        {"kindChar", 1, 200.9, -56},     {"kindChar", 1, -1.5, -1},         {"kindChar", 1, 300.7, 44},
        {"kindUChar", 2, -1, 255},       {"kindUChar", 2, 256.5, 0},        {"kindShort", 3, 32768, -32768},
        {"kindUShort", 4, -1, 65535},    {"kindLong", 5, -7.9, -7},         {"kindLong", 5, 2147483648.0, -2147483648.0},
        {"kindULong", 6, 2147483648.0, 2147483648.0}, {"kindULong", 6, -1, 4294967295.0},
        {"kindFloat", 7, 0.1, double(0.1f)}, {"kindComplex", 9, 2.5, 2500},
    };
    for (const Case& c : cases) {
        // The callback takes a DOUBLE and returns it as it came, so only the conversion of its
        // result to c.kind is at work: 200.9 is cut to 200 and wraps to 200 - 256 = -56 as a
        // signed byte.
        cExFunction* f = declare(c.fn, 8, {entry(c.kind), entry(8)}, {value(8)});
        EXPECT_EQ(call(f, {functionValue(gSame), num(c.in)}), c.out) << c.fn << " " << c.in;
    }
}

TEST_F(Callbacks, AnEntryOnAnotherThreadRunsNothingAndTheCallReportsIt) {
    cExFunction* f = declare("callFromThread", 8, {entry(8), entry(8)}, {value(8)});
    EXPECT_EQ(call(f, {functionValue(gTwice), num(2)}), 0);   // the kind's zero came back
    EXPECT_EQ(x().errorCode, errStack);
    // The next call is not affected.
    cExFunction* g = declare("applyTwice", 8, {entry(8), entry(8)}, {value(8)});
    // 2 is doubled to 4 and then to 8, so the refused entry has left no error or binding in the
    // way.
    EXPECT_EQ(call(g, {functionValue(gTwice), num(2)}), 8);
}

TEST(CallbackSlots, StacksHold4096BindingsAndRefuseBadSlots) {
    // The slot stacks are static and shared by the whole process, so the test empties them before
    // and after.
    callbackSlots::reset();
    // Binding i carries function number i, which lets the top entry show that the refused bind
    // after the last one overwrote nothing.
    for (int i = 0; i < callbackSlots::depth; ++i) ASSERT_TRUE(callbackSlots::bind(3, nullptr, int16_t(i), nullptr));
    EXPECT_FALSE(callbackSlots::bind(3, nullptr, 0, nullptr));
    EXPECT_EQ(callbackSlots::topIndex(3), 4095);
    EXPECT_EQ(callbackSlots::top(3)->function, 4095);
    EXPECT_FALSE(callbackSlots::bind(8, nullptr, 0, nullptr));
    EXPECT_FALSE(callbackSlots::bind(-1, nullptr, 0, nullptr));
    dllErrorCode = 0;
    // Slot 5 is empty: unbind reports errStack and leaves the top at -1 instead of moving it
    // below.
    callbackSlots::unbind(5);
    EXPECT_EQ(dllErrorCode, errStack);
    EXPECT_EQ(callbackSlots::topIndex(5), -1);
    dllErrorCode = 0;
    callbackSlots::reset();
    EXPECT_EQ(callbackSlots::topIndex(3), -1);
}

}  // namespace
