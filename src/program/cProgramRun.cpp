// The program window's run side: the command entry and the refusal while a run is on.
#include "program/cProgramRun.h"

#include <string>

#include "program/cProgram.h"
#include "util/messages.h"

bool cProgramRun::refuseWhileRunning(const char* action) {
    if (!busy()) return false;
    showInformation((std::string("You must stop the Program before you ") + action).c_str(), "Cavorin", window_);
    return true;
}

int32_t cProgramRun::runCommand(int32_t id) {
    switch (id) {
    case 8401:
        if (!refuseWhileRunning("Compile")) window_->compile();
        return 1;
    case 8402:
        if (!refuseWhileRunning("Make")) window_->make();
        return 1;
    default:
        return 0;
    }
}
