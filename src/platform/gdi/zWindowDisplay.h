// Pane surfaces: every window keeps its client pixels in a surface of its own, painted over
// its invalid region (erased first when marked) and copied to the screen, so drawing outside a
// paint, XOR rubber bands and selection-only repaints work on pixels that stay. The caret is
// an overlay the copy to the screen XORs on, never part of the surface.
#pragma once
#include <memory>

#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zTouchTracker.h"
#include "platform/zBitmap.h"

class zWindow;

// Drawing on a window's pixels outside a paint (kind 1); the part drawn on reaches the screen
// when the display goes.
class zWindowDisplay : public zDisplay {
public:
    explicit zWindowDisplay(zWindow& window);
    ~zWindowDisplay() override;

    // A bound of the client pixels drawn on so far; empty when none were.
    zRect touched() const { return tracker_ ? tracker_->touched() : zRect{}; }

private:
    zWindow& window_;
    std::unique_ptr<zTouchTracker> tracker_;
};

// Makes windows paint into surfaces (done by the application's toolkit side at start-up).
void installSurfacePainting();

// The window's surface pixels (tests, screenshots); false when it has none yet.
bool copySurface(zWindow& window, zBitmap& out);
// What the window shows on the screen, caret included, grabbed from its widget; false
// without one.
bool grabWindow(zWindow& window, zBitmap& out);
