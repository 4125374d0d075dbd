// The program bar's entries, its layout and its tooltips.
#include "shell/cProgBar.h"

#include <algorithm>

#include "shell/commandIds.h"

namespace {
// Fills the toolbar from one constant table: the constructor hands the commands to the base class,
// layOutButtons turns the same rows into buttons with spacers at the group starts, and addTooltips
// pairs the commands with their tips. A row's index is the button's entry number, so a change in
// the table's order must be matched in groupStarts and in buttonCount.
struct progEntry {
    uint32_t command;
    uint32_t kind;
    int32_t width;
    const char* tip;
};

constexpr uint32_t push = cToolBar::kindPush, toggle = cToolBar::kindToggle;
constexpr progEntry progEntries[cProgBar::buttonCount] = {
    {cmdNew, push, 25, "New program"}, {cmdOpen, push, 24, "Open"}, {cmdSave, push, 24, "Save program"},
    {cmdPrint, push, 24, "Print Editor's or Document's content"},
    {cmdUndo, push, 25, "Undo"}, {cmdRedo, push, 24, "Redo"}, {cmdCut, push, 24, "Cut"}, {cmdCopy, push, 24, "Copy"},
    {cmdPaste, push, 24, "Paste"}, {cmdBlock, push, 24, "Block"},
    {cmdFind, push, 25, "Find"}, {cmdFindAgain, push, 24, "Find again"}, {cmdReplace, push, 24, "Replace"},
    {cmdReplaceAgain, push, 24, "Replace again"},
    {cmdRun, toggle, 25, "Run"}, {cmdStepOver, push, 24, "Step over"}, {cmdStepInto, push, 24, "Step into"},
    {cmdPause, toggle, 24, "Pause"}, {cmdStop, push, 24, "Stop"}, {cmdCallingFunction, push, 24, "Calling function"},
    {cmdCalledFunction, push, 24, "Called function"},
    {cmdSplitVertical, push, 25, "Vertical split"}, {cmdSplitHorizontal, push, 24, "Horizontal split"},
    {cmdMaximizePane, push, 24, "Maximize pane"},
    {cmdTogglePanes, push, 24, "Toggle panes"},
    {cmdMessagePane, toggle, 25, "Message pane"},
    {cmdReportDraft, toggle, 25, "Report/Draft"},
    {cmdHelpContents, push, 25, "Help"},
};
// The first entry of each group after the first.
constexpr int32_t groupStarts[] = {4, 10, 14, 21, 25, 26, 27};
constexpr int32_t buttonHeight = 21;
}  // namespace

cProgBar::cProgBar(zMDIAppFrame* mainWindow) : cToolBar(mainWindow, barHeight, buttonCount) {
    for (int32_t i = 0; i < entryCount(); ++i) setCommand(i, progEntries[i].command);
}

// The division by 7 matches the seven group starts. A screen of 800 or wider gives 113 / 7 = 16,
// while 640 gives -47 / 7 = -6, which means no spacers.
int32_t cProgBar::groupGap(int32_t screenWidth) { return (std::min(screenWidth, 800) - 687) / 7; }

void cProgBar::layOutButtons() {
    const int32_t gap = groupGap(screenWidth());
    int32_t key = 0;
    const int32_t* nextGroup = std::begin(groupStarts);
    for (int32_t i = 0; i < buttonCount; ++i) {
        if (nextGroup != std::end(groupStarts) && i == *nextGroup) {
            // Spacers and buttons draw their slot keys from one counter. With spacers, the first
            // one takes key 4 and button 4 takes key 5; without them, keys equal button indexes.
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
    // The command serves as the lookup id, because the buttons carry their command as window id.
    for (int32_t i = 0; i < buttonCount; ++i) table[i] = {int32_t(progEntries[i].command), progEntries[i].tip};
    attachTooltips(table, buttonCount);
}
