// Locating a value, and the text and binary forms of a node: every sub-array in turn, with a
// separator after each where the form has one.
#include "values/cDataArray.h"

#include <ostream>

#include "util/cFileStream.h"
#include "values/cDataFile.h"

uint32_t cDataArray::locateInto(const uint32_t* dims, const cData* x, uint32_t* index) const {
    const uint32_t n = countFor(dims);
    for (uint32_t i = 0; i < n; ++i) {
        if (!sub_[i]) continue;
        sub_[i]->locateInto(dims + 1, x, index + 1);
        if (index[1] < dims[1]) {
            index[0] = i;
            return i;
        }
    }
    // Not found: every entry ends at its dimension's size (the deeper ones are set by the
    // sub-arrays asked last).
    index[0] = dims[0];
    return dims[0];
}

void cDataArray::writeText(const uint32_t* dims, std::ostream& out, int32_t width, double tolerance) const {
    eachSub(countFor(dims), [&](cData* s, uint32_t) {
        s->writeText(dims + 1, out, width, tolerance);
        out.put('\r');
    });
}

uint64_t cDataArray::storedSize(const uint32_t* dims) const {
    uint64_t size = 0;
    eachSub(countFor(dims), [&](cData* s, uint32_t) { size += s->storedSize(dims + 1); });
    return size;
}

void cDataArray::readInput(const uint32_t* dims, cInputReader* input) {
    eachSub(countFor(dims), [&](cData* s, uint32_t) { s->readInput(dims + 1, input); });
}

void cDataArray::readData(const uint32_t* dims, cDataFile* file) {
    eachSub(countFor(dims), [&](cData* s, uint32_t) { s->readData(dims + 1, file); });
}

void cDataArray::writeData(const uint32_t* dims, cDataFile* file, int32_t width, double tolerance) const {
    eachSub(countFor(dims), [&](cData* s, uint32_t) {
        s->writeData(dims + 1, file, width, tolerance);
        // Text files get one line per row; binary files hold the elements alone.
        if (!file->isBinary()) file->stream().put('\n');
    });
}

void cDataArray::readTextAt(const uint32_t* dims, const cData* source, uint32_t* position) {
    eachSub(countFor(dims), [&](cData* s, uint32_t) { s->readTextAt(dims + 1, source, position); });
}

void cDataArray::writeTextTo(const uint32_t* dims, cData* target, int32_t precision, int32_t width, int32_t flags,
                             double tolerance) const {
    eachSub(countFor(dims), [&](cData* s, uint32_t) {
        s->writeTextTo(dims + 1, target, precision, width, flags, tolerance);
        // A target without a string of its own hands out the shared empty one: never write it.
        cString& text = target ? target->stringValue() : sharedEmptyString();
        if (&text != &sharedEmptyString()) text.append(' ');
    });
}

void cDataArray::readInputLine(const uint32_t* dims, cInputReader* input) {
    eachSub(countFor(dims), [&](cData* s, uint32_t) { s->readInputLine(dims + 1, input); });
}

void cDataArray::readDataLine(const uint32_t* dims, cDataFile* file) {
    eachSub(countFor(dims), [&](cData* s, uint32_t) { s->readDataLine(dims + 1, file); });
}

void cDataArray::readTape(const uint32_t* dims, cTape& tape) {
    eachSub(countFor(dims), [&](cData* s, uint32_t) { s->readTape(dims + 1, tape); });
}

void cDataArray::writeTape(const uint32_t* dims, cTape& tape) const {
    eachSub(countFor(dims), [&](cData* s, uint32_t) { s->writeTape(dims + 1, tape); });
}

bool cDataArray::readFile(const uint32_t* dims, cFileStream& stream) {
    eachSub(countFor(dims), [&](cData* s, uint32_t) { s->readFile(dims + 1, stream); });
    return stream.status() == 0;
}

bool cDataArray::writeFile(const uint32_t* dims, cFileStream& stream) const {
    eachSub(countFor(dims), [&](cData* s, uint32_t) { s->writeFile(dims + 1, stream); });
    return stream.status() == 0;
}
