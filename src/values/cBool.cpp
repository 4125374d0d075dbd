/*
 * Creates, copies, converts, reads and writes a single Boolean held as one byte. The text readers
 * look for the start of a value, take one character and store 0 or 1, while tape, file and binary
 * data carry the byte itself. When nothing can be read, the old value stays. Whole-value text
 * input and output pass through the indexed forms with index 0, which has no effect on a scalar.
 */
#include "values/cBool.h"

#include <cmath>
#include <cstring>
#include <ostream>

#include "util/cFileStream.h"
#include "util/cTape.h"
#include "values/cDataFile.h"
#include "values/checkedConvert.h"
#include "values/elementText.h"
#include "values/numeric/inputReader.h"
#include "values/numeric/numberScan.h"
#include "values/runErrors.h"

namespace {

// Without a mask the write is allowed; otherwise the mask's truth must agree with sel, so a false
// mask allows it under a selector other than onTrue.
inline bool maskAllows(const cData* mask, cMaskSelect sel) {
    return !mask || (mask->boolValue() != 0) == (sel == cMaskSelect::onTrue);
}

// Integers whose magnitude reaches 2^31 convert to the integer indefinite, which is even.
inline bool isWhole(double y) { return std::floor(y) == y; }

// A digit read as a truth value: everything but "0" is true.
inline uint8_t truthOf(char c) { return c != '0'; }

// A stream's width applies to the next output only, so it is set for each field. A width of 0
// means free format, where the added blank keeps successive values apart.
void writeField(std::ostream& out, const char* text, int32_t width) {
    out.width(width);
    out << text;
    if (width == 0) out << ' ';
}

}  // namespace

cBool* cBool::make(uint8_t v, int32_t* status) {
    auto* b = new cBool(v);
    if (!b) *status = errMemory;
    return b;
}

cData* cBool::newLike(const uint32_t*, int32_t* status) const { return make(0, status); }
cData* cBool::clone(const uint32_t*, int32_t* status) const { return make(v_, status); }

void cBool::assignMasked(const cData* other, const uint32_t*, const cData* mask, cMaskSelect sel) {
    if (maskAllows(mask, sel)) v_ = other->boolValue();
}
void cBool::zeroMasked(const uint32_t*, const cData* mask, cMaskSelect sel) {
    if (maskAllows(mask, sel)) v_ = 0;
}

void cBool::isOdd(const cData* other, const uint32_t*) {
    const double y = other->realValue();
    // isWhole comes first, so 2.5 and NaN are neither odd nor even. The bit test holds for
    // negative numbers too, -3 & 1 being 1.
    v_ = isWhole(y) && (toInt32Checked(y) & 1) != 0;
}
void cBool::isEven(const cData* other, const uint32_t*) {
    const double y = other->realValue();
    v_ = isWhole(y) && (toInt32Checked(y) & 1) == 0;
}

void cBool::readText(const uint32_t*, const char* text) {
    if (!text) return;
    size_t pos = 0;
    const size_t length = std::strlen(text);
    if (skipToValue(text, length, &pos)) v_ = truthOf(text[pos]);
}

void cBool::readTextAt(const uint32_t*, const cData* source, uint32_t* position) {
    const cString& s = source->stringValue();
    if (*position >= s.length()) return;
    size_t pos = *position;
    if (skipToValue(s.data(), s.length(), &pos)) {
        v_ = truthOf(s.data()[pos]);
        // Steps past the one character used, so that repeated calls with the same position read
        // successive values. Without a value, position moves to where the search ended.
        ++pos;
    }
    *position = static_cast<uint32_t>(pos);
}

void cBool::readInput(const uint32_t*, cInputReader* input) { readInputAt(0, input); }
void cBool::readInputAt(uint32_t, cInputReader* input) {
    if (!input->inputSeekDigit()) return;
    char c = '0';
    input->inputReadChar(&c);
    v_ = truthOf(c);
}

void cBool::readDataAt(uint32_t, cDataFile* file) {
    std::istream& in = file->stream();
    if (skipToValue(in)) {
        char c;
        if (in.get(c)) v_ = truthOf(c);
    }
}

void cBool::readData(const uint32_t*, cDataFile* file) {
    if (!file->isBinary()) {
        readDataAt(0, file);
        return;
    }
    char c;
    if (file->stream().get(c)) v_ = static_cast<uint8_t>(c);
}

void cBool::writeText(const uint32_t*, std::ostream& out, int32_t width, double) const {
    writeField(out, v_ ? "T" : "F", width);
}

void cBool::writeDataAt(uint32_t, cDataFile* file, int32_t width, double) const {
    writeField(file->stream(), v_ ? "1" : "0", width);
}

void cBool::writeData(const uint32_t*, cDataFile* file, int32_t width, double tolerance) const {
    if (!file->isBinary()) {
        writeDataAt(0, file, width, tolerance);
        return;
    }
    file->stream().put(static_cast<char>(v_));
}

void cBool::writeTextTo(const uint32_t*, cData* target, int32_t precision, int32_t width, int32_t flags,
                        double) const {
    cString& t = target->stringValue();
    // Compared by address: the shared empty string is one object for many values, so text appended
    // to it would show up in all of them.
    if (&t == &cData::sharedEmptyString()) return;
    cTextFormatter f(precision, flags);
    writeField(f.out(), v_ ? "1" : "0", width);
    const std::string text = f.text();
    t.append(text.data(), text.size());
}

void cBool::readTape(const uint32_t*, cTape& tape) {
    uint8_t b;
    // b is used only if the tape was good before and after the read, so a failed read cannot put
    // an undefined byte into v_.
    if (tape.status() == 0 && tape.readByte(b).status() == 0) v_ = b;
}
void cBool::writeTape(const uint32_t*, cTape& tape) const { tape.writeByte(v_); }

bool cBool::readFile(const uint32_t*, cFileStream& stream) {
    uint8_t b;
    if (stream.status() == 0 && stream.readByte(b).status() == 0) v_ = b;
    return stream.status() == 0;
}
bool cBool::writeFile(const uint32_t*, cFileStream& stream) const {
    stream.writeByte(v_);
    return stream.status() == 0;
}
