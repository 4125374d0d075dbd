// Text and binary forms of complex arrays: the binary form is all real parts, then all
// imaginary parts.
#include <cstring>
#include <ostream>

#include "platform/numberText.h"
#include "util/cFileStream.h"
#include "util/cTape.h"
#include "values/arrayOperands.h"
#include "values/cComplex.h"
#include "values/cComplexArray.h"
#include "values/cDataFile.h"
#include "values/elementText.h"
#include "values/numeric/inputReader.h"
#include "values/numeric/numberScan.h"

namespace {
// Skips to the next number and scans it, moving *pos past the characters used. Calling it again
// with the same pos therefore walks the text number by number. False means no number was found or
// the scan used nothing.
bool nextNumber(const char* text, size_t length, size_t* pos, double* v) {
    if (!skipToNumber(text, length, pos)) return false;
    size_t used = scanNumberText(text + *pos, length - *pos, v);
    *pos += used;
    return used > 0;
}
bool nextNumber(std::istream& in, double* v) { return skipToNumber(in) && readNumber(in, v); }
}  // namespace

// Stores an element only when both its parts were found, then zeroes the rest. With two elements,
// "1 2 3" gives 1+2i and 0+0i, and the lone 3 is dropped. Null text has length 0.
void cComplexArray::readText(const uint32_t* dims, const char* text) {
    const uint32_t n = countOf(dims);
    const size_t length = text ? std::strlen(text) : 0;
    size_t pos = 0;
    uint32_t i = 0;
    for (; i < n; ++i) {
        double x = 0.0, y = 0.0;
        if (!nextNumber(text, length, &pos, &x) || !nextNumber(text, length, &pos, &y)) break;
        re_[i] = x;
        im_[i] = y;
    }
    for (; i < n; ++i) re_[i] = im_[i] = 0.0;
}

// Starts at *position and writes back where it stopped, so successive calls continue through one
// string. Unlike readText it does not zero the elements it never reaches, and it stores the real
// part before looking for the imaginary one.
void cComplexArray::readTextAt(const uint32_t* dims, const cData* source, uint32_t* position) {
    const cString& s = source->stringValue();
    if (*position >= s.length()) return;
    size_t pos = *position;
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        if (!nextNumber(s.data(), s.length(), &pos, &re_[i])) break;
        if (!nextNumber(s.data(), s.length(), &pos, &im_[i])) break;
    }
    *position = static_cast<uint32_t>(pos);
}

void cComplexArray::readInput(const uint32_t* dims, cInputReader* input) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        for (double* part : {&re_[i], &im_[i]}) {
            // Returning here leaves the later parts as they were.
            if (!input->inputSeekNumber()) return;
            input->inputReadNumber(part);
        }
    }
}

void cComplexArray::readInputAt(uint32_t i, cInputReader* input) {
    for (double* part : {&re_[i], &im_[i]}) {
        if (!input->inputSeekNumber()) return;
        input->inputReadNumber(part);
    }
}

void cComplexArray::readData(const uint32_t* dims, cDataFile* file) {
    const uint32_t n = countOf(dims);
    if (file->isBinary()) {
        // Asks for both blocks at once, so a refusal leaves the array untouched rather than half
        // read. Three elements need 48 bytes. The 64-bit product cannot wrap for a 32-bit n.
        if (!file->canRead(2 * sizeof(double) * uint64_t(n))) return;
        if (file->readDoubles(re_, n)) file->readDoubles(im_, n);
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        // Text data alternates real and imaginary parts element by element, unlike the two blocks
        // of the binary form.
        if (!nextNumber(file->stream(), &re_[i])) return;
        if (!nextNumber(file->stream(), &im_[i])) return;
    }
}

void cComplexArray::readDataAt(uint32_t i, cDataFile* file) {
    if (nextNumber(file->stream(), &re_[i])) nextNumber(file->stream(), &im_[i]);
}

void cComplexArray::writeText(const uint32_t* dims, std::ostream& out, int32_t width, double tolerance) const {
    const uint32_t n = countOf(dims);
    size_t written = 0;
    for (uint32_t i = 0; i < n && out; ++i) {  // a failed stream takes nothing more
        std::string s = complexPrintText(out, re_[i], im_[i], width, tolerance);
        written += s.size();
        // Width 0 separates elements by one space; a negative width adds nothing.
        if (width == 0) {
            s += ' ';
            ++written;
        } else if (width > 0) {
            // Each element ends at column 2·width·(k + 1) when it fits.
            const size_t column = 2 * static_cast<size_t>(width) * (i + 1);
            // Padding follows the running total, so a later element can make up for a long one. At
            // width 5, a first element of 13 characters gets no padding; a second of 4 brings the
            // total to 17 and is padded to 20.
            if (written < column) {
                s.append(column - written, ' ');
                written = column;
            }
        }
        // write() is unformatted and does not use up a width left on the stream, so it is cleared
        // here.
        out.width(0);
        out.write(s.data(), static_cast<std::streamsize>(s.size()));
    }
}

void cComplexArray::writeData(const uint32_t* dims, cDataFile* file, int32_t width, double tolerance) const {
    const uint32_t n = countOf(dims);
    if (file->isBinary()) {
        file->writeDoubles(re_, n);
        file->writeDoubles(im_, n);
        return;
    }
    // Writes two separate fields per element, not the joined form of writeText, in the order in
    // which readData takes them.
    for (uint32_t i = 0; i < n; ++i) writeDataAt(i, file, width, tolerance);
}

void cComplexArray::writeDataAt(uint32_t i, cDataFile* file, int32_t width, double tolerance) const {
    writeRealField(file->stream(), re_[i], width, tolerance);
    writeRealField(file->stream(), im_[i], width, tolerance);
}

void cComplexArray::writeTextTo(const uint32_t* dims, cData* target, int32_t precision, int32_t width, int32_t flags,
                                double tolerance) const {
    cString& t = target->stringValue();
    // That string is one object shared by the whole program, so appending to it would change what
    // other values return.
    if (&t == &cData::sharedEmptyString()) return;
    cTextFormatter f(precision, flags);
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n && f.out(); ++i) {
        writeRealField(f.out(), re_[i], width, tolerance);
        writeRealField(f.out(), im_[i], width, tolerance);
    }
    // Appends, so text already in the target stays in front.
    t.append(f.text().data(), f.text().size());
}

void cComplexArray::readTape(const uint32_t* dims, cTape& tape) {
    getF64Block(tape, re_, countOf(dims));
    getF64Block(tape, im_, countOf(dims));
}

void cComplexArray::writeTape(const uint32_t* dims, cTape& tape) const {
    putF64Block(tape, re_, countOf(dims));
    putF64Block(tape, im_, countOf(dims));
}

// The status is tested after both blocks, so a false result does not mean the old contents were
// kept. The order of blocks must match writeFile.
bool cComplexArray::readFile(const uint32_t* dims, cFileStream& stream) {
    getF64Block(stream, re_, countOf(dims));
    getF64Block(stream, im_, countOf(dims));
    return stream.status() == 0;
}

bool cComplexArray::writeFile(const uint32_t* dims, cFileStream& stream) const {
    putF64Block(stream, re_, countOf(dims));
    putF64Block(stream, im_, countOf(dims));
    return stream.status() == 0;
}
