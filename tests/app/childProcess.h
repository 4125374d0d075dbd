// Other programs a test starts (the player, a document reader, PDF tools): each in a process
// group of its own, so a time-out takes its helpers with it.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// Starts args[0] (searched on PATH) with standard input from /dev/null and standard output into
// outPath; standard error into errPath, or into outPath when errPath is empty. -1 when it cannot
// start.
pid_t startInGroup(const std::vector<std::string>& args, const std::string& outPath,
                   const std::string& errPath = {});
// Kills the program's whole group and reaps it.
void killGroup(pid_t pid);
