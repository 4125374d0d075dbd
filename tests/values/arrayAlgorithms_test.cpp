// Whole-array algorithms: reductions along a dimension, the centre shift, matrix routines,
// root search over many start values, interpolation, extent, bitmaps and the interruptible
// diffraction integral.
#include <gtest/gtest.h>

#include <cmath>

#include "dataArrayFixture.h"
#include "platform/messageBox.h"
#include "platform/messagePump.h"
#include "platform/zBitmap.h"

using dataArrayTest::array;

namespace {

// A one-dimensional value made through the factory, destroyed with the holder.
struct vec {
    cData* v = nullptr;
    uint32_t n;
    // The braces or parentheses at the call choose the constructor: vec(3) is three elements,
    // while vec{0.3} is one element holding 0.3. The member n is set in the initializer list
    // because newData reads the length through its address, so it must hold the count before the
    // body runs.
    vec(uint32_t count, cDataKind kind = cDataKind::realArray) : n(count) {
        int32_t status = 0;
        v = newData(kind, &n, true, &status);
    }
    // Delegates to the counting constructor first, so the block exists before the values are
    // copied in; the kind is then the default realArray.
    explicit vec(std::initializer_list<double> xs) : vec(uint32_t(xs.size())) {
        uint32_t k = 0;
        for (double x : xs) v->realBlock()[k++] = x;
    }
    ~vec() {
        if (v) v->destroy();
    }
    std::vector<double> values() const { return std::vector<double>(v->realBlock(), v->realBlock() + n); }
    // Reads n values from the imaginary block, so it is for holders made as complexArray.
    std::vector<double> imag() const { return std::vector<double>(v->imagBlock(), v->imagBlock() + n); }
};

// ---- sums and products along a dimension ----

TEST(arrayAlgorithms, SumAndProductAlongEachDimensionOfAMatrix) {
    REQUIRE_LEAVES(typeNumeric);
    array a({2, 3}, typeNumeric);
    a.fill({1, 2, 3, 4, 5, 6});
    vec columns(3), rows(2);
    int32_t status = 0;
    // Dimension 1 is the row index here, so it is the one summed away and one value per column is
    // left: 1 + 4, 2 + 5 and 3 + 6.
    a.value->sumAlong(2, a.d(), columns.v, &columns.n, 1, &status);
    EXPECT_EQ(columns.values(), (std::vector<double>{5, 7, 9}));
    a.value->sumAlong(2, a.d(), rows.v, &rows.n, 2, &status);
    EXPECT_EQ(rows.values(), (std::vector<double>{6, 15}));
    // rows still holds 6 and 15 from the sum. The products 1·2·3 = 6 and 4·5·6 = 120 come out
    // right only if a reduction starts afresh and does not build on what its destination held.
    a.value->productAlong(2, a.d(), rows.v, &rows.n, 2, &status);
    EXPECT_EQ(rows.values(), (std::vector<double>{6, 120}));
    a.value->productAlong(2, a.d(), columns.v, &columns.n, 1, &status);
    EXPECT_EQ(columns.values(), (std::vector<double>{4, 10, 18}));
    EXPECT_EQ(status, 0);
}

TEST(arrayAlgorithms, SumAlongEachDimensionOfARankThreeArray) {
    REQUIRE_LEAVES(typeNumeric);
    array a({2, 3, 4}, typeNumeric);
    // Storing the flat index as the value makes each element tell its own place: (1, 2, 3) holds
    // 12 + 8 + 3 = 23, so a sum taken over the wrong index gives a different result.
    for (uint32_t k = 0; k < 24; ++k) a.at(k) = k;
    // Reference: element (i, j, l) = 12 i + 4 j + l.
    struct caseRow {
        int32_t dim;
        std::initializer_list<uint32_t> destDims;
    };
    // The destination has the source's dimensions with the summed one removed: {2, 3, 4} without
    // its second leaves {2, 4}.
    for (const caseRow& c : {caseRow{1, {3, 4}}, caseRow{2, {2, 4}}, caseRow{3, {2, 3}}}) {
        array dest(c.destDims, typeNumeric);
        int32_t status = 0;
        a.value->sumAlong(3, a.d(), dest.value, dest.d(), c.dim, &status);
        ASSERT_EQ(status, 0);
        std::vector<double> expected;
        for (uint32_t u = 0; u < dest.dims[0]; ++u)
            for (uint32_t v = 0; v < dest.dims[1]; ++v) {
                double s = 0;
                for (uint32_t t = 0; t < a.dims[c.dim - 1]; ++t) {
                    // t runs over the summed index, and u and v stand for the two that are left,
                    // in their original order. For dim 2 this is i = u, j = t, l = v, so the first
                    // expected value is 0 + 4 + 8 = 12.
                    const uint32_t i = c.dim == 1 ? t : u, j = c.dim == 1 ? u : c.dim == 2 ? t : v,
                                   l = c.dim == 3 ? t : v;
                    s += 12 * i + 4 * j + l;
                }
                expected.push_back(s);
            }
        EXPECT_EQ(dest.values(), expected) << "dim " << c.dim;
    }
}

TEST(arrayAlgorithms, ComplexSumAndProductAlongADimension) {
    REQUIRE_LEAVES(typeComplex);
    array a({2, 2}, typeComplex);
    a.fill({1, 2, 3, 4});
    a.imagRow(0)[0] = 1;  // row 0: 1+i, 2; row 1: 3, 4-i
    a.imagRow(1)[1] = -1;
    vec rows(2, cDataKind::complexArray);
    int32_t status = 0;
    // The dimension is given as -2 here, and the results are one per row, just as 2 gives for the
    // real matrix above. Row 0 sums to (1+i) + 2 = 3+i and row 1 to 3 + (4-i) = 7-i.
    a.value->sumAlong(2, a.d(), rows.v, &rows.n, -2, &status);
    EXPECT_EQ(rows.values(), (std::vector<double>{3, 7}));
    EXPECT_EQ(rows.imag(), (std::vector<double>{1, -1}));
    a.value->productAlong(2, a.d(), rows.v, &rows.n, -2, &status);
    EXPECT_EQ(rows.values(), (std::vector<double>{2, 12}));  // (1+i)·2, 3·(4-i)
    EXPECT_EQ(rows.imag(), (std::vector<double>{2, -3}));
    EXPECT_EQ(status, 0);
}

TEST(arrayAlgorithms, ReductionWithoutLeafTablesIsAnInternalError) {
    int32_t status = 0;
    // The node has two places but no sub-arrays are set in them, so there are no element rows to
    // reduce.
    cDataArray* node = cDataArray::make(2, &status);
    const uint32_t dims[] = {2, 3};
    // Destination and destination dimensions are both null, so the error has to be found before
    // either is used. It comes back through status, and the node must still be fit to be
    // destroyed.
    node->sumAlong(2, dims, nullptr, nullptr, 1, &status);
    EXPECT_EQ(status, errInternal);
    node->destroy();
}

// ---- transforms ----

TEST(arrayAlgorithms, FourierTransformOverTheLeafTables) {
    REQUIRE_LEAVES(typeComplex);
    array a({2, 2}, typeComplex);
    a.fill({1, 2, 3, 4});
    int32_t status = 0;
    // The first argument counts dimensions from the front, as sumAlong does: 2 of 2 is the index
    // within a row. Row 0 becomes 1 + 2 = 3 and 1 - 2 = -1.
    a.value->fftAlong(2, 2, a.d(), 1, &status);  // along the rows: (a + b, a - b)
    EXPECT_EQ(a.values(), (std::vector<double>{3, -1, 7, -1}));
    // Works on the result of the row pass: column 0 holds 3 and 7 and becomes 10 and -4; column 1
    // holds -1 and -1 and becomes -2 and 0.
    a.value->fftAlong(1, 2, a.d(), 1, &status);  // then down the columns
    EXPECT_EQ(a.values(), (std::vector<double>{10, -2, -4, 0}));
    array b({2, 2}, typeComplex);
    b.fill({1, 2, 3, 4});
    // The transform over both dimensions in one call must match the two separate passes. With
    // lengths of 2 these are plain sums and differences of small integers, so exact comparison is
    // fair.
    b.value->fft(2, b.d(), 1, &status);
    EXPECT_EQ(b.values(), a.values());
    EXPECT_EQ(status, 0);
    // The transform needs the real and the imaginary leaf table together. With the imaginary one
    // released it must answer errInternal; status was checked to be 0 just before, so the code can
    // only come from this call.
    a.value->releaseImagLeafTable();
    a.value->fft(2, a.d(), 1, &status);
    EXPECT_EQ(status, errInternal);
}

// ---- centre shift ----

TEST(arrayAlgorithms, SwapHalvesOfFiveRowsMovesTheMiddleNowhere) {
    REQUIRE_LEAVES(typeNumeric);
    array a({5, 2}, typeNumeric);
    a.fill({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    array b({5, 2}, typeNumeric);
    // The copying form runs first because it needs a in its original order; the next line shifts a
    // itself.
    b.value->swapHalvesOf(a.value, b.d());
    a.value->swapHalves(a.d());
    // Half of five rows is 2, so rows 0 and 1 trade places with rows 3 and 4 while row 2 stays.
    // The same happens within a row: 7, 8 becomes 8, 7.
    const std::vector<double> expected{8, 7, 10, 9, 6, 5, 2, 1, 4, 3};
    EXPECT_EQ(a.values(), expected);  // rows d e c a b, each row shifted itself
    EXPECT_EQ(b.values(), expected);
}

TEST(arrayAlgorithms, SwapHalvesAlongOneDimension) {
    REQUIRE_LEAVES(typeNumeric);
    array a({2, 2, 2}, typeNumeric);
    a.fill({1, 2, 3, 4, 5, 6, 7, 8});
    // Here dimensions are counted from the back: 1 is the last and 3 the first, the reverse of
    // sumAlong and fftAlong. The middle one has two rows of two in each block, so 1, 2, 3, 4
    // becomes 3, 4, 1, 2.
    a.value->swapHalvesAlong(2, 3, a.d());  // the middle dimension
    EXPECT_EQ(a.values(), (std::vector<double>{3, 4, 1, 2, 7, 8, 5, 6}));
    a.value->swapHalvesAlong(3, 3, a.d());  // the first
    EXPECT_EQ(a.values(), (std::vector<double>{7, 8, 5, 6, 3, 4, 1, 2}));
    array b({2, 2, 2}, typeNumeric);
    // Swapping along the last dimension exchanges the neighbours 7, 8 and 5, 6 and so on. The
    // source is compared afterwards too, since this form must leave it alone.
    b.value->swapHalvesAlongOf(a.value, 1, 3, b.d());  // the last, into a copy
    EXPECT_EQ(b.values(), (std::vector<double>{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(a.values(), (std::vector<double>{7, 8, 5, 6, 3, 4, 1, 2}));
}

// ---- matrices ----

TEST(arrayAlgorithms, InverseTimesMatrixIsTheIdentity) {
    REQUIRE_LEAVES(typeNumeric);
    array a({3, 3}, typeNumeric), inv({3, 3}, typeNumeric);
    // The determinant is 4·13 - 7·7 + 2·3 = 9, well away from 0, so the inverse exists and
    // rounding stays far below the tolerance used.
    a.fill({4, 7, 2, 3, 6, 1, 2, 5, 3});
    int32_t status = 0;
    inv.value->invertOf(a.value, inv.d(), &status);
    ASSERT_EQ(status, 0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Element (i, j) of the product a·inv, with both matrices read by flat row-major
            // index: row i of a starts at 3·i, and column j of inv is stepped through in threes.
            double s = 0;
            for (int k = 0; k < 3; ++k) s += a.at(3 * i + k) * inv.at(3 * k + j);
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12);
        }
    a.value->invert(a.d(), &status);
    // Compared exactly, not with a tolerance: inverting in place and inverting into another array
    // must give the same bits.
    EXPECT_EQ(a.values(), inv.values());

    // The second row is twice the first, so the determinant is 1·4 - 2·2 = 0. A failed inversion
    // has to leave the matrix as it was, although it was asked to work in place.
    array singular({2, 2}, typeNumeric);
    singular.fill({1, 2, 2, 4});
    singular.value->invert(singular.d(), &status);
    EXPECT_EQ(status, errSingular);
    EXPECT_EQ(singular.values(), (std::vector<double>{1, 2, 2, 4}));
}

TEST(arrayAlgorithms, ComplexInverse) {
    REQUIRE_LEAVES(typeComplex);
    array a({2, 2}, typeComplex);
    // [[i, 0], [0, 2]] has the inverse [[-i, 0], [0, 0.5]].
    a.imagRow(0)[0] = 1;
    // The elements not written here must be 0 for the matrix named above, so this relies on a new
    // array starting out as zeros.
    a.row(1)[1] = 2;
    int32_t status = 0;
    a.value->invert(a.d(), &status);
    EXPECT_EQ(status, 0);
    // 1 / i = -i, which lies wholly in the imaginary part. Both results are exact in binary, so no
    // tolerance is needed.
    EXPECT_EQ(a.imagRow(0)[0], -1.0);
    EXPECT_EQ(a.row(1)[1], 0.5);
}

TEST(arrayAlgorithms, SetIdentityWritesOnlyTheDiagonal) {
    REQUIRE_LEAVES(typeNumeric);
    array a({2, 3}, typeNumeric);
    // The fives make untouched elements visible. In a 2 by 3 matrix the diagonal is (0, 0) and (1,
    // 1), flat indexes 0 and 4; a caller who wants a true identity has to clear the array first.
    a.fill({5, 5, 5, 5, 5, 5});
    a.value->setIdentity(a.d());
    EXPECT_EQ(a.values(), (std::vector<double>{1, 5, 5, 5, 1, 5}));
}

TEST(arrayAlgorithms, SvdFillsUThenVThenTheSingularValues) {
    REQUIRE_LEAVES(typeNumeric);
    // The result needs rows for all three parts stacked in one array: 3 for U, 2 for V and 1 for
    // the singular values make 6, each as wide as m.
    array m({3, 2}, typeNumeric), r({6, 2}, typeNumeric);
    m.fill({1, 2, 3, 4, 5, 6});
    int32_t status = 0;
    r.value->svd(m.value, r.d(), &status);
    ASSERT_EQ(status, 0);
    // A = U · diag(w) · Vᵀ with U in rows 0-2, V in rows 3-4 and w in row 5.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            // Rebuilds element (i, j) of m. V is stored untransposed, so its row j, at 3 + j,
            // supplies the factors for column j. Checking the product instead of the parts leaves
            // the signs and the order of the singular values open.
            double s = 0;
            for (int k = 0; k < 2; ++k) s += r.row(i)[k] * r.row(5)[k] * r.row(3 + j)[k];
            EXPECT_NEAR(s, m.row(i)[j], 1e-12);
        }
    EXPECT_EQ(m.values(), (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

// ---- root search over many start values ----

// A sub-array whose root search reports a scripted status.
class rootProbe : public cData {
public:
    int32_t answer = 0;
    // Points at a counter shared by the three probes of one node; the test owns it.
    int* calls = nullptr;
    void functionRoot(cUserFunction*, const uint32_t*, double, int32_t* status) override {
        // A call that arrives with a stopping status is not counted, so the count means searches
        // really carried out, whether the node ends its loop or the sub-array declines.
        if (isStopping(*status)) return;
        // The answer is then stored even when it is 0. A later success can thus write over an
        // earlier errNotConverging, and it is up to the node to remember the earlier one; the
        // second case below checks that.
        ++*calls;
        *status = answer;
    }
};

TEST(arrayAlgorithms, RootSearchGoesOnAfterNonConvergenceAndStopsAtAnError) {
    struct caseRow {
        int32_t answers[3];
        int32_t expectedStatus;
        int expectedCalls;
    };
    // Each row gives the answers of the three probes, the status expected from the node and how
    // many searches ran. Non-convergence lets the rest go on but is still reported at the end; a
    // user break ends the search and wins over an earlier non-convergence.
    const caseRow cases[] = {
        {{0, 0, 0}, 0, 3},
        {{0, errNotConverging, 0}, errNotConverging, 3},
        {{errNotConverging, 0, errNotConverging}, errNotConverging, 3},
        {{0, errUserBreak, 0}, errUserBreak, 2},
        {{errNotConverging, errUserBreak, 0}, errUserBreak, 2},
    };
    for (const caseRow& c : cases) {
        int32_t status = 0;
        cDataArray* node = cDataArray::make(3, &status);
        int calls = 0;
        for (uint32_t i = 0; i < 3; ++i) {
            auto* p = new rootProbe;
            p->answer = c.answers[i];
            p->calls = &calls;
            // The probe belongs to the node from here on: the test never deletes it and destroys
            // only the node.
            node->setSubArray(i, p);
        }
        const uint32_t dims[] = {3, 4};
        node->functionRoot(nullptr, dims, 1e-9, &status);
        EXPECT_EQ(status, c.expectedStatus);
        EXPECT_EQ(calls, c.expectedCalls);
        node->destroy();
    }
}

// ---- interpolation and extent ----

// A sub-array that records the prepared tables it is handed.
class interpProbe : public cData {
public:
    std::vector<double> slopes, splineC;
    const cData* other = nullptr;
    void linInterpIndexedOf(const double*, const double*, uint32_t n, const double* s, const cData* o,
                            const uint32_t*, int32_t*) override {
        // Between n points lie n - 1 intervals, so that is how many slopes there are to read. They
        // are copied because the caller's table need not outlive the call.
        slopes.assign(s, s + n - 1);
        other = o;
    }
    void splineInterpPrepared(const double*, const double*, uint32_t n, const double*, const double* c,
                              const double*, const uint32_t*, int32_t*) override {
        splineC.assign(c, c + n - 1);
    }
};

TEST(arrayAlgorithms, InterpolationPreparesTheTableOnceForEveryRow) {
    int32_t status = 0;
    cDataArray* node = cDataArray::make(2, &status);
    interpProbe* rows[2] = {new interpProbe, new interpProbe};
    node->setSubArray(0, rows[0]);
    node->setSubArray(1, rows[1]);
    const uint32_t dims[] = {2, 5};
    // The expected slopes follow from these points: (10 - 0) / (1 - 0) = 10 and (50 - 10) / (3 -
    // 1) = 20. In the calls below y comes before x.
    const double x[] = {0, 1, 3}, y[] = {0, 10, 50};
    int32_t otherStatus = 0;
    // No sub-arrays are set in this node, which brings about the fallback checked below for row 1.
    cDataArray* other = cDataArray::make(2, &otherStatus);
    node->linInterpOf(y, x, 3, other, dims, &status);
    EXPECT_EQ(status, 0);
    for (interpProbe* p : rows) EXPECT_EQ(p->slopes, (std::vector<double>{10, 20}));
    EXPECT_EQ(rows[1]->other, other);  // other's sub-array 1 is missing: other itself
    node->splineInterp(y, x, 3, dims, &status);
    EXPECT_EQ(rows[0]->splineC.size(), 2u);
    EXPECT_EQ(rows[0]->splineC, rows[1]->splineC);

    // Emptied so that a call reaching row 0 despite the bad table would show.
    rows[0]->slopes.clear();
    // The repeated 1 gives an interval of width 0, for which no slope exists. The table is checked
    // before the rows are visited, so the probe must stay empty.
    const double bad[] = {0, 1, 1};
    node->linInterpOf(y, bad, 3, other, dims, &status);
    EXPECT_EQ(status, errNotMonotonic);
    EXPECT_TRUE(rows[0]->slopes.empty());
    other->destroy();
    node->destroy();
}

TEST(arrayAlgorithms, ExtentOverAllRows) {
    REQUIRE_LEAVES(typeNumeric);
    array a({3, 2}, typeNumeric);
    // Both extremes lie in the middle row, so the result is right only if the extents of the rows
    // are combined; the first or the last row alone would give 4 to 5 or 3 to 3.
    a.fill({4, 5, -2, 9, 3, 3});
    double lo = 0, hi = 0;
    a.value->minMax(a.d(), &lo, &hi);
    EXPECT_EQ(lo, -2);
    EXPECT_EQ(hi, 9);
}

// ---- bitmaps ----

TEST(arrayAlgorithms, BitmapPixelsBecomeRgbNumbers) {
    REQUIRE_LEAVES(typeNumeric);
    zBitmap bmp;
    // The bitmap takes width before height, whereas the matrix below takes rows before columns, so
    // 3 by 2 pixels fill a {2, 3} matrix.
    ASSERT_TRUE(bmp.create(3, 2));
    bmp.setPixel(0, 0, 0xFF0000);
    bmp.setPixel(1, 0, 0x0000FF);
    // Pixel x = 2, y = 1 lands in row 1, column 2, which is flat index 5. The pixels not set are
    // expected to read as 0.
    bmp.setPixel(2, 1, 0x123456);
    array m({2, 3}, typeNumeric);
    int32_t status = 0;
    m.value->fromBitmap(&bmp, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(m.values(), (std::vector<double>{16711680, 255, 0, 0, 0, 0x123456}));
}

// ---- diffraction integral ----

struct pumpScript {
    // The message pump and the message boxes are shared between tests. Clearing them at both ends
    // keeps leftovers out of this test and its own script out of the next one.
    pumpScript() {
        scriptedPump().clear();
        scriptedBoxes().clear();
    }
    ~pumpScript() {
        scriptedPump().clear();
        scriptedBoxes().clear();
    }
};

TEST(arrayAlgorithms, DiffractionIntegralOfOnePointSource) {
    REQUIRE_LEAVES(typeComplex);
    pumpScript script;
    // The output has one row per Y value and one column per X value, here 2 by 1; the field is
    // laid out over ys and xs in the same way.
    array field({1, 1}, typeNumeric), e({2, 1}, typeComplex);
    field.at(0) = 2.0;
    vec xs{0.0}, ys{0.0}, X{0.3}, Y{-0.1, 0.2};
    const double z = 1.5, lambda = 0.5;
    int32_t status = 0;
    e.value->doubleIntegral(e.d(), field.value, field.d(), z, lambda, xs.v, ys.v, X.v, Y.v, &status);
    EXPECT_EQ(status, 0);
    for (uint32_t p = 0; p < 2; ++p) {
        // (z / (iλ)) · F · e^{ikR} / R², the point's weight being 1.
        const double k = 2 * M_PI / lambda;
        // The source sits at the origin, so the squared distance is X² + Y² + z²: 0.09 + 0.01 +
        // 2.25 = 2.35 for the first row and 2.38 for the second.
        const double R2 = 0.3 * 0.3 + Y.v->realBlock()[p] * Y.v->realBlock()[p] + z * z;
        const double R = std::sqrt(R2);
        // Since 1 / i = -i, the factor e^{ikR} / i equals sin(kR) - i·cos(kR). That puts the sine
        // in the real part and the negated cosine in the imaginary part.
        EXPECT_NEAR(e.row(p)[0], z / lambda * 2.0 * std::sin(k * R) / R2, 1e-12);
        EXPECT_NEAR(e.imagRow(p)[0], -z / lambda * 2.0 * std::cos(k * R) / R2, 1e-12);
    }
    EXPECT_EQ(scriptedPump().looks(), 2);  // once per output row
}

TEST(arrayAlgorithms, DiffractionIntegralStopsWhenTheUserConfirmsEscape) {
    REQUIRE_LEAVES(typeComplex);
    for (int32_t answer : {idYes, idNo}) {
        pumpScript script;
        // The first message is not the Escape key and must not raise the question; the second one
        // must. With one look per output row, the integral can then break off after row 1.
        scriptedPump().queue(pumpedMessage::other);
        scriptedPump().queue(pumpedMessage::escapeKeyUp);
        scriptedBoxes().queueAnswer(answer);
        array field({2, 2}, typeNumeric), e({3, 1}, typeComplex);
        field.fill({1, 1, 1, 1});
        // A marker in the last row: it survives if the integral stops early and is overwritten if
        // it runs to the end.
        e.row(2)[0] = 42.0;
        vec xs{0, 1}, ys{0, 1}, X{0.5}, Y{0, 0.5, 1};
        int32_t status = 0;
        e.value->doubleIntegral(e.d(), field.value, field.d(), 2.0, 0.5, xs.v, ys.v, X.v, Y.v, &status);
        // One question whatever the answer is: after No the integral carries on and does not ask
        // again.
        ASSERT_EQ(scriptedBoxes().log().size(), 1u);
        EXPECT_EQ(scriptedBoxes().log()[0].text, "Interrupt Process?");
        EXPECT_EQ(scriptedBoxes().log()[0].caption, "Cavorin");
        if (answer == idYes) {
            EXPECT_EQ(status, errUserBreak);
            EXPECT_NE(e.row(1)[0], 0.0);   // rows already computed stay
            EXPECT_EQ(e.row(2)[0], 42.0);  // the rest is not touched
        } else {
            EXPECT_EQ(status, 0);
            EXPECT_NE(e.row(2)[0], 42.0);
        }
    }
}

}  // namespace
