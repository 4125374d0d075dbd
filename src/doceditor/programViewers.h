// How the Draft makes the viewers of a running program's graph and table statements: the graph's
// and the table viewer's subsystems install their makers at start-up, and tests install fakes.
#pragma once
#include <cstdint>

class cDocInfo;
class cObject;
class cVar;

struct cProgramViewerMakers {
    // Each answers a viewer holding exactly count traces or columns, else null.
    cObject* (*graph)(cDocInfo* owner, cVar* const* y, cVar* const* x, cVar* const* errors, cVar* const* legends,
                      int32_t count) = nullptr;
    cObject* (*table)(cDocInfo* owner, cVar* const* values, cVar* const* titles, int32_t count) = nullptr;
};

// The makers in use; with a null maker the statement inserts nothing and reports that it cannot.
const cProgramViewerMakers& programViewerMakers();
void setProgramViewerMakers(const cProgramViewerMakers& makers);
