// The plain top-level frame: its menu bar model, and accelerator translation for keys aimed at
// it or at any window inside it.
#include "platform/win/zFrameWindow.h"

#include "platform/core/zApp.h"
#include "platform/core/zEvents.h"
#include "platform/menu/zAccelTable.h"
#include "platform/menu/zMenu.h"
#include "platform/win/zWindowPeer.h"

zFrameWindow::zFrameWindow(const std::string& title, zSizer* sizer, uint32_t style)
    : zWindow(nullptr, sizer, style, title) {}

zFrameWindow::~zFrameWindow() {
    // The peer shows the bar: it goes first.
    destroy();
}

std::unique_ptr<zWindowPeer> zFrameWindow::makePeer() {
    zApp* app = zApp::instance();
    auto p = app ? app->makeWindowPeer(*this, true) : nullptr;
    if (p && menuBar_) p->menuBarChanged(menuBar_.get());
    return p;
}

void zFrameWindow::setMenuBar(zMenu* bar) {
    menuBar_.reset(bar);
    drawMenuBar();
}

void zFrameWindow::drawMenuBar() {
    if (peer()) {
        peer()->menuBarChanged(menuBar_.get());
        // The bar may have changed height.
        const zRect r = geometry();
        peerResized(clientFor({r.width(), r.height()}), {r.width(), r.height()});
    }
}

void zFrameWindow::enterMenu() { onMenuInit(); }

bool zFrameWindow::translateAccelerator(int32_t vk, uint32_t modifiers) {
    return translateWindowKey(vk, modifiers) || translateAccelerator(vk, modifiers, accel_);
}

bool zFrameWindow::translateAccelerator(int32_t vk, uint32_t modifiers, const zAccelTable* table) {
    if (!table || isDestroyed()) return false;
    // Delete acts on the focused editor, never as a menu command.
    if (vk == vk::del && modifiers == 0) return false;
    const int32_t id = table->find(vk, modifiers);
    if (!id) return false;
    zWindowGuard alive(this);
    enterMenu();
    if (!alive.alive()) return true;
    // A greyed item swallows its key: grey protects what its command would change.
    if (menuBar_ && menuBar_->isGreyed(id)) return true;
    onCommand({id, nullptr, notifyAccelerator});
    return true;
}
