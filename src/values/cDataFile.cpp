/*
 * Keeps a data file's name, folder and open state in step with one buffer and the stream over it.
 * The path is put together from folder and name at each use, so a new name counts from the next
 * open on. Opening goes through openWith, which records failure in the stream's state and not in a
 * return value; callers therefore look at failed() or broken() afterwards. Transfers use stream_,
 * while size and position ask buf_ directly. Closing wipes the stream's state, so errors must be
 * read before it.
 */
#include "values/cDataFile.h"

#include "platform/byteOrder.h"

#include <cmath>
#include <locale>

cDataFile::cDataFile(const cString& name, int binary)
    : flags_(binary ? binaryBit : 0), name_(name), stream_(&buf_) {
    // The classic locale keeps the point as decimal sign and leaves out digit grouping, whatever
    // the program's global locale is.
    stream_.imbue(std::locale::classic());
}

cDataFile* cDataFile::make(const cString& name, int binary) { return new cDataFile(name, binary); }

cDataFile::~cDataFile() { close(); }

// The folder and the binary bit survive, so the value can take a new name and be opened again.
void cDataFile::release(const uint32_t*) {
    close();
    name_.clear();
}

std::string cDataFile::path() const { return dataFilePath(directory_.str(), name_.str()); }

bool cDataFile::exists() const {
    if (name_.isNull()) return false;
    return regularFileExists(resolveExistingPath(path()));
}

// The open bit is set even when both attempts fail: open() then does not try again, and the
// failure stays visible until close().
void cDataFile::openWith(cDataFileBuf::openMode first) {
    stream_.clear();
    const bool text = !isBinary();
    std::string p = first == cDataFileBuf::readWriteCreate ? resolveExistingPath(path()) : path();
    // An empty name names no file (the folder itself would otherwise be tried).
    bool ok = !name_.isNull() &&
              (buf_.open(p, first, text) || buf_.open(p, cDataFileBuf::readOnly, text));
    // The bad bit makes broken() true; the fail bit alone would look like a number that could not
    // be read.
    if (!ok) stream_.setstate(std::ios_base::failbit | std::ios_base::badbit);
    flags_ |= openBit;
}

void cDataFile::open() {
    if (isOpen()) return;
    openWith(cDataFileBuf::readWriteCreate);
}

bool cDataFile::close() {
    if (!isOpen()) return true;
    const bool ok = buf_.close();
    stream_.clear();
    flags_ &= static_cast<uint8_t>(~openBit);
    return ok;
}

void cDataFile::rewrite() {
    close();
    openWith(cDataFileBuf::readWriteTruncate);
}

void cDataFile::deleteFile() {
    close();
    if (!name_.isNull()) removeFileAt(resolveExistingPath(path()));
    name_.clear();
}

double cDataFile::size() {
    const bool wasOpen = isOpen();
    if (!wasOpen) open();
    double result = 0.0;
    if (!failed()) {
        int64_t n = buf_.fileSize();
        if (n > 0) result = static_cast<double>(n);
    }
    if (!wasOpen) close();
    return result;
}

double cDataFile::position() {
    if (!isOpen()) return 0.0;
    auto p = buf_.pubseekoff(0, std::ios_base::cur, std::ios_base::in | std::ios_base::out);
    return p < 0 ? 0.0 : static_cast<double>(static_cast<std::streamoff>(p));
}

// Moves to the end first, then back if the position lies inside. In a 10-byte file 3.7 goes to
// byte 3, while 10, -1 and NaN stay at 10.
void cDataFile::seek(double position) {
    const auto both = std::ios_base::in | std::ios_base::out;
    stream_.clear(stream_.rdstate() & ~std::ios_base::eofbit);
    auto end = buf_.pubseekoff(0, std::ios_base::end, both);
    if (end < 0) return;
    double e = static_cast<double>(static_cast<std::streamoff>(end));
    // NaN and positions at or past the end stay at the end.
    if (!(position >= 0.0) || !(e > position)) return;
    buf_.pubseekpos(static_cast<std::streamoff>(std::trunc(position)), both);
}

bool cDataFile::canRead(uint64_t bytes) {
    const auto both = std::ios_base::in | std::ios_base::out;
    const int64_t size = buf_.fileSize();
    const auto at = buf_.pubseekoff(0, std::ios_base::cur, both);
    if (size >= 0 && at >= 0 && static_cast<uint64_t>(size - static_cast<std::streamoff>(at)) >= bytes) return true;
    // With 20 bytes, position 8 and 16 asked for, only 12 remain: failed() and atEnd() become
    // true, broken() is not set.
    stream_.setstate(std::ios_base::failbit | std::ios_base::eofbit);
    return false;
}

void cDataFile::writeDoubles(const double* v, size_t n) {
    le::encodeF64Block(v, n, [&](const uint8_t* b, size_t k) {
        stream_.write(reinterpret_cast<const char*>(b), std::streamsize(k));
        return bool(stream_);
    });
}

bool cDataFile::readDoubles(double* v, size_t n) {
    const size_t got = le::decodeF64Block(v, n, [&](uint8_t* b, size_t k) -> size_t {
        stream_.read(reinterpret_cast<char*>(b), std::streamsize(k));
        return size_t(stream_.gcount());
    });
    return got == n;
}
