// The run-time variable: named variables of compiled functions and modules, temporaries on
// the value stack, the executor's constants and viewers' snapshots. It keeps the shape (type
// code, rank, dimension sizes) and owns the value, to which it passes its sizes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "values/cData.h"

class cTape;
class cFileStream;
class cExStack;
struct cIndexEntry;

// Flag bits of a variable.
enum : uint8_t {
    varOwned = 0x01,          // belongs to a function, a module or the executor
    varCopyOnAssign = 0x02,   // an assignment copies the value (without it: taken over)
    varOwnedBits = 0x03,      // both: the value stack never releases the variable
    varChangedView = 0x04,    // changed since viewers last looked
    varChangedInspect = 0x08, // changed since the inspector last looked
    varChanged = 0x0c,        // both change bits, set together on every change
    varStoresData = 0x10,     // the stored form carries the sizes and the value
};

// Kinds of a variable.
enum : int8_t {
    varUnset = 0,     // no shape yet
    varConstant = 1,  // literal or declared constant; fixed with the compiled code
    varComputed = 2,  // ordinary computed value
    varLinear = 3,    // declared VECTOR or MATRIX: '*' between two of them is the matrix product
};

// Limits on what a stored form may describe.
inline constexpr int8_t varMaxRank = 8;
inline constexpr uint64_t varMaxElements = 536870880;

class cVar {
public:
    // Variables on the heap are global-heap blocks; a failed allocation gives null.
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;
    // Allocates a NUL-terminated copy of text for a variable to own as its name; null on failure.
    static char* makeName(const char* text);

    // Every field zero: no name, no shape, no value.
    cVar() = default;
    // kind, type and rank, a copy of the rank sizes and, except for a function, a fresh value.
    // A function variable (type 16) gets the stored-form flag and no value.
    cVar(int8_t kind, int8_t type, int8_t rank, const uint32_t* sizes, int32_t* status);
    ~cVar();
    cVar(const cVar&) = delete;
    cVar& operator=(const cVar&) = delete;

    // From a compile-time variable record: *nameText is the record's name text (a makeName
    // block), which the variable takes over (the record's pointer is cleared); a string
    // literal leaves it with the record. Integer and Imaginary become Numeric and Complex.
    // A literal or constant (kind 1) gets its value from the text.
    static cVar* cVarFromDeclaration(char** nameText, int8_t kind, int8_t type, int8_t rank, int32_t* status);
    // An empty variable of the type: kind 0, rank 0, no value. Null (status 34 when given)
    // when it cannot be allocated.
    static cVar* cVarOfType(int8_t type, int32_t* status = nullptr);
    // A result of the type with the source's rank and sizes and a fresh value. Kind 3 when the
    // type is numeric-family (4 and above) and the source is kind 3. Without a source: kind 2,
    // type 5, rank 0, no value. Null when the status stops work afterwards.
    static cVar* cVarShapedLike(const cVar* source, int8_t type, int32_t* status);
    // The same with each size the larger of the source's and sizes[i]; the kind follows the
    // source's own type.
    static cVar* cVarShapedLikeMax(const cVar* source, int8_t type, const uint32_t* sizes, int32_t* status);

    // Size table and value.
    void allocDims(int32_t* status);
    void allocData(int32_t* status);
    void releaseData();
    void zeroData();
    static int shapeDiffers(const cVar* a, const cVar* b);
    bool hasValue() const { return data != nullptr; }

    // Literals and the executor's constants.
    void setLiteralValue(int32_t* status);
    void initTrue(int32_t* status);
    void initFalse(int32_t* status);
    void initPi(int32_t* status);
    void initE(int32_t* status);
    void initMaxNum(int32_t* status);
    void initZero(int32_t* status);

    // Changing the value type in place, moving blocks instead of copying them.
    void convertToComplex(int32_t* status);
    void takeRealPart(int32_t* status);
    void takeImagPart(int32_t* status);

    // Copies and moves.
    void copyFrom(const cVar* source, int32_t* status);
    cVar* clone(int32_t* status) const;
    void moveFrom(cVar* source);
    void takeOverResult(cVar* source);

    // Statements on whole variables (cVarStatements.cpp). Each takes its operands from the
    // value stack, reports through status and nameOut (the display name, else the name, of the
    // variable at fault) and pops what it consumed.
    void assign(cExStack* stack, int32_t* status, const char** nameOut);
    // where 1: the elements where the mask (below the value) is true; 0: where it is false.
    void assignMasked(cExStack* stack, int32_t* status, const char** nameOut, int where);
    // ARRAY (declaredRank 0), VECTOR (1) or MATRIX (2) with the sizes of an index entry and the
    // fill value on the stack top.
    void declareSized(cExStack* stack, const cIndexEntry* sizes, int32_t* status, const char** nameOut,
                      int declaredRank);
    void markVectorOrMatrix(int32_t* status, const char** nameOut, int8_t wantedRank);
    // Array literals: this becomes the concatenation (rank 1) of the top `count` values, or the
    // block whose rows are those values.
    void makeVectorLiteral(cExStack* stack, int32_t count, int32_t* status, const char** nameOut);
    void makeNestedLiteral(cExStack* stack, int32_t count, int32_t* status, const char** nameOut);
    // v = a, b, c: the concatenation assigned, under a mask when where is 0 or 1 (-1: none).
    void assignLiteral(cExStack* stack, int32_t count, int32_t* status, const char** nameOut, int where);
    // v << a, b, c: this becomes its own elements followed by the values.
    void appendValues(cExStack* stack, int32_t count, int32_t* status, const char** nameOut);
    // One element chosen by scalar subscripts, copied into this scalar (of the source's type).
    void readElement(const cVar* source, const cIndexEntry* entry, int32_t firstIndex, int32_t* status,
                     const char** nameOut);
    // The part of source selected by the subscripts, as a new variable.
    static cVar* cVarFromSubscripts(const cVar* source, const cIndexEntry* entry, int32_t firstIndex,
                                    int32_t* status, const char** nameOut);

    // Subscripted assignment (cVarSubscript.cpp).
    static void storeSubArray(cVar* target, const cVar* value, const cIndexEntry* entry, int32_t firstIndex,
                              int32_t* status, const char** nameOut);
    static void assignSubscripted(cVar* target, cExStack* stack, const cIndexEntry* entry, int32_t firstIndex,
                                  int32_t* status, const char** nameOut);
    // flag 0: where the mask is true; 1: where it is false.
    static void assignSubscriptedMasked(cVar* target, cExStack* stack, const cIndexEntry* entry, int32_t firstIndex,
                                        int32_t* status, const char** nameOut, int flag);
    static void assignSubscriptedList(cVar* target, cExStack* stack, int32_t count, const cIndexEntry* entry,
                                      int32_t firstIndex, int32_t* status, const char** nameOut);
    static void assignSubscriptedListMasked(cVar* target, cExStack* stack, int32_t count, const cIndexEntry* entry,
                                            int32_t firstIndex, int32_t* status, const char** nameOut, int flag);

    // Ranges and transposition (cVarRange.cpp). The eval forms check the operands on the stack
    // top, fill this (a new empty variable) and pop them.
    void evalRange(cExStack* stack, int32_t* status, const char** nameOut);
    void evalRangeStep(cExStack* stack, int32_t* status, const char** nameOut);
    void evalRangeCount(cExStack* stack, int32_t* status, const char** nameOut);
    static void makeRange(cVar* result, const cVar* a, const cVar* b, int32_t* status);
    static void makeRangeByStep(cVar* result, const cVar* a, const cVar* b, const cVar* s, int32_t* status);
    static void makeRangeByCount(cVar* result, const cVar* a, const cVar* b, const cVar* n, int32_t* status);
    // Fills result (already made with the rotated sizes) from source: result element
    // (i0, i1, ..., ir-1) is source element (i1, ..., ir-1, i0). Ranks 2 to 8.
    static void fillTransposed(cVar* result, const cVar* source);

    // Data files (cVarFiles.cpp). Each reports through status and nameOut like the statements
    // above, does nothing while the status is 5 or more, and pops what it consumed in every case.
    // FILE (binary 0) and BINFILE (1): binds this to a new data file named by the stack top.
    void bindDataFile(cExStack* stack, int binary, int32_t* status, const char** nameOut);
    void setDataDirectory(const cString& folder, int32_t* status);
    void closeFile(int32_t* status, const char** nameOut);
    void deleteFile(int32_t* status, const char** nameOut);
    // SIZE and POS in bytes (0 after an error); EOF and EXISTS.
    double fileSize(int32_t* status, const char** nameOut);
    double filePosition(int32_t* status, const char** nameOut);
    bool fileAtEnd(int32_t* status, const char** nameOut);
    bool fileExists(int32_t* status, const char** nameOut);
    // POS f n: the position on the stack top.
    void seekFile(cExStack* stack, int32_t* status, const char** nameOut);
    // READ, READTAB and READLN from this file (READ also from this String variable); the
    // `count` items (READLN: one, or an empty entry) lie on the stack, the first deepest.
    void readItems(cExStack* stack, int32_t count, int32_t* status, const char** nameOut);
    void readTable(cExStack* stack, int32_t count, int32_t* status, const char** nameOut);
    void readLine(cExStack* stack, int32_t* status, const char** nameOut);
    // WRITE (lineEnd false) and WRITELN to this file (WRITE also appends to this String
    // variable), and WRITETAB, with the executor's print settings.
    struct cOutSettings {
        int32_t width;
        int32_t precision;
        int32_t flags;
        double zero;
    };
    void writeItems(cExStack* stack, int32_t count, const cOutSettings& out, bool lineEnd, int32_t* status,
                    const char** nameOut);
    void writeTable(cExStack* stack, int32_t count, const cOutSettings& out, int32_t* status, const char** nameOut);

    // The display name when set, else the name.
    const char* messageName() const { return displayName ? displayName : name; }

    // Stored form (tapes and binary files). A failure sets the stream's status; the readers
    // refuse names without their NUL, ranks above 8 and sizes beyond the element limit.
    uint64_t tapeSize() const;
    bool writeTape(cTape& tape) const;
    bool readTape(cTape& tape);
    bool writeFile(cFileStream& stream) const;
    bool readFile(cFileStream& stream);

    uint8_t flags = 0;
    int8_t kind = varUnset;
    int8_t type = 0;
    int8_t rank = 0;
    uint8_t aux = 0;
    char* name = nullptr;               // owned (a makeName block); null for temporaries
    const char* displayName = nullptr;  // shown in error reports before name; not owned
    uint32_t* dims = nullptr;           // rank sizes, first dimension first; owned
    cData* data = nullptr;              // the value; null while undefined
    // A Function variable's bound DLL entry point: memory only, never stored, so saved code
    // does not depend on what was linked.
    void* entryPoint = nullptr;

private:
    // Whether the stored form carries sizes and value: a value-less record is written as a
    // header alone, with the flag cleared so that it reads back.
    bool storesData() const;
    void freeName();
    void freeDims();
    void dropData();
    bool makeScalar(cDataKind valueKind, int8_t newType, int32_t* status);
    void takePart(bool imaginary, int32_t* status);
    template <class S> void writeForm(S& s) const;
    template <class S> void readForm(S& s);
};
