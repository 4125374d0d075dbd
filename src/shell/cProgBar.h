// The program bar: 28 buttons for the file, edit, search, run and window commands, in groups
// spread over the screen's width.
#pragma once
#include "shell/cToolBar.h"

class cProgBar : public cToolBar {
public:
    enum : int32_t { barHeight = 25, buttonCount = 28 };
    explicit cProgBar(zMDIAppFrame* mainWindow);

    void layOutButtons() override;
    void addTooltips() override;

    // The spacer between groups at a screen width; below 1 there are none.
    static int32_t groupGap(int32_t screenWidth);
};
