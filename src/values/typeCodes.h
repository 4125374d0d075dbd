// The type codes of variables and values, shared by the compiler, the stored forms and the
// run time.
#pragma once
#include <cstdint>

// Type codes of variables and values. The compiler's Integer and Imaginary become
// Numeric and Complex at run time; rebuildLeafTables takes typeImaginary to mean
// "only the imaginary leaf table".
enum cTypeCode : int8_t {
    typeUnknown = 0,
    typeFile = 1,
    typeString = 2,
    typeBool = 3,
    typeInteger = 4,
    typeNumeric = 5,
    typeImaginary = 6,
    typeComplex = 7,
    typeFunction = 16,
    typeStructure = 17,
};
