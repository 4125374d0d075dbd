// Menus as a model of items that the toolkit's menu bar and popups are rebuilt from, and that
// tests read. Ids not present are ignored by the operations that take an id.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum : uint32_t { mfGrayed = 0x1, mfChecked = 0x8, mfPopup = 0x10, mfSeparator = 0x800 };

class zMenu;

struct zMenuItem {
    int32_t id = 0;
    // With '&' before the mnemonic and "\t" before the shortcut label.
    std::string text;
    uint32_t flags = 0;
    std::unique_ptr<zMenu> popup;
    bool isSeparator() const { return flags & mfSeparator; }
    bool isGreyed() const { return flags & mfGrayed; }
    bool isChecked() const { return flags & mfChecked; }
};

class zMenu {
public:
    zMenu();
    // Loads a menu resource (see zResources); an unknown id gives an empty menu.
    explicit zMenu(int32_t resourceId);
    ~zMenu();
    zMenu(const zMenu&) = delete;
    zMenu& operator=(const zMenu&) = delete;

    int32_t count() const { return int32_t(items_.size()); }
    const zMenuItem& item(int32_t pos) const { return items_[size_t(pos)]; }
    // The popup at a position; null when there is none.
    zMenu* popupAt(int32_t pos) const;
    // The item with the id, searched through the popups; null when none has it.
    zMenuItem* findItem(int32_t id);
    const zMenuItem* findItem(int32_t id) const;
    // The menu, this one or a popup below it, among whose own items the id is; null when none.
    zMenu* holderOf(int32_t id);

    void appendItem(int32_t id, const std::string& text, uint32_t flags = 0);
    void insertItem(int32_t pos, int32_t id, const std::string& text, uint32_t flags = 0);
    void appendSeparator();
    // Takes the popup.
    zMenu* appendPopup(const std::string& text, zMenu* popup);
    zMenu* insertPopup(int32_t pos, const std::string& text, zMenu* popup);
    // Deletes the popup at the position.
    void removePopup(int32_t pos);
    // Removes the item with the id (searched through the popups).
    void deleteItem(int32_t id);
    void removeItem(int32_t pos);
    void enable(int32_t id, bool on = true);
    void disable(int32_t id) { enable(id, false); }
    void check(int32_t id, bool on = true);
    void setItemText(int32_t id, const std::string& text);
    bool isGreyed(int32_t id) const;
    bool isChecked(int32_t id) const;
    bool hasItem(int32_t id) const { return findItem(id) != nullptr; }

    // A change count that the peers compare to know when to rebuild.
    uint64_t version() const { return version_; }

private:
    void touched() { ++version_; }

    std::vector<zMenuItem> items_;
    uint64_t version_ = 0;
};

// A popup menu tracked at a point (screen coordinates). `track` returns the chosen command id,
// or 0 when the menu was dismissed; the owner then receives the id as a menu command.
class zWindow;
class zPopupMenu {
public:
    zPopupMenu(int32_t resourceId, zWindow* owner);
    // The menu is not owned.
    zPopupMenu(zMenu* menu, zWindow* owner);
    ~zPopupMenu();
    int32_t track(int32_t x, int32_t y, uint32_t flags = 3);
    zMenu* menu() const { return menu_; }

private:
    std::unique_ptr<zMenu> owned_;
    zMenu* menu_;
    zWindow* owner_;
};

// What shows a popup: Qt's menus on screen, the test script in tests.
class zPopupService {
public:
    virtual ~zPopupService() = default;
    // Returns the chosen id or 0.
    virtual int32_t track(const zMenu& menu, zWindow* owner, int32_t x, int32_t y, uint32_t flags) = 0;
};
void setPopupService(zPopupService* service);
zPopupService* popupService();
