// The backup protocol of every file a program window writes: the previous version moves to the
// backup name, the version before it to a temporary name, and a failed write puts both back.
#pragma once
#include <string>

struct cBackupNames {
    std::string file;     // F, the file written
    std::string backup;   // K
    std::string temp;     // T
};

// Program and module files: F without its extension plus ".cbk" and ".$$$".
cBackupNames programBackupNames(const std::string& path);
// The other members of the family: the base name followed by "~" and the extension, and ".$$$".
cBackupNames familyBackupNames(const std::string& path);

// Step 1: T deleted, K renamed to T, F renamed to K. Missing files are no error. False (with
// everything put back) when a step fails: F must then not be opened for writing, since it
// would be truncated with no backup of it.
bool beginBackup(const cBackupNames& n);
// Steps 3 and 4: on success T is deleted; on failure F is deleted, K renamed back to F and T
// back to K. False when a step failed.
bool finishBackup(const cBackupNames& n, bool written);

// File services on stored paths ("\" read as "/", the drive dropped).
bool fileExists(const std::string& path);
bool removeFile(const std::string& path);
// Moves `from` onto `to`, replacing it.
bool moveFile(const std::string& from, const std::string& to);
bool copyFile(const std::string& from, const std::string& to);
