// What the window model asks of its toolkit peer. The Qt peers in qt/ implement it; a window
// built without a display toolkit has no peer and lives in the model alone.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/zGeometry.h"

class zMenu;

class zBitmap;

class zWindowPeer {
public:
    virtual ~zWindowPeer() = default;
    // The rectangle in parent client coordinates (screen for a top-level window).
    virtual void setGeometry(const zRect& r) = 0;
    virtual void setShown(int32_t showCode) = 0;
    virtual void setEnabled(bool on) = 0;
    virtual void setText(const std::string& text) = 0;
    virtual void setFocus() = 0;
    virtual void setCapture(bool on) = 0;
    virtual void setCursor(int32_t id) = 0;
    virtual void raise() = 0;
    // Ask for a repaint of `r` (client coordinates) when the loop next runs.
    virtual void update(const zRect& r) = 0;
    // The pixels of `area` moved by (dx, dy) in the window's surface: the screen moves its own
    // copy alike where it can, and repaints the rest of the area.
    virtual void scrolled(int32_t dx, int32_t dy, const zRect& area) {
        (void)dx;
        (void)dy;
        update(area);
    }
    // The client size of a window of outer size `outer` (a frame's menu bar takes its part).
    virtual zSize clientSizeFor(zSize outer) const { return outer; }
    // Screen position of the client area's top left corner.
    virtual zPoint clientOrigin() const = 0;
    // The mouse position in screen coordinates.
    virtual zPoint cursorScreenPos() const = 0;
    // The window's scroll bar changed (which: 0 horizontal, 1 vertical).
    virtual void scrollBarChanged(int32_t which) { (void)which; }
    // Frames only: the menu bar was set or changed.
    virtual void menuBarChanged(zMenu* bar) { (void)bar; }
    // Top-level windows only: the picture beside the caption (null: the toolkit's default).
    virtual void setIcon(const zBitmap* icon) { (void)icon; }
    // The toolkit's widget, for code in qt/ only.
    virtual void* nativeHandle() const = 0;
};
