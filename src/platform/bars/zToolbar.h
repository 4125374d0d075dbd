// A tool-bar strip: ordered slots keyed by position, each of a given size, holding a window
// (a button, a combo box) or left empty as a spacer. Slots lie left to right by ascending key;
// equal keys keep the order they were added in. A slot goes when its window does.
#pragma once
#include <cstdint>

#include "platform/bars/toolbarSlots.h"
#include "platform/win/zWindow.h"

class zToolbar : public zWindow {
public:
    enum : uint32_t { stripStyle = 512 };

    zToolbar(zWindow* parent, zSizer* sizer = nullptr, uint32_t style = stripStyle);
    ~zToolbar() override;

    // A slot for a window inside the strip (its parent is the strip); null leaves it empty.
    void addSlot(int32_t key, zSize size, zWindow* window);
    void addSpacer(int32_t key, int32_t width) { addSlot(key, {width, 0}, nullptr); }
    void removeSlot(zWindow* window);
    // Places the windows in their slots again.
    void layoutSlots();
    const toolbarSlots& slotTable() const { return slots_; }

    void setColors(zColor background, zColor text);
    zColor textColor() const { return textColor_; }

    int32_t onSize(const zSizeEvt& e) override;

private:
    toolbarSlots slots_;
    zColor textColor_ = 0;
};
