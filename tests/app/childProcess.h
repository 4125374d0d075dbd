// Other programs a test starts (the player, a document reader, PDF tools): each in a process
// group of its own, so a time-out takes its helpers with it.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Starts args[0] (searched on PATH) with standard input from /dev/null and standard output into
// outPath; standard error into errPath, or into outPath when errPath is empty. -1 when it cannot
// start.
pid_t startInGroup(const std::vector<std::string>& args, const std::string& outPath,
                   const std::string& errPath = {});
// Kills the program's whole group and reaps it.
void killGroup(pid_t pid);

// Runs body in a forked child, for at most `seconds`, so that a hang or a crash fails the test
// instead of ending the suite: answers what body answered ("" when all went well), or why it
// did not finish. The child leaves by _exit, without the parent's exit handlers.
std::string runBounded(const std::function<std::string()>& body, int seconds);
