// Dialog frames: owned top-level frames for the splash window and the About box.
#include "platform/bars/zDialogFrame.h"

#include "platform/core/zApp.h"
#include "platform/win/zWindowPeer.h"

zDialogFrame::zDialogFrame(zWindow* owner, const std::string& caption, zSize size, uint32_t style)
    : zWindow(nullptr, nullptr, style, caption), owner_(owner) {
    move(0, 0, size.width, size.height);
}

// Destroys the window while the object is still a `zDialogFrame`; in the base destructor, virtual
// calls no longer reach this class.
zDialogFrame::~zDialogFrame() { destroy(); }

void zDialogFrame::centerOnScreen() {
    zApp* app = zApp::instance();
    // Without an application object a 1024 by 768 screen is assumed, which puts a 400 by 300 frame
    // at 312, 234.
    const zSize screen = app ? app->screenSize() : zSize{1024, 768};
    const zRect r = geometry();
    move((screen.width - r.width()) / 2, (screen.height - r.height()) / 2, r.width(), r.height());
}

std::unique_ptr<zWindowPeer> zDialogFrame::makePeer() {
    std::unique_ptr<zWindowPeer> p = zWindow::makePeer();
    if (p) toolkitStyleDialogFrame(*p, style() & dfCaption);
    return p;
}
