// The toolkit's side of the MDI windows, as the frame drives it: the area with its active
// window, and each child's window with its show state. The Qt forms live in qt/; without a
// display toolkit there are none and the frame's record stands alone.
#pragma once
#include <memory>

#include "platform/mdi/mdiArrange.h"
#include "platform/mdi/mdiModel.h"
#include "platform/win/zWindowPeer.h"

class zMDIClient;
class zMDIChildFrame;

class mdiChildToolkit : public zWindowPeer {
public:
    // Shows, hides, minimises, maximises or restores the window without activating it; the
    // frame then names the active one.
    virtual void applyShow(bool visible, mdiShow state) = 0;
    // Moves the window's icon while it is minimised.
    virtual void placeIcon(const zRect& r) = 0;
};

class mdiClientToolkit : public zWindowPeer {
public:
    // The window to show active (null: none); the toolkit's own activation of another window on
    // the way is undone.
    virtual void setActiveChild(mdiChildToolkit* child) = 0;
    // Caption height and minimised width as the toolkit draws the child windows.
    virtual mdiArrangeMetrics metrics() const = 0;
};

// Null without a display toolkit.
std::unique_ptr<mdiClientToolkit> makeToolkitMDIClient(zMDIClient& client);
std::unique_ptr<mdiChildToolkit> makeToolkitMDIChild(zMDIChildFrame& child, mdiClientToolkit& area);

// The frame of a child window: a caption that includes the top edge, and edges on the other
// three sides (what the toolkit's child windows draw).
constexpr int32_t mdiChildCaption = 24;
constexpr int32_t mdiChildEdge = 4;
// The size of a child's client area in a window of the given outer size.
zSize mdiChildClientSize(zSize outer);
// The toolkit window of a child, or null.
mdiChildToolkit* mdiChildToolkitOf(zMDIChildFrame& child);
