// MDI child frames: creation in the frame's record, show codes through it, and the peer that
// passes the model's requests to the frame and to the toolkit's window when there is one.
#include "platform/mdi/zMDIChildFrame.h"

#include <algorithm>

#include "platform/mdi/mdiPeers.h"
#include "platform/mdi/zMDIAppFrame.h"

namespace {

// Always present, also without a toolkit, so that showing and retitling a child reach the
// frame's record.
class mdiChildPeer : public zWindowPeer {
public:
    mdiChildPeer(zMDIChildFrame& child, std::unique_ptr<mdiChildToolkit> toolkit)
        : child_(child), toolkit_(std::move(toolkit)), frame_(child.frame()), frameAlive_(child.frame()),
          handle_(child.handle()) {}
    ~mdiChildPeer() override {
        // The window is being destroyed: only what was noted at creation is safe to use.
        toolkit_.reset();
        if (frameAlive_.alive() && handle_) frame_->childGone(handle_);
    }

    void setGeometry(const zRect& r) override {
        if (toolkit_) toolkit_->setGeometry(r);
    }
    void setShown(int32_t code) override {
        zMDIAppFrame* f = child_.frame();
        if (f && !f->syncing()) f->childShow(child_, code);
    }
    void setEnabled(bool on) override {
        if (toolkit_) toolkit_->setEnabled(on);
    }
    void setText(const std::string& text) override {
        if (toolkit_) toolkit_->setText(text);
        if (zMDIAppFrame* f = child_.frame()) f->childRetitled();
    }
    void setIcon(const zBitmap* icon) override {
        if (toolkit_) toolkit_->setIcon(icon);
    }
    void setFocus() override {
        if (toolkit_) toolkit_->setFocus();
    }
    void setCapture(bool on) override {
        if (toolkit_) toolkit_->setCapture(on);
    }
    void setCursor(int32_t id) override {
        if (toolkit_) toolkit_->setCursor(id);
    }
    void raise() override {
        if (toolkit_) toolkit_->raise();
    }
    void update(const zRect& r) override {
        if (toolkit_) toolkit_->update(r);
    }
    zSize clientSizeFor(zSize outer) const override { return mdiChildClientSize(outer); }
    zPoint clientOrigin() const override {
        if (toolkit_) return toolkit_->clientOrigin();
        zMDIAppFrame* f = child_.frame();
        const zPoint area = f ? f->client().clientToScreen({0, 0}) : zPoint{};
        const zPoint inset = child_.clientInset();
        return {area.x + child_.geometry().left + inset.x, area.y + child_.geometry().top + inset.y};
    }
    zPoint cursorScreenPos() const override { return toolkit_ ? toolkit_->cursorScreenPos() : zPoint{}; }
    void* nativeHandle() const override { return toolkit_ ? toolkit_->nativeHandle() : nullptr; }
    mdiChildToolkit* toolkit() const { return toolkit_.get(); }

private:
    zMDIChildFrame& child_;
    std::unique_ptr<mdiChildToolkit> toolkit_;
    zMDIAppFrame* frame_;
    zWindowGuard frameAlive_;
    mdiModel::handle handle_;
};

}  // namespace

zSize mdiChildClientSize(zSize outer) {
    return {std::max<int32_t>(0, outer.width - 2 * mdiChildEdge),
            std::max<int32_t>(0, outer.height - mdiChildCaption - mdiChildEdge)};
}

zMDIChildFrame::zMDIChildFrame(zMDIAppFrame* frame, zSizer* sizer, uint32_t style, const std::string& title)
    : zWindow(frame ? &frame->client() : nullptr, sizer, style, title), frame_(frame) {
    if (frame_) handle_ = frame_->childCreated(*this);
}

zMDIChildFrame::~zMDIChildFrame() {
    // Out of the record before the window goes, so no event reaches a half-destroyed child.
    if (frame_ && handle_) frame_->childGone(handle_);
    handle_ = 0;
}

bool zMDIChildFrame::isActiveChild() const { return frame_ && handle_ && frame_->mdi().active() == handle_; }

void zMDIChildFrame::minimize(bool activate) { show(activate ? swMinimize : swShowMinNoActive); }
void zMDIChildFrame::maximize() { show(swShowMaximized); }
void zMDIChildFrame::restore(bool activate) { show(activate ? swRestore : swShowNoActivate); }

zPoint zMDIChildFrame::clientInset() const { return {mdiChildEdge, mdiChildCaption}; }

std::unique_ptr<zWindowPeer> zMDIChildFrame::makePeer() {
    if (!frame_) return nullptr;
    std::unique_ptr<mdiChildToolkit> toolkit;
    if (auto* area = dynamic_cast<mdiClientToolkit*>(frame_->client().peer())) toolkit = makeToolkitMDIChild(*this, *area);
    return std::make_unique<mdiChildPeer>(*this, std::move(toolkit));
}

mdiChildToolkit* mdiChildToolkitOf(zMDIChildFrame& child) {
    auto* p = dynamic_cast<mdiChildPeer*>(child.peer());
    return p ? p->toolkit() : nullptr;
}
