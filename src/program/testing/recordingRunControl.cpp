// The run-side double: refusals as the real one words them, commands only logged (Stop stops).
#include "program/testing/recordingRunControl.h"

#include "shell/commandIds.h"
#include "util/messages.h"

bool cRecordingRunControl::refuseWhileRunning(const char* action) {
    if (!busy()) return false;
    showInformation((std::string("Cannot ") + action + " while the program is running   ").c_str(), "Cavorin");
    return true;
}

int32_t cRecordingRunControl::runCommand(int32_t id) {
    log.push_back("command " + std::to_string(id));
    if (id == cmdStop) running = isPaused = false;
    return 1;
}
