// The value factory: a fresh value of each kind; a kind it cannot make answers "Internal error".
#include "values/newData.h"

#include "values/cBool.h"
#include "values/cBoolArray.h"
#include "values/cComplex.h"
#include "values/cComplexArray.h"
#include "values/cDataArray.h"
#include "values/cReal.h"
#include "values/cRealArray.h"
#include "values/cStr.h"
#include "values/cStrArray.h"
#include "values/runErrors.h"

// The status is read first, so it must not be null. Null dims count as length 0 for the array
// kinds. Each make gets the same status pointer, through which it can report its own failure.
cData* newData(cDataKind kind, const uint32_t* dims, bool withStorage, int32_t* status) {
    if (isStopping(*status)) return nullptr;
    switch (kind) {
    case cDataKind::real:
        return cReal::make(0.0, status);
    case cDataKind::boolean:
        return cBool::make(0, status);
    case cDataKind::complex:
        return cComplex::make(status);
    case cDataKind::realArray:
        return cRealArray::make(dims ? dims[0] : 0u, withStorage, status);
    case cDataKind::boolArray:
        return cBoolArray::make(dims ? dims[0] : 0u, withStorage, status);
    case cDataKind::complexArray:
        return cComplexArray::make(dims ? dims[0] : 0u, withStorage, status);
    case cDataKind::string:
        return cStr::make(cString(), status);
    case cDataKind::stringArray:
        // Storage is requested even when withStorage is false, so a caller about to adopt blocks
        // still receives a table here.
        return cStrArray::make(dims ? dims[0] : 0u, true, status);
    case cDataKind::dataArray:
        return cDataArray::make(dims ? dims[0] : 0u, status);
    case cDataKind::dataFile:
        break;
    }
    *status = errInternal;
    // Reached by dataFile and by any kind value without a case, so a newly added kind reports
    // errInternal until it gets one.
    return nullptr;
}
