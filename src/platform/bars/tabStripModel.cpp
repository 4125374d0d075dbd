// Tabs with data values, selection and the row layout of a tab control.
#include "platform/bars/tabStripModel.h"

int32_t tabStripModel::add(const std::string& text, int32_t data) {
    tabs_.push_back({text, data});
    return int32_t(tabs_.size()) - 1;
}

void tabStripModel::removeAll() {
    tabs_.clear();
    // A kept index would make a tab added later at that place count as selected, and `select`
    // would then refuse it as no change.
    selected_ = -1;
}

void tabStripModel::setText(int32_t index, const std::string& text) {
    if (index >= 0 && index < count()) tabs_[size_t(index)].text = text;
}

const tabStripModel::tab* tabStripModel::at(int32_t index) const {
    return index >= 0 && index < count() ? &tabs_[size_t(index)] : nullptr;
}

int32_t tabStripModel::indexOfData(int32_t data) const {
    for (int32_t i = 0; i < count(); ++i)
        if (tabs_[size_t(i)].data == data) return i;
    // `select` rejects -1, so `selectByData` with an unknown value leaves the selection as it was.
    return -1;
}

bool tabStripModel::selectedData(int32_t& data) const {
    if (const tab* t = at(selected_)) {
        data = t->data;
        return true;
    }
    // `data` keeps the caller's value here.
    return false;
}

bool tabStripModel::select(int32_t index) {
    if (index < 0 || index >= count() || index == selected_) return false;
    selected_ = index;
    return true;
}

std::vector<zRect> tabStripModel::layout(const std::function<int32_t(const std::string&)>& textWidth,
                                         int32_t textHeight) const {
    std::vector<zRect> rects;
    rects.reserve(tabs_.size());
    int32_t x = 0;
    for (const tab& t : tabs_) {
        // Texts 40 and 25 wide give tabs of 52 and 37, lying at 0 to 52 and 52 to 89.
        const int32_t w = textWidth(t.text) + 2 * sidePadding;
        rects.push_back({x, 0, x + w, rowHeight(textHeight)});
        x += w;
    }
    return rects;
}

int32_t tabStripModel::hitTest(zPoint p, const std::function<int32_t(const std::string&)>& textWidth,
                               int32_t textHeight) const {
    // The row is measured afresh on each call, so the measuring function and text height must be
    // those used for drawing, or the hit tab differs from the one seen.
    const std::vector<zRect> rects = layout(textWidth, textHeight);
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(p)) return int32_t(i);
    return -1;
}
