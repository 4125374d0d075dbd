// The backup protocol and the file operations it is made of, each step checked.
#include "program/backupFiles.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/paths.h"

namespace {
std::string withoutExtension(const std::string& path) {
    pathParts p = splitPath(path);
    return p.drive + p.directory + p.name;
}
}  // namespace

cBackupNames programBackupNames(const std::string& path) {
    // "/w/p.cav" gives the backup "/w/p.cbk" and the temporary "/w/p.$$$".
    std::string base = withoutExtension(path);
    return {path, base + ".cbk", base + ".$$$"};
}

cBackupNames familyBackupNames(const std::string& path) {
    pathParts p = splitPath(path);
    std::string base = p.drive + p.directory + p.name;
    // Here the extension is kept: "/w/p.txt" is backed up as "/w/p~.txt".
    return {path, base + "~" + p.extension, base + ".$$$"};
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(nativePath(path).c_str(), &st) == 0;
}

bool removeFile(const std::string& path) {
    // A file that is already absent counts as removed, so the backup steps can call this without
    // checking first.
    if (!fileExists(path)) return true;
    return std::remove(nativePath(path).c_str()) == 0;
}

bool moveFile(const std::string& from, const std::string& to) {
    // rename replaces an existing target and cannot cross file systems, so the order of the moves
    // below matters.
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
        // A short read means the end or an error, and ferror tells them apart. A file of exactly
        // 65536 bytes ends on a second read of 0 bytes.
        if (n < sizeof buffer) {
            ok = !std::ferror(in);
            break;
        }
    }
    std::fclose(in);
    // Buffered data may fail to reach the disk only at fclose, so its result counts; a partial
    // copy is then deleted.
    if (std::fclose(out) != 0) ok = false;
    if (!ok) std::remove(nativePath(to).c_str());
    return ok;
}

// Call this before writing n.file and finishBackup afterwards. The old backup is parked in temp
// and the current file becomes the backup; if that second move fails, the parked backup is put
// back.
bool beginBackup(const cBackupNames& n) {
    if (!removeFile(n.temp)) return false;
    const bool hadBackup = fileExists(n.backup);
    if (hadBackup && !moveFile(n.backup, n.temp)) return false;
    if (fileExists(n.file) && !moveFile(n.file, n.backup)) {
        if (hadBackup) moveFile(n.temp, n.backup);
        return false;
    }
    return true;
}

bool finishBackup(const cBackupNames& n, bool written) {
    // After success the previous file stays as the backup, and the older one parked in temp is
    // dropped.
    if (written) return removeFile(n.temp);
    bool ok = removeFile(n.file);
    // The backup must return to n.file before temp takes its name, or the rename would overwrite
    // the last good copy. Each move stands before "&& ok" so that it is tried even after an
    // earlier failure.
    if (fileExists(n.backup)) ok = moveFile(n.backup, n.file) && ok;
    if (fileExists(n.temp)) ok = moveFile(n.temp, n.backup) && ok;
    return ok;
}
