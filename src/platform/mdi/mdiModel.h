// The MDI frame's own record of its children: order of creation, stacking order, show state,
// titles and the active child, with the activation events the children receive. The record
// is the truth; the toolkit's windows only mirror it.
//
// State changes take effect at once, so `active()` always names a live child or none. The
// events they cause are queued and delivered in order by the outermost call; a handler that
// activates, minimises, closes or removes children meanwhile only queues more events. An event
// whose child was removed before its turn is dropped, and an `other` that was removed reads 0.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

enum class mdiShow : int8_t { normal, minimized, maximized };

class mdiModel {
public:
    using handle = int32_t;  // 0 is none; handles are never reused

    class listener {
    public:
        virtual ~listener() = default;
        // `target` loses (activated false) or gains the activation; `other` is the child on
        // the other side of the change, or 0.
        virtual void mdiActivated(handle target, bool activated, handle other) = 0;
    };

    struct child {
        handle id = 0;
        std::string title;
        mdiShow show = mdiShow::normal;
        bool visible = false;
    };

    struct windowItem {
        int32_t id = 0;
        std::string text;
        bool checked = false;
    };

    explicit mdiModel(listener* events = nullptr) : events_(events) {}
    void setListener(listener* events) { events_ = events; }

    // A new child at the end of the list, at the bottom of the pile, neither shown nor active.
    handle add(const std::string& title);
    // Takes the child out; when it was the active one, the next child in the pile takes over.
    void remove(handle h);

    bool contains(handle h) const { return find(h) != nullptr; }
    const child* find(handle h) const;
    const std::vector<child>& children() const { return children_; }
    // Children from the top of the pile down.
    const std::vector<handle>& pile() const { return pile_; }
    handle active() const { return active_; }

    // Makes the child visible and the active one (its restored or maximised form); a maximised
    // active child passes its maximised state on. False for an unknown child.
    bool activate(handle h);
    // Shows the child in its present state; with `activate` it also becomes active, without it
    // the active child stays and no event is sent.
    void show(handle h, bool activate);
    void hide(handle h);
    // Minimises the child. Without activation the active child stays active, even when it is
    // this one, and no event is sent; with it the active child hands over to the next child
    // in the pile that is not minimised, if any.
    void minimize(handle h, bool activate);
    // The window system's next-window keys: forwards, the next shown child below the active one
    // takes over and the active one goes to the bottom of the pile, so that repeating the key
    // visits every child; backwards, the lowest shown child comes up. False when no other
    // child is shown.
    bool activateNext(bool backwards);
    // Maximises the child and makes it active.
    void maximize(handle h);
    // Back to the normal size; with `activate` it also becomes active.
    void restore(handle h, bool activate);
    void setTitle(handle h, const std::string& title);

    // The Window menu's child entries: "1 Title" ... "9 Title" with ids firstId, firstId + 1,
    // ... in creation order, the active child checked. Ampersands in titles are doubled, so
    // they show as written rather than marking a mnemonic.
    std::vector<windowItem> windowItems(int32_t firstId) const;
    // The child a Window-menu command id names, or 0.
    handle childForCommand(int32_t firstId, int32_t commandId) const;
    // The frame's caption: the base, or "base - [title]" while the active child is maximised.
    std::string frameTitle(const std::string& base) const;

    // Bumped by every change the Window menu or the caption shows, so the frame knows when to
    // refresh them.
    uint32_t revision() const { return revision_; }

private:
    child* findMutable(handle h);
    void raise(handle h);
    // Makes `h` active (0 for none) and queues the pair of events.
    void switchTo(handle h);
    // The child the activation passes to when `leaving` gives it up.
    handle successor(handle leaving, bool allowMinimized) const;
    void queue(handle target, bool activated, handle other);
    void deliver();

    struct event {
        handle target;
        bool activated;
        handle other;
    };

    listener* events_ = nullptr;
    std::vector<child> children_;
    std::vector<handle> pile_;
    handle active_ = 0;
    handle next_ = 1;
    uint32_t revision_ = 0;
    std::deque<event> pending_;
    bool delivering_ = false;
};
