// Text and binary forms of real arrays.
#include <cstring>
#include <ostream>

#include "platform/numberText.h"
#include "util/cFileStream.h"
#include "util/cTape.h"
#include "values/arrayOperands.h"
#include "values/cDataFile.h"
#include "values/cRealArray.h"
#include "values/elementText.h"
#include "values/numeric/inputReader.h"
#include "values/numeric/numberScan.h"

namespace {
// The next number of a text from *pos; false (nothing stored) when none is left.
bool nextNumber(const char* text, size_t length, size_t* pos, double* v) {
    // The position moves on over the skipped text even when no number follows.
    if (!skipToNumber(text, length, pos)) return false;
    size_t used = scanNumberText(text + *pos, length - *pos, v);
    *pos += used;
    return used > 0;
}
bool nextNumber(std::istream& in, double* v) { return skipToNumber(in) && readNumber(in, v); }
}  // namespace

// Elements the text cannot fill are set to zero: "1 2" read into four elements gives 1, 2, 0, 0. A
// null text counts as empty and so clears the whole array.
void cRealArray::readText(const uint32_t* dims, const char* text) {
    const uint32_t n = countOf(dims);
    const size_t length = text ? std::strlen(text) : 0;
    size_t pos = 0;
    uint32_t i = 0;
    for (; i < n; ++i)
        if (!nextNumber(text, length, &pos, &block_[i])) break;
    for (; i < n; ++i) block_[i] = 0.0;
}

// Unlike readText, elements left without a number keep their old values. The position is moved
// past what was read, so a further call goes on from there; one at or beyond the end changes
// nothing.
void cRealArray::readTextAt(const uint32_t* dims, const cData* source, uint32_t* position) {
    const cString& s = source->stringValue();
    if (*position >= s.length()) return;
    size_t pos = *position;
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (!nextNumber(s.data(), s.length(), &pos, &block_[i])) break;
    *position = static_cast<uint32_t>(pos);
}

void cRealArray::readInput(const uint32_t* dims, cInputReader* input) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        // Running out of numbers ends the read and leaves the remaining elements as they were.
        if (!input->inputSeekNumber()) return;
        input->inputReadNumber(&block_[i]);
        // Tested only after the store, so a number that ends exactly with the input is still kept.
        if (input->endOfInput) return;
    }
}

void cRealArray::readInputAt(uint32_t i, cInputReader* input) {
    if (input->inputSeekNumber()) input->inputReadNumber(&block_[i]);
}

void cRealArray::readData(const uint32_t* dims, cDataFile* file) {
    const uint32_t n = countOf(dims);
    // The binary form is taken whole or not at all: room for all n doubles is checked first. The
    // 64-bit product matters, since n = 2^29 already makes 2^32 bytes. The text form instead stops
    // at the first missing number and keeps what it has stored.
    if (file->isBinary()) {
        if (file->canRead(sizeof(double) * uint64_t(n))) file->readDoubles(block_, n);
        return;
    }
    for (uint32_t i = 0; i < n; ++i)
        if (!nextNumber(file->stream(), &block_[i])) return;
}

void cRealArray::readDataAt(uint32_t i, cDataFile* file) { nextNumber(file->stream(), &block_[i]); }

void cRealArray::writeText(const uint32_t* dims, std::ostream& out, int32_t width, double tolerance) const {
    const uint32_t n = countOf(dims);
    // Once the stream has failed (a full print buffer) nothing more reaches it.
    for (uint32_t i = 0; i < n && out; ++i) writeRealField(out, block_[i], width, tolerance);
}

void cRealArray::writeData(const uint32_t* dims, cDataFile* file, int32_t width, double tolerance) const {
    const uint32_t n = countOf(dims);
    // Width and tolerance shape only the text form; binary output carries the full doubles.
    if (file->isBinary()) {
        file->writeDoubles(block_, n);
        return;
    }
    for (uint32_t i = 0; i < n; ++i) writeRealField(file->stream(), block_[i], width, tolerance);
}

void cRealArray::writeDataAt(uint32_t i, cDataFile* file, int32_t width, double tolerance) const {
    writeRealField(file->stream(), block_[i], width, tolerance);
}

void cRealArray::writeTextTo(const uint32_t* dims, cData* target, int32_t precision, int32_t width, int32_t flags,
                             double tolerance) const {
    cString& t = target->stringValue();
    // The address is compared, not the content: appending to the shared empty string would change
    // it for every value that uses it.
    if (&t == &cData::sharedEmptyString()) return;
    cTextFormatter f(precision, flags);
    const uint32_t n = countOf(dims);
    // Fields gather in the formatter until its stream fails, and are then appended in one go after
    // the target's existing text.
    for (uint32_t i = 0; i < n && f.out(); ++i) writeRealField(f.out(), block_[i], width, tolerance);
    t.append(f.text().data(), f.text().size());
}

// The element count comes from dims, so the caller must have them set before the block is read.
void cRealArray::readTape(const uint32_t* dims, cTape& tape) { getF64Block(tape, block_, countOf(dims)); }

void cRealArray::writeTape(const uint32_t* dims, cTape& tape) const {
    putF64Block(tape, block_, countOf(dims));
}

// A stream already in error is refused before the block is touched. The status is checked again
// afterwards, so true means that the whole transfer went through.
bool cRealArray::readFile(const uint32_t* dims, cFileStream& stream) {
    if (stream.status()) return false;
    const uint32_t n = countOf(dims);
    getF64Block(stream, block_, n);
    return stream.status() == 0;
}

// Reports failure as readFile does, both for an earlier error and for one raised by this write.
bool cRealArray::writeFile(const uint32_t* dims, cFileStream& stream) const {
    if (stream.status()) return false;
    const uint32_t n = countOf(dims);
    putF64Block(stream, block_, n);
    return stream.status() == 0;
}
