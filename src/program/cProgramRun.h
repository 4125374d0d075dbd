// The program window's own run side: Compile and Make with their refusals while a run is on.
#pragma once
#include <cstdint>

#include "program/programWindowLinks.h"

class cProgram;

class cProgramRun : public cRunControl {
public:
    explicit cProgramRun(cProgram* window) : window_(window) {}

    bool busy() override { return running || isPaused || requestPending; }
    bool paused() override { return isPaused; }
    bool nestedRun() override { return false; }
    void confirmInterrupt(const char*, const char*) override {}
    bool refuseWhileRunning(const char* action) override;
    void stop(bool) override { running = isPaused = requestPending = false; }
    int32_t runCommand(int32_t id) override;

    bool running = false, isPaused = false, requestPending = false;

private:
    cProgram* window_;
};
