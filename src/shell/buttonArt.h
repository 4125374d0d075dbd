// The bitmaps of the bar buttons, drawn by the program in the classic button greys: for each
// command a strip of six button-wide images (up, down, focused, disabled, down and disabled,
// hot), the indeterminate alternates of the format buttons, the size spinner's halves and the
// inspector's index steps; and the ruler's digits.
#pragma once
#include <cstdint>

// The ruler's digit strip, 0 to 9 in cells of 5 x 6 pixels; its top-left pixel is also the
// face grey the button bitmaps are recoloured from.
constexpr int32_t digitBitmapId = 9841;

// Registers every button bitmap as a bitmap resource under its command id, and the digit
// strip; those registered already are kept.
void registerButtonBitmaps();
