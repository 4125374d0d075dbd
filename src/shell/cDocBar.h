// The document format bar: the paragraph-style, font and size lists with a size spinner, and
// 19 buttons for character formats, alignment, tab kinds, views and tools. It only shows the
// document's formats; the document reads the lists back through the selection queries.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/dlg/zComboBox.h"
#include "platform/font/zFont.h"
#include "shell/cContButton.h"
#include "shell/cToolBar.h"
#include "shell/sharedLists.h"

// A drop-down list on the bar: not editable, with a vertical scroll bar in its list.
class cComboBoxBar : public zComboBoxStatic {
public:
    cComboBoxBar(zWindow* parent, int32_t id) : zComboBoxStatic(parent, id) {}
};

// The spinner halves: the next or the previous size of the size list, without notification.
class cUpButton : public cContButton {
public:
    cUpButton(zWindow* parent, zListControl* list);
    int32_t step() override;

private:
    zListControl* list_;
};

class cDownButton : public cContButton {
public:
    cDownButton(zWindow* parent, zListControl* list);
    int32_t step() override;

private:
    zListControl* list_;
};

class cDocBar : public cToolBar, public cFontListUser {
public:
    enum : int32_t { barHeight = 26, buttonCount = 19 };
    enum : int32_t { styleListId = 10, fontListId = 20, sizeListId = 30 };
    explicit cDocBar(zMDIAppFrame* mainWindow);
    ~cDocBar() override;

    void destroyExtras() override;
    void layOutButtons() override;
    void addTooltips() override;
    void syncButtons() override;
    void disableAll() override;
    void enableAll() override;
    // 8213, 9821 and 9822 drop a list down; 9823 and 9824 step the spinner for an accelerator
    // only and answer 0.
    int32_t onCommand(const zCommandEvt& e) override;

    void setStyleIndex(int32_t index);
    void setFontIndex(int32_t index);
    void setPointSize(int32_t points);
    void setBoldState(int32_t state) { setButtonState(0, state); }
    void setItalicState(int32_t state) { setButtonState(1, state); }
    void setUnderlineState(int32_t state) { setButtonState(2, state); }
    void setGreekState(int32_t state) { setButtonState(3, state); }
    void setSuperscriptState(int32_t state);
    void setSubscriptState(int32_t state);
    void setAlignment(int32_t a);
    void setTabKind(int32_t k);
    void setSpecialCharsButton(int32_t on) { setButtonDown(13, on); }
    void setWholePageButton(int32_t on) { setButtonDown(14, on); }

    int32_t styleSelectionChanged() { return selectionChanged(styleList_, styleIndex_); }
    int32_t fontSelectionChanged() { return selectionChanged(fontList_, fontIndex_); }
    int32_t sizeSelectionChanged() { return selectionChanged(sizeList_, sizeEntry_); }
    int32_t styleIndex() const { return styleIndex_; }
    int32_t fontIndex() const { return fontIndex_; }
    int32_t pointSize() const;
    void refillFontList();
    void fontListRebuilt() override { refillFontList(); }

    bool isActive() const { return active_ != 0; }
    cComboBoxBar* styleList() const { return styleList_; }
    cComboBoxBar* fontList() const { return fontList_; }
    cComboBoxBar* sizeList() const { return sizeList_; }
    cUpButton* sizeUp() const { return sizeUp_; }
    cDownButton* sizeDown() const { return sizeDown_; }

    // The list widths at a screen width: style, font, size.
    struct listWidths {
        int32_t style, font, size;
    };
    static listWidths listWidthsFor(int32_t screenWidth);

private:
    static int32_t selectionChanged(cComboBoxBar* list, int32_t& remembered);
    void setListsEnabled(bool on);
    void clearSelections();
    cComboBoxBar* makeList(int32_t id, int32_t width, int32_t dropHeight, int32_t slotKey);
    void dropDown(cComboBoxBar* list);
    void stepSpinner(bool up);

    cComboBoxBar* styleList_ = nullptr;
    cComboBoxBar* fontList_ = nullptr;
    cComboBoxBar* sizeList_ = nullptr;
    cUpButton* sizeUp_ = nullptr;
    cDownButton* sizeDown_ = nullptr;
    std::unique_ptr<zFont> listFont_;
    int32_t active_ = 0;
    int32_t styleIndex_ = -1;
    int32_t fontIndex_ = -1;
    int32_t sizeEntry_ = -1;
    // Plain windows that hold the lists 2 pixels below the top of their slots, and the spinner.
    std::vector<std::unique_ptr<zWindow>> holders_;
};
