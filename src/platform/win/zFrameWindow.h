// A plain top-level frame window with a menu bar and an accelerator table. Keys aimed at the
// frame, its children and their panes are translated through the table first.
#pragma once
#include <memory>

#include "platform/win/zWindow.h"

class zMenu;
class zAccelTable;

class zFrameWindow : public zWindow {
public:
    explicit zFrameWindow(const std::string& title, zSizer* sizer = nullptr, uint32_t style = 0);
    ~zFrameWindow() override;

    // Takes the bar (the previous one is deleted); null removes it.
    void setMenuBar(zMenu* bar);
    zMenu* menuBar() const { return menuBar_.get(); }
    // Shows the bar's items again after they changed.
    void drawMenuBar();
    // The table is not owned (it usually is the program's one table).
    void setAccelTable(zAccelTable* table) { accel_ = table; }
    zAccelTable* accelTable() const { return accel_; }
    // Accelerator translation for a key aimed at this frame or a window inside it: the
    // init hook runs, a greyed item of the bar swallows the key, otherwise onCommand with
    // notification 1. True when the key was an accelerator.
    // The window system's own keys of the frame (an MDI frame's next-window keys) come first.
    bool translateAccelerator(int32_t vk, uint32_t modifiers);
    // The same through another table (a pump's); null: none.
    bool translateAccelerator(int32_t vk, uint32_t modifiers, const zAccelTable* table);
    // The init hook: once on entering the bar, and before every accelerator command.
    void enterMenu();

protected:
    std::unique_ptr<zWindowPeer> makePeer() override;
    // True when the key was one of the window system's own for this frame.
    virtual bool translateWindowKey(int32_t /*vk*/, uint32_t /*modifiers*/) { return false; }

private:
    std::unique_ptr<zMenu> menuBar_;
    zAccelTable* accel_ = nullptr;
};
