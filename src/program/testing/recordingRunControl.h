// Doubles of a program window's run side and of the main frame's program list: plain state,
// every call logged as one line.
#pragma once
#include <string>
#include <vector>

#include "program/programWindowLinks.h"

class cRecordingRunControl : public cRunControl {
public:
    std::vector<std::string> log;
    bool running = false, isPaused = false, nested = false;

    bool busy() override { return running || isPaused; }
    bool paused() override { return isPaused; }
    bool started() override { return running; }
    bool nestedRun() override { return nested; }
    void confirmInterrupt(const char* text, const char* caption) override {
        log.push_back(std::string("interrupt? ") + text + " / " + caption);
    }
    bool refuseWhileRunning(const char* action) override;
    void stop(bool force) override {
        log.push_back(force ? "stop forced" : "stop");
        running = isPaused = false;
    }
    int32_t runCommand(int32_t id) override;
};

class cRecordingProgramList : public cProgramList {
public:
    std::vector<std::string> log;
    std::vector<std::string> reopen;
    void childClosing(zWindow*) override { log.push_back("closing"); }
    std::vector<std::string>& reopenList() override { return reopen; }
};
