// The table's stored forms (column records, column data, tape and file forms) and its size.
#include <type_traits>

#include "interp/cVar.h"
#include "platform/byteOrder.h"
#include "util/cFileStream.h"
#include "util/cTape.h"
#include "viewers/cTable.h"
#include "viewers/viewerRtf.h"

// Column records have one layout in tapes, files and edit records: two strings, then four single
// bytes. read takes them in the same order, so a change here must be made there as well. Values
// are not part of it; they go through writeData.
template <class S> S& cTableCol::write(S& s) const {
    s.writeString(reference);
    s.writeString(title);
    putU8(s, width);
    putU8(s, padding);
    putU8(s, format);
    return putU8(s, precision);
}

// The reference is read into a local text and set only if the stream is still good, so a failed
// read does not give the column a broken reference. Binding to a variable is left to the caller.
template <class S> S& cTableCol::read(S& s) {
    cString text;
    s.readString(text);
    if (s.good()) setReference(text);
    s.readString(title);
    getU8(s, width);
    getU8(s, padding);
    getU8(s, format);
    return getU8(s, precision);
}

// The template bodies are visible only in this source file, while the table's edit records use
// them from another one. These instantiations give the linker the two stream types in use.
template cTape& cTableCol::write<cTape>(cTape&) const;
template cFileStream& cTableCol::write<cFileStream>(cFileStream&) const;
template cTape& cTableCol::read<cTape>(cTape&);
template cFileStream& cTableCol::read<cFileStream>(cFileStream&);

namespace {
// The leading byte tells the reader whether a variable follows, so a column without data costs one
// byte.
template <class S> void writeDataRecord(S& s, cVar* var, bool has) {
    putU8(s, has ? 1 : 0);
    if (has) writeVarWithShape(s, *var);
}

// A kept copy read anew replaces the one held; a live variable waits aside, as after freezing.
template <class S> void readDataRecord(S& s, cTableCol& c) {
    // In a frozen column var is a copy the column owns, so it is deleted. Otherwise var is the
    // program's variable, which must not be deleted and is parked in liveVar. Either way the
    // column ends up frozen, even if no value follows.
    if (c.isFrozen()) {
        delete c.var;
    } else {
        c.liveVar = c.var;
        c.flags |= columnFrozen;
    }
    c.var = nullptr;
    uint8_t has = 0;
    getU8(s, has);
    // Just the value 1 announces a variable. Any other byte, or a failed stream, leaves the column
    // frozen with var null.
    if (has == 1 && s.good()) c.var = readVarFrom(s);
}

template <class S> void skipColumns(S& s, int32_t count) {
    for (int32_t i = 0; i < count && s.good(); ++i) {
        cTableCol scratch;
        scratch.read(s);
    }
}
template <class S> void skipData(S& s, int32_t count) {
    for (int32_t i = 0; i < count && s.good(); ++i) {
        cTableCol scratch;
        readDataRecord(s, scratch);
    }
}
}  // namespace

void cTableCol::writeData(cTape& t) const { writeDataRecord(t, var, hasData()); }
void cTableCol::writeData(cFileStream& s) const { writeDataRecord(s, var, hasData()); }
void cTableCol::readData(cTape& t) { readDataRecord(t, *this); }
void cTableCol::readData(cFileStream& s) { readDataRecord(s, *this); }

// These fields take 16 bytes: 1 + 4 + 2 + 1 + 2 + 1 + 2 + 2 + 1. tapeSize counts on that sum, and
// readSettings on this order.
template <class S> void cTable::writeSettings(S& s) const {
    putU8(s, style);
    putU32(s, firstRow);
    putI16(s, rowCount);
    putU8(s, fontStyle);
    putI16(s, fontIndex);
    putU8(s, fontSize);
    putI16(s, textColor);
    putI16(s, backgroundColor);
    putU8(s, border);
}

template <class S> void cTable::readSettings(S& s) {
    getU8(s, style);
    getU32(s, firstRow);
    getI16(s, rowCount);
    getU8(s, fontStyle);
    getI16(s, fontIndex);
    getU8(s, fontSize);
    getI16(s, textColor);
    getI16(s, backgroundColor);
    getU8(s, border);
}

// The data records come last and only for a frozen table. The reader learns from the style within
// the settings whether to expect them, so the settings must precede the data.
cTape& cTable::writeTape(cTape& t) {
    cObject::writeTape(t);
    putI16(t, int16_t(columnCount_));
    for (int32_t i = 0; i < columnCount_; ++i) columns_[i].write(t);
    writeSettings(t);
    if (isFrozen())
        for (int32_t i = 0; i < columnCount_; ++i) columns_[i].writeData(t);
    return t;
}

int32_t cTable::writeFileForm(cFileStream& s, bool withData) {
    if (!cObject::writeFile(s) && withData) return 0;
    putI16(s, int16_t(columnCount_));
    for (int32_t i = 0; i < columnCount_; ++i) columns_[i].write(s);
    const uint8_t kept = style;
    // The freeze bit is set just while the settings are written, so that the reader finds a frozen
    // table and goes on to read the data records. The table's own style is put back right after.
    if (withData) style |= tableFreezeData;
    writeSettings(s);
    style = kept;
    if (withData || isFrozen())
        for (int32_t i = 0; i < columnCount_; ++i) columns_[i].writeData(s);
    return s.good();
}

int32_t cTable::writeFile(cFileStream& s) { return writeFileForm(s, false); }
int32_t cTable::writeFileWithData(cFileStream& s) { return writeFileForm(s, true); }

namespace {
// Everything after the column count: the columns held, the dropped rest, the settings and
// the column data.
template <class S> void readBody(S& s, cTable& table, int32_t stored) {
    const int32_t held = table.columnCount();
    for (int32_t i = 0; i < held; ++i) table.columns()[i].read(s);
    // There are surplus records when the stored count exceeds tableMaxColumns or when no array of
    // the wanted size could be had.
    skipColumns(s, stored - held);
}
// Must run after readSettings, because isFrozen has to reflect the style just read. A failed
// stream takes the other branch and leaves the table unfrozen.
template <class S> void readData(S& s, cTable& table, int32_t stored) {
    const int32_t held = table.columnCount();
    if (table.isFrozen() && s.good()) {
        for (int32_t i = 0; i < held; ++i) table.columns()[i].readData(s);
        skipData(s, stored - held);
    } else {
        // A table read without Freeze Data shows its program's variables again.
        table.setFrozen(0);
    }
}
}  // namespace

// There is no result to return, so a negative count is reported by marking the tape as failed. The
// reading order mirrors writeTape: column records, settings, data.
void cTable::readTape(cTape& t) {
    cObject::readTape(t);
    int16_t stored = 0;
    getI16(t, stored);
    if (!t.good()) return;
    if (stored < 0) {
        t.setFailed();
        return;
    }
    const int32_t wanted = stored > tableMaxColumns ? tableMaxColumns : stored;
    // A new array when the count changes; the old one (and its count, when smaller) when none
    // can be had.
    if (wanted != columnCount_ && !allocateColumns(wanted) && wanted < columnCount_) {
        for (int32_t i = wanted; i < columnCount_; ++i) columns_[i].setFrozen(0);
        columnCount_ = int8_t(wanted);
    }
    readBody(t, *this, stored);
    readSettings(t);
    readData(t, *this, stored);
    // The earlier measurement belonged to the former columns and font, so it is discarded here.
    measurePrinter.clear();
    measured_ = false;
}

int32_t cTable::readFile(cFileStream& s) {
    if (!cObject::readFile(s)) return 0;
    int16_t stored = 0;
    getI16(s, stored);
    if (!s.good() || stored < 0) return 0;
    const int32_t wanted = stored > tableMaxColumns ? tableMaxColumns : stored;
    // Stricter than readTape: if more columns are wanted than held and no array can be had, the
    // file is refused instead of being read with fewer columns.
    if (wanted != columnCount_ && !allocateColumns(wanted)) {
        if (wanted > columnCount_) return 0;
        for (int32_t i = wanted; i < columnCount_; ++i) columns_[i].setFrozen(0);
        columnCount_ = int8_t(wanted);
    }
    readBody(s, *this, stored);
    readSettings(s);
    readData(s, *this, stored);
    measurePrinter.clear();
    measured_ = false;
    return s.good();
}

uint32_t cTable::tapeSize() {
    // The 2 is the column count and the 16 the settings. The sum is kept in 64 bits so that large
    // frozen variables cannot wrap it; the result is capped at UINT32_MAX.
    uint64_t size = uint64_t(cObject::tapeSize()) + 2 + 16;
    for (int32_t i = 0; i < columnCount_; ++i) {
        cTableCol& c = columns_[i];
        size += c.recordSize();
        if (!c.isFrozen()) {
            size += 4;
        } else {
            size += 5;
            if (c.hasData()) size += varTapeSizeWithShape(*c.var);
        }
    }
    return size > UINT32_MAX ? UINT32_MAX : uint32_t(size);
}
