/*
 * Opens regular files through one gate, openOutsideFile, and reads them whole. The gate opens
 * first and then checks the descriptor, so the file that was checked is the one that gets read.
 * The readers build on it and close the descriptor it returns. openProblem stands apart: it only
 * asks whether an open succeeds, so a directory that opens gives no problem there.
 */
#include "platform/outsideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

int openOutsideFile(const std::string& path, outsideFile* why, bool update) {
    outsideFile dummy;
    // The reason is always written, so a caller that passes no pointer gets a throwaway to write
    // into.
    outsideFile& reason = why ? *why : dummy;
    reason = outsideFile::cannotOpen;
    if (path.empty()) return -1;
    int fd;
    // O_NONBLOCK keeps the open of a FIFO from waiting for its other end; a signal during the open
    // only means another try.
    do fd = ::open(path.c_str(), (update ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) reason = outsideFile::notRegular;
    else if (!update && st.st_size > maxOutsideFileBytes) reason = outsideFile::tooLarge;
    else reason = outsideFile::ok;
    if (reason == outsideFile::ok) {
        // Non-blocking mode served the open alone; callers get a descriptor with the ordinary
        // blocking flags.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) reason = outsideFile::cannotOpen;
    }
    if (reason != outsideFile::ok) {
        ::close(fd);
        return -1;
    }
    return fd;
}

outsideFile readOutsideFile(const std::string& path, std::string& out) {
    outsideFile why;
    const int fd = openOutsideFile(path, &why);
    if (fd < 0) return why;
    struct stat st;
    std::string data;
    // The size is only a hint for the first allocation; the loop reads until the end of the file,
    // whatever its size was here.
    if (::fstat(fd, &st) == 0) data.reserve(size_t(st.st_size));
    char buffer[65536];
    why = outsideFile::ok;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = outsideFile::readFailed;
            break;
        }
        if (n == 0) break;
        // A file that grows while it is read stops at the limit too.
        if (data.size() + size_t(n) > size_t(maxOutsideFileBytes)) {
            why = outsideFile::tooLarge;
            break;
        }
        data.append(buffer, size_t(n));
    }
    ::close(fd);
    if (why == outsideFile::ok) out = std::move(data);
    return why;
}

bool readWholeFile(const std::string& path, std::string& out) { return readOutsideFile(path, out) == outsideFile::ok; }

bool canReadOutsideFile(const std::string& path) {
    const int fd = openOutsideFile(path);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

const char* outsideFileReason(outsideFile why) {
    switch (why) {
        case outsideFile::ok: return "";
        case outsideFile::notRegular: return "not a regular file";
        // The text repeats maxOutsideFileBytes (1 << 28 = 268435456 bytes) and must change with
        // it.
        case outsideFile::tooLarge: return "larger than 256 MB";
        case outsideFile::readFailed: return "read error";
        case outsideFile::cannotOpen: break;
    }
    return "cannot be opened";
}

std::string openProblem(const std::string& path) {
    if (path.empty()) return {};
    int fd;
    do fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    // errno is saved at once, before a later library call can overwrite it.
    const int error = errno;
    if (error == ENOENT) return {};
    std::string text = std::strerror(error);
    if (!text.empty()) text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}
