/*
 * Compiles built-in statements such as transforms, message boxes, string edits and DIRECTORY from
 * source text, and compares the code and messages. Statements are placed in a function body when
 * variable slots matter or types must stay open, and in the main program otherwise. The
 * diagnostics test first gives main-program variables a type through a function's comparisons,
 * because an untyped variable passes the checks.
 */
#include <gtest/gtest.h>

#include "compiler/builtinChecks.h"
#include "compiler/actionFixture.h"

namespace {

constexpr int C = opPUSH_CONST;
constexpr int V = opPUSH_VAR;

// Slots follow the order of first appearance, so t is 1 and m is 2. The operand separates variants
// that share an opcode: FFTS has 1 where FFT has 0, and STRDEL has 1 when a count is given.
// DIRECTORY compiles alike with or without the equals sign, and DLL emits nothing.
TEST(BuiltinStatements, Code) {
    const struct {
        const char* text;
        std::vector<std::pair<int, int>> code;
    } cases[] = {
        {"RANDOMIZE", {{opRANDOMIZE, 0}}},
        {"FFT(a)", {{V, 1}, {opFFT_STMT, 0}}},
        {"FFTS(a)", {{V, 1}, {opFFT_STMT, 1}}},
        {"IFFT(a)", {{V, 1}, {opIFFT_STMT, 0}}},
        {"IFFTS(a)", {{V, 1}, {opIFFT_STMT, 1}}},
        {"SHIFFT(a)", {{V, 1}, {opSHIFFT_STMT, 0}}},
        {"MESSAGE(t, m)", {{V, 1}, {V, 2}, {opMESSAGE, 0}}},
        {"WMESSAGE(t, m)", {{V, 1}, {V, 2}, {opWMESSAGE, 0}}},
        {"SMESSAGE(t, m)", {{V, 1}, {V, 2}, {opSMESSAGE, 0}}},
        {"YNMESSAGE(t, m)", {{V, 1}, {V, 2}, {opYNMESSAGE, 0}}},
        {"YNCMESSAGE(t, m)", {{V, 1}, {V, 2}, {opYNCMESSAGE, 0}}},
        {"OCMESSAGE(t, m)", {{V, 1}, {V, 2}, {opOCMESSAGE, 0}}},
        {"STRDEL(s, i)", {{V, 1}, {V, 2}, {opSTRDEL, 0}}},
        {"STRDEL(s, i, n)", {{V, 1}, {V, 2}, {V, 3}, {opSTRDEL, 1}}},
        {"STRINS(s, i, u)", {{V, 1}, {V, 2}, {V, 3}, {opSTRINS, 0}}},
        {"PACKCOMPLEX(a, b)", {{V, 1}, {V, 2}, {opPACKCOMPLEX, 1}}},
        {"UNPACKCOMPLEX(a, b)", {{V, 1}, {V, 2}, {opUNPACKCOMPLEX, 1}}},
        {"DIRECTORY d", {{V, 1}, {opDIRECTORY, 0}}},
        {"DIRECTORY = d", {{V, 1}, {opDIRECTORY, 0}}},
        {"DLL = \"x.dll\"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Inside a function: its variables start at slot 1.
        CompiledText t(std::string("FUNCTION f()\n+{") + c.text + "\n+}");
        // The row is const, so a copy takes the return that closes the function body. For the DLL
        // row that return is the whole code.
        auto expected = c.code;
        expected.emplace_back(opRETURN, 0);
        EXPECT_EQ(t.code(1), expected);
        EXPECT_EQ(t.p.errorCount, 0) << (t.messages().empty() ? "" : t.messages().front());
    }
}

// A dimension argument selects a different opcode instead of changing the operand, which stays
// free to mark the FFTS and IFFTS variants. The dimension is pushed after the array, so the
// transform sits at index 2.
TEST(BuiltinStatements, TransformsAlongADimension) {
    const struct {
        const char* text;
        int opcode, operand;
    } cases[] = {{"SHIFFT(a, 2)", opSHIFFT2_STMT, 0}, {"FFT(a, 2)", opFFT2_STMT, 0}, {"IFFT(a, 2)", opIFFT2_STMT, 0},
                 {"FFTS(a, 2)", opFFT2_STMT, 1},     {"IFFTS(a, 2)", opIFFT2_STMT, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CompiledText t(c.text);
        auto code = t.code();
        ASSERT_GE(code.size(), 3u);
        EXPECT_EQ(code[0].first, V);
        EXPECT_EQ(code[1].first, C);
        EXPECT_EQ(code[2], std::make_pair(c.opcode, c.operand));
    }
}

TEST(BuiltinStatements, RandomizeWithSeed) {
    // A seed has its own opcode and is pushed first; without one, RANDOMIZE is a single
    // instruction. Main-program code ends in opEND, where a function body ends in opRETURN.
    CompiledText t("RANDOMIZE 5");
    EXPECT_EQ(t.opcodes(), (Opcodes{C, opRANDOMIZE_SEED, opEND}));
}

// Library file names are matched exactly on this system: the path keeps its case.
TEST(BuiltinStatements, DllPathsKeepTheirCaseOnePerStatement) {
    CompiledText t("DLL \"C:\\Lib\\MyLib.DLL\"\nDLL = \"C:\\Lib\\MyLib.DLL\"");
    // The same path given twice counts twice; repeated statements are not merged.
    EXPECT_EQ(t.p.symbols.dllCount, 2);
    // The list head is dereferenced next, so a null has to end the test here.
    ASSERT_NE(t.p.symbols.dllPaths.head, nullptr);
    EXPECT_STREQ(t.p.symbols.dllPaths.head->name, "C:\\Lib\\MyLib.DLL");
    EXPECT_EQ(t.opcodes(), (Opcodes{opEND}));
}

// Findings of the final pass on main-program variables that a function's comparisons typed.
TEST(BuiltinStatements, Diagnostics) {
    // The % prefix reaches main-program variables from inside g, whose comparisons make x a Real,
    // s a String and z an imaginary scalar. That is why FFT(x) fails for not being an array, while
    // SHIFFT(s) already fails on the type.
    const char* typing = "FUNCTION g() = %x = 1.5 AND %s = \"a\" AND %z = 2i\n";
    const struct {
        const char* statement;
        Messages expected;
    } cases[] = {
        {"FFT(x)", {"2017 FFT - Argument must be an array"}},
        {"FFTS(x, 2)", {"2018 FFTS - First argument must be an array"}},
        {"SHIFFT(s)", {"1000 String used where Numeric is expected (s)"}},
        {"STRDEL(x, 1)", {"1000 Numeric used where String is expected (x)"}},
        {"STRINS(s, 1, \"b\")", {}},
        {"PACKCOMPLEX(x, s)", {"2038 PackComplex - First argument must be a Complex array"}},
        {"UNPACKCOMPLEX(z, s)", {"2039 UnPackComplex - First argument must be a Real array"}},
        {"DIRECTORY s", {}},
        {"MESSAGE(s, s)", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        CompiledText t(std::string(typing) + c.statement);
        EXPECT_EQ(t.messages(), c.expected);
    }
}

// As locals of a function these names have no known type or rank, and a check must not complain
// about what it cannot determine.
TEST(BuiltinStatements, UndeterminedTargetsPassEveryCheck) {
    for (const char* text : {"FFT(a)", "FFTS(a, n)", "SHIFFT(a)", "STRINS(s, 1, u)", "STRDEL(s, 1)", "PACKCOMPLEX(a, b)",
                             "UNPACKCOMPLEX(a, b)", "MESSAGE(a, b)", "DIRECTORY d"}) {
        SCOPED_TRACE(text);
        CompiledText t(std::string("FUNCTION f()\n+{") + text + "\n+}");
        // With position 0, rfind can match only at the start, so this rejects messages numbered
        // 2100 but not the digits elsewhere in a text.
        for (const auto& m : t.messages()) EXPECT_EQ(m.rfind("2100", 0), std::string::npos) << m;
        EXPECT_EQ(t.p.errorCount, 0);
        EXPECT_EQ(t.p.warningCount, 0);
    }
}

}  // namespace
