// Search and replace in the text editor: the shared search routine, Find with unfolding and
// scrolling, Replace of the selection, and Replace All one match per idle call as one step.
#include <algorithm>
#include <cctype>

#include "editor/cTextEditor.h"

// Scans the line store one line at a time from a given position, without wrapping round, and moves
// the caller's line and column only on a hit. Find starts it at the caret and turns the hit into a
// selection, which replaceSelection can then exchange as one undo step. Replace All keeps its run
// in members: replaceAll makes a trial search and stores the start, then each replaceAllStep
// searches on from the last stored position until it returns 0. The undo step is pushed only
// there, so the edits of the run stay together.
int32_t cTextEditor::searchText(const std::string& pattern, int32_t wholeWord, int32_t matchCase, int32_t backwards,
                                int32_t& line, int32_t& column) {
    const int32_t n = int32_t(pattern.size());
    const int32_t count = text_.lineCount();
    // An empty pattern would match at every column, and without lines the clamp below would yield
    // line -1.
    if (n == 0 || count == 0) return 0;
    std::string pat = pattern;
    auto up = [&](uint8_t c) { return matchCase ? c : uint8_t(std::toupper(c)); };
    for (char& c : pat) c = char(up(uint8_t(c)));
    int32_t l = line, col = column;
    // A position past the last line becomes the end of that line: a forward search then finds
    // nothing, a backward one covers the whole line.
    if (l >= count) {
        l = count - 1;
        col = lineLength(l);
    }
    l = std::max(l, 0);
    col = std::clamp(col, 0, lineLength(l));
    const int32_t startLine = l;
    // The callers keep at + n within len, so the characters compared need no bounds check of their
    // own.
    auto matchAt = [&](const char* text, int32_t len, int32_t at, int32_t lastStart) {
        for (int32_t k = 0; k < n; ++k)
            if (up(uint8_t(text[at + k])) != uint8_t(pat[size_t(k)])) return false;
        if (wholeWord) {
            if (at > 0 && isIdentifierChar(uint8_t(text[at - 1]))) return false;
            if (at < lastStart && at + n < len && isIdentifierChar(uint8_t(text[at + n]))) return false;
        }
        return true;
    };
    for (; l >= 0 && l < count; l += backwards ? -1 : 1) {
        const int32_t len = lineLength(l);
        const char* text = len > 0 ? text_.lineText(l, 0) : nullptr;
        if (!text) continue;
        int32_t lastStart = len - n;
        // On the start line a backward match must end at or before the column. With 10 characters,
        // a pattern of 3 and column 5, lastStart is min(7, 2) = 2, and that match covers columns 2
        // to 4.
        if (backwards && l == startLine) lastStart = std::min(lastStart, col - n);
        if (lastStart < 0) continue;
        if (!backwards) {
            for (int32_t at = l == startLine ? col : 0; at <= lastStart; ++at)
                if (matchAt(text, len, at, len - n)) {
                    line = l, column = at;
                    return 1;
                }
        } else {
            // Going from right to left finds the match nearest the start position first.
            for (int32_t at = lastStart; at >= 0; --at)
                if (matchAt(text, len, at, len - n)) {
                    line = l, column = at;
                    return 1;
                }
        }
    }
    return 0;
}

int32_t cTextEditor::find(const std::string& text, int32_t wholeWord, int32_t matchCase, int32_t backwards,
                          const zRect* keepClear) {
    int32_t line = caretLine_, column = caretColumn_;
    if (!searchText(text, wholeWord, matchCase, backwards, line, column)) return 0;
    clearSelection();
    // Unfolding comes before the row is computed, as opening a block shifts the visible rows below
    // it.
    unfoldFor(line);
    const int32_t row = fold_.realToVisible(line);
    centreRow(row);
    const int32_t n = int32_t(text.size());
    // The caret ends on the side the search is heading for, so that repeating Find moves past this
    // match. For a match of 3 at column 4, forward anchors at 4 with the caret at 7, backward the
    // reverse.
    const int32_t anchorColumn = backwards ? column + n : column;
    const int32_t caretColumn = backwards ? column : column + n;
    setCaret(row, anchorColumn);
    anchorAtCaret();
    setCaret(row, caretColumn);
    if (keepClear) {
        // The dialog's rectangle in pane rows and columns, widened by half a line and a column.
        const zPoint tl = screenToClient({keepClear->left, keepClear->top});
        const zPoint br = screenToClient({keepClear->right, keepClear->bottom});
        const int32_t rTop = (tl.y - lineHeight_ / 2 - topMargin_) / lineHeight_;
        const int32_t rBottom = (br.y + lineHeight_ / 2 - topMargin_) / lineHeight_;
        const int32_t cLeft = (tl.x - leftMargin_) / charWidth_;
        const int32_t cRight = (br.x + charWidth_ - leftMargin_) / charWidth_;
        cPaneScroller& s = scroller();
        const int32_t wr = row - s.topRow;
        const int32_t wc0 = column - s.leftColumn, wc1 = column + n - s.leftColumn;
        // Only a match that overlaps the rectangle is moved. The choices are tried in order: top
        // row, just below the rectangle, left of it, right of it, else the top left corner. Below
        // it, row 40 with rBottom 12 gives top row 27, which puts the match in window row 13.
        if (wr >= rTop && wr <= rBottom && wc1 >= cLeft && wc0 <= cRight) {
            if (rTop > visFirstRow_)
                s.scrollVertTo(row);
            else if (rBottom + 1 < visRows_ - 1)
                s.scrollVertTo(row - (rBottom + 1));
            else if (n <= cLeft - 1)
                s.scrollHorzTo(column + n - (cLeft - 1));
            else if (n <= visColumns_ - cRight - 1)
                s.scrollHorzTo(column - (cRight + 1));
            else {
                s.scrollHorzTo(column);
                s.scrollVertTo(row);
            }
            update();
            setCaret(row, caretColumn);
        }
    }
    extendSelection(caretWindowColumn_, caretWindowRow_);
    return 1;
}

void cTextEditor::replaceSelection(const std::string& text) {
    if (!hasSelection()) return;
    endUndoStep();
    // The bounds are copied first because the selection is gone once its text is deleted, while
    // the insertion, the caret and the undo step still need them.
    const int32_t endLine = selEndLine_, endColumn = selEndCol_;
    const int32_t startLine = selStartLine_, startColumn = selStartCol_;
    const int32_t startRow = vSelStartRow_;
    deleteSelectionText();
    vSelStartCol_ = vSelStartRow_ = vSelEndCol_ = vSelEndRow_ = 0;
    if (!text.empty()) text_.insertChars(startLine, startColumn, text.data(), int32_t(text.size()));
    const int32_t change = syncScrollRange();
    // The inserted text is left selected with the caret behind it, so a following forward Find
    // does not search it again.
    setCaret(startRow, startColumn);
    anchorAtCaret();
    setCaret(startRow, startColumn + int32_t(text.size()));
    extendSelection(caretWindowColumn_, caretWindowRow_);
    if (change)
        repaintFromRow(caretWindowRow_ - 1);
    else
        repaintRow(caretWindowRow_);
    pushUndoStep(endLine, endColumn, caretLine_, caretColumn_);
    endUndoStep();
}

int32_t cTextEditor::replaceAll(const std::string& findText, const std::string& replaceText, int32_t wholeWord,
                                int32_t matchCase, int32_t backwards) {
    runStartLine_ = caretLine_;
    runStartColumn_ = caretColumn_;
    int32_t line = caretLine_, column = caretColumn_;
    if (!searchText(findText, wholeWord, matchCase, backwards, line, column)) return 0;
    // Closes any open step, so that earlier typing is not undone together with the run.
    endUndoStep();
    findText_ = findText;
    replaceText_ = replaceText;
    wholeWord_ = wholeWord, matchCase_ = matchCase, backwards_ = backwards;
    // A backward search finds only matches that end at or before its start: the first step
    // starts at the end of this match, so that it is replaced too.
    matchLine_ = line, matchColumn_ = backwards ? column + int32_t(findText.size()) : column;
    nextRepaintLine_ = line;
    // The caret follows the run about every twentieth of the visible rows, at least one: 50 rows
    // give 2, 10 rows give 1. The sign follows the search direction.
    repaintStep_ = std::max(visibleRows() / 20, 1) * (backwards ? -1 : 1);
    replaceRunning_ = 1;
    busy_ = 1;
    setIdleHandler(true);
    return 1;
}

int32_t cTextEditor::replaceAllStep() {
    int32_t line = matchLine_, column = matchColumn_;
    const int32_t n = int32_t(findText_.size()), m = int32_t(replaceText_.size());
    if (searchText(findText_, wholeWord_, matchCase_, backwards_, line, column)) {
        // A match whose replacement would make the line too long is left as it is and the run goes
        // on. The sum is taken in 64 bits so that it cannot overflow.
        if (int64_t(lineLength(line)) + m - n <= lineLengthLimit_) {
            text_.deleteChars(line, column, n);
            if (m > 0) text_.insertChars(line, column, replaceText_.data(), m);
        }
        matchLine_ = line;
        // Forward goes on behind the inserted text, so replacing "a" with "aa" at column 3
        // continues at 5 and does not match its own output. Backward needs only the match's start.
        matchColumn_ = backwards_ ? column : column + m;
        if (backwards_ ? line <= nextRepaintLine_ : line >= nextRepaintLine_) {
            setCaret(fold_.realToVisible(line), 0);
            nextRepaintLine_ = fold_.visibleToReal(fold_.realToVisible(line) + repaintStep_);
        }
        return 1;
    }
    invalidate(true);
    int32_t row = fold_.realToVisible(matchLine_);
    int32_t col = matchColumn_;
    // A last match hidden inside a folded block has no row of its own, so the caret goes to the
    // start of the row after it.
    if (fold_.contains(matchLine_) && fold_.hiddenCount(matchLine_) == 0) {
        ++row;
        col = 0;
    }
    replaceRunning_ = 0;
    setCaret(row, col);
    pushUndoStep(runStartLine_, runStartColumn_, caretLine_, caretColumn_);
    endUndoStep();
    return 0;
}
