// The window model: tree, geometry, visibility, focus, capture, cursor, invalid region and the
// handlers registered by message number. Changes are pushed to the peer when there is one.
#include "platform/win/zWindow.h"

#include <algorithm>

#include "platform/core/zApp.h"
#include "platform/core/zAppPeer.h"
#include "platform/core/zDispatchEnd.h"
#include "platform/win/zCaret.h"
#include "platform/win/zInputState.h"
#include "platform/win/zSizer.h"
#include "platform/win/zWindowPeer.h"
#include "platform/win/zFocusReturn.h"

namespace {
// Focus and capture are single pointers shared by all windows and own nothing; destroy() clears
// them when they name the window going away.
zWindow* focusWin = nullptr;
// The window that had the focus when it last moved into another top-level window.
zWindow* focusBeforeMove = nullptr;
// Belongs to focusBeforeMove and is set together with it; the pointer is handed out only while
// this guard says the window lives.
zWindowGuard focusBeforeMoveAlive(nullptr);
zWindow* captureWin = nullptr;
zPaintHook* hook = nullptr;
// Beyond this many rectangles the region is kept as its bounding box.
constexpr size_t maxInvalidRects = 16;
}  // namespace

void setPaintHook(zPaintHook* h) { hook = h; }
zPaintHook* paintHook() { return hook; }

zWindow::zWindow(zWindow* parent, zSizer* sizer, uint32_t style, const std::string& text)
    : parent_(parent), sizer_(sizer), style_(style), text_(text), alive_(std::make_shared<bool>(true)) {
    enabled_ = !(style & wsDisabled);
    if (parent_) parent_->children_.push_back(this);
    if (sizer_) {
        sizer_->bindWindow(this);
        // A sizer already nested in another one stays there; only a parentless sizer joins the
        // parent window's root sizer.
        if (!sizer_->parent() && parent_) sizer_->attach(&parent_->rootSizer());
        // With an empty client area there is nothing to share out yet; the parent's layout then
        // runs when peerResized() sees its size change.
        if (parent_ && !parent_->clientRect().isEmpty()) parent_->layoutSizers();
    }
}

// The window owns its sizer and deletes it, after unbinding so that the sizer no longer points
// here. Child windows are not deleted: they are destroyed as windows by destroy() and lose their
// parent pointer, and their objects remain for whoever holds them.
zWindow::~zWindow() {
    destroy();
    alive_.reset();
    for (zWindow* c : children_) c->parent_ = nullptr;
    if (parent_) parent_->removeChild(this);
    if (sizer_) {
        sizer_->bindWindow(nullptr);
        delete sizer_;
    }
}

void zWindow::removeChild(zWindow* w) { std::erase(children_, w); }

// Climbs to the nearest top-level window, which may be this one, or to the root of the tree if
// none on the way is top-level.
zWindow* zWindow::topLevel() {
    zWindow* w = this;
    while (w->parent_ && !w->isTopLevel()) w = w->parent_;
    return w;
}

// Ends the window but not the object, which stays in its parent's child list until its destructor
// runs. The flag is set before the children are visited, so a nested call returns at once. Focus
// and capture are dropped without a kill-focus event.
void zWindow::destroy() {
    if (destroyed_) return;
    if (scroller_) scroller_ = nullptr;
    destroyed_ = true;
    visible_ = false;
    for (zWindow* c : std::vector<zWindow*>(children_)) c->destroy();
    if (focusWin == this) focusWin = nullptr;
    if (captureWin == this) captureWin = nullptr;
    zCaret::windowGone(this);
    peer_.reset();
}

// ---- peer ----

std::unique_ptr<zWindowPeer> zWindow::makePeer() {
    // Without an application there is no peer, and the model works alone; hence the null checks on
    // peer_ throughout.
    zApp* app = zApp::instance();
    return app ? app->makeWindowPeer(*this, false) : nullptr;
}

void zWindow::ensurePeer() {
    if (peer_ || peerTried_ || destroyed_) return;
    // Parents come first, so that a child's peer is made when its parent has had its own attempt.
    if (parent_) parent_->ensurePeer();
    // Remembers the attempt, not the success: when makePeer() gives null, later shows do not try
    // again.
    peerTried_ = true;
    setPeer(makePeer());
}

// Replays into the new peer what the setters recorded while there was none. The client size is
// then worked out again, because from here on the peer decides how much of the outer size is
// client area.
void zWindow::setPeer(std::unique_ptr<zWindowPeer> p) {
    peer_ = std::move(p);
    if (!peer_) return;
    peer_->setText(text_);
    if (icon_) peer_->setIcon(icon_);
    peer_->setGeometry(rect_);
    peerResized(clientFor({rect_.width(), rect_.height()}), {rect_.width(), rect_.height()});
    peer_->scrollBarChanged(sbHorz);
    peer_->scrollBarChanged(sbVert);
    peer_->setEnabled(enabled_);
    peer_->setCursor(cursor_);
}

void zWindow::setSurface(std::unique_ptr<zWindowSurface> s) { surface_ = std::move(s); }

// ---- showing ----

void zWindow::show(int32_t code) {
    if (destroyed_) return;
    // Hiding never creates a peer; any other code makes one first, so that the state below reaches
    // it.
    if (code != swHide) ensurePeer();
    visible_ = code != swHide;
    // Read before the switch changes state_, so the work area is applied only on the step into the
    // maximised state, not on each repeated show.
    const bool wasZoomed = state_ == swShowMaximized;
    switch (code) {
        case swShowMinimized:
        case swMinimize:
        case swShowMinNoActive: state_ = swShowMinimized; break;
        case swShowMaximized: state_ = swShowMaximized; break;
        case swShowNormal:
        case swRestore: state_ = swShowNormal; break;
        default: break;
    }
    if (peer_) peer_->setShown(code);
    // A maximised top-level window covers the work area from now on, as the caller expects:
    // children made next are laid out in the maximised client area, not in the restored one
    // that the screen still shows until the window manager has done its part.
    if (isTopLevel() && !wasZoomed && state_ == swShowMaximized && peer_)
        if (zApp* app = zApp::instance(); app && app->peer()) applyRect(app->peer()->workArea(), true);
}

void zWindow::enable(bool on) {
    enabled_ = on;
    if (peer_) peer_->setEnabled(on);
}

// ---- geometry ----

void zWindow::move(int32_t x, int32_t y, int32_t w, int32_t h) { applyRect({x, y, x + w, y + h}, false); }

void zWindow::setRectFromSizer(const zRect& r) { applyRect(r, false); }

// The common path for moves from callers, sizers and maximising. `fromPeer` keeps the rectangle
// from being sent back to the peer. onMove runs only when the top left corner changed, and before
// the size is handled.
void zWindow::applyRect(const zRect& r, bool fromPeer) {
    const zRect old = rect_;
    rect_ = r;
    if (peer_ && !fromPeer) peer_->setGeometry(r);
    if (old.left != r.left || old.top != r.top) onMove({r.left, r.top});
    const zSize outer{r.width(), r.height()};
    peerResized(clientFor(outer), outer);
}

// The vertical bar costs width and the horizontal one height. Without a peer, an outer size of 300
// by 200 with a visible vertical bar gives 284 by 200; a width of 16 or less gives 0.
zSize zWindow::clientFor(zSize outer) const {
    zSize c = peer_ ? peer_->clientSizeFor(outer) : outer;
    if (bars_[1].visible) c.width = c.width > zScrollBarThickness ? c.width - zScrollBarThickness : 0;
    if (bars_[0].visible) c.height = c.height > zScrollBarThickness ? c.height - zScrollBarThickness : 0;
    return c;
}

void zWindow::setScrollBar(int32_t which, const zScrollBarState& s) {
    zScrollBarState& b = bars_[which == sbVert ? 1 : 0];
    // Scrollers push their bars after every dispatched event, so an unchanged state must cost
    // nothing; this also stops a size handler that pushes the same state from recursing.
    if (b == s) return;
    const bool resize = b.visible != s.visible;
    b = s;
    if (peer_) peer_->scrollBarChanged(which);
    if (resize) {
        const zSize outer{rect_.width(), rect_.height()};
        peerResized(clientFor(outer), outer);
    }
}

int32_t zWindow::scrollMessage(int32_t which, int32_t code, int32_t thumbPos) {
    const int32_t r = scroller_ ? scroller_->dispatch(which, code, thumbPos) : onScroll(which, code, thumbPos);
    // Runs after the handler, so that changes it made to the bar models are pushed before the
    // caller goes on.
    runDispatchEnd();
    return r;
}

void zWindow::peerMoved(zPoint topLeft) {
    // A report of the position already held, such as the echo of our own move, raises no second
    // onMove.
    if (topLeft.x == rect_.left && topLeft.y == rect_.top) return;
    rect_ = rect_.offset(topLeft.x - rect_.left, topLeft.y - rect_.top);
    onMove(topLeft);
}

void zWindow::peerResized(zSize client, zSize outer) {
    rect_.right = rect_.left + outer.width;
    rect_.bottom = rect_.top + outer.height;
    // The outer size is stored in any case, but painting, layout and size handlers follow the
    // client size alone.
    if (client == client_) return;
    const zSize old = client_;
    client_ = client;
    // The overlap keeps its pixels; what is new needs painting.
    if (client.width > old.width) invalidate({old.width, 0, client.width, client.height});
    // Growing from 100 by 50 to 120 by 60 invalidates {100, 0, 120, 60} and {0, 50, 120, 60};
    // shrinking invalidates nothing.
    if (client.height > old.height) invalidate({0, old.height, client.width, client.height});
    if (hook) hook->resized(*this, old);
    // Children are placed before the size handlers run, so those see the new layout.
    layoutSizers();
    zSizeEvt e;
    e.msg = 5;
    e.width = client.width;
    e.height = client.height;
    e.lParam = zPackPoint(client.width, client.height);
    // The scroller's handler may delete this window, in which case onSize must not be called.
    zWindowGuard alive(this);
    if (scroller_) scroller_->onWindowSize(e);
    if (alive.alive()) onSize(e);
}

zRect zWindow::windowRect() const {
    if (isTopLevel() || !parent_) return rect_;
    const zPoint o = parent_->clientToScreen({rect_.left, rect_.top});
    return {o.x, o.y, o.x + rect_.width(), o.y + rect_.height()};
}

// A child's rectangle is relative to its parent's client area, so the sum climbs the tree: with no
// inset, point {5, 5} of a child at {10, 20} is {15, 25} in the parent. The climb ends at a
// top-level or parentless window, or at one with both an inset and a peer, where the peer knows
// the real origin.
zPoint zWindow::clientToScreen(zPoint p) const {
    const zPoint inset = clientInset();
    if (isTopLevel() || !parent_ || ((inset.x || inset.y) && peer_)) {
        zPoint o = peer_ ? peer_->clientOrigin() : zPoint{rect_.left, rect_.top};
        return {o.x + p.x, o.y + p.y};
    }
    return parent_->clientToScreen({rect_.left + inset.x + p.x, rect_.top + inset.y + p.y});
}

zPoint zWindow::screenToClient(zPoint p) const {
    // The mapping is a pure shift, so the screen position of the client origin is enough to invert
    // it.
    const zPoint o = clientToScreen({0, 0});
    return {p.x - o.x, p.y - o.y};
}

zPoint zWindow::cursorPos() const { return screenToClient(zInputState::mouseScreen()); }

void zWindow::bringToTop() {
    if (parent_) {
        auto& s = parent_->children_;
        auto it = std::find(s.begin(), s.end(), this);
        // Moves this window to the end of the list and keeps the order of its siblings.
        if (it != s.end()) std::rotate(it, it + 1, s.end());
    }
    if (peer_) peer_->raise();
}

void zWindow::setText(const std::string& text) {
    text_ = text;
    if (peer_) peer_->setText(text);
}

void zWindow::setIcon(const zBitmap* icon) {
    icon_ = icon;
    if (peer_) peer_->setIcon(icon);
}

// ---- focus, capture, cursor ----

zWindow* zWindow::focusWindow() { return focusWin; }
zWindow* zWindow::captureWindow() { return captureWin; }

void zWindow::setFocus() {
    if (destroyed_ || !acceptsFocus()) return;
    if (focusWin != this) {
        zWindow* old = focusWin;
        // Recorded only when the focus crosses into another top-level window; moves within one
        // leave the earlier record standing.
        if (old && old->topLevel() != topLevel()) {
            focusBeforeMove = old;
            focusBeforeMoveAlive = zWindowGuard(old);
        }
        // Changed before any handler runs, so a kill-focus handler that asks for the focus window
        // already gets the new one.
        focusWin = this;
        zWindowGuard self(this);
        if (old) {
            // The message handlers may delete the old window; onFocus(false) is called only if it
            // lives and none of them returned nonzero.
            zWindowGuard oldAlive(old);
            zEvt kill{wmKillFocus, 0, 0};
            if (!old->runMessageHandlers(kill) && oldAlive.alive()) old->onFocus(false);
        }
        // A handler may have deleted this window or moved the focus on. Continuing would announce
        // a focus it no longer has, or take the peer's focus back.
        if (!self.alive() || focusWin != this) return;
        zEvt set{wmSetFocus, 0, 0};
        if (!runMessageHandlers(set) && self.alive()) onFocus(true);
        if (!self.alive() || focusWin != this) return;
    }
    // Also reached when the model already has the focus here, which brings the peer back in line
    // with it.
    if (peer_) peer_->setFocus();
}

zWindow* focusBeforeTopLevelMove() { return focusBeforeMoveAlive.alive() ? focusBeforeMove : nullptr; }

// Clears the focus when it lies within `top`, with no kill-focus event and no onFocus call, unlike
// setFocus().
void dropFocusQuietly(zWindow* top) {
    if (focusWin && focusWin->topLevel() == top) focusWin = nullptr;
}

void zWindow::setCapture() {
    if (destroyed_) return;
    // Capture has one holder, so the previous holder's peer lets go before the new one takes it.
    if (captureWin && captureWin != this && captureWin->peer_) captureWin->peer_->setCapture(false);
    captureWin = this;
    if (peer_) peer_->setCapture(true);
}

void zWindow::releaseCapture() {
    // Releases whichever window holds the capture, not necessarily this one.
    zWindow* c = captureWin;
    captureWin = nullptr;
    if (c && c->peer_) c->peer_->setCapture(false);
}

void zWindow::setCursor(int32_t id) {
    cursor_ = id;
    if (peer_) peer_->setCursor(id);
}

// ---- painting ----

void zWindow::invalidate(bool erase) { invalidate(clientRect(), erase); }

// Keeps the pending region as a short list clipped to the client area. A rectangle inside a listed
// one is not added, and listed ones inside the new one are dropped. The seventeenth collapses the
// list into one bounding box, which may repaint more than was asked but never less. The erase flag
// sticks until validate().
void zWindow::invalidate(const zRect& r, bool erase) {
    const zRect c = r.intersect(clientRect());
    if (c.isEmpty()) return;
    invalidErase_ = invalidErase_ || erase;
    const bool covered = std::any_of(invalid_.begin(), invalid_.end(), [&](const zRect& x) {
        return x.left <= c.left && x.top <= c.top && x.right >= c.right && x.bottom >= c.bottom;
    });
    if (!covered) {
        std::erase_if(invalid_, [&](const zRect& x) {
            return c.left <= x.left && c.top <= x.top && c.right >= x.right && c.bottom >= x.bottom;
        });
        invalid_.push_back(c);
        if (invalid_.size() > maxInvalidRects) {
            const zRect box = invalidBox();
            invalid_.assign(1, box);
        }
    }
    // The peer is told even when the list already covered the rectangle.
    if (peer_) peer_->update(c);
}

void zWindow::validate() {
    invalid_.clear();
    invalidErase_ = false;
}

zRect zWindow::invalidBox() const {
    zRect box;
    for (const zRect& r : invalid_) box = box.unite(r);
    return box;
}

void zWindow::update() {
    if (invalid_.empty()) return;
    // With no paint hook nobody can draw the region, so it is simply marked as done.
    if (hook) hook->paintInvalid(*this);
    else validate();
}

// Pending rectangles wholly inside the area shift with the pixels and are cut to it; those
// reaching outside stay put. The strips uncovered are then invalidated with erase: scrolling an
// area 200 high by dy -10 asks for rows 190 to 200.
void zWindow::scrollWindow(int32_t dx, int32_t dy, const zRect* area, const zRect* clip) {
    const zRect a = area ? area->intersect(clientRect()) : clientRect();
    if (a.isEmpty() || (dx == 0 && dy == 0)) return;
    if (hook) hook->scrolled(*this, dx, dy, a, clip);
    // A pending paint moves with the pixels.
    for (zRect& r : invalid_)
        if (r.intersect(a) == r) r = r.offset(dx, dy).intersect(a);
    std::erase_if(invalid_, [](const zRect& r) { return r.isEmpty(); });
    const zRect limit = clip ? a.intersect(*clip) : a;
    // The screen's copy moves first, so that the strips asked for below stay where they are.
    if (peer_) peer_->scrolled(dx, dy, limit);
    auto strip = [&](zRect s) {
        s = s.intersect(limit);
        if (!s.isEmpty()) invalidate(s, true);
    };
    if (dx > 0) strip({a.left, a.top, a.left + dx, a.bottom});
    if (dx < 0) strip({a.right + dx, a.top, a.right, a.bottom});
    if (dy > 0) strip({a.left, a.top, a.right, a.top + dy});
    if (dy < 0) strip({a.left, a.bottom + dy, a.right, a.bottom});
}

// ---- sizers ----

zSizer& zWindow::rootSizer() {
    // Made on first request, so a window whose children use no sizers has none and layoutSizers()
    // does nothing.
    if (!root_) root_ = std::make_unique<zSizer>();
    return *root_;
}

void zWindow::layoutSizers() {
    if (root_) root_->place(clientRect());
}

// ---- handlers ----

void zWindow::addMessageHandler(void* object, zMessageHandler handler, uint32_t msg) {
    handlers_.push_back({object, handler, msg, false});
}

void zWindow::removeMessageHandler(void* object, zMessageHandler handler, uint32_t msg) {
    // Marks the first match only, so a handler registered twice has to be removed twice.
    for (auto& h : handlers_)
        if (!h.removed && h.object == object && h.handler == handler && h.msg == msg) {
            h.removed = true;
            break;
        }
    // While handlers run, erasing would shift the entries under the loop's index; the marked ones
    // wait for the outermost run to end.
    if (handlerDepth_ == 0) std::erase_if(handlers_, [](const handlerEntry& h) { return h.removed; });
}

bool zWindow::runMessageHandlers(const zEvt& event) {
    if (handlers_.empty()) return false;
    zWindowGuard self(this);
    ++handlerDepth_;
    bool handled = false;
    // Fixed at the start: a handler added during this event is not called for it.
    const size_t end = handlers_.size();
    for (size_t i = 0; i < end; ++i) {
        // A copy, because a handler that registers another can make the vector reallocate.
        const handlerEntry h = handlers_[i];
        if (h.removed || h.msg != event.msg) continue;
        const int32_t r = h.handler(h.object, *this, event);
        // The window is gone, so no member may be touched, not even the depth count. True stops
        // the caller from going on to its virtual.
        if (!self.alive()) return true;
        if (r) {
            handled = true;
            break;
        }
    }
    if (--handlerDepth_ == 0) std::erase_if(handlers_, [](const handlerEntry& h) { return h.removed; });
    return handled;
}

// A nonzero result from onClose() refuses the close. If onClose() itself deleted the window,
// destroy() is skipped and the close still counts as done.
bool zWindow::requestClose() {
    zWindowGuard self(this);
    if (onClose() != 0) return false;
    if (self.alive()) destroy();
    return true;
}

// Each coordinate keeps its low 16 bits, x in the low half: {-1, 2} packs to 0x0002FFFF. Going
// through uint16_t stops the sign of x from spilling into y's half.
uint32_t zPackPoint(int32_t x, int32_t y) { return (uint32_t(uint16_t(int16_t(x)))) | (uint32_t(uint16_t(int16_t(y))) << 16); }
