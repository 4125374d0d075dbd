// The program bar's entries, its layout and its tooltips.
#include "shell/cProgBar.h"

#include <algorithm>

namespace {
struct progEntry {
    uint32_t command;
    uint32_t kind;
    int32_t width;
    const char* tip;
};

constexpr uint32_t push = cToolBar::kindPush, toggle = cToolBar::kindToggle;
constexpr progEntry progEntries[cProgBar::buttonCount] = {
    {8101, push, 25, "New program"}, {8102, push, 24, "Open"}, {8131, push, 24, "Save program"},
    {8136, push, 24, "Print Editor's or Document's content"},
    {8201, push, 25, "Undo"}, {8202, push, 24, "Redo"}, {8203, push, 24, "Cut"}, {8204, push, 24, "Copy"},
    {8205, push, 24, "Paste"}, {8212, push, 24, "Block"},
    {8301, push, 25, "Find"}, {8302, push, 24, "Find again"}, {8303, push, 24, "Replace"},
    {8304, push, 24, "Replace again"},
    {8403, toggle, 25, "Run"}, {8404, push, 24, "Step over"}, {8405, push, 24, "Step into"},
    {8406, toggle, 24, "Pause"}, {8407, push, 24, "Stop"}, {8408, push, 24, "Calling function"},
    {8409, push, 24, "Called function"},
    {9506, push, 25, "Vertical split"}, {9505, push, 24, "Horizontal split"}, {9507, push, 24, "Maximize pane"},
    {9508, push, 24, "Toggle panes"},
    {9512, toggle, 25, "Message pane"},
    {9516, toggle, 25, "Report/Draft"},
    {9601, push, 25, "Help"},
};
// The first entry of each group after the first.
constexpr int32_t groupStarts[] = {4, 10, 14, 21, 25, 26, 27};
constexpr int32_t buttonHeight = 21;
}  // namespace

cProgBar::cProgBar(zMDIAppFrame* mainWindow) : cToolBar(mainWindow, barHeight, buttonCount) {
    for (int32_t i = 0; i < entryCount(); ++i) setCommand(i, progEntries[i].command);
}

int32_t cProgBar::groupGap(int32_t screenWidth) { return (std::min(screenWidth, 800) - 687) / 7; }

void cProgBar::layOutButtons() {
    const int32_t gap = groupGap(screenWidth());
    int32_t key = 0;
    const int32_t* nextGroup = std::begin(groupStarts);
    for (int32_t i = 0; i < buttonCount; ++i) {
        if (nextGroup != std::end(groupStarts) && i == *nextGroup) {
            if (gap >= 1) addSpacer(key++, gap);
            ++nextGroup;
        }
        const progEntry& e = progEntries[i];
        if (e.kind == toggle) addToggleButton(i, e.width, buttonHeight, key++);
        else addPushButton(i, e.width, buttonHeight, key++);
    }
}

void cProgBar::addTooltips() {
    cTooltipText table[buttonCount];
    for (int32_t i = 0; i < buttonCount; ++i) table[i] = {int32_t(progEntries[i].command), progEntries[i].tip};
    attachTooltips(table, buttonCount);
}
