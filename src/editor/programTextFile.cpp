// Reading a program file's text without an editor.
#include "editor/programTextFile.h"

#include "editor/cProgramText.h"
#include "platform/paths.h"
#include "progfile/progFileHeader.h"
#include "util/cFileStream.h"

// Opens the file for reading, moves to the program text and reads it into the caller's object; the
// first failing step skips the rest, and the stream is closed either way.
bool loadProgramText(const std::string& path, cProgramText& text, bool& changedSinceCompile) {
    cFileStream s(findExistingPath(nativePath(path)).c_str(), 'r');
    cProgFileHeader h;
    const bool ok = s.isOpen() && seekProgramText(s, h) && text.readStored(s, changedSinceCompile);
    s.close();
    return ok;
}
