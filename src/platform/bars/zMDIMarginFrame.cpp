// Margin frames: bands taken from the top or bottom edge of an MDI frame's client area.
#include "platform/bars/zMDIMarginFrame.h"

#include <algorithm>

#include "platform/mdi/zMDIAppFrame.h"

zMDIMarginFrame::zMDIMarginFrame(zMDIAppFrame* frame, int32_t side, int32_t height)
    : zWindow(frame, new zGravSizer(side == bottom ? gravBottom : gravTop, {0, 0})),
      side_(side == bottom ? bottom : top) {
    setBackground(zRgb(192, 192, 192));
    apply(std::max<int32_t>(0, height));
    show(swShowNA);
}

zMDIMarginFrame::~zMDIMarginFrame() {
    // The frame's other bands and its MDI area take the room back.
    zWindow* frame = parent();
    destroy();
    if (auto* s = static_cast<zGravSizer*>(sizer())) s->setSize({0, 0});
    if (frame) frame->layoutSizers();
}

void zMDIMarginFrame::setSize(int32_t, int32_t height) {
    fitting_ = height == fitContent;
    apply(fitting_ ? contentHeight_ : std::max<int32_t>(0, height));
}

void zMDIMarginFrame::contentHeightChanged(int32_t height) {
    contentHeight_ = std::max<int32_t>(0, height);
    if (fitting_) apply(contentHeight_);
}

void zMDIMarginFrame::apply(int32_t height) {
    height_ = height;
    static_cast<zGravSizer*>(sizer())->setSize({0, height});
    if (zWindow* frame = parent()) frame->layoutSizers();
}
