// The message pane's line forms, shared by the compiler's diagnostics, the linker's messages and
// the run-time error report, in the program window's pane and in the command-line player.
#pragma once
#include <cstdint>

#include "platform/cString.h"

enum class cPaneLine {
    error,           // "Main - Error (line 3): "
    warning,         // "Main - Warning (line 3): "
    notice,          // "Main - Notice (line 3): "
    linkError,       // "Main - Link Error: " (no line)
    executionError,  // "Main - Execution Error (line 3): "
    message,         // "Main - (line 3): ", or "Main - " for a line number of 0 or below
};

// The start of a line; an empty module name is the program's own text, "Main".
cString paneLinePrefix(cPaneLine kind, const cString& module, int32_t shownLine);

// The whole line of a run that stopped with run-time error `code` and its `message`: a plain
// message for User Break (30) and codes of 0 or below, else an execution error followed by
// " (detail)" when a detail text is given.
cString runErrorLine(int32_t code, const char* message, const cString& module, int32_t shownLine,
                     const char* detail);
