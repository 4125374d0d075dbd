// Holds every kind's class to its column of the operation table: an operation marked d or i
// there must be the kind's own member, one marked _ the base's default.
#include <type_traits>

#include "values/cBool.h"
#include "values/cBoolArray.h"
#include "values/cComplex.h"
#include "values/cComplexArray.h"
#include "values/cDataArray.h"
#include "values/cDataFile.h"
#include "values/cReal.h"
#include "values/cRealArray.h"
#include "values/cStr.h"
#include "values/cStrArray.h"

namespace {

// The extra step lets the column macro expand to its flag before ## pastes it; pasting directly
// would join the unexpanded macro name.
#define CDATA_OWNS(flag) CDATA_OWNS_FLAG(flag)
#define CDATA_OWNS_FLAG(flag) CDATA_OWNS_##flag
#define CDATA_OWNS_d true
#define CDATA_OWNS_i true
// The flag here is a single underscore, hence the two at the end of the name.
#define CDATA_OWNS__ false
// The address of an inherited member has the base's type, a pointer to member of cData, while a
// member declared in the kind names the kind. Differing types thus prove an own declaration. With
// flag _ the left side is false, so the types must be the same. An overloaded name would not
// compile here, as decltype could not choose one.
#define CDATA_CHECK(kind, column, kinds, name)                                                        \
    static_assert(CDATA_OWNS(CDATA_COLUMN_##column kinds) ==                                          \
                      !std::is_same_v<decltype(&kind::name), decltype(&cData::name)>,                 \
                  #kind " and its column of the operation table differ on " #name);
// One table row becomes ten compile-time checks and no code; a new kind needs its own line here.
// Only kinds and name are used.
#define CDATA_OP(kinds, ret, name, params, args, qual, body)                                          \
    CDATA_CHECK(cReal, real, kinds, name)                                                             \
    CDATA_CHECK(cBool, boolean, kinds, name)                                                          \
    CDATA_CHECK(cComplex, complex, kinds, name)                                                       \
    CDATA_CHECK(cStr, string, kinds, name)                                                            \
    CDATA_CHECK(cRealArray, realArray, kinds, name)                                                   \
    CDATA_CHECK(cBoolArray, boolArray, kinds, name)                                                   \
    CDATA_CHECK(cComplexArray, complexArray, kinds, name)                                             \
    CDATA_CHECK(cStrArray, stringArray, kinds, name)                                                  \
    CDATA_CHECK(cDataArray, dataArray, kinds, name)                                                   \
    CDATA_CHECK(cDataFile, dataFile, kinds, name)
#include "values/cDataOps.def"
#undef CDATA_OP
#undef CDATA_CHECK

}  // namespace
