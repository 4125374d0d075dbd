// The desktop record's line.
#include "shell/desktopOptions.h"

#include <cstdint>

#include "shell/optionLineReader.h"

namespace {
// The far edge of a placement, or the nearest one that can be stored: a damaged line may give a
// position and an extent whose sum is beyond the coordinates.
int32_t edge(int32_t from, int64_t extent) {
    const int64_t e = from + extent;
    return int32_t(e < INT32_MIN ? INT32_MIN : e > INT32_MAX ? INT32_MAX : e);
}
}  // namespace

void cDesktopOptions::loadLine(const char* line) {
    std::string s(line);
    cOptionLineReader r(s);
    int32_t width = edge(0, int64_t(right) - left), height = edge(0, int64_t(bottom) - top);
    for (int32_t* f : {&programBar, &documentBar, &statusBar, &panesAutoSize, &maximised, &left, &top, &width,
                       &height, &ignoreWarnings})
        r.readInt(*f);
    right = edge(left, width);
    bottom = edge(top, height);
}

cString cDesktopOptions::saveLine() const {
    std::string s;
    const int32_t width = edge(0, int64_t(right) - left), height = edge(0, int64_t(bottom) - top);
    for (int32_t v : {programBar, documentBar, statusBar, panesAutoSize, maximised, left, top, width, height,
                      ignoreWarnings})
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
