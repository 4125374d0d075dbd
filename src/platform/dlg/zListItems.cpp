// Item storage and look-ups of list and combo boxes.
#include "platform/dlg/zListItems.h"

// Keeps the item texts in one vector whose positions are the item indexes, so inserting or
// removing shifts every later index; the look-ups scan from the front and answer the first match.
int32_t zListItems::add(const cString& text) {
    items_.push_back(text);
    return count() - 1;
}

int32_t zListItems::insert(int32_t i, const cString& text) {
    // An index equal to the count also lands here and appends.
    if (i < 0 || i >= count()) return add(text);
    items_.insert(items_.begin() + i, text);
    return i;
}

bool zListItems::remove(int32_t i) {
    if (i < 0 || i >= count()) return false;
    items_.erase(items_.begin() + i);
    return true;
}

int32_t zListItems::indexOf(std::string_view text) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].view() == text) return int32_t(i);
    return -1;
}

int32_t zListItems::findPrefix(const std::vector<cString>& items, std::string_view text) {
    for (size_t i = 0; i < items.size(); ++i) {
        std::string_view item = items[i].view();
        // A shorter item cannot begin with the text, and skipping it keeps item[k] below within
        // bounds.
        if (item.size() < text.size()) continue;
        bool same = true;
        for (size_t k = 0; k < text.size() && same; ++k)
            same = cChar::toLower(static_cast<unsigned char>(item[k])) == cChar::toLower(static_cast<unsigned char>(text[k]));
        if (same) return int32_t(i);
    }
    return -1;
}
