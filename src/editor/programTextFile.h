// The program text of a program file read into a program text without a view.
#pragma once
#include <string>

class cProgramText;

// False when the file is not a program file with a readable text; the text may then be partly
// read. changedSinceCompile: the stored word on whether the text was changed since compiled.
bool loadProgramText(const std::string& path, cProgramText& text, bool& changedSinceCompile);
