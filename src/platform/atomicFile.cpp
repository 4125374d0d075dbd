/*
 * Writes the bytes to a sibling file named with the process id and renames it over the target only
 * after write, flush and close have succeeded; on failure the temporary file is removed.
 */
#include "platform/atomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    std::string temp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write stored nothing and is retried; a short one advances `done`.
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) ok = false;
        else done += size_t(put);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}
