// The MDI main frame: its record of children, the Window menu and caption that follow it, the
// layer's cascade, tile and icon arrangement, and the toolkit's windows kept in line.
#include "platform/mdi/zMDIAppFrame.h"

#include <algorithm>

#include "platform/bars/zStatusLineEZ.h"
#include "platform/core/zApp.h"
#include "platform/mdi/mdiPeers.h"
#include "platform/mdi/zMDIChildFrame.h"
#include "platform/menu/zMenu.h"
#include "platform/win/zSizer.h"

// ---- the area ----

zMDIClient::zMDIClient(zMDIAppFrame& frame) : zWindow(&frame, new zFillSizer), frame_(frame) {
    setBackground(zRgb(171, 171, 171));
}

zMDIClient::~zMDIClient() = default;

std::unique_ptr<zWindowPeer> zMDIClient::makePeer() {
    zApp* app = zApp::instance();
    // Without an application or its peer there is no toolkit window for the area; refresh() then
    // skips its toolkit part and the record works alone.
    if (!app || !app->peer()) return nullptr;
    return makeToolkitMDIClient(*this);
}

// ---- the frame ----

namespace {
// The frame passes the focus on to its active child (which passes it to its own pane), so that
// giving the frame the focus puts the keys where the user works.
int32_t passFocusToActiveChild(void* object, zWindow&, const zEvt&) {
    if (zMDIChildFrame* child = static_cast<zMDIAppFrame*>(object)->activeChild()) child->setFocus();
    return 0;
}
}  // namespace

// shownTitle_ starts equal to the caption handed to the base class, so the first refreshTitle()
// does not mistake it for a change from outside.
zMDIAppFrame::zMDIAppFrame(const std::string& title, zSizer* sizer, uint32_t style, zMenu* windowMenu,
                           int32_t firstChildId)
    : zFrameWindow(title, sizer, style), windowMenu_(windowMenu), firstChildId_(firstChildId), baseTitle_(title),
      shownTitle_(title) {
    model_.setListener(this);
    client_ = new zMDIClient(*this);
    client_->show(swShowNA);
    addMessageHandler(this, &passFocusToActiveChild, wmSetFocus);
}

zMDIAppFrame::~zMDIAppFrame() {
    // The listener goes first so that no activation event reaches a frame being torn down. The
    // children are told before the area is deleted, and with children_ empty a later childGone()
    // finds no entry and returns.
    model_.setListener(nullptr);
    for (auto& [h, child] : children_) {
        child->forget();
        child->frameGone();
    }
    children_.clear();
    delete client_;
    client_ = nullptr;
}

void zMDIAppFrame::setWindowMenu(zMenu* menu) {
    windowMenu_ = menu;
    // Forgetting the listed entries makes refreshWindowMenu() treat the new menu as empty, so it
    // neither compares with nor deletes from what another menu held.
    listed_.clear();
    listedSeparator_ = false;
    refresh();
}

zMDIChildFrame* zMDIAppFrame::childOf(mdiModel::handle h) const {
    auto it = children_.find(h);
    return it == children_.end() ? nullptr : it->second;
}

std::vector<zMDIChildFrame*> zMDIAppFrame::childFrames() const {
    std::vector<zMDIChildFrame*> list;
    for (const mdiModel::child& c : model_.children())
        if (zMDIChildFrame* w = childOf(c.id)) list.push_back(w);
    return list;
}

void zMDIAppFrame::activate(zMDIChildFrame* child) {
    // Handles are numbered per frame, so another frame's child could carry a number that names a
    // different child here. The check on frame() rules that out.
    if (!child || child->frame() != this || !child->handle()) return;
    model_.activate(child->handle());
    refresh();
}

bool zMDIAppFrame::translateWindowKey(int32_t key, uint32_t modifiers) {
    // Shift is left out of the comparison because it selects the direction below; Alt held as well
    // refuses the key. With an active child the key counts as handled even if there is no other
    // child to go to.
    if (key != vk::f6 || (modifiers & (zCtrl | zAlt)) != zCtrl || !model_.active()) return false;
    if (model_.activateNext((modifiers & zShift) != 0)) refresh();
    return true;
}

mdiModel::handle zMDIAppFrame::childCreated(zMDIChildFrame& child) {
    const mdiModel::handle h = model_.add(child.text());
    children_[h] = &child;
    // The new record starts hidden, so this refresh adds no entry to the Window menu; that comes
    // when the child is shown.
    refresh();
    return h;
}

void zMDIAppFrame::childGone(mdiModel::handle h) {
    zMDIChildFrame* child = childOf(h);
    if (!child) return;
    child->forget();
    // The pointer is dropped before the record is removed. Handlers that run inside
    // model_.remove() while the next child takes over can therefore no longer reach the departing
    // window through childOf().
    children_.erase(h);
    iconRects_.erase(h);
    model_.remove(h);
    refresh();
}

void zMDIAppFrame::childShow(zMDIChildFrame& child, int32_t code) {
    const mdiModel::handle h = child.handle();
    if (!h) return;
    switch (code) {
        case swHide: model_.hide(h); break;
        case swShowMinimized:
            // Minimising without handing over and then activating leaves the minimised child as
            // the active one. swMinimize differs in that the activation passes to the next child
            // that is not minimised.
            model_.minimize(h, false);
            model_.activate(h);
            break;
        case swMinimize: model_.minimize(h, true); break;
        case swShowMinNoActive: model_.minimize(h, false); break;
        case swShowMaximized: model_.maximize(h); break;
        case swShowNoActivate: model_.restore(h, false); break;
        case swShowNA: model_.show(h, false); break;
        case swShow: model_.show(h, true); break;
        default: model_.restore(h, true); break;  // normal, restore
    }
    refresh();
}

void zMDIAppFrame::userActivated(zMDIChildFrame& child) {
    if (!child.handle()) return;
    model_.activate(child.handle());
    refresh();
}

void zMDIAppFrame::userShowState(zMDIChildFrame& child, mdiShow state) {
    const mdiModel::handle h = child.handle();
    if (!h) return;
    if (state == mdiShow::minimized)
        model_.minimize(h, true);
    else if (state == mdiShow::maximized)
        model_.maximize(h);
    else
        model_.restore(h, true);
    refresh();
}

void zMDIAppFrame::mdiActivated(mdiModel::handle target, bool activated, mdiModel::handle other) {
    // Runs inside the model's calls, after the record has changed but before the refresh() that
    // the calling method makes next. A handler therefore sees the new active child in the record
    // while the toolkit's windows may still show the old one.
    zMDIChildFrame* child = childOf(target);
    if (!child) return;
    child->onMDIActivate(activated, childOf(other));
}

zSize zMDIAppFrame::areaSize() const {
    const zRect r = client_ ? client_->clientRect() : zRect{};
    return {r.width(), r.height()};
}

zRect zMDIAppFrame::iconRect(const zMDIChildFrame* child) const {
    if (!child) return {};
    // Answers from the places stored by arrangeIcons() and placeNewIcons(), so it reflects the
    // last refresh and is empty for a child without a place.
    auto it = iconRects_.find(child->handle());
    return it == iconRects_.end() ? zRect{} : it->second;
}

void zMDIAppFrame::cascade(zSize common) {
    // Maximised children come back to their own size first, as the cascade shows them all.
    for (const mdiModel::child& c : model_.children())
        if (c.show == mdiShow::maximized) model_.restore(c.id, false);
    // Must come before the sizes are read below: it puts the windows themselves back in their
    // normal state, so that geometry() does not report the maximised one.
    refresh();
    std::vector<zMDIChildFrame*> windows;
    std::vector<zSize> sizes;
    int32_t icons = 0;
    const std::vector<mdiModel::handle>& pile = model_.pile();
    // mdiCascade() expects the windows from the bottom of the pile up, while pile() runs from the
    // top down. Walking it backwards gives later, larger offsets to the windows lying higher, so
    // the captions beneath stay visible.
    for (auto it = pile.rbegin(); it != pile.rend(); ++it) {
        const mdiModel::child* c = model_.find(*it);
        if (!c->visible) continue;
        if (c->show == mdiShow::minimized) {
            ++icons;
            continue;
        }
        zMDIChildFrame* w = childOf(c->id);
        windows.push_back(w);
        // The common size counts only when both its sides are positive; the default empty size
        // keeps each window's own.
        if (common.width > 0 && common.height > 0) sizes.push_back(common);
        else sizes.push_back({w->geometry().width(), w->geometry().height()});
    }
    zSize area = areaSize();
    // The icon rows are taken off the bottom first. In an area 500 x 300 with a caption of 22 and
    // icons 160 wide, 4 icons need two rows, which leaves a height of 256.
    area.height -= mdiIconRowsHeight(area, icons, metrics_);
    const std::vector<zRect> rects = mdiCascade(area, sizes, metrics_);
    for (size_t i = 0; i < windows.size(); ++i) windows[i]->move(rects[i]);
    arrangeIcons();
}

void zMDIAppFrame::tileVertical() {
    for (const mdiModel::child& c : model_.children())
        if (c.show == mdiShow::maximized) model_.restore(c.id, false);
    refresh();
    std::vector<zMDIChildFrame*> windows;
    int32_t icons = 0;
    // The pile is walked from the top, so the topmost window gets the leftmost column and any
    // left-over pixel first.
    for (mdiModel::handle h : model_.pile()) {
        const mdiModel::child* c = model_.find(h);
        if (!c->visible) continue;
        if (c->show == mdiShow::minimized)
            ++icons;
        else
            windows.push_back(childOf(h));
    }
    zSize area = areaSize();
    area.height -= mdiIconRowsHeight(area, icons, metrics_);
    const std::vector<zRect> rects = mdiTileVertical(area, int32_t(windows.size()));
    for (size_t i = 0; i < windows.size(); ++i) windows[i]->move(rects[i]);
    arrangeIcons();
}

void zMDIAppFrame::arrangeIcons() {
    std::vector<mdiModel::handle> icons;
    // Icons are laid out afresh in creation order, which closes the gaps that restored or closed
    // children left. placeNewIcons() instead keeps the places already given.
    for (const mdiModel::child& c : model_.children())
        if (c.visible && c.show == mdiShow::minimized) icons.push_back(c.id);
    const std::vector<zRect> rects = mdiArrangeIcons(areaSize(), int32_t(icons.size()), metrics_);
    iconRects_.clear();
    for (size_t i = 0; i < icons.size(); ++i) iconRects_[icons[i]] = rects[i];
    // Passes the new rectangles to the toolkit through placeIcon(); until then they exist only in
    // iconRects_.
    refresh();
}

void zMDIAppFrame::placeNewIcons() {
    std::vector<zRect> taken;
    // Places of children that were removed, hidden or restored are released first, so that the
    // search below can give them out again.
    for (auto it = iconRects_.begin(); it != iconRects_.end();) {
        const mdiModel::child* c = model_.find(it->first);
        if (!c || !c->visible || c->show != mdiShow::minimized) {
            it = iconRects_.erase(it);
        } else {
            taken.push_back(it->second);
            ++it;
        }
    }
    for (const mdiModel::child& c : model_.children()) {
        if (!c.visible || c.show != mdiShow::minimized || iconRects_.count(c.id)) continue;
        // The first free place along the bottom rows.
        const std::vector<zRect> slots = mdiArrangeIcons(areaSize(), int32_t(taken.size()) + 1, metrics_);
        // There is one slot more than places taken, so in an unchanged grid at least one is free.
        // With the first and third places taken, three slots are computed and the second is
        // chosen.
        for (const zRect& s : slots) {
            if (std::find(taken.begin(), taken.end(), s) != taken.end()) continue;
            iconRects_[c.id] = s;
            taken.push_back(s);
            break;
        }
    }
}

namespace {

int32_t showCodeOf(const mdiModel::child& c) {
    // Hidden is tested before the show state, since a hidden child keeps its state in the record
    // and must not be brought up by it.
    if (!c.visible) return swHide;
    if (c.show == mdiShow::minimized) return swShowMinNoActive;
    if (c.show == mdiShow::maximized) return swShowMaximized;
    return swShowNormal;
}

bool mirrors(const zWindow& w, const mdiModel::child& c) {
    if (w.isVisible() != c.visible) return false;
    // The state of a hidden child is not compared, because showCodeOf() gives swHide for it
    // whatever that state is.
    if (!c.visible) return true;
    return w.isIconic() == (c.show == mdiShow::minimized) && w.isZoomed() == (c.show == mdiShow::maximized);
}

}  // namespace

void zMDIAppFrame::refresh() {
    // Calls made below may lead back here, for instance through childRetitled() or childShow().
    // Such a nested call only leaves a mark, and the outer one repeats the whole pass until a pass
    // ends without it, so the last change is always mirrored.
    if (refreshing_) {
        refreshAgain_ = true;
        return;
    }
    ++refreshing_;
    do {
        refreshAgain_ = false;
        for (const auto& [h, child] : children_) model_.setTitle(h, child->text());
        // Has to precede the toolkit loop, which reads iconRects_ for the minimised children.
        placeNewIcons();
        // While this is above zero, syncing() tells the children and peers that the changes they
        // notice come from the frame, not from the user.
        ++syncing_;
        // The children's own show state follows the record (their peers ignore it meanwhile).
        for (const mdiModel::child& c : std::vector<mdiModel::child>(model_.children())) {
            // The loop runs over a copy of the records, as show() may change the model. The window
            // is therefore looked up again by its id and skipped if it is gone.
            zMDIChildFrame* w = childOf(c.id);
            if (w && !mirrors(*w, c)) w->show(showCodeOf(c));
        }
        if (auto* area = dynamic_cast<mdiClientToolkit*>(client_ ? client_->peer() : nullptr)) {
            for (const mdiModel::child& c : std::vector<mdiModel::child>(model_.children())) {
                zMDIChildFrame* w = childOf(c.id);
                mdiChildToolkit* t = w ? mdiChildToolkitOf(*w) : nullptr;
                if (!t) continue;
                t->applyShow(c.visible, c.show);
                // The icon is placed after applyShow(), since placeIcon() concerns a window that
                // is already minimised.
                if (c.show == mdiShow::minimized && iconRects_.count(c.id)) t->placeIcon(iconRects_[c.id]);
            }
            // Comes after the show states because the toolkit may activate windows of its own
            // accord while they change; this call settles which one is active.
            zMDIChildFrame* active = activeChild();
            area->setActiveChild(active ? mdiChildToolkitOf(*active) : nullptr);
        }
        --syncing_;
        refreshWindowMenu();
        refreshTitle();
    } while (refreshAgain_);
    --refreshing_;
}

void zMDIAppFrame::refreshWindowMenu() {
    if (!windowMenu_) return;
    const std::vector<mdiModel::windowItem> items = model_.windowItems(firstChildId_);
    // Most refreshes leave the entries as they are. Returning here avoids taking the menu apart
    // and building it again for nothing.
    if (items.size() == listed_.size() &&
        std::equal(items.begin(), items.end(), listed_.begin(), [](const auto& a, const auto& b) {
            return a.id == b.id && a.text == b.text && a.checked == b.checked;
        }))
        return;
    // The old entries are deleted by the ids they were listed with, not the new ones, as the
    // number of shown children may have changed.
    for (const mdiModel::windowItem& old : listed_) windowMenu_->deleteItem(old.id);
    // With its entries gone, the frame's separator is expected at the end of the menu. If
    // something else now stands last, nothing is removed, so items added by others survive.
    if (listedSeparator_ && windowMenu_->count() > 0 && windowMenu_->item(windowMenu_->count() - 1).isSeparator())
        windowMenu_->removeItem(windowMenu_->count() - 1);
    listedSeparator_ = false;
    if (!items.empty()) {
        windowMenu_->appendSeparator();
        listedSeparator_ = true;
        for (const mdiModel::windowItem& it : items) windowMenu_->appendItem(it.id, it.text, it.checked ? uint32_t(mfChecked) : 0u);
    }
    listed_ = items;
    // The popup's toolkit form is filled from the model each time it opens, so the bar itself
    // is left alone (rebuilding it could delete the menu whose entry is being chosen).
}

void zMDIAppFrame::refreshTitle() {
    // A caption set from outside since the last refresh is the new base.
    if (text() != shownTitle_) baseTitle_ = text();
    const std::string title = model_.frameTitle(baseTitle_);
    // Remembering the composed caption keeps the next refresh from taking it for a new base.
    // Otherwise "App - [Doc]" would become "App - [Doc] - [Doc]". If outside code sets "New"
    // meanwhile, the base becomes "New" and the caption "New - [Doc]".
    shownTitle_ = title;
    if (text() != title) setText(title);
}

int32_t zMDIAppFrame::onCommand(const zCommandEvt& e) {
    // The id is matched against the children shown now; one that names no child goes to the base
    // class.
    const mdiModel::handle h = model_.childForCommand(firstChildId_, e.id);
    if (!h) return zFrameWindow::onCommand(e);
    // Activation alone would leave a minimised child as an icon, so it is restored; other children
    // keep their present form.
    if (model_.find(h)->show == mdiShow::minimized)
        model_.restore(h, true);
    else
        model_.activate(h);
    refresh();
    return 1;
}

int32_t zMDIAppFrame::onMenuSelect(int32_t id) {
    zStatusLineEZ::menuHint(*this, id);
    return 0;
}
