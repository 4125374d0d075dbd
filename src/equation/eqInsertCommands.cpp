// The palettes' insertion commands on the writer, one undo step each.
#include "equation/eqInsertCommands.h"

#include "equation/cEqWriter.h"
#include "platform/system.h"

// Palette commands edit the equation through the writer, each then laying it out again and showing
// the caret's format before its undo step closes. Symbols, spaces and Greek characters replace a
// selection, while a template takes it in.
void cEqInsertCommands::refresh() {
    w_.layout();
    w_.showFormat(false);
}

void cEqInsertCommands::insertTemplate(uint8_t id, uint8_t parameter) {
    uint8_t data[2] = {};
    int boxes = 0, dataCount = 0;
    // Both array ids take their size from the dialog. An invalid size beeps and returns before a
    // step is opened; 3 rows by 4 columns give the data bytes 3 and 4 and 12 boxes.
    if (id == 29 || id == 30) {
        const int rows = state_.rowsValue(), columns = state_.columnsValue();
        if (rows < 1 || rows > 99 || columns < 1 || columns > 99) {
            platformBeep(0);
            return;
        }
        data[0] = uint8_t(rows), data[1] = uint8_t(columns);
        boxes = rows * columns, dataCount = 2;
        parameter = uint8_t(state_.arrayAlignmentValue() + 1);
    }
    const bool wrap = w_.hasSelection();
    w_.beginStep(0);
    // The selection goes into the new template's main box, and stays on the clipboard.
    if (wrap && w_.copy()) w_.deleteSelection();
    w_.insertTemplate(id, parameter, boxes, dataCount, dataCount ? data : nullptr);
    if (wrap) w_.paste();
    refresh();
    w_.endStep();
}

void cEqInsertCommands::insertSpace(uint8_t code) {
    if (w_.hasSelection()) w_.deleteSelection();
    w_.beginStep(0);
    w_.insertSpace(code);
    refresh();
    w_.endStep();
}

void cEqInsertCommands::insertHat(uint8_t code) {
    w_.beginStep(0);
    // A hat that is not added changes nothing, so layout is skipped, but the step is still closed.
    if (w_.addHat(code)) refresh();
    w_.endStep();
}

void cEqInsertCommands::insertSymbol(uint8_t code, bool isOperator, int32_t font, bool automaticItalic) {
    if (w_.hasSelection()) w_.deleteSelection();
    w_.beginStep(0);
    if (isOperator) w_.insertSymbol(code);
    else w_.insertSpecial(code, font, automaticItalic);
    refresh();
    w_.endStep();
}

void cEqInsertCommands::insertGreek(uint8_t code, bool automaticItalic) {
    if (w_.hasSelection()) w_.deleteSelection();
    w_.beginStep(0);
    w_.insertGreek(code, automaticItalic);
    refresh();
    w_.endStep();
}
