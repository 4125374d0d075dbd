// A double of the equation dialog's state for tests: every choice a plain field the test
// sets, every value the writer shows kept in a field, and a log of the calls.
#pragma once
#include <string>

#include "equation/cEqWriter.h"

// The value methods return fields the test sets beforehand, and most show methods write to
// separate shown fields, so what the writer shows does not change what it reads next. showMode and
// the toggle methods are the exceptions: they change the very fields that are read back.
class eqDialogFake : public cEqDialogState {
public:
    bool spaces = false, text = false, greek = false, autoSpacing = true, inherit = true;
    int font = -1, standardFont = 0, greekFont = 2, size = 0, baseSizeField = 12;
    int italic = -1, bold = 0, underline = 0, rowsAlignment = 0, arrayAlignment = 1, rows = 1, columns = 1;
    int lineSpacing = 20, nameLength = 4, shiftX = 0, shiftY = 0;
    // What the writer showed: -100 for nothing shown.
    int shownFont = -100, shownSize = -100, shownBaseSize = -100, shownItalic = -100, shownBold = -100;
    int shownUnderline = -100, shownRowsAlignment = -100, shownShiftX = -100, shownShiftY = -100;
    // Alignment, rows and columns in that order, as showArraySize last got them.
    int shownArray[3] = {-100, -100, -100};
    bool inArray = false;
    // Call counts, so that a test can tell a repeated refresh from a single one.
    int optionsShown = 0, undoButtons = 0, selectionButtons = 0;

    bool showSpaces() const override { return spaces; }
    bool isTextMode() override { return text; }
    bool greekKeyboard() override { return greek; }
    int fontValue() override { return font; }
    int standardFontValue() override { return standardFont; }
    int greekFontValue() override { return greekFont; }
    int sizeFieldValue() override { return size; }
    int baseSizeFieldValue() override { return baseSizeField; }
    int italicValue() override { return italic; }
    int boldValue() override { return bold; }
    int underlineValue() override { return underline; }
    int rowsAlignmentValue() override { return rowsAlignment; }
    int arrayAlignmentValue() override { return arrayAlignment; }
    int rowsValue() override { return rows; }
    int columnsValue() override { return columns; }
    int lineSpacingValue() override { return lineSpacing; }
    int nameLengthValue() override { return nameLength; }
    int shiftXValue() override { return shiftX; }
    int shiftYValue() override { return shiftY; }
    bool autoSpacingValue() override { return autoSpacing; }
    bool inheritBaseSizeValue() override { return inherit; }

    // Goes into text itself, so isTextMode and the toggles below follow the new mode at once.
    void showMode(bool t) override { text = t; }
    void showFont(int face) override { shownFont = face; }
    void showSize(int points) override { shownSize = points; }
    void showBaseSize(int points) override { shownBaseSize = points; }
    void showItalic(int state) override { shownItalic = state; }
    void showBold(int state) override { shownBold = state; }
    void showUnderline(int state) override { shownUnderline = state; }
    void showRowsAlignment(int index) override { shownRowsAlignment = index; }
    void showArraySize(int alignment, int r, int c) override {
        inArray = true;
        shownArray[0] = alignment, shownArray[1] = r, shownArray[2] = c;
    }
    // The numbers last shown stay in shownArray; inArray alone tells that the size is hidden.
    void hideArraySize() override { inArray = false; }
    void showOptions() override { ++optionsShown; }
    void showShiftX(int v) override { shownShiftX = v; }
    void showShiftY(int v) override { shownShiftY = v; }
    // Returns to the start value, so a cleared shift looks the same as one never shown.
    void clearShiftX() override { shownShiftX = -100; }
    void clearShiftY() override { shownShiftY = -100; }
    void updateUndoButtons() override { ++undoButtons; }
    void updateSelectionButtons() override { ++selectionButtons; }
    // In text mode the state flips between 0 and 1, and -1 turns to 1. Outside it the states
    // follow each other as 0, 1, -1 and 0 again, so from the initial -1 the first call gives 0.
    void toggleItalicState() override {
        if (text) italic = italic == 1 ? 0 : 1;
        else italic = italic == 0 ? 1 : italic == 1 ? -1 : 0;
    }
    // Bold has two states in both modes; a nonzero value, -1 included, goes to 0.
    void toggleBoldState() override { bold = bold != 0 ? 0 : 1; }
    // Outside text mode the call leaves underline as it is.
    void toggleUnderlineState() override {
        if (text) underline = underline ? 0 : 1;
    }
    void toggleGreekState() override { greek = !greek; }
};
