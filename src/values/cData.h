// The run-time value: one abstract type with the full table of value operations.
// Every kind (real, Boolean, complex and string scalars, their one-dimensional arrays,
// n-dimensional arrays, data files) derives from cData and overrides what it answers;
// everything else falls to the do-nothing defaults here, so callers never test the kind.
//
// The operations are declared once, in cDataOps.def, which also says which kinds override
// each one; a kind's class declares its overrides from there (cDataOverrides.def).
#pragma once
#include <cstddef>
#include <cstdint>
#include <iosfwd>

#include "platform/cString.h"
#include "values/typeCodes.h"

class cData;
class cDataFile;
class cInputReader;  // values/numeric/inputReader.h
class cUserFunction;
class cTape;
class cFileStream;
class zBitmap;

// Which mask elements a masked operation acts on: where the mask is true or where it is false.
// (Stored forms never carry this; the numeric 0/1 of the flag is onTrue/onFalse.)
enum class cMaskSelect : uint8_t { onTrue = 0, onFalse = 1 };

// The kinds of value.
enum class cDataKind : uint8_t {
    real,          // cReal: one double
    boolean,       // cBool: one byte, 0 or 1
    complex,       // cComplex: real part, imaginary part
    string,        // cStr: one string
    realArray,     // cRealArray: block of doubles
    boolArray,     // cBoolArray: block of bytes
    complexArray,  // cComplexArray: real-part block, imaginary-part block
    stringArray,   // cStrArray: strings and their character-pointer table
    dataArray,     // cDataArray: tree of sub-arrays, two or more dimensions
    dataFile,      // cDataFile: a data file bound to a file variable
};

// Each kind's column of the operation table's kinds, in the order above.
#define CDATA_COLUMN_real(r, b, c, s, ra, ba, ca, sa, da, df) r
#define CDATA_COLUMN_boolean(r, b, c, s, ra, ba, ca, sa, da, df) b
#define CDATA_COLUMN_complex(r, b, c, s, ra, ba, ca, sa, da, df) c
#define CDATA_COLUMN_string(r, b, c, s, ra, ba, ca, sa, da, df) s
#define CDATA_COLUMN_realArray(r, b, c, s, ra, ba, ca, sa, da, df) ra
#define CDATA_COLUMN_boolArray(r, b, c, s, ra, ba, ca, sa, da, df) ba
#define CDATA_COLUMN_complexArray(r, b, c, s, ra, ba, ca, sa, da, df) ca
#define CDATA_COLUMN_stringArray(r, b, c, s, ra, ba, ca, sa, da, df) sa
#define CDATA_COLUMN_dataArray(r, b, c, s, ra, ba, ca, sa, da, df) da
#define CDATA_COLUMN_dataFile(r, b, c, s, ra, ba, ca, sa, da, df) df

class cData {
public:
    cData() = default;
    cData(const cData&) = delete;
    cData& operator=(const cData&) = delete;

    // Values and their blocks live on the global heap; a failed allocation gives null
    // (the new-expression then yields null without constructing), never an exception.
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;

    // The string that string reads give where a kind has no string. It must stay
    // empty: callers that write through a string reference check the kind first.
    static cString& sharedEmptyString();

#define CDATA_OP(kinds, ret, name, params, args, qual, body) virtual ret name params qual;
#include "values/cDataOps.def"
#undef CDATA_OP

protected:
    // Only destroy() ends a value; kinds release their blocks in their destructors.
    virtual ~cData() = default;
};

// Number of value operations in the table.
inline constexpr int cDataOpCount = 0
#define CDATA_OP(kinds, ret, name, params, args, qual, body) + 1
#include "values/cDataOps.def"
#undef CDATA_OP
    ;
static_assert(cDataOpCount == 298, "the value interface has 298 operations");
