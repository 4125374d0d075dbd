// Mouse cursor ids: the stock cursors and the program's own cursor resources.
#pragma once
#include <cstdint>

enum : int32_t {
    cursorArrow = 32512, cursorIBeam = 32513, cursorWait = 32514, cursorCross = 32515, cursorUpArrow = 32516,
    cursorSizeNWSE = 32642, cursorSizeNESW = 32643, cursorSizeWE = 32644, cursorSizeNS = 32645,
    cursorAppStarting = 32650,
    cursorSplitHorizontal = 5101, cursorSplitVertical = 5102, cursorLocked = 5103, cursorPaused = 5104,
    cursorMargin = 5201,
};
