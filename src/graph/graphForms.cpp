// The graph's file and tape forms: the base part, the traces, the line styles, the frozen
// byte, the other records and, for a frozen graph, the data of every trace.
#include "graph/cGraph.h"
#include "graph/graphForms.h"
#include "platform/byteOrder.h"
#include "util/cFileStream.h"
#include "util/cTape.h"

// Writes and reads a graph as one fixed sequence of records, with shared templates serving both
// file and tape. writeRecords and readBody must keep the same order, since a record carries no tag
// here that would let a reader find its place again. A byte between the line styles and the frame
// tells whether trace data follow the legend. The readers settle the number of traces before
// readBody, which drops surplus ones and rebuilds the derived state.
cTape& tapeReadInt16(cTape& t, int16_t& value) { return getI16(t, value); }
cTape& tapeWriteInt16(cTape& t, int16_t value) { return putI16(t, value); }
cFileStream& fileReadInt16(cFileStream& s, int16_t& value) { return getI16(s, value); }
cFileStream& fileWriteInt16(cFileStream& s, int16_t value) { return putI16(s, value); }

namespace {

// Traces beyond the sixteen a graph holds are read and dropped, so the stream stays in step.
template <class S> void skipTraces(S& s, int32_t count) {
    for (int32_t i = 0; i < count && s.good(); ++i) {
        cGraphTrace scratch;
        scratch.read(s);
    }
}
void skipFrozen(cFileStream& s, int32_t count) {
    for (int32_t i = 0; i < count && s.good(); ++i) {
        cGraphTrace scratch;
        scratch.readFrozenFile(s);
    }
}
void skipFrozen(cTape& t, int32_t count) {
    for (int32_t i = 0; i < count && t.good(); ++i) {
        cGraphTrace scratch;
        scratch.readFrozenTape(t);
    }
}
// These overloads let the templates call the file or tape method by the type of stream.
cFileStream& readFrozenOf(cFileStream& s, cGraphTrace& t) { return t.readFrozenFile(s); }
cTape& readFrozenOf(cTape& s, cGraphTrace& t) { return t.readFrozenTape(s); }
cFileStream& writeFrozenOf(cFileStream& s, const cGraphTrace& t) { return t.writeFrozenFile(s); }
cTape& writeFrozenOf(cTape& s, const cGraphTrace& t) { return t.writeFrozenTape(s); }

}  // namespace

template <class S> void cGraph::writeRecords(S& s, uint8_t frozenByte) {
    putI16(s, int16_t(traceCount_));
    for (int32_t i = 0; i < traceCount_; ++i) traces_[i].write(s);
    for (const cGraphLineStyle& ls : lineStyles) ls.write(s);
    putU8(s, frozenByte);
    frame.write(s);
    titles.write(s);
    yAxes.write(s);
    xAxes.write(s);
    legend.write(s);
}

template <class S> void cGraph::writeFrozenData(S& s) {
    for (int32_t i = 0; i < traceCount_; ++i) writeFrozenOf(s, traces_[i]);
}

int32_t cGraph::writeFileForm(cFileStream& s, bool withData) {
    if (!cObject::writeFile(s)) return 0;
    // Writing with data stores 1 even for a graph that is not frozen, so it reads back as frozen.
    // The condition on the next line must match this byte, or the reader would expect data that
    // are not there.
    writeRecords(s, withData ? uint8_t(1) : uint8_t(isFrozen() ? graphFrozen : 0));
    if (withData || isFrozen()) writeFrozenData(s);
    return s.good();
}

int32_t cGraph::writeFile(cFileStream& s) { return writeFileForm(s, false); }
int32_t cGraph::writeFileWithData(cFileStream& s) { return writeFileForm(s, true); }

cTape& cGraph::writeTape(cTape& t) {
    cObject::writeTape(t);
    writeRecords(t, uint8_t(isFrozen() ? graphFrozen : 0));
    if (isFrozen()) writeFrozenData(t);
    return t;
}

template <class S> void cGraph::readBody(S& s, int32_t stored) {
    const int32_t held = traceCount_;
    for (int32_t i = 0; i < held; ++i) traces_[i].read(s);
    // With 20 stored and 16 held, four traces are dropped. A count of zero or less skips nothing.
    skipTraces(s, stored - held);
    for (cGraphLineStyle& ls : lineStyles) ls.read(s);
    uint8_t frozenByte = 0;
    getU8(s, frozenByte);
    frame.read(s);
    titles.read(s);
    yAxes.read(s);
    xAxes.read(s);
    legend.read(s);
    if (frozenByte != 0 && s.good()) {
        graphFlags |= graphFrozen;
        // The data follow in trace order, held ones first, then those of the dropped traces.
        for (int32_t i = 0; i < held; ++i) readFrozenOf(s, traces_[i]);
        skipFrozen(s, stored - held);
    } else {
        graphFlags &= uint8_t(~graphFrozen);
        freezeTraces(0);
    }
    // Numbers and legend size are derived again from what was read, and the old layout rectangles
    // are cleared because they belong to the previous content.
    readNumbers();
    remeasureLegend();
    for (zRect& r : layout) r = zRect{};
}

int32_t cGraph::readFile(cFileStream& s) {
    if (!cObject::readFile(s)) return 0;
    int16_t stored = 0;
    fileReadInt16(s, stored);
    if (!s.good() || stored < 0) return 0;
    const int32_t held = stored > graphMaxTraces ? graphMaxTraces : stored;
    if (held != traceCount_ && !allocateTraces(held)) {
        // After a failed allocation a larger present array can still serve, but a smaller one
        // fails the read.
        if (traceCount_ < held) return 0;
        // Keep the first traces of the present array; the rest let go of their data.
        for (int32_t i = held; i < traceCount_; ++i) traces_[i].setFrozen(0);
        traceCount_ = int8_t(held);
    }
    readBody(s, stored);
    return s.good();
}

void cGraph::readTape(cTape& t) {
    cObject::readTape(t);
    int16_t stored = 0;
    tapeReadInt16(t, stored);
    if (!t.good()) return;
    // A negative count leaves the graph without traces and marks the tape failed, as this reader
    // has no result to return.
    if (stored < 0) {
        dropTraces();
        t.setFailed();
        return;
    }
    const int32_t held = stored > graphMaxTraces ? graphMaxTraces : stored;
    if (held != traceCount_ && !allocateTraces(held)) {
        // If the present array is too small it is kept as it is, and readBody drops the traces
        // that do not fit.
        if (traceCount_ > held) {
            for (int32_t i = held; i < traceCount_; ++i) traces_[i].setFrozen(0);
            traceCount_ = int8_t(held);
        }
    }
    readBody(t, stored);
}

uint32_t cGraph::tapeSize() {
    // The sum is kept in 64 bits and capped at the end, so long texts cannot wrap it. The 2 is the
    // trace count.
    uint64_t size = objectBaseTapeSize + 2 + 16 * cGraphLineStyle::storedSize;
    for (int32_t i = 0; i < traceCount_; ++i) size += traces_[i].tapeSize();
    size += yAxes.tapeSize() + xAxes.tapeSize();
    size += titles.left.length() + titles.bottom.length() + titles.right.length() + titles.top.length() + 111;
    return size > UINT32_MAX ? UINT32_MAX : uint32_t(size);
}
