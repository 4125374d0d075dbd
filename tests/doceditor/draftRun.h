// The program window's side of a run for the end-to-end tests: a program compiled and run by
// the real compiler and machine with a real Draft pane as its document.
#pragma once
#include <cstdio>

#include "docTestPane.h"
#include "player/playerRun.h"
#include "support/runHarness.h"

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
        cScriptedDialogs dialogs;
        cTextRunSetup setup;
        setup.draft = draft;
        setup.report = &report;
        setup.dialogs = &dialogs;
        setup.goOn = goOn;
        setup.context = this;
        FILE* err = std::tmpfile();
        const int status = runProgramText(program, setup, err);
        std::fclose(err);
        draft->settle();
        draft->endProgramOutput();
        return status;
    }
};
