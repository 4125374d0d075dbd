// The Character Map, its grid pane and the link to its target editor.
#include "docdialogs/cCharMapDlg.h"

#include <algorithm>
#include <string>

#include "docdialogs/formatDialogTemplates.h"
#include "platform/core/zApp.h"
#include "platform/font/zFont.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zGdiCodes.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/system.h"
#include "shell/sharedLists.h"

namespace {
// Shows a grid of characters in the target editor's font and types the one clicked into that
// editor. The dialog holds the target; the pane does the drawing, mouse and key work and asks the
// dialog for the target each time. Dialog and target point at each other, and whichever goes first
// clears the link. Pressing captures the mouse, moving shifts the inverted cell, and releasing
// sends the character and queues the focus back. A change of editor or font comes in through
// setEditor or refresh, which has the pane take the font.
constexpr int32_t mapWidth = 650, mapHeight = 197, mapBottomGap = 217;
constexpr int32_t fontHeight = -14;  // 14-pixel characters

int32_t registeredTemplate() {
    registerFormatDialogs();
    return charMapDialogId;
}
}  // namespace

cCharMapTarget::~cCharMapTarget() {
    // Calls detach, not refresh: the derived editor is already gone here, so its charMapFontNumber
    // could not be asked. detach also clears map_ through attach.
    if (map_) map_->detach();
}

// ---- the grid ----

cCharMapPane::cCharMapPane(cCharMapDlg& map, int32_t clientWidth, int32_t clientHeight)
    : zPane(&map, nullptr, wsBorder), map_(map), cellWidth_(std::max(clientWidth / columns, 1)),
      cellHeight_(std::max(clientHeight / rows, 1)), font_(std::make_unique<zFont>("Helv", fontHeight, 400)) {
    // The pixels left over by the integer division are split between both sides: a client 650 wide
    // gives cells of 20, a grid of 641 and a left edge of 4.
    move((clientWidth - gridWidth()) / 2, (clientHeight - gridHeight()) / 2, gridWidth(), gridHeight());
    // Every key goes to the document; the dialog navigates with none.
    setWantsAllKeys(true);
}

cCharMapPane::~cCharMapPane() = default;

bool cCharMapPane::hasFontTarget() const {
    return map_.target() && map_.target()->charMapFontNumber() >= 0;
}

void cCharMapPane::takeFont() {
    cCharMapTarget* target = map_.target();
    const int32_t number = target ? target->charMapFontNumber() : -1;
    // An unchanged number keeps the font object but still repaints below. Without a target font
    // the old one stays too, and onPaint leaves the characters out.
    if (number >= 0 && number != fontNumber_) {
        fontNumber_ = number;
        const std::string& name = installedFontList().name(number);
        const zDisplay screen(zDisplay::kindWindow, nullptr, zDisplayCaps{});
        uint8_t pitchAndFamily = 0, charSet = 0;
        for (const zFontFaceInfo& f : displayFontFaces(screen))
            if (f.name == name) {
                // Enumeration marks variable pitch in bit 0; a font asks for pitch 1 fixed, 2 variable.
                pitchAndFamily = uint8_t((f.pitchAndFamily & 0xF0) | ((f.pitchAndFamily & 1) ? 2 : 1));
                charSet = f.charSet;
                break;
            }
        font_ = std::make_unique<zFont>(fontHeight, 0, 0, 0, 400, false, false, false, charSet, 0, 0, 0,
                                        pitchAndFamily, name.c_str());
    }
    invalidate();
}

zRect cCharMapPane::cellRect(int32_t row, int32_t column) const {
    const int32_t x = column * cellWidth_, y = row * cellHeight_;
    // The last pixel column and row of a cell belong to the grid lines, so inverting does not
    // touch them: with cells 20 wide, column 1 runs from 20 up to 39, and its line is drawn at 39.
    return {x, y, x + cellWidth_ - 1, y + cellHeight_ - 1};
}

// Inverting twice restores the cell, so a call that marks one needs a second to clear it. Row or
// column -1 means no cell and draws nothing.
void cCharMapPane::invertCell(int32_t row, int32_t column) {
    if (row < 0 || column < 0) return;
    const zRect r = cellRect(row, column);
    zWindowDisplay d(*this);
    d.patBlt(r.left, r.top, r.width(), r.height(), zGdi::dstInvert);
}

void cCharMapPane::cellAt(int32_t x, int32_t y, int32_t& row, int32_t& column) const {
    row = column = -1;
    if (x < 0 || y < 0) return;
    const int32_t r = y / cellHeight_, c = x / cellWidth_;
    if (r >= rows || c >= columns) return;
    row = r;
    column = c;
}

void cCharMapPane::unpress() {
    invertCell(row_, column_);
    row_ = column_ = -1;
    pressed_ = false;
    if (captureWindow() == this) releaseCapture();
}

int32_t cCharMapPane::onPaint(zDisplay& d, const zRect&) {
    for (int32_t k = 0; k < rows - 1; ++k) {
        const int32_t y = cellHeight_ - 1 + k * cellHeight_;
        d.moveTo(0, y);
        d.lineTo(gridWidth(), y);
    }
    for (int32_t k = 0; k < columns - 1; ++k) {
        const int32_t x = cellWidth_ - 1 + k * cellWidth_;
        d.moveTo(x, 0);
        d.lineTo(x, gridHeight());
    }
    if (hasFontTarget() && font_) {
        d.pushFont(font_.get());
        for (int32_t i = 0; i < rows * columns; ++i) {
            const char ch = char(firstChar + i);
            const zRect cell = cellRect(i / columns, i % columns);
            const int32_t w = d.getTextExtent(&ch, 1).width;
            // Intersecting only narrows the clip region, so without restoring the saved state the
            // second cell would be cut to its overlap with the first, and nothing after the first
            // would show.
            const int32_t level = d.saveDC();
            d.intersectClipRect(cell);
            d.textOut(cell.left + std::max(0, (cellWidth_ - w) / 2), cell.top + 2, &ch, 1);
            d.restoreDC(level);
        }
        d.popFont();
    }
    // A repaint during a press keeps the pressed cell inverted.
    if (pressed_ && row_ >= 0) {
        const zRect r = cellRect(row_, column_);
        d.patBlt(r.left, r.top, r.width(), r.height(), zGdi::dstInvert);
    }
    return 1;
}

int32_t cCharMapPane::onButtonDown(const zMouseEvt& e) {
    if (e.button != 1 || !map_.target()) return 0;
    setCapture();
    pressed_ = true;
    cellAt(e.x, e.y, row_, column_);
    invertCell(row_, column_);
    return 1;
}

int32_t cCharMapPane::onMouseMove(const zMouseEvt& e) {
    if (!pressed_) return 0;
    int32_t row, column;
    // A drag outside the grid gives (-1, -1): the old cell is restored, and a release there types
    // nothing.
    cellAt(e.x, e.y, row, column);
    if (row == row_ && column == column_) return 1;
    invertCell(row_, column_);
    row_ = row;
    column_ = column;
    invertCell(row_, column_);
    return 1;
}

int32_t cCharMapPane::onButtonUp(const zMouseEvt& e) {
    if (e.button != 1) return 0;
    cCharMapTarget* target = map_.target();
    if (!target) {
        platformBeep(0);
    } else if (pressed_ && row_ >= 0) {
        // Row 1, column 1 gives 32 + 32 + 1 = 65, the letter A; the last cell gives 32 + 192 + 31
        // = 255, so the cast below loses nothing.
        const int32_t ch = firstChar + row_ * columns + column_;
        invertCell(row_, column_);
        // Cleared before typing, so that a repaint it causes does not invert the cell again.
        row_ = column_ = -1;
        target->charMapTypeChar(uint8_t(ch));
        // Typing may have closed the document: look the target up again.
        if (cCharMapTarget* still = map_.target()) still->charMapQueueFocusBack();
    }
    row_ = column_ = -1;
    pressed_ = false;
    if (captureWindow() == this) releaseCapture();
    return 1;
}

int32_t cCharMapPane::onChar(const zKeyEvt& e) {
    unpress();
    cCharMapTarget* target = map_.target();
    if (!target) return 1;
    target->charMapKey(e);
    if (cCharMapTarget* still = map_.target()) still->charMapQueueFocusBack();
    return 1;
}

// ---- the dialog ----

cCharMapDlg::cCharMapDlg(zWindow* owner, std::function<void(int32_t)> closed) : zFormDialog(owner, registeredTemplate()) {
    if (!isValid()) return;
    zApp* app = zApp::instance();
    const int32_t screenHeight = app ? app->screenSize().height : 768;
    move(0, screenHeight - mapBottomGap, mapWidth, mapHeight);
    const zRect client = clientRect();
    pane_ = std::make_unique<cCharMapPane>(*this, client.width(), client.height());
    setCloseNotification(std::move(closed));
    setCharMapView(this);
    pane_->show();
    showModeless();
}

cCharMapDlg::~cCharMapDlg() {
    // Deleted by its owner: the owner knows already.
    setCloseNotification(nullptr);
    // Clears the target's pointer to this map, which its destructor would otherwise use after the
    // map is gone.
    attach(nullptr);
    if (charMapView() == this) setCharMapView(nullptr);
    pane_.reset();
}

void cCharMapDlg::attach(cCharMapTarget* editor) {
    if (target_ && target_->map_ == this) target_->map_ = nullptr;
    target_ = editor;
    if (target_) target_->map_ = this;
}

void cCharMapDlg::setEditor(cCharMapTarget* editor) {
    if (editor != target_) {
        // A press begun for the old editor must not type into the new one.
        if (pane_) pane_->unpress();
        attach(editor);
    }
    if (!editor) {
        refresh();
        return;
    }
    if (zWindow* w = editor->charMapWindow()) w->setFocus();
    if (const int32_t number = editor->charMapFontNumber(); number >= 0) {
        editor->charMapApplyFont(number);
        refresh();
    }
}

void cCharMapDlg::refresh() {
    if (!target_ || target_->charMapFontNumber() < 0) {
        // detach resets the caption and grid but also drops the target; it is put back so that a
        // later refresh can find its font again.
        cCharMapTarget* keep = target_;
        detach();
        attach(keep);
        return;
    }
    setCaption("Character Map: " + installedFontList().name(target_->charMapFontNumber()));
    if (pane_) pane_->takeFont();
}

void cCharMapDlg::detach() {
    if (pane_) pane_->unpress();
    attach(nullptr);
    setCaption("Character Map");
    if (pane_) pane_->invalidate();
}
