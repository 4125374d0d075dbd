// Keyboard and mouse of the text editor: caret movement with Shift extension, characters,
// clicks with word selection, drag selection with auto-scroll at idle time, cursor shapes.
#include <algorithm>

#include "editor/cTextEditor.h"
#include "platform/core/zEvents.h"
#include "platform/win/zCaret.h"
#include "platform/win/zCursor.h"

// Every keyboard move runs between beginMove and endMove. Without Shift the old selection goes;
// with Shift and nothing selected yet, the anchor is set at the caret here, before the move
// changes it. An existing selection keeps its anchor.
void cTextEditor::beginMove() {
    if (!extending_)
        clearSelection();
    else if (!hasSelection())
        anchorAtCaret();
}

// Runs after the move, when the caret's window cell is already the new one, and stretches the
// selection to it. A move that has cleared extending_, as moveUp does on the first row, leaves the
// selection alone.
void cTextEditor::endMove() {
    if (extending_) {
        extendSelection(caretWindowColumn_, caretWindowRow_);
        extending_ = 0;
    }
}

// Keys are refused with a beep while an auto-scroll or a replace run is busy, and swallowed
// silently during a mouse drag, since both change the caret and the selection themselves. A return
// of 0 means the key was not used.
int32_t cTextEditor::onKeyDown(const zKeyEvt& e) {
    if (busy_) {
        beep();
        return 0;
    }
    if (dragging_) return 1;
    const bool ctrl = e.ctrl();
    auto move = [&](void (cTextEditor::*plain)(), void (cTextEditor::*withCtrl)()) {
        // Shift extends only in an editable pane; elsewhere it counts as a plain move, so
        // beginMove clears the selection.
        extending_ = e.shift() && editable_ ? 1 : 0;
        beginMove();
        (this->*(ctrl ? withCtrl : plain))();
        endMove();
        return 1;
    };
    switch (e.vk) {
        case vk::prior: return move(&cTextEditor::pageUp, &cTextEditor::scrollColumnLeft);
        case vk::next: return move(&cTextEditor::pageDown, &cTextEditor::scrollColumnRight);
        case vk::end: return move(&cTextEditor::moveLineEnd, &cTextEditor::moveToEnd);
        case vk::home: return move(&cTextEditor::moveHome, &cTextEditor::moveToTop);
        case vk::left: return move(&cTextEditor::moveLeft, &cTextEditor::moveWordLeft);
        case vk::up: return move(&cTextEditor::moveUp, &cTextEditor::scrollLineUp);
        case vk::right: return move(&cTextEditor::moveRight, &cTextEditor::moveWordRight);
        case vk::down: return move(&cTextEditor::moveDown, &cTextEditor::scrollLineDown);
        case vk::insert: setInsertMode(!insertMode()); return 1;
        // Without a selection, Del goes through the virtual typeChar as code 14, so a derived
        // editor's typing rules see it like any other character.
        case vk::del:
            if (!editable_) return 1;
            if (hasSelection())
                deleteSelection();
            else
                typeChar(14);
            return 1;
        case vk::f12:
            if (textInteraction_) wordActionAtCell(caretWindowColumn_, caretWindowRow_);
            return 1;
        default: return 0;
    }
}

void cTextEditor::moveLeft() { setCaret(caretRow(), std::max(caretColumn_ - 1, 0)); }
void cTextEditor::moveRight() { setCaret(caretRow(), std::min(caretColumn_ + 1, lineLengthLimit_)); }

// On the first row there is nowhere to go, and extending_ is dropped so that endMove does not
// extend.
void cTextEditor::moveUp() {
    const int32_t row = caretRow();
    if (row == 0) {
        extending_ = 0;
        return;
    }
    setCaret(row - 1, caretColumn_);
}

void cTextEditor::moveDown() {
    const int32_t row = caretRow();
    // The caret may go one row past the last: with 5 visible rows it can step from row 4 to row 5,
    // and stops there.
    if (row >= visibleRows()) return;
    setCaret(row + 1, caretColumn_);
}

void cTextEditor::moveHome() {
    cPaneScroller& s = scroller();
    if (s.leftColumn > 0) {
        s.scrollHorzTo(0);
        update();
    }
    const int32_t prefix = prefixLength(caretLine_);
    // Home toggles between the end of the prefix and column 0. With a prefix of 4, a caret at
    // column 4 goes to 0 and one anywhere else goes to 4; with no prefix it is column 0 either
    // way.
    setCaret(caretRow(), caretWindowColumn_ + s.leftColumn == prefix ? 0 : prefix);
}

void cTextEditor::moveLineEnd() { setCaret(caretRow(), lineLength(caretLine_)); }
void cTextEditor::moveToTop() { setCaret(0, 0); }

void cTextEditor::moveToEnd() {
    const int32_t row = std::max(visibleRows() - 1, 0);
    // With Shift the caret goes one column past the end of the last line, so that the selection
    // takes in the line end as well.
    setCaret(row, lineLength(fold_.visibleToReal(row)) + (extending_ ? 1 : 0));
}

// Passes the run of identifier or operator characters under the caret, then whatever is neither,
// and stops at the next run. In "ab + c" the caret goes from 0 to 3 and then to 5. At the end of a
// line it looks on through the visible rows, so text hidden in folds is skipped; when nothing
// follows, the caret stays.
void cTextEditor::moveWordRight() {
    int32_t row = caretRow();
    int32_t line = fold_.visibleToReal(row);
    const int32_t rows = visibleRows();
    int32_t col = caretColumn_;
    int32_t len = lineLength(line);
    auto uc = [&](int32_t c) { return uint8_t(text_.charAt(line, c)); };
    if (col < len) {
        if (isIdentifierChar(uc(col)))
            while (col < len && isIdentifierChar(uc(col))) ++col;
        else if (isOperatorChar(uc(col)))
            while (col < len && isOperatorChar(uc(col))) ++col;
        while (col < len && !isIdentifierChar(uc(col)) && !isOperatorChar(uc(col))) ++col;
        if (col < len) {
            setCaret(row, col);
            return;
        }
    }
    while (++row < rows) {
        line = fold_.visibleToReal(row);
        len = lineLength(line);
        for (col = 0; col < len; ++col)
            if (isIdentifierChar(uc(col)) || isOperatorChar(uc(col))) {
                setCaret(row, col);
                return;
            }
    }
}

// Steps back over characters of neither kind, then to the start of the run it meets. In "ab  cd" a
// caret at 5 goes to 4, and one at 4 goes to 0. The column is first cut to the line length,
// because the caret may stand beyond the text. A row without a word hands the search to the row
// above, up to the first row.
void cTextEditor::moveWordLeft() {
    int32_t row = caretRow();
    int32_t col = caretColumn_;
    for (;;) {
        const int32_t line = fold_.visibleToReal(row);
        auto uc = [&](int32_t c) { return uint8_t(text_.charAt(line, c)); };
        col = std::min(col, lineLength(line)) - 1;
        while (col >= 0 && !isIdentifierChar(uc(col)) && !isOperatorChar(uc(col))) --col;
        if (col >= 0) {
            const bool ident = isIdentifierChar(uc(col));
            while (col > 0 && (ident ? isIdentifierChar(uc(col - 1)) : isOperatorChar(uc(col - 1)))) --col;
            setCaret(row, col);
            return;
        }
        if (row == 0) return;
        --row;
        col = lineLength(fold_.visibleToReal(row));
        col += 1;
    }
}

void cTextEditor::pageUp() {
    if (scroller().pageUp()) update();
    // When extending, the caret is placed again at its old window cell, which now shows other
    // text, so endMove has a new end to extend to. Without Shift only the view moves here.
    if (extending_) placeCaretRelative(caretWindowColumn_, caretWindowRow_);
}

void cTextEditor::pageDown() {
    if (scroller().pageDown()) update();
    if (extending_) placeCaretRelative(caretWindowColumn_, caretWindowRow_);
}

void cTextEditor::scrollLineUp() { scroller().lineUp(); if (extending_) placeCaretRelative(caretWindowColumn_, caretWindowRow_); }
void cTextEditor::scrollLineDown() { scroller().lineDown(); if (extending_) placeCaretRelative(caretWindowColumn_, caretWindowRow_); }
void cTextEditor::scrollColumnLeft() { scroller().columnLeft(); if (extending_) placeCaretRelative(caretWindowColumn_, caretWindowRow_); }
void cTextEditor::scrollColumnRight() { scroller().columnRight(); if (extending_) placeCaretRelative(caretWindowColumn_, caretWindowRow_); }

int32_t cTextEditor::onChar(const zKeyEvt& e) {
    // Alt or Ctrl alone makes no text, but both together do: that is how Windows reports AltGr,
    // which many keyboard layouts need for ordinary characters.
    if (e.alt() != e.ctrl()) return 0;
    const int32_t c = e.ch & 0xFF;
    if (c == 27 || c == 127) return 0;
    if (!editable_ || busy_ || dragging_) {
        beep();
        return 1;
    }
    // Enter arrives as 13 and is passed on as 10, while Shift+Enter stays 13, so typeChar can tell
    // the two apart.
    if (c == 13)
        typeChar(e.shift() ? 13 : 10);
    else
        typeChar(c);
    return 1;
}

// Turns a pixel position into a window cell. Columns round to the nearest character boundary, as a
// caret stands between characters: with a width of 8, dx 11 gives column 1 and dx 12 gives 2. Rows
// round down; integer division cuts toward zero, hence the extra step for a negative dy. Positions
// left of or above the text end up in cell 0.
void cTextEditor::cellAt(int32_t x, int32_t y, int32_t& column, int32_t& row) {
    const int32_t dx = x - leftMargin_;
    column = (dx + (dx >= 0 ? charWidth_ / 2 : -charWidth_ / 2)) / charWidth_;
    const int32_t dy = y - topMargin_;
    row = dy / lineHeight_;
    if (dy < 0) --row;
    column = std::max(column, 0);
    row = std::max(row, 0);
}

int32_t cTextEditor::onMouseDown(const zMouseEvt& e) {
    if (!mouseEnabled_) {
        beep();
        return 1;
    }
    const bool inMargin = e.x < leftMargin_ - 2;
    const bool left = e.button == 1;
    // When the base pane has taken the click, the editor goes on only for a left click in the
    // margin with the margin cursor enabled.
    if (cPane::onMouseDown(e)) {
        if (editable_) setCursor(cursorIBeam);
        if (!(left && inMargin && marginCursorEnabled_)) return 1;
    }
    if (busy_ || !textInteraction_) {
        beep();
        return 1;
    }
    int32_t wc = 0, wr = 0;
    cellAt(e.x, e.y, wc, wr);
    cPaneScroller& s = scroller();
    // A click below the text lands on an empty last line rather than on the row after it:
    // typing there would leave that line empty above the typed one (a new program's one line).
    const int32_t lastLine = text_.lineCount() - 1;
    const int32_t lastRow = visibleRows() - 1 - s.topRow;
    if (wr > lastRow && lastLine >= 0 && lineLength(lastLine) == 0 && lastRow >= visFirstRow_) wr = lastRow;
    if (left && !inMargin && dragSelectEnabled_) {
        setCapture();
        dragging_ = 1;
        // Shift+click extends from where the caret was, so the anchor must be set before the caret
        // is moved to the clicked cell.
        if (e.keys & mkShift) {
            if (!hasSelection()) anchorAtCaret();
            placeCaretRelative(wc, wr);
            extendSelection(wc, wr);
            return 1;
        }
        const int32_t row = wr + s.topRow;
        const int32_t line = fold_.visibleToReal(row);
        int32_t col = wc + s.leftColumn;
        if (e.isDoubleClick() && row < visibleRows() && fold_.hiddenCount(line) == 0 && col < lineLength(line)) {
            auto uc = [&](int32_t c) { return uint8_t(text_.charAt(line, c)); };
            // cellAt rounds, so a click on the right half of a word's last letter gives the column
            // after it. In "foo bar" such a click gives column 3, the blank; one step back finds
            // the word, a becomes 0 and b becomes 2, and columns 0 to 3 are selected, the end
            // exclusive.
            if (!isIdentifierChar(uc(col)) && col > 0) --col;
            if (isIdentifierChar(uc(col))) {
                int32_t a = col, b = col;
                while (a > 0 && isIdentifierChar(uc(a - 1))) --a;
                while (b + 1 < lineLength(line) && isIdentifierChar(uc(b + 1))) ++b;
                clearSelection();
                setCaret(row, a);
                anchorAtCaret();
                if (b > a || true) {
                    setCaret(row, b + 1);
                    extendSelection(caretWindowColumn_, caretWindowRow_);
                }
                return 1;
            }
        }
        // A plain click starts a drag: the anchor is set after the caret has been placed, so later
        // mouse moves extend from the clicked cell.
        clearSelection();
        placeCaretRelative(wc, wr);
        anchorAtCaret();
        return 1;
    }
    if (!hasFocus_) return 0;
    // Only the left button clears the selection here; with another button the click goes on to the
    // word action or the fold.
    if (left) clearSelection();
    placeCaretRelative(wc, wr);
    if (left && inMargin)
        marginClicked();
    else if (!left)
        wordActionAtCell(wc, wr);
    return 1;
}

int32_t cTextEditor::onMouseMove(const zMouseEvt& e) {
    if (dragging_) {
        int32_t wc = 0, wr = 0;
        const int32_t dx = e.x - leftMargin_, dy = e.y - topMargin_;
        cellAt(e.x, e.y, wc, wr);
        // For both axes 1 means back (left or up), 2 means on (right or down) and 0 means no
        // scrolling.
        autoHorz_ = dx < 0 ? 1 : (wc >= visFirstColumn_ + visColumns_ ? 2 : 0);
        autoVert_ = dy < 0 ? 1 : (wr >= visFirstRow_ + visRows_ - 1 && dy >= (visRows_ - 1) * lineHeight_ + lineHeight_ ? 2 : 0);
        if (autoHorz_ || autoVert_) {
            autoScrolling_ = 1;
            // The idle handler does the scrolling, one step per call, so it goes on while the
            // mouse is held still outside the text. busy_ keeps keys out meanwhile.
            busy_ = 1;
            setIdleHandler(true);
        }
        wc = std::clamp(wc, visFirstColumn_, visFirstColumn_ + std::max(visColumns_ - 1, 0));
        wr = std::clamp(wr, visFirstRow_, visFirstRow_ + std::max(visRows_ - 1, 0));
        if (autoHorz_ && autoVert_) return 1;
        // An axis that is auto-scrolling is left to autoScrollStep, so only a change on the other
        // axis moves the caret here; with both scrolling the function has already returned.
        bool go = wc != caretWindowColumn_ || wr != caretWindowRow_;
        if (autoVert_ && !autoHorz_) go = wc != caretWindowColumn_;
        if (autoHorz_ && !autoVert_) go = wr != caretWindowRow_;
        if (go) {
            placeCaretRelative(wc, wr);
            extendSelection(caretWindowColumn_, caretWindowRow_);
        }
        return 1;
    }
    int32_t id = 0;
    if (e.x < leftMargin_ - 2 && marginCursorEnabled_)
        id = cursorMargin;
    else if (caretEnabled_ && hasFocus_)
        id = editable_ ? cursorIBeam : (paused_ ? cursorPaused : cursorLocked);
    else
        id = cursorArrow;
    if (id != cursorId()) setCursor(id);
    return 1;
}

int32_t cTextEditor::onButtonUp(const zMouseEvt& e) {
    if (e.button != 1) return 0;
    // The last window row may be cut off at the bottom edge. A drag ending there scrolls one line
    // and moves the caret up one window row, which keeps it on the same row of text.
    if (caretWindowRow_ > visRows_ - 2 && dragging_) {
        if (scroller().lineDown()) placeCaretRelative(caretWindowColumn_, caretWindowRow_ - 1);
    }
    if (dragging_) {
        autoScrolling_ = autoHorz_ = autoVert_ = 0;
        dragging_ = 0;
        // A replace run still going at idle time keeps the editor busy after the drag has ended.
        if (!replaceRunning_) busy_ = 0;
        releaseCapture();
    }
    return 1;
}

// One scroll step for each active axis, with the selection extended after it. When the scroller
// can go no further, the caret is sent to the limit on that side and the axis is switched off.
// Returns whether any axis is still scrolling.
int32_t cTextEditor::autoScrollStep() {
    cPaneScroller& s = scroller();
    if (autoHorz_) {
        if (autoHorz_ == 1 ? s.columnLeft() : s.columnRight()) {
            extendSelection(caretWindowColumn_, caretWindowRow_);
        } else {
            placeCaretRelative(autoHorz_ == 1 ? visFirstColumn_ : s.columnCount - s.leftColumn, caretWindowRow_);
            extendSelection(caretWindowColumn_, caretWindowRow_);
            autoHorz_ = 0;
        }
    }
    if (autoVert_) {
        if (autoVert_ == 1 ? s.lineUp() : s.lineDown()) {
            placeCaretRelative(caretWindowColumn_, caretWindowRow_);
            extendSelection(caretWindowColumn_, caretWindowRow_);
        } else {
            // The lower limit is the row after the last one, so that the last line is selected
            // whole: with 100 visible rows and topRow 80 it is window row 20.
            placeCaretRelative(caretWindowColumn_, autoVert_ == 1 ? visFirstRow_ : visibleRows() - s.topRow);
            extendSelection(caretWindowColumn_, caretWindowRow_);
            autoVert_ = 0;
        }
    }
    autoScrolling_ = autoHorz_ || autoVert_;
    return autoScrolling_;
}

int32_t cTextEditor::onIdle() {
    focusJustArrived_ = 0;
    if (editable_) {
        if (autoScrolling_) autoScrollStep();
        if (replaceRunning_) replaceAllStep();
    }
    // busy_ is worked out anew after the steps, since either may just have finished; the idle
    // handler is taken off once neither has work left.
    busy_ = autoScrolling_ || replaceRunning_;
    if (!autoScrolling_ && !replaceRunning_) setIdleHandler(false);
    return 0;
}

// Shared by F12 and by clicks with a button other than the left. A cell in the text of an unfolded
// line gets the word action; one in the prefix, or on a line that hides others, toggles the fold
// instead.
int32_t cTextEditor::wordActionAtCell(int32_t windowColumn, int32_t windowRow) {
    cPaneScroller& s = scroller();
    const int32_t line = fold_.visibleToReal(windowRow + s.topRow);
    const int32_t column = windowColumn + s.leftColumn;
    if (column >= prefixLength(line) && fold_.hiddenCount(line) == 0) {
        wordAction(line, column);
        return 1;
    }
    clearSelection();
    return toggleFold(line, column);
}
