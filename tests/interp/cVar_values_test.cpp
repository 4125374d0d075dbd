// A variable's value: creation for each type and rank, literals and constants, the in-place
// type changes, copies and moves, and what allocation failures leave.
#include <gtest/gtest.h>

#include <cstring>

#include "interp/cVar.h"
#include "platform/heap.h"
#include "util/cFileStream.h"
#include "util/cTape.h"
#include "values/newData.h"
#include "values/runErrors.h"
#include "platform/heap.h"
#include "support/allocationSweep.h"

namespace {

// Switches the forced allocation failures off when the scope ends, even if an assertion leaves the
// test early; otherwise the failure setting would carry over into the tests that run next.
struct cHeapGuard {
    ~cHeapGuard() { heapFailAfter(-1); }
};

TEST(cVarValues, AllocDataMakesTheValueKindOfTypeAndRank) {
    // A status of errMemory here means that the type has no value kind at that rank, not that the
    // heap ran out. Structure and Bool arrays share one representation, a plain block of bytes.
    struct cCase {
        int8_t type, rank;
        uint32_t size;
        int32_t status;     // what allocData leaves
        bool byteBlock;     // a byte block of `size` zero bytes
    } cases[] = {
        {typeStructure, 1, 16, 0, true},
        {typeBool, 1, 4, 0, true},
        {typeStructure, 0, 0, errMemory, false},
        {typeFile, 0, 0, errMemory, false},
        {typeFile, 1, 3, errMemory, false},
        {typeFunction, 1, 3, errMemory, false},
        {typeInteger, 0, 0, errMemory, false},
        {typeNumeric, 1, 5, 0, false},
        {typeString, 0, 0, 0, false},
    };
    for (const cCase& c : cases) {
        cVar v;
        v.type = c.type;
        v.rank = c.rank;
        int32_t status = 0;
        v.allocDims(&status);
        if (v.rank) {
            // The size must be filled in between the two calls: allocDims only makes room for it,
            // and allocData reads it to decide how much to allocate. Rank 0 has no table to write
            // to.
            v.dims[0] = c.size;
        }
        v.allocData(&status);
        EXPECT_EQ(status, c.status) << int(c.type) << "/" << int(c.rank);
        EXPECT_EQ(v.data != nullptr, c.status == 0) << int(c.type) << "/" << int(c.rank);
        // A refused value takes the sizes with it, so no variable is left with sizes that describe
        // nothing. Functions are excepted because their sizes mean something without a value.
        if (c.status && c.type != typeFunction) {
            EXPECT_EQ(v.dims, nullptr) << "sizes and value go together";
        }
        if (c.byteBlock) {
            ASSERT_NE(v.data->boolBlock(), nullptr);
            for (uint32_t i = 0; i < c.size; ++i) EXPECT_EQ(v.data->boolBlock()[i], 0);
        }
    }
}

TEST(cVarValues, HigherRanksBuildTheTreeWithTheirSizesRankAndType) {
    uint32_t sizes[3] = {2, 3, 4};
    int32_t status = 0;
    cVar v(varComputed, typeComplex, 3, sizes, &status);
    EXPECT_EQ(status, 0);
    // 2 x 3 leaves of 4 Complex elements each.
    void* reals[6] = {};
    // The last size is the length of a leaf and the others count the leaves, so sizes 2, 3 and 4
    // need room for 2 * 3 = 6 pointers in each array.
    double* imags[6] = {};
    uint32_t leaves = 0;
    v.data->collectLeaves(v.dims, reals, imags, &leaves);
    EXPECT_EQ(leaves, 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(reals[i], nullptr) << i;
        EXPECT_NE(imags[i], nullptr) << i;
    }
    EXPECT_NE(v.dims, sizes) << "the variable owns a copy of the sizes";
}

TEST(cVarValues, FailedAllocationsGive34AndLeakNothing) {
    cHeapGuard guard;
    uint32_t sizes[1] = {8};
    // the variable, its size table, the value object, its block
    allocationSweep::sweep([&](allocationSweep::cWindow& w) {
        int32_t status = 0;
        // Only the constructor runs between arm and disarm, so the failure hits the creation and
        // not the expectations or the delete.
        w.arm();
        cVar* v = new cVar(varComputed, typeNumeric, 1, sizes, &status);
        w.disarm();
        // If the block for the variable itself is refused, new gives null and the constructor does
        // not run. The status is then still 0, so the error is supplied here by hand.
        if (!v) return int32_t(errMemory);
        // When a later allocation fails the variable exists without a value, and it must still be
        // fit for deletion.
        EXPECT_EQ(v->data == nullptr, status != 0);
        delete v;
        return status;
    });
}

TEST(cVarValues, LiteralsAndConstantsFromDeclarations) {
    int32_t status = 0;

    char* text = cVar::makeName("2.5");
    // The text goes in by address so that the callee can take it over and clear the caller's
    // pointer. An imaginary literal has no type of its own in the result: "2.5" becomes the
    // complex value 0 + 2.5i.
    cVar* c = cVar::cVarFromDeclaration(&text, varConstant, typeImaginary, 0, &status);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, typeComplex);
    EXPECT_EQ(c->data->realValue(), 0.0);
    EXPECT_EQ(c->data->imagValue(), 2.5);
    EXPECT_EQ(c->flags & varStoresData, varStoresData);
    EXPECT_EQ(text, nullptr) << "the variable took the text over";
    EXPECT_STREQ(c->name, "2.5");
    delete c;

    text = cVar::makeName("7");
    c = cVar::cVarFromDeclaration(&text, varConstant, typeInteger, 0, &status);
    EXPECT_EQ(c->type, typeNumeric);
    EXPECT_EQ(c->data->realValue(), 7.0);
    delete c;

    text = cVar::makeName("hello");
    // The declared rank 1 comes out as 0, because the whole text is a single string value and not
    // an array of them.
    c = cVar::cVarFromDeclaration(&text, varConstant, typeString, 1, &status);
    EXPECT_EQ(c->rank, 0);
    EXPECT_EQ(c->data->stringValue(), cString("hello"));
    EXPECT_EQ(c->name, nullptr) << "a string literal's text stays with the record";
    EXPECT_STREQ(text, "hello");
    // For a string literal the pointer is not cleared, so the text still belongs to the caller and
    // has to be freed here.
    globalFree(text);
    delete c;

    text = cVar::makeName("a");
    c = cVar::cVarFromDeclaration(&text, varComputed, typeInteger, 2, &status);
    EXPECT_EQ(c->type, typeNumeric);
    EXPECT_EQ(c->rank, 2);
    EXPECT_EQ(c->data, nullptr) << "a declared variable is undefined until assigned";
    EXPECT_EQ(c->flags, 0);
    delete c;
    EXPECT_EQ(status, 0);
}

TEST(cVarValues, ExecutorConstants) {
    struct cCase {
        // A pointer to member lets one loop run all the initialisers on a fresh variable each
        // time.
        void (cVar::*init)(int32_t*);
        int8_t type;
        double value;
    } cases[] = {
        {&cVar::initTrue, typeBool, 1.0},
        {&cVar::initFalse, typeBool, 0.0},
        {&cVar::initPi, typeNumeric, 3.141592653589793},
        {&cVar::initE, typeNumeric, 2.718281828459045},
        {&cVar::initMaxNum, typeNumeric, 1.7976931348623157e+308},
        {&cVar::initZero, typeNumeric, 0.0},
    };
    for (const cCase& c : cases) {
        cVar v;
        int32_t status = 0;
        (v.*c.init)(&status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(v.kind, varConstant);
        EXPECT_EQ(v.rank, 0);
        EXPECT_EQ(v.type, c.type);
        // Each type keeps its value behind its own accessor. A Bool widens to 1.0 or 0.0, and the
        // numbers are compared exactly because they are stored constants, not computed results.
        double got = v.type == typeBool ? v.data->boolValue() : v.data->realValue();
        EXPECT_EQ(got, c.value);
    }
}

TEST(cVarValues, ConvertToComplexMovesTheRealBlock) {
    uint32_t sizes[1] = {4};
    int32_t status = 0;
    cVar v(varComputed, typeNumeric, 1, sizes, &status);
    // The address is kept to show below that conversion hands the real block on as it is and adds
    // only a zeroed imaginary one.
    double* block = v.data->realBlock();
    for (int i = 0; i < 4; ++i) block[i] = i + 1;
    v.convertToComplex(&status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(v.type, typeComplex);
    EXPECT_EQ(v.data->realBlock(), block) << "the elements are not copied";
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(v.data->realAt(i), i + 1.0);
        EXPECT_EQ(v.data->imagAt(i), 0.0);
    }

    cVar s(varComputed, typeNumeric, 0, nullptr, &status);
    s.data->setReal(3.0);
    s.convertToComplex(&status);
    EXPECT_EQ(s.type, typeComplex);
    EXPECT_EQ(s.data->realValue(), 3.0);
    EXPECT_EQ(s.data->imagValue(), 0.0);

    // At rank 2 each row is a leaf of its own, here two leaves of two elements, so conversion has
    // to walk the tree and give each leaf an imaginary block.
    uint32_t tree[2] = {2, 2};
    cVar m(varComputed, typeNumeric, 2, tree, &status);
    void* reals[2] = {};
    double* imags[2] = {};
    uint32_t leaves = 0;
    m.data->collectLeaves(m.dims, reals, imags, &leaves);
    ASSERT_EQ(leaves, 2u);
    // Leaves come back as untyped pointers because the element type depends on the variable. This
    // marks the last element of the second row, to be found again after the conversion.
    static_cast<double*>(reals[1])[1] = 7.0;
    m.convertToComplex(&status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(m.type, typeComplex);
    // The counter is passed by address and was left at 2, so it starts from zero again for the
    // second walk.
    leaves = 0;
    m.data->collectLeaves(m.dims, reals, imags, &leaves);
    ASSERT_EQ(leaves, 2u);
    EXPECT_EQ(static_cast<double*>(reals[1])[1], 7.0) << "the real leaves stay";
    ASSERT_NE(imags[1], nullptr);
    EXPECT_EQ(imags[1][1], 0.0);
}

TEST(cVarValues, ConvertToComplexOutOfMemoryKeepsTheValues) {
    cHeapGuard guard;
    uint32_t sizes[1] = {3};
    allocationSweep::sweep([&](allocationSweep::cWindow& w) {
        int32_t status = 0;
        // The variable is built before the window is armed, so only the conversion can fail.
        cVar v(varComputed, typeNumeric, 1, sizes, &status);
        v.data->realBlock()[2] = 9.0;
        w.arm();
        v.convertToComplex(&status);
        w.disarm();
        // The type may change only once the imaginary block exists. A failed conversion that had
        // already said typeComplex would leave readers without the block they expect.
        EXPECT_EQ(v.type, status == 0 ? typeComplex : typeNumeric);
        EXPECT_NE(v.data, nullptr);
        if (v.data) {
            EXPECT_EQ(v.data->realAt(2), 9.0);
        }
        return status;
    });
}

TEST(cVarValues, TakeImagAndRealPartsOfAComplexVector) {
    uint32_t sizes[1] = {2};
    int32_t status = 0;
    for (bool imaginary : {true, false}) {
        cVar v(varComputed, typeComplex, 1, sizes, &status);
        double* re = v.data->realBlock();
        double* im = v.data->imagBlock();
        // The elements are 1 + 2i and 3 + 4i, so the imaginary parts 2 and 4 cannot be confused
        // with the real parts 1 and 3.
        re[0] = 1; im[0] = 2; re[1] = 3; im[1] = 4;
        if (imaginary) v.takeImagPart(&status);
        else v.takeRealPart(&status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(v.type, typeNumeric);
        EXPECT_EQ(v.data->imagBlock(), nullptr);
        // The chosen block is handed over, not copied: after takeImagPart the former imaginary
        // block serves as the real one. The saved pointers are only compared here, since the other
        // block is no longer part of the value.
        EXPECT_EQ(v.data->realBlock(), imaginary ? im : re);
        EXPECT_EQ(v.data->realAt(0), imaginary ? 2.0 : 1.0);
        EXPECT_EQ(v.data->realAt(1), imaginary ? 4.0 : 3.0);
    }

    cVar z(varComputed, typeComplex, 0, nullptr, &status);
    z.data->setReal(5.0);
    z.data->setImag(-6.0);
    z.takeImagPart(&status);
    EXPECT_EQ(z.type, typeNumeric);
    EXPECT_EQ(z.data->realValue(), -6.0);
}

TEST(cVarValues, ShapedLikeDecidesKindAndSizes) {
    uint32_t sizes[2] = {2, 5};
    int32_t status = 0;
    cVar linear(varLinear, typeNumeric, 2, sizes, &status);
    cVar boolLinear(varLinear, typeBool, 2, sizes, &status);

    // The linear kind survives only for numeric or complex elements. The plain form tests the
    // requested type, so a Bool shaped like a linear source is computed; the Max form tests the
    // source, so the same request stays linear.
    struct cCase {
        const cVar* source;
        int8_t type;
        bool max;
        int8_t kind;
    } cases[] = {
        {&linear, typeNumeric, false, varLinear},
        {&linear, typeComplex, false, varLinear},
        {&linear, typeBool, false, varComputed},
        {&linear, typeString, false, varComputed},
        {&linear, typeBool, true, varLinear},       // Max decides on the source's own type
        {&boolLinear, typeNumeric, true, varComputed},
    };
    uint32_t other[2] = {3, 1};
    for (const cCase& c : cases) {
        // The Max form takes the larger size in each position: 2, 5 against 3, 1 gives 3, 5. The
        // plain form keeps 2, 5.
        cVar* r = c.max ? cVar::cVarShapedLikeMax(c.source, c.type, other, &status)
                        : cVar::cVarShapedLike(c.source, c.type, &status);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->kind, c.kind) << int(c.type) << " max " << c.max;
        EXPECT_EQ(r->type, c.type);
        EXPECT_EQ(r->rank, 2);
        EXPECT_EQ(r->dims[0], c.max ? 3u : 2u);
        EXPECT_EQ(r->dims[1], 5u);
        EXPECT_NE(r->data, nullptr);
        delete r;
    }

    // With no source there is no shape to follow, and the requested typeString is ignored as well:
    // the result is an undefined numeric variable.
    cVar* none = cVar::cVarShapedLike(nullptr, typeString, &status);
    EXPECT_EQ(none->kind, varComputed);
    EXPECT_EQ(none->type, typeNumeric);
    EXPECT_EQ(none->data, nullptr);
    delete none;
    EXPECT_EQ(status, 0);
}

TEST(cVarValues, ShapeDiffers) {
    uint32_t three[1] = {3}, threeOne[2] = {3, 1}, four[1] = {4};
    int32_t status = 0;
    cVar a(varComputed, typeFunction, 0, nullptr, &status), b(varComputed, typeFunction, 0, nullptr, &status);
    // Function variables carry sizes without a value, so only rank and sizes can decide. Sizes 3
    // and 3, 1 both describe three elements but still differ, because the ranks do.
    cVar v3(varComputed, typeFunction, 1, three, &status), v31(varComputed, typeFunction, 2, threeOne, &status);
    cVar v4(varComputed, typeFunction, 1, four, &status), w3(varComputed, typeFunction, 1, three, &status);
    EXPECT_EQ(cVar::shapeDiffers(&a, &b), 0);
    EXPECT_EQ(cVar::shapeDiffers(&v3, &v31), 1);
    EXPECT_EQ(cVar::shapeDiffers(&v3, &v4), 1);
    EXPECT_EQ(cVar::shapeDiffers(&v3, &w3), 0);
}

TEST(cVarValues, ReleaseKeepsAFunctionsSizesButFreesOthers) {
    uint32_t sizes[1] = {3};
    int32_t status = 0;
    cVar f(varComputed, typeFunction, 1, sizes, &status);
    f.releaseData();
    EXPECT_NE(f.dims, nullptr);
    cVar v(varComputed, typeNumeric, 1, sizes, &status);
    // Cleared first, so that the varChanged seen below must have been set by the release itself.
    v.flags = 0;
    v.releaseData();
    EXPECT_EQ(v.dims, nullptr);
    EXPECT_EQ(v.data, nullptr);
    EXPECT_EQ(v.flags, varChanged);
}

TEST(cVarValues, CopyCloneAndMove) {
    int32_t status = 0;
    cVar constant;
    constant.initPi(&status);
    constant.name = cVar::makeName("PI");
    cVar copy;
    copy.copyFrom(&constant, &status);
    EXPECT_EQ(copy.kind, varComputed) << "a copy of a constant is a computed value";
    EXPECT_EQ(copy.data->realValue(), 3.141592653589793);
    EXPECT_NE(copy.data, constant.data);
    EXPECT_EQ(copy.name, nullptr);

    uint32_t sizes[1] = {2};
    cVar linear(varLinear, typeNumeric, 1, sizes, &status);
    linear.data->realBlock()[1] = 8.0;
    cVar* c = linear.clone(&status);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, varLinear);
    EXPECT_EQ(c->dims[0], 2u);
    EXPECT_NE(c->dims, linear.dims);
    EXPECT_EQ(c->data->realAt(1), 8.0);
    delete c;

    // The rank says 1 but no sizes exist. The clone therefore keeps the type and falls back to
    // rank 0, since a rank without a size table could not be used.
    cVar undefined;
    undefined.type = typeString;
    undefined.rank = 1;
    cVar* e = undefined.clone(&status);
    ASSERT_NE(e, nullptr) << "an undefined variable clones to an empty one";
    EXPECT_EQ(e->type, typeString);
    EXPECT_EQ(e->rank, 0);
    EXPECT_EQ(e->data, nullptr);
    delete e;

    cVar* temp = new cVar(varComputed, typeNumeric, 1, sizes, &status);
    cData* value = temp->data;
    cVar target;
    // The target already holds a value, so the move has to replace it and not just fill an empty
    // variable.
    target.initZero(&status);
    target.moveFrom(temp);
    EXPECT_EQ(target.data, value);
    EXPECT_EQ(target.rank, 1);
    // The source is left empty. If it still pointed to the value, deleting temp would free what
    // target now owns.
    EXPECT_EQ(temp->data, nullptr);
    EXPECT_EQ(temp->dims, nullptr);
    EXPECT_EQ(temp->rank, 0);
    EXPECT_EQ(temp->name, nullptr);
    delete temp;
    EXPECT_EQ(status, 0);
}

TEST(cVarValues, CloneOutOfMemoryGivesNull) {
    cHeapGuard guard;
    uint32_t sizes[1] = {2};
    int32_t status = 0;
    cVar v(varComputed, typeNumeric, 1, sizes, &status);
    allocationSweep::sweep([&](allocationSweep::cWindow& w) {
        // This status hides the outer one on purpose of scope: each pass starts from 0, as a
        // leftover error would stop the clone before it allocated anything.
        int32_t status = 0;
        w.arm();
        cVar* c = v.clone(&status);
        w.disarm();
        // There is no partial result: the clone is either complete or null, and null goes together
        // with errMemory.
        EXPECT_EQ(c == nullptr, status == errMemory);
        delete c;
        return status;
    });
}

TEST(cVarValues, TakeOverResultNamesTheResultByTheFunction) {
    int32_t status = 0;
    cVar result(varComputed, typeNumeric, 0, nullptr, &status);
    result.name = cVar::makeName("area");
    cData* value = result.data;
    cVar temp;
    temp.takeOverResult(&result);
    EXPECT_EQ(temp.data, value);
    // The display name is borrowed, not copied: it is the same pointer as the result's name. Here
    // temp is declared after result and so destroyed first, which keeps the name alive long
    // enough.
    EXPECT_EQ(temp.displayName, result.name);
    EXPECT_EQ(temp.name, nullptr);
    EXPECT_EQ(result.data, nullptr);
    EXPECT_EQ(result.type, typeNumeric);
}

// An error already in the status turns each of these calls into a no-op, and those that return a
// variable give null. A chain of calls can thus be checked once at its end, and the first error is
// the one that remains.
TEST(cVarValues, StoppingStatusChangesNothing) {
    int32_t status = errType;
    cVar v;
    v.type = typeNumeric;
    v.allocData(&status);
    v.initPi(&status);
    v.convertToComplex(&status);
    EXPECT_EQ(v.data, nullptr);
    EXPECT_EQ(v.type, typeNumeric);
    EXPECT_EQ(cVar::cVarShapedLike(&v, typeNumeric, &status), nullptr);
    EXPECT_EQ(v.clone(&status), nullptr);
    EXPECT_EQ(status, errType);
}

}  // namespace
