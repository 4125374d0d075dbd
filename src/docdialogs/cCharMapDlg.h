// The Character Map: a modeless window showing the characters 32 to 255 of the font at the
// caret of the active document in 7 rows of 32 cells; a click types the character into that
// document. Its target is the document editor, which tells the map when it goes away.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/dlg/zFormDialog.h"
#include "platform/win/zPane.h"
#include "shell/charMapLink.h"

class cCharMapDlg;
class zFont;

// What the map needs of the document editor it types into.
class cCharMapTarget {
public:
    cCharMapTarget() = default;
    cCharMapTarget(const cCharMapTarget&) = delete;
    cCharMapTarget& operator=(const cCharMapTarget&) = delete;
    // An open map that targets this editor forgets it.
    virtual ~cCharMapTarget();

    // The font number of the typing format state (a position in the shared installed-font
    // list); negative when there is none (a selection of mixed fonts).
    virtual int32_t charMapFontNumber() const = 0;
    // The editor's window, which gets the focus when the map attaches to it.
    virtual zWindow* charMapWindow() = 0;
    // Applies the font as the format bar's font box would.
    virtual void charMapApplyFont(int32_t fontNumber) = 0;
    // Types the character as a typed key.
    virtual void charMapTypeChar(uint8_t ch) = 0;
    // A key typed while the map had the focus, as if typed in the document.
    virtual void charMapKey(const zKeyEvt& e) = 0;
    // Queues the deferred command that gives the editor the focus back (31).
    virtual void charMapQueueFocusBack() = 0;

private:
    friend class cCharMapDlg;
    cCharMapDlg* map_ = nullptr;
};

// The grid: cells of the dialog's client size / (32, 7), centred, with a border.
class cCharMapPane : public zPane {
public:
    static constexpr int32_t columns = 32, rows = 7, firstChar = 32;

    cCharMapPane(cCharMapDlg& map, int32_t clientWidth, int32_t clientHeight);
    ~cCharMapPane() override;

    int32_t cellWidth() const { return cellWidth_; }
    int32_t cellHeight() const { return cellHeight_; }
    int32_t gridWidth() const { return columns * cellWidth_ + 1; }
    int32_t gridHeight() const { return rows * cellHeight_ + 1; }
    // The pressed cell; (-1, -1) when none.
    int32_t pressedRow() const { return row_; }
    int32_t pressedColumn() const { return column_; }
    // The font number shown; -99 before the first.
    int32_t fontNumber() const { return fontNumber_; }
    zFont* gridFont() const { return font_.get(); }

    // Takes the target's font when it differs from the one shown, and repaints.
    void takeFont();
    // Forgets a press in progress (un-inverting its cell).
    void unpress();

    int32_t onPaint(zDisplay& display, const zRect& clipBox) override;
    int32_t onButtonDown(const zMouseEvt& e) override;
    int32_t onMouseMove(const zMouseEvt& e) override;
    int32_t onButtonUp(const zMouseEvt& e) override;
    int32_t onChar(const zKeyEvt& e) override;

private:
    zRect cellRect(int32_t row, int32_t column) const;
    void invertCell(int32_t row, int32_t column);
    // The cell under a point, or (-1, -1) outside the grid.
    void cellAt(int32_t x, int32_t y, int32_t& row, int32_t& column) const;
    bool hasFontTarget() const;

    cCharMapDlg& map_;
    int32_t cellWidth_ = 1, cellHeight_ = 1;
    int32_t row_ = -1, column_ = -1;
    bool pressed_ = false;
    int32_t fontNumber_ = -99;
    std::unique_ptr<zFont> font_;
};

class cCharMapDlg : public zFormDialog, public cCharMapView {
public:
    // Opens the modeless map at the bottom left of the screen without a target. `closed` is the
    // owner's notification, called with 0 once the map has closed, so that the owner forgets
    // (and deletes) it.
    cCharMapDlg(zWindow* owner, std::function<void(int32_t)> closed);
    ~cCharMapDlg() override;

    cCharMapTarget* target() const { return target_; }
    cCharMapPane* pane() const { return pane_.get(); }

    // The active document's editor (null: none). A new one gets the focus and its font again.
    void setEditor(cCharMapTarget* editor) override;
    // The caption and grid follow the target's font; without one (or without a font) the
    // caption is "Character Map" and the grid empty.
    void refresh() override;
    // Forgets the target (its program window closes).
    void detach();

private:
    friend class cCharMapTarget;
    void attach(cCharMapTarget* editor);

    cCharMapTarget* target_ = nullptr;
    std::unique_ptr<cCharMapPane> pane_;
};
