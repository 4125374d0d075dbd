// The player's readers of program files and executables, through the same header and section
// readers as the program window.
#include "program/playerFiles.h"

#include "compiler/cProc.h"
#include "interp/cExModule.h"
#include "platform/paths.h"
#include "program/cModuleList.h"
#include "program/progFileHeader.h"
#include "util/cFileStream.h"
#include "util/text/cTextStream.h"
#include "util/text/compactText.h"

namespace {
// The size is the current position plus what remains, so this works from anywhere in the file.
// Offset 0 is refused, and so is one equal to the size, where no byte is left to read.
bool seekInside(cFileStream& s, uint32_t offset) {
    const int64_t size = s.tell() + s.remaining();
    return offset > 0 && int64_t(offset) < size && s.seek(offset);
}
}  // namespace

bool readProgramFileText(const std::string& path, std::vector<std::string>& lines) {
    cFileStream s(findExistingPath(nativePath(path)).c_str(), 'r');
    cProgFileHeader h;
    bool ok = s.isOpen() && h.read(s) && !(h.flags & headerStandalone) && seekInside(s, h.textOffset);
    if (ok) {
        uint8_t tag = 0, flags = 0;
        getU8(s, tag);
        getU8(s, flags);
        // Cleared only once the text section is reached. A read that fails later can leave some
        // lines behind, so the caller must go by the result.
        lines.clear();
        ok = s.good() && tag == 11 &&
             readCompactLines(s, cTextStream::defaultLineLengthLimit, [&](int32_t n) { lines.reserve(size_t(n)); },
                              [&](const char* text, int32_t n) {
                                  lines.emplace_back(text ? text : "", size_t(n));
                                  return true;
                              });
    }
    s.close();
    return ok;
}

cExModule* readExecutableCode(const std::string& path, int32_t* modules) {
    cFileStream s(findExistingPath(nativePath(path)).c_str(), 'r');
    cProgFileHeader h;
    cExModule* code = nullptr;
    if (s.isOpen() && h.read(s) && h.hasCurrentCode() && seekInside(s, h.moduleListOffset)) {
        cModuleList list(nullptr, nullptr, false, h.version);
        list.directory = "./";
        // The code has its own offset, yet a module list that cannot be read still refuses the
        // file.
        if (list.read(s, false) && seekInside(s, h.codeOffset)) {
            // Set before the code is read, so the count can be filled in although the result is
            // null.
            if (modules) *modules = list.count;
            cProc holder;
            // Taken out of the local holder, so the module outlives it and passes to the caller.
            if (holder.readCompiled(s)) code = holder.releaseModule();
        }
    }
    s.close();
    return code;
}
