// Text and binary forms of complex scalars, and the print form of one complex number.
#include <cmath>
#include <cstring>
#include <ostream>
#include <sstream>

#include "platform/numberText.h"
#include "platform/byteOrder.h"
#include "util/cFileStream.h"
#include "util/cTape.h"
#include "values/cComplex.h"
#include "values/cDataFile.h"
#include "values/complexRules.h"
#include "values/elementText.h"
#include "values/numeric/inputReader.h"
#include "values/numeric/numberScan.h"

namespace {
// A tolerance of 0.9 or more turns the rounding off. With 0.001, a part of 0.0004 becomes 0 and
// 0.001 itself stays; with 1.0, 0.0004 stays too. NaN fails the comparison and passes through.
inline double complexTolerated(double p, double tolerance) {
    return (tolerance < 0.9 && std::fabs(p) < tolerance) ? 0.0 : p;
}
bool nextNumber(const char* text, size_t length, size_t* pos, double* v) {
    if (!skipToNumber(text, length, pos)) return false;
    size_t used = scanNumberText(text + *pos, length - *pos, v);
    *pos += used;
    return used > 0;
}
bool nextNumber(std::istream& in, double* v) { return skipToNumber(in) && readNumber(in, v); }
}  // namespace

// Formats in a temporary stream so that the caller's stream is neither written nor altered. The
// width pads the real part alone: with x = 1, y = 2 and width 10, the 1 fills ten columns and +2i
// follows directly.
std::string complexPrintText(const std::ostream& format, double x, double y, int32_t width, double tolerance) {
    x = complexTolerated(x, tolerance);
    y = complexTolerated(y, tolerance);
    std::ostringstream os;
    os.copyfmt(format);
    // Must come after copyfmt, which also copies the caller's width.
    os.width(width);
    os << printable(x);
    os.width(0);
    // The sign is written apart from the magnitude, so fabs keeps a second minus from appearing. A
    // small negative y replaced by the tolerance is already +0.0 here.
    os << (cplx::negBits(y) ? '-' : '+') << printable(std::fabs(y)) << 'i';
    return os.str();
}

void writeComplexField(std::ostream& out, double x, double y, int32_t width, double tolerance) {
    std::string s = complexPrintText(out, x, y, width, tolerance);
    if (width == 0) s += ' ';
    else if (width > 0 && s.size() < 2 * static_cast<size_t>(width)) s.append(2 * static_cast<size_t>(width) - s.size(), ' ');
    out.width(0);
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
}

// The plus is fixed whatever the sign of y, and neither tolerance nor width applies, unlike
// complexPrintText.
cString complexToText(double x, double y) {
    cString s = realToG(x);
    s.append(" + ");
    s.append(realToG(y));
    s.append("i");
    return s;
}

void cComplex::readText(const uint32_t*, const char* text) {
    const size_t length = text ? std::strlen(text) : 0;
    size_t pos = 0;
    // The imaginary part is looked for only after a real part was found. There is no zero filling
    // here, unlike the array's readText.
    if (nextNumber(text, length, &pos, &z_[0])) nextNumber(text, length, &pos, &z_[1]);
}

void cComplex::readTextAt(const uint32_t*, const cData* source, uint32_t* position) {
    const cString& s = source->stringValue();
    // A position at or past the end changes neither the value nor the position.
    if (*position >= s.length()) return;
    size_t pos = *position;
    if (nextNumber(s.data(), s.length(), &pos, &z_[0])) nextNumber(s.data(), s.length(), &pos, &z_[1]);
    *position = static_cast<uint32_t>(pos);
}

void cComplex::readInput(const uint32_t*, cInputReader* input) { readInputAt(0, input); }

void cComplex::readInputAt(uint32_t, cInputReader* input) {
    // Each part seeks for itself, so a failed seek for the real part does not skip the attempt at
    // the imaginary one.
    for (double& part : z_)
        if (input->inputSeekNumber()) input->inputReadNumber(&part);
}

void cComplex::readData(const uint32_t* dims, cDataFile* file) {
    if (file->isBinary()) {
        // Reads into a copy, so a failed read of the pair leaves z_ unchanged.
        double parts[2] = {z_[0], z_[1]};
        if (file->readDoubles(parts, 2)) std::memcpy(z_, parts, sizeof parts);
        return;
    }
    readDataAt(0, file);
}

void cComplex::readDataAt(uint32_t, cDataFile* file) {
    if (nextNumber(file->stream(), &z_[0])) nextNumber(file->stream(), &z_[1]);
}

void cComplex::writeText(const uint32_t*, std::ostream& out, int32_t width, double tolerance) const {
    writeComplexField(out, z_[0], z_[1], width, tolerance);
}

void cComplex::writeData(const uint32_t*, cDataFile* file, int32_t width, double tolerance) const {
    if (file->isBinary()) {
        file->writeDoubles(z_, 2);
        return;
    }
    writeDataAt(0, file, width, tolerance);
}

void cComplex::writeDataAt(uint32_t, cDataFile* file, int32_t width, double tolerance) const {
    // Separate fields without sign joining or i, which readDataAt takes back as two numbers.
    writeRealField(file->stream(), z_[0], width, tolerance);
    writeRealField(file->stream(), z_[1], width, tolerance);
}

void cComplex::writeTextTo(const uint32_t*, cData* target, int32_t precision, int32_t width, int32_t flags,
                           double tolerance) const {
    cString& t = target->stringValue();
    // A target without a string of its own returns the shared one, which must stay empty.
    if (&t == &cData::sharedEmptyString()) return;
    cTextFormatter f(precision, flags);
    writeRealField(f.out(), z_[0], width, tolerance);
    writeRealField(f.out(), z_[1], width, tolerance);
    t.append(f.text().data(), f.text().size());
}

// Real part first, as writeTape puts it; the two must change together.
void cComplex::readTape(const uint32_t*, cTape& tape) {
    getF64(tape, z_[0]);
    getF64(tape, z_[1]);
}

void cComplex::writeTape(const uint32_t*, cTape& tape) const {
    putF64(tape, z_[0]);
    putF64(tape, z_[1]);
}

bool cComplex::readFile(const uint32_t*, cFileStream& stream) {
    // A stream that has already failed is refused before z_ is touched. A failure during the reads
    // is caught by the status test at the end.
    if (stream.status()) return false;
    getF64(stream, z_[0]);
    getF64(stream, z_[1]);
    return stream.status() == 0;
}

bool cComplex::writeFile(const uint32_t*, cFileStream& stream) const {
    if (stream.status()) return false;
    putF64(stream, z_[0]);
    putF64(stream, z_[1]);
    return stream.status() == 0;
}
