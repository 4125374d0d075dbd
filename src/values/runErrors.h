// Run-time status codes shared by values, the interpreter and the external library interface.
// 1 to 4 are warnings after which work goes on; 5 and above stop the operation.
#pragma once
#include <cstdint>

enum cRunError : int32_t {
    errNone = 0,
    errOverflow = 1,           // "Numeric overflow"
    errDivisionByZero = 2,     // "Division by zero"
    errNotConverging = 3,      // "Not converging"
    errNumeric = 4,            // "Numeric error"
    errNotMonotonic = 5,       // "Argument must be monotonic (increasing or decreasing)"
    errComplexIllegal = 6,     // "Complex is illegal"
    errDegree = 7,             // "Degree must be an integer - smaller than the number of data points"
    errDimension = 8,          // "Dimension error"
    errEndOfFile = 9,          // "End of file"
    errFileOpen = 10,          // "File Open error"
    errFilePosition = 11,      // "File Position error"
    errFileRead = 12,          // "File Read error"
    errFileWrite = 13,         // "File Write error"
    errIndexNotInteger = 14,   // "Index not integer"
    errIndexRange = 15,        // "Index out of range"
    errKind = 16,              // "Kind error"
    errNotPowerOf2 = 17,       // "Length is not a power of 2"
    errLengthMismatch = 18,    // "Length mismatch"
    errNotSquare = 19,         // "Matrix must be square"
    errMustBePositive = 20,    // "Must be positive"
    errNegative = 21,          // "Negative value not allowed"
    errNonIntegerOrder = 22,   // "Non-integer order"
    errOutput = 23,            // "Output error"
    errSingular = 24,          // "Singular matrix"
    errType = 25,              // "Type error"
    errUndefined = 26,         // "Undefined variable"
    errCapacity = 27,          // "Variable capacity exceeded"
    errEmpty = 28,             // "Array is empty"
    errPathNotFound = 29,      // "Path not found"
    errUserBreak = 30,         // "User Break"
    errCompilerInternal = 31,  // "Compiler internal error"
    errIndex = 32,             // "Index error"
    errInternal = 33,          // "Internal error"
    errMemory = 34,            // "Memory allocation failed"
    errStack = 35,             // "Stack error"
};

// Operations return at once when the status they are given already stops work.
inline bool isStopping(int32_t status) { return status >= 5; }
