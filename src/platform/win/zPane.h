// Panes: child windows that take the keyboard focus and keep their pixels (the drawing layer
// hangs a surface on each, see the paint seam in zWindow.h). A press on a pane that has not the
// focus gives it the focus before the press event arrives.
#pragma once
#include "platform/win/zWindow.h"

class zPane : public zWindow {
public:
    explicit zPane(zWindow* parent, zSizer* sizer = nullptr, uint32_t style = 0);
    ~zPane() override;
};
