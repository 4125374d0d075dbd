// The equation dialog's insertion commands as the palettes call them: each one undo step on
// the writer, a template over a selection wrapping it, an array sized by the Rows and Columns
// fields.
#pragma once
#include <cstdint>

#include "equation/eqPalettes.h"

class cEqWriter;
class cEqDialogState;

class cEqInsertCommands : public cEqPaletteTarget {
public:
    cEqInsertCommands(cEqWriter& writer, cEqDialogState& state) : w_(writer), state_(state) {}

    void insertTemplate(uint8_t id, uint8_t parameter) override;
    void insertSpace(uint8_t code) override;
    void insertHat(uint8_t code) override;
    void insertSymbol(uint8_t code, bool isOperator, int32_t font, bool automaticItalic) override;
    void insertGreek(uint8_t code, bool automaticItalic) override;

private:
    // Lays the equation out again and shows the caret's format, as after every command.
    void refresh();

    cEqWriter& w_;
    cEqDialogState& state_;
};
