// The item texts of a list or combo box, kept as plain model state, with the two look-ups the
// dialogs make: the exact name, and the first item that begins with a typed text ignoring
// ASCII case (what a combo box selects when the typist leaves its field).
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/cString.h"

class zListItems {
public:
    int32_t count() const { return int32_t(items_.size()); }
    // The text of item i; empty outside the list.
    cString text(int32_t i) const { return i >= 0 && i < count() ? items_[size_t(i)] : cString(); }
    const std::vector<cString>& all() const { return items_; }

    // Appends and answers the new item's index.
    int32_t add(const cString& text);
    // Inserts before item i (at the end when i is out of range) and answers the index used.
    int32_t insert(int32_t i, const cString& text);
    bool remove(int32_t i);
    void clear() { items_.clear(); }

    // The first item equal to the text byte for byte, or -1.
    int32_t indexOf(std::string_view text) const;
    // The first item beginning with the text, ignoring ASCII case, or -1. An empty text
    // matches the first item.
    int32_t findPrefix(std::string_view text) const { return findPrefix(items_, text); }
    static int32_t findPrefix(const std::vector<cString>& items, std::string_view text);

private:
    std::vector<cString> items_;
};
