// The recording document window of the test suites.
#include "doceditor/testing/recordingDocWindow.h"

#include <cstdio>

// Holds the longer bodies of the recording window: the prefix filter and the calls whose lines
// carry several numbers. The text ends up in calls through note, rectangles by way of rect first.
std::vector<std::string> recordingDocWindow::callsStarting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
}

void recordingDocWindow::scrollStrip(const zRect& strip, int32_t dy) {
    rect("scroll", strip);
    // The offset is appended to the line rect has just recorded, so nothing may be noted between
    // the two statements.
    calls.back() += " by " + std::to_string(dy);
}

void recordingDocWindow::moveCaretToPoint(double x, double y) {
    char text[80];
    std::snprintf(text, sizeof text, "moveCaret %.3f %.3f", x, y);
    note(text);
}

void recordingDocWindow::queueDocCommand(int32_t code, int32_t first, int32_t second) {
    note("queue " + std::to_string(code) + " " + std::to_string(first) + " " + std::to_string(second));
}

void recordingDocWindow::rect(const char* what, const zRect& r) {
    note(std::string(what) + " " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
         std::to_string(r.right) + " " + std::to_string(r.bottom));
}
