// The player's readers of program files and executables, through the same header, module list
// and code readers as the program window.
#include "progfile/playerFiles.h"

#include "compiler/cProc.h"
#include "interp/cExModule.h"
#include "platform/paths.h"
#include "progfile/backupFiles.h"
#include "progfile/cModuleList.h"
#include "progfile/progFileHeader.h"
#include "util/cFileStream.h"
#include "util/text/cTextStream.h"
#include "util/text/compactText.h"

bool readProgramFileText(const std::string& path, std::vector<std::string>& lines) {
    cFileStream s(findExistingPath(nativePath(path)).c_str(), 'r');
    cProgFileHeader h;
    bool ok = s.isOpen() && seekProgramText(s, h);
    if (ok) {
        uint8_t tag = 0, flags = 0;
        getU8(s, tag);
        getU8(s, flags);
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

std::string programInputFile(const std::string& path) {
    cFileStream s(findExistingPath(nativePath(path)).c_str(), 'r');
    cProgFileHeader h;
    cString stored;
    const bool ok = s.isOpen() && h.read(s) && h.version > 1600 && s.readString(stored).good();
    s.close();
    if (!ok || stored.length() == 0) return {};
    const pathParts program = splitPath(nativePath(path));
    const pathParts input = splitPath(nativePath(stored.str()));
    // A relative name lies in the program's folder; a full one that is not there any more is
    // looked for beside the program file.
    std::string beside = program.drive + program.directory + input.directory + input.name + input.extension;
    if (!input.directory.empty() && input.directory[0] == '/') {
        beside = nativePath(stored.str());
        if (!fileExists(beside)) beside = program.drive + program.directory + input.name + input.extension;
    }
    return findExistingPath(beside);
}

cPlayerProgram::cPlayerProgram(const std::string& folder)
    : root(nullptr, nullptr, nullptr, currentFileVersion, this), folder_(folder) {
    root.list = new cModuleList(this, &root, false, currentFileVersion);
    root.list->directory = folder_;
}

cPlayerProgram::~cPlayerProgram() {
    // The modules go first: their code may still name the program's.
    delete root.list;
    root.list = nullptr;
    delete root.code;
    root.code = nullptr;
}

cProc* cPlayerProgram::code() {
    if (!root.code) root.code = new (std::nothrow) cProc(&root, &root);
    return root.code;
}

bool cPlayerProgram::readExecutable(const std::string& path) {
    cFileStream s(findExistingPath(nativePath(path)).c_str(), 'r');
    cProgFileHeader h;
    bool ok = s.isOpen() && h.read(s) && h.hasCurrentCode() && seekInside(s, h.moduleListOffset) &&
              root.list->read(s, false) && seekInside(s, h.codeOffset) && code() && root.code->readCompiled(s) &&
              root.code->compiledModule;
    // The modules' code blocks follow the program's code, in list order.
    for (int32_t i = 0; ok && i < root.list->count; ++i)
        if (root.list->entryFlags[i] & entryCodeFollows) ok = root.list->modules[i]->readCode(s);
    s.close();
    // A stored directory is the writer's; the modules' files are looked for beside the file.
    root.list->directory = folder_;
    // Entries that named a file already present share its code.
    if (ok) root.list->resolveAll(root.list);
    return ok;
}

bool cPlayerProgram::readModules(const std::string& path) {
    cFileStream s(findExistingPath(nativePath(path)).c_str(), 'r');
    cProgFileHeader h;
    bool ok = s.isOpen() && h.read(s) && seekInside(s, h.moduleListOffset) && root.list->read(s, false);
    s.close();
    root.list->directory = folder_;
    return ok && root.list->resolveAll(root.list);
}
