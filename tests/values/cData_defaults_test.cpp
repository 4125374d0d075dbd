// Every value operation of the base answers its documented default: nothing changes,
// the status is left alone, and reads give 0, 0.0, false, null or the shared empty string.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <type_traits>

#include "platform/heap.h"
#include "values/cData.h"
#include "values/runErrors.h"

namespace {

// A kind that answers nothing: every call reaches the base.
class cBare : public cData {};

// Counts what the forwarding defaults call.
class cForwardProbe : public cData {
public:
    // Mutable because clone is const in the base, and the override still has to count.
    mutable int clones = 0;
    int resizes = 0;
    cData* clone(const uint32_t*, int32_t*) const override {
        ++clones;
        // Hands back the probe itself instead of a copy, so the test can compare the pointer and
        // has a single object to release.
        return const_cast<cForwardProbe*>(this);
    }
    void resize(const uint32_t*, const uint32_t*, int32_t*) override { ++resizes; }
};

class cDestroyProbe : public cData {
public:
    // Static, so the count can still be read after the counted object is gone.
    static int destroyed;
    ~cDestroyProbe() override { ++destroyed; }
};
int cDestroyProbe::destroyed = 0;

// Arguments with recognisable contents; after each call they must be as they were.
struct cArgs {
    // dims goes out through const pointers and outDims through writable ones. The same contents in
    // two arrays let a write through the writable pointer show up in outDims.
    uint32_t dims[3] = {3, 2, 1};
    uint32_t outDims[3] = {3, 2, 1};
    uint32_t counter = 5;
    int32_t status = errNumeric;  // a warning: work would go on, so a default could touch it
    double values[4] = {1.5, -2.5, 3.5, 4.5};
    double out[2] = {7.0, 8.0};
    double* table[2] = {nullptr, nullptr};
    void* anyTable[2] = {nullptr, nullptr};
    uint8_t byte = 1;
    cString text{"abc"};
    std::ostringstream stream;
    alignas(16) unsigned char opaque[64] = {};  // stands for streams the defaults never touch
    cBare operandA, operandB;

    // One overload for each parameter type the operations use. The type_identity tag makes the
    // choice exact: const double* gets values while double* gets out, with no implicit conversion
    // between them. An operation with a new parameter type needs an overload here, or invoke does
    // not compile.
    uint32_t get(std::type_identity<uint32_t>) { return 1; }
    int32_t get(std::type_identity<int32_t>) { return 2; }
    double get(std::type_identity<double>) { return 0.25; }
    const uint32_t* get(std::type_identity<const uint32_t*>) { return dims; }
    uint32_t* get(std::type_identity<uint32_t*>) { return outDims; }
    int32_t* get(std::type_identity<int32_t*>) { return &status; }
    const double* get(std::type_identity<const double*>) { return values; }
    double* get(std::type_identity<double*>) { return out; }
    double** get(std::type_identity<double**>) { return table; }
    void** get(std::type_identity<void**>) { return anyTable; }
    const uint8_t* get(std::type_identity<const uint8_t*>) { return &byte; }
    const char* get(std::type_identity<const char*>) { return "1 2 3"; }
    const cString& get(std::type_identity<const cString&>) { return text; }
    cMaskSelect get(std::type_identity<cMaskSelect>) { return cMaskSelect::onFalse; }
    const cData* get(std::type_identity<const cData*>) { return &operandA; }
    cData* get(std::type_identity<cData*>) { return &operandB; }
    // Null will do for these pointer types, because a default has no business following them.
    cUserFunction* get(std::type_identity<cUserFunction*>) { return nullptr; }
    const zBitmap* get(std::type_identity<const zBitmap*>) { return nullptr; }
    cInputReader* get(std::type_identity<cInputReader*>) { return nullptr; }
    cDataFile* get(std::type_identity<cDataFile*>) { return nullptr; }
    std::ostream& get(std::type_identity<std::ostream&>) { return stream; }
    cTape& get(std::type_identity<cTape&>) { return *reinterpret_cast<cTape*>(opaque); }
    cFileStream& get(std::type_identity<cFileStream&>) { return *reinterpret_cast<cFileStream*>(opaque); }

    // Run after an operation with the same cArgs it was given. op is the operation's name and goes
    // into each message, since one test covers the whole list.
    void expectUntouched(const char* op) {
        EXPECT_EQ(status, errNumeric) << op;
        EXPECT_EQ(outDims[0], 3u) << op;
        EXPECT_EQ(outDims[1], 2u) << op;
        EXPECT_EQ(counter, 5u) << op;
        EXPECT_EQ(out[0], 7.0) << op;
        EXPECT_EQ(out[1], 8.0) << op;
        EXPECT_EQ(table[0], nullptr) << op;
        EXPECT_EQ(anyTable[0], nullptr) << op;
        EXPECT_EQ(text, cString("abc")) << op;
        EXPECT_TRUE(stream.str().empty()) << op;
        // ASSERT leaves this function at the first changed byte, so a stray write gives one
        // failure instead of up to 64. The remaining operations are still checked.
        for (unsigned char c : opaque) ASSERT_EQ(c, 0) << op;
        // The shared string is handed out as a writable reference, so one default that wrote to it
        // would change what later callers read.
        EXPECT_TRUE(cData::sharedEmptyString().isNull()) << op;
    }
};

// A is deduced from the member pointer, and each parameter type fetches its own argument. For an
// operation taking (const uint32_t*, int32_t*) the call receives dims and &status.
template <class R, class... A>
R invoke(cData& d, R (cData::*op)(A...), cArgs& a) {
    return (d.*op)(a.get(std::type_identity<A>{})...);
}
// A pointer to a const member function is a different type, so it needs its own overload.
template <class R, class... A>
R invoke(cData& d, R (cData::*op)(A...) const, cArgs& a) {
    return (d.*op)(a.get(std::type_identity<A>{})...);
}

template <class R>
void expectDefault(const std::string& name, R result) {
    // hasStorage is the one bool operation expected to answer true.
    if constexpr (std::is_same_v<R, bool>) {
        EXPECT_EQ(result, name == "hasStorage") << name;
    } else if constexpr (std::is_pointer_v<R>) {
        EXPECT_EQ(result, nullptr) << name;
    } else if constexpr (std::is_same_v<R, cString&>) {
        // Compares addresses: an equal but separate empty string would not pass.
        EXPECT_EQ(&result, &cData::sharedEmptyString()) << name;
        EXPECT_TRUE(result.isNull()) << name;
    } else {
        EXPECT_EQ(result, R{}) << name;
    }
}

// Value and arguments are built anew for each operation, so a change made by one cannot hide or
// cause a failure in the next.
template <class Op>
void checkOp(const char* name, Op op, int& checked) {
    ++checked;
    // Returns after counting, so destroy is still part of the total checked at the end.
    if (std::strcmp(name, "destroy") == 0) return;  // ends the object; tested on its own
    cBare value;
    cArgs args;
    using R = decltype(invoke(value, op, args));
    if constexpr (std::is_void_v<R>) {
        invoke(value, op, args);
    } else if constexpr (std::is_reference_v<R>) {
        R result = invoke(value, op, args);
        // R is given explicitly because deduction would drop the reference and pass a copy, whose
        // address could never match the shared string.
        expectDefault<R>(name, result);
    } else {
        expectDefault<R>(name, invoke(value, op, args));
    }
    args.expectUntouched(name);
}

TEST(cDataDefaults, EveryOperationAnswersItsDefault) {
    int checked = 0;
// Each entry of the included list expands to one checkOp call, with the name used both as text and
// as member pointer. The other macro fields are ignored here.
#define CDATA_OP(kinds, ret, name, params, args, qual, body) checkOp(#name, &cData::name, checked);
#include "values/cDataOps.def"
#undef CDATA_OP
    // Pins the length of the list: adding or removing an entry means changing this number too.
    EXPECT_EQ(checked, 298);
}

TEST(cDataDefaults, CopyAndResizeWithTablesFallToTheOneDimensionalForms) {
    cForwardProbe* probe = new cForwardProbe;
    ASSERT_NE(probe, nullptr);
    uint32_t dims[2] = {2, 3};
    int32_t status = 0;
    // Getting the probe back shows that the result of the one-dimensional clone is passed through
    // unchanged.
    EXPECT_EQ(probe->cloneWithTables(dims, 2, typeNumeric, &status), probe);
    EXPECT_EQ(probe->clones, 1);
    probe->resizeWithTables(dims, dims, 2, typeNumeric, &status);
    EXPECT_EQ(probe->resizes, 1);
    EXPECT_EQ(status, 0);
    // The clone was the probe itself, so this one call releases everything the test made.
    probe->destroy();
}

TEST(cDataDefaults, DestroyRunsTheKindsDestructorAndFreesTheObject) {
    // Taken as a baseline, because blocks from elsewhere may already be live. Only the differences
    // of one up and back down matter.
    int64_t blocks = heapLiveBlocks();
    cDestroyProbe::destroyed = 0;
    cData* value = new cDestroyProbe;
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(heapLiveBlocks(), blocks + 1);
    value->destroy();
    EXPECT_EQ(cDestroyProbe::destroyed, 1);
    EXPECT_EQ(heapLiveBlocks(), blocks);
}

TEST(cDataDefaults, FailedObjectAllocationGivesNullWithoutConstructing) {
    cDestroyProbe::destroyed = 0;
    // With 0 the very next allocation fails; -1 switches the failure off again, so that later code
    // can allocate normally.
    heapFailAfter(0);
    cData* value = new cDestroyProbe;
    heapFailAfter(-1);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(cDestroyProbe::destroyed, 0);
}

}  // namespace
