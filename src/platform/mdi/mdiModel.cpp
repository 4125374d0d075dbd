// The MDI frame's record of its children: activation with queued events, show states, the
// Window menu's entries and the frame caption.
#include "platform/mdi/mdiModel.h"

#include <algorithm>

const mdiModel::child* mdiModel::find(handle h) const {
    if (h == 0) return nullptr;
    for (const child& c : children_)
        if (c.id == h) return &c;
    return nullptr;
}

mdiModel::child* mdiModel::findMutable(handle h) { return const_cast<child*>(find(h)); }

mdiModel::handle mdiModel::add(const std::string& title) {
    const handle h = next_++;
    children_.push_back({h, title, mdiShow::normal, false});
    // The front of pile_ is the top. add() and remove() change children_ and pile_ together, so
    // each handle in the pile has a record; successor() relies on this when it uses find()
    // unchecked.
    pile_.push_back(h);
    ++revision_;
    return h;
}

void mdiModel::remove(handle h) {
    if (!contains(h)) return;
    const bool wasActive = active_ == h;
    const handle heir = wasActive ? successor(h, true) : 0;
    children_.erase(std::find_if(children_.begin(), children_.end(), [h](const child& c) { return c.id == h; }));
    pile_.erase(std::find(pile_.begin(), pile_.end(), h));
    ++revision_;
    if (wasActive) {
        // Clearing active_ first makes switchTo() see no losing child: the heir gets a gain event
        // with 0 as the other side. Without an heir, switchTo(0) returns at once and nothing is
        // active.
        active_ = 0;
        switchTo(heir);
    }
    deliver();
}

void mdiModel::raise(handle h) {
    auto it = std::find(pile_.begin(), pile_.end(), h);
    // Rotating this range moves one handle to the front and keeps the order of the rest: raising 3
    // in 1, 2, 3 gives 3, 1, 2.
    if (it != pile_.end()) std::rotate(pile_.begin(), it, it + 1);
}

// Walks from the top of the pile and takes the first shown child that is not minimised. The
// topmost minimised one is remembered on the way and used when nothing better turns up and the
// caller allows it; otherwise the result is 0.
mdiModel::handle mdiModel::successor(handle leaving, bool allowMinimized) const {
    handle fallback = 0;
    for (handle h : pile_) {
        if (h == leaving) continue;
        const child* c = find(h);
        if (!c->visible) continue;
        if (c->show != mdiShow::minimized) return h;
        if (fallback == 0) fallback = h;
    }
    return allowMinimized ? fallback : 0;
}

void mdiModel::queue(handle target, bool activated, handle other) { pending_.push_back({target, activated, other}); }

// Changes the record at once but only queues the events, loss before gain. The calling method must
// run deliver() afterwards, once its own changes are complete.
void mdiModel::switchTo(handle h) {
    const handle old = active_;
    if (old == h) return;
    active_ = h;
    ++revision_;
    child* gaining = findMutable(h);
    child* losing = findMutable(old);
    if (gaining) {
        raise(h);
        // Only one child is maximised at a time, and activation carries the state over.
        if (losing && losing->show == mdiShow::maximized) {
            losing->show = mdiShow::normal;
            gaining->show = mdiShow::maximized;
        }
    }
    if (losing) queue(old, false, h);
    if (gaining) queue(h, true, old);
}

void mdiModel::deliver() {
    // A handler that changes the model gets back here through a nested call, which returns at
    // once. The loop of the outer call then picks up the new events, so they keep their order.
    if (delivering_) return;
    delivering_ = true;
    while (!pending_.empty()) {
        // Copied and removed before the handler runs, as the handler may add to the queue.
        const event e = pending_.front();
        pending_.pop_front();
        if (!contains(e.target) || events_ == nullptr) continue;
        events_->mdiActivated(e.target, e.activated, contains(e.other) ? e.other : 0);
    }
    delivering_ = false;
}

bool mdiModel::activate(handle h) {
    child* c = findMutable(h);
    if (!c) return false;
    if (!c->visible) {
        c->visible = true;
        ++revision_;
    }
    switchTo(h);
    deliver();
    return true;
}

bool mdiModel::activateNext(bool backwards) {
    // Forwards stops at the first shown child that is not active, backwards runs on to the last.
    // With pile 1, 2, 3 and 1 active, forwards picks 2 and leaves 2, 3, 1; backwards picks 3 and
    // leaves 3, 1, 2.
    handle next = 0;
    for (handle h : pile_) {
        const child* c = find(h);
        if (h == active_ || !c || !c->visible) continue;
        next = h;
        if (!backwards) break;
    }
    if (!next || !active_) return false;
    if (!backwards) {
        auto it = std::find(pile_.begin(), pile_.end(), active_);
        if (it != pile_.end()) std::rotate(it, it + 1, pile_.end());
    }
    switchTo(next);
    deliver();
    return true;
}

void mdiModel::show(handle h, bool activateIt) {
    child* c = findMutable(h);
    if (!c) return;
    if (activateIt) {
        activate(h);
        return;
    }
    if (!c->visible) {
        c->visible = true;
        ++revision_;
    }
}

void mdiModel::hide(handle h) {
    child* c = findMutable(h);
    if (!c || !c->visible) return;
    c->visible = false;
    ++revision_;
    // A minimised child may take over here. If no other child is shown, the successor is 0 and the
    // frame has no active child.
    if (active_ == h) switchTo(successor(h, true));
    deliver();
}

void mdiModel::minimize(handle h, bool activateNext) {
    child* c = findMutable(h);
    if (!c) return;
    c->visible = true;
    c->show = mdiShow::minimized;
    ++revision_;
    if (activateNext && active_ == h) {
        // Minimised children are refused as successors, so when all the other shown ones are
        // minimised this child stays active.
        if (const handle next = successor(h, false)) switchTo(next);
    }
    deliver();
}

void mdiModel::maximize(handle h) {
    child* c = findMutable(h);
    if (!c) return;
    // Clearing the state everywhere first leaves a single maximised child. The later switchTo()
    // then finds nothing to carry over from the losing child, and h keeps the state set below.
    for (child& other : children_)
        if (other.show == mdiShow::maximized) other.show = mdiShow::normal;
    c->show = mdiShow::maximized;
    c->visible = true;
    ++revision_;
    activate(h);
}

void mdiModel::restore(handle h, bool activateIt) {
    child* c = findMutable(h);
    if (!c) return;
    c->show = mdiShow::normal;
    c->visible = true;
    ++revision_;
    // If another child is active and maximised, switchTo() passes that state on, so h ends up
    // maximised in spite of the normal state set above.
    if (activateIt) activate(h);
}

void mdiModel::setTitle(handle h, const std::string& title) {
    child* c = findMutable(h);
    // An unchanged title leaves the revision alone, which matters because the frame sends every
    // title again on each refresh.
    if (!c || c->title == title) return;
    c->title = title;
    ++revision_;
}

std::vector<mdiModel::windowItem> mdiModel::windowItems(int32_t firstId) const {
    std::vector<windowItem> items;
    for (const child& c : children_) {
        // Hidden children take neither a number nor an id, so an entry's id depends on which
        // children are shown at the moment.
        if (!c.visible) continue;
        if (items.size() == 9) break;
        // The number is the item's key, as in the recent-files list of the File menu.
        std::string text = "&" + std::to_string(items.size() + 1) + " ";
        for (char ch : c.title) {
            text += ch;
            if (ch == '&') text += '&';
        }
        items.push_back({firstId + int32_t(items.size()), std::move(text), c.id == active_});
    }
    return items;
}

mdiModel::handle mdiModel::childForCommand(int32_t firstId, int32_t commandId) const {
    // Must count exactly as windowItems() does: same order, hidden children skipped, nine at most.
    // With firstId 1000 and the second of three children hidden, 1001 names the third.
    int32_t id = firstId;
    for (const child& c : children_) {
        if (!c.visible) continue;
        if (id - firstId == 9) break;
        if (id == commandId) return c.id;
        ++id;
    }
    return 0;
}

std::string mdiModel::frameTitle(const std::string& base) const {
    const child* c = find(active_);
    if (c && c->show == mdiShow::maximized) return base + " - [" + c->title + "]";
    return base;
}
