// What the compiler asks of a document's embedded objects: before it reports a parameter or a
// variable as never used, whether an object of the Report or the Draft shows that variable.
// The document's object list implements this; the compiler only holds the pointer.
#pragma once

class cObjectTable {
public:
    virtual ~cObjectTable() = default;
    // Nonzero when an object placed in the document is bound to that variable of that function
    // (function null for the main program).
    virtual int refersToVariable(const char* function, const char* variable) const = 0;
};
