// Status-line items, their placement and the menu-hint item.
#include "platform/bars/statusLineModel.h"

#include <algorithm>

namespace {
// Lets `text` return a reference that outlives the call when the index is unknown.
const std::string noText;
}

const statusLineModel::item* statusLineModel::find(int32_t index) const {
    for (const item& it : items_)
        if (it.index == index) return &it;
    return nullptr;
}

void statusLineModel::add(item it) {
    if (item* old = findMutable(it.index)) {
        // The replaced item hands over its text but loses its place: the new one goes to the end
        // of the order, so a fixed item moves to the left of the other fixed ones. The text must
        // be taken before the erase invalidates `old`.
        it.text = std::move(old->text);
        std::erase_if(items_, [&](const item& x) { return x.index == it.index; });
    }
    items_.push_back(std::move(it));
}

void statusLineModel::addFixed(int32_t index, int32_t templateWidth, align a) {
    add({index, false, std::max<int32_t>(0, templateWidth) + itemPadding, a, {}});
}

void statusLineModel::addFill(int32_t index, align a) { add({index, true, 0, a, {}}); }

std::vector<int32_t> statusLineModel::indexes() const {
    std::vector<int32_t> list;
    for (const item& it : items_) list.push_back(it.index);
    return list;
}

int32_t statusLineModel::itemWidth(int32_t index) const {
    const item* it = find(index);
    return it ? it->width : 0;
}

statusLineModel::align statusLineModel::alignment(int32_t index) const {
    const item* it = find(index);
    return it ? it->alignment : align::left;
}

void statusLineModel::setText(int32_t index, const std::string& text) {
    item* it = findMutable(index);
    if (!it) return;
    // The hint stays visible; `menuEnd` later puts up this text.
    if (inMenu_ && index == hintItem_)
        savedText_ = text;
    else
        it->text = text;
}

const std::string& statusLineModel::text(int32_t index) const {
    const item* it = find(index);
    return it ? it->text : noText;
}

zRect statusLineModel::itemRect(int32_t index, zSize line) const {
    int32_t right = line.width;
    for (const item& it : items_) {
        if (it.fill) continue;
        const int32_t left = right - it.width;
        if (it.index == index) return {left, 0, right, line.height};
        right = left;
    }
    const item* it = find(index);
    // Fixed items wider than the line drive `right` below 0; the fill item then has width 0.
    if (it && it->fill) return {0, 0, std::max<int32_t>(0, right), line.height};
    return {};
}

void statusLineModel::setHintItem(int32_t index) {
    // Must come before the index changes, because `menuEnd` restores the text of the current hint
    // item.
    if (inMenu_) menuEnd();
    hintItem_ = index;
}

void statusLineModel::menuSelect(const std::string& hint) {
    item* it = findMutable(hintItem_);
    if (!it) return;
    // Only the first hint saves the text; saving on later ones would keep a hint as the text to
    // restore.
    if (!inMenu_) {
        savedText_ = it->text;
        inMenu_ = true;
    }
    it->text = hint;
}

void statusLineModel::menuEnd() {
    if (!inMenu_) return;
    inMenu_ = false;
    if (item* it = findMutable(hintItem_)) it->text = std::move(savedText_);
    savedText_.clear();
}
