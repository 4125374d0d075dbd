// A program window for tests of its panes: it records every hook the panes call, in order.
#pragma once
#include <string>
#include <vector>

#include "editor/cEditorLinks.h"

class recordingProgramPanes : public cProgramPanes {
public:
    // "focused <name>" (the name given to the pane with `name`, else "pane") and "titles".
    void onPaneFocused(cPane* pane) override;
    void updateTitles() override;
    void name(cPane* pane, const std::string& text) { names_.push_back({pane, text}); }
    cPane* focusedPane() const { return focused_; }

    std::vector<std::string> log;

private:
    std::vector<std::pair<cPane*, std::string>> names_;
    cPane* focused_ = nullptr;
};
