// Elementary functions over real arrays read the floating-point status once per array; whatever
// goes wrong in it must still give exactly what the elements one at a time give: the same values,
// the same library code, and the flags of operations outside the library calls left standing.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <vector>

#include "values/cRealArray.h"
#include "values/complexRules.h"
#include "values/numeric/mathCall.h"
#include "values/realRules.h"

namespace {
// FE_INEXACT is left out, because ordinary rounding raises it.
constexpr int watched = FE_OVERFLOW | FE_UNDERFLOW | FE_DIVBYZERO | FE_INVALID;

// What one run leaves behind: the results, the library error code and the watched flags, the last
// two read once after the whole array.
struct Outcome {
    std::vector<double> values;
    int32_t code = 0;
    int flags = 0;
};

// The reference: the elements one at a time.
Outcome oneByOne(cplx::fn f, const std::vector<double>& in, int before) {
    // Both runs start from the same state: flags cleared, then those of before raised, then the
    // global error code reset. Without this, a flag left by an earlier case would count as a
    // result.
    std::feclearexcept(FE_ALL_EXCEPT);
    if (before) std::feraiseexcept(before);
    mathErrorCode = 0;
    Outcome o;
    // Code and flags are not reset between elements, so they build up over the list just as they
    // would over an array.
    for (double x : in) o.values.push_back(realRules::elementary(f, x));
    o.code = mathErrorCode;
    o.flags = std::fetestexcept(watched);
    return o;
}

// Runs one function either in place on a or, when fresh is set, from a into the second array r.
// The inputs are copied in on each call because the in-place form destroys them.
Outcome overArray(void (cRealArray::*inPlace)(const uint32_t*), void (cRealArray::*of)(const cData*, const uint32_t*),
                  const std::vector<double>& in, int before, bool fresh) {
    int32_t st = 0;
    const uint32_t dims[1] = {uint32_t(in.size())};
    cRealArray* a = cRealArray::make(dims[0], true, &st);
    cRealArray* r = cRealArray::make(dims[0], true, &st);
    std::copy(in.begin(), in.end(), a->realBlock());
    // Done after the arrays are made and filled, so that nothing in the setup can disturb the
    // flags.
    std::feclearexcept(FE_ALL_EXCEPT);
    if (before) std::feraiseexcept(before);
    mathErrorCode = 0;
    Outcome o;
    cRealArray* out = fresh ? r : a;
    if (fresh) (r->*of)(a, dims);
    else (a->*inPlace)(dims);
    o.values.assign(out->realBlock(), out->realBlock() + dims[0]);
    // Read before the clean-up below, which might change them.
    o.code = mathErrorCode;
    o.flags = std::fetestexcept(watched);
    // release needs the object to free its block, so it has to come before destroy.
    a->release(dims);
    a->destroy();
    r->release(dims);
    r->destroy();
    return o;
}

void expectSame(const Outcome& got, const Outcome& want, const char* what) {
    ASSERT_EQ(got.values.size(), want.values.size()) << what;
    for (size_t i = 0; i < want.values.size(); ++i) {
        // A NaN is unequal to itself, so where one is wanted the test asks for a NaN instead of
        // comparing.
        if (std::isnan(want.values[i])) EXPECT_TRUE(std::isnan(got.values[i])) << what << " [" << i << "]";
        else EXPECT_EQ(got.values[i], want.values[i]) << what << " [" << i << "]";
    }
    EXPECT_EQ(got.code, want.code) << what;
    EXPECT_EQ(got.flags, want.flags) << what;
}

TEST(ArrayElementaryFlags, GiveWhatTheElementsOneByOneGive) {
    using M = void (cRealArray::*)(const uint32_t*);
    using O = void (cRealArray::*)(const cData*, const uint32_t*);
    std::vector<double> many(300);
    for (size_t i = 0; i < many.size(); ++i) many[i] = double(i) - 150.0;
    // This place held 7 - 150 = -143. A double overflows in exp a little above 709, so 800 gives
    // infinity in the midst of ordinary values.
    many[7] = 800;   // overflows
    struct Case { const char* what; cplx::fn f; M inPlace; O of; std::vector<double> in; int before; };
    // exp(1000) overflows, exp(-1000) goes to 0, and exp(-740) is still above 0 but subnormal, so
    // one array meets three kinds of trouble. The logarithm of -1 is a domain error and that of 0
    // a pole.
    const Case cases[] = {
        {"exp, clean", cplx::fn::exp, &cRealArray::exp, &cRealArray::expOf, {0.5, 1, 2}, 0},
        {"exp, overflow then underflow to 0", cplx::fn::exp, &cRealArray::exp, &cRealArray::expOf, {1, 1000, -1000, -740, 2}, 0},
        {"ln, domain and pole", cplx::fn::ln, &cRealArray::ln, &cRealArray::lnOf, {1, -1, 0, 3}, 0},
        {"cot of 0 divides outside the library", cplx::fn::cot, &cRealArray::cot, &cRealArray::cotOf, {0, 1}, 0},
        {"a flag standing before stays", cplx::fn::sin, &cRealArray::sin, &cRealArray::sinOf, {0.5, 1}, FE_DIVBYZERO},
        {"more than the kept copy holds", cplx::fn::exp, &cRealArray::exp, &cRealArray::expOf, many, 0},
    };
    for (const Case& c : cases) {
        const Outcome want = oneByOne(c.f, c.in, c.before);
        expectSame(overArray(c.inPlace, c.of, c.in, c.before, false), want, c.what);
        expectSame(overArray(c.inPlace, c.of, c.in, c.before, true), want, c.what);
    }
    // Leaves the floating-point status and the global code clear for the tests that run after this
    // one.
    std::feclearexcept(FE_ALL_EXCEPT);
    mathErrorCode = 0;
}
}  // namespace
