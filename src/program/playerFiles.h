// What the command-line player reads of the program-file family, without a window: the program
// text of a program file and the compiled code of an executable.
#pragma once
#include <string>
#include <vector>

class cExModule;

// The program text's lines of a program file, as the program editor holds them. False when
// the file is not a program file with a readable text.
bool readProgramFileText(const std::string& path, std::vector<std::string>& lines);

// The program's compiled code from an executable (or a library); null when the file is not one
// or its code cannot be read. `modules` receives the number of modules the file names.
cExModule* readExecutableCode(const std::string& path, int32_t* modules);
