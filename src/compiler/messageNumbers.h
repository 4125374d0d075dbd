// The numbers of the compiler's messages, which are also their help topics: errors 1000 to 1035
// and 3100, warnings 2002 to 2039, notices 2100 and 2101.
#pragma once
#include <cstdint>

enum cMessageNumber : int16_t {
    // errors
    msgTypeExpected = 1000,            // a type used where another is expected
    msgNestedFormal = 1001,            // a formal expression inside another
    msgUndefinedLabel = 1002,
    msgDifferentReturnTypes = 1003,
    msgNoReturnValue = 1004,           // a function without a value used in an expression
    msgIllegalConstant = 1005,
    msgIllegalParameter = 1006,
    msgIncompleteInstruction = 1007,
    msgOutOfMemory = 1008,
    msgLocArguments = 1009,            // Loc: not Boolean, or of different types
    msgMultipleFunction = 1010,
    msgMultipleLabel = 1011,
    msgNameTooLong = 1012,
    msgTooManyDimensions = 1013,
    msgStringTooLong = 1015,
    msgSyntaxError = 1016,
    msgCallMismatch = 1018,            // type mismatch in a call or a function reference
    msgAssignmentMismatch = 1019,
    msgComparisonMismatch = 1020,
    msgUnexpectedWord = 1022,
    msgUnexpectedBreak = 1023,
    msgUnexpectedNext = 1024,
    msgUnexpectedEnd = 1025,
    msgUnterminatedString = 1026,
    msgArgumentCount = 1027,
    msgRerouteParameters = 1028,
    msgParameterCount = 1029,
    msgCommonInFunction = 1030,
    msgDllWithoutLibrary = 1031,       // a DLL function not preceded by a 'dll' statement
    msgTooManyCallbacks = 1032,
    msgConstantInFunction = 1033,
    msgMultipleConstant = 1034,
    msgStructureBraces = 1035,         // an unterminated, nested or unopened structure
    msgInternalError = 3100,
    // warnings
    msgOneDimensional = 2002,          // an argument must be 1-dimensional
    msgTwoDimensional = 2003,          // an argument must be 2-dimensional
    msgIndexedScalar = 2004,
    msgIndexRank = 2005,               // the index does not match the rank
    msgFormalDimensions = 2006,
    msgIndexItemDimensions = 2007,
    msgBesselOrder = 2008,
    msgDefintLimits = 2009,
    msgDimensionAboveOne = 2010,
    msgDimensionMismatch = 2011,
    msgComparisonDimensions = 2012,
    msgForLoopDimensions = 2013,
    msgOperationDimensions = 2014,
    msgExpectingScalar = 2015,
    msgRangeDimensions = 2016,
    msgArgumentNotArray = 2017,
    msgFirstArgumentNotArray = 2018,
    msgSecondArgumentNotScalar = 2019,
    msgFitArrays = 2020,
    msgFitOrder = 2021,
    msgFitBasis = 2022,
    msgIntegArgument = 2023,
    msgInterpolationArrays = 2024,
    msgUsedBeforeDefined = 2025,
    msgLinSolFirst = 2026,
    msgLinSolSecond = 2027,
    msgLocDimensions = 2028,
    msgLocExtremeArgument = 2029,
    msgMatrixDimensions = 2030,
    msgOuterOperands = 2031,
    msgPolyArgument = 2032,
    msgToleranceNotScalar = 2033,
    msgVectorDimensions = 2034,
    msgComplexArgument = 2035,
    msgComplexTolerance = 2036,
    msgNumericTypeMismatch = 2037,
    msgPackComplexArguments = 2038,
    msgUnpackComplexArguments = 2039,
    // notices
    msgUnusedParameter = 2100,
    msgUnusedName = 2101,
};
