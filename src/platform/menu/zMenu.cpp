// The menu model: items with ids, texts, flags and popups.
#include "platform/menu/zMenu.h"

#include <utility>

#include "platform/core/zResources.h"

zMenu::zMenu() = default;
zMenu::zMenu(int32_t resourceId) { zResources::loadMenu(resourceId, *this); }
zMenu::~zMenu() = default;

zMenu* zMenu::popupAt(int32_t pos) const {
    if (pos < 0 || pos >= count()) return nullptr;
    return items_[size_t(pos)].popup.get();
}

const zMenuItem* zMenu::findItem(int32_t id) const {
    for (const auto& it : items_) {
        // A popup's own entry is never the result; the search goes into it instead, depth first,
        // so the first match in menu order wins. Separators are skipped because they carry id 0,
        // which a search for 0 would otherwise hit.
        if (it.popup) {
            if (const zMenuItem* found = it.popup->findItem(id)) return found;
        } else if (!it.isSeparator() && it.id == id) {
            return &it;
        }
    }
    return nullptr;
}

zMenuItem* zMenu::findItem(int32_t id) { return const_cast<zMenuItem*>(std::as_const(*this).findItem(id)); }

zMenu* zMenu::holderOf(int32_t id) {
    // Walks in the same order as findItem, so with a duplicated id both settle on the same item.
    for (auto& it : items_) {
        if (it.popup) {
            if (zMenu* holder = it.popup->holderOf(id)) return holder;
        } else if (!it.isSeparator() && it.id == id) {
            return this;
        }
    }
    return nullptr;
}

void zMenu::appendItem(int32_t id, const std::string& text, uint32_t flags) { insertItem(count(), id, text, flags); }

void zMenu::insertItem(int32_t pos, int32_t id, const std::string& text, uint32_t flags) {
    // A position outside 0..count() appends, so -1 adds at the end.
    if (pos < 0 || pos > count()) pos = count();
    zMenuItem item;
    item.id = id;
    item.text = text;
    // The popup pointer is what makes an item a popup, so the flag is dropped here: 0x11 is stored
    // as 0x1.
    item.flags = flags & ~uint32_t(mfPopup);
    items_.insert(items_.begin() + pos, std::move(item));
    touched();
}

void zMenu::appendSeparator() { insertItem(count(), 0, {}, mfSeparator); }

zMenu* zMenu::appendPopup(const std::string& text, zMenu* popup) { return insertPopup(count(), text, popup); }

zMenu* zMenu::insertPopup(int32_t pos, const std::string& text, zMenu* popup) {
    if (pos < 0 || pos > count()) pos = count();
    zMenuItem item;
    item.text = text;
    item.flags = mfPopup;
    // The item owns the popup from here on; null gets a new empty menu, so the caller always has
    // one to fill.
    item.popup.reset(popup ? popup : new zMenu);
    // Taken before the move empties item. The menu itself stays put when items_ reallocates, so
    // the pointer holds until its item is removed.
    zMenu* p = item.popup.get();
    items_.insert(items_.begin() + pos, std::move(item));
    touched();
    return p;
}

void zMenu::removePopup(int32_t pos) {
    if (!popupAt(pos)) return;
    removeItem(pos);
}

void zMenu::removeItem(int32_t pos) {
    if (pos < 0 || pos >= count()) return;
    items_.erase(items_.begin() + pos);
    touched();
}

void zMenu::deleteItem(int32_t id) {
    for (int32_t i = 0; i < count(); ++i) {
        auto& it = items_[size_t(i)];
        if (it.popup) {
            if (it.popup->hasItem(id)) {
                it.popup->deleteItem(id);
                // The nested call moved the popup's count; this moves the count here too, so each
                // menu on the way down to the item shows the change.
                touched();
                return;
            }
        } else if (!it.isSeparator() && it.id == id) {
            // Only the first match goes. The erase invalidates the reference it, hence the return
            // right after.
            removeItem(i);
            return;
        }
    }
}

void zMenu::enable(int32_t id, bool on) {
    if (zMenuItem* it = findItem(id)) {
        it->flags = on ? it->flags & ~uint32_t(mfGrayed) : it->flags | mfGrayed;
        // The count moves on the menu that was called, even when the item sits in a popup below,
        // and also when the flag already had this value.
        touched();
    }
}

void zMenu::check(int32_t id, bool on) {
    if (zMenuItem* it = findItem(id)) {
        it->flags = on ? it->flags | mfChecked : it->flags & ~uint32_t(mfChecked);
        touched();
    }
}

void zMenu::setItemText(int32_t id, const std::string& text) {
    if (zMenuItem* it = findItem(id)) {
        it->text = text;
        touched();
    }
}

bool zMenu::isGreyed(int32_t id) const {
    const zMenuItem* it = findItem(id);
    return it && it->isGreyed();
}

bool zMenu::isChecked(int32_t id) const {
    const zMenuItem* it = findItem(id);
    return it && it->isChecked();
}
