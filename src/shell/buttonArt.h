// The bitmaps of the bar buttons, drawn by the program in the classic button greys: for each
// command a strip of six button-wide images (up, down, focused, disabled, down and disabled,
// hot), the indeterminate alternates of the format buttons and the size spinner's halves.
#pragma once
#include <cstdint>

// Registers every button bitmap as a bitmap resource under its command id (once).
void registerButtonBitmaps();
