// The journey's debugging stage on the program window after its first run: a breakpoint set
// from the keyboard, Run to it, Step Over, the loop counter and an array inspected, Stop, the
// breakpoint removed and the program run straight again.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "journeyScript.h"

// What a person sees at a pause: the marker, the window's run state and the editor's margin.
struct journeyPause {
    bool paused = false;
    int32_t execLine = -1;
    std::string runState;  // the status bar's run field
    uint32_t runFlags = 0, pauseFlags = 0, stepOverFlags = 0;  // the program bar's buttons
    bool editorEditable = true, reportEditable = false, draftEditable = false;
    std::string draft;  // the Draft's main text
    // Margin pixels (left of the text) in the rows of lines: the top pixel row of each line
    // (where the execution marker's rule runs) and the middle of each line.
    std::vector<uint32_t> marginTop, marginMiddle;
};

struct journeyDebug {
    // Where the person acts: the breakpoint's line, the loop counter under the caret for
    // Inspect, and the array named next in the inspector.
    int32_t breakLine = 0;
    int32_t counterLine = 0, counterColumn = 0;
    std::string array;
    // Run again without the breakpoint (it adds to the Draft what the program prints).
    bool runAgain = false;

    std::vector<int32_t> breakpoints;  // after F4
    journeyPause atBreak, afterStep;
    std::string inspected;     // the name Inspect took from under the caret
    std::string counterShape;  // kind, type, dim and length as the inspector shows them
    std::string counterRows, arrayShape, arrayRows;
    bool inspectorClosed = false;
    // After Stop: the question asked, the run's state and what typing does to the Report.
    int32_t stopQuestions = 0;
    bool busyAfterStop = true, editorEditable = false, reportEditable = false, draftEditable = false;
    std::string runStateAfterStop;
    std::string reportTyped, reportAfter, reportBefore;
    std::string draftRestored;  // the Draft's text with the debugging run's lines deleted
    // The breakpoint removed and, when asked, the program run again.
    size_t breakpointsLeft = 99;
    bool pausedAgain = true;
    std::string draftRerun;
};

// Adds the stage's steps; run them where the program is compiled and has run once.
void addDebug(cJourney& j, journeyDebug& out);
