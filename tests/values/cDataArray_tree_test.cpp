// The tree of a multi-dimensional array: shapes and leaf tables by type, copies, reshaping,
// release, real/complex conversions and the failures on the way.
#include <gtest/gtest.h>

#include "dataArrayFixture.h"
#include "platform/heap.h"
#include "support/allocationSweep.h"

using dataArrayTest::array;

namespace {

TEST(cDataArrayTree, RealMatrixHasOneLeafPerRowAndATableOfTheirBlocks) {
    REQUIRE_LEAVES(typeNumeric);
    array a({2, 3}, typeNumeric);
    ASSERT_TRUE(a.value->hasStorage());
    EXPECT_EQ(a.leaves(), 2u);
    EXPECT_EQ(a.value->leafImagTable(), nullptr);
    for (uint32_t i = 0; i < 2; ++i) {
        cData* leaf = a.value->elementValue(i);
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(leaf->subArrayTable(), nullptr);  // a one-dimensional leaf, not a node
        // The table entries are the leaves' own block pointers, not copies, so whatever replaces a
        // leaf's block must also bring the table up to date.
        EXPECT_EQ(a.value->leafRealTable()[i], leaf->realBlock());
    }
    EXPECT_EQ(a.values(), std::vector<double>(6, 0.0));
}

TEST(cDataArrayTree, ComplexArrayOfRankThreeHasNodesBelowTheTopAndTablesOnlyThere) {
    REQUIRE_LEAVES(typeComplex);
    array a({2, 3, 4}, typeComplex);
    EXPECT_EQ(a.leaves(), 6u);
    ASSERT_NE(a.value->leafImagTable(), nullptr);
    for (uint32_t i = 0; i < 2; ++i) {
        auto* node = dynamic_cast<cDataArray*>(a.value->elementValue(i));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->leafRealTable(), nullptr);
        for (uint32_t j = 0; j < 3; ++j) {
            cData* leaf = node->elementValue(j);
            // Leaves are numbered with the last index fastest: node 1, leaf 2 is entry 1 * 3 + 2 =
            // 5, the last of six.
            EXPECT_EQ(a.value->leafRealTable()[i * 3 + j], leaf->realBlock());
            EXPECT_EQ(a.value->leafImagTable()[i * 3 + j], leaf->imagBlock());
        }
    }
}

TEST(cDataArrayTree, StringArrayTablesEveryString) {
    REQUIRE_LEAVES(typeString);
    // Strings are counted one by one, 2 * 3 = 6, where a numeric array of this shape has one leaf
    // per row, 2.
    array a({2, 3}, typeString);
    EXPECT_EQ(a.leaves(), 6u);
    for (uint32_t j = 0; j < 6; ++j) EXPECT_NE(a.value->leafRealTable()[j], nullptr);
}

TEST(cDataArrayTree, LeafCountRefusesTablesBeyondA32BitSize) {
    int32_t status = 0;
    cDataArray* node = cDataArray::make(1, &status);
    ASSERT_NE(node, nullptr);
    const uint32_t huge[] = {65536, 65536, 2};
    // A numeric leaf holds the whole last dimension, so the count is 65536 * 65536 = 2^32, which
    // would wrap to 0 in 32 bits.
    node->leafCount(huge, 3, typeNumeric, &status);
    EXPECT_EQ(status, errMemory);
    status = 0;
    const uint32_t fits[] = {1000, 1000, 7};
    // The same shape counts 1000 * 1000 rows as numeric leaves, but 7 times as many entries for
    // strings.
    EXPECT_EQ(node->leafCount(fits, 3, typeNumeric, &status), 1000000u);
    EXPECT_EQ(node->leafCount(fits, 3, typeString, &status), 7000000u);
    EXPECT_EQ(status, 0);
    node->destroy();
}

TEST(cDataArrayTree, FailedAllocationWhileBuildingReportsAndLeaksNothing) {
    REQUIRE_LEAVES(typeNumeric);
    allocationSweep::sweep([](allocationSweep::cWindow& w) {
        const uint32_t dims[] = {2, 2, 3};
        int32_t status = 0;
        cData* v = newData(cDataKind::dataArray, dims, true, &status);
        // Only the table building runs between arm and disarm; creating and destroying the tree
        // stay outside the window.
        w.arm();
        if (v) v->buildLeafTables(dims, 3, typeNumeric, &status);
        w.disarm();
        if (v) v->destroy();
        return status;
    });
}

TEST(cDataArrayTree, CloneIsIndependentAndNewLikeIsZero) {
    REQUIRE_LEAVES(typeNumeric);
    array a({2, 2}, typeNumeric);
    a.fill({1, 2, 3, 4});
    int32_t status = 0;
    cData* copy = a.value->cloneWithTables(a.d(), 2, typeNumeric, &status);
    cData* fresh = a.value->newLike(a.d(), &status);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(fresh, nullptr);
    auto* c = static_cast<cDataArray*>(copy);
    ASSERT_EQ(c->leafTableCount(), 2u);
    double* row1 = static_cast<double*>(c->leafRealTable()[1]);
    EXPECT_NE(row1, a.row(1));
    EXPECT_EQ(row1[0], 3.0);
    // The copy owns its blocks, so 30 written into its row 1 must leave the original's 3 alone.
    row1[0] = 30.0;
    EXPECT_EQ(a.row(1)[0], 3.0);
    EXPECT_EQ(fresh->elementValue(1)->realBlock()[1], 0.0);
    EXPECT_EQ(static_cast<cDataArray*>(fresh)->leafRealTable(), nullptr);  // newLike builds no tables
    copy->destroy();
    fresh->destroy();
}

TEST(cDataArrayTree, CloneThatRunsOutOfMemoryGivesNothing) {
    REQUIRE_LEAVES(typeNumeric);
    array a({3, 2}, typeNumeric);
    allocationSweep::sweep([&](allocationSweep::cWindow& w) {
        int32_t status = 0;
        w.arm();
        // The test accepts two outcomes: a copy with status 0, or null with errMemory. Cloning
        // only reads a, so one source built outside the sweep is enough.
        cData* copy = a.value->cloneWithTables(a.d(), 2, typeNumeric, &status);
        w.disarm();
        if (copy) {
            EXPECT_EQ(status, 0);
            copy->destroy();
        } else {
            EXPECT_EQ(status, errMemory);
        }
        return status;
    });
}

TEST(cDataArrayTree, ResizeKeepsRowsGrowsThemAndAddsZeroRows) {
    REQUIRE_LEAVES(typeNumeric);
    {
        array a({3, 2}, typeNumeric);
        a.fill({1, 2, 3, 4, 5, 6});
        const uint32_t to[] = {2, 4};
        int32_t status = 0;
        a.value->resizeWithTables(a.d(), to, 2, typeNumeric, &status);
        // The call needs the old shape through a.d() as well as the new one, so a.dims changes
        // only after it.
        a.dims = {2, 4};
        EXPECT_EQ(status, 0);
        EXPECT_EQ(a.value->subArrayCount(), 2u);
        // Row 2 is dropped and the kept rows grow from 2 to 4 values, with the zeros at the end of
        // each row and not at the end of the array.
        EXPECT_EQ(a.values(), (std::vector<double>{1, 2, 0, 0, 3, 4, 0, 0}));
    }
    {
        array a({3, 2}, typeNumeric);
        a.fill({1, 2, 3, 4, 5, 6});
        const uint32_t to[] = {4, 2};
        int32_t status = 0;
        a.value->resizeWithTables(a.d(), to, 2, typeNumeric, &status);
        a.dims = {4, 2};
        EXPECT_EQ(status, 0);
        EXPECT_EQ(a.values(), (std::vector<double>{1, 2, 3, 4, 5, 6, 0, 0}));
        EXPECT_EQ(a.value->elementValue(3)->realBlock(), a.row(3));
    }
    {
        array a({2, 2, 2}, typeNumeric);
        a.fill({1, 2, 3, 4, 5, 6, 7, 8});
        const uint32_t to[] = {3, 1, 3};
        int32_t status = 0;
        a.value->resizeWithTables(a.d(), to, 3, typeNumeric, &status);
        a.dims = {3, 1, 3};
        EXPECT_EQ(status, 0);
        // Each plane shrinks to one row and each row grows to three values: plane 0 keeps 1 2 and
        // loses 3 4, plane 1 keeps 5 6, and plane 2 is new and zero.
        EXPECT_EQ(a.values(), (std::vector<double>{1, 2, 0, 5, 6, 0, 0, 0, 0}));
    }
}

TEST(cDataArrayTree, ResizeOfAReleasedArrayIsAnInternalError) {
    int32_t status = 0;
    const uint32_t dims[] = {2, 2};
    cDataArray* node = cDataArray::make(2, &status);
    // Release empties the node but keeps the object, so resize can still be called and report, and
    // destroy is still due at the end.
    node->release(dims);
    EXPECT_FALSE(node->hasStorage());
    const uint32_t to[] = {3, 3};
    node->resize(dims, to, &status);
    EXPECT_EQ(status, errCompilerInternal);
    node->destroy();
}

TEST(cDataArrayTree, ResizeOutOfMemoryReportsDropsTheTablesAndLeaksNothing) {
    REQUIRE_LEAVES(typeNumeric);
    allocationSweep::sweep([](allocationSweep::cWindow& w) {
        // The array is built inside the sweep because a failed resize leaves it fit only for
        // destruction, so it cannot serve a further run.
        array a({2, 2}, typeNumeric);
        const uint32_t to[] = {4, 300000};
        int32_t status = 0;
        w.arm();
        a.value->resizeWithTables(a.d(), to, 2, typeNumeric, &status);
        w.disarm();
        if (status == 0) {
            a.dims = {4, 300000};
            EXPECT_EQ(a.leaves(), 4u);
        } else {
            // The owner destroys a tree whose reshaping failed; no table may point into it.
            EXPECT_EQ(a.value->leafRealTable(), nullptr);
        }
        return status;
    });
}

TEST(cDataArrayTree, LeavesTurnComplexAndBackWithoutCopyingBlocks) {
    REQUIRE_LEAVES(typeComplex);
    REQUIRE_LEAVES(typeNumeric);
    array a({2, 2, 2}, typeNumeric);
    a.fill({1, 2, 3, 4, 5, 6, 7, 8});
    double* block3 = a.row(3);
    int32_t status = 0;
    // The conversion changes the leaves; the rebuild then gives the top the imaginary table
    // checked below. Each leaf is to keep its real block, as the unchanged address of row 3 shows,
    // and gain a zeroed imaginary one.
    a.value->leavesToComplex(a.d(), 3, &status);
    a.value->rebuildLeafTables(a.d(), 3, typeImaginary, &status);
    ASSERT_EQ(status, 0);
    ASSERT_NE(a.value->leafImagTable(), nullptr);
    EXPECT_EQ(a.row(3), block3);
    EXPECT_EQ(a.values(), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(a.imagRow(3)[1], 0.0);
    a.imagRow(2)[0] = -9.0;

    double* imag2 = a.imagRow(2);
    // Now a leaf's imaginary block takes the place of its real one, so row 2 must have the address
    // imag2 held. Promoting the table makes the top follow: the imaginary table becomes the real
    // one and its own slot is left null.
    a.value->leavesToImagPart(a.d(), 3, &status);
    a.value->promoteImagLeafTable();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(a.value->leafImagTable(), nullptr);
    EXPECT_EQ(a.row(2), imag2);
    EXPECT_EQ(a.row(2)[0], -9.0);
    EXPECT_EQ(a.value->elementValue(1)->elementValue(0)->imagBlock(), nullptr);
}

TEST(cDataArrayTree, LeavesToComplexOutOfMemoryKeepsTheRealLeaf) {
    REQUIRE_LEAVES(typeComplex);
    REQUIRE_LEAVES(typeNumeric);
    allocationSweep::sweep([](allocationSweep::cWindow& w) {
        array a({2, 3}, typeNumeric);
        a.fill({1, 2, 3, 4, 5, 6});
        int32_t status = 0;
        w.arm();
        a.value->leavesToComplex(a.d(), 2, &status);
        w.disarm();
        // status is used again for the rebuild, so the outcome of the conversion is kept apart and
        // returned to the sweep. The values are then read through tables rebuilt after the window
        // closed.
        const int32_t reported = status;
        status = 0;
        a.value->rebuildLeafTables(a.d(), 2, typeImaginary, &status);
        EXPECT_EQ(a.values(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
        return reported;
    });
}

}  // namespace
