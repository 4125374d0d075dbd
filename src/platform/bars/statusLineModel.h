// The items of a status line: fixed-width items placed from the right end leftward in the
// order they are added, and one fill item taking the room to their left; each with its text
// and alignment. One item can take the hints of highlighted menu commands: while a menu is
// open it shows the hint, and the text it had before comes back when the menu closes.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/zGeometry.h"

class statusLineModel {
public:
    enum class align : int8_t { left, centre };

    // The room an item gives its text besides the text's own width.
    static constexpr int32_t itemPadding = 8;
    // The line's height for a font of the given text height and the line's vertical margin.
    static int32_t lineHeight(int32_t textHeight, int32_t verticalMargin) { return textHeight + 8 + 2 * verticalMargin; }

    // A fixed item as wide as its template text plus the padding; an index given twice
    // replaces the earlier item.
    void addFixed(int32_t index, int32_t templateWidth, align a);
    void addFill(int32_t index, align a);
    bool has(int32_t index) const { return find(index) != nullptr; }
    // The item indexes in the order the items were added.
    std::vector<int32_t> indexes() const;
    int32_t itemWidth(int32_t index) const;
    align alignment(int32_t index) const;

    // Texts of unknown items are ignored.
    void setText(int32_t index, const std::string& text);
    const std::string& text(int32_t index) const;

    // Item rectangles in a line of the given size: fixed items from the right end in the order
    // added, the fill item from the left edge to the leftmost fixed item.
    zRect itemRect(int32_t index, zSize line) const;

    // Menu hints: the hint item (-1 none), then one `menuSelect` per highlighted entry with the
    // text to show (empty for pop-ups, separators and entries without a hint) and `menuEnd`
    // when the menu closes. A text set on the hint item while a menu is open is what returns
    // when it closes.
    void setHintItem(int32_t index);
    int32_t hintItem() const { return hintItem_; }
    void menuSelect(const std::string& hint);
    void menuEnd();
    bool inMenu() const { return inMenu_; }

private:
    struct item {
        int32_t index;
        bool fill;
        int32_t width;
        align alignment;
        std::string text;
    };
    const item* find(int32_t index) const;
    item* findMutable(int32_t index) { return const_cast<item*>(find(index)); }
    void add(item it);

    std::vector<item> items_;
    int32_t hintItem_ = -1;
    bool inMenu_ = false;
    std::string savedText_;
};
