// Making a fresh value of a given kind without knowing the kind's class.
#pragma once
#include <cstdint>

#include "values/cData.h"

// A new value of the kind:
// - scalars: zero, false or the empty string (dims ignored, may be null);
// - one-dimensional arrays: dims[0] zero elements; with withStorage false the value has
//   no element blocks yet (it is about to adopt blocks of another value);
//   a string array gets its table of character pointers;
// - dataArray: a node whose sub-array table has dims[0] zero entries (the caller then
//   builds the tree with buildLeafTables);
// - dataFile: made by the file statements with a name, never here.
// Null with status 34 when memory runs out, 33 for a kind this build cannot make.
// Does nothing (null) when the status already stops work.
cData* newData(cDataKind kind, const uint32_t* dims, bool withStorage, int32_t* status);
