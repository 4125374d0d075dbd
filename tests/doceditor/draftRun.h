// The program window's side of a run for the end-to-end tests: a program compiled and run by
// the real compiler and machine with a real Draft pane as its document.
#pragma once

#include "docTestPane.h"
#include "support/textRun.h"

// Every time the executor hands back control, one idle call of the Draft; a print must never
// reach a Draft with work pending.
struct runDriver {
    queueDocument* draft;
    int slices = 0, waited = 0;
    static bool goOn(cExecutor&, void* self) {
        auto* r = static_cast<runDriver*>(self);
        ++r->slices;
        if (r->draft->hasPendingWork()) ++r->waited;
        r->draft->idleStep();
        return r->slices < 200000;
    }
    // Compiles and runs the program between the begin and end of output, as a run does.
    int run(const char* program) {
        draft->beginProgramOutput();
        cFakeDocument report;
        const int status = runTextInto(program, *draft, report, goOn, this);
        draft->settle();
        draft->endProgramOutput();
        return status;
    }
};
