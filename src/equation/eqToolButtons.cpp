// The equation dialog's bitmap buttons: theme pictures for the edit commands, drawn ones for the
// shifts, the array steps and the Greek keyboard.
#include "equation/eqToolButtons.h"

#include <iterator>

namespace {
using d = buttonDrawing;
const eqToolButton buttons[] = {
    {111, d::shiftLeft, "", nullptr, "Shift left"},
    {112, d::shiftRight, "", nullptr, "Shift right"},
    {114, d::shiftDown, "", nullptr, "Shift down"},
    {113, d::shiftUp, "", nullptr, "Shift up"},
    {104, d::label, "UND", "edit-undo", "Undo"},
    {105, d::label, "RED", "edit-redo", "Redo"},
    {110, d::label, "HLP", "help-contents", "Help"},
    {106, d::label, "CUT", "edit-cut", "Cut"},
    {107, d::label, "CPY", "edit-copy", "Copy"},
    {108, d::label, "PST", "edit-paste", "Paste"},
    {102, d::label, "Z+", "zoom-in", "Scale up"},
    {103, d::label, "Z-", "zoom-out", "Scale down"},
    {eqGreekButton, d::greekKeyboard, "", nullptr, "Greek keyboard"},
    {305, d::arraySize, "", nullptr, "Change size"},
    {306, d::rowsUp, "", nullptr, "Rows"},
    {308, d::rowsDown, "", nullptr, "Rows"},
    {307, d::columnsUp, "", nullptr, "Columns"},
    {309, d::columnsDown, "", nullptr, "Columns"},
};
}  // namespace

const eqToolButton* eqToolButtons(int32_t& count) {
    count = int32_t(std::size(buttons));
    return buttons;
}
