/*
 * Calls functions of a small test library through hand-made declarations and checks what arrives
 * in C, what comes back and which error code the run is left with. A test declares a function by
 * symbol, result code and parameter list, pushes variables through call or callReal, and then
 * reads the result or the variables themselves. Numeric variables hold doubles, so arguments by
 * reference and arrays are narrowed to the C type in their own storage for the call and widened
 * afterwards; an aux of 0 is the sign that this has been undone. Entries left on the shared stack
 * are popped between calls where a later check depends on its size.
 */
#include <cfenv>
#include <cmath>

#include "dllFixture.h"
#include "extlib/libraryLoader.h"
#include "values/runErrors.h"

namespace {

// Truncation comes first, then wrapping to the width: 70000.9 becomes 70000, and 70000 - 65536 =
// 4464 as a SHORT.
TEST_F(DllCallTest, ScalarsByValueArriveInTheirCTypeAndResultsComeBackExactly) {
    struct Case { const char* fn; uint8_t code; double in, out; };
    const Case cases[] = {
        {"passChar", 1, 2.9, 2},           {"passChar", 1, -2.9, -2},        {"passChar", 1, 300.7, 44},
        {"passChar", 1, 200, -56},         {"passUChar", 2, -1, 255},        {"passUChar", 2, 300, 44},
        {"passShort", 3, 70000.9, 4464},   {"passShort", 3, 32768, -32768},  {"passUShort", 4, -1, 65535},
        {"passLong", 5, -7.9, -7},         {"passULong", 6, 3e9, 3e9},       {"passULong", 6, -1, 4294967295.0},
        {"passULong", 6, 4294967296.0, 0}, {"passFloat", 7, 0.1, double(0.1f)}, {"passDouble", 8, 1e300, 1e300},
    };
    for (const Case& c : cases) {
        // One code serves for both parameter and result, so the value crosses the boundary in both
        // directions in the same C type.
        cExFunction* f = declare(c.fn, c.code, {{c.code}});
        EXPECT_EQ(callReal(f, {num(c.in)}), c.out) << c.fn << " " << c.in;
        EXPECT_EQ(x.errorCode, 0) << c.fn << " " << c.in;
    }
    // A true Boolean is the byte 1.
    EXPECT_EQ(callReal(declare("passChar", 1, {{1}}), {boolean(true)}), 1);
}

// A LONG ends at 2147483647, so 3e9 gives the lowest LONG and warning 4. A FLOAT overflows to
// infinity with warning 1. In both cases the call still goes through and returns.
TEST_F(DllCallTest, OutOfRangeIntegersGiveTheIndefiniteValueAndANumericWarning) {
    EXPECT_EQ(callReal(declare("passLong", 5, {{5}}), {num(3e9)}), -2147483648.0);
    EXPECT_EQ(x.errorCode, 4);
    EXPECT_EQ(callReal(declare("passFloat", 7, {{7}}), {num(1e300)}), INFINITY);
    EXPECT_EQ(x.errorCode, 1);
}

TEST_F(DllCallTest, MixedWidthsKeepTheirOrderAndComplexTravelsWhole) {
    // The arguments differ in size and register class, and the library weights them by different
    // powers of ten, so one that is shifted or exchanged changes the sum.
    cExFunction* f = declare("mixed", 8, {{1}, {8}, {5}, {7}, {4}, {9}});
    const double r = callReal(f, {num(3), num(2.5), num(-40), num(5), num(65535), complex(1, 2)});
    EXPECT_NEAR(r, 3e6 + 2500 - 40 + 0.5 + 0.65535 + 1e-7 + 2e-8, 1e-9);
    // The parts come back changed by different factors, 1 to 2 and 2 to 6, so exchanged parts
    // would show.
    cVar* z = call(declare("passComplex", 9, {{9}}), {complex(1, 2)});
    ASSERT_TRUE(z && z->type == typeComplex);
    EXPECT_EQ(z->data->realValue(), 2);
    EXPECT_EQ(z->data->imagValue(), 6);
}

TEST_F(DllCallTest, FunctionsWithoutParametersOrResult) {
    EXPECT_EQ(callReal(declare("noArguments", 5, {}), {}), 42);
    cExFunction* v = declare("touch", 0, {});
    EXPECT_EQ(call(v, {}), v->vars[0]);   // a VOID call leaves its return variable
    EXPECT_EQ(stack.size(), 1);
    // A VOID call has no value to check, so a second function reports that touch really ran.
    EXPECT_EQ(callReal(declare("wasTouched", 5, {}), {}), 1);
}

// The signed and unsigned cases differ only in how the same bits are widened: the byte 0x80 is
// -128 as type 1 and 128 as type 2.
TEST_F(DllCallTest, ByReferenceScalarsComeBackWidenedBySignedness) {
    struct Case { const char* fn; uint8_t code; double out; };
    const Case cases[] = {{"setChar", 1, -128}, {"setUChar", 2, 128}, {"setShort", 3, -1}, {"setUShort", 4, 65535}};
    for (const Case& c : cases) {
        cVar* n = num(3);
        call(declare(c.fn, 0, {byRef(c.code)}), {n});
        EXPECT_EQ(n->data->realValue(), c.out) << c.fn;
        EXPECT_EQ(n->aux, 0);
        EXPECT_EQ(n->flags & varChanged, varChanged);
        stack.pop();
    }
    cVar* n = num(5);
    call(declare("addToLong", 0, {byRef(5), {5}}), {n, num(3)});
    EXPECT_EQ(n->data->realValue(), 8);
    stack.pop();
    cVar* d = num(1.25);
    call(declare("setDoubleRef", 0, {byRef(8)}), {d});
    EXPECT_EQ(d->data->realValue(), 2.5);
    stack.pop();
    cVar* z = complex(3, 4);
    call(declare("setComplexRef", 0, {byRef(9)}), {z});
    EXPECT_EQ(z->data->realValue(), -3);
    EXPECT_EQ(z->data->imagValue(), 10);
    stack.pop();
    cVar* b = boolean(false);
    call(declare("setBoolRef", 0, {byRef(1)}), {b});
    EXPECT_EQ(b->data->boolValue(), 1);
}

// A constant is shared by the code that uses it, so a library must not write to it. The refused
// call names the literal in errorVarName and keeps its value.
TEST_F(DllCallTest, LiteralsAreRefusedByReferenceAndLeftUnchanged) {
    cVar* five = constant(5);
    call(declare("addToLong", 0, {byRef(5), {5}}), {five, num(3)});
    EXPECT_EQ(x.errorCode, errType);
    EXPECT_STREQ(x.errorVarName, "5");
    EXPECT_EQ(five->data->realValue(), 5);
    stack.pop();
    cVar* z = complex(1, 1);
    // Changing the kind is enough to turn the computed variable into a literal for the check.
    z->kind = varConstant;
    call(declare("setComplexRef", 0, {byRef(9)}), {z});
    EXPECT_EQ(x.errorCode, errType);
}

TEST_F(DllCallTest, ArraysAreConvertedInPlaceAndBroughtBack) {
    cVar* longs = vec({1, -2, 3});
    // The library replaces v by 10 v + 1, so -2 gives -19. That value depends on the element
    // having been narrowed correctly before the call and widened with its sign after it.
    call(declare("writeLongs", 0, {arrayOf(5), {5}}), {longs, num(3)});
    EXPECT_EQ(element(longs, 0), 11);
    EXPECT_EQ(element(longs, 1), -19);
    EXPECT_EQ(element(longs, 2), 31);
    EXPECT_EQ(longs->aux, 0);
    EXPECT_EQ(longs->flags & varChanged, varChanged);
    stack.pop();

    cVar* floats = vec({9, 9});
    call(declare("writeFloats", 0, {arrayOf(7), {5}}), {floats, num(2)});
    // 0.1f widened to a double is not equal to 0.1, so the comparison is made with the float's own
    // value.
    EXPECT_EQ(element(floats, 0), double(0.1f));
    EXPECT_EQ(element(floats, 1), double(0.2f));
    stack.pop();

    cVar* u = vec({0});
    call(declare("writeULongMax", 0, {arrayOf(6)}), {u});
    // All 32 bits are set; widening them as a signed number would give -1.
    EXPECT_EQ(element(u, 0), 4294967295.0);
    stack.pop();

    EXPECT_EQ(callReal(declare("sumDoubles", 8, {arrayOf(8), {5}}), {vec({0.5, 0.25}), num(2)}), 0.75);
    // Rows of a 2 x 3 matrix through the table of row addresses.
    cVar* m = matrix(2, 3);
    // The matrix holds 1 to 6 by rows: the first row sums to 6, and the second to 15 with weight
    // 2, which gives 36.
    EXPECT_EQ(callReal(declare("sumRows", 8, {arrayOf(8, 2), {5}, {5}}), {m, num(2), num(3)}), 6 + 2 * 15);
    call(declare("bumpShortRows", 0, {arrayOf(3, 2), {5}, {5}}), {m, num(2), num(3)});
    // The first row keeps its 3 and the second starts with 4 + 100, so rows were found at their
    // own addresses and widened back in place.
    EXPECT_EQ(row(m, 0)[2], 3);
    EXPECT_EQ(row(m, 1)[0], 104);
    EXPECT_EQ(m->aux, 0);
    stack.pop();

    cVar* flags = keep(make(typeBool, {3}), "flags");
    flags->data->storageAddress();
    // Boolean elements are single bytes, so they can be set directly and need no change of width.
    static_cast<uint8_t*>(flags->data->storageAddress())[1] = 1;
    EXPECT_EQ(callReal(declare("countTrue", 5, {arrayOf(1), {5}}), {flags, num(3)}), 1);
}

TEST_F(DllCallTest, ARefusedArgumentLeavesEveryOtherArgumentUntouched) {
    // Prepared from the last: the FLOAT and SHORT arrays come before the refused text.
    cVar* a = vec({0.1, 1.5});
    // The fractions are chosen to show a conversion: 2.75 would come back from a SHORT as 2, and
    // 0.1 from a FLOAT with a different value.
    cVar* b = vec({2.75, -3.5});
    cVar* s = text("x", "s");
    stack.push(num(0, "below"));
    call(declare("sumDoubles", 8, {{5}, arrayOf(7), arrayOf(3)}), {s, a, b});
    EXPECT_EQ(x.errorCode, errType);
    EXPECT_STREQ(x.errorVarName, "s");
    EXPECT_EQ(element(a, 0), 0.1);
    EXPECT_EQ(element(a, 1), 1.5);
    EXPECT_EQ(element(b, 0), 2.75);
    EXPECT_EQ(element(b, 1), -3.5);
    EXPECT_EQ(a->aux + b->aux, 0);
    // The call's three entries are gone, what lay below stays, the result is on top.
    EXPECT_EQ(stack.size(), 2);
    EXPECT_STREQ(stack.peekAt(1)->name, "below");

    // One vector for a LONG array and, earlier in the list, a FLOAT array: refused, unchanged.
    cVar* v = vec({1.5, 2.5});
    // The same storage would have to hold LONGs and FLOATs at once. The LONG parameter is last and
    // so prepared first, and it has to be undone when the other is refused.
    call(declare("sumDoubles", 8, {arrayOf(7), arrayOf(5)}), {v, v});
    EXPECT_EQ(x.errorCode, errType);
    EXPECT_EQ(element(v, 0), 1.5);
    EXPECT_EQ(v->aux, 0);
}

TEST_F(DllCallTest, WrongShapesAndTypesGiveTheirErrors) {
    struct Case { Param p; cVar* arg; int32_t code; };
    const Case cases[] = {
        {{5}, vec({1, 2}), errDimension},      {{5}, text("t"), errType},
        {{9}, num(1), errType},                {arrayOf(5), num(1), errDimension},
        {arrayOf(5), text("t"), errType},      {arrayOf(5, 2), vec({1}), errDimension},
        {byRef(3), boolean(true), errType},    {arrayOf(1), keep(make(typeNumeric), "u"), errUndefined},
    };
    for (const Case& c : cases) {
        // Without its data the variable has no value, which must be reported before an array is
        // made of it.
        if (c.code == errUndefined) c.arg->releaseData();
        call(declare("passLong", 5, {c.p}), {c.arg});
        EXPECT_EQ(x.errorCode, c.code) << int(c.p.type) << "/" << int(c.p.dims);
        // Empties the stack, so that the next case starts with nothing but its own argument.
        stack.popN(stack.size());
    }
}

TEST_F(DllCallTest, TextsArePassedAsTheirCharactersAndEndAtTheirFirstNul) {
    cVar* s = text("abc");
    call(declare("upcase", 0, {arrayOf(1)}), {s});
    EXPECT_EQ(s->data->stringValue(), cString("ABC"));
    stack.pop();
    cVar* longer = text("abcdef");
    call(declare("cutAt3", 0, {arrayOf(1)}), {longer});
    // The library writes a zero byte after the third character, and the length of 6 is brought
    // down to match.
    EXPECT_EQ(longer->data->stringValue().length(), 3u);
    stack.pop();
    // A literal text: the library gets a private copy.
    cVar* literal = text("xyz");
    // Numeric literals are refused by reference, but a literal text is accepted, and the change
    // made by the library does not reach it.
    literal->kind = varConstant;
    call(declare("upcase", 0, {arrayOf(1)}), {literal});
    EXPECT_EQ(x.errorCode, 0);
    EXPECT_EQ(literal->data->stringValue(), cString("xyz"));
    stack.pop();
    cVar* list = keep(make(typeString, {2}), "list");
    list->data->setStringAt(0, cString("ab"));
    list->data->setStringAt(1, cString("cde"));
    // Type 1 with two dimensions is a list of texts, and the lengths 2 and 3 add up to 5.
    EXPECT_EQ(callReal(declare("textLengths", 5, {arrayOf(1, 2), {5}}), {list, num(2)}), 5);
}

TEST_F(DllCallTest, FloatingPointStateOfTheLibraryIsReportedAndRestored) {
    EXPECT_EQ(callReal(declare("divideByZero", 8, {{8}}), {num(1)}), INFINITY);
    EXPECT_EQ(x.errorCode, 2);
    callReal(declare("unmaskDivision", 0, {}), {});
    // The library has enabled the trap for division; with no exception enabled after the call, a
    // later division by zero in the run gives infinity instead of a signal.
    EXPECT_EQ(fegetexcept(), 0);
    EXPECT_EQ(fegetround(), FE_TONEAREST);
}

TEST_F(DllCallTest, ErrorsReportedThroughTheErrorRoutineBecomeTheRunsError) {
    auto routine = &dllErrorCallback;
    // The library exports a pointer variable with this name. Copying the bytes stores the
    // routine's address there without a cast between object and function pointers.
    std::memcpy(dlsym(lib, "CavorinError"), &routine, sizeof routine);
    // The library function returns normally after its report, so its result 1 arrives together
    // with the error.
    EXPECT_EQ(callReal(declare("reportError", 5, {{5}}), {num(40)}), 1);
    EXPECT_EQ(x.errorCode, 40);
    EXPECT_EQ(dllErrorMessage, cString("library failure"));
    // A negative code is an external error too.
    callReal(declare("reportError", 5, {{5}}), {num(-3)});
    EXPECT_EQ(x.errorCode, 36);
    // A run-time warning code stays a warning.
    callReal(declare("reportError", 5, {{5}}), {num(3)});
    EXPECT_EQ(x.errorCode, 3);
}

// A fourth argument of 3 to declare makes the record read a library variable, and 4 makes it write
// one; reading takes no arguments.
TEST_F(DllCallTest, LibraryVariablesAreReadByTheirCType) {
    struct Case { const char* name; uint8_t code; double value; };
    const Case cases[] = {{"dvUChar", 2, 255},   {"dvShort", 3, -32768},      {"dvUShort", 4, 32768},
                          {"dvLong", 5, -1},     {"dvULong", 6, 4294967295.0}, {"dvFloat", 7, double(0.1f)},
                          {"dvDouble", 8, 2.5},  {"dvByte", 1, 7}};
    for (const Case& c : cases) EXPECT_EQ(callReal(declare(c.name, c.code, {}, 3), {}), c.value) << c.name;
    cVar* z = call(declare("dvComplex", 9, {}, 3), {});
    EXPECT_EQ(z->data->realValue(), 1.5);
    EXPECT_EQ(z->data->imagValue(), -2.5);
    stack.pop();
    // Code 10 gives the address of the variable as a number instead of its content.
    EXPECT_EQ(callReal(declare("dvLong", 10, {}, 3), {}), double(reinterpret_cast<uintptr_t>(dlsym(lib, "dvLong"))));
}

TEST_F(DllCallTest, LibraryVariablesAreWrittenWithTheirConversions) {
    struct Case { const char* name; uint8_t code; double in; double read; int32_t warning; };
    const Case cases[] = {
        {"dvLong", 5, 2.9, 2, 0},          {"dvLong", 5, -2.9, -2, 0},   {"dvLong", 5, 3e9, -2147483648.0, 4},
        {"dvULong", 6, 3e9, 3e9, 0},       {"dvULong", 6, -1, 4294967295.0, 0}, {"dvULong", 6, 4294967296.0, 0, 0},
        {"dvUChar", 2, 300, 44, 0},        {"dvUChar", 2, -1, 255, 0},   {"dvShort", 3, 65536, 0, 0},
        {"dvFloat", 7, 1e300, INFINITY, 1}, {"dvFloat", 7, 0.1, double(0.1f), 0},
    };
    for (const Case& c : cases) {
        cExFunction* w = declare(c.name, 0, {{c.code}}, 4);
        const int before = stack.size();
        call(w, {num(c.in)});
        EXPECT_EQ(x.errorCode, c.warning) << c.name << " " << c.in;
        EXPECT_EQ(stack.size(), before + 1);   // the value replaced by one entry
        stack.pop();
        // Read back through a separate declaration, so the value is the one in the library's
        // memory and not the one that was passed.
        EXPECT_EQ(callReal(declare(c.name, c.code, {}, 3), {}), c.read) << c.name << " " << c.in;
    }
    // Refused values leave the variable as it was.
    cExFunction* w = declare("dvComplex", 0, {{9}}, 4);
    call(w, {num(1)});
    EXPECT_EQ(x.errorCode, errType);
    stack.pop();
    // A vector has no single value to store in a LONG, so the shape is refused and not just its
    // first element taken.
    call(declare("dvLong", 0, {{5}}, 4), {vec({1, 2})});
    EXPECT_EQ(x.errorCode, errDimension);
    stack.popN(stack.size());
    call(w, {complex(1, 2)});
    cVar* z = call(declare("dvComplex", 9, {}, 3), {});
    EXPECT_EQ(z->data->imagValue(), 2);
}

TEST_F(DllCallTest, StructuresArePackedAndBroughtBack) {
    cExFunction* size = declare("recordSize", 5, {});
    // Between the braces lie a CHAR, a DOUBLE, three LONGs, the address of a LONG and a text field
    // of 8 bytes.
    const std::vector<Param> record = {brace(), {1}, {8}, arrayOf(5, 1, 3), byRef(5), arrayOf(1, 1, 8), brace()};
    cExFunction* f = declare("useRecord", 8, record);
    cVar* c = num(2), *d = num(0.25), *a = vec({1, 2, 3}), *p = num(10), *name = text("xy");
    // The Structure variable is the argument for the closing brace, after those of the members;
    // the opening brace takes none. That is why seven entries go with six arguments.
    cVar* block = keep(new cVar(), "rec");
    block->kind = varComputed;
    block->type = typeStructure;
    EXPECT_EQ(callReal(f, {c, d, a, p, name, block}), 2 + 0.25 + 6 + 10);
    EXPECT_EQ(x.errorCode, 0);
    // Members passed by value come back changed too, because they are read again from the record
    // after the call.
    EXPECT_EQ(c->data->realValue(), -1);
    EXPECT_EQ(d->data->realValue(), 0.5);
    EXPECT_EQ(element(a, 1), 77);
    EXPECT_EQ(p->data->realValue(), 5);
    EXPECT_EQ(p->aux, 0);
    EXPECT_EQ(name->data->stringValue(), cString("ABCDEFG"));   // at most n - 1 characters
    ASSERT_TRUE(block->dims);
    // The first dimension word holds the byte size of the record that was built; it must equal the
    // size the library's compiler gave its structure.
    EXPECT_EQ(double(block->dims[0]), callReal(size, {}));

    // A member of the wrong length: nothing is converted, the library is not called.
    cVar* five = vec({1, 2, 3, 4, 5});
    // Five elements do not fit a member of three. The values checked below are those the first
    // call left behind.
    call(f, {c, d, five, p, name, block});
    EXPECT_EQ(x.errorCode, errLengthMismatch);
    EXPECT_EQ(p->data->realValue(), 5);
    EXPECT_EQ(p->aux, 0);
    EXPECT_EQ(c->data->realValue(), -1);
}

TEST_F(DllCallTest, StructureMembersTestedAndLaidByTheirForm) {
    // A sized text field: cut after 8 characters or filled with zero bytes.
    cExFunction* info = declare("fieldInfo", 5, {brace(), arrayOf(1, 1, 8), brace()});
    cVar* block = keep(new cVar(), "rec");
    block->kind = varComputed;
    block->type = typeStructure;
    // The 503 fits 3 characters plus 5 zero bytes in the field of 8; the longer text fills the
    // field and leaves no room for a zero byte.
    EXPECT_EQ(callReal(info, {text("abc"), block}), 503);
    EXPECT_EQ(callReal(info, {text("abcdefghij"), block}), 8);

    // One vector for two LONG members without size is narrowed once; a SHORT member declared
    // before them refuses it.
    cVar* v = vec({1, 2});
    const std::vector<Param> twice = {brace(), arrayOf(5), arrayOf(5), brace()};
    // The second member must find the vector already narrowed and use it as it is; narrowing it
    // again would spoil the values.
    call(declare("passLong", 5, twice), {v, v, block});
    EXPECT_EQ(x.errorCode, 0);
    EXPECT_EQ(v->aux, 0);
    EXPECT_EQ(element(v, 1), 2);
    stack.pop();
    call(declare("passLong", 5, {brace(), arrayOf(3), arrayOf(5), brace()}), {v, v, block});
    EXPECT_EQ(x.errorCode, errType);
    EXPECT_EQ(element(v, 0), 1);
    stack.popN(stack.size());

    // A 6 x 4 member takes any array of 6 rows of 4 (here 2 x 3 x 4); sizes must match.
    cVar* cube = keep(make(typeNumeric, {2, 3, 4}), "cube");
    // The leading dimensions are taken together, 2 * 3 = 6 rows of 4.
    call(declare("passLong", 5, {brace(), arrayOf(8, 2, 6, 4), brace()}), {cube, block});
    EXPECT_EQ(x.errorCode, 0);
    stack.pop();
    // A 4 x 6 member also has 24 elements, but its rows are 6 long: the count alone is not enough.
    call(declare("passLong", 5, {brace(), arrayOf(8, 2, 4, 6), brace()}), {cube, block});
    EXPECT_EQ(x.errorCode, errLengthMismatch);
    stack.popN(stack.size());
    // A structure brace needs a Structure variable.
    call(info, {text("abc"), num(1)});
    EXPECT_EQ(x.errorCode, errType);
}

TEST_F(DllCallTest, AnOverwrittenAddressMemberStopsTheCallAndEveryVariableHoldsDoublesAgain) {
    // The library overwrites an address stored in the structure, so the pointer read back no
    // longer matches the one laid there. The SHORT array stands outside the structure, to show
    // that ordinary arguments are restored as well.
    cExFunction* f = declare("clobberAddress", 0, {brace(), byRef(5), byRef(5), brace(), arrayOf(3)});
    cVar* p = num(1.5), *q = num(-2), *v = vec({3, 4});
    cVar* block = keep(new cVar(), "rec");
    block->kind = varComputed;
    block->type = typeStructure;
    call(f, {p, q, block, v});
    EXPECT_EQ(x.errorCode, errInternal);
    // Converted in place (to LONG and SHORT), widened back whatever the error.
    EXPECT_EQ(p->aux + q->aux + v->aux, 0);
    // 1.5 was cut to 1 when it was narrowed to a LONG; widening restores the format but not the
    // lost fraction.
    EXPECT_EQ(p->data->realValue(), 1);
    EXPECT_EQ(q->data->realValue(), -2);
    EXPECT_EQ(element(v, 1), 4);
}

}  // namespace
