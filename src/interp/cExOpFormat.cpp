// The operation-list and formal-expression records of compiled code.
#include "interp/cExOp.h"
#include "interp/codeFields.h"
#include "interp/heapObject.h"

#include <new>

// Just the used operations go out, not the chunk's capacity: a chunk with 3 operations becomes 7
// fields of 16 bits, the count and three pairs.
bool cExOpArray::write(cFileStream& s) const {
    putI16(s, count);
    for (int i = 0; i < count; ++i) {
        putI16(s, ops[i].opcode);
        putI16(s, ops[i].operand);
    }
    return s.good();
}

bool cExOpArray::read(cFileStream& s) {
    int16_t n = -1;
    getI16(s, n);
    if (!s.good()) return false;
    // A count the chunk cannot hold would make the fetch run past its storage.
    if (n < 0 || n > capacity_) { s.setFailed(); return false; }
    for (int i = 0; i < n; ++i) {
        getI16(s, ops[i].opcode);
        getI16(s, ops[i].operand);
    }
    if (!s.good()) return false;
    // Set last, so that after a read cut short the chunk does not count operations that were only
    // partly filled in.
    count = n;
    return true;
}

namespace {
// A signed 16-bit operand has 32768 values that are not negative, 0 to 32767.
constexpr int32_t tableLimit = 32768;

template <class Chunk>
bool writeChain(cFileStream& s, const cExOpArray* chunk) {
    for (; chunk; chunk = chunk->next) {
        putU8(s, codeFields::chunkFollows);
        if (!chunk->write(s)) return false;
    }
    // No chunk count is stored, so this byte alone ends the chain; an empty chain consists of
    // nothing else.
    putU8(s, codeFields::chainEnd);
    return s.good();
}

// Reads "255 chunk ... 0" into a chain owned by *first. Every chunk but the last must be full,
// so that the fetch can move on by count alone.
template <class Chunk>
bool readChain(cFileStream& s, cExOpArray** first) {
    cExOpArray* last = nullptr;
    for (;;) {
        uint8_t marker = 0xEE;
        getU8(s, marker);
        if (!s.good()) return false;
        if (marker == codeFields::chainEnd) return true;
        if (marker != codeFields::chunkFollows) { s.setFailed(); return false; }
        // Checked when another chunk is announced, because only then is it known that the previous
        // one was not the last. A main chunk with 1000 of its 1024 operations may end a chain but
        // not be followed.
        if (last && last->count != last->capacity()) { s.setFailed(); return false; }
        cExOpArray* chunk = heapNew<Chunk>();
        if (!chunk) { s.setFailed(); return false; }
        // Linked before its content is read, so that a failure halfway leaves the chunk reachable
        // from *first instead of lost.
        if (last) last->next = chunk; else *first = chunk;
        last = chunk;
        if (!chunk->read(s)) return false;
    }
}
}  // namespace

bool cExExp::write(cFileStream& s) const { return writeChain<cExOpArrayShort>(s, first); }

// Expects an expression without a chain: the first chunk read replaces `first` without freeing
// what it pointed to.
bool cExExp::read(cFileStream& s) { return readChain<cExOpArrayShort>(s, &first); }

bool cExOpList::write(cFileStream& s) const {
    putU8(s, 13);
    if (!writeChain<cExOpArrayLong>(s, first)) return false;
    putI32(s, expressionCount);
    for (int32_t e = 0; e < expressionCount; ++e)
        if (!expressions[e].write(s)) return false;
    // Labels come after the main chain because the reader turns their chunk numbers back into
    // pointers and needs the chunks for that.
    putI32(s, labelCount);
    for (int32_t l = 0; l < labelCount; ++l) {
        // A chunk pointer means nothing in a file, so its position in the chain is stored: a label
        // at operation 5 of the third chunk becomes 2, 5.
        int16_t chunkNumber = 0, index = 0;
        if (labels[l].chunk) {
            for (const cExOpArray* c = first; c && c != labels[l].chunk; c = c->next) ++chunkNumber;
            index = labels[l].index;
        }
        putI16(s, chunkNumber);
        putI16(s, index);
    }
    return s.good();
}

bool cExOpList::read(cFileStream& s) {
    uint8_t tag = 0;
    getU8(s, tag);
    if (!s.good()) return false;
    if (tag != 13) { s.setFailed(); return false; }
    if (!readChain<cExOpArrayLong>(s, &first)) return false;
    current = first;
    index = 0;
    int32_t n = -1;
    getI32(s, n);
    if (!s.good()) return false;
    // Operands name formulas and labels with 16 bits: larger tables cannot be used, only
    // allocated, so a count beyond them is damage.
    if (n < 0 || n > tableLimit) { s.setFailed(); return false; }
    if (n > 0) {
        expressions = heapArray<cExExp>(size_t(n));
        if (!expressions) { s.setFailed(); return false; }
        // The entries are constructed before expressionCount covers them and before the first is
        // read, so a failure in the middle leaves the remaining ones as empty expressions.
        for (int32_t e = 0; e < n; ++e) new (&expressions[e]) cExExp();
        expressionCount = n;
        for (int32_t e = 0; e < n; ++e)
            if (!expressions[e].read(s)) return false;
    }
    n = -1;
    getI32(s, n);
    if (!s.good()) return false;
    if (n < 0 || n > tableLimit) { s.setFailed(); return false; }
    if (n > 0) {
        labels = heapArray<cExLabel>(size_t(n));
        if (!labels) { s.setFailed(); return false; }
        labelCount = n;
        for (int32_t l = 0; l < n; ++l) {
            int16_t chunkNumber = -1, idx = -1;
            getI16(s, chunkNumber);
            getI16(s, idx);
            if (!s.good()) return false;
            if (chunkNumber < 0 || idx < 0) { s.setFailed(); return false; }
            // A number past the end of the chain leaves c null: with two chunks, 0 and 1 resolve
            // and 2 does not. Such a label is kept without a chunk, which jumpTo answers with
            // false.
            cExOpArray* c = first;
            for (int k = 0; c && k < chunkNumber; ++k) c = c->next;
            // A position past the chunk's operations would be fetched as garbage.
            if (c && idx > c->count) { s.setFailed(); return false; }
            // idx may equal the chunk's count, which places the label just behind its last
            // operation.
            labels[l] = {c, c ? idx : int16_t(0)};
        }
    }
    // What these two find is not part of the record, so it is worked out again once the chain and
    // the labels are complete.
    if (s.good()) {
        findLoops();
        findOpening();
    }
    return s.good();
}
