// The recording document layout of the test suites.
#include "doceditor/testing/recordingDocLayout.h"

#include <cstdio>

// Turns requests made of the layout into text lines in calls and steps pagination on demand. The
// formatting methods build a line and hand it to note, and callsStarting copies out the lines with
// a given prefix, in order.
std::vector<std::string> recordingDocLayout::callsStarting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
}

// Turns a started pass into a running one, then steps until passRunning drops or limit is reached.
// A result equal to limit can mean either, so passRunning tells whether the pass ended.
int32_t recordingDocLayout::runPass(int32_t limit) {
    int32_t steps = 0;
    if (passStarted) {
        passStarted = 0;
        passRunning = 1;
    }
    while (passRunning && steps < limit) {
        paginateStep();
        ++steps;
    }
    return steps;
}

void recordingDocLayout::scrollStrip(const zRect& strip, int32_t dy) {
    rect("scroll", strip);
    calls.back() += " by " + std::to_string(dy);
}

void recordingDocLayout::moveCaretToPoint(double x, double y) {
    char text[80];
    std::snprintf(text, sizeof text, "moveCaret %.3f %.3f", x, y);
    note(text);
}

void recordingDocLayout::queueDocCommand(int32_t code, int32_t first, int32_t second) {
    note("queue " + std::to_string(code) + " " + std::to_string(first) + " " + std::to_string(second));
}

void recordingDocLayout::rect(const char* what, const zRect& r) {
    note(std::string(what) + " " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
         std::to_string(r.right) + " " + std::to_string(r.bottom));
}
