// Text and binary forms of real scalars. The binary form is the 8 bytes of the IEEE-754
// double, little-endian.
#include <cstring>
#include <ostream>

#include "platform/numberText.h"
#include "platform/byteOrder.h"
#include "util/cFileStream.h"
#include "util/cTape.h"
#include "values/cDataFile.h"
#include "values/cReal.h"
#include "values/elementText.h"
#include "values/numeric/inputReader.h"
#include "values/numeric/numberScan.h"

namespace {
// The next number of text[0..length) from *pos; *pos moves past everything read.
void nextNumber(const char* text, size_t length, size_t* pos, double* v) {
    // When no number is left, v keeps its value, which is how the readers below leave x_ unchanged
    // on empty text.
    if (!skipToNumber(text, length, pos)) return;
    *pos += scanNumberText(text + *pos, length - *pos, v);
}
}  // namespace

void cReal::readText(const uint32_t*, const char* text) {
    // A null text, like one without a number, keeps the old x_; nothing is reset to zero.
    if (!text) return;
    size_t pos = 0;
    nextNumber(text, std::strlen(text), &pos, &x_);
}

void cReal::readTextAt(const uint32_t*, const cData* source, uint32_t* position) {
    const cString& s = source->stringValue();
    // A position at or past the end changes nothing. Otherwise it is moved past the number read,
    // so repeated calls on "3 4" give 3 and then 4.
    if (*position >= s.length()) return;
    size_t pos = *position;
    nextNumber(s.data(), s.length(), &pos, &x_);
    *position = static_cast<uint32_t>(pos);
}

void cReal::writeText(const uint32_t*, std::ostream& out, int32_t width, double tolerance) const {
    writeRealField(out, x_, width, tolerance);
}

void cReal::writeTextTo(const uint32_t*, cData* target, int32_t precision, int32_t width, int32_t flags,
                        double tolerance) const {
    cString& t = target->stringValue();
    // Compared by address, because appending to the shared string would show up in every value
    // that refers to it.
    if (&t == &cData::sharedEmptyString()) return;
    cTextFormatter f(precision, flags);
    writeRealField(f.out(), x_, width, tolerance);
    // The text is taken once, so that the pointer and the size passed to append belong to the same
    // living string.
    const std::string text = f.text();
    t.append(text.data(), text.size());
}

// A scalar has one element, so the whole-value form and the indexed form do the same work and the
// index is ignored.
void cReal::readInput(const uint32_t*, cInputReader* input) { readInputAt(0, input); }
void cReal::readInputAt(uint32_t, cInputReader* input) {
    if (input->inputSeekNumber()) input->inputReadNumber(&x_);
}

void cReal::readData(const uint32_t*, cDataFile* file) {
    if (!file->isBinary()) {
        readDataAt(0, file);
        return;
    }
    // The bytes go into a buffer first, and x_ is set only when all 8 arrived, so a file that ends
    // early leaves the old value whole.
    uint8_t bytes[8];
    file->stream().read(reinterpret_cast<char*>(bytes), 8);
    if (file->stream().gcount() == 8) x_ = le::loadF64(bytes);
}

void cReal::readDataAt(uint32_t, cDataFile* file) {
    std::istream& in = file->stream();
    // Reading into a local keeps a failed or partial conversion from reaching x_.
    double v;
    if (skipToNumber(in) && readNumber(in, &v)) x_ = v;
}

void cReal::writeData(const uint32_t*, cDataFile* file, int32_t width, double tolerance) const {
    if (!file->isBinary()) {
        writeDataAt(0, file, width, tolerance);
        return;
    }
    // Storing through le fixes the byte order whatever the machine uses: 1.0 is written as 00 00
    // 00 00 00 00 F0 3F. Width and tolerance have no effect on this form.
    uint8_t bytes[8];
    le::storeF64(bytes, x_);
    file->stream().write(reinterpret_cast<const char*>(bytes), 8);
}

void cReal::writeDataAt(uint32_t, cDataFile* file, int32_t width, double tolerance) const {
    writeRealField(file->stream(), x_, width, tolerance);
}

void cReal::readTape(const uint32_t*, cTape& tape) { getF64(tape, x_); }
void cReal::writeTape(const uint32_t*, cTape& tape) const { putF64(tape, x_); }

// An earlier error on the stream stops the read before x_ is touched; the second check reports an
// error raised by the read itself.
bool cReal::readFile(const uint32_t*, cFileStream& stream) {
    if (stream.status()) return false;
    getF64(stream, x_);
    return stream.status() == 0;
}

// The status is checked on both sides of the write, so true means that neither an earlier step nor
// this one failed.
bool cReal::writeFile(const uint32_t*, cFileStream& stream) const {
    if (stream.status()) return false;
    putF64(stream, x_);
    return stream.status() == 0;
}
