// Panes: child windows that take the focus.
#include "platform/win/zPane.h"

zPane::zPane(zWindow* parent, zSizer* sizer, uint32_t style) : zWindow(parent, sizer, style | wsChild) {}
zPane::~zPane() = default;
