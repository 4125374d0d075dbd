// The desktop record's line.
#include "shell/desktopOptions.h"

#include "shell/optionLineReader.h"

void cDesktopOptions::loadLine(const char* line) {
    std::string s(line);
    cOptionLineReader r(s);
    int32_t width = right - left, height = bottom - top;
    for (int32_t* f : {&programBar, &documentBar, &statusBar, &panesAutoSize, &maximised, &left, &top, &width,
                       &height, &ignoreWarnings})
        r.readInt(*f);
    right = left + width;
    bottom = top + height;
}

cString cDesktopOptions::saveLine() const {
    std::string s;
    for (int32_t v : {programBar, documentBar, statusBar, panesAutoSize, maximised, left, top, right - left,
                      bottom - top, ignoreWarnings})
        s += (s.empty() ? "" : " ") + std::to_string(v);
    return cString(std::move(s));
}

void cDesktopOptions::storeWindowRect(bool isMaximised, const zRect& r) {
    maximised = isMaximised ? 1 : 0;
    if (isMaximised) return;
    left = r.left;
    top = r.top;
    right = r.right;
    bottom = r.bottom;
}
