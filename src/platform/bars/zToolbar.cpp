// Tool-bar strips: slots in key order and the windows placed in them.
#include "platform/bars/zToolbar.h"

#include <algorithm>

zToolbar::zToolbar(zWindow* parent, zSizer* sizer, uint32_t style) : zWindow(parent, sizer, style) {
    setBackground(zRgb(192, 192, 192));
}

zToolbar::~zToolbar() = default;

void zToolbar::addSlot(int32_t key, zSize size, zWindow* window) {
    slots_.add(key, size.width, size.height, window);
    layoutSlots();
}

void zToolbar::removeSlot(zWindow* window) {
    if (slots_.removeWindow(window)) layoutSlots();
}

void zToolbar::layoutSlots() {
    // Windows deleted since the last layout have left the strip's children: their slots go.
    const std::vector<zWindow*>& kids = children();
    for (const toolbarSlots::slot& s : std::vector<toolbarSlots::slot>(slots_.entries())) {
        auto* w = static_cast<zWindow*>(const_cast<void*>(s.window));
        if (w && std::find(kids.begin(), kids.end(), w) == kids.end()) slots_.removeWindow(w);
    }
    const std::vector<zRect> rects = slots_.place();
    for (size_t i = 0; i < rects.size(); ++i) {
        auto* w = static_cast<zWindow*>(const_cast<void*>(slots_.entries()[i].window));
        if (w && !(w->geometry() == rects[i])) w->move(rects[i]);
    }
}

void zToolbar::setColors(zColor background, zColor text) {
    setBackground(background);
    textColor_ = text;
    invalidate();
}

int32_t zToolbar::onSize(const zSizeEvt&) {
    layoutSlots();
    return 0;
}
