// What a module asks of the editor that holds its text while it is open: whether the text
// changed since it was compiled or saved, its stored record, and the compiled code that now
// belongs to it. The program editor implements it; the module tree and its files know no editor.
#pragma once

class cFileStream;
class cProc;

class cModuleText {
public:
    virtual ~cModuleText() = default;
    // Edited since the code was compiled from it.
    virtual bool changedSinceCompile() = 0;
    // Edited since it was last saved or read.
    virtual bool changedSinceSave() = 0;
    // The program-text record of a program file; false when it could not be written.
    virtual bool writeText(cFileStream& s) = 0;
    // The module's compiled-code holder is now `code` (null: it has none).
    virtual void useCompiledCode(cProc* code) = 0;
};
