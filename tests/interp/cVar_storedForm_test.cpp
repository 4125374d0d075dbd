// The stored form of a variable, pinned byte for byte, its round trip through tapes and
// files, and the refusal of damaged records.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "interp/cVar.h"
#include "platform/heap.h"
#include "util/cFileStream.h"
#include "util/cTape.h"
#include "values/newData.h"
#include "values/runErrors.h"
#include "util/cFileStream.h"
#include "util/cTape.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the written part of the buffer into a vector, because the tape itself dies on return.
Bytes tapeBytes(const cVar& v) {
    cTape tape;
    EXPECT_TRUE(v.writeTape(tape));
    return Bytes(tape.buffer(), tape.buffer() + tape.position());
}

// The caller deletes the result. varStoresData is what makes the writer append the value; together
// with varOwnedBits it gives the flag byte 0x13 seen in the golden record for "x".
cVar* realConstant(const char* name, double x) {
    int32_t status = 0;
    cVar* v = new cVar(varConstant, typeNumeric, 0, nullptr, &status);
    v->name = cVar::makeName(name);
    v->flags = varStoresData | varOwnedBits;
    v->data->setReal(x);
    return v;
}

// A maker gives each test a fresh variable to write and delete. The bytes hold a 16-bit
// little-endian name length that counts the NUL, the name, then flags, kind, type and rank in one
// byte each; 32-bit sizes and the value follow under the stored flag. For "x" that is 02 00, 78
// 00, 13 01 05 00 and the eight bytes of 1.5.
struct cGolden {
    const char* what;
    cVar* (*make)();
    Bytes bytes;
};

const std::vector<cGolden>& goldens() {
    static const std::vector<cGolden> cases = {
        {"unnamed temporary without the stored-form flag: header alone, whatever its value",
         [] {
             int32_t status = 0;
             // The temporary vector of sizes lives only to the end of this statement, so the
             // constructor has to copy what it needs from it.
             auto* v = new cVar(varComputed, typeNumeric, 1, std::vector<uint32_t>{3}.data(), &status);
             // These flags lack varStoresData, so even the size 3 is left out: the record ends
             // after the rank byte, at six bytes.
             v->flags = varChanged;
             return v;
         },
         {0x00, 0x00, 0x0c, 0x02, 0x05, 0x01}},
        {"named real constant: name with NUL, header, 8 bytes of value",
         [] { return realConstant("x", 1.5); },
         {0x02, 0x00, 'x', 0x00, 0x13, 0x01, 0x05, 0x00,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf8, 0x3f}},
        {"function variable: sizes but no value, and never the entry point",
         [] {
             int32_t status = 0;
             uint32_t sizes[2] = {3, 0};
             auto* v = new cVar(varComputed, typeFunction, 2, sizes, &status);
             v->name = cVar::makeName("f");
             v->entryPoint = reinterpret_cast<void*>(uintptr_t(0x1234));
             return v;
         },
         {0x02, 0x00, 'f', 0x00, 0x10, 0x02, 0x10, 0x02,
          0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"real vector with the flag: its size, then its elements",
         [] {
             int32_t status = 0;
             uint32_t sizes[1] = {2};
             auto* v = new cVar(varLinear, typeNumeric, 1, sizes, &status);
             v->flags = varStoresData;
             // No element count is stored, since the size gives it. The doubles are little-endian:
             // 1.0 ends in f0 3f and -2.0 in 00 c0.
             v->data->realBlock()[0] = 1.0;
             v->data->realBlock()[1] = -2.0;
             return v;
         },
         {0x00, 0x00, 0x10, 0x03, 0x05, 0x01, 0x02, 0x00, 0x00, 0x00,
          0, 0, 0, 0, 0, 0, 0xf0, 0x3f, 0, 0, 0, 0, 0, 0, 0x00, 0xc0}},
        {"flag set but no value: written as a header with the flag cleared, so it reads back",
         [] {
             auto* v = cVar::cVarOfType(typeString);
             v->kind = varConstant;
             // In memory the flags are 0x11, but the record carries 0x01. With 0x10 left in, a
             // reader would expect a string value after the header and run off the end.
             v->flags = varStoresData | varOwned;
             return v;
         },
         {0x00, 0x00, 0x01, 0x01, 0x02, 0x00}},
    };
    return cases;
}

TEST(cVarStoredForm, GoldenBytesAndTapeRoundTrip) {
    for (const cGolden& g : goldens()) {
        cVar* v = g.make();
        Bytes written = tapeBytes(*v);
        EXPECT_EQ(written, g.bytes) << g.what;
        EXPECT_EQ(v->tapeSize(), g.bytes.size()) << g.what;

        cTape in = cTape::cTapeOnBuffer(static_cast<const void*>(written.data()), uint32_t(written.size()));
        cVar back;
        EXPECT_TRUE(back.readTape(in)) << g.what;
        // The reader must stop exactly at the record's end, or records lying one behind another
        // would be read out of step.
        EXPECT_EQ(in.position(), written.size()) << g.what;
        EXPECT_EQ(back.displayName, nullptr);
        EXPECT_EQ(back.entryPoint, nullptr);
        EXPECT_EQ(tapeBytes(back), g.bytes) << g.what;
        delete v;
    }
}

TEST(cVarStoredForm, FileFormIsTheTapeForm) {
    std::string path = ::testing::TempDir() + "cvar_stored.bin";
    for (const cGolden& g : goldens()) {
        cVar* v = g.make();
        {
            cFileStream out(path.c_str(), 'w');
            EXPECT_TRUE(v->writeFile(out)) << g.what;
            EXPECT_TRUE(out.close());
        }
        std::FILE* f = std::fopen(path.c_str(), "rb");
        // Eight spare bytes let a file that is too long show up: for a 6-byte record up to 14 are
        // asked for. Resizing to the count really read makes extra and lacking bytes alike fail
        // the comparison.
        Bytes onDisk(g.bytes.size() + 8);
        onDisk.resize(std::fread(onDisk.data(), 1, onDisk.size(), f));
        std::fclose(f);
        EXPECT_EQ(onDisk, g.bytes) << g.what;

        cFileStream in(path.c_str(), 'r');
        cVar back;
        EXPECT_TRUE(back.readFile(in)) << g.what;
        in.close();
        EXPECT_EQ(tapeBytes(back), g.bytes) << g.what;
        delete v;
    }
    std::remove(path.c_str());
}

TEST(cVarStoredForm, DamagedRecordsAreRefusedAndLeaveNothingBehind) {
    // Compared below while v is still in scope, so a failing read has to free its partial blocks
    // itself and cannot leave them to the destructor.
    const int64_t blocks = heapLiveBlocks();
    // A length of 0xffff reads as -1, and so does a rank of 0xff. The sizes 0x10000 and 0x4000 are
    // modest alone, but their product is 1,073,741,824. The negative rank comes without the stored
    // flag, so rank is checked even where no sizes would follow.
    struct cDamage {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"negative name length", {0xff, 0xff, 0x00, 0x01, 0x05, 0x00}},
        {"name without its NUL", {0x02, 0x00, 'a', 'b', 0x00, 0x01, 0x05, 0x00}},
        {"name longer than the record", {0x09, 0x00, 'a', 0x00}},
        {"header cut short", {0x00, 0x00, 0x10, 0x01}},
        {"rank above eight", {0x00, 0x00, 0x10, 0x02, 0x05, 0x09}},
        {"negative rank", {0x00, 0x00, 0x00, 0x02, 0x05, 0xff}},
        {"a size beyond the element limit",
         {0x00, 0x00, 0x10, 0x02, 0x05, 0x01, 0xe1, 0xff, 0xff, 0x1f}},
        {"sizes whose product is beyond the limit",
         {0x00, 0x00, 0x10, 0x02, 0x05, 0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0x40, 0x00, 0x00}},
        {"sizes cut short", {0x00, 0x00, 0x10, 0x02, 0x05, 0x02, 0x01, 0x00, 0x00, 0x00}},
        {"value cut short", {0x00, 0x00, 0x10, 0x01, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"a type without a value kind", {0x00, 0x00, 0x10, 0x01, 0x01, 0x00}},
    };
    for (const cDamage& d : cases) {
        cTape in = cTape::cTapeOnBuffer(static_cast<const void*>(d.bytes.data()), uint32_t(d.bytes.size()));
        cVar v;
        EXPECT_FALSE(v.readTape(in)) << d.what;
        EXPECT_NE(in.status(), 0) << d.what;
        EXPECT_EQ(v.name, nullptr) << d.what;
        EXPECT_EQ(v.dims, nullptr) << d.what;
        EXPECT_EQ(v.data, nullptr) << d.what;
        EXPECT_EQ(heapLiveBlocks(), blocks) << d.what;
    }
}

// Counts in a record are checked against the bytes behind them before anything is allocated
// for them, on tapes and on files, with the real value kinds.
TEST(cVarStoredForm, CountsBeyondTheBytesPresentAllocateNothing) {
    // The sizes 536,870,880 and 0 multiply to no elements, so a limit on the product alone would
    // let that table through. The two reals need 16 bytes and have 9.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        // 536,870,880 strings asked for by a 10-byte record.
        {"strings with no bytes behind them", {0x00, 0x00, 0x13, 0x01, 0x02, 0x01, 0xe0, 0xff, 0xff, 0x1f}},
        {"reals with fewer bytes than they need",
         {0x00, 0x00, 0x13, 0x01, 0x05, 0x01, 0x02, 0x00, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // No element at all, but a table of 536,870,880 sub-arrays.
        {"an empty matrix with a vast table",
         {0x00, 0x00, 0x13, 0x01, 0x05, 0x02, 0xe0, 0xff, 0xff, 0x1f, 0x00, 0x00, 0x00, 0x00}},
        // Files store no bytes of their own: 318,797,824 of them from a 16-byte record.
        {"a vast array of files", {0x00, 0x00, 0x13, 0x01, 0x01, 0x02, 0x00, 0x78, 0x00, 0x13, 0x01, 0x00, 0x00, 0x00}},
    };
    const std::string path = ::testing::TempDir() + "storedForm_counts.bin";
    for (const auto& c : cases) {
        // Live blocks show leaks; the number of allocations made also shows a block that was
        // allocated and freed again before the refusal.
        const int64_t blocks = heapLiveBlocks(), made = heapAllocationCount();
        cTape in = cTape::cTapeOnBuffer(static_cast<const void*>(c.bytes.data()), uint32_t(c.bytes.size()));
        cVar v;
        EXPECT_FALSE(v.readTape(in)) << c.what;
        EXPECT_EQ(v.data, nullptr) << c.what;
        // At most the block of sizes was made.
        EXPECT_LE(heapAllocationCount() - made, 1) << c.what;
        EXPECT_EQ(heapLiveBlocks(), blocks) << c.what;

        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
        std::fclose(f);
        // Counting starts after the file is written but before the stream is opened, so the one
        // allowed block has to cover the stream and the variable together.
        const int64_t fileMade = heapAllocationCount();
        cFileStream stream(path.c_str(), 'r');
        cVar w;
        EXPECT_FALSE(w.readFile(stream)) << c.what;
        EXPECT_LE(heapAllocationCount() - fileMade, 1) << c.what;
        stream.close();
    }
    std::remove(path.c_str());
    // An empty matrix with a few rows still reads.
    const Bytes few = {0x00, 0x00, 0x13, 0x01, 0x05, 0x02, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    cTape in = cTape::cTapeOnBuffer(static_cast<const void*>(few.data()), uint32_t(few.size()));
    cVar v;
    EXPECT_TRUE(v.readTape(in));
}

TEST(cVarStoredForm, ReadingReplacesWhatTheVariableHeld) {
    cVar* source = realConstant("pi", 3.25);
    Bytes bytes = tapeBytes(*source);
    cVar* target = realConstant("old", 1.0);
    cTape in = cTape::cTapeOnBuffer(static_cast<const void*>(bytes.data()), uint32_t(bytes.size()));
    ASSERT_TRUE(target->readTape(in));
    EXPECT_STREQ(target->name, "pi");
    EXPECT_EQ(target->data->realValue(), 3.25);
    delete source;
    delete target;
}

TEST(cVarStoredForm, NameTooLongForItsLengthFieldFailsTheRecord) {
    // With its NUL the name takes 40,001 bytes, above the 32,767 a signed 16-bit length can hold.
    // Stored anyway, the length would read back as -25,535.
    std::string longName(40000, 'n');
    cVar v;
    v.name = cVar::makeName(longName.c_str());
    cTape tape;
    EXPECT_FALSE(v.writeTape(tape));
}

}  // namespace
