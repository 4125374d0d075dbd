// The MDI main frame: a top-level frame whose client area holds margin frames along its edges
// and the MDI area with the child frames. The frame keeps its own record of the children
// (mdiModel): activation events reach both the losing and the gaining child, minimising
// without activation leaves the active child alone, cascade, tile and arrange icons are the
// layer's own arithmetic, and the Window menu lists the children after a separator.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/mdi/mdiArrange.h"
#include "platform/mdi/mdiModel.h"
#include "platform/win/zFrameWindow.h"

class zMDIAppFrame;
class zMDIChildFrame;
class zMenu;

// The MDI area: the rest of the frame's client area once the margin frames took theirs. The
// children's coordinates are this area's.
class zMDIClient : public zWindow {
public:
    explicit zMDIClient(zMDIAppFrame& frame);
    ~zMDIClient() override;
    zMDIAppFrame& frame() const { return frame_; }

protected:
    std::unique_ptr<zWindowPeer> makePeer() override;

private:
    zMDIAppFrame& frame_;
};

class zMDIAppFrame : public zFrameWindow, private mdiModel::listener {
public:
    // windowMenu (not owned; usually a popup of the menu bar) receives the child entries, whose
    // command ids start at firstChildId.
    zMDIAppFrame(const std::string& title, zSizer* sizer = nullptr, uint32_t style = 0, zMenu* windowMenu = nullptr,
                 int32_t firstChildId = 1000);
    ~zMDIAppFrame() override;

    zMDIClient& client() { return *client_; }
    zMenu* windowMenu() const { return windowMenu_; }
    void setWindowMenu(zMenu* menu);
    int32_t firstChildId() const { return firstChildId_; }

    zMDIChildFrame* activeChild() const { return childOf(model_.active()); }
    // Children in creation order.
    std::vector<zMDIChildFrame*> childFrames() const;
    // Makes the child the active one (shown, in its restored or maximised form).
    void activate(zMDIChildFrame* child);
    // Cascade; with a size, every cascaded window takes it first (cut to the area), so that windows
    // tiled narrow before come back to a common working size.
    void cascade(zSize common = {});
    void tileVertical();
    void arrangeIcons();
    const mdiArrangeMetrics& arrangeMetrics() const { return metrics_; }
    // Where a minimised child's icon lies in the area (empty for a child that is not minimised).
    zRect iconRect(const zMDIChildFrame* child) const;
    void setArrangeMetrics(const mdiArrangeMetrics& m) { metrics_ = m; }

    // The frame's own caption; while the active child is maximised the frame shows
    // "title - [child title]".
    const std::string& baseTitle() const { return baseTitle_; }

    // The Window menu's child entries activate their child (restoring it when minimised). A
    // derived frame passes the commands it does not handle to this one.
    int32_t onCommand(const zCommandEvt& e) override;
    // Menu hints go to the status lines of this frame that take them.
    int32_t onMenuSelect(int32_t id) override;

    // The record, for queries.
    const mdiModel& mdi() const { return model_; }

    // ---- Called by the children and their peers.
    mdiModel::handle childCreated(zMDIChildFrame& child);
    void childGone(mdiModel::handle h);
    // Show codes of zWindow::show for a child.
    void childShow(zMDIChildFrame& child, int32_t code);
    void childRetitled() { refresh(); }
    // The user acted on a child's window: activation, minimise, maximise, restore.
    void userActivated(zMDIChildFrame& child);
    void userShowState(zMDIChildFrame& child, mdiShow state);
    // True while the frame itself changes the toolkit's windows (their events are its own).
    bool syncing() const { return syncing_ > 0; }

protected:
    // Ctrl+F6 and Ctrl+Shift+F6 go to the next and the previous child, as with the window system.
    bool translateWindowKey(int32_t vk, uint32_t modifiers) override;

private:
    void mdiActivated(mdiModel::handle target, bool activated, mdiModel::handle other) override;
    zMDIChildFrame* childOf(mdiModel::handle h) const;
    // Brings the Window menu, the caption, the children's show states and the toolkit's
    // windows in line with the record.
    void refresh();
    void refreshWindowMenu();
    void refreshTitle();
    zSize areaSize() const;
    // Newly minimised children take the first free icon place.
    void placeNewIcons();

    mdiModel model_;
    std::map<mdiModel::handle, zMDIChildFrame*> children_;
    zMDIClient* client_ = nullptr;
    zMenu* windowMenu_ = nullptr;
    int32_t firstChildId_;
    std::vector<mdiModel::windowItem> listed_;  // child entries now in the Window menu
    bool listedSeparator_ = false;
    std::map<mdiModel::handle, zRect> iconRects_;
    std::string baseTitle_;
    std::string shownTitle_;
    mdiArrangeMetrics metrics_;
    int32_t syncing_ = 0;
    int32_t refreshing_ = 0;
    bool refreshAgain_ = false;
};
