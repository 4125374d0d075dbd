// Records of functions declared from DLLs: the parameter descriptors, the signature of a callback
// parameter and the call record. The calls themselves belong to the external library interface.
#pragma once
#include <cstddef>
#include <cstdint>

class cVar;
class cFileStream;

// Signature of one callback parameter: the C description of the program function that a DLL
// calls back, with one program variable per parameter to receive the native arguments.
class cBackFunc {
public:
    uint8_t mode = 0;        // 0 owns the description tables; 2 a copy sharing them
    int16_t count = 0;       // entries, the result first, braces included
    int16_t argCount = 0;    // native arguments the DLL passes
    uint8_t* types = nullptr;
    uint8_t* dims = nullptr;
    uint8_t* passFlags = nullptr;
    int8_t* boundForms = nullptr;
    uint32_t* bound1 = nullptr;
    uint32_t* bound2 = nullptr;
    uint32_t* size1 = nullptr;
    uint32_t* size2 = nullptr;
    cVar** vars = nullptr;

    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;

    struct Entry { uint8_t type; uint8_t dims; uint8_t passFlag; int8_t boundForm; uint32_t bound1; uint32_t bound2; };
    // Zeroed tables of `count` entries, to be read from compiled code.
    static cBackFunc* cBackFuncOfCount(int16_t count);
    // From a declaration's callback entries (the result first): tables filled, parameter
    // variables made, "#k" bounds resolved to entry positions. Null when it cannot be made;
    // an unusable signature is destroyed.
    static cBackFunc* cBackFuncFromEntries(int16_t count, const Entry* entries);
    // The sharing copy for one use; its own size tables and parameter variables.
    static cBackFunc* cBackFuncCopy(const cBackFunc& from);
    cBackFunc() = default;
    cBackFunc(const cBackFunc&) = delete;
    cBackFunc& operator=(const cBackFunc&) = delete;
    ~cBackFunc();

    // Every table exists.
    bool usable() const;
    // Creates the program variable of entry i; false on failure.
    bool makeParamVar(int i, int32_t* status);
    // Resolves the "#k" bounds of array entries to entry positions (after the entries are set).
    void resolveBounds();
    void setArgCount();
};

// One parameter of a DLL function (entry 0 describes the result).
struct cDllParamDesc {
    uint8_t type = 0;        // DLL type code 0..12
    int8_t dims = 0;         // 0 scalar, 1 or 2 array
    uint8_t passFlag = 0;    // by value; for a brace: 0 opening, 1 closing
    cBackFunc* signature = nullptr;   // owned, type 11 only
    uint32_t count1 = 0;
    uint32_t count2 = 0;

    bool read(cFileStream& s);
    bool write(cFileStream& s) const;
};

// The call record of a DLL function.
class cDllFunc {
public:
    void* entryPoint = nullptr;
    char* aliasName = nullptr;
    int16_t entryCount = 0;
    int16_t popBytes = 0;
    uint8_t* typeCodes = nullptr;
    void** valuePointers = nullptr;

    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;
    cDllFunc() = default;
    cDllFunc(const cDllFunc&) = delete;
    cDllFunc& operator=(const cDllFunc&) = delete;
    ~cDllFunc();
    // n entries, taking over the alias (the caller's pointer is cleared); true when made.
    bool setup(int16_t n, char** alias);
};

namespace dllTypes {
constexpr uint8_t none = 0;               // VOID, or no result type written
constexpr uint8_t character = 1;          // CHAR
constexpr uint8_t unsignedCharacter = 2;  // UCHAR
constexpr uint8_t shortInteger = 3;       // SHORT
constexpr uint8_t unsignedShort = 4;      // USHORT
constexpr uint8_t integer = 5;            // INT
constexpr uint8_t unsignedInteger = 6;    // UINT
constexpr uint8_t single = 7;             // FLOAT
constexpr uint8_t real = 8;               // DOUBLE
constexpr uint8_t complex = 9;            // COMPLEX: two doubles
constexpr uint8_t callback = 11;
constexpr uint8_t brace = 12;
constexpr uint8_t pointer = 10;
// Bytes of a by-value scalar of a DLL type code inside a structure (0 for codes without a size).
int scalarSize(uint8_t code);
// Bytes of one array element of a code (1, 2, 4 or 8; 0 for others).
int elementSize(uint8_t code);
}  // namespace dllTypes
