/*
 * Checks the stored form of program modules. Modules assembled in memory are written to bytes,
 * compared with hand-laid records, read back and written again. Other tests cut the bytes, patch
 * operations before writing or change fields located by a byte pattern, and expect the reader to
 * answer with null. moduleBytes and readModule convert between the two forms, while sampleModule
 * supplies a program whose layout the patch positions depend on. The tests own the modules they
 * build or read and delete them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/opcodes.h"
#include "support/assembler.h"
#include "streamFiles.h"

namespace {
std::vector<uint8_t> moduleBytes(const cExModule& m, bool forPlayer = false) {
    return writtenBytes([&](cFileStream& s) { return m.write(s, forPlayer); });
}

// Reads a module from bytes; null when refused.
cExModule* readModule(const std::vector<uint8_t>& bytes) {
    cExModule* m = new cExModule();
    // A refused read can leave m partly filled, so it is deleted here; callers get either null or
    // a module they must delete.
    if (!readBytes(bytes, [&](cFileStream& s) { return m->read(s); })) {
        delete m;
        return nullptr;
    }
    return m;
}

// A program with a function, parameters, a local, constants, labels and a formal expression.
cExModule* sampleModule() {
    cAssembler a;
    // f is created before main, yet main becomes function 0 and f function 1. That is why opCALL
    // below takes 1 and why the patches further down use these numbers.
    auto& f = a.function("f", {"n"});
    int k = f.var("k");
    int one = a.constReal(1);
    a.constString("text");
    int done = f.newLabel();
    f.op(opPARAMS, 1).op(opLINE, 3).op(opPUSH_VAR, 1).op(opPUSH_CONST, one).op(opADD).op(opASSIGN, k);
    // The operations up to endFormal go into a list of their own and take no place in f's main
    // code, and neither does the label. Counted that way opINTEG has index 8 and opJUMP index 10;
    // editing this code shifts the indexes that DamagedCodeIsRefused patches.
    int e = f.beginFormal();
    f.op(opPUSH_DOLLAR).op(opPUSH_VAR, k).op(opMUL).endFormal();
    f.op(opPUSH_CONST, one).op(opPUSH_CONST, one).op(opINTEG, e).op(opDISCARD)
        .op(opJUMP, done).label(done).op(opPUSH_VAR, k).op(opRETURN_VALUE);
    auto& m = a.main();
    int x = m.var("x");
    m.op(opLINE, 0).op(opPUSH_CONST, one).op(opCALL, 1).op(opASSIGN, x).op(opLINE, 1).op(opEND);
    return a.build();
}

size_t find(const std::vector<uint8_t>& hay, const std::vector<uint8_t>& needle) {
    auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end());
    return it == hay.end() ? std::string::npos : size_t(it - hay.begin());
}
}  // namespace

class ModuleFormat : public ::testing::Test {
protected:
};

// Numbers are little-endian, so 1, 0 is one function and 0xFF, 0xFF is -1. The lead byte 0x8D is
// 13 plus the export bit 0x80. An operation takes four bytes, two for the opcode and two for the
// operand, and a 0 byte ends the chunk chain.
TEST_F(ModuleFormat, MinimalProgramGoldenBytes) {
    cAssembler a;
    a.main().op(opLINE, 0).op(opEND);
    cExModule* m = a.build();
    ASSERT_TRUE(m && m->ok);
    const std::vector<uint8_t> golden{
        11, 1, 0,                                    // one function
        0x8D, 0, 0, 0xFF, 0xFF, 0, 0,               // main: lead 13 exported, no name, -1 params, no vars
        2, 0, 1, 0,                                  // value stack 1 (+1), index stack 0 (+1)
        13, 255, 2, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0,   // one chunk: LINE 0, END
        0, 0, 0, 0, 0, 0, 0, 0,                      // no formulas, no labels
        12, 0, 0, 13, 0, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0,
    };
    EXPECT_EQ(moduleBytes(*m), golden);
    delete m;
}

TEST_F(ModuleFormat, WriteReadWriteIsIdentical) {
    cExModule* m = sampleModule();
    ASSERT_TRUE(m && m->ok);
    auto first = moduleBytes(*m);
    ASSERT_FALSE(first.empty());
    cExModule* back = readModule(first);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ok, 1);
    // Equal bytes would not show that pointers and name lookup were rebuilt, so f is inspected as
    // well. Parameter n has slot 1, which puts the local k at 2.
    EXPECT_EQ(moduleBytes(*back), first);
    cExFunction* f = back->functions[1];
    EXPECT_STREQ(f->name, "f");
    EXPECT_EQ(f->paramCount, 1);
    EXPECT_STREQ(f->paramNames[1], "n");
    EXPECT_EQ(f->ops.expressionCount, 1);
    EXPECT_NE(f->formalArgument, nullptr);
    EXPECT_EQ(f->findVariableIndex("k", false), 2);
    EXPECT_EQ(back->functions[1]->routeModule, back);
    delete back;
    delete m;
}

TEST_F(ModuleFormat, PlayerFormKeepsOnlyWhatThePlayerRuns) {
    cExModule* m = sampleModule();
    ASSERT_TRUE(m);
    m->functions[1]->exportMark = 1;
    auto bytes = moduleBytes(*m, true);
    // The exported function is its lead byte alone; main keeps its variables and stacks but has
    // the ten-byte empty operation list.
    const std::vector<uint8_t> emptyList{13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x8D, 12};
    EXPECT_NE(find(bytes, emptyList), std::string::npos);
    EXPECT_EQ(bytes[3], 13);   // main written in full, without the export bit
    delete m;
}

TEST_F(ModuleFormat, DeclarationOnlyFunctionRecord) {
    cExFunctionSource src;
    src.name = cVar::makeName("lib.f");
    src.symbolState = 2;
    src.paramCount = 2;
    src.pendingArgTypes = {5, 2};
    cExFunction f(src, nullptr);
    ASSERT_EQ(f.valid, 1);
    EXPECT_STREQ(f.moduleName, "lib");
    EXPECT_STREQ(f.localName, "f");
    auto bytes = writtenBytes([&](cFileStream& s) { return f.write(s, false); });
    EXPECT_EQ(bytes, (std::vector<uint8_t>{14, 6, 0, 'l', 'i', 'b', '.', 'f', 0, 2, 0, 0, 5, 2, 0, 0}));
    // The record holds just the full name, so reading has to split it at the dot again to obtain
    // lib and f.
    cExFunction back;
    ASSERT_TRUE(readBytes(bytes, [&](cFileStream& s) { return back.read(s, nullptr); }));
    EXPECT_EQ(back.valid, 1);
    EXPECT_STREQ(back.moduleName, "lib");
    EXPECT_STREQ(back.localName, "f");
    EXPECT_STREQ(back.name, "lib.f");
}

TEST_F(ModuleFormat, DamagedCodeIsRefused) {
    cExModule* good = sampleModule();
    ASSERT_TRUE(good && good->ok);
    const auto bytes = moduleBytes(*good);
    {
        cExModule* undamaged = readModule(bytes);
        ASSERT_NE(undamaged, nullptr);
        delete undamaged;
    }

    // Every truncation fails cleanly.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
        cExModule* m = readModule(cut);
        EXPECT_EQ(m, nullptr) << "cut at " << n;
        delete m;
    }

    // Damage in the code itself: patch one operation, write, read.
    struct Patch { const char* what; int function; int index; cExOp op; };
    const Patch patches[] = {
        {"constant index past the pool", 0, 1, {opPUSH_CONST, 7}},
        {"slot past the variables", 0, 3, {opASSIGN, 9}},
        {"negative slot", 1, 2, {opPUSH_VAR, -1}},
        {"function number past the table", 0, 2, {opCALL, 5}},
        {"label past the table", 1, 10, {opJUMP, 3}},
        {"formula past the table", 1, 8, {opINTEG, 2}},
        {"subscript list over eight", 0, 1, {opMAKE_INDEX, 9}},
        {"negative count", 0, 1, {opPRINT, -2}},
        {"PARAMS over the parameter count", 1, 0, {opPARAMS, 2}},
        {"opcode past the set", 0, 1, {300, 0}},
        {"compile-time marker", 0, 1, {opLABEL, 0}},
        {"append under WHERE, which the loop cannot run", 1, 5, {opAPPEND_WHERE, 1}},
        {"subscripted append, which the loop cannot run", 1, 5, {opAPPEND_ELEMENT, 1}},
    };
    for (const Patch& p : patches) {
        cExModule* m = sampleModule();
        cExOp& op = m->functions[p.function]->ops.first->data()[p.index];
        op = p.op;
        auto damaged = moduleBytes(*m);
        // The writer has to let the damage through: empty output would be refused for being empty
        // and prove nothing about the patched operation.
        ASSERT_FALSE(damaged.empty()) << p.what;
        cExModule* r = readModule(damaged);
        EXPECT_EQ(r, nullptr) << p.what;
        delete r;
        delete m;
    }

    // Damage in the records around the code.
    auto refused = [&](const char* what, std::function<void(std::vector<uint8_t>&)> damage) {
        auto b = bytes;
        damage(b);
        cExModule* r = readModule(b);
        EXPECT_EQ(r, nullptr) << what;
        delete r;
    };
    refused("wrong first tag", [](auto& b) { b[0] = 10; });
    refused("no functions", [](auto& b) { b[1] = 0; b[2] = 0; });
    refused("unknown lead byte", [](auto& b) { b[3] = 16; });
    refused("function name without its NUL", [](auto& b) {
        size_t at = find(b, {2, 0, 'f', 0});
        ASSERT_NE(at, std::string::npos);
        b[at + 3] = 'g';
    });
    refused("variable table smaller than the parameters", [](auto& b) {
        size_t at = find(b, {2, 0, 'f', 0, 1, 0});   // name, paramCount 1, two types, varCount
        ASSERT_NE(at, std::string::npos);
        b[at + 8] = 1;
        b[at + 9] = 0;
    });
    refused("negative constant count", [](auto& b) {
        size_t at = find(b, {12, 2, 0});
        ASSERT_NE(at, std::string::npos);
        b[at + 2] = 0x80;
    });
    refused("common slot outside the main function", [](auto& b) {
        size_t at = b.size() - 12;   // 13, count(4), 14, count(4), dll count(2)
        ASSERT_EQ(b[at], 13);
        // The count is raised to 1 and one two-byte entry goes in right after its four bytes. The
        // layout stays consistent, and only the slot number 40 is wrong, as main has the single
        // variable x.
        b[at + 1] = 1;
        b.insert(b.begin() + long(at + 5), {40, 0});
    });
    delete good;
}

TEST_F(ModuleFormat, RankAboveEightIsRefused) {
    cAssembler a;
    a.main().op(opLINE, 0).op(opEND);
    a.constReal(2);
    cExModule* m = a.build();
    auto bytes = moduleBytes(*m);
    // The constant's header: no name, flags, kind 1, type 5, rank 0.
    size_t at = find(bytes, {12, 1, 0, 0, 0});
    ASSERT_NE(at, std::string::npos);
    // The five matched bytes are the tag, the count and the empty name; flags, kind and type
    // follow, which puts the rank 3 further on.
    bytes[at + 5 + 3] = 9;
    cExModule* r = readModule(bytes);
    EXPECT_EQ(r, nullptr);
    delete r;
    delete m;
}

TEST_F(ModuleFormat, DamagedBytesNeverCrashTheReader) {
    cExModule* good = sampleModule();
    ASSERT_TRUE(good && good->ok);
    const auto bytes = moduleBytes(*good);
    delete good;
    int refused = 0, accepted = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The cast wraps 255 + 1 to 0. A value equal to the present byte is skipped, so a 0 byte
        // is tried with 0xFF, 1 and 0x80.
        for (uint8_t value : {uint8_t(0), uint8_t(0xFF), uint8_t(bytes[i] + 1), uint8_t(0x80)}) {
            if (value == bytes[i]) continue;
            auto b = bytes;
            b[i] = value;
            cExModule* m = readModule(b);
            if (!m) { ++refused; continue; }
            ++accepted;
            // Whatever is accepted is complete enough to be written again.
            EXPECT_FALSE(moduleBytes(*m).empty()) << "byte " << i;
            delete m;
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(accepted, 0);   // values such as constants and line numbers may change freely
}
