// Compile-time records: what the semantic layer learns about a program while the grammar actions
// run. All records live for one compile, come from the global heap and are freed explicitly; every
// list is singly linked with head and tail and appends at the tail.
#pragma once
#include <cstddef>
#include <cstdint>

#include "compiler/numberTable.h"
#include "interp/dllRecords.h"
#include "values/typeCodes.h"

// The parser value of every grammar symbol that stands for an expression.
struct cExprDesc {
    int8_t kind = 0;   // 1 constant, 2 value, 3 VECTOR/MATRIX, 0 no record, -1 mixed
    int8_t type = 0;   // type code; 0 not yet determined, negative: pending parameter/result
    int8_t rank = 0;   // dimensions; -1 not yet known, -2 conflicting
    int8_t aux = 0;    // call without result / rank of a subscript's selected part
    int16_t slot = -1; // variable slot of a plain variable, else -1
};

// A stack of 32-bit integers kept as linked nodes.
class cIntStack {
public:
    cIntStack() = default;
    ~cIntStack() { clear(); }
    cIntStack(const cIntStack&) = delete;
    cIntStack& operator=(const cIntStack&) = delete;

    // Pushes and returns the value; `ok` (when given) tells whether a node could be allocated.
    int32_t push(int32_t value, bool* ok = nullptr);
    // Removes up to n values; returns the last one removed (0 when the stack was empty).
    int32_t pop(int32_t n = 1);
    // The n-th value from the top (1 is the top); the bottom value when fewer are held; 0 when empty.
    int32_t peek(int32_t n = 1) const;
    // The largest value held; 0 when empty or when all values are negative.
    int32_t maxValue() const;
    bool isEmpty() const { return head_ == nullptr; }
    void clear();

private:
    struct Node {
        Node* next;
        int32_t value;
    };
    Node* head_ = nullptr;
};

// Symbol states.
enum : uint8_t { symScanned = 0, symDeclared = 1, symDeclaredUsed = 2, symDefined = 3, symDefinedUsed = 4 };

struct cSymbol {
    cSymbol* next;
    char* name;       // heap copy, NUL-terminated
    uint8_t state;
    int8_t kind;
    int8_t type;
    int8_t rank;
    int16_t index;    // slot, function number, label number or pool index; -1 unassigned
    int16_t scope;    // owning function of a variable, parameter count of a function; -1 unassigned
};

struct cNameIndex;

// Lists change membership only through append, addName, unlink and clear, and a listed symbol
// keeps its name: a long list keeps a hashed index of its names beside it, which those members
// keep in step.
class cSymbolList {
public:
    cSymbol* head = nullptr;
    cSymbol* tail = nullptr;

    cSymbolList() = default;
    ~cSymbolList() { clear(); }
    cSymbolList(const cSymbolList&) = delete;
    cSymbolList& operator=(const cSymbolList&) = delete;

    void append(cSymbol* s);
    // Creates a symbol (state 0, kind/type/rank 0, index and scope -1) with a copy of the name and
    // appends it; null when memory runs out (the list is unchanged).
    cSymbol* addName(const char* name, size_t length);
    cSymbol* addName(const char* name);
    cSymbol* findByName(const char* name) const;  // exact comparison
    // The first symbol with this index. Long lists answer from a table, which relies on what every
    // table keeps: no symbol is given an index that another symbol of the list already holds
    // (two symbols may share one only from their creation, as named constants of one literal do).
    cSymbol* findByIndex(int32_t index) const;
    // Constant-pool entries by their text: numbers (types 4 to 7) and strings (type 2).
    cSymbol* findNumericConst(const char* text) const;
    cSymbol* findStringConst(const char* text, size_t length) const;
    // Takes the symbol out of the list without freeing it; false when it is not there.
    bool unlink(cSymbol* s);
    void clear();
    int32_t count() const { return size_; }

    static void freeSymbol(cSymbol* s);

private:
    // Built at the first lookup once the list is long; null while the list is short or when memory
    // for it ran out (lookups then walk the list).
    mutable cNameIndex* index_ = nullptr;
    int32_t size_ = 0;
    bool buildIndex() const;
    void dropIndex() const;
    // Symbols by index, entered at a lookup from byIndexLast_ on (indexes are often set after
    // append); an entry is trusted while its symbol still has that index and no index was met
    // twice; a miss walks.
    mutable cNumberTable byIndex_;
    mutable const cSymbol* byIndexLast_ = nullptr;
    bool catchUpIndexes() const;
    void dropIndexes() const;
};

struct cOpcode {
    uint16_t opcode;
    int16_t operand;
    cOpcode* next;
};

struct cOpcodeList {
    int32_t count = 0;
    cOpcode* head = nullptr;
    cOpcode* tail = nullptr;

    cOpcodeList() = default;
    ~cOpcodeList() { clear(); }
    cOpcodeList(const cOpcodeList&) = delete;
    cOpcodeList& operator=(const cOpcodeList&) = delete;
    void clear();
};

// Appends one operation; null when the node cannot be allocated (the list is unchanged).
cOpcode* appendOpcode(cOpcodeList& list, uint16_t opcode, int16_t operand);

struct cFuncRoute {
    int16_t fromIndex;
    int16_t toIndex;
    int32_t line;  // 0-based source line
    cFuncRoute* next;
};

class cFuncRouteList {
public:
    int32_t count = 0;
    cFuncRoute* head = nullptr;
    cFuncRoute* tail = nullptr;

    cFuncRouteList() = default;
    ~cFuncRouteList() { clear(); }
    cFuncRouteList(const cFuncRouteList&) = delete;
    cFuncRouteList& operator=(const cFuncRouteList&) = delete;
    // Returns the new entry, or null when memory runs out.
    cFuncRoute* add(int16_t fromIndex, int16_t toIndex, int32_t line);
    void clear();
};

struct cDParamFuncParam {
    uint8_t field1, field2, field3, field4;
    int32_t value1, value2;
    cDParamFuncParam* next;
};

struct cDParam {
    uint8_t typeCode;
    uint8_t dimCount;
    uint8_t passFlag;
    int32_t count1;
    int32_t count2;
    cDParamFuncParam* callbackHead;
    cDParamFuncParam* callbackTail;
    cDParam* next;
};

struct cFunction;

// Records are appended only through add and removed only by clear; findByNumber uses a table by
// number that add keeps in step.
class cFunctionList {
public:
    cFunction* head = nullptr;
    cFunction* tail = nullptr;

    cFunctionList() = default;
    ~cFunctionList() { clear(); }
    cFunctionList(const cFunctionList&) = delete;
    cFunctionList& operator=(const cFunctionList&) = delete;
    // Creates a zeroed record (nextFunctionNumber 1) for the function symbol and appends it.
    cFunction* add(cSymbol* functionSymbol);
    // The record whose symbol has this index (0 when it has no symbol); null when none.
    cFunction* findByNumber(int32_t number) const;
    void clear();

private:
    // The first record of each number; valid only while indexed_ (built at the first lookup,
    // dropped when memory for it runs out).
    mutable cNumberTable byNumber_;
    mutable bool indexed_ = false;
    void dropNumbers() const;
};

struct cFunction {
    int32_t commonCount = 0;
    int32_t nextSlot = 0;
    int32_t nextLabel = 0;
    int32_t nextFunctionNumber = 1;
    int32_t formalCount = 0;
    int32_t depth = 0, maxDepth = 0;
    int32_t indexDepth = 0, maxIndexDepth = 0;
    cOpcode* lastLineMarker = nullptr;
    cFunction* next = nullptr;
    cFunction* parent = nullptr;
    cSymbol* symbol = nullptr;
    cIntStack pendingArgTypes;
    cSymbolList functionSymbols;
    cSymbolList commonNames;
    cSymbolList variables;
    cSymbolList labels;
    cOpcodeList code;
    cFunctionList functions;
    uint8_t dllKind = 0;
    int32_t dllIndex = 0;
    char* dllAlias = nullptr;
    cDParam* dllParamsHead = nullptr;
    cDParam* dllParamsTail = nullptr;
    // A function known by calls only: the 0-based source line of its first call, which its link
    // error leads to; -1 when unknown.
    int32_t firstCallLine = -1;

    // Records come from the global heap; a failed allocation gives null.
    static cFunction* create();
    static void destroy(cFunction* f);

    // DLL parameter descriptors: append one, or a callback-signature entry to the last one.
    // Both return 1, or 0 when nothing was appended.
    int appendDParam(uint8_t typeCode, uint8_t dimCount, uint8_t passFlag, int32_t count1, int32_t count2);
    int appendDParamFuncParam(uint8_t f1, uint8_t f2, uint8_t f3, uint8_t f4, int32_t v1, int32_t v2);

private:
    cFunction() = default;
    ~cFunction();
    void freeDllParams();
};

// A heap copy of a text, NUL-terminated; null when memory runs out.
char* copyName(const char* text, size_t length);
