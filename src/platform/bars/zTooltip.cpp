// Tool tips by window or control id, and the table of tips shown now.
#include "platform/bars/zTooltip.h"

#include <map>

#include "platform/win/zWindow.h"

namespace {

// The tip's creator, its text and a guard that tells whether the window still exists.
struct tip {
    const zTooltip* from;
    std::string text;
    zWindowGuard alive;
};

std::map<const zWindow*, tip>& table() {
    static std::map<const zWindow*, tip> t;
    return t;
}

// Searches depth first below w, not w itself; the first match wins.
zWindow* findId(zWindow* w, int32_t id) {
    for (zWindow* c : w->children()) {
        if (c->id() == id) return c;
        if (zWindow* d = findId(c, id)) return d;
    }
    return nullptr;
}

}  // namespace

zTooltip::zTooltip(zWindow* owner) : owner_(owner) {}

zTooltip::~zTooltip() {
    for (const zWindow* w : windows_) {
        auto it = table().find(w);
        // A tip since replaced by another tooltip object belongs to that one and stays.
        if (it == table().end() || it->second.from != this) continue;
        // Read before the erase, which destroys the guard.
        const bool alive = it->second.alive.alive();
        table().erase(it);
        if (alive) toolkitSetToolTip(const_cast<zWindow&>(*w), {});
    }
}

bool zTooltip::add(zWindow* window, const std::string& text) {
    if (!window) return false;
    // Replaces an earlier tip for this window and takes over its ownership.
    table().insert_or_assign(window, tip{this, text, zWindowGuard(window)});
    windows_.push_back(window);
    toolkitSetToolTip(*window, text);
    return true;
}

bool zTooltip::add(int32_t controlId, const std::string& text) {
    // An unknown id gives null, which the other overload answers with false.
    return owner_ && add(findId(owner_, controlId), text);
}

const std::string* zTooltip::tipOf(const zWindow* window) {
    auto it = table().find(window);
    // An entry can outlive its window, so the guard is checked too.
    if (it == table().end() || !it->second.alive.alive()) return nullptr;
    return &it->second.text;
}
