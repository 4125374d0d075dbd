/*
 * Answers questions about the machine and finds the program's folders on Linux, from /proc,
 * environment variables and the file system. Free memory comes from a replaceable source when one
 * is set, and beeps are only appended to a log; both live in function-local statics shared by the
 * functions here. Folder paths are handled as strings ending in "/", which the parent-folder steps
 * depend on.
 */
#include "platform/system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Constructed on first use, so it also works when called during static initialisation.
std::function<uint64_t()>& memorySource() {
    static std::function<uint64_t()> s;
    return s;
}
std::vector<int>& beeps() {
    static std::vector<int> b;
    return b;
}
// Adds the two figures, converted from kB to bytes; a missing line counts as 0, as does a file
// that can't be opened.
uint64_t readMemInfo() {
    FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f) return 0;
    char line[256];
    uint64_t avail = 0, swap = 0;
    while (std::fgets(line, sizeof line, f)) {
        unsigned long long kb = 0;
        if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) avail = kb * 1024;
        else if (std::sscanf(line, "SwapFree: %llu kB", &kb) == 1) swap = kb * 1024;
    }
    std::fclose(f);
    return avail + swap;
}
std::string withSlash(std::string s) {
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}
void makeFolders(const std::string& path) {
    // Creates a folder at every slash after the root: "/a/b/" makes "/a", then "/a/b". Without the
    // trailing slash the last one would be skipped. Failures are ignored, which covers folders
    // that already exist.
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}
bool isFolder(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

uint64_t platformFreeMemoryBytes() { return memorySource() ? memorySource()() : readMemInfo(); }
void setFreeMemorySource(std::function<uint64_t()> s) { memorySource() = std::move(s); }

void platformBeep(int type) { beeps().push_back(type); }
const std::vector<int>& beepLog() { return beeps(); }
void clearBeepLog() { beeps().clear(); }

std::string userFolder() {
    std::string base;
    // A variable that is set but empty counts as unset.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) base = withSlash(x);
    else if (const char* h = std::getenv("HOME"); h && *h) base = withSlash(h) + ".config/";
    else base = "/tmp/";
    std::string folder = base + "cavorin/";
    makeFolders(folder);
    return folder;
}

std::string installFolder() {
    if (const char* h = std::getenv("CAVORIN_HOME"); h && *h) return withSlash(h);
    char exe[4096];
    // readlink adds no terminator, so one byte is kept free for it.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "./";
    exe[n] = 0;
    std::string dir(exe);
    return installFolderFor(dir.substr(0, dir.rfind('/') + 1));
}

std::string installFolderFor(const std::string& exeFolder) {
    // bin/ beside share/cavorin/, in a build tree as installed.
    if (exeFolder.size() > 1) {
        // The search starts before the trailing slash: "/opt/x/bin/" gives "/opt/x/".
        const std::string above = exeFolder.substr(0, exeFolder.rfind('/', exeFolder.size() - 2) + 1);
        if (isFolder(above + "share/cavorin")) return above + "share/cavorin/";
    }
    std::string up = exeFolder;
    for (int i = 0; i <= 4 && !up.empty(); ++i) {
        if (isFolder(up + "samples")) return up;
        // At "/" there is no parent left. A relative "./" becomes empty instead, which ends the
        // loop.
        if (up.size() <= 1) break;
        up = up.substr(0, up.rfind('/', up.size() - 2) + 1);
    }
    return exeFolder;
}
