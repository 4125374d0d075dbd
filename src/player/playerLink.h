// Linking a program before the player runs it: the program has no modules of its own here, its
// libraries are looked for in the run's folder, and link errors are printed as the message pane
// shows them.
#pragma once
#include <cstdio>
#include <string>

class cExModule;

// Links the module with its libraries; false after printing every link error to `err`.
bool linkForRun(cExModule& module, const std::string& folder, FILE* err);

class cModule;
// Links a program with the modules of its tree (their tables first) and every library they
// name; false after printing every link error to `err`.
bool linkTreeForRun(cModule& program, FILE* err);
