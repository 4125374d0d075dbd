// The tabs of a tab control: texts with a data value each, the selected tab, and where the
// tabs lie in a row along the control's top edge.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/zGeometry.h"

class tabStripModel {
public:
    struct tab {
        std::string text;
        int32_t data = 0;
    };

    // Room a tab gives its text on each side, and above and below it in the row.
    static constexpr int32_t sidePadding = 6;
    static constexpr int32_t rowPadding = 6;

    // Appends a tab and returns its index; the first tab added is not selected by itself.
    int32_t add(const std::string& text, int32_t data);
    void removeAll();
    void setText(int32_t index, const std::string& text);
    int32_t count() const { return int32_t(tabs_.size()); }
    const tab* at(int32_t index) const;
    // Index of the first tab with this data value, or -1.
    int32_t indexOfData(int32_t data) const;

    // -1 while no tab is selected.
    int32_t selected() const { return selected_; }
    // True, and `data` set, when a tab is selected.
    bool selectedData(int32_t& data) const;
    // Select a tab; false when the index is out of range or the tab was already selected, so
    // the caller notifies only real changes.
    bool select(int32_t index);
    bool selectByData(int32_t data) { return select(indexOfData(data)); }

    // Tab rectangles in a row: each as wide as its text plus the side padding, as high as the
    // text height plus the row padding; `textWidth` measures a text in the control's font.
    std::vector<zRect> layout(const std::function<int32_t(const std::string&)>& textWidth, int32_t textHeight) const;
    static int32_t rowHeight(int32_t textHeight) { return textHeight + rowPadding; }
    // The tab under a point, or -1.
    int32_t hitTest(zPoint p, const std::function<int32_t(const std::string&)>& textWidth, int32_t textHeight) const;

private:
    std::vector<tab> tabs_;
    int32_t selected_ = -1;
};
