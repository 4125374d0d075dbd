// A margin frame: a band of fixed height along the top or bottom of an MDI frame's client
// area, beside the MDI area. Top bands stack downward in creation order, bottom bands upward;
// a band of height 0 takes no room.
#pragma once
#include <cstdint>

#include "platform/win/zSizer.h"
#include "platform/win/zWindow.h"

class zMDIAppFrame;

class zMDIMarginFrame : public zWindow {
public:
    enum : int32_t { top = gravTop, bottom = gravBottom };
    // The height that follows the content (a status line's height) instead of a number.
    static constexpr int32_t fitContent = -1;

    // A band on the frame's side (top or bottom) of the given height, shown.
    zMDIMarginFrame(zMDIAppFrame* frame, int32_t side, int32_t height);
    ~zMDIMarginFrame() override;

    int32_t side() const { return side_; }
    // The room the band takes now.
    int32_t height() const { return height_; }
    // The width is the frame's; a height of 0 collapses the band, fitContent makes it as high
    // as its content says.
    void setSize(int32_t width, int32_t height);
    // A window inside (a status line) tells how high it wants the band.
    void contentHeightChanged(int32_t height);

private:
    void apply(int32_t height);

    int32_t side_;
    int32_t height_ = 0;
    int32_t contentHeight_ = 0;
    bool fitting_ = false;
};
