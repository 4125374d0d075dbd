// A tab control: a row of tabs along the top (or the bottom) of a custom pane, each with a
// text and a data value. Selecting a tab, by the user or by the program, calls onPageChanged with its data
// when the selection changes. Derived controls paint their page and then call paintTabs.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/bars/tabStripModel.h"
#include "platform/win/zPane.h"

class zFont;

class zTabCtrl : public zPane {
public:
    zTabCtrl(zWindow* parent, zSizer* sizer = nullptr, uint32_t style = 0, int32_t id = 0);
    ~zTabCtrl() override;

    int32_t addTab(const std::string& text, int32_t data);
    // Takes every tab out; no tab is selected afterwards.
    void removeAllTabs();
    void setTabText(int32_t index, const std::string& text);
    int32_t tabCount() const { return tabs_.count(); }
    const std::string& tabText(int32_t index) const;
    int32_t tabData(int32_t index) const;
    // -1 while none is selected.
    int32_t selectedTab() const { return tabs_.selected(); }
    bool selectedData(int32_t& data) const { return tabs_.selectedData(data); }
    // Select a tab; a change notifies. False when nothing changed.
    bool selectTab(int32_t index);
    bool selectByData(int32_t data) { return selectTab(tabs_.indexOfData(data)); }

    // The tabs' font (not owned; null: the display's own).
    void setFont(zFont* font);
    zFont* font() const { return font_; }
    zRect tabRect(int32_t index) const;
    int32_t rowHeight() const;
    // The row of tabs along the bottom edge, under the page, instead of the top.
    void setTabsAtBottom(bool on);
    bool tabsAtBottom() const { return atBottom_; }
    // The page beside the row of tabs.
    zRect pageRect() const;

    // The selection changed to the tab with this data. The base calls the change function.
    virtual int32_t onPageChanged(int32_t data);
    void setOnChange(std::function<void(zTabCtrl&, int32_t data)> f) { onChange_ = std::move(f); }

    int32_t onButtonDown(const zMouseEvt& e) override;
    int32_t onPaint(zDisplay& display, const zRect& clipBox) override;

protected:
    // The row of tabs and the page's frame.
    void paintTabs(zDisplay& display);

private:
    int32_t textWidth(const std::string& text) const;
    int32_t textHeight() const;
    // Where the row of tabs begins.
    int32_t rowTop(int32_t row) const;
    std::vector<zRect> tabRects(const std::function<int32_t(const std::string&)>& textWidth, int32_t textHeight) const;

    tabStripModel tabs_;
    zFont* font_ = nullptr;
    bool atBottom_ = false;
    std::function<void(zTabCtrl&, int32_t)> onChange_;
};
