// Machine facts and small system services: free memory, beeps, folders.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Free page-file bytes: the kernel's MemAvailable plus SwapFree. Injectable for tests.
uint64_t platformFreeMemoryBytes();
void setFreeMemorySource(std::function<uint64_t()> source);

// Beeps are recorded (and sounded on screen by the windowing layer once it exists).
// The type is the message-box icon the beep belongs to, 0 for a plain beep.
void platformBeep(int type = 0);
const std::vector<int>& beepLog();
void clearBeepLog();

// The per-user folder ($XDG_CONFIG_HOME/cavorin/, default ~/.config/cavorin/), created on demand;
// ends with '/'.
std::string userFolder();
// The installation folder: CAVORIN_HOME when set, else installFolderFor the executable's folder;
// ends with '/'.
std::string installFolder();
// For an executable in bin/ (of a build tree or an installation), share/cavorin/ beside that
// bin/. Otherwise the first of the folder (ending with '/') and the four above it that holds
// "samples" (a source tree above a program built elsewhere in it); the folder itself when none
// does.
std::string installFolderFor(const std::string& exeFolder);
