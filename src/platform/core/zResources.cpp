// The resource registry: menus, accelerator tables and strings by id.
#include "platform/core/zResources.h"

#include <map>

#include "platform/menu/zMenu.h"

namespace {
struct registry {
    std::map<int32_t, std::function<void(zMenu&)>> menus;
    std::map<int32_t, std::vector<zAccel>> accels;
    std::map<int32_t, std::string> strings;
};
registry& reg() {
    static registry r;
    return r;
}
}  // namespace

// Registering an id again replaces its earlier builder.
void zResources::addMenu(int32_t id, std::function<void(zMenu&)> build) { reg().menus[id] = std::move(build); }

bool zResources::loadMenu(int32_t id, zMenu& into) {
    auto it = reg().menus.find(id);
    if (it == reg().menus.end()) return false;
    // The builder runs on each load and nothing is cached, so every caller fills its own menu.
    it->second(into);
    return true;
}

void zResources::addAccelTable(int32_t id, std::vector<zAccel> entries) { reg().accels[id] = std::move(entries); }

// The pointer stays valid while other ids are added, since map nodes do not move; clear()
// invalidates it.
const std::vector<zAccel>* zResources::accelTable(int32_t id) {
    auto it = reg().accels.find(id);
    return it == reg().accels.end() ? nullptr : &it->second;
}

void zResources::addString(int32_t id, const std::string& text) { reg().strings[id] = text; }

const std::string& zResources::string(int32_t id) {
    // A static gives the returned reference something lasting to refer to. hasString() tells a
    // missing id from a registered empty text.
    static const std::string none;
    auto it = reg().strings.find(id);
    return it == reg().strings.end() ? none : it->second;
}

bool zResources::hasString(int32_t id) { return reg().strings.count(id) != 0; }

void zResources::clear() { reg() = registry{}; }
