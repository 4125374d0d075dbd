// Popup menus tracked through the installed popup service.
#include "platform/core/zEvents.h"
#include "platform/menu/zMenu.h"
#include "platform/win/zWindow.h"

namespace {
zPopupService* installed = nullptr;
}

void setPopupService(zPopupService* service) { installed = service; }
zPopupService* popupService() { return installed; }

zPopupMenu::zPopupMenu(int32_t resourceId, zWindow* owner)
    : owned_(std::make_unique<zMenu>(resourceId)), menu_(owned_.get()), owner_(owner) {}

zPopupMenu::zPopupMenu(zMenu* menu, zWindow* owner) : menu_(menu), owner_(owner) {}

zPopupMenu::~zPopupMenu() = default;

// Flag 0x100 returns the choice without sending it to the owner.
int32_t zPopupMenu::track(int32_t x, int32_t y, uint32_t flags) {
    if (!installed || !menu_) return 0;
    zWindowGuard alive(owner_);
    const int32_t id = installed->track(*menu_, owner_, x, y, flags);
    if (id && owner_ && alive.alive() && !(flags & 0x100)) owner_->onCommand({id, nullptr, notifyMenu});
    return id;
}
