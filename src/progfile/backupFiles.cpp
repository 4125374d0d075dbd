// The backup protocol and the file operations it is made of, each step checked.
#include "progfile/backupFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/paths.h"

namespace {
std::string withoutExtension(const std::string& path) {
    pathParts p = splitPath(path);
    return p.drive + p.directory + p.name;
}
}  // namespace

cBackupNames programBackupNames(const std::string& path) {
    std::string base = withoutExtension(path);
    return {path, base + ".cbk", base + ".$$$", path + ".part"};
}

cBackupNames familyBackupNames(const std::string& path) {
    pathParts p = splitPath(path);
    std::string base = p.drive + p.directory + p.name;
    return {path, base + "~" + p.extension, base + ".$$$", path + ".part"};
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(nativePath(path).c_str(), &st) == 0;
}

bool removeFile(const std::string& path) {
    if (!fileExists(path)) return true;
    return std::remove(nativePath(path).c_str()) == 0;
}

bool moveFile(const std::string& from, const std::string& to) {
    return std::rename(nativePath(from).c_str(), nativePath(to).c_str()) == 0;
}

bool copyFile(const std::string& from, const std::string& to) {
    std::FILE* in = std::fopen(nativePath(from).c_str(), "rb");
    if (!in) return false;
    std::FILE* out = std::fopen(nativePath(to).c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        size_t n = std::fread(buffer, 1, sizeof buffer, in);
        if (n > 0 && std::fwrite(buffer, 1, n, out) != n) {
            ok = false;
            break;
        }
        if (n < sizeof buffer) {
            ok = !std::ferror(in);
            break;
        }
    }
    std::fclose(in);
    if (std::fclose(out) != 0) ok = false;
    if (!ok) std::remove(nativePath(to).c_str());
    return ok;
}

bool beginBackup(const cBackupNames& n) {
    if (!removeFile(n.temp) || !removeFile(n.written)) return false;
    const bool hadBackup = fileExists(n.backup);
    if (hadBackup && !moveFile(n.backup, n.temp)) return false;
    // A second name for F's file is its backup at no cost; a copy where links are not possible.
    if (fileExists(n.file) && ::link(nativePath(n.file).c_str(), nativePath(n.backup).c_str()) != 0 &&
        !copyFile(n.file, n.backup)) {
        if (hadBackup) moveFile(n.temp, n.backup);
        return false;
    }
    return true;
}

namespace {
// The written file's bytes on disk before it takes F's name, and the rename on disk after.
bool flushToDisk(const std::string& path) {
    const int fd = ::open(nativePath(path).c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

void flushFolder(const std::string& path) {
    const pathParts p = splitPath(nativePath(path));
    const int fd = ::open(p.directory.empty() ? "." : p.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

bool finishBackup(const cBackupNames& n, bool written) {
    if (written && flushToDisk(n.written) && moveFile(n.written, n.file)) {
        flushFolder(n.file);
        return removeFile(n.temp);
    }
    // F is as it was; K held its second name (or nothing, on a first save).
    removeFile(n.written);
    removeFile(n.backup);
    if (fileExists(n.temp)) moveFile(n.temp, n.backup);
    return false;
}
cFileStamp fileStamp(const std::string& path) {
    cFileStamp stamp;
    struct stat st {};
    if (::stat(nativePath(path).c_str(), &st) != 0) return stamp;
    stamp.known = true;
    stamp.device = uint64_t(st.st_dev);
    stamp.inode = uint64_t(st.st_ino);
    stamp.seconds = int64_t(st.st_mtim.tv_sec);
    stamp.nanoseconds = int64_t(st.st_mtim.tv_nsec);
    stamp.size = int64_t(st.st_size);
    return stamp;
}

void removeSaveLeftovers(const cBackupNames& n) {
    removeFile(n.written);
    if (!fileExists(n.temp)) return;
    const cFileStamp file = fileStamp(n.file), backup = fileStamp(n.backup);
    // K as a second name of F was made by the save that stopped: the backup before it is T.
    const bool backupIsFile = file.known && backup.known && file.device == backup.device && file.inode == backup.inode;
    if (backupIsFile) removeFile(n.backup);
    if (!backup.known || backupIsFile) moveFile(n.temp, n.backup);
    else removeFile(n.temp);
}
