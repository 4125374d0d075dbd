// The window model: every window of the program keeps its state here in plain C++ (geometry,
// visibility, text, focus, capture, cursor, invalid region, handlers) and a toolkit peer mirrors
// it. Queries read the model; events from the peer or the test driver reach the virtuals below.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/zEvents.h"
#include "platform/core/zGeometry.h"
#include "platform/win/zScroller.h"

class zDisplay;
class zSizer;
class zWindowPeer;
class zWindowSurface;

// A handler registered by message number; non-zero means handled, and the virtual is not called.
using zMessageHandler = int32_t (*)(void* object, zWindow& window, const zEvt& event);

// Style bits of the model.
enum : uint32_t {
    wsVisible = 0x10000000, wsDisabled = 0x08000000, wsBorder = 0x00800000,
    wsVScroll = 0x00200000, wsHScroll = 0x00100000, wsChild = 0x40000000,
};

// Show codes.
enum : int32_t {
    swHide = 0, swShowNormal = 1, swShowMinimized = 2, swShowMaximized = 3, swShowNoActivate = 4, swShow = 5,
    swMinimize = 6, swShowMinNoActive = 7, swShowNA = 8, swRestore = 9,
};

class zBitmap;

class zWindow {
public:
    // A window inside `parent` (null: top level). With a sizer, the sizer places it; without,
    // `move` does. The window starts hidden; `show` shows it.
    explicit zWindow(zWindow* parent, zSizer* sizer = nullptr, uint32_t style = 0, const std::string& text = {});
    virtual ~zWindow();
    zWindow(const zWindow&) = delete;
    zWindow& operator=(const zWindow&) = delete;

    zWindow* parent() const { return parent_; }
    const std::vector<zWindow*>& children() const { return children_; }
    uint32_t style() const { return style_; }
    void setStyle(uint32_t s) { style_ = s; }
    int32_t id() const { return id_; }
    void setId(int32_t id) { id_ = id; }
    virtual bool isTopLevel() const { return parent_ == nullptr; }
    // Where the client area starts in the window's rectangle: a window inside its parent with a
    // caption and edges of its own (an MDI child) has them there, and its peer knows exactly.
    virtual zPoint clientInset() const { return {0, 0}; }
    // The top-level window above this one (itself at the top).
    zWindow* topLevel();

    // Showing.
    void show(int32_t code = swShowNormal);
    void hide() { show(swHide); }
    bool isVisible() const { return visible_; }
    bool isIconic() const { return state_ == swShowMinimized; }
    bool isZoomed() const { return state_ == swShowMaximized; }
    void enable(bool on = true);
    void disable() { enable(false); }
    bool isEnabled() const { return enabled_; }
    // Destroys the peer and takes the window out of focus, capture and the caret; the object
    // itself is deleted by its owner (or by `delete`, which destroys first).
    void destroy();
    bool isDestroyed() const { return destroyed_; }

    // Geometry. `move` takes parent client coordinates (screen for a top-level window).
    void move(int32_t x, int32_t y, int32_t w, int32_t h);
    void move(const zRect& r) { move(r.left, r.top, r.width(), r.height()); }
    // The rectangle in the parent's client coordinates.
    const zRect& geometry() const { return rect_; }
    zRect windowRect() const;  // in screen coordinates
    zRect clientRect() const { return {0, 0, client_.width, client_.height}; }
    zPoint clientToScreen(zPoint p) const;
    zPoint screenToClient(zPoint p) const;
    // The mouse position in client coordinates.
    zPoint cursorPos() const;
    void bringToTop();

    // Text (Windows-1252 bytes).
    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    // The caption's icon of a top-level window; the bitmap stays the caller's (null: none).
    void setIcon(const zBitmap* icon);
    const zBitmap* icon() const { return icon_; }

    // Focus and capture.
    void setFocus();
    bool hasFocus() const { return focusWindow() == this; }
    static zWindow* focusWindow();
    virtual bool acceptsFocus() const { return enabled_ && !destroyed_; }
    void setCapture();
    void releaseCapture();
    static zWindow* captureWindow();

    // The cursor shown over the window (the id last set).
    void setCursor(int32_t id);
    int32_t cursorId() const { return cursor_; }
    // Wants all keys (Tab, Enter, Esc and arrows too) when inside a dialog.
    void setWantsAllKeys(bool on) { wantsAllKeys_ = on; }
    bool wantsAllKeys() const { return wantsAllKeys_; }
    void setBackground(zColor c) { background_ = c; }
    zColor background() const { return background_; }

    // The invalid region: rectangles in client coordinates waiting for a paint, and whether
    // the background is to be erased first. `invalidate` adds to it and asks the peer to paint.
    void invalidate(bool erase = true);
    void invalidate(const zRect& r, bool erase = true);
    void validate();
    bool hasInvalid() const { return !invalid_.empty(); }
    const std::vector<zRect>& invalidRects() const { return invalid_; }
    zRect invalidBox() const;
    bool invalidErase() const { return invalidErase_; }
    // Paints the invalid region now (through the paint seam; without one the region is just
    // cleared).
    void update();
    // Moves the client pixels by (dx, dy) within `area` (all when null), the moved pixels
    // clipped to `clip` (none when null), and invalidates the uncovered strip.
    void scrollWindow(int32_t dx, int32_t dy, const zRect* area = nullptr, const zRect* clip = nullptr);

    // Scroll bars. The window's bars as shown (sbHorz, sbVert); a visible bar takes its thickness
    // from the client area. Scroll messages (from the bars, the wheel or the test driver) go
    // to the window's scroller when it has one, else to onScroll.
    const zScrollBarState& scrollBar(int32_t which) const { return bars_[which == sbVert ? 1 : 0]; }
    void setScrollBar(int32_t which, const zScrollBarState& s);
    zScrollerBase* scroller() const { return scroller_; }
    void setScroller(zScrollerBase* s) { scroller_ = s; }
    int32_t scrollMessage(int32_t which, int32_t code, int32_t thumbPos = 0);

    // Sizers. The root sizer spans the client area; `layoutSizers` places the children again.
    zSizer* sizer() const { return sizer_; }
    zSizer& rootSizer();
    void layoutSizers();

    // Handlers by message number (256, 258, 6, 7, 8 and the mouse messages). They run before
    // the virtual, in the order added.
    void addMessageHandler(void* object, zMessageHandler handler, uint32_t msg);
    void removeMessageHandler(void* object, zMessageHandler handler, uint32_t msg);
    template <auto member, class T>
    void addMessageHandler(T* object, uint32_t msg) { addMessageHandler(object, &handlerThunk<member, T>, msg); }
    template <auto member, class T>
    void removeMessageHandler(T* object, uint32_t msg) { removeMessageHandler(object, &handlerThunk<member, T>, msg); }
    // Runs the handlers for the event's message; true when one handled it.
    bool runMessageHandlers(const zEvt& event);

    // Events. Return non-zero when handled; the base versions do nothing and return 0.
    virtual int32_t onSize(const zSizeEvt&) { return 0; }
    virtual int32_t onMove(zPoint) { return 0; }
    // Non-zero refuses the close.
    virtual int32_t onClose() { return 0; }
    virtual int32_t onCommand(const zCommandEvt&) { return 0; }
    virtual int32_t onFocus(bool gained) { (void)gained; return 0; }
    virtual int32_t onActivate(bool active) { (void)active; return 0; }
    virtual int32_t onMDIActivate(bool activated, zWindow* other) { (void)activated; (void)other; return 0; }
    virtual int32_t onSysEvent(uint32_t msg) { (void)msg; return 0; }
    virtual int32_t onMouseMove(const zMouseEvt&) { return 0; }
    virtual int32_t onButtonDown(const zMouseEvt&) { return 0; }
    virtual int32_t onButtonUp(const zMouseEvt&) { return 0; }
    virtual int32_t onKeyDown(const zKeyEvt&) { return 0; }
    virtual int32_t onKeyUp(const zKeyEvt&) { return 0; }
    virtual int32_t onChar(const zKeyEvt&) { return 0; }
    // Scroll-bar events: bar 0 horizontal, 1 vertical; codes 0..8 (line up ... end).
    virtual int32_t onScroll(int32_t bar, int32_t code, int32_t pos) { (void)bar; (void)code; (void)pos; return 0; }
    // Paints the part of the client area inside `clipBox` on `display`, which is clipped to the
    // invalid region.
    virtual int32_t onPaint(zDisplay& display, const zRect& clipBox) { (void)display; (void)clipBox; return 0; }
    // Menu init (once on entering the menu bar, and before every accelerator command) and
    // menu hints (the item under the mouse; -1 when the menu closes).
    virtual int32_t onMenuInit() { return 0; }
    virtual int32_t onMenuSelect(int32_t id) { (void)id; return 0; }

    // Peer side: the toolkit peer (null without a display toolkit) and the calls it makes when
    // the user moved, resized or closed the window.
    zWindowPeer* peer() const { return peer_.get(); }
    void setPeer(std::unique_ptr<zWindowPeer> p);
    void peerMoved(zPoint topLeft);
    void peerResized(zSize client, zSize outer);
    // The close box: onClose, and the window is destroyed unless it refused. False when refused.
    bool requestClose();

    // The paint seam. The drawing layer keeps each window's pixels in a zWindowSurface it
    // hangs here, and installs one zPaintHook for the whole program. `update()` and every peer
    // paint call `hook->paintInvalid(window)` first: the drawing layer then runs `onPaint` on the
    // surface clipped to the invalid region (erasing with the background when marked) and
    // clears the region (`validate`). The Qt peer's paint event then asks the hook to copy the
    // surface to the screen (`blit`, with the peer's painter); `resized` and `scrolled` keep the
    // surface in step with the model. Without a hook, painting only clears the region.
    zWindowSurface* surface() const { return surface_.get(); }
    void setSurface(std::unique_ptr<zWindowSurface> s);

    // Liveness: a handler may delete its window; dispatch code holds a token and checks it.
    std::weak_ptr<bool> aliveToken() const { return alive_; }

    template <auto member, class T>
    static int32_t handlerThunk(void* object, zWindow&, const zEvt& event) {
        return (static_cast<T*>(object)->*member)(event);
    }

protected:
    // The client size of the window at an outer size: less a frame's menu bar and visible bars.
    zSize clientFor(zSize outer) const;
    // Derived classes that need another peer make it here (called once the constructor ran,
    // by `show` or `move`); the base asks the application for a plain one.
    virtual std::unique_ptr<zWindowPeer> makePeer();
    void ensurePeer();

private:
    friend class zSizer;
    void setRectFromSizer(const zRect& r);
    void applyRect(const zRect& r, bool fromPeer);
    void removeChild(zWindow* w);

    struct handlerEntry {
        void* object;
        zMessageHandler handler;
        uint32_t msg;
        bool removed;
    };

    zWindow* parent_;
    std::vector<zWindow*> children_;
    zSizer* sizer_ = nullptr;
    std::unique_ptr<zSizer> root_;
    uint32_t style_;
    int32_t id_ = 0;
    std::string text_;
    zRect rect_;
    zSize client_;
    bool visible_ = false;
    bool enabled_ = true;
    bool destroyed_ = false;
    int32_t state_ = swShowNormal;
    int32_t cursor_ = 32512;
    bool wantsAllKeys_ = false;
    zColor background_ = 0xFFFFFF;
    std::vector<zRect> invalid_;
    bool invalidErase_ = false;
    zScrollBarState bars_[2];
    zScrollerBase* scroller_ = nullptr;
    std::vector<handlerEntry> handlers_;
    int32_t handlerDepth_ = 0;
    std::unique_ptr<zWindowPeer> peer_;
    const zBitmap* icon_ = nullptr;
    bool peerTried_ = false;
    std::unique_ptr<zWindowSurface> surface_;
    std::shared_ptr<bool> alive_;
};

// Per-window pixels of the drawing layer (see the paint seam above).
class zWindowSurface {
public:
    virtual ~zWindowSurface() = default;
};

// The drawing layer's side of the paint seam; one for the program, installed at start-up.
class zPaintHook {
public:
    virtual ~zPaintHook() = default;
    // Runs onPaint over the window's invalid region on its surface, then validates.
    virtual void paintInvalid(zWindow& window) = 0;
    // Copies the window's pixels inside `rect` to the screen; `painter` is the peer's QPainter.
    virtual void blit(zWindow& window, void* painter, const zRect& rect) = 0;
    // The client size changed: keep the overlap, the model has invalidated the rest.
    virtual void resized(zWindow& window, zSize oldSize) = 0;
    // Move pixels as scrollWindow asks; the model invalidates the uncovered strip.
    virtual void scrolled(zWindow& window, int32_t dx, int32_t dy, const zRect& area, const zRect* clip) = 0;
    // The screen lost the window's pixels inside `rect`: true when they must be painted again,
    // false when the copy to the screen can restore them (the surface still holds them).
    virtual bool exposed(zWindow& window, const zRect& rect) { (void)window; (void)rect; return true; }
};
void setPaintHook(zPaintHook* hook);
zPaintHook* paintHook();

// Holds a window's liveness token: `alive()` turns false once the window is deleted.
class zWindowGuard {
public:
    explicit zWindowGuard(const zWindow* w) : token_(w ? w->aliveToken() : std::weak_ptr<bool>()) {}
    bool alive() const { return !token_.expired(); }

private:
    std::weak_ptr<bool> token_;
};
