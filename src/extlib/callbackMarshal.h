// One callback run: the native arguments read by the signature into its parameter variables,
// the bound program function run through the interpreter, and by-reference values written back
// into the library's memory. Failures travel as the pending library error code.
#pragma once
#include <cstdint>
#include <vector>

#include "extlib/callbackSlots.h"

class cBackFunc;
class cExecutor;
class cVar;

class cCallbackRun {
public:
    cCallbackRun(cExecutor& x, const cCallbackBinding& binding, void** args)
        : x_(x), binding_(binding), args_(args) {}
    cCallbackRun(const cCallbackRun&) = delete;
    cCallbackRun& operator=(const cCallbackRun&) = delete;
    // True when the function ran without error (its result then lies on the value stack).
    bool run();
    // Ends the use of the signature; call once the value stack is back where it was.
    void release();

private:
    cExecutor& x_;
    cCallbackBinding binding_;
    void** args_;
    cBackFunc* sig_ = nullptr;
    bool copy_ = false;
    // Rows of texts whose room the library did not state: the bytes each row came in, by entry.
    struct RowRoom { int entry; std::vector<uint32_t> bytes; };
    std::vector<RowRoom> rowRoom_;

    bool fail(int32_t code, const cVar* about = nullptr);
    bool sizes(int i, uint32_t* n1, uint32_t* n2);
    bool sizeFrom(const cVar* v, uint32_t* out);
    bool ensureShape(int i, int8_t type, int8_t rank, uint32_t n1, uint32_t n2);
    bool readArgument(int i, bool value, const unsigned char* at);
    // False when the pass must stop.
    bool writeBack(int i, bool value, const unsigned char* at);
    void replace(int i);
    // Walks the signature's entries in argument order, giving `visit` each entry, whether it is
    // passed by value and its native place (inside a structure, its member's place). False when a
    // structure's pointer is missing or `visit` stops the walk.
    template <class Visit>
    bool eachEntry(Visit visit);
    bool argumentPass();
    void copyBack();
};
