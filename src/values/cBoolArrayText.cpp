// Text and binary forms of Boolean arrays.
#include <cstring>
#include <ostream>

#include "util/cFileStream.h"
#include "util/cTape.h"
#include "values/arrayOperands.h"
#include "values/cBoolArray.h"
#include "values/cDataFile.h"
#include "values/elementText.h"
#include "values/numeric/inputReader.h"
#include "values/numeric/numberScan.h"

namespace {
// Takes one character per element, and anything but '0' counts as true. When no value is left, *v
// keeps its old content, which the callers rely on.
bool nextDigit(const char* text, size_t length, size_t* pos, uint8_t* v) {
    if (!skipToValue(text, length, pos)) return false;
    *v = text[(*pos)++] != '0';
    return true;
}
bool nextDigit(std::istream& in, uint8_t* v) {
    if (!skipToValue(in)) return false;
    *v = in.get() != '0';
    return true;
}
// The stream resets its width after each insertion, so it is set anew for every digit. With width
// 0 a blank separates the digits; with width 3 the padding does, giving two fill characters and
// the digit.
void writeDigit(std::ostream& out, uint8_t v, int32_t width) {
    out.width(width);
    out << (v ? "1" : "0");
    if (width == 0) out << ' ';
}
}  // namespace

// A null text is treated as an empty one, so the whole array becomes false.
void cBoolArray::readText(const uint32_t* dims, const char* text) {
    const uint32_t n = countOf(dims);
    const size_t length = text ? std::strlen(text) : 0;
    size_t pos = 0;
    uint32_t i = 0;
    for (; i < n; ++i)
        if (!nextDigit(text, length, &pos, &block_[i])) break;
    // Elements the text did not reach are cleared: with n = 4 and two values found, i is 2 and the
    // last two bytes become 0.
    if (i < n) std::memset(block_ + i, 0, n - i);
}

// Reads on from *position and stores back where it stopped, so successive calls can walk through
// one string. Unlike readText, it leaves elements without a value unchanged.
void cBoolArray::readTextAt(const uint32_t* dims, const cData* source, uint32_t* position) {
    const cString& s = source->stringValue();
    // A start at or past the end changes neither the position nor the array.
    if (*position >= s.length()) return;
    size_t pos = *position;
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (!nextDigit(s.data(), s.length(), &pos, &block_[i])) break;
    *position = static_cast<uint32_t>(pos);
}

void cBoolArray::readInput(const uint32_t* dims, cInputReader* input) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        if (!input->inputSeekDigit()) return;
        // Preset to '0' so that a read that stores nothing yields false.
        char c = '0';
        input->inputReadChar(&c);
        block_[i] = c != '0';
    }
}

void cBoolArray::readInputAt(uint32_t i, cInputReader* input) {
    if (!input->inputSeekDigit()) return;
    char c = '0';
    input->inputReadChar(&c);
    block_[i] = c != '0';
}

// The binary form is all or nothing: unless canRead accepts all n bytes, the block stays as it
// was. The text form fills elements one by one and keeps those already read when the input ends
// early.
void cBoolArray::readData(const uint32_t* dims, cDataFile* file) {
    const uint32_t n = countOf(dims);
    if (file->isBinary()) {
        if (file->canRead(n)) file->stream().read(reinterpret_cast<char*>(block_), n);
        return;
    }
    for (uint32_t i = 0; i < n; ++i)
        if (!nextDigit(file->stream(), &block_[i])) return;
}

// The result is dropped on purpose of the same rule: with no value left, the element keeps its
// content.
void cBoolArray::readDataAt(uint32_t i, cDataFile* file) { nextDigit(file->stream(), &block_[i]); }

void cBoolArray::writeText(const uint32_t* dims, std::ostream& out, int32_t width, double) const {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n && out; ++i) {  // a failed stream takes nothing more
        out.width(width);
        out << (block_[i] ? "T" : "F");
        if (width == 0) out << ' ';
    }
}

// Binary output is the raw block, one byte per element, with width ignored. Text output uses 1 and
// 0, which nextDigit can read back; the T and F of writeText would both read as true.
void cBoolArray::writeData(const uint32_t* dims, cDataFile* file, int32_t width, double) const {
    const uint32_t n = countOf(dims);
    if (file->isBinary()) {
        file->stream().write(reinterpret_cast<const char*>(block_), n);
        return;
    }
    for (uint32_t i = 0; i < n; ++i) writeDigit(file->stream(), block_[i], width);
}

void cBoolArray::writeDataAt(uint32_t i, cDataFile* file, int32_t width, double) const {
    writeDigit(file->stream(), block_[i], width);
}

void cBoolArray::writeTextTo(const uint32_t* dims, cData* target, int32_t precision, int32_t width, int32_t flags,
                             double) const {
    cString& t = target->stringValue();
    // The test is by address, not by content: an empty string of the target's own still receives
    // the text, while the shared one must not be changed.
    if (&t == &cData::sharedEmptyString()) return;
    cTextFormatter f(precision, flags);
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n && f.out(); ++i) writeDigit(f.out(), block_[i], width);
    // The digits are gathered in the formatter first and then appended, so text already in the
    // target stays in front.
    t.append(f.text().data(), f.text().size());
}

// Just the element bytes pass through here, without a count, so reading needs the same dims as
// writing did.
void cBoolArray::readTape(const uint32_t* dims, cTape& tape) { tape.read(block_, countOf(dims)); }

void cBoolArray::writeTape(const uint32_t* dims, cTape& tape) const { tape.write(block_, countOf(dims)); }

// An error already on the stream fails the call before the block is touched. An empty array skips
// the transfer and succeeds.
bool cBoolArray::readFile(const uint32_t* dims, cFileStream& stream) {
    if (stream.status()) return false;
    if (countOf(dims)) stream.read(block_, countOf(dims));
    return stream.status() == 0;
}

bool cBoolArray::writeFile(const uint32_t* dims, cFileStream& stream) const {
    if (stream.status()) return false;
    if (countOf(dims)) stream.write(block_, countOf(dims));
    return stream.status() == 0;
}
