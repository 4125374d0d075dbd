// DLL declarations and callback signatures: the records each form leaves, the messages, and the
// run-time bindings the compiled module builds from them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "compiler/actionFixture.h"
#include "compiler/cProc.h"
#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cVar.h"
#include "interp/runHost.h"
#include "platform/heap.h"
#include "util/cFileStream.h"

namespace {

// "access result dllIndex alias|(type,dims,pass,count1,count2)[entries]..." for function `name`;
// callback entries are "type,dims,pass,form,bound1,bound2" separated by ";".
std::string record(const CompiledText& t, const char* name) {
    // Lookup failures come back as words, so a missing function shows up as a readable mismatch.
    const cSymbol* s = t.function(name);
    if (!s) return "no symbol";
    const cFunction* f = t.p.functionRecord(s->index);
    if (!f) return "no record";
    // The order is declaration kind, result type, library entry and alias, with "-" where no alias
    // was given.
    std::string out = std::to_string(f->dllKind) + " " + std::to_string(s->type) + " " + std::to_string(f->dllIndex) +
                      " " + (f->dllAlias ? f->dllAlias : "-") + "|";
    int descriptors = 0;
    for (const cDParam* d = f->dllParamsHead; d; d = d->next, ++descriptors) {
        out += "(" + std::to_string(d->typeCode) + "," + std::to_string(d->dimCount) + "," + std::to_string(d->passFlag) +
               "," + std::to_string(d->count1) + "," + std::to_string(d->count2) + ")";
        // Only callback parameters own a list of entries; the others end at their closing
        // parenthesis.
        if (!d->callbackHead) continue;
        out += "[";
        for (const cDParamFuncParam* e = d->callbackHead; e; e = e->next) {
            // The form is printed as a signed byte, because arrays bounded by variables use
            // negative forms such as -2 and -3.
            out += std::to_string(e->field1) + "," + std::to_string(e->field2) + "," + std::to_string(e->field3) + "," +
                   std::to_string(int8_t(e->field4)) + "," + std::to_string(e->value1) + "," + std::to_string(e->value2);
            if (e->next) out += ";";
        }
        out += "]";
    }
    // A function's scope must equal its number of descriptors. It is printed only when the two
    // differ, so each expected record checks this rule without spelling it out.
    if (s->scope != descriptors) out += " scope " + std::to_string(s->scope);
    return out;
}

// A DLL statement must come before a declaration; this one takes entry 0, which is the third
// number in the records below.
const std::string lib = "DLL \"lib.so\"\n";

TEST(DllDeclarations, RecordsOfEachForm) {
    // The first number of a record follows from the form: SDFUNC gives 1, DFUNC 2, a DVAR without
    // parameters 3 and a DVAR with one 4. VOID and a missing result type both leave 0 as the
    // result.
    const struct {
        const char* text;
        const char* name;
        // Type codes run from 1 for CHAR to 9 for COMPLEX; 10 is an address result, 11 a callback
        // and 12 either brace of a structure. The pass flag is 1 for a plain scalar and 0 for "&"
        // or an array, unless "~" follows the array. So {INT n, DOUBLE v[10]~} gives four
        // descriptors: a brace, (5,0,1,0,0), (8,1,1,10,0) and a brace.
        const char* expected;
    } cases[] = {
        {"DFUNC DOUBLE f(DOUBLE x)", "f", "2 8 0 -|(8,0,1,0,0)"},
        {"SDFUNC INT f(INT a, DOUBLE b[], UNSIGNED CHAR &c, SHORT m[][])", "f",
         "1 5 0 -|(5,0,1,0,0)(8,1,0,0,0)(2,0,0,0,0)(3,2,0,0,0)"},
        {"DFUNC f()", "f", "2 0 0 -|"},
        {"DFUNC VOID f(FLOAT)", "f", "2 0 0 -|(7,0,1,0,0)"},
        {"DFUNC f(CHAR, UCHAR, UNSIGNED CHAR, SHORT, USHORT, UNSIGNED SHORT, INT, LONG)", "f",
         "2 0 0 -|(1,0,1,0,0)(2,0,1,0,0)(2,0,1,0,0)(3,0,1,0,0)(4,0,1,0,0)(4,0,1,0,0)(5,0,1,0,0)(5,0,1,0,0)"},
        {"DFUNC f(UINT, ULONG, PTR, POINTER, UNSIGNED INT, UNSIGNED LONG, FLOAT, DOUBLE, COMPLEX)", "f",
         "2 0 0 -|(6,0,1,0,0)(6,0,1,0,0)(6,0,1,0,0)(6,0,1,0,0)(6,0,1,0,0)(6,0,1,0,0)(7,0,1,0,0)(8,0,1,0,0)(9,0,1,0,0)"},
        {"DFUNC COMPLEX f(COMPLEX z, COMPLEX &w)", "f", "2 9 0 -|(9,0,1,0,0)(9,0,0,0,0)"},
        {"DVAR INT counter()", "counter", "3 5 0 -|"},
        {"DVAR counter(INT v)", "counter", "4 0 0 -|(5,0,1,0,0)"},
        {"DVAR VOID counter(USHORT)", "counter", "4 0 0 -|(4,0,1,0,0)"},
        {"DVAR &counter() : dv_counter", "counter", "3 10 0 dv_counter|"},
        {"DFUNC INT f(INT a) : f_impl", "f", "2 5 0 f_impl|(5,0,1,0,0)"},
        {"DFUNC f({INT n, DOUBLE v[10]~})", "f", "2 0 0 -|(12,0,0,0,0)(5,0,1,0,0)(8,1,1,10,0)(12,0,0,0,0)"},
        {"DFUNC f(INT k, {INT &r, DOUBLE v[], SHORT m[2][3], CHAR s[][], FLOAT w[4][5]~})", "f",
         "2 0 0 -|(5,0,1,0,0)(12,0,0,0,0)(5,0,0,0,0)(8,1,0,0,0)(3,2,0,2,3)(1,2,0,0,0)(7,2,1,4,5)(12,0,0,0,0)"},
        {"DFUNC INT solve(DOUBLE FUNCTION f(DOUBLE x), INT n)", "solve",
         "2 5 0 -|(11,0,0,0,0)[8,0,0,0,0,0;8,0,1,0,0,0](5,0,1,0,0)"},
        {"DFUNC f({INT n, VOID FUNCTION(INT)})", "f",
         "2 0 0 -|(12,0,0,0,0)(5,0,1,0,0)(11,0,0,0,0)[0,0,0,0,0,0;5,0,1,0,0,0](12,0,0,0,0)"},
        {"DFUNC\n+{DOUBLE f(DOUBLE)\n+|\n+}INT g(INT)", "g", "2 5 0 -|(5,0,1,0,0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CompiledText t(lib + c.text);
        EXPECT_EQ(t.messages(), Messages{});
        EXPECT_EQ(record(t, c.name), c.expected);
        EXPECT_EQ(t.opcodes(), Opcodes{opEND});  // declarations emit nothing
    }
}

TEST(DllDeclarations, LibraryEntryAndPlaceOfTheDeclaration) {
    // The entry belongs to the latest DLL statement above the declaration: f refers to entry 0,
    // while g and k refer to entry 1, whether or not they stand in a function body.
    CompiledText t("DLL \"a.so\"\nDFUNC f()\nDLL \"B/Lib.so\"\nFUNCTION h(x)\n+{DFUNC g()\n+}RETURN x\nDFUNC k()");
    EXPECT_EQ(t.messages(), Messages{});
    EXPECT_EQ(record(t, "f"), "2 0 0 -|");
    EXPECT_EQ(record(t, "g"), "2 0 1 -|");
    EXPECT_EQ(record(t, "k"), "2 0 1 -|");
    ASSERT_EQ(t.p.symbols.dllCount, 2);
    // The path is kept with its capitals and its directory.
    EXPECT_STREQ(t.p.symbols.dllPaths.tail->name, "B/Lib.so");
    // A declaration inside a function body is still a function of the program; its parent is
    // the function it stands in.
    const cSymbol* h = t.function("h");
    const cSymbol* g = t.function("g");
    ASSERT_TRUE(h && g);
    EXPECT_EQ(t.p.functionRecord(g->index)->parent, t.p.functionRecord(h->index));
    // The declared name must not also become a local variable of h.
    EXPECT_EQ(t.variable("g", h->index), nullptr);
    // A DLL function has no code of its own, not even a closing opcode.
    EXPECT_EQ(t.opcodes(g->index), Opcodes{});
}

TEST(DllDeclarations, CallBeforeTheDeclarationIsTheSameFunction) {
    CompiledText t("x = f(2)\n" + lib + "DFUNC DOUBLE f(INT n)\nPRINT x");
    EXPECT_EQ(t.messages(), Messages{});
    const cSymbol* f = t.function("f");
    ASSERT_NE(f, nullptr);
    // The call comes first and takes number 1; the declaration then completes that same record.
    EXPECT_EQ(f->index, 1);
    EXPECT_EQ(f->state, symDefinedUsed);
    // Number 2 is still free, so the declaration did not create a second function.
    EXPECT_EQ(t.p.symbols.mainFunction->nextFunctionNumber, 2);
    EXPECT_EQ(record(t, "f"), "2 8 0 -|(5,0,1,0,0)");
}

TEST(DllDeclarations, ComplexResultIsAComplexValue) {
    CompiledText t(lib + "DFUNC COMPLEX f(DOUBLE)\nDFUNC DOUBLE g(DOUBLE)\nz = f(1)\nx = g(1)\nPRINT z, x");
    EXPECT_EQ(t.messages(), Messages{});
    ASSERT_TRUE(t.variable("z") && t.variable("x"));
    // Value types differ from the C codes in the records: a COMPLEX result, code 9 there, makes z
    // type 7, and a DOUBLE, code 8, makes x type 5.
    EXPECT_EQ(t.variable("z")->type, 7);
    EXPECT_EQ(t.variable("x")->type, 5);
}

TEST(DllDeclarations, Messages) {
    // Builds a parameter list of nine callbacks, one more than a declaration may have.
    const std::string nine = "DFUNC f(" + [] {
        std::string s;
        for (int i = 0; i < 9; ++i) s += std::string(i ? ", " : "") + "FUNCTION(INT)";
        return s;
    }() + ")";
    // Each text must give exactly the messages listed, in order. Two declarations without a DLL
    // statement still give a single message, and a zero count is quoted as written: v[0] reports
    // 0, v[3][00] reports 00.
    const struct {
        std::string text;
        Messages expected;
    } cases[] = {
        {"DFUNC DOUBLE f(DOUBLE x)\nDFUNC g()",
         {"1031 Declaration of DLL function must be preceded by a 'dll' statement"}},
        {lib + "FUNCTION f() = 1\nDFUNC f()", {"1010 Multiple declaration of function 'f'"}},
        {lib + "DFUNC f()\nDVAR INT f()", {"1010 Multiple declaration of function 'f'"}},
        {lib + "DFUNC f(COMPLEX z[])", {"1006 Illegal parameter: complex array "}},
        {lib + "DFUNC f({COMPLEX z[2][2]~})", {"1006 Illegal parameter: complex array "}},
        {lib + "DFUNC f({DOUBLE v[0]})", {"1006 Illegal parameter 0 (must be an integer constant)"}},
        {lib + "DFUNC f({DOUBLE v[3][00]})", {"1006 Illegal parameter 00 (must be an integer constant)"}},
        {lib + nine, {"1032 Number of parameters of type 'Function' cannot exceed 8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CompiledText t(c.text);
        EXPECT_EQ(t.messages(), c.expected);
    }
}

TEST(DllDeclarations, RefusedParametersAndTheirRecords) {
    // Without a DLL statement every declaration refers to entry 0, and the message comes once.
    CompiledText noLib("DFUNC f()\nDFUNC g()");
    // The missing library is reported, yet the function is still recorded, so later calls to it
    // find a declaration.
    EXPECT_EQ(record(noLib, "g"), "2 0 0 -|");
    // A complex array leaves no descriptor; a zero field count is kept as 0.
    CompiledText t(lib + "DFUNC f(COMPLEX z[], INT n, {DOUBLE v[0]})");
    // The first parameter vanishes, INT n becomes the first descriptor, and the structure keeps
    // both of its braces around the field with count 0.
    EXPECT_EQ(record(t, "f"), "2 0 0 -|(5,0,1,0,0)(12,0,0,0,0)(8,1,0,0,0)(12,0,0,0,0)");
    // The ninth callback is refused, and its signature's entries do not join the eighth's.
    std::string eight;
    for (int i = 0; i < 8; ++i) eight += "FUNCTION(INT), ";
    // The refused callback has a DOUBLE result and two parameters, so any entry of its own would
    // stand out among the INT signatures. INT k comes after it to show that the list goes on.
    CompiledText nine(lib + "DFUNC f(" + eight + "DOUBLE FUNCTION(DOUBLE, DOUBLE), INT k)");
    std::string expected = "2 0 0 -|";
    // Each accepted callback carries two entries: its missing result as type 0, then its INT
    // parameter.
    for (int i = 0; i < 8; ++i) expected += "(11,0,0,0,0)[0,0,0,0,0,0;5,0,1,0,0,0]";
    EXPECT_EQ(record(nine, "f"), expected + "(5,0,1,0,0)");
}

// Callback parameter lists: the entries (after the result entry) and the messages.
TEST(CallbackSignatures, EntriesAndBounds) {
    // The form field says where the bounds come from: 0 for literal counts, 1 when only the first
    // is a #k reference, 4 when only the second is, and 3 when both are. In "INT n, DOUBLE v[#1]"
    // the array therefore ends in 1,1,0: form 1, first bound parameter 1, no second bound.
    const struct {
        const char* params;
        // A closing brace has pass flag 1 in this list and an opening one 0, whereas in a
        // declaration's own descriptors both have 0.
        const char* entries;
        // A refused bound is stored as 0 and its parameter stays in the list. A complex array is
        // dropped altogether, so z[4] leaves only the entries of w and u.
        Messages expected;
    } cases[] = {
        {"INT n, DOUBLE v[#1]", "5,0,1,0,0,0;8,1,0,1,1,0", {}},
        {"INT n, DOUBLE v[#1]~", "5,0,1,0,0,0;8,1,1,1,1,0", {}},
        {"DOUBLE x, INT n, DOUBLE v[#2]", "8,0,1,0,0,0;5,0,1,0,0,0;8,1,0,1,2,0", {}},
        {"DOUBLE x, DOUBLE n, DOUBLE v[#2]", "8,0,1,0,0,0;8,0,1,0,0,0;8,1,0,1,0,0",
         {"1006 Illegal parameter #2 (must be an integer scalar)"}},
        {"INT n, DOUBLE v[#2], INT m", "5,0,1,0,0,0;8,1,0,1,0,0;5,0,1,0,0,0",
         {"1006 Illegal parameter #2 (must be an integer scalar)"}},
        {"INT &n, DOUBLE v[#1]", "5,0,0,0,0,0;8,1,0,1,1,0", {}},
        {"INT n[2], DOUBLE v[#1]", "5,1,0,0,2,0;8,1,0,1,0,0", {"1006 Illegal parameter #1 (must be an integer scalar)"}},
        {"DOUBLE v[#0]", "8,1,0,1,0,0", {"1006 Illegal parameter #0 (must be an integer scalar)"}},
        {"DOUBLE v[0]", "8,1,0,0,0,0", {"1006 Illegal parameter  (must be an integer scalar)"}},
        {"DOUBLE v[4]", "8,1,0,0,4,0", {}},
        // A brace group counts as one parameter; inside an open group #k counts its members.
        {"{INT a, INT b}, INT n, DOUBLE v[#2]", "12,0,0,0,0,0;5,0,1,0,0,0;5,0,1,0,0,0;12,0,1,0,0,0;5,0,1,0,0,0;8,1,0,1,2,0", {}},
        {"{INT n, DOUBLE v[#1]}", "12,0,0,0,0,0;5,0,1,0,0,0;8,1,0,1,1,0;12,0,1,0,0,0", {}},
        {"INT n, INT m, {INT a, DOUBLE b}, DOUBLE v[#2]",
         "5,0,1,0,0,0;5,0,1,0,0,0;12,0,0,0,0,0;5,0,1,0,0,0;8,0,1,0,0,0;12,0,1,0,0,0;8,1,0,1,2,0", {}},
        {"INT n, DOUBLE m, {INT a, INT b}, DOUBLE v[#2]",
         "5,0,1,0,0,0;8,0,1,0,0,0;12,0,0,0,0,0;5,0,1,0,0,0;5,0,1,0,0,0;12,0,1,0,0,0;8,1,0,1,0,0",
         {"1006 Illegal parameter #2 (must be an integer scalar)"}},
        {"{INT a, INT b}, DOUBLE v[#1]", "12,0,0,0,0,0;5,0,1,0,0,0;5,0,1,0,0,0;12,0,1,0,0,0;8,1,0,1,0,0",
         {"1006 Illegal parameter #1 (must be an integer scalar)"}},
        // The text dimension of a CHAR array has no bound of its own.
        {"CHAR s[#3]", "1,1,0,1,0,0", {}},
        {"CHAR s[80]", "1,1,0,0,80,0", {}},
        {"INT n, CHAR s[#1][#1]", "5,0,1,0,0,0;1,2,0,3,1,0", {}},
        // Two dimensions: literal counts of 0 are refused only in form 0.
        {"DOUBLE a[5][0]", "8,2,0,0,5,0", {"1006 Illegal parameter  (must be an integer scalar)"}},
        {"DOUBLE a[0][5]", "8,2,0,0,0,0", {"1006 Illegal parameter  (must be an integer scalar)"}},
        {"INT n, DOUBLE a[#1][0]", "5,0,1,0,0,0;8,2,0,1,1,0", {}},
        {"INT n, DOUBLE a[0][#1]~", "5,0,1,0,0,0;8,2,1,4,0,1", {}},
        {"INT n, INT m, DOUBLE a[#1][#2]", "5,0,1,0,0,0;5,0,1,0,0,0;8,2,0,3,1,2", {}},
        {"INT n, DOUBLE a[#1][#3]", "5,0,1,0,0,0;8,2,0,3,1,0", {"1006 Illegal parameter #3 (must be an integer scalar)"}},
        {"COMPLEX z[4], COMPLEX w, COMPLEX &u", "9,0,1,0,0,0;9,0,0,0,0,0", {"1006 Illegal parameter: complex array "}},
        // Brace checks.
        {"{INT a, {INT b, INT c}", "12,0,0,0,0,0;5,0,1,0,0,0;12,0,0,0,0,0;5,0,1,0,0,0;5,0,1,0,0,0;12,0,1,0,0,0",
         {"1035 Missing '}' "}},
        {"INT a}", "5,0,1,0,0,0;12,0,1,0,0,0", {"1035 Unexpected '}' "}},
        {"{INT a, INT b", "12,0,0,0,0,0;5,0,1,0,0,0;5,0,1,0,0,0", {"1035 Missing '}' "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        CompiledText t(lib + "DFUNC f(DOUBLE FUNCTION(" + c.params + "))");
        EXPECT_EQ(t.messages(), c.expected);
        // The fixed part is the callback's own descriptor followed by its result entry, type 8 for
        // DOUBLE; the entries of the case follow.
        EXPECT_EQ(record(t, "f"), std::string("2 0 0 -|(11,0,0,0,0)[8,0,0,0,0,0;") + c.entries + "]");
    }
}

// VOID is no parameter type, and every callback array states its bounds.
TEST(DllDeclarations, SyntaxErrors) {
    const struct {
        const char* text;
        const char* first;
    } cases[] = {
        {"DFUNC f(VOID)", "1022 Unexpected ')'"},
        {"DFUNC f(DOUBLE FUNCTION(DOUBLE v[]))", "1022 Unexpected ']'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CompiledText t(lib + c.text);
        // Only the first message is compared, because the parser may report more after a syntax
        // error.
        ASSERT_FALSE(t.messages().empty());
        EXPECT_EQ(t.messages()[0], c.first);
    }
}

TEST(CallbackSignatures, VariableBounds) {
    // The variable becomes Numeric, and is a main-program variable even when the declaration
    // stands in a function body.
    CompiledText t(lib + "DFUNC f(DOUBLE FUNCTION(INT k, DOUBLE m[nlen][#1]))\nnlen = 3");
    EXPECT_EQ(t.messages(), Messages{});
    const cSymbol* nlen = t.variable("nlen");
    ASSERT_NE(nlen, nullptr);
    EXPECT_EQ(nlen->type, 4);
    // Form -2 pairs a variable with a #k reference: the first bound is the number of nlen, the
    // second is parameter 1.
    EXPECT_EQ(record(t, "f"), "2 0 0 -|(11,0,0,0,0)[8,0,0,0,0,0;5,0,1,0,0,0;8,2,0,-2," + std::to_string(nlen->index) + ",1]");

    // The declaration stands inside h, but n and m are assigned outside it and must be the same
    // variables.
    CompiledText inFunction(lib + "FUNCTION h(a)\n+{DFUNC f(FUNCTION(DOUBLE v[n][m]))\n+}RETURN a\nn = 2\nm = 3");
    EXPECT_EQ(inFunction.messages(), Messages{});
    const cSymbol* n = inFunction.variable("n");
    const cSymbol* m = inFunction.variable("m");
    ASSERT_TRUE(n && m);
    // Form -3 means that both bounds are variables, given by their numbers.
    EXPECT_EQ(record(inFunction, "f"), "2 0 0 -|(11,0,0,0,0)[0,0,0,0,0,0;8,2,0,-3," + std::to_string(n->index) + "," +
                                           std::to_string(m->index) + "]");

    // nlen already holds a String when the signature uses it as a bound, so the types clash.
    CompiledText text(lib + "nlen = \"a\"\nDFUNC f(FUNCTION(DOUBLE m[nlen]))");
    EXPECT_EQ(text.messages(), (Messages{"1000 String used where Numeric is expected (nlen)"}));
    // An element assignment has made nlen an array, which cannot serve as a length.
    CompiledText array(lib + "nlen[2] = 1\nDFUNC f(FUNCTION(DOUBLE m[nlen]))");
    EXPECT_EQ(array.messages(), (Messages{"2015 Expecting a scalar for array length specifier"}));
}

// ---- the compiled module's bindings

// Callback thunks as the external library interface hands them out: one address per kind and slot.
class ThunkStandIn : public cDllServices {
public:
    // Ten kinds by eight slots, as many slots as a declaration may have callbacks. Only the
    // addresses matter, so one char for each is enough.
    char thunks[10][8] = {};
    // These tests compile and store modules but run nothing, so a call has no work to do.
    void callDllFunction(cExecutor&, cExFunction&) override {}
    void* callbackThunk(int kind, int slot) override {
        // A kind or slot outside the table gets no thunk rather than an address beyond it.
        if (kind < 0 || kind > 9 || slot < 0 || slot > 7) return nullptr;
        return &thunks[kind][slot];
    }
};

struct ModuleFixture {
    ThunkStandIn services;
    // Read while the members are initialised, so it holds the services that were installed before
    // the constructor body replaces them.
    cDllServices* before = dllServices();
    cMessageLog log;
    cProc holder;
    int result = 0;

    explicit ModuleFixture(const std::string& text) {
        setDllServices(&services);
        cTextCharSource source(programLines(text));
        result = holder.compile(&source, &log, nullptr, nullptr);
    }
    // The global pointer is put back before the services member is destroyed, so it is not left
    // pointing at a dead object.
    ~ModuleFixture() { setDllServices(before); }
    const cExFunction* function(const char* name) const {
        const cExModule* m = holder.compiledModule;
        // Starts at 1 because function 0 is the main program; without a module the loop does not
        // run and the result is null.
        for (int i = 1; m && i < m->functionCount; ++i)
            if (m->functions[i] && m->functions[i]->name && std::string(m->functions[i]->name) == name) return m->functions[i];
        return nullptr;
    }
};

std::vector<uint8_t> sectionBytes(const cProc& holder, const char* tag) {
    std::string path = std::string(::testing::TempDir()) + "dllcomp_" + tag + "_" + std::to_string(getpid());
    std::vector<uint8_t> out;
    {
        cFileStream s(path.c_str(), 'w');
        EXPECT_EQ(holder.writeCompiled(s, false, false), 1);
        EXPECT_TRUE(s.close());
    }
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(uint8_t(c));
        std::fclose(f);
    }
    std::remove(path.c_str());
    return out;
}

TEST(DllModule, BindingsOfTheDeclarations) {
    ModuleFixture k("DLL \"first.so\"\nDLL \"Second.so\"\n"
                    "DFUNC DOUBLE f(DOUBLE a, INT b, COMPLEX c) : f_impl\n"
                    "SDFUNC DOUBLE s(DOUBLE a, INT b, COMPLEX c)\n"
                    "DVAR DOUBLE rd()\nDVAR wr(INT)\n"
                    "DFUNC COMPLEX g({CHAR a, SHORT b, DOUBLE c[3]~, INT &r, DOUBLE u[]}, INT FUNCTION(INT), FUNCTION(DOUBLE))\n");
    ASSERT_EQ(k.result, 0) << k.log.text().c_str();
    const cExModule* m = k.holder.compiledModule;
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->dllCount, 2);
    EXPECT_STREQ(m->dllNames[1], "Second.so");

    const cExFunction* f = k.function("f");
    // valid is checked first, since the binding fields below mean something only for a function
    // that could be bound.
    ASSERT_TRUE(f && f->isDll() && f->valid);
    EXPECT_EQ(f->routeModule, m);
    EXPECT_EQ(f->paramCount, 3);
    EXPECT_EQ(f->dllIndex, 1);
    EXPECT_STREQ(f->dllCall->aliasName, "f_impl");
    // For DFUNC this is the size of the arguments: 8 bytes for the DOUBLE, 4 for the INT and 16
    // for the COMPLEX, 28 together.
    EXPECT_EQ(f->dllCall->popBytes, 8 + 4 + 16);
    // SDFUNC leaves no bytes to pop. The variable forms use the same field as a marker: -1 to read
    // one and -2 to write one.
    EXPECT_EQ(k.function("s")->dllCall->popBytes, 0);
    EXPECT_EQ(k.function("rd")->dllCall->popBytes, -1);
    EXPECT_EQ(k.function("wr")->dllCall->popBytes, -2);
    EXPECT_EQ(k.function("s")->dllCall->aliasName, nullptr);

    // The structure is one pointer at its closing brace and carries its packed size there.
    const cExFunction* g = k.function("g");
    ASSERT_TRUE(g && g->valid);
    // Both braces count as parameters: an opening brace, five fields, a closing brace and two
    // callbacks make 9.
    ASSERT_EQ(g->paramCount, 9);
    // Slot 0 is the result, so the opening brace is slot 1, the closing brace slot 7 and the
    // callbacks slots 8 and 9.
    EXPECT_EQ(g->params[0].type, 9);
    EXPECT_EQ(g->vars[0]->type, 7);
    // The fields in slots 1 to 6 have code 0 because they are not passed one by one; the
    // structure, passed as one pointer, and both callbacks have code 10.
    const std::vector<int> codes(g->dllCall->typeCodes, g->dllCall->typeCodes + 10);
    EXPECT_EQ(codes, (std::vector<int>{9, 0, 0, 0, 0, 0, 0, 10, 10, 10}));
    // One byte for the CHAR, 2 for the SHORT and 24 for three DOUBLEs stored in place, then 4 for
    // each of the two pointers: 35 with no padding.
    EXPECT_EQ(g->params[7].count1, 1u + 2 + 24 + 4 + 4);
    // The last callback parameter takes slot 0, the one before it slot 1; the kind is the
    // callback's result code.
    EXPECT_EQ(g->dllCall->valuePointers[9], &k.services.thunks[0][0]);
    EXPECT_EQ(g->dllCall->valuePointers[8], &k.services.thunks[5][1]);
    ASSERT_NE(g->params[8].signature, nullptr);
    EXPECT_EQ(g->params[8].signature->argCount, 1);
}

TEST(DllModule, CallbackSignatureBoundsResolveToPositions) {
    // #1 names the brace group here, which a DOUBLE array could not use as a bound; a CHAR array
    // ignores the bound of its text dimension, so the compile stays without messages.
    ModuleFixture k("DLL \"lib.so\"\nDFUNC f(DOUBLE FUNCTION({INT a, INT b}, INT n, DOUBLE v[#2], CHAR s[#1]))\n");
    ASSERT_EQ(k.result, 0) << k.log.text().c_str();
    const cExFunction* f = k.function("f");
    ASSERT_TRUE(f && f->valid);
    const cBackFunc* sig = f->params[1].signature;
    ASSERT_NE(sig, nullptr);
    // The entries are the result, the opening brace, a, b, the closing brace, n, v and s.
    ASSERT_EQ(sig->count, 8);
    // The result and the two braces are not arguments, which leaves a, b, n, v and s.
    EXPECT_EQ(sig->argCount, 5);
    // In source terms the group is parameter 1 and n parameter 2; the module turns that into n's
    // position among the entries, counted from the result at 0.
    EXPECT_EQ(sig->bound1[6], 5u);  // #2: n, after the group
    EXPECT_EQ(sig->vars[7]->type, 2);  // a CHAR array is a String of one rank less
    EXPECT_EQ(sig->vars[7]->rank, 0);
}

TEST(DllModule, StoredFormRoundTrip) {
    ModuleFixture k("DLL \"Lib.so\"\nDLL \"other.so\"\n"
                    "DFUNC DOUBLE f(DOUBLE a, {INT n, DOUBLE v[10]~}, INT FUNCTION(INT n, DOUBLE w[#1]~, CHAR t[8])) : impl\n"
                    "DVAR &addr()\nDVAR put(FLOAT)\n");
    ASSERT_EQ(k.result, 0) << k.log.text().c_str();
    std::vector<uint8_t> first = sectionBytes(k.holder, "first");
    ASSERT_GT(first.size(), 2u);

    std::string path = std::string(::testing::TempDir()) + "dllcomp_read_" + std::to_string(getpid());
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(first.data(), 1, first.size(), f);
        std::fclose(f);
    }
    // A second set of services takes over from the fixture's, so the section is read back with
    // thunks at other addresses.
    ThunkStandIn services;
    cDllServices* before = dllServices();
    setDllServices(&services);
    cProc reread;
    {
        cFileStream in(path.c_str(), 'r');
        EXPECT_EQ(reread.readCompiled(in), 1);
    }
    ASSERT_NE(reread.compiledModule, nullptr);
    EXPECT_EQ(reread.compiledModule->ok, 1);
    // The bytes must match although the thunk addresses differ, so the stored form has to describe
    // the callbacks and not where they live.
    EXPECT_EQ(sectionBytes(reread, "second"), first);

    // Cut anywhere, the section reads as no compiled code and leaves nothing allocated.
    const int64_t live = heapLiveBlocks();
    // Starts at 2 so that the tag and the byte announcing a module are intact; each cut then falls
    // inside the module itself.
    for (size_t cut = 2; cut < first.size(); ++cut) {
        SCOPED_TRACE(cut);
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(first.data(), 1, cut, f);
            std::fclose(f);
        }
        // Created anew for each cut and destroyed at the end of the turn, so its blocks are gone
        // before the final count.
        cProc holder;
        cFileStream in(path.c_str(), 'r');
        EXPECT_EQ(holder.readCompiled(in), 1);
        EXPECT_EQ(holder.compiledModule, nullptr);
    }
    std::remove(path.c_str());
    EXPECT_EQ(heapLiveBlocks(), live);
    // Puts the fixture's services back, which its destructor then replaces with those from before
    // the test.
    setDllServices(before);
}

}  // namespace

namespace {

// Every allocation of a compile with DLL declarations may fail: the compile then reports or
// refuses, nothing crashes and nothing is left allocated.
TEST(DllModule, FailedAllocationsAreReportedAndLeaveNothingBehind) {
    // Brings together a structure, a callback with #k, literal and variable bounds, an alias and
    // both DVAR forms, so that the allocations of each record type take their turn at failing.
    const std::string text = "DLL \"lib.so\"\nDFUNC DOUBLE f(DOUBLE a, {INT n, DOUBLE v[10]~}, INT FUNCTION(INT n, "
                             "DOUBLE w[#1]~, CHAR t[8], DOUBLE m[k][#1])) : impl\nDVAR &addr()\nDVAR put(FLOAT)\nk = 2\n";
    ThunkStandIn services;
    cDllServices* before = dllServices();
    setDllServices(&services);
    const int64_t live = heapLiveBlocks();
    const int64_t start = heapAllocationCount();
    {
        // A first compile without failures measures how many allocations the text needs and must
        // itself leave nothing live.
        cMessageLog log;
        cProc holder;
        cTextCharSource source(programLines(text));
        ASSERT_EQ(holder.compile(&source, &log, nullptr, nullptr), 0) << log.text().c_str();
    }
    const int64_t needed = heapAllocationCount() - start;
    // Guards the loop below: with a count near zero it would pass while testing almost nothing.
    ASSERT_GT(needed, 100);
    ASSERT_EQ(heapLiveBlocks(), live);
    // The failure point moves on by one allocation each turn, from the very first to the last that
    // the measured compile made.
    for (int64_t n = 0; n < needed; ++n) {
        SCOPED_TRACE(n);
        {
            cMessageLog log;
            cProc holder;
            // The source is built before the failure is armed, so that only the compile can be
            // hit.
            cTextCharSource source(programLines(text));
            heapFailAfter(n);
            int r = holder.compile(&source, &log, nullptr, nullptr);
            // Disarmed at once, so that the checks and the destructors run with a working heap.
            heapFailAfter(-1);
            // A compile that reports success in spite of the failure must have a module to show;
            // any other result must leave none.
            if (r == 0) EXPECT_NE(holder.compiledModule, nullptr);
            else EXPECT_EQ(holder.compiledModule, nullptr);
        }
        // Checked outside the inner block, after the holder, the source and the log have been
        // destroyed.
        EXPECT_EQ(heapLiveBlocks(), live);
    }
    setDllServices(before);
}

}  // namespace
