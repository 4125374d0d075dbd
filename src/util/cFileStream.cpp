/*
 * Wraps one C stdio file behind the inherited status word. open picks the stdio mode and resets
 * the status, after which a failing call sets the status and later reads and writes do nothing.
 * Typed values and strings go through shared helpers that end in read and write, so a caller can
 * run a whole sequence and test once, for a writer after close.
 */
#include "util/cFileStream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/outsideFile.h"

cFileStream::~cFileStream() {
    if (file_) std::fclose(file_);
}

cFileStream& cFileStream::open(const char* name, char mode) {
    // The result of this close is dropped, because the status is cleared just below; a writer that
    // needs to know whether its data arrived calls close() first.
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    status_ = 0;
    textRead_ = false;
    const char* cmode = nullptr;
    switch (mode) {
        case 'r': cmode = "rb"; break;
        case 's': cmode = "w"; break;
        case 't': cmode = "r"; textRead_ = true; break;
        // Unlike 'w', this neither creates a missing file nor empties an existing one.
        case 'u': cmode = "r+b"; break;
        case 'w': cmode = "wb"; break;
        default: break;
    }
    if (!cmode || !name || !*name) { status_ = 1; return *this; }
    if (mode == 'r' || mode == 't' || mode == 'u') {
        // Files to read are taken only when they are regular and of a sane size: a FIFO or a
        // device named by a document or the ini must not hang or flood the program.
        const int fd = openOutsideFile(name, nullptr, mode == 'u');
        file_ = fd < 0 ? nullptr : ::fdopen(fd, cmode);
        // After a successful fdopen the descriptor belongs to the FILE and fclose closes it; after
        // a failed one it is still ours to close.
        if (fd >= 0 && !file_) ::close(fd);
    } else {
        file_ = std::fopen(name, cmode);
    }
    if (!file_) status_ = 1;
    return *this;
}

bool cFileStream::close() {
    if (file_) {
        // Buffered bytes may reach the disk only here, so a full disk can first show up as a
        // failed fclose.
        if (std::fclose(file_) != 0) status_ = 1;
        file_ = nullptr;
    }
    return status_ == 0;
}

cFileStream& cFileStream::write(const void* bytes, size_t n) {
    if (status_ != 0 || n == 0) return *this;
    // The n bytes go as one item, so a partial write returns 0 and counts as failure.
    if (!file_ || std::fwrite(bytes, n, 1, file_) != 1) status_ = 1;
    return *this;
}

// Text reads hand back LF for a CR LF pair; a lone CR passes unchanged.
bool cFileStream::readTextBytes(uint8_t* out, size_t n) {
    // n counts the bytes handed out, not those consumed: asking for 3 from a, CR, LF, b takes four
    // and gives a, LF, b. A CR followed by CR LF gives CR, LF, since the second CR is pushed back
    // and examined again.
    for (size_t i = 0; i < n; ++i) {
        int c = std::getc(file_);
        if (c == EOF) return false;
        if (c == '\r') {
            int next = std::getc(file_);
            if (next == '\n') c = '\n';
            else if (next != EOF) std::ungetc(next, file_);
        }
        out[i] = uint8_t(c);
    }
    return true;
}

cFileStream& cFileStream::read(void* bytes, size_t n) {
    if (status_ != 0 || n == 0) return *this;
    if (!file_) { status_ = 1; return *this; }
    bool ok = textRead_ ? readTextBytes(static_cast<uint8_t*>(bytes), n)
                        : std::fread(bytes, n, 1, file_) == 1;
    if (!ok) status_ = 1;
    return *this;
}

cFileStream& cFileStream::readByte(uint8_t& b) { return getU8(*this, b); }

cFileStream& cFileStream::readChar(char& c) {
    uint8_t b = 0;
    getU8(*this, b);
    // On failure the caller's character keeps its old value.
    if (status_ == 0) c = char(b);
    return *this;
}

cFileStream& cFileStream::writeString(const cString& s) {
    streamDetail::writeStringForm(*this, s.data(), s.length());
    return *this;
}

cFileStream& cFileStream::writeCString(const char* p) {
    streamDetail::writeStringForm(*this, p ? p : "", p ? std::strlen(p) : 0);
    return *this;
}

cFileStream& cFileStream::readString(cString& s) {
    streamDetail::readStringForm(*this, s);
    return *this;
}

int64_t cFileStream::tell() {
    long at = file_ ? std::ftell(file_) : -1L;
    if (at < 0) status_ = 1;
    return at;
}

int64_t cFileStream::remaining() {
    struct stat st;
    if (!file_ || fstat(fileno(file_), &st) != 0 || !S_ISREG(st.st_mode)) return INT64_MAX;
    const long at = std::ftell(file_);
    // An unknown position, or one past the end, leaves nothing to read.
    return at < 0 || at > st.st_size ? 0 : int64_t(st.st_size) - at;
}

bool cFileStream::seek(int64_t offset) {
    if (!file_ || offset < 0 || std::fseek(file_, long(offset), SEEK_SET) != 0) {
        status_ = 1;
        return false;
    }
    return true;
}
