/*
 * Checks how descriptions of DLL functions and callbacks turn into call records, and how those
 * records survive being written and read. Small helpers build parameter descriptors, dllFunction
 * makes a function from them, and the tests inspect the type codes, byte counts and pointers that
 * result. Callback addresses come from a fake service installed globally, which has to be in place
 * before a function with callbacks is created or read. In the call tables index 0 belongs to the
 * result and parameters start at 1.
 */
#include <gtest/gtest.h>

#include "interp/cExFunction.h"
#include "interp/cVar.h"
#include "interp/runHost.h"
#include "streamFiles.h"

namespace {
// Callback entry points for the binding: a distinct address per (kind, slot).
class FakeDll : public cDllServices {
public:
    // Only the addresses matter, and they are not called: the row tells the kind and the column
    // the slot.
    char thunks[10][8];
    void callDllFunction(cExecutor&, cExFunction&) override {}
    void* callbackThunk(int kind, int slot) override {
        return kind >= 0 && kind < 10 && slot >= 0 && slot < 8 ? &thunks[kind][slot] : nullptr;
    }
};

cDllParamDesc scalar(uint8_t type, bool byValue = true) {
    cDllParamDesc d;
    d.type = type;
    d.passFlag = byValue ? 1 : 0;
    return d;
}
cDllParamDesc array(uint8_t type, uint32_t c1 = 0, uint32_t c2 = 0) {
    cDllParamDesc d;
    d.type = type;
    d.dims = 1;
    d.count1 = c1;
    d.count2 = c2;
    return d;
}
// Opening and closing braces share type 12 and differ only in passFlag, the field that means "by
// value" for a scalar.
cDllParamDesc brace(bool closing) {
    cDllParamDesc d;
    d.type = 12;
    d.passFlag = closing ? 1 : 0;
    return d;
}
cDllParamDesc callback(std::vector<cBackFunc::Entry> entries) {
    cDllParamDesc d;
    d.type = 11;
    d.signature = cBackFunc::cBackFuncFromEntries(int16_t(entries.size()), entries.data());
    return d;
}

cExFunction* dllFunction(uint8_t result, int access, std::vector<cDllParamDesc> params) {
    cExFunctionSource src;
    src.name = cVar::makeName("f");
    src.isDll = true;
    src.resultCode = result;
    src.access = access;
    // The count is taken before the vector is moved from on the next line, since its size cannot
    // be relied on afterwards.
    src.paramCount = int16_t(params.size());
    src.dllParams = std::move(params);
    return new cExFunction(src, nullptr);
}
}  // namespace

class DllRecords : public ::testing::Test {
protected:
    FakeDll dll;
    void SetUp() override { setDllServices(&dll); }
    // The installed pointer refers to a member of the fixture, so it is cleared before that member
    // is destroyed.
    void TearDown() override { setDllServices(nullptr); }
};

TEST_F(DllRecords, BytesToPopFollowTheAccessAndTheTypes) {
    struct Case { int access; int16_t pop; };
    // With access 2 the parameters add up: 8 for the double, 4 for type 5 and 16 for the complex
    // value make 28. The other access codes give fixed results that do not depend on the sizes.
    for (Case c : {Case{2, 28}, Case{1, 0}, Case{3, -1}, Case{4, -2}}) {
        cExFunction* f = dllFunction(8, c.access, {scalar(8), scalar(5), scalar(9)});
        ASSERT_EQ(f->valid, 1);
        EXPECT_EQ(f->dllCall->popBytes, c.pop) << c.access;
        EXPECT_EQ(f->dllCall->typeCodes[0], 8);
        EXPECT_EQ(f->dllCall->typeCodes[1], 8);
        EXPECT_EQ(f->dllCall->typeCodes[3], 9);
        EXPECT_EQ(f->vars[0]->type, typeNumeric);
        delete f;
    }
    cExFunction* c = dllFunction(9, 2, {});
    EXPECT_EQ(c->vars[0]->type, typeComplex);
    delete c;
}

TEST_F(DllRecords, StructureIsOnePointerWithItsSizeAtTheClosingBrace) {
    cExFunction* f = dllFunction(0, 2, {brace(false), scalar(1), scalar(3), array(8, 3), brace(true),
                                        brace(false), scalar(5, false), array(8), brace(true)});
    ASSERT_EQ(f->valid, 1);
    const uint8_t* codes = f->dllCall->typeCodes;
    // The structure's five entries count as one argument. Its code sits at the closing brace,
    // index 5, and the entries before it have code 0, so they are not passed on their own.
    EXPECT_EQ(codes[5], 10);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(codes[i], 0) << i;
    // The size is the plain sum of the fields, with no padding between them, and is stored in
    // count1 of the closing brace.
    EXPECT_EQ(f->params[5].count1, 27u);   // 1 + 2 + 3 * 8
    EXPECT_EQ(f->params[9].count1, 8u);    // a reference and an unsized array: 4 each
    EXPECT_EQ(f->dllCall->popBytes, 8);    // two pointers
    delete f;
}

TEST_F(DllRecords, CallbacksBindFromTheLastSlotUp) {
    cExFunction* f = dllFunction(0, 2, {callback({{5, 0, 1, 0, 0, 0}, {8, 0, 1, 0, 0, 0}}),
                                        callback({{8, 0, 1, 0, 0, 0}})});
    ASSERT_EQ(f->valid, 1);
    // The row is the type of the callback's result and the column its slot. Slots are handed out
    // from the back: the second callback gets slot 0 and the first one slot 1.
    EXPECT_EQ(f->dllCall->valuePointers[2], &dll.thunks[8][0]);
    EXPECT_EQ(f->dllCall->valuePointers[1], &dll.thunks[5][1]);
    EXPECT_EQ(f->params[1].signature->argCount, 1);
    delete f;
    // Without callback entry points the binding fails and the function is not usable.
    setDllServices(nullptr);
    cExFunction* g = dllFunction(0, 2, {callback({{5, 0, 1, 0, 0, 0}})});
    EXPECT_EQ(g->valid, 0);
    delete g;
}

TEST_F(DllRecords, CallbackSignatures) {
    // result, {, a, b, }, n: three native arguments.
    std::vector<cBackFunc::Entry> e{{5, 0, 1, 0, 0, 0}, {12, 0, 0, 0, 0, 0}, {5, 0, 1, 0, 0, 0},
                                    {5, 0, 1, 0, 0, 0}, {12, 0, 1, 0, 0, 0}, {5, 0, 1, 0, 0, 0},
                                    {8, 1, 0, 1, 2, 0}, {1, 1, 0, 0, 8, 0}};
    cBackFunc* b = cBackFunc::cBackFuncFromEntries(int16_t(e.size()), e.data());
    ASSERT_NE(b, nullptr);
    // The result and the braces are not counted, but the fields between them are: a, b, n, the
    // array and the string make five.
    EXPECT_EQ(b->argCount, 5);
    // The reference counts a whole structure as one item, so item 2 is n. It is resolved to the
    // entry's own index, which is 5 because the structure takes up entries 1 to 4.
    EXPECT_EQ(b->bound1[6], 5u);            // DOUBLE v[#2] names the second top-level item, n
    EXPECT_EQ(b->vars[1], nullptr);         // braces have no variable
    EXPECT_EQ(b->vars[7]->type, typeString);
    EXPECT_EQ(b->vars[7]->rank, 0);         // a CHAR array is a string of one rank less
    EXPECT_EQ(b->vars[6]->rank, 1);
    cBackFunc* copy = cBackFunc::cBackFuncCopy(*b);
    ASSERT_TRUE(copy->usable());
    EXPECT_EQ(copy->types, b->types);
    // The copy has variables of its own, so either signature can be deleted without harming the
    // other.
    EXPECT_NE(copy->vars[2], b->vars[2]);
    delete copy;
    delete b;
    std::vector<cBackFunc::Entry> small{{5, 0, 1, 0, 0, 0}, {12, 0, 0, 0, 0, 0}, {5, 0, 1, 0, 0, 0},
                                        {5, 0, 1, 0, 0, 0}, {12, 0, 1, 0, 0, 0}, {5, 0, 1, 0, 0, 0}};
    cBackFunc* s = cBackFunc::cBackFuncFromEntries(int16_t(small.size()), small.data());
    EXPECT_EQ(s->argCount, 3);
    delete s;
}

// Callback bounds come from module bytes: a parameter array beyond the element limit is made
// empty (the call that would pass it is refused by its length), and nothing is made for it.
TEST_F(DllRecords, CallbackBoundsBeyondTheElementLimitMakeNothing) {
    // The product of the bounds is 4,294,967,296, which would wrap to 0 in 32-bit arithmetic and
    // look harmless, so it has to be judged in a wider type or before multiplying.
    std::vector<cBackFunc::Entry> e{{5, 0, 1, 0, 0, 0}, {8, 2, 0, 0, 0x10000, 0x10000}};
    cBackFunc* b = cBackFunc::cBackFuncFromEntries(int16_t(e.size()), e.data());
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->vars[1], nullptr);
    ASSERT_EQ(b->vars[1]->rank, 2);
    EXPECT_EQ(b->vars[1]->dims[0], 0u);
    EXPECT_EQ(b->vars[1]->dims[1], 0u);
    delete b;

    // type 11 (callback), rank 0, by reference, no counts, two entries: the result and a
    // 65536 by 65536 DOUBLE matrix.
    std::vector<uint8_t> bytes{11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 5, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                               8,  2, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    cDllParamDesc d;
    ASSERT_TRUE(readBytes(bytes, [&](cFileStream& s) { return d.read(s); }));
    ASSERT_NE(d.signature, nullptr);
    EXPECT_EQ(d.signature->vars[1]->dims[0], 0u);
    // The signature was made by the read and is deleted here by hand, since no function has taken
    // the descriptor over.
    delete d.signature;
}

TEST_F(DllRecords, DllFunctionRecordRoundTrips) {
    cExFunction* f = dllFunction(8, 2, {scalar(8), brace(false), scalar(3), brace(true),
                                        callback({{5, 0, 1, 0, 0, 0}, {8, 1, 0, 1, 1, 0}})});
    ASSERT_EQ(f->valid, 1);
    char* alias = cVar::makeName("entry");
    // The present alias is freed before the pointer is replaced; the function then owns the new
    // text.
    globalFree(f->dllCall->aliasName);
    f->dllCall->aliasName = alias;
    auto bytes = writtenBytes([&](cFileStream& s) { return f->write(s, false); });
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes[0], 15);
    cExFunction back;
    ASSERT_TRUE(readBytes(bytes, [&](cFileStream& s) { return back.read(s, nullptr); }));
    EXPECT_EQ(back.valid, 1);
    EXPECT_STREQ(back.dllCall->aliasName, "entry");
    EXPECT_EQ(back.dllCall->popBytes, f->dllCall->popBytes);
    // The structure's only field has type 3 and takes 2 bytes, so its size has come through the
    // round trip.
    EXPECT_EQ(back.params[4].count1, 2u);
    // Parameter 5 is the only callback and gets slot 0. The address has to match the services
    // installed at the time of reading.
    EXPECT_EQ(back.dllCall->valuePointers[5], &dll.thunks[5][0]);
    EXPECT_EQ(writtenBytes([&](cFileStream& s) { return back.write(s, false); }), bytes);
    delete f;

    // Damaged records are refused or read whole; nothing crashes or leaks.
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Each byte is tried as zero, all ones, one higher (0xFF wraps to 0) and with only the top
        // bit set. The outcome is not checked, because some changes, such as another letter in a
        // name, still give a valid record.
        for (uint8_t value : {uint8_t(0), uint8_t(0xFF), uint8_t(bytes[i] + 1), uint8_t(0x80)}) {
            auto b = bytes;
            b[i] = value;
            cExFunction damaged;
            readBytes(b, [&](cFileStream& s) { return damaged.read(s, nullptr); });
        }
        // The first i bytes, from none up to all but the last. Unlike a changed byte, a missing
        // end must be refused at each length.
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(i));
        cExFunction truncated;
        EXPECT_FALSE(readBytes(cut, [&](cFileStream& s) { return truncated.read(s, nullptr); })) << i;
    }
}
