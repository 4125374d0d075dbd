// The base of every editing pane: both scroll bars with the owned scroller, and the click that
// brings the focus, which is consumed until the next idle round.
#pragma once
#include <cstdint>
#include <memory>

#include "pane/cPaneScroller.h"
#include "platform/core/zApp.h"
#include "platform/win/zPane.h"

// Puts a member handler on the application's idle list, or takes it off, at most once each way;
// `registered` is the caller's flag for it.
template <auto member, class T>
void setIdleEntry(T* object, int32_t& registered, bool on) {
    zApp* app = zApp::instance();
    if (!app) return;
    if (on && !registered) {
        app->idle().add<member>(object);
        registered = 1;
    } else if (!on && registered) {
        app->idle().remove<member>(object);
        registered = 0;
    }
}

class cPane : public zPane {
public:
    cPane(zWindow* parent, zSizer* sizer);
    ~cPane() override;

    int32_t onSize(const zSizeEvt& e) override;
    int32_t onButtonDown(const zMouseEvt& e) override { return onMouseDown(e); }
    int32_t onFocus(bool gained) override;
    // 1 when the click only gave the pane the focus.
    virtual int32_t onMouseDown(const zMouseEvt& e);
    virtual void activate() {}
    virtual void deactivate() {}
    // The focused pane sets the shared menu's items it owns; panes that own none leave them.
    virtual int32_t refreshMenus() { return 0; }

    // The scroller recomputes its pages from the client area.
    void resized();
    void setIdleHandler(bool on);
    // Idle call: the focus click is over. Derived panes extend it with their idle work.
    virtual int32_t onIdle();
    void endFocusClick();

    cPaneScroller& scroller() { return *scroller_; }
    bool paneHasFocus() const { return hasFocus_ != 0; }
    bool focusJustArrived() const { return focusJustArrived_ != 0; }
    bool idleRegistered() const { return idleRegistered_ != 0; }

protected:
    int32_t hasFocus_ = 0;
    int32_t focusJustArrived_ = 0;
    int32_t idleRegistered_ = 0;

private:
    std::unique_ptr<cPaneScroller> scroller_;
};
