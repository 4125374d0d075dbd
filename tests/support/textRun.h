// A program text compiled and run as the player runs it, into documents the test gives, with
// scripted dialogs and its diagnostics dropped.
#pragma once
#include <cstdio>
#include <string>

#include "player/playerRun.h"
#include "support/runHarness.h"

// The run's exit status.
inline int runTextInto(const std::string& text, cRunDocument& draft, cRunDocument& report,
                       bool (*goOn)(cExecutor&, void*) = nullptr, void* context = nullptr) {
    cScriptedDialogs dialogs;
    cTextRunSetup setup;
    setup.draft = &draft;
    setup.report = &report;
    setup.dialogs = &dialogs;
    setup.goOn = goOn;
    setup.context = context;
    FILE* err = std::tmpfile();
    const int status = runProgramText(text, setup, err);
    if (err) std::fclose(err);
    return status;
}
