// Tool tips: texts shown when the mouse rests on a window, registered by window or by control
// id under an owner window. Deleting a tooltip object takes away only the tips it registered,
// so one can be deleted and created again (after a colour change) and its tips come back when
// they are added again, whichever of the two goes first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class zWindow;

class zTooltip {
public:
    explicit zTooltip(zWindow* owner);
    ~zTooltip();
    zTooltip(const zTooltip&) = delete;
    zTooltip& operator=(const zTooltip&) = delete;

    zWindow* owner() const { return owner_; }
    // False for a null window.
    bool add(zWindow* window, const std::string& text);
    // The window with this id inside the owner; false when there is none.
    bool add(int32_t controlId, const std::string& text);
    int32_t count() const { return int32_t(windows_.size()); }

    // The tip shown for a window now, or null.
    static const std::string* tipOf(const zWindow* window);

private:
    zWindow* owner_;
    std::vector<const zWindow*> windows_;
};

// Shows a window's tip on screen (nothing without a display toolkit).
void toolkitSetToolTip(zWindow& window, const std::string& text);
