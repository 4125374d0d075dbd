// The recording program window of the pane tests.
#include "editor/testing/recordingProgramPanes.h"

void recordingProgramPanes::onPaneFocused(cPane* pane) {
    focused_ = pane;
    std::string n = "pane";
    for (const auto& [p, text] : names_)
        if (p == pane) n = text;
    log.push_back("focused " + n);
}

void recordingProgramPanes::updateTitles() { log.push_back("titles"); }
