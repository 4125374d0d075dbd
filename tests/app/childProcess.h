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
// Runs a program in a process group of its own with its standard output and error in the file;
// after `seconds` the whole group is killed. Answers the exit status, -1 when it did not start,
// was killed or ran out of time.
int runBounded(const std::vector<std::string>& args, const std::string& output, int seconds);
// A tool's standard output (a PDF tool's, within 30 seconds), or empty with the reason in error;
// the output passes through a file in the folder.
std::string toolOutput(const std::vector<std::string>& args, const std::string& folder, std::string& error);

// Runs body in a forked child, for at most `seconds`, so that a hang or a crash fails the test
// instead of ending the suite: answers what body answered ("" when all went well), or why it
// did not finish. The child leaves by _exit, without the parent's exit handlers.
std::string runBounded(const std::function<std::string()>& body, int seconds);
