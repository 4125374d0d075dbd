// A status line: a custom pane along the bottom of its parent with fixed-width items placed
// from the right end leftward (each as wide as its template text plus 8 pixels, measured in
// the line's font when the item is added) and one fill item taking the rest; centred or
// left-aligned texts; one font for the line; inner margins that set its height (text height
// + 8 + twice the vertical margin: margins of -1 give text height + 6). One item can take the
// hints of the frame's menus: the string-table text of the highlighted command while a menu
// is open, and the text it had before once the menu closes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/bars/statusLineModel.h"
#include "platform/win/zWindow.h"

class zFont;

class zStatusLineEZ : public zWindow {
public:
    enum : int32_t { alignLeft = 0, alignCentre = 1 };

    // Without a sizer the line takes its height from the bottom of the parent; inside a margin
    // frame the frame's height can follow it.
    zStatusLineEZ(zWindow* parent, zSizer* sizer = nullptr, uint32_t style = 0);
    ~zStatusLineEZ() override;

    void addFixedItem(int32_t index, const std::string& templateText, int32_t align = alignCentre);
    void addFillItem(int32_t index, int32_t align = alignLeft);
    // Shows the text in the item (repainting it); unknown items are ignored.
    void setItemText(int32_t index, const std::string& text);
    // Empties the item and erases it.
    void eraseItem(int32_t index) { setItemText(index, {}); }
    const std::string& itemText(int32_t index) const { return model_.text(index); }
    zRect itemRect(int32_t index) const;
    int32_t itemWidth(int32_t index) const { return model_.itemWidth(index); }

    // The line's font (owned; null returns to the initial one); items keep the widths they
    // were given.
    void setFont(zFont* font);
    zFont* font() const { return font_.get(); }
    void setMargins(int32_t horizontal, int32_t vertical);
    // The height the content asks for.
    int32_t lineHeight() const;
    void setColors(zColor background, zColor text);

    // Menu hints of the top-level window go to this item; -1 ends hint mode (a hint shown
    // then gives way to the item's own text).
    void setHintItem(int32_t index);
    int32_t hintItem() const { return model_.hintItem(); }
    // Called by a frame for a highlighted menu command (id), or with -1 when its menus close.
    static void menuHint(zWindow& frame, int32_t id);

    int32_t onPaint(zDisplay& display, const zRect& clipBox) override;

private:
    int32_t textWidth(const std::string& text) const;
    int32_t textHeight() const;
    void heightChanged();
    void showHint(int32_t id);

    statusLineModel model_;
    std::unique_ptr<zFont> font_;
    int32_t hMargin_ = 0;
    int32_t vMargin_ = 0;
    zColor textColor_ = 0;
};
