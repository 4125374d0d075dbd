// The text editor pane: construction, fonts, coordinates, caret placement, selection,
// typing, line bookkeeping and the editing commands.
#include "editor/cTextEditor.h"

#include <algorithm>

#include "platform/core/zApp.h"
#include "platform/core/zEvents.h"
#include "platform/font/zFont.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/messageBox.h"
#include "platform/system.h"
#include "platform/win/zCaret.h"
#include "platform/win/zCursor.h"
#include "platform/win/zMessageBox.h"

// Keeps a caret, a selection and folds in step with a text object that makes the actual edits, and
// repaints what changed. A place is held in up to three forms: a real text line, a visible row
// left after folding, and a window cell relative to the scroll position; fold_ converts between
// the first two. A typed character goes from typeChar to putChar, which edits the text, updates
// the scroll range, repaints and amends the undo step, and typeChar then places the caret.
// Construction that stops early leaves a non-zero status_.
cTextEditor::cTextEditor(zWindow* parent, zSizer* sizer, int32_t lineCountLimit, int32_t lineLengthLimit,
                         zFont* textFont, zFont* keywordFont, double leftMarginColumns, double topMarginRows,
                         int32_t tabWidth, std::unique_ptr<cEditorText> text)
    : cPane(parent, sizer),
      ownText_(text ? std::move(text) : std::make_unique<cEditorText>()),
      text_(*ownText_) {
    text_.setView(this);
    // A negative limit is refused before any font is set up. Zero keeps the text's own limit, and
    // a positive one is capped at the editor's maximum.
    if (lineCountLimit < 0 || lineLengthLimit < 0) {
        status_ = 1;
        return;
    }
    scroller().vertPageMode = 1;
    ring_.init(10);
    if (lineCountLimit > 0) text_.setLineCountLimit(std::min(lineCountLimit, maxLineCountLimit));
    if (lineLengthLimit > 0) text_.setLineLengthLimit(std::min(lineLengthLimit, maxLineLengthLimit));
    // The limits are read back from the text, so the editor works with the values the text holds.
    lineCountLimit_ = text_.lineCountLimit();
    lineLengthLimit_ = text_.lineLengthLimit();
    // Without a font of the caller's the stock fixed font serves; it is shared, never freed.
    textFont_ = textFont ? textFont : zFont::stockSystemFixed();
    fontGiven_ = 1;
    if (!textFont_ || !textFont_->isValid()) {
        status_ = 16;
        return;
    }
    keywordFont_ = keywordFont ? keywordFont : textFont_;
    // A negative width means 4 and zero becomes 1, so the division by tabWidth_ in putChar cannot
    // be by zero.
    tabWidth_ = tabWidth < 0 ? 4 : std::max(tabWidth, 1);
    setCursor(cursorIBeam);
    leftMarginColumns_ = leftMarginColumns;
    topMarginRows_ = topMarginRows;
    setColours(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Null arguments keep the fonts chosen above. The call must follow the margin settings,
    // because it turns them into pixels.
    setFonts(nullptr, nullptr);
    blanks_.assign(size_t(lineLengthLimit_) + 1, ' ');
    status_ = text_.status();
}

// The system caret is shared between windows, so it is destroyed only while this pane owns it.
cTextEditor::~cTextEditor() {
    if (zCaret::state().owner == this) zCaret::destroy();
}

void cTextEditor::setFonts(zFont* textFont, zFont* keywordFont) {
    if (textFont) textFont_ = textFont;
    if (keywordFont) keywordFont_ = keywordFont;
    zWindowDisplay d(*this);
    zTextMetrics km, tm;
    d.selectFont(keywordFont_);
    d.getTextMetrics(km);
    d.selectFont(textFont_);
    d.getTextMetrics(tm);
    // Both cell sizes are kept at 1 or more, since computeVisibleArea divides by them.
    charWidth_ = std::max(tm.aveCharWidth, 1);
    lineHeight_ = std::max(tm.height, 1);
    // Columns are placed by a single character width, so a keyword font with another width or
    // height is replaced by the text font.
    if (km.aveCharWidth != tm.aveCharWidth || km.height != tm.height) keywordFont_ = textFont_;
    runKind_ = 0;
    // A negative margin selects the default: one character at the left, a quarter of a line at the
    // top. Otherwise the margin counts cells, so 0.5 columns of 8 pixels give 4.
    leftMargin_ = leftMarginColumns_ < 0.0 ? charWidth_ : int32_t(leftMarginColumns_ * charWidth_);
    topMargin_ = topMarginRows_ < 0.0 ? lineHeight_ / 4 : int32_t(topMarginRows_ * lineHeight_);
    cPaneScroller& s = scroller();
    s.rowHeight = lineHeight_;
    s.columnWidth = charWidth_;
    s.columnCount = lineLengthLimit_ + 3;
    s.leftMargin = leftMargin_;
    s.topMargin = topMargin_;
    resized();
    computeVisibleArea();
    syncScrollRange();
    // The caret is as tall as a line, so a new font needs a new caret. caretShown_ is cleared
    // first, or showCaret would take the new caret for one already shown.
    if (zCaret::state().owner == this) {
        zCaret::create(this, 2, lineHeight_, editable_ ? caretSolid : caretGrey);
        moveSystemCaret();
        caretShown_ = 0;
        showCaret(!hasSelection());
    }
    invalidate(true);
}

void cTextEditor::computeVisibleArea() {
    client_ = clientRect();
    visFirstColumn_ = 0;
    visFirstRow_ = 0;
    const int32_t w = std::max(client_.width() - leftMargin_, 0);
    const int32_t h = std::max(client_.height() - topMargin_, 0);
    // Rounding up counts a partly visible cell: 85 pixels at 10 per character give (85 + 9) / 10 =
    // 9 columns. The same holds for rows.
    visColumns_ = (w + charWidth_ - 1) / charWidth_;
    visRows_ = (h + lineHeight_ - 1) / lineHeight_;
}

int32_t cTextEditor::onSize(const zSizeEvt& e) {
    cPane::onSize(e);
    computeVisibleArea();
    return 0;
}

int32_t cTextEditor::onFocus(bool gained) {
    cPane::onFocus(gained);
    if (gained) {
        zCaret::create(this, 2, lineHeight_, editable_ ? caretSolid : caretGrey);
        caretShown_ = 0;
        moveSystemCaret();
        showCaret(!hasSelection());
        showStatus();
    } else if (zCaret::state().owner == this) {
        zCaret::destroy();
        caretShown_ = 0;
    }
    return 0;
}

void cTextEditor::beep() {
    if (zApp* app = zApp::instance())
        app->beep(0);
    else
        platformBeep(0);
}

// Returns 0 so that the limit handlers below can pass it on as a refusal; putChar returns it for
// an overlong line.
int32_t cTextEditor::warn(const std::string& text) {
    zWindow* owner = zApp::instance() ? zApp::instance()->mainFrame() : nullptr;
    zMessageBox::show(owner, text, "Cavorin", mbOk | mbIconExclamation);
    return 0;
}

int cTextEditor::onLineTooLong() { return warn("Editor's line limit exceeded"); }
int cTextEditor::onTooManyLines() { return warn("Editor's size limit exceeded"); }
int cTextEditor::onOutOfMemory() { return warn("Insufficient memory"); }

// An empty line and a null pointer from the text both give an empty string.
std::string cTextEditor::lineString(int32_t line) {
    const int32_t n = lineLength(line);
    const char* p = n > 0 ? text_.lineText(line, 0) : nullptr;
    return p ? std::string(p, size_t(n)) : std::string();
}

// ---- caret

void cTextEditor::showCaret(bool on) {
    // Without ownership only the wanted state is noted, and the system caret is left to its owner.
    if (zCaret::state().owner != this) {
        caretShown_ = on && caretEnabled_;
        return;
    }
    const bool want = on && caretEnabled_;
    // Show and hide are sent only when the state changes, so repeated calls with the same value do
    // not add up.
    if (want && !caretShown_) zCaret::show();
    if (!want && caretShown_) zCaret::hide();
    caretShown_ = want;
}

void cTextEditor::moveSystemCaret() {
    if (zCaret::state().owner == this)
        zCaret::setPos(leftMargin_ + caretWindowColumn_ * charWidth_, topMargin_ + caretWindowRow_ * lineHeight_);
}

// Takes a visible row and a text column and scrolls them into view. The row may equal
// visibleRows(), the place just below the last row.
void cTextEditor::setCaret(int32_t row, int32_t column) {
    cPaneScroller& s = scroller();
    row = std::clamp(row, 0, std::max(visibleRows(), 0));
    bool scrolled = false;
    // Rows near the lower edge count as out of view. With topRow 20 and visRows_ 10 the last
    // accepted row is 28, and row 30 scrolls the top to 22.
    const int32_t lastSafeRow = s.topRow + std::max(visRows_ - 2, 0);
    if (row < s.topRow + visFirstRow_)
        scrolled |= s.scrollVertTo(row) != 0;
    else if (row > lastSafeRow)
        scrolled |= s.scrollVertTo(row - std::max(visRows_ - 2, 0)) != 0;
    const int32_t lastSafeColumn = s.leftColumn + std::max(visColumns_ - 4, 0);
    // Scrolling left goes one column further than needed, so the character before the caret shows
    // as well.
    if (column < s.leftColumn + visFirstColumn_)
        scrolled |= s.scrollHorzTo(std::max(column - 1, 0)) != 0;
    else if (column > lastSafeColumn)
        scrolled |= s.scrollHorzTo(column - std::max(visColumns_ - 4, 0)) != 0;
    if (scrolled) update();
    caretLine_ = fold_.visibleToReal(row);
    caretColumn_ = column;
    // The window cell is worked out after scrolling, as topRow and leftColumn may have changed
    // above.
    caretWindowRow_ = row - s.topRow;
    caretWindowColumn_ = column - s.leftColumn;
    if (hasFocus_) showStatus();
    moveSystemCaret();
}

// Places the caret by window cell and, unlike setCaret, never scrolls. A row below the text is
// pulled up to the one just after the last row.
void cTextEditor::placeCaretRelative(int32_t windowColumn, int32_t windowRow) {
    cPaneScroller& s = scroller();
    const int32_t endRow = visibleRows() - s.topRow;
    if (windowRow > endRow) windowRow = std::max(endRow, visFirstRow_);
    caretWindowColumn_ = windowColumn;
    caretWindowRow_ = windowRow;
    caretColumn_ = windowColumn + s.leftColumn;
    caretLine_ = fold_.visibleToReal(windowRow + s.topRow);
    if (hasFocus_) showStatus();
    moveSystemCaret();
}

// The caret can be scrolled out of the window while its text place stays; setCaret with that same
// place scrolls back to it.
void cTextEditor::ensureCaretVisible() {
    if (caretWindowColumn_ < visFirstColumn_ || caretWindowColumn_ >= visFirstColumn_ + visColumns_ ||
        caretWindowRow_ < visFirstRow_ || caretWindowRow_ > visRows_ - 2)
        setCaret(fold_.realToVisible(caretLine_), caretColumn_);
}

void cTextEditor::goToRow(int32_t row) {
    if (row < 0 || row >= visibleRows()) return;
    clearSelection();
    setCaret(row, 0);
}

// Folds can be nested, so each round removes the one whose head line is shown in place of the
// wanted line. The loop ends when the line is no longer hidden, when the head hides nothing, or
// after 100 rounds.
void cTextEditor::unfoldFor(int32_t line) {
    bool any = false;
    for (int32_t round = 0; round < 100 && fold_.contains(line); ++round) {
        const int32_t head = fold_.visibleToReal(fold_.realToVisible(line));
        if (fold_.hiddenCount(head) == 0) break;
        fold_.removeBlock(head);
        any = true;
    }
    if (any) {
        syncScrollRange();
        invalidate(true);
    }
}

void cTextEditor::centreRow(int32_t row) {
    cPaneScroller& s = scroller();
    // A row already in view does not scroll. With 22 visible rows, row 100 puts the top at 100 -
    // 20 / 2 = 90.
    if (row < s.topRow + visFirstRow_ || row > s.topRow + visRows_ - 2)
        s.scrollVertTo(row - (visRows_ - 2 - visFirstRow_) / 2);
}

void cTextEditor::goToLine(int32_t line, int32_t column) {
    // Unfolding comes first because it changes the row number of the line.
    unfoldFor(line);
    const int32_t row = fold_.realToVisible(line);
    centreRow(row);
    setCaret(row, column);
}

// Returns how many rows were gained, or lost if negative; putChar uses this to choose between
// repainting one row and the rest of the window.
int32_t cTextEditor::syncScrollRange() {
    cPaneScroller& s = scroller();
    const int32_t rows = visibleRows();
    const int32_t old = s.rowCount;
    if (rows != old) s.setVertRange(rows);
    return rows - old;
}

void cTextEditor::repaintRow(int32_t windowRow) {
    if (windowRow < visFirstRow_ || windowRow >= visFirstRow_ + visRows_) return;
    invalidate(zRect{0, topMargin_ + windowRow * lineHeight_, client_.width(), topMargin_ + (windowRow + 1) * lineHeight_},
               true);
    update();
}

void cTextEditor::repaintFromRow(int32_t windowRow) {
    windowRow = std::max(windowRow, 0);
    invalidate(zRect{0, topMargin_ + windowRow * lineHeight_, client_.width(), client_.height()}, true);
    update();
}

// ---- selection

void cTextEditor::setSelectionRange(int32_t c1, int32_t l1, int32_t c2, int32_t l2) {
    selStartCol_ = c1, selStartLine_ = l1, selEndCol_ = c2, selEndLine_ = l2;
}

// Stores the selection both as rows and as real lines before selectionChanged is called, so that
// call finds the two in agreement.
void cTextEditor::setSelectionVisible(int32_t c1, int32_t r1, int32_t c2, int32_t r2) {
    vSelStartCol_ = c1, vSelStartRow_ = r1, vSelEndCol_ = c2, vSelEndRow_ = r2;
    setSelectionRange(c1, fold_.visibleToReal(r1), c2, fold_.visibleToReal(r2));
    selectionChanged();
}

void cTextEditor::selectedColumns(int32_t line, int32_t& from, int32_t& to) {
    from = to = 0;
    if (!hasSelection() || line < selStartLine_ || line > selEndLine_ || line >= text_.lineCount()) return;
    from = line == selStartLine_ ? selStartCol_ : 0;
    to = line == selEndLine_ ? selEndCol_ : lineLengthLimit_;
}

void cTextEditor::clampCell(int32_t& windowColumn, int32_t& windowRow) {
    cPaneScroller& s = scroller();
    const int32_t row = windowRow + s.topRow;
    if (row >= visibleRows()) {
        windowRow = visibleRows() - s.topRow;
        // The cell is relative to the scroll position, so minus leftColumn stands for text column
        // 0.
        windowColumn = -s.leftColumn;
        return;
    }
    const int32_t len = lineLength(fold_.visibleToReal(row));
    if (windowColumn + s.leftColumn > len + 1) windowColumn = len + 1 - s.leftColumn;
}

// Starts an empty selection at the caret, after pulling the caret back to a cell clampCell allows.
// The later calls of extendSelection move one end away from here.
void cTextEditor::anchorAtCaret() {
    int32_t wc = caretWindowColumn_, wr = caretWindowRow_;
    clampCell(wc, wr);
    if (wc != caretWindowColumn_ || wr != caretWindowRow_) placeCaretRelative(wc, wr);
    const int32_t row = caretRow();
    setSelectionVisible(caretColumn_, row, caretColumn_, row);
    caretAfterAnchor_ = 1;
}

void cTextEditor::extendSelection(int32_t windowColumn, int32_t windowRow) {
    cPaneScroller& s = scroller();
    clampCell(windowColumn, windowRow);
    if (windowColumn != caretWindowColumn_ || windowRow != caretWindowRow_) placeCaretRelative(windowColumn, windowRow);
    const int32_t col = windowColumn + s.leftColumn, row = windowRow + s.topRow;
    const bool wasEmpty = !hasSelection();
    // The selection is stored in text order, so caretAfterAnchor_ tells which end is fixed: the
    // start if the caret follows the anchor, the end if it precedes it.
    int32_t anchorCol = caretAfterAnchor_ ? vSelStartCol_ : vSelEndCol_;
    int32_t anchorRow = caretAfterAnchor_ ? vSelStartRow_ : vSelEndRow_;
    const int32_t oldRow = caretAfterAnchor_ ? vSelEndRow_ : vSelStartRow_;
    const int32_t oldCol = caretAfterAnchor_ ? vSelEndCol_ : vSelStartCol_;
    caretWasAfterAnchor_ = caretAfterAnchor_;
    // When the caret crosses the anchor the ends swap roles. With the anchor at row 5, column 3, a
    // caret moved to row 4 becomes the start and the anchor the end.
    if (row < anchorRow || (row == anchorRow && col < anchorCol)) {
        caretAfterAnchor_ = 0;
        setSelectionVisible(col, row, anchorCol, anchorRow);
    } else {
        caretAfterAnchor_ = 1;
        setSelectionVisible(anchorCol, anchorRow, col, row);
    }
    // Only the area between the old and the new caret end changes its look: a run of cells within
    // one row, otherwise the whole rows from one to the other.
    if (oldRow == row) {
        const int32_t a = std::min(oldCol, col) - s.leftColumn, b = std::max(oldCol, col) - s.leftColumn + 1;
        invalidate(zRect{leftMargin_ + a * charWidth_, topMargin_ + (row - s.topRow) * lineHeight_,
                         leftMargin_ + b * charWidth_, topMargin_ + (row - s.topRow + 1) * lineHeight_},
                   true);
    } else {
        const int32_t a = std::min(oldRow, row) - s.topRow, b = std::max(oldRow, row) - s.topRow + 1;
        invalidate(zRect{0, topMargin_ + a * lineHeight_, client_.width(), topMargin_ + b * lineHeight_}, true);
    }
    update();
    if (!hasSelection() && !wasEmpty) showCaret(true);
    if (hasSelection()) showCaret(false);
}

int32_t cTextEditor::clearSelection() {
    if (!hasSelection()) return 0;
    cPaneScroller& s = scroller();
    // The area to repaint is taken from the old rows before they are zeroed below, and is limited
    // to the window.
    const int32_t a = std::max(vSelStartRow_ - s.topRow, 0), b = std::min(vSelEndRow_ - s.topRow, visRows_);
    if (b >= a)
        invalidate(zRect{0, topMargin_ + a * lineHeight_, client_.width(), topMargin_ + (b + 1) * lineHeight_}, true);
    vSelStartCol_ = vSelStartRow_ = vSelEndCol_ = vSelEndRow_ = 0;
    setSelectionRange(0, 0, 0, 0);
    update();
    showCaret(true);
    return 1;
}

void cTextEditor::selectAll() {
    clearSelection();
    if (visibleRows() < 1) return;
    // The empty selection at the caret first: typing moves the caret without one, and the
    // program editor confines a selection to the block it finds where the selection is set empty.
    setSelectionVisible(caretColumn_, caretRow(), caretColumn_, caretRow());
    caretAfterAnchor_ = 1;
    // The end lies at column 0 of the row after the last one, so the last row is covered in full.
    setSelectionVisible(0, 0, 0, visibleRows());
    invalidate(true);
    showCaret(false);
}

void cTextEditor::deleteSelectionText() {
    if (!hasSelection()) return;
    text_.deleteRange(selStartLine_, selStartCol_, selEndLine_, selEndCol_);
    // Only the range in real lines is reset here; deleteSelection clears the visible one itself.
    setSelectionRange(0, 0, 0, 0);
}

// ---- lines

void cTextEditor::lineInserted(int32_t line) { fold_.linesInserted(line, 1); }

void cTextEditor::lineDeleted(int32_t line) {
    // The fold headed by this line is removed while the line still has its old number; only then
    // are the later folds renumbered.
    fold_.removeBlock(line);
    fold_.linesDeleted(line, 1);
}

int cTextEditor::insertLine(int32_t line, const char* text, int32_t n) {
    if (!text_.cTextStream::insertLine(line, text, n)) return 0;
    // The folds move only after the text has accepted the line, so a refused insertion leaves them
    // matching the text.
    lineInserted(line);
    return 1;
}

void cTextEditor::deleteLine(int32_t line) {
    lineDeleted(line);
    text_.cTextStream::deleteLine(line);
}

// ---- typing

void cTextEditor::typeChar(int32_t c) {
    // The caret is brought into view first, because putChar derives the row to repaint from the
    // scroll position.
    ensureCaretVisible();
    int32_t row = caretRow(), column = caretColumn_;
    if (putChar(row, column, c))
        setCaret(row, column);
    else
        beep();
}

// Returns 1 when the key was dealt with, even if only the caret moved, and 0 when it was refused,
// which makes typeChar beep. Row and column are updated for the caller, who sets the caret.
int32_t cTextEditor::putChar(int32_t& row, int32_t& column, int32_t c) {
    // The start is copied before deleteSelection clears it. Codes 8 and 14 are finished once the
    // selection is gone, while other characters go on to be inserted there. Code 13 only moves and
    // does not delete.
    if (hasSelection() && c != 13) {
        row = vSelStartRow_;
        column = vSelStartCol_;
        deleteSelection();
        if (c == 14 || c == 8) return 1;
    }
    int32_t line = fold_.visibleToReal(row);
    const int32_t prefix = prefixLength(line);
    const int32_t startColumn = column;
    groupTypedChar(line, column, c);
    // The head of a fold cannot be edited while its lines are hidden. The result is 1 because the
    // message has already told the user, so no beep follows.
    if (c != 13 && !(c == 10 && column < prefix) && fold_.hiddenCount(line) != 0) {
        warn("Unfold block before editing");
        return 1;
    }
    const int32_t rows = visibleRows();
    // On an empty last row there is nothing ahead to delete, so code 14 acts as a backspace.
    if (c == 14 && row >= rows - 1 && lineLength(line) == 0) c = 8;
    // Fixed before the edit, since a join moves row up by one.
    const int32_t windowRow = row - scroller().topRow;
    auto repaintAfter = [&](int32_t change) {
        if (change != 0)
            repaintFromRow(windowRow - 2);
        else
            repaintRow(windowRow);
    };
    // A join or a marker taken away can open a folded block and change the block marks of
    // rows above and below, also where the number of rows shown stays the same.
    const int32_t linesBefore = text_.lineCount(), foldsBefore = fold_.blockCount();
    auto repaintAfterDeletion = [&] {
        const int32_t change = syncScrollRange();
        if (text_.lineCount() != linesBefore || fold_.blockCount() != foldsBefore || (prefix > 0 && startColumn <= prefix))
            repaintFromRow(0);
        else
            repaintAfter(change);
    };
    switch (c) {
        case 8:
            // Below the last row there is no text to delete: the caret steps left, and from column
            // 0 goes to the end of the row above.
            if (row >= rows) {
                if (column > 0) --column;
                else if (row == 0) return 0;
                else column = lineLength(fold_.visibleToReal(--row));
                return 1;
            }
            if (!backspaceAt(row, column)) return 0;
            repaintAfterDeletion();
            break;
        case 9: {
            if (column < prefix) column = prefix;
            // Goes to the next tab stop, also from a stop itself: with a width of 4, column 5
            // leads to 8 and column 8 to 12.
            const int32_t target = (column / tabWidth_ + 1) * tabWidth_;
            if (insertMode()) {
                if (line >= text_.lineCount() && !text_.insertLine(text_.lineCount(), nullptr, 0)) return 0;
                if (!text_.insertChars(line, column, blanks_.data(), target - column)) return 0;
                syncScrollRange();
            }
            column = target;
            repaintRow(windowRow);
            // In overwrite mode a tab only moves the caret, so there is no undo step to amend.
            if (!insertMode()) return 1;
            break;
        }
        case 10:
        case 13:
            // Code 10 splits the line only in insert mode. In overwrite mode it falls through and,
            // like 13, moves to the next row just behind that line's prefix.
            if (c == 10 && insertMode()) {
                if (!splitLineAt(row, column)) return 0;
                syncScrollRange();
                repaintFromRow(windowRow - 1);
                break;
            }
            if (row >= rows) return 0;
            ++row;
            column = prefixLength(fold_.visibleToReal(row));
            clearSelection();
            return 1;
        case 14:
            if (line >= text_.lineCount() || !text_.deleteChars(line, column, 1)) return 0;
            repaintAfterDeletion();
            break;
        default:
            if (c < 32 || c == 127) return 0;
            // A space at or past the line's end only moves the caret, so no trailing blank is
            // stored and no undo step is amended.
            if (c == ' ' && column >= lineLength(line)) {
                ++column;
                return 1;
            }
            if (column < prefix) column = prefix;
            if (column >= lineLengthLimit_) return onLineTooLong();
            // Past the last line there is nothing to overwrite, so the character is inserted there
            // in either mode.
            if (line >= text_.lineCount() || insertMode()) {
                if (!text_.insertChar(line, column, char(c))) return 0;
            } else if (!text_.overwriteChar(line, column, char(c))) {
                return 0;
            }
            ++column;
            repaintAfter(syncScrollRange());
            break;
    }
    // Caret-only moves and refusals have returned by now. The step receives the place before the
    // edit and the one after it.
    amendUndoStep(line, startColumn, fold_.visibleToReal(row), column);
    return 1;
}

int32_t cTextEditor::backspaceAt(int32_t& row, int32_t& column) {
    // The text decides the edit; a join moves the caret to the row above.
    int32_t line = fold_.visibleToReal(row);
    const int32_t before = line;
    if (!text_.backspaceAt(line, column, row > 0 ? fold_.visibleToReal(row - 1) : -1)) return 0;
    // A changed line number is how the text reports a join; the caret's row then follows it up.
    if (line != before) --row;
    return 1;
}

int32_t cTextEditor::splitLineAt(int32_t& row, int32_t& column) {
    const int32_t line = fold_.visibleToReal(row);
    if (!text_.insertChar(line, column, '\n')) return 0;
    ++row;
    column = prefixLength(fold_.visibleToReal(row));
    return 1;
}

// ---- commands

void cTextEditor::deleteSelection() {
    if (!hasSelection()) return;
    // The end is saved now, as deleting the text resets it and the undo step needs it as the place
    // before the edit.
    const int32_t endLine = selEndLine_, endColumn = selEndCol_;
    endUndoStep();
    const int32_t startRow = vSelStartRow_, startColumn = vSelStartCol_;
    setCaret(startRow, startColumn);
    deleteSelectionText();
    vSelStartCol_ = vSelStartRow_ = vSelEndCol_ = vSelEndRow_ = 0;
    showCaret(true);
    syncScrollRange();
    repaintFromRow(startRow - scroller().topRow - 1);
    // The caret is set a second time because the deletion can change which real line and scroll
    // position belong to this row.
    setCaret(startRow, startColumn);
    pushUndoStep(endLine, endColumn, caretLine_, caretColumn_);
    endUndoStep();
}

void cTextEditor::deleteLineCommand() {
    if (!editable_ || busy_ || dragging_) {
        beep();
        return;
    }
    clearSelection();
    const int32_t row = caretRow();
    if (row >= visibleRows()) return;
    endUndoStep();
    const int32_t line = caretLine_, column = caretColumn_;
    text_.deleteLine(line);
    syncScrollRange();
    repaintFromRow(caretWindowRow_ - 1);
    // After the deletion the same number names the line that followed, so the caret goes behind
    // that line's prefix.
    pushUndoStep(line, column, line, prefixLength(line));
    endUndoStep();
    setCaret(fold_.realToVisible(line), prefixLength(line));
}

void cTextEditor::blockCommand() {
    endUndoStep();
    int32_t line = caretLine_, column = caretColumn_;
    const int32_t oldLine = line, oldColumn = column;
    // insertBlock updates line and column to the new caret place. If it refuses, the selection is
    // left as it was.
    if (!insertBlock(line, column)) {
        beep();
        return;
    }
    clearSelection();
    syncScrollRange();
    invalidate(true);
    setCaret(fold_.realToVisible(line), column);
    pushUndoStep(oldLine, oldColumn, line, column);
    endUndoStep();
}

int32_t cTextEditor::toggleFold(int32_t line, int32_t column) {
    int32_t hidden = 0;
    blockRange(line, column, hidden);
    // A count of 0 means there is nothing to fold here, so neither the caret nor the folds change.
    if (hidden == 0) return 0;
    setCaret(fold_.realToVisible(line), column);
    if (fold_.hiddenCount(line))
        fold_.removeBlock(line);
    else
        fold_.addBlock(line, hidden);
    syncScrollRange();
    invalidate(true);
    return 1;
}

void cTextEditor::foldCommand() {
    clearSelection();
    toggleFold(caretLine_, caretColumn_);
}

void cTextEditor::clearText() {
    clearSelection();
    // Folds refer to line numbers of the old text, so they are dropped along with it.
    fold_.clear();
    ring_.reset();
    text_.clear();
    syncScrollRange();
    setCaret(0, 0);
    invalidate(true);
}

void cTextEditor::goToTop() {
    beginMove();
    setCaret(0, 0);
    endMove();
}

void cTextEditor::goToEnd() {
    beginMove();
    const int32_t row = std::max(visibleRows() - 1, 0);
    // While a selection is being extended the caret goes one column past the text, the furthest
    // that clampCell allows.
    setCaret(row, lineLength(fold_.visibleToReal(row)) + (extending_ ? 1 : 0));
    endMove();
}

void cTextEditor::setEditable(int32_t on) {
    // An unchanged value still goes through when the editor is paused, since the pause has to be
    // lifted and the cursor renewed.
    if (on == editable_ && !paused_) return;
    editable_ = on;
    paused_ = 0;
    if (editable_) {
        cursorId_ = hasFocus_ ? cursorIBeam : cursorArrow;
        setCursor(cursorId_);
    } else {
        setLockedCursor(hasFocus_);
    }
    if (zCaret::state().owner == this) {
        // The caret's shape, solid or grey, is set when it is created, so a change of mode needs a
        // new one.
        zCaret::create(this, 2, lineHeight_, editable_ ? caretSolid : caretGrey);
        caretShown_ = 0;
        moveSystemCaret();
        showCaret(true);
    }
}

void cTextEditor::setLockedCursor(int32_t now) {
    (void)now;  // the pane's cursor is what the pointer shows over it
    setCursor(paused_ ? cursorPaused : cursorLocked);
    // This value marks the locked cursor as already set; useTextCursor and useArrowCursor test for
    // it and then leave the cursor alone.
    cursorId_ = cursorAppStarting;
}

void cTextEditor::useTextCursor() {
    if (editable_)
        setCursor(cursorIBeam);
    else if (cursorId_ != cursorAppStarting)
        setLockedCursor(1);
}

void cTextEditor::useArrowCursor() {
    if (editable_)
        setCursor(cursorArrow);
    else if (cursorId_ != cursorAppStarting)
        setLockedCursor(1);
}

void cTextEditor::setCaretEnabled(int32_t on) {
    // Stored before the call, because showCaret reads the flag to decide whether the caret may
    // appear.
    caretEnabled_ = on;
    showCaret(on && !hasSelection());
}

int32_t cTextEditor::isIdentifierChar(uint8_t c) {
    // Letters are ASCII only, so a byte of 128 or more ends an identifier, while $ and % count as
    // part of one.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' || c == '%' ||
           c == '_';
}

int32_t cTextEditor::isOperatorChar(uint8_t c) {
    switch (c) {
        // The apostrophe counts as an operator; brackets, commas and full stops do not.
        case '!': case '&': case '\'': case '*': case '+': case '-': case '/': case '<': case '=': case '>': case '|':
            return 1;
        default:
            return 0;
    }
}
