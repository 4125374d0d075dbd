/*
 * Implements a stream buffer over a file descriptor, then helpers that turn stored names into
 * usable paths. One block of memory serves reading and writing in turn, so a switch must first
 * flush the pending bytes or save the read position. The position lives in one of three places:
 * the put area while writing_ is set, the get area while eback() is non-null, and pos_ otherwise.
 * Reads and writes pass explicit offsets, so the descriptor's own file offset plays no part. In
 * text mode, reading drops the CR of each CR LF pair, while writing changes nothing.
 */
#include "platform/dataFileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <new>

cDataFileBuf::cDataFileBuf() = default;

cDataFileBuf::~cDataFileBuf() {
    close();
    delete[] buf_;
}

bool cDataFileBuf::open(const std::string& path, openMode mode, bool text) {
    close();
    if (!buf_) {
        buf_ = new (std::nothrow) char[bufferSize];
        if (!buf_) return false;
    }
    // Opened without blocking, and read only from a regular file: a FIFO or a device could hang
    // the run in the open or feed it without end. Writes may go to a device.
    int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    // Both writing modes open for reading too, so one buffer can read back what it wrote; only the
    // truncating mode discards existing contents.
    switch (mode) {
        case readWriteCreate: flags |= O_RDWR | O_CREAT; break;
        case readWriteTruncate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
        case readOnly: flags |= O_RDONLY; break;
    }
    do fd_ = ::open(path.c_str(), flags, 0666);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) return false;
    struct stat st;
    // The checks use the descriptor, so they judge the file actually opened even if the path
    // changes meanwhile. O_NONBLOCK is then cleared so that later reads and writes wait normally.
    if (fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode) || (mode == readOnly && !S_ISREG(st.st_mode)) ||
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    text_ = text;
    writable_ = mode != readOnly;
    pos_ = 0;
    bufStart_ = 0;
    rawLen_ = 0;
    writing_ = false;
    setg(nullptr, nullptr, nullptr);
    setp(nullptr, nullptr);
    return true;
}

bool cDataFileBuf::close() {
    if (fd_ < 0) return true;
    // Pending bytes must go out while the descriptor is still open. The descriptor is closed even
    // if that fails, and the result reports either failure.
    bool ok = flushWrites();
    dropReadArea();
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    return ok;
}

// Positions count raw file bytes, dropped CRs included: with bufStart_ 4096 and gptr() 10 bytes
// into the buffer, the result is 4106.
int64_t cDataFileBuf::logicalPosition() const {
    if (writing_) return bufStart_ + (pptr() - pbase());
    if (eback()) return bufStart_ + (gptr() - buf_);
    return pos_;
}

void cDataFileBuf::dropReadArea() {
    if (eback()) {
        // Saved before the get area goes, because logicalPosition() falls back to pos_ once
        // eback() is null.
        pos_ = bufStart_ + (gptr() - buf_);
        setg(nullptr, nullptr, nullptr);
        rawLen_ = 0;
    }
}

bool cDataFileBuf::flushWrites() {
    if (!writing_) return true;
    const char* p = pbase();
    size_t n = static_cast<size_t>(pptr() - pbase());
    int64_t at = bufStart_;
    bool ok = true;
    // pwrite may take fewer bytes than asked, so the loop carries on from where it stopped; an
    // interrupted call is simply repeated.
    while (n > 0) {
        ssize_t w = ::pwrite(fd_, p, n, at);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) { ok = false; break; }
        p += w;
        n -= static_cast<size_t>(w);
        at += w;
    }
    // On failure the position still moves past what the caller wrote, as a C stream's would.
    pos_ = bufStart_ + (pptr() - pbase());
    writing_ = false;
    setp(nullptr, nullptr);
    return ok;
}

bool cDataFileBuf::fill(int64_t at) {
    bufStart_ = at;
    ssize_t r;
    do r = ::pread(fd_, buf_, bufferSize, at);
    while (r < 0 && errno == EINTR);
    // End of file and a read error look the same to callers: nothing buffered, and false.
    rawLen_ = r > 0 ? r : 0;
    return rawLen_ > 0;
}

// Text mode exposes the raw buffer in segments that stop before a CR LF. For "ab\r\ncd" the first
// segment is "ab"; the next call finds the CR at offset 2, moves to 3 and exposes "\ncd".
cDataFileBuf::int_type cDataFileBuf::underflow() {
    if (fd_ < 0) return traits_type::eof();
    if (gptr() && gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // Flushing comes first because fill() overwrites the same memory; it also leaves the current
    // position in pos_.
    if (writing_ && !flushWrites()) return traits_type::eof();
    int64_t pos = logicalPosition();
    for (;;) {
        if (!eback() || pos < bufStart_ || pos >= bufStart_ + rawLen_) {
            setg(nullptr, nullptr, nullptr);
            if (!fill(pos)) {
                pos_ = pos;
                rawLen_ = 0;
                return traits_type::eof();
            }
            // An empty but non-null get area marks the buffer as loaded, which the range test
            // above relies on.
            setg(buf_, buf_, buf_);
        }
        int64_t i = pos - bufStart_;
        if (text_ && buf_[i] == '\r') {
            if (i + 1 < rawLen_) {
                if (buf_[i + 1] == '\n') { ++pos; continue; }
            } else if (i > 0) {
                // A CR at the end of the buffer: look at what follows it in the file.
                setg(nullptr, nullptr, nullptr);
                // The refill starts at the CR itself, putting it at index 0. Requiring i > 0 stops
                // a CR that ends the file from causing endless refills.
                continue;
            }
            // else: a lone CR (or the file's last byte) passes as it is
        }
        int64_t j = i + 1;
        if (text_) {
            while (j < rawLen_) {
                // A CR in the last buffered byte also ends the segment, as its successor is not
                // known yet. One followed by another byte stays in, so "a\rb" passes whole.
                if (buf_[j] == '\r' && (j + 1 == rawLen_ || buf_[j + 1] == '\n')) break;
                ++j;
            }
        } else {
            j = rawLen_;
        }
        setg(buf_, buf_ + i, buf_ + j);
        return traits_type::to_int_type(buf_[i]);
    }
}

// Putting back the byte just read when it is no longer in the get area (it ended the previous
// buffer): step back one file byte and read from there. A CR dropped before an LF never precedes
// any other byte, so the byte before the position is the one read last.
cDataFileBuf::int_type cDataFileBuf::pbackfail(int_type c) {
    if (fd_ < 0) return traits_type::eof();
    if (writing_ && !flushWrites()) return traits_type::eof();
    const int64_t pos = logicalPosition();
    if (pos <= 0) return traits_type::eof();
    // With no get area, underflow() takes its position from pos_ and reads the file afresh one
    // byte back.
    setg(nullptr, nullptr, nullptr);
    rawLen_ = 0;
    pos_ = pos - 1;
    const int_type got = underflow();
    if (traits_type::eq_int_type(got, traits_type::eof())) return got;
    if (!traits_type::eq_int_type(c, traits_type::eof()) && !traits_type::eq_int_type(c, got)) return traits_type::eof();
    return got;
}

cDataFileBuf::int_type cDataFileBuf::overflow(int_type c) {
    if (fd_ < 0 || !writable_) return traits_type::eof();
    if (writing_ && pptr() == epptr() && !flushWrites()) return traits_type::eof();
    if (!writing_) {
        // Saves the read position in pos_, so writing begins exactly where reading stopped. After
        // a flush, pos_ is already the end of the written bytes.
        dropReadArea();
        bufStart_ = pos_;
        setp(buf_, buf_ + bufferSize);
        writing_ = true;
    }
    // Called with eof, this only prepares the put area and stores nothing; xsputn() uses it that
    // way.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize cDataFileBuf::xsputn(const char* s, std::streamsize n) {
    std::streamsize done = 0;
    while (done < n) {
        if (!writing_ && traits_type::eq_int_type(overflow(traits_type::eof()), traits_type::eof())) break;
        if (pptr() == epptr()) {
            // A flush ends write mode, so the next pass reopens an empty put area through
            // overflow().
            if (!flushWrites()) break;
            continue;
        }
        std::streamsize k = std::min<std::streamsize>(epptr() - pptr(), n - done);
        std::memcpy(pptr(), s + done, static_cast<size_t>(k));
        pbump(static_cast<int>(k));
        done += k;
    }
    return done;
}

// Hands pending bytes to the system but does not force them to disk. Buffered read data is left
// alone.
int cDataFileBuf::sync() {
    if (fd_ < 0) return 0;
    return flushWrites() ? 0 : -1;
}

int64_t cDataFileBuf::fileSize() {
    if (fd_ < 0) return -1;
    if (writing_) {
        int64_t pos = logicalPosition();
        // fstat cannot see bytes still in the put area, and they may extend the file.
        if (!flushWrites()) return -1;
        pos_ = pos;
    }
    struct stat st;
    if (fstat(fd_, &st) != 0) return -1;
    return st.st_size;
}

cDataFileBuf::pos_type cDataFileBuf::seekoff(off_type off, std::ios_base::seekdir dir,
                                             std::ios_base::openmode) {
    if (fd_ < 0) return pos_type(off_type(-1));
    int64_t cur = logicalPosition();
    // A plain position query returns early, so asking for it neither flushes nor discards the
    // buffer.
    if (dir == std::ios_base::cur && off == 0) return pos_type(cur);
    int64_t base = 0;
    if (dir == std::ios_base::cur) base = cur;
    else if (dir == std::ios_base::end) {
        int64_t size = fileSize();
        if (size < 0) return pos_type(off_type(-1));
        base = size;
    }
    int64_t target = base + off;
    // Only targets before the start are refused. Past the end is allowed: a read there gets eof,
    // and a write leaves a gap that reads as zeros.
    if (target < 0) return pos_type(off_type(-1));
    if (writing_ && !flushWrites()) return pos_type(off_type(-1));
    if (eback() && target >= bufStart_ && target < bufStart_ + rawLen_) {
        // Stay inside the buffered bytes; the next read finds the segment again.
        setg(buf_, buf_ + (target - bufStart_), buf_ + (target - bufStart_));
        return pos_type(target);
    }
    dropReadArea();
    pos_ = target;
    return pos_type(target);
}

cDataFileBuf::pos_type cDataFileBuf::seekpos(pos_type pos, std::ios_base::openmode which) {
    return seekoff(off_type(pos), std::ios_base::beg, which);
}

// Makes a stored name usable here: "C:\DATA\x.dat" becomes "/DATA/x.dat" and ignores the folder,
// while "C:x.dat" with folder "d" becomes "d/x.dat".
std::string dataFilePath(const std::string& folder, const std::string& name) {
    std::string n = name;
    for (char& c : n)
        if (c == '\\') c = '/';
    // A leading drive ("C:") means nothing here.
    if (n.size() >= 2 && n[1] == ':' && ((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= 'a' && n[0] <= 'z')))
        n.erase(0, 2);
    if (!n.empty() && n[0] == '/') return n;
    if (folder.empty()) return n;
    std::string f = folder;
    for (char& c : f)
        if (c == '\\') c = '/';
    if (f.size() >= 2 && f[1] == ':') f.erase(0, 2);
    if (f.empty()) return n;
    if (f.back() != '/') f += '/';
    return f + n;
}

// stat follows symbolic links, so a link to a regular file counts.
bool regularFileExists(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An exact match wins; otherwise the last component is looked up ignoring case. "data/ABC.txt"
// finds "data/abc.Txt", but the directory part must already match exactly.
std::string resolveExistingPath(const std::string& path) {
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) == 0) return path;
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    if (leaf.empty()) return path;
    DIR* d = opendir(dir.c_str());
    if (!d) return path;
    // Folds ASCII letters only, so the result does not depend on the locale.
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    std::string found;
    int matches = 0;
    while (dirent* e = readdir(d)) {
        const char* s = e->d_name;
        size_t n = std::strlen(s);
        if (n != leaf.size()) continue;
        bool same = true;
        for (size_t i = 0; i < n && same; ++i)
            same = lower(static_cast<unsigned char>(s[i])) == lower(static_cast<unsigned char>(leaf[i]));
        if (same) { found = s; ++matches; }
    }
    closedir(d);
    // With no match, or several differing only in case, the path comes back unchanged instead of
    // picking one arbitrarily.
    if (matches != 1) return path;
    return slash == std::string::npos ? found : path.substr(0, slash + 1) + found;
}

// Removes a symbolic link itself, not its target; a missing file gives false.
bool removeFileAt(const std::string& path) {
    return !path.empty() && ::unlink(path.c_str()) == 0;
}
