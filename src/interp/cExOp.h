// Compiled operations and the operation list of a function: code held in chains of fixed-size
// chunks, a label table, the formal expressions cut out of the code, and the read cursor through
// which the virtual machine fetches.
#pragma once
#include <cstddef>
#include <cstdint>

class cFileStream;
struct cExPlan;

struct cExOp {
    int16_t opcode = 0;
    int16_t operand = 0;
    friend bool operator==(const cExOp&, const cExOp&) = default;
};

// One chunk of a chain. The storage follows in the derived kinds; `ops` points at it so that the
// fetch loop reads by index without a virtual call.
class cExOpArray {
public:
    int16_t count = 0;
    cExOpArray* next = nullptr;
    // The chunk's translated form (vmPlan.h), made by the dispatch loop on first use; owned.
    cExPlan* plan = nullptr;

    virtual ~cExOpArray();
    virtual cExOp* opAt(int i) { return ops + i; }
    virtual bool read(cFileStream& s);
    virtual bool write(cFileStream& s) const;

    int capacity() const { return capacity_; }
    cExOp* data() { return ops; }
    const cExOp* data() const { return ops; }

protected:
    cExOpArray(cExOp* storage, int capacity) : ops(storage), capacity_(capacity) {}
    cExOp* ops;
    int capacity_;
};

// Chunks of a function's main code.
class cExOpArrayLong final : public cExOpArray {
public:
    static constexpr int size = 1024;
    cExOpArrayLong() : cExOpArray(storage_, size) {}
private:
    cExOp storage_[size];
};

// Chunks of formal expressions.
class cExOpArrayShort final : public cExOpArray {
public:
    static constexpr int size = 32;
    cExOpArrayShort() : cExOpArray(storage_, size) {}
private:
    cExOp storage_[size];
};

struct cExLabel {
    cExOpArray* chunk = nullptr;
    int16_t index = 0;
};

// One formal expression: its own chain of short chunks, ending with FORMAL_END.
class cExExp {
public:
    cExOpArray* first = nullptr;

    ~cExExp();
    // Builds from the nodes after the opener at `*pos`; on return `*pos` is at the terminator.
    int build(const cExOp* nodes, size_t count, size_t* pos);
    bool read(cFileStream& s);
    bool write(cFileStream& s) const;
};

class cExOpList {
public:
    cExOpArray* first = nullptr;
    cExOpArray* current = nullptr;
    cExLabel* labels = nullptr;
    cExExp* expressions = nullptr;
    int32_t labelCount = 0;
    int32_t expressionCount = 0;
    int16_t index = 0;
    // A recursion copy shares the chunks and tables of the list it copies and never frees them.
    bool shared = false;
    // The first translation of a chunk that fitted this list's frame with its own variables, met
    // again by calls and returns into the frame (see vm::frameSteps).
    const cExPlan* ownPlan = nullptr;
    // Whether the code has a loop: a jump back to a place of its own chunk. Only the steps of such
    // code hold their operands (vmPlan.h), so calls and returns into a function without one leave
    // what held steps hold alone. Code not yet built or read is taken to have one.
    bool loops = true;
    // Whether the code opens as most functions' does, with LINE, PARAMS and LINE, which a call runs
    // at once (vm::calls::enterBody): then the two lines and the parameter count.
    bool linesAroundParams = false;
    int16_t openingLines[2] = {0, 0};
    int16_t openingParams = 0;

    cExOpList() = default;
    cExOpList(const cExOpList&) = delete;
    cExOpList& operator=(const cExOpList&) = delete;
    ~cExOpList();

    // Fills an empty list from the compiler's nodes (label definitions resolved, formal
    // expressions cut out, markers thinned); 0 on success, -1 on failure.
    int build(const cExOp* nodes, size_t count, int32_t labelCount, int32_t expressionCount);
    bool read(cFileStream& s);
    bool write(cFileStream& s) const;

    // Shares the code of another list (a recursion copy), cursor at the start.
    void shareFrom(const cExOpList& other);
    void rewind() { current = first; index = 0; }
    // The operation at the cursor without advancing; END when there is none.
    cExOp opAtCursor() const;
    // Moves the cursor to label n; false when the label does not exist or has no chunk.
    bool jumpTo(int n);
    // Total operations in the main chain.
    size_t operationCount() const;

private:
    void release();
    void findLoops();
    void findOpening();
};
