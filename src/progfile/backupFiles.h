// The backup protocol of every file a program window writes: the previous version is kept
// under the backup name, the version before it under a temporary name, and a failed write puts
// both back. The new content is written beside the file and renamed over it once it is whole
// and on disk, so the file's name always holds the old version or the new one, never a part.
#pragma once
#include <cstdint>
#include <string>

struct cBackupNames {
    std::string file;     // F, the file written
    std::string backup;   // K
    std::string temp;     // T
    std::string written;  // W, where the new content is written before it replaces F
};

// Program and module files: F without its extension plus ".cbk" and ".$$$".
cBackupNames programBackupNames(const std::string& path);
// The other members of the family: the base name followed by "~" and the extension, and ".$$$".
cBackupNames familyBackupNames(const std::string& path);

// Step 1: T and W deleted, K renamed to T, F linked (or copied) to K; F stays in place. Missing
// files are no error. False (with everything put back) when a step fails. The writer then
// writes W, never F.
bool beginBackup(const cBackupNames& n);
// Steps 3 and 4: on success W is flushed to disk and renamed over F, and T is deleted; on
// failure (or when that rename fails) W is deleted, F is left as it was, K's copy of F is
// deleted and T renamed back to K. False when the new content did not replace F.
bool finishBackup(const cBackupNames& n, bool written);

// What an interrupted save left beside F: W is deleted; T goes back to K when K is missing or is
// only F's second name (the save stopped before F was replaced), else T is deleted. Other files
// are left alone.
void removeSaveLeftovers(const cBackupNames& n);

// A file's identity and last change as the file system tells them: known is false when the
// file cannot be looked at (it is missing).
struct cFileStamp {
    bool known = false;
    uint64_t device = 0, inode = 0;
    int64_t seconds = 0, nanoseconds = 0, size = 0;
    bool operator==(const cFileStamp&) const = default;
};
cFileStamp fileStamp(const std::string& path);

// File services on stored paths ("\" read as "/", the drive dropped).
bool fileExists(const std::string& path);
bool removeFile(const std::string& path);
// Moves `from` onto `to`, replacing it.
bool moveFile(const std::string& from, const std::string& to);
bool copyFile(const std::string& from, const std::string& to);
