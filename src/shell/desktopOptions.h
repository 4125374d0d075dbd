// The desktop record: which bars show, panes auto-size, the main window's placement and
// whether compiler warnings are ignored. Its line stores width and height, not right and bottom.
#pragma once
#include <cstdint>

#include "platform/core/zGeometry.h"
#include "shell/optionRecord.h"

class cDesktopOptions : public cOptionRecord {
public:
    const char* sectionName() const override { return "desktop"; }
    void loadLine(const char* line) override;
    cString saveLine() const override;

    // Called on every size and move of the main window: the rectangle is kept only while the
    // window is not maximised, so it is the last restored one.
    void storeWindowRect(bool maximised, const zRect& r);

    int32_t programBar = 1;
    int32_t documentBar = 1;
    int32_t statusBar = 1;
    int32_t panesAutoSize = 1;
    int32_t maximised = 1;
    int32_t ignoreWarnings = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
