/*
 * Defines the process-wide error code and batch flag mathCall uses.
 */
#include "values/numeric/mathCall.h"

int32_t mathErrorCode = 0;
bool mathBatchPass = false;
