// The program text of a program file read into a program text without a view, and such a text
// as the text of a module a program file is written from.
#pragma once
#include <string>

#include "editor/cProgramText.h"
#include "progfile/moduleText.h"

// False when the file is not a program file with a readable text; the text may then be partly
// read. changedSinceCompile: the stored word on whether the text was changed since compiled.
bool loadProgramText(const std::string& path, cProgramText& text, bool& changedSinceCompile);

// A program text with no editor as a module's text: its owner keeps the word on whether it was
// changed since its code was compiled, and its history tells whether it was edited since read.
class cStoredProgramText final : public cModuleText {
public:
    cStoredProgramText(cProgramText& text, bool changedSinceCompile) : text_(text), changed_(changedSinceCompile) {}
    bool changedSinceCompile() override { return changed_; }
    bool changedSinceSave() override { return text_.canUndo() != 0; }
    bool writeText(cFileStream& s) override { return text_.writeStored(s, changed_); }
    void useCompiledCode(cProc*) override {}

private:
    cProgramText& text_;
    bool changed_;
};
