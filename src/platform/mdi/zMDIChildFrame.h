// A child frame of the MDI area. Showing it goes through its frame's record: show codes 2
// (minimised and active), 6 (minimised, the next child active), 7 (minimised without
// activation), 3 (maximised), 1 and 9 (restored and active), 4 and 8 (shown without
// activation), 5 (shown and active), 0 (hidden).
#pragma once
#include <memory>
#include <string>

#include "platform/mdi/mdiModel.h"
#include "platform/win/zWindow.h"

class zMDIAppFrame;

class zMDIChildFrame : public zWindow {
public:
    // A hidden child of the frame's MDI area, not active.
    zMDIChildFrame(zMDIAppFrame* frame, zSizer* sizer = nullptr, uint32_t style = 0, const std::string& title = {});
    ~zMDIChildFrame() override;

    zMDIAppFrame* frame() const { return frame_; }
    mdiModel::handle handle() const { return handle_; }
    bool isActiveChild() const;
    // Minimised; without activation the frame's active child stays active and no event is sent.
    void minimize(bool activate);
    void maximize();
    void restore(bool activate = true);

    zPoint clientInset() const override;

    // ---- For the frame and the peers.
    void frameGone() { frame_ = nullptr; }
    // The window was taken out of the frame's record (destroyed).
    void forget() { handle_ = 0; }

protected:
    std::unique_ptr<zWindowPeer> makePeer() override;

private:
    zMDIAppFrame* frame_;
    mdiModel::handle handle_ = 0;
};
