// File variables: binding to a data file, the queries on it, positioning, and the item loops of
// the read and write statements (which also read from and append to a String variable).
#include <cmath>
#include <istream>

#include "interp/cExStack.h"
#include "interp/cVar.h"
#include "values/cDataFile.h"
#include "values/elementText.h"
#include "values/runErrors.h"

namespace {

using traits = std::char_traits<char>;

void fail(int32_t* status, const char** nameOut, int32_t code, const cVar* at) {
    if (isStopping(*status)) return;
    *status = code;
    if (nameOut) *nameOut = at ? at->messageName() : nullptr;
}

// The data file of a file variable; null with 25 or 26 naming it. A String variable passes with
// a null result and *isText set when the statement also accepts one (READ, WRITE).
cDataFile* dataFileOf(const cVar* f, bool textToo, bool* isText, int32_t* status, const char** nameOut) {
    if (isText) *isText = false;
    if (f->type == typeString && textToo) {
        if (!f->data) fail(status, nameOut, errUndefined, f);
        else if (f->rank != 0) fail(status, nameOut, errDimension, f);
        else *isText = true;
        return nullptr;
    }
    if (f->type != typeFile) {
        fail(status, nameOut, errType, f);
        return nullptr;
    }
    if (!f->data) {
        fail(status, nameOut, errUndefined, f);
        return nullptr;
    }
    auto* df = dynamic_cast<cDataFile*>(f->data);
    if (!df) fail(status, nameOut, errType, f);
    return df;
}

// Keeps only the hard-failure state: an unreadable number or a look past the end must not stop
// the next transfer.
void clearSoftState(cDataFile* df, bool keepEnd) {
    std::iostream& s = df->stream();
    auto keep = s.rdstate() & std::ios_base::badbit;
    if (keepEnd) keep |= s.rdstate() & std::ios_base::eofbit;
    s.clear(keep);
}

// The end of the file, looking one byte ahead so that the end shows as soon as the last byte has
// been read (a loop on EOF then does not read a value that is not there).
bool atEndOfFile(cDataFile* df) {
    std::iostream& s = df->stream();
    if (s.eof()) return true;
    if (s.bad() || !df->isOpen()) return false;
    if (traits::eq_int_type(s.rdbuf()->sgetc(), traits::eof())) {
        s.setstate(std::ios_base::eofbit);
        return true;
    }
    return false;
}

// Reading statements open a closed file only when it exists.
// SIZE and POS: the file must be open and sound, or exist on disk; 0 otherwise.
double fileMeasure(const cVar* f, double (cDataFile::*measure)(), int32_t* status, const char** nameOut) {
    if (isStopping(*status)) return 0.0;
    cDataFile* df = dataFileOf(f, false, nullptr, status, nameOut);
    if (!df) return 0.0;
    if (df->isOpen() ? df->broken() : !df->exists()) {
        fail(status, nameOut, errFileOpen, f);
        return 0.0;
    }
    return (df->*measure)();
}

bool openForReading(cDataFile* df) {
    if (!df->isOpen() && df->exists()) df->open();
    if (!df->isOpen() || df->broken()) return false;
    clearSoftState(df, true);
    return true;
}

// The first write to a closed file starts it anew.
bool openForWriting(cDataFile* df) {
    if (!df->isOpen()) df->rewrite();
    if (df->broken()) return false;
    clearSoftState(df, false);
    return true;
}

// White space up to and including the next line end; any other byte stays.
void skipToLineEnd(std::istream& in, bool anyByte) {
    std::streambuf* sb = in.rdbuf();
    for (;;) {
        int c = sb->sgetc();
        if (traits::eq_int_type(c, traits::eof())) return;
        sb->sbumpc();
        if (c == '\n') return;
        if (!anyByte && c != ' ' && c != '\t' && c != '\r' && c != '\v' && c != '\f') {
            sb->sungetc();
            return;
        }
    }
}

// A variable without a value becomes a scalar of its declared type (Numeric when none) to read.
bool giveReadTarget(cVar* v, int8_t fallbackType, int32_t* status, const char** nameOut) {
    if (v->data) return true;
    int32_t st = 0;
    const int8_t type = v->type > typeFile ? v->type : fallbackType;
    cVar* fresh = new cVar(varComputed, type, 0, nullptr, &st);
    if (!fresh || st != 0 || !fresh->data) {
        delete fresh;
        fail(status, nameOut, errMemory, v);
        return false;
    }
    v->moveFrom(fresh);
    delete fresh;
    return true;
}

uint32_t lengthOf(const cVar* v) { return v->rank == 0 ? 1 : v->dims[0]; }

// Every item present and defined, of rank maxRank or less; the largest length (at least 1).
bool checkTableItems(cExStack* stack, int32_t count, int8_t maxRank, uint32_t* rows, int32_t* status,
                     const char** nameOut) {
    *rows = 1;
    for (int32_t depth = count - 1; depth >= 0; --depth) {
        const cVar* v = stack->peekAt(depth);
        if (!v) { fail(status, nameOut, errStack, nullptr); return false; }
        if (!v->data) { fail(status, nameOut, errUndefined, v); return false; }
        if (v->rank > maxRank) { fail(status, nameOut, errDimension, v); return false; }
        if (v->rank >= 1 && v->dims[0] > *rows) *rows = v->dims[0];
    }
    return true;
}

// READTAB and WRITETAB: the text file of `f`, once its `count` items (up to `maxRank`) are checked
// and their row count is in *rows; null when the statement stops here.
cDataFile* tableFile(const cVar* f, cExStack* stack, int32_t count, int8_t maxRank, uint32_t* rows, int32_t* status,
                     const char** nameOut) {
    if (isStopping(*status)) return nullptr;
    cDataFile* df = dataFileOf(f, false, nullptr, status, nameOut);
    if (df && df->isBinary()) {
        fail(status, nameOut, errType, f);
        return nullptr;
    }
    return df && checkTableItems(stack, count, maxRank, rows, status, nameOut) ? df : nullptr;
}

}  // namespace

void cVar::bindDataFile(cExStack* stack, int binary, int32_t* status, const char** nameOut) {
    if (isStopping(*status)) {
        stack->popN(1);
        return;
    }
    const cVar* nameVar = stack->peek();
    if (!nameVar) fail(status, nameOut, errStack, nullptr);
    else if (!nameVar->data) fail(status, nameOut, errUndefined, nameVar);
    else if (nameVar->rank != 0) fail(status, nameOut, errDimension, nameVar);
    else if (nameVar->type != typeString) fail(status, nameOut, errType, nameVar);
    else {
        cDataFile* df = cDataFile::make(nameVar->data->stringValue(), binary);
        if (!df) {
            fail(status, nameOut, errMemory, this);
        } else {
            // The old data file goes first, so that its file is closed before the new one opens.
            releaseData();
            data = df;
            kind = varComputed;
            type = typeFile;
            rank = 0;
            flags |= varChanged;
        }
    }
    stack->popN(1);
}

void cVar::setDataDirectory(const cString& folder, int32_t* status) {
    if (isStopping(*status) || type != typeFile) return;
    if (auto* df = dynamic_cast<cDataFile*>(data)) df->setDirectory(folder);
}

void cVar::closeFile(int32_t* status, const char** nameOut) {
    if (isStopping(*status)) return;
    cDataFile* df = dataFileOf(this, false, nullptr, status, nameOut);
    // Data that could not be put on disk when the file closed is a failed write.
    if (df && !df->close()) fail(status, nameOut, errFileWrite, this);
}

void cVar::deleteFile(int32_t* status, const char** nameOut) {
    if (isStopping(*status)) return;
    if (cDataFile* df = dataFileOf(this, false, nullptr, status, nameOut)) {
        df->deleteFile();
        flags |= varChanged;
    }
}

double cVar::fileSize(int32_t* status, const char** nameOut) {
    return fileMeasure(this, &cDataFile::size, status, nameOut);
}

double cVar::filePosition(int32_t* status, const char** nameOut) {
    return fileMeasure(this, &cDataFile::position, status, nameOut);
}

bool cVar::fileAtEnd(int32_t* status, const char** nameOut) {
    if (isStopping(*status)) return false;
    cDataFile* df = dataFileOf(this, false, nullptr, status, nameOut);
    return df && atEndOfFile(df);
}

bool cVar::fileExists(int32_t* status, const char** nameOut) {
    if (isStopping(*status)) return false;
    cDataFile* df = dataFileOf(this, false, nullptr, status, nameOut);
    return df && df->exists();
}

void cVar::seekFile(cExStack* stack, int32_t* status, const char** nameOut) {
    if (isStopping(*status)) {
        stack->popN(1);
        return;
    }
    cDataFile* df = dataFileOf(this, false, nullptr, status, nameOut);
    const cVar* at = stack->peek();
    if (!df) {
    } else if (!at) {
        fail(status, nameOut, errStack, nullptr);
    } else if (!at->data) {
        fail(status, nameOut, errUndefined, at);
    } else if (at->rank != 0) {
        fail(status, nameOut, errDimension, at);
    } else if (at->type != typeNumeric) {
        fail(status, nameOut, errType, at);
    } else {
        const double position = at->data->realValue();
        // Negative and fractional positions (and NaN) name no byte of the file.
        if (!(position >= 0.0) || std::floor(position) != position) {
            fail(status, nameOut, errFilePosition, at);
        } else {
            df->open();
            if (df->broken()) {
                fail(status, nameOut, errFileOpen, this);
            } else {
                clearSoftState(df, false);
                df->seek(position);
            }
        }
    }
    stack->popN(1);
}

void cVar::readItems(cExStack* stack, int32_t count, int32_t* status, const char** nameOut) {
    if (isStopping(*status)) {
        stack->popN(count);
        return;
    }
    bool isText = false;
    cDataFile* df = dataFileOf(this, true, &isText, status, nameOut);
    if (df && !openForReading(df)) {
        fail(status, nameOut, errFileOpen, this);
        df = nullptr;
    }
    if (df || isText) {
        uint32_t textPosition = 0;
        bool ok = true;
        for (int32_t depth = count - 1; depth >= 0 && ok; --depth) {
            cVar* v = stack->peekAt(depth);
            if (!v) { fail(status, nameOut, errStack, nullptr); break; }
            if (!giveReadTarget(v, typeNumeric, status, nameOut)) break;
            if (isText) {
                v->data->readTextAt(v->dims, data, &textPosition);
                v->flags |= varChanged;
                continue;
            }
            clearSoftState(df, true);
            if (atEndOfFile(df)) { fail(status, nameOut, errEndOfFile, this); break; }
            v->data->readData(v->dims, df);
            v->flags |= varChanged;
            // A binary value cut short by the end of the file is damage, not the end.
            if (df->broken() || (df->isBinary() && df->stream().fail())) {
                fail(status, nameOut, errFileRead, this);
                ok = false;
            }
        }
        if (ok && df && !isStopping(*status) && !df->isBinary()) {
            clearSoftState(df, true);
            skipToLineEnd(df->stream(), false);
            if (df->broken()) fail(status, nameOut, errFileRead, this);
        }
    }
    stack->popN(count);
}

void cVar::readTable(cExStack* stack, int32_t count, int32_t* status, const char** nameOut) {
    uint32_t rows = 1;
    if (cDataFile* df = tableFile(this, stack, count, 2, &rows, status, nameOut)) {
        if (!openForReading(df)) fail(status, nameOut, errFileOpen, this);
        else {
            std::istream& in = df->stream();
            bool ok = true;
            for (uint32_t r = 0; r < rows && ok; ++r) {
                bool lineEnded = false;
                for (int32_t depth = count - 1; depth >= 0 && ok && !lineEnded; --depth) {
                    cVar* v = stack->peekAt(depth);
                    if (r >= lengthOf(v)) continue;
                    clearSoftState(df, true);
                    if (atEndOfFile(df)) { fail(status, nameOut, errEndOfFile, this); ok = false; break; }
                    v->flags |= varChanged;
                    cData* row = v->rank == 2 ? v->data->elementValue(r) : v->data;
                    const uint32_t first = v->rank == 2 ? 0 : (v->rank == 1 ? r : 0);
                    const uint32_t n = v->rank == 2 ? v->dims[1] : 1;
                    for (uint32_t c = 0; c < n && row; ++c) {
                        clearSoftState(df, true);
                        row->readDataAt(first + c, df);
                        // One byte after each element: a line end ends the row.
                        if (in.rdbuf()->sgetc() == '\n') {
                            in.rdbuf()->sbumpc();
                            lineEnded = true;
                            break;
                        }
                    }
                    if (df->broken()) { fail(status, nameOut, errFileRead, this); ok = false; }
                }
                if (ok && !lineEnded) {
                    clearSoftState(df, true);
                    skipToLineEnd(in, true);
                }
            }
        }
    }
    stack->popN(count);
}

void cVar::readLine(cExStack* stack, int32_t* status, const char** nameOut) {
    if (isStopping(*status)) {
        stack->popN(1);
        return;
    }
    cDataFile* df = dataFileOf(this, false, nullptr, status, nameOut);
    cVar* target = stack->peek();
    if (!df) {
    } else if (df->isBinary()) {
        fail(status, nameOut, errType, this);
    } else if (target && target->data && target->type != typeString) {
        fail(status, nameOut, errType, target);
    } else if (!openForReading(df)) {
        fail(status, nameOut, errFileOpen, this);
    } else if (atEndOfFile(df)) {
        fail(status, nameOut, errEndOfFile, this);
    } else {
        // Without a target the line is read into a scratch string and so skipped.
        int32_t st = 0;
        cVar scratch(varComputed, typeString, 0, nullptr, &st);
        cVar* into = target;
        if (!into) into = &scratch;
        else if (!into->data) into->type = typeString;
        if (!into->data && into == &scratch) fail(status, nameOut, errMemory, nullptr);
        else if (giveReadTarget(into, typeString, status, nameOut)) {
            into->data->readDataLine(into->dims, df);
            into->flags |= varChanged;
            if (df->broken()) fail(status, nameOut, errFileRead, this);
        }
    }
    stack->popN(1);
}

void cVar::writeItems(cExStack* stack, int32_t count, const cOutSettings& out, bool lineEnd, int32_t* status,
                      const char** nameOut) {
    if (isStopping(*status)) {
        stack->popN(count);
        return;
    }
    bool isText = false;
    cDataFile* df = dataFileOf(this, !lineEnd, &isText, status, nameOut);
    // A String variable takes WRITE only; WRITELN to one is refused like any other non-file.
    if (df && lineEnd && df->isBinary()) {
        fail(status, nameOut, errType, this);
        df = nullptr;
    }
    // Every item is checked before the file is touched, so that a statement that cannot be done
    // does not empty the file it would have rewritten.
    bool ok = df || isText;
    for (int32_t depth = count - 1; depth >= 0 && ok; --depth) {
        const cVar* v = stack->peekAt(depth);
        if (!v) { fail(status, nameOut, errStack, nullptr); ok = false; }
        else if (!v->data) { fail(status, nameOut, errUndefined, v); ok = false; }
    }
    if (ok && df && !openForWriting(df)) {
        fail(status, nameOut, errFileOpen, this);
        ok = false;
    }
    if (ok && isText) {
        int32_t st = 0;
        cVar scratch(varComputed, typeString, 0, nullptr, &st);
        if (!scratch.data) {
            fail(status, nameOut, errMemory, nullptr);
        } else {
            cString& text = data->stringValue();
            for (int32_t depth = count - 1; depth >= 0; --depth) {
                const cVar* v = stack->peekAt(depth);
                if (!v->data->hasStorage()) continue;
                scratch.data->stringValue().clear();
                v->data->writeTextTo(v->dims, scratch.data, out.precision, out.width, out.flags, out.zero);
                const cString& piece = scratch.data->stringValue();
                text.append(piece.data(), piece.length());
            }
            flags |= varChanged;
        }
    } else if (ok) {
        std::iostream& s = df->stream();
        if (!df->isBinary()) applyOutFormat(s, out.flags, out.precision);
        for (int32_t depth = count - 1; depth >= 0 && ok; --depth) {
            const cVar* v = stack->peekAt(depth);
            if (!v->data->hasStorage()) continue;
            v->data->writeData(v->dims, df, out.width, out.zero);
            if (s.bad()) { fail(status, nameOut, errFileWrite, this); ok = false; }
        }
        if (ok && lineEnd) {
            s.put('\n');
            if (s.bad()) fail(status, nameOut, errFileWrite, this);
        }
    }
    stack->popN(count);
}

void cVar::writeTable(cExStack* stack, int32_t count, const cOutSettings& out, int32_t* status,
                      const char** nameOut) {
    uint32_t rows = 1;
    if (cDataFile* df = tableFile(this, stack, count, 1, &rows, status, nameOut)) {
        if (!openForWriting(df)) {
            fail(status, nameOut, errFileOpen, this);
        } else {
            std::iostream& s = df->stream();
            applyOutFormat(s, out.flags, out.precision);
            for (uint32_t j = 0; j < rows; ++j) {
                for (int32_t depth = count - 1; depth >= 0; --depth) {
                    const cVar* v = stack->peekAt(depth);
                    if (j < lengthOf(v) && v->data->hasStorage()) v->data->writeDataAt(j, df, out.width, out.zero);
                }
                s.put('\n');
                if (s.bad()) {
                    fail(status, nameOut, errFileWrite, this);
                    break;
                }
            }
        }
    }
    stack->popN(count);
}
