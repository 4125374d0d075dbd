// The arguments of one library call: testing every argument against its parameter, turning it
// into its native value (a copy in the call's own cells, or the variable's storage converted in
// place), packing structures, binding Function arguments to callback slots, and bringing all of
// it back after the call.
#pragma once
#include <cstdint>

#include "extlib/nativeCall.h"

class cExecutor;
class cExFunction;
class cExStack;
class cVar;
struct cDllParamDesc;

class cDllArgumentPass {
public:
    // Per-entry tables of the call (entryCount entries each), owned by the caller.
    struct Tables {
        void** values;          // what the native call reads for entry k
        cNativeCell* cells;     // by-value copies and addresses
        int32_t* depths;        // value-stack depth of entry k; -1 for an opening brace
        cVar** claimed;         // check pass: variables that would be converted in place
        uint8_t* claimedForm;
    };

    cDllArgumentPass(cExecutor& x, cExFunction& f, const Tables& t);

    // Tests (apply false) or prepares (apply true) every argument, last to first. False with the
    // executor's error code and variable name set; the test pass changes nothing.
    bool run(bool apply);
    // After the call: every argument from the first to the last. With keepResults the library's
    // values come back into the variables; without, converted storage is only widened back.
    // Bindings the call made are popped either way.
    void restore(bool keepResults);

    // Entries of the value stack that the arguments occupy (after a failed pass: those before
    // the failing one).
    int32_t consumed = 0;
    // Entries that all the arguments of the call occupy (an opening brace has none).
    static int32_t argumentEntries(const cDllParamDesc* params, int n);
    int32_t bound = 0;   // callback slots bound by this call

    // Byte size of the structure whose closing brace is entry `closing` (packed, addresses 8).
    static uint32_t structureSize(const cDllParamDesc* params, int closing);
    // Room one member takes in a packed structure block.
    static uint32_t memberRoom(const cDllParamDesc& d);

private:
    cExecutor& x_;
    cExFunction& f_;
    Tables t_;
    int n_;
    bool apply_ = false;
    int32_t claimCount_ = 0;
    int32_t failedAt_ = 0;

    bool fail(int32_t code, const char* name);
    uint8_t formOf(const cVar* v) const;
    bool claimInPlace(cVar* v, uint8_t code, bool convert);
    bool argument(int k, cVar* v);
    bool scalar(int k, const cDllParamDesc& d, cVar* v);
    bool array(int k, const cDllParamDesc& d, cVar* v);
    bool function(const cDllParamDesc& d, cVar* v);
    bool structure(int closing, cVar* block, int* opening);
    bool member(const cDllParamDesc& d, cVar* v, unsigned char* at);
    void restoreArgument(const cDllParamDesc& d, cVar* v, bool keepResults);
    void unpackStructure(int opening, int closing, bool keepResults, bool* failed);
    void unpackMember(const cDllParamDesc& d, cVar* v, const unsigned char* at, bool keepResults, bool* failed);
    void setAddress(int k, void* address);
};

// Helpers shared with the callback side.
namespace dllValues {
// Rows of an array of two or more dimensions (its leaf table); null when it has none.
void** leafTable(cVar* v, uint32_t* rows);
// Cuts every string of the variable at its first NUL (string arrays keep their tables current).
void trimAtNul(cVar* v);
bool isOwned(const cVar* v);
void markChanged(cVar* v);
}  // namespace dllValues
