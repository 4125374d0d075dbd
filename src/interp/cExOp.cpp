/*
 * Turns a flat array of operations into chains of fixed-size chunks and walks them with a cursor.
 * cExOpList::build moves labels into a table, hands each formal expression to cExExp::build for a
 * chain of its own, and drops or merges redundant markers on the way. It then scans the result for
 * loops and for a fixed opening pattern. A list either owns its chains and tables or, after
 * shareFrom, borrows them from another list that must outlive the use.
 */
#include "interp/cExOp.h"

#include "interp/heapObject.h"
#include "interp/opcodes.h"
#include "interp/vmPlan.h"

#include <new>

namespace {
void destroyChain(cExOpArray* chunk) {
    while (chunk) {
        // The link is read before its chunk is deleted.
        cExOpArray* next = chunk->next;
        heapDelete(chunk);
        chunk = next;
    }
}
}  // namespace

cExOpArray::~cExOpArray() { freePlan(plan); }

cExExp::~cExExp() { destroyChain(first); }

// On entry *pos is the index of the begin marker, which is not stored; the end marker is. With the
// begin at 3 and the end at 7, nodes 4 to 7 are copied and *pos becomes 7, so the caller's loop
// resumes at 8. Running out of nodes before an end marker returns -1.
int cExExp::build(const cExOp* nodes, size_t count, size_t* pos) {
    cExOpArray* chunk = heapNew<cExOpArrayShort>();
    if (!chunk) return -1;
    first = chunk;
    int i = 0;
    for (size_t p = *pos + 1; p < count; ++p) {
        if (i == cExOpArrayShort::size) {
            chunk->count = int16_t(i);
            cExOpArray* more = heapNew<cExOpArrayShort>();
            if (!more) { *pos = p; return -1; }
            chunk->next = more;
            chunk = more;
            i = 0;
        }
        chunk->data()[i++] = nodes[p];
        if (nodes[p].opcode == opFORMAL_END) {
            chunk->count = int16_t(i);
            *pos = p;
            return 0;
        }
    }
    chunk->count = int16_t(i);
    *pos = count;
    return -1;
}

cExOpList::~cExOpList() { release(); }

void cExOpList::release() {
    // A sharing list only forgets its pointers. An owner destroys the expressions by hand, since
    // they were constructed in place in a plain heap array.
    if (!shared) {
        globalFree(labels);
        if (expressions) {
            for (int32_t i = 0; i < expressionCount; ++i) expressions[i].~cExExp();
            globalFree(expressions);
        }
        destroyChain(first);
    }
    first = current = nullptr;
    ownPlan = nullptr;
    labels = nullptr;
    expressions = nullptr;
    labelCount = expressionCount = 0;
    index = 0;
    shared = false;
    loops = true;
    linesAroundParams = false;
}

// Only the code and the facts derived from it are shared; the cursor stays separate, so both lists
// can walk the same chunks independently.
void cExOpList::shareFrom(const cExOpList& other) {
    release();
    first = other.first;
    labels = other.labels;
    expressions = other.expressions;
    labelCount = other.labelCount;
    expressionCount = other.expressionCount;
    loops = other.loops;
    linesAroundParams = other.linesAroundParams;
    openingLines[0] = other.openingLines[0];
    openingLines[1] = other.openingLines[1];
    openingParams = other.openingParams;
    shared = true;
    rewind();
}

// Looks for a jump whose label lies at or before it in the same chunk: a label at index 4 and a
// jump at 9 count, and so does a jump to itself.
void cExOpList::findLoops() {
    loops = false;
    const auto scan = [this](const cExOpArray* chain) {
        for (const cExOpArray* c = chain; c; c = c->next)
            for (int i = 0; i < c->count; ++i) {
                const cExOp& op = c->data()[i];
                if ((op.opcode == opJUMP || op.opcode == opJUMP_IF_TRUE || op.opcode == opJUMP_IF_FALSE) &&
                    op.operand >= 0 && op.operand < labelCount && labels[op.operand].chunk == c &&
                    labels[op.operand].index <= i)
                    loops = true;
            }
    };
    scan(first);
    for (int32_t e = 0; e < expressionCount; ++e) scan(expressions[e].first);
}

void cExOpList::findOpening() {
    const cExOp* code = first ? first->data() : nullptr;
    linesAroundParams = code && first->count >= 3 && code[0].opcode == opLINE && code[1].opcode == opPARAMS &&
                        code[2].opcode == opLINE;
    if (!linesAroundParams) return;
    openingLines[0] = code[0].operand;
    openingLines[1] = code[2].operand;
    openingParams = code[1].operand;
}

// Expects an empty list, as the members are overwritten without a release. After -1 the parts
// built so far stay in the members for release() to free.
int cExOpList::build(const cExOp* nodes, size_t count, int32_t nLabels, int32_t nExpressions) {
    if (!nodes || count == 0) return -1;
    cExOpArray* chunk = heapNew<cExOpArrayLong>();
    if (!chunk) return -1;
    first = current = chunk;
    if (nLabels > 0) {
        labels = heapArray<cExLabel>(size_t(nLabels));
        if (!labels) return -1;
        labelCount = nLabels;
    }
    if (nExpressions > 0) {
        expressions = heapArray<cExExp>(size_t(nExpressions));
        if (!expressions) return -1;
        for (int32_t e = 0; e < nExpressions; ++e) new (&expressions[e]) cExExp();
        expressionCount = nExpressions;
    }
    int previous = -1;
    uint16_t lastLine = 65535;
    int i = 0;
    cExOp* ops = chunk->data();
    for (size_t p = 0; p < count; ++p) {
        // Checked before each node, so a label met when the chunk is full is recorded as index 0
        // of the new chunk, where its operation will go.
        if (i == cExOpArrayLong::size) {
            chunk->count = int16_t(i);
            cExOpArray* more = heapNew<cExOpArrayLong>();
            if (!more) return -1;
            chunk->next = more;
            chunk = more;
            ops = chunk->data();
            i = 0;
        }
        const cExOp node = nodes[p];
        switch (node.opcode) {
        case opLABEL:
            if (node.operand >= 0 && node.operand < labelCount) labels[node.operand] = {chunk, int16_t(i)};
            else return -1;
            // Keeps a marker after the label from being merged with one before it, which would
            // shift the code the label points at.
            previous = opLABEL;
            continue;
        case opFORMAL_BEGIN: {
            if (node.operand < 0 || node.operand >= expressionCount) return -1;
            cExExp& e = expressions[node.operand];
            if (e.first) return -1;   // a number used twice would lose the first chain
            if (e.build(nodes, count, &p) != 0) return -1;
            continue;
        }
        case opLINE_ALT:
            // Compared with the last LINE number but does not change it.
            if (node.operand < 0 || uint16_t(node.operand) == lastLine) continue;
            break;
        case opLINE:
            if (node.operand < 0 || uint16_t(node.operand) == lastLine) {
                // A negative marker is dropped yet still replaces lastLine (-1 gives 65535), so a
                // later marker for the former line is kept again.
                lastLine = uint16_t(node.operand);
                continue;
            }
            lastLine = uint16_t(node.operand);
            // A marker that follows a marker replaces it; at the start of a fresh chunk the
            // previous one lies in the chunk before, so the new one is simply appended.
            if (previous == opLINE && i > 0) {
                ops[i - 1] = node;
                continue;
            }
            break;
        case opLOOP_MARK:
            switch (previous) {
            case opPAUSE: case opREFRESH: case opLINE: case opLOOP_MARK: case opWAIT:
            case opFORMAL_END: case opREPORT: case opDRAFT:
                continue;
            default: break;
            }
            break;
        case opOUTER_ENTER:
            if (previous == opOUTER_LEAVE && i > 0) {
                // Leaving and entering at once cancel out: with the leave at index 5, i falls back
                // to 5 and the next operation overwrites it. previous is reread from index 4 so
                // later merges see the true predecessor.
                --i;
                previous = i > 0 ? int(ops[i - 1].opcode) : int(opOUTER_LEAVE);
                continue;
            }
            break;
        default: break;
        }
        ops[i++] = node;
        previous = node.opcode;
    }
    chunk->count = int16_t(i);
    current = first;
    index = 0;
    findLoops();
    findOpening();
    return 0;
}

cExOp cExOpList::opAtCursor() const {
    if (!current) return {};
    if (index < current->capacity()) {
        if (index < current->count) return current->data()[index];
        return {};
    }
    // A cursor just past a full chunk stands for the first operation of the next one; the cursor
    // itself is not moved.
    if (current->next && current->next->count > 0) return current->next->data()[0];
    return {};
}

bool cExOpList::jumpTo(int n) {
    // A label number that was reserved but never placed has no chunk and is refused, leaving the
    // cursor where it was.
    if (n < 0 || n >= labelCount || !labels[n].chunk) return false;
    current = labels[n].chunk;
    index = labels[n].index;
    return true;
}

// Counts the main chain only; operations inside formal expressions are not included.
size_t cExOpList::operationCount() const {
    size_t n = 0;
    for (const cExOpArray* c = first; c; c = c->next) n += size_t(c->count);
    return n;
}
