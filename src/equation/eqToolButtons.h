// The bitmap buttons of the equation dialog's band and of its Templates page: their pictures,
// drawn at the size of the dialog's control they stand on, and their tool tips.
#pragma once
#include <cstdint>

#include "equation/eqDlgControls.h"
#include "shell/buttonDrawings.h"

struct eqToolButton {
    int32_t id;
    buttonDrawing drawing;  // drawn, or what stands in for a missing theme picture
    const char* label;      // the text of a label drawing
    const char* icon;       // the theme's picture, or null
    const char* tip;
};

// In band order: the shifts, the edit commands, help, the scales and the Greek keyboard, then
// the Templates page's Change size and its rows and columns steps.
const eqToolButton* eqToolButtons(int32_t& count);
// The Greek keyboard: the one two-state button.
constexpr int32_t eqGreekButton = eqDlgGreek;
