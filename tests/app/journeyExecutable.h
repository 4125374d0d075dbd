// The journey's executable stage (Create Executable from the File menu, the file run by the
// command-line player as its own process) and the checks of what a person sees after the run:
// the printed lines inked in the Draft's text area and the graph's trace along the sine.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "journeyScript.h"

// A Draft's main text without the viewers a program put in: each anchor goes with the paragraph
// break the Draft added after it, which leaves the bytes the program printed.
std::string draftWithoutViewers(const std::string& draft);

struct journeyExecutable {
    std::string path;  // the file dialog's answer
    // What the file dialog offered.
    std::string dialogTitle, dialogStart;
    std::vector<std::string> dialogFilters;
    std::string status;  // the status bar's message afterwards
    bool written = false;
    // The player's run of the written file.
    pid_t pid = -1;
    std::chrono::steady_clock::time_point started;
    int32_t exitStatus = -1;  // -1: did not end by itself
    bool timedOut = false;
    std::string out, err;
};
// Create Executable on the active program, its Save As dialog answered with out.path; then the
// built player runs the file in a process of its own, bounded in time.
void addCreateAndRunExecutable(cJourney& j, journeyExecutable& out);

struct journeyScreen {
    bool draftShown = false;  // the Draft is the document pane in front
    // The Draft pane: for each printed line, the columns of its text area with dark ink in the
    // line's rows.
    std::vector<int32_t> lineInk;
    // The graph rendered on its own: the positions checked and what was wrong at them.
    int32_t traceChecked = 0;
    std::vector<std::string> traceProblems;
};
// After a run that printed `printedLines` lines before a graph: the Draft on screen and the
// Draft's first graph rendered (picture journey-trace.png), checked against y = SIN(x).
void addScreenChecks(cJourney& j, int32_t printedLines, journeyScreen& out);
