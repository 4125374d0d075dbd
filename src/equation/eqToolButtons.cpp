// The equation dialog's bitmap buttons: theme pictures for the edit commands, drawn ones for the
// shifts, the array steps and the Greek keyboard.
#include "equation/eqToolButtons.h"

#include <iterator>

namespace {
using d = buttonDrawing;
// Ties dialog control ids to a drawing, label, theme icon and tip, one row per button, in a
// constant table that eqToolButtons hands out whole. Rows with an icon also carry a short label,
// so the label drawing has text when the picture is absent; the purely drawn rows leave both out.
const eqToolButton buttons[] = {
    {eqDlgShiftLeft, d::shiftLeft, "", nullptr, "Shift left"},
    {eqDlgShiftRight, d::shiftRight, "", nullptr, "Shift right"},
    {eqDlgShiftDown, d::shiftDown, "", nullptr, "Shift down"},
    {eqDlgShiftUp, d::shiftUp, "", nullptr, "Shift up"},
    {eqDlgUndo, d::label, "UND", "edit-undo", "Undo"},
    {eqDlgRedo, d::label, "RED", "edit-redo", "Redo"},
    {eqDlgHelp, d::label, "HLP", "help-contents", "Help"},
    {eqDlgCut, d::label, "CUT", "edit-cut", "Cut"},
    {eqDlgCopy, d::label, "CPY", "edit-copy", "Copy"},
    {eqDlgPaste, d::label, "PST", "edit-paste", "Paste"},
    {eqDlgZoomIn, d::label, "Z+", "zoom-in", "Scale up"},
    {eqDlgZoomOut, d::label, "Z-", "zoom-out", "Scale down"},
    {eqGreekButton, d::greekKeyboard, "", nullptr, "Greek keyboard"},
    {eqDlgArraySize, d::arraySize, "", nullptr, "Change size"},
    {eqDlgRowsUp, d::rowsUp, "", nullptr, "Rows"},
    {eqDlgRowsDown, d::rowsDown, "", nullptr, "Rows"},
    {eqDlgColumnsUp, d::columnsUp, "", nullptr, "Columns"},
    {eqDlgColumnsDown, d::columnsDown, "", nullptr, "Columns"},
};
}  // namespace

// The table has static lifetime, so the caller frees nothing; count is taken from its size, 18
// now, and follows added rows.
const eqToolButton* eqToolButtons(int32_t& count) {
    count = int32_t(std::size(buttons));
    return buttons;
}
