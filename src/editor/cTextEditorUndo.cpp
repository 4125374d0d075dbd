// Undo steps of the text editor beside the line store's groups, the Undo and Redo commands,
// and the stored editor content (tag 11, with the fold section when blocks are folded).
#include <algorithm>

#include "editor/cTextEditor.h"
#include "util/cFileStream.h"

void cTextEditor::pushUndoStep(int32_t lineBefore, int32_t columnBefore, int32_t lineAfter, int32_t columnAfter) {
    if (ring_.push(lineBefore, columnBefore, lineAfter, columnAfter, scroller().topRow, scroller().leftColumn))
        text_.opManager().dropOldestGroup();
    undoStateChanged();
    keepFoldsOnTheirBlocks();
}

void cTextEditor::amendUndoStep(int32_t lineBefore, int32_t columnBefore, int32_t lineAfter, int32_t columnAfter) {
    if (ring_.amend(lineBefore, columnBefore, lineAfter, columnAfter, scroller().topRow, scroller().leftColumn))
        text_.opManager().dropOldestGroup();
    undoStateChanged();
    keepFoldsOnTheirBlocks();
}

void cTextEditor::endUndoStep() {
    if (ring_.closed) return;
    const int recorded = text_.opManager().closeGroup();
    ring_.endStep(recorded == 0);
}

void cTextEditor::groupTypedChar(int32_t line, int32_t column, int32_t c) {
    const int32_t deletion = c == 14 || c == 8;
    if (deletion != lastWasDeletion_ || ring_.breaksStep(line, column)) endUndoStep();
    lastWasDeletion_ = deletion;
}

int cTextEditor::canUndo() { return ring_.current != ring_.oldest && text_.cTextStream::canUndo() ? 1 : 0; }

int cTextEditor::canRedo() { return ring_.current != ring_.newest && text_.cTextStream::canRedo() ? 1 : 0; }

int cTextEditor::undo() { return undoOrRedo(true); }
int cTextEditor::redo() { return undoOrRedo(false); }

int32_t cTextEditor::undoOrRedo(bool undoing) {
    // The open step is closed first, so that one the stream recorded nothing for (a Backspace
    // past a line's end, say) is dropped before the ring and the stream are stepped together.
    const int32_t before = ring_.current;
    endUndoStep();
    if (ring_.current != before) undoStateChanged();
    if (!(undoing ? canUndo() : canRedo())) return 0;
    clearSelection();
    cPaneScroller& s = scroller();
    int32_t line = caretLine_, column = caretColumn_, top = s.topRow, left = s.leftColumn;
    const int stepped = undoing ? ring_.undo(line, column, top, left) : ring_.redo(line, column, top, left);
    int32_t row = 0;
    if (!stepped) {
        row = fold_.realToVisible(line);
        if (fold_.contains(line) && fold_.hiddenCount(line) == 0) {
            warn(undoing ? "Cannot Undo inside a folded block" : "Cannot Redo inside a folded block");
            column = std::max(prefixLength(fold_.visibleToReal(row)) - 1, 0);
        } else if (top >= 0) {
            s.scrollVertTo(top);
            s.scrollHorzTo(left);
        }
    } else {
        if (undoing)
            text_.cTextStream::undo();
        else
            text_.cTextStream::redo();
        openFoldsOffTheirBlocks();
        syncScrollRange();
        row = fold_.realToVisible(line);
        undoStateChanged();
    }
    if (row > visibleRows()) {
        ring_.reset();
        text_.opManager().discardHistory(false);
        row = std::min(row, visibleRows());
    }
    invalidate(true);
    setCaret(row, column);
    return stepped;
}

// Undo and Redo, or an edit beside a folded block (a block wrapped round lines the fold hides,
// a paste), may change the marker bytes of its lines, so that its head no longer opens the
// block it hid: such a fold opens again, as folding only hides lines. True when one opened.
bool cTextEditor::openFoldsOffTheirBlocks() {
    bool opened = false;
    for (int32_t i = fold_.blockCount() - 1; i >= 0; --i) {
        const cFoldPair fold = fold_.block(i);
        bool fits = false;
        for (int32_t column = 0; !fits && column + 2 <= prefixLength(fold.a); column += 2) {
            int32_t line = fold.a, at = column, hidden = 0;
            blockRange(line, at, hidden);
            fits = line == fold.a && hidden == fold.b;
        }
        if (!fits) {
            fold_.removeBlock(fold.a);
            opened = true;
        }
    }
    return opened;
}

// After an edit's step is recorded: the rows shown and the caret's row follow a fold opened.
void cTextEditor::keepFoldsOnTheirBlocks() {
    if (!openFoldsOffTheirBlocks()) return;
    syncScrollRange();
    invalidate(true);
    setCaret(fold_.realToVisible(caretLine_), caretColumn_);
}

int32_t cTextEditor::writeContent(cFileStream& fs) {
    if (ring_.compiledMark != ring_.current)
        contentFlags_ |= 2;
    else
        contentFlags_ &= uint8_t(~2);
    if (fold_.blockCount() > 0)
        contentFlags_ |= 1;
    else
        contentFlags_ &= uint8_t(~1);
    if (!text_.writeSection(fs, contentFlags_)) return 0;
    if ((contentFlags_ & 1) && !fold_.write(fs)) return 0;
    if (fs.status() != 0) return 0;
    ring_.savedMark = ring_.current;
    undoStateChanged();
    return 1;
}

int32_t cTextEditor::readContent(cFileStream& fs) {
    uint8_t flags = 0;
    if (!cEditorText::readSectionHead(fs, flags)) return 0;
    contentFlags_ = flags;
    clearSelection();
    fold_.clear();
    text_.clear();
    if (!text_.read(fs)) return 0;
    if ((flags & 1) && !fold_.read(fs, text_.lineCount())) return 0;
    syncScrollRange();
    ring_.reset();
    ring_.savedMark = ring_.current;
    ring_.compiledMark = (flags & 2) ? -1 : ring_.current;
    setCaret(0, 0);
    invalidate(true);
    return 1;
}
