// The message pane's line forms.
#include "util/paneLines.h"

#include <cinttypes>
#include <cstdio>

namespace {
constexpr int32_t userBreak = 30;
}  // namespace

cString paneLinePrefix(cPaneLine kind, const cString& module, int32_t shownLine) {
    cString line = module.isNull() ? cString("Main") : module;
    line.append(" - ");
    const char* word = nullptr;
    switch (kind) {
    case cPaneLine::error: word = "Error "; break;
    case cPaneLine::warning: word = "Warning "; break;
    case cPaneLine::notice: word = "Notice "; break;
    case cPaneLine::executionError: word = "Execution Error "; break;
    case cPaneLine::linkError: return line + "Link Error: ";
    case cPaneLine::message:
        if (shownLine <= 0) return line;
        word = "";
        break;
    }
    // The longest tail, "(line -2147483648): ", has 20 characters, so it fits with its terminator.
    char tail[48];
    std::snprintf(tail, sizeof tail, "(line %" PRId32 "): ", shownLine);
    return line + word + tail;
}

cString runErrorLine(int32_t code, const char* message, const cString& module, int32_t shownLine,
                     const char* detail) {
    const bool plain = code == userBreak || code <= 0;
    cString line = paneLinePrefix(plain ? cPaneLine::message : cPaneLine::executionError, module, shownLine);
    if (message) line.append(message);
    if (!plain && detail && *detail) {
        line.append(" (");
        line.append(detail);
        line.append(")");
    }
    return line;
}
