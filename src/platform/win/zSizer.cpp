// Sizer arithmetic: gravity strips in creation order, then fill sizers over what is left.
#include "platform/win/zSizer.h"

#include <algorithm>
#include <cmath>

#include "platform/win/zWindow.h"

zSizer::zSizer(zSizer* parent) { attach(parent); }

zSizer::~zSizer() {
    // Children are not owned: they are cut loose, so that a later detach() of theirs does not
    // reach into this freed sizer.
    for (zSizer* c : children_) c->parent_ = nullptr;
    detach();
}

void zSizer::attach(zSizer* parent) {
    if (parent_ == parent) return;
    detach();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
}

void zSizer::detach() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

void zSizer::setRect(const zRect& r) {
    rect_ = r;
    // Resizing the bound window can in turn lay out that window's own root sizer, so one layout
    // runs down the window tree.
    if (window_) window_->setRectFromSizer(r);
}

zRect zSizer::place(const zRect& area) {
    setRect(area);
    layoutChildren();
    return area;
}

void zSizer::layoutChildren() {
    // `rest` shrinks with each gravity sizer in the first pass. In the second its result is
    // ignored, so several fill sizers would all get the same rectangle.
    zRect rest = rect_;
    for (zSizer* c : children_)
        if (!c->fills()) rest = c->place(rest);
    for (zSizer* c : children_)
        if (c->fills()) c->place(rest);
}

zGravSizer::zGravSizer(int32_t gravity, zSize size, zSizer* parent) : zSizer(parent), gravity_(gravity), size_(size) {}

zRect zGravSizer::place(const zRect& area) {
    zRect mine = area, rest = area;
    // A strip never exceeds the area: a width of 50 in an area 30 wide takes 30 and leaves a rest
    // of zero width. The inner max keeps the upper bound of the clamp from going negative.
    const int32_t w = std::clamp(size_.width, 0, std::max(area.width(), 0));
    const int32_t h = std::clamp(size_.height, 0, std::max(area.height(), 0));
    switch (gravity_) {
        case gravLeft: mine.right = area.left + w; rest.left = mine.right; break;
        case gravRight: mine.left = area.right - w; rest.right = mine.left; break;
        case gravTop: mine.bottom = area.top + h; rest.top = mine.bottom; break;
        default: mine.top = area.bottom - h; rest.bottom = mine.top; break;
    }
    setRect(mine);
    layoutChildren();
    return rest;
}

zPoint zPrPoint(int32_t x, int32_t y, int32_t) {
    auto px = [](int32_t thousandths) { return int32_t(std::lround(double(thousandths) * 96.0 / 1000.0)); };
    return {px(x), px(y)};
}
