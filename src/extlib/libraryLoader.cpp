#include "extlib/libraryLoader.h"

#include <algorithm>

#include <dirent.h>
#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>
#include <elf.h>
#include <link.h>

#include <cstring>
#include <string>

#include "interp/cExFunction.h"
#include "interp/dllRecords.h"
#include "interp/runHost.h"

extern "C" void dllErrorCallback(int32_t code, const char* message) {
    dllErrorCode = code;
    dllErrorMessage = message ? cString(message) : cString();
}

namespace {

std::string slashes(const char* text) {
    std::string s(text ? text : "");
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

// The symbol's table entry, or null when the dynamic linker cannot describe it.
const ElfW(Sym)* symbolEntry(void* address) {
    Dl_info info;
    void* entry = nullptr;
    if (!dladdr1(address, &info, &entry, RTLD_DL_SYMENT)) return nullptr;
    return static_cast<const ElfW(Sym)*>(entry);
}

// True when `address` starts a data object of at least `bytes` bytes.
bool isDataObject(void* address, size_t bytes) {
    const ElfW(Sym)* sym = symbolEntry(address);
    if (!sym) return false;
    const int kind = ELF64_ST_TYPE(sym->st_info);
    return (kind == STT_OBJECT || kind == STT_COMMON) && sym->st_size >= bytes;
}

void* lookUp(void* handle, const char* name) {
    dlerror();
    return dlsym(handle, name);
}

// Hands the library the error routine when it exports a pointer-sized data item for it. Anything
// else under that name (a function, a 4-byte integer) is left alone: writing there would corrupt it.
void writeErrorExport(void* handle) {
    void* item = lookUp(handle, "CavorinError");
    if (!item) item = lookUp(handle, "_CavorinError");
    if (!item || !isDataObject(item, sizeof(void*))) return;
    void (*routine)(int32_t, const char*) = &dllErrorCallback;
    std::memcpy(item, &routine, sizeof routine);
}

// Opens a library by its full path; when no file has that name, the one file of its folder whose
// name differs only in letter case (names lower-cased by older programs still resolve).
void* openPath(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle || access(path.c_str(), F_OK) == 0) return handle;
    const size_t cut = path.rfind('/');
    const std::string dir = cut == std::string::npos ? std::string(".") : path.substr(0, cut + 1);
    const std::string base = cut == std::string::npos ? path : path.substr(cut + 1);
    DIR* folder = opendir(dir.c_str());
    if (!folder) return nullptr;
    std::string match;
    int matches = 0;
    while (const dirent* entry = readdir(folder)) {
        if (strcasecmp(entry->d_name, base.c_str()) == 0) {
            match = entry->d_name;
            ++matches;
        }
    }
    closedir(folder);
    if (matches != 1) return nullptr;
    return dlopen((cut == std::string::npos ? match : dir + match).c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

void* cSharedObjectLoader::openLibrary(const char* name, const cString& folder) {
    const std::string path = slashes(name);
    if (path.empty()) return nullptr;
    void* handle = nullptr;
    if (path[0] == '/') {
        handle = openPath(path);
    } else {
        // Relative names are joined to the module's folder; the process's folder never changes.
        std::string dir = slashes(folder.data());
        if (!dir.empty()) {
            if (dir.back() != '/') dir += '/';
            handle = openPath(dir + path);
        }
        if (!handle && (dir.empty() || path.find('/') == std::string::npos))
            handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    dlerror();
    if (handle) writeErrorExport(handle);
    return handle;
}

void* cSharedObjectLoader::findSymbol(void* handle, const char* name, const cExFunction& f) {
    if (!handle || !name || !*name) return nullptr;
    void* address = lookUp(handle, name);
    if (!address) return nullptr;
    const cDllFunc* call = f.dllCall;
    if (call && call->popBytes < 0) {
        // A library variable is read and written by its declared type: it must be data of at
        // least that width, never code or a smaller object. A reader's type is its result
        // (entry 0), a writer's its one value (entry 1): the widest entry counts.
        int width = 0;
        for (int i = 0; call->typeCodes && i < call->entryCount; ++i)
            width = std::max(width, dllTypes::scalarSize(call->typeCodes[i]));
        if (!isDataObject(address, size_t(width > 0 ? width : 1))) return nullptr;
    }
    return address;
}

void cSharedObjectLoader::closeLibrary(void* handle) {
    if (handle) dlclose(handle);
}

void installLibraryLoader() {
    static cSharedObjectLoader loader;
    setLibraryLoader(&loader);
}
