// The program editor: construction, options and glyph cells, the marker prefix and the current
// block, selection confinement, lines that come and go, the colouring hooks and the marker
// glyphs on screen and on paper.
#include "editor/cProgEditor.h"

#include <algorithm>

#include "compiler/cProc.h"
#include "editor/keywordTable.h"
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zGdiCodes.h"
#include "platform/gdi/zPen.h"
#include "shell/editorOptions.h"
#include "shell/sharedLists.h"
#include "util/text/markerPrefix.h"

namespace {
// Adds program structure to the text editor: each line may begin with a prefix of marker bytes,
// two columns per block level, which is drawn as glyphs and kept out of the text proper. Placing
// the caret makes findCurrentBlock record the block around it, and setSelectionRange then confines
// later selections to that block. Lines that come and go are passed on to the breakpoints, the
// error list and the folds, which all hold line numbers and must move together. In plain-text mode
// most of this is switched off. The glyph strip and the clipboard are shared by all editors.
cGlyphStrip* glyphStrip = nullptr;
}  // namespace

int32_t cProgEditor::insertMode() { return globalInsertMode(); }
void cProgEditor::setInsertMode(int32_t mode) { setGlobalInsertMode(mode); }
zClipboard* cProgEditor::clipboard_ = nullptr;

void cProgEditor::setGlyphStrip(cGlyphStrip* strip) { glyphStrip = strip; }
void cProgEditor::setClipboard(zClipboard* clipboard) { clipboard_ = clipboard; }

cProgEditor::cProgEditor(zWindow* parent, zSizer* sizer, int32_t lineCountLimit, int32_t lineLengthLimit,
                         int32_t plainText, cEditorOptions* options, const char* helpPath)
    : cTextEditor(parent, sizer,
                  // Program text is stored with a 16-bit line count and compiled with 16-bit
                  // line numbers: more lines would be lost or misnumbered.
                  plainText ? lineCountLimit
                            : (lineCountLimit <= 0 ? programLineLimit : std::min(lineCountLimit, programLineLimit)),
                  lineLengthLimit, options ? options->normalFont() : nullptr,
                  options ? options->boldFont() : nullptr, -1.0, -1.0, -1,
                  std::make_unique<cProgramText>(plainText != 0)),
      program_(&static_cast<cProgramText&>(text())),
      plainText_(plainText ? 1 : 0), options_(options), reader_(this) {
    // program_ points at the text the base class was handed above, so the cast holds as long as
    // the constructor passes a cProgramText.
    program_->setProgramView(this);
    if (plainText_) marginCursorEnabled_ = 0;
    applyEditorColors();
    computeGlyphCells();
    if (options_) ring_.wrapIndex = std::max(options_->undoLevels, 1);
    resetSource();
    cTextEditor::insertLine(0, nullptr, 0);
    if (!plainText_ && helpPath) helpPath_ = cString(helpPath);
}

cProgEditor::~cProgEditor() = default;

cModule* cProgEditor::compiledOwner() const { return compiled_ ? compiled_->owner : nullptr; }

// ---- display and options

void cProgEditor::applyEditorColors() {
    if (!options_) return;
    // The order counts, as the colours are handed to setColours by position.
    const zColor c[6] = {options_->normalText, options_->keyword,      options_->comment,
                         options_->background, options_->selectedText, options_->selection};
    setColours(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
}

void cProgEditor::applyEditorOptions() {
    applyEditorColors();
    // Fonts come before the glyph cells, which are multiples of charWidth_.
    if (options_) setFonts(options_->normalFont(), options_->boldFont());
    computeGlyphCells();
    if (options_) ring_.wrapIndex = std::max(options_->undoLevels, 1);
}

void cProgEditor::computeGlyphCells() {
    const int32_t w = charWidth_;
    // Pixel offsets into the strip. With a width of 8, entry 5 is 40, where the selected glyphs
    // start, and entry 6 is 80, the line-end glyph.
    const int32_t cells[7] = {0, w, 2 * w, 3 * w, 4 * w, 5 * w, 10 * w};
    std::copy(cells, cells + 7, glyphCells_);
}

int32_t cProgEditor::onPaint(zDisplay& display, const zRect& clipBox) {
    // The strip is shared, so it takes this editor's colours before each paint.
    if (!plainText_ && glyphStrip) glyphStrip->setColors(colours_[3], colours_[4], colours_[5]);
    return cTextEditor::onPaint(display, clipBox);
}

void cProgEditor::drawControlChars(zDisplay& d, const char* text, int32_t count, zPoint& pos, int32_t kind,
                                   int32_t hidden) {
    if (plainText_ || !text) {
        cTextEditor::drawControlChars(d, text, count, pos, kind, hidden);
        return;
    }
    // Cells 0 to 4 hold the normal glyphs and 5 to 9 the same ones selected: a folded block's
    // first marker is cell 2, or 7 when selected.
    const int32_t selected = kind == 4 ? 5 : 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t c = uint8_t(text[i]);
        int32_t cell = -1;
        switch (c) {
            case markInside: cell = 0; break;
            case markOneLine: cell = 3; break;
            case markFirst: cell = hidden ? 2 : 1; break;
            case markLast: cell = 4; break;
            default: break;
        }
        if (cell >= 0) {
            if (glyphStrip)
                glyphStrip->copyTo(d, pos.x, pos.y, charWidth_, lineHeight_, (cell + selected) * charWidth_, 0);
        } else {
            const char shown = c == markCommented ? '`' : ' ';
            d.textOut(pos.x, pos.y, &shown, 1);
        }
        // Advances for each byte, drawn or not, so that the text after the prefix stays in its
        // column.
        pos.x += charWidth_;
    }
}

void cProgEditor::drawLineEnd(zDisplay& d, zPoint pos) {
    if (glyphStrip) glyphStrip->copyTo(d, pos.x, pos.y, charWidth_, lineHeight_, glyphCells_[6], 0);
}

// The printer's counterpart of drawControlChars, made of lines. It moves text, count and x past
// the marker bytes, so the caller goes on with the text proper, and stops at the first byte that
// is 0 or above markLast.
void cProgEditor::skipControlChars(const char*& text, int32_t& count, int32_t& x, int32_t y, int32_t w, int32_t h,
                                   int32_t hidden, zDisplay& printer) {
    if (plainText_) return;
    auto line = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        printer.moveTo(x0, y0);
        printer.lineTo(x1, y1);
    };
    while (count > 0 && uint8_t(*text) != 0 && uint8_t(*text) <= markLast) {
        switch (uint8_t(*text)) {
            case markLast:
                line(x + 2, y, x + 2, y + h - 1);
                printer.lineTo(x + w - 1, y + h - 1);
                break;
            case markFirst:
                line(x + w - 2, y, x + 2, y);
                if (!hidden) {
                    // Drawn down to y + h, the top of the next row, so the bracket joins the line
                    // below. A folded head is closed at the bottom instead and gets a bar across
                    // the middle.
                    printer.lineTo(x + 2, y + h);
                } else {
                    printer.lineTo(x + 2, y + h - 1);
                    printer.lineTo(x + w - 1, y + h - 1);
                    line(x + 2, y + h / 2, x + w - 1, y + h / 2);
                }
                break;
            case markOneLine:
                line(x + w - 2, y, x + 2, y);
                printer.lineTo(x + 2, y + h - 1);
                printer.lineTo(x + w - 1, y + h - 1);
                break;
            case markInside: line(x + 2, y, x + 2, y + h); break;
            case markCommented: printer.textOut(x, y, "`", 1); break;
            default: break;
        }
        ++text;
        --count;
        x += w;
    }
}

// ---- colouring hooks

int32_t cProgEditor::isCommentToggle(const char* text, int32_t left) {
    return !plainText_ && text && left > 0 && text[0] == '`';
}

int32_t cProgEditor::isLineCommentStart(const char* text, int32_t left) {
    if (plainText_ || !text || left < 1) return 0;
    return uint8_t(text[0]) == markCommented || (left >= 2 && text[0] == '`' && text[1] == '`');
}

int32_t cProgEditor::isStringStart(const char* text, int32_t left) {
    return !plainText_ && text && left > 0 && text[0] == '"';
}

int32_t cProgEditor::keywordLength(const char* text, int32_t column, int32_t length) {
    if (!text) return 0;
    const int32_t n = matchKeyword(text + column, length - column);
    // The e of a number such as 1.e5 is its exponent, not the constant E.
    if (n == 1 && column > 0 && text[column - 1] == '.') return 0;
    return n > 0 ? 1 : 0;
}

int32_t cProgEditor::matchKeyword(const char* text, int32_t available) const {
    return plainText_ ? 0 : matchKeywordText(text, available);
}

// ---- marker prefix and blocks

int32_t cProgEditor::prefixLength(int32_t line) { return program_->prefixLength(line); }

int32_t cProgEditor::lineLength(int32_t line) {
    // A folded head row shows its prefix alone; its text is out of reach until unfolded.
    if (!plainText_ && fold_.blockCount() > 0 && fold_.hiddenCount(line) != 0) return prefixLength(line);
    // Names cTextStream because the text's own lineLength asks its view, which would call this
    // method again without end.
    return text().cTextStream::lineLength(line);
}

// Finds the innermost block whose prefix columns lie at or left of the caret: with a prefix of 4,
// column 4 gives level 4, column 3 gives level 2 and column 1 gives level 0. Level 0 means the
// whole text, with the line limit as its last line.
void cProgEditor::findCurrentBlock(int32_t column, int32_t line) {
    int32_t level = plainText_ ? 0 : prefixLength(line);
    while (level > column) level -= 2;
    if (level <= 0) {
        blockLevel_ = 0;
        blockFirst_ = 0;
        blockLast_ = text().lineCountLimit();
        return;
    }
    // A level's marker sits in the second of its two columns, hence level - 1 in the scans below.
    blockLevel_ = level;
    blockFirst_ = blockLast_ = line;
    if (byteAt(line, level - 1) == markOneLine) return;
    while (blockFirst_ > 0 && byteAt(blockFirst_, level - 1) != markFirst) --blockFirst_;
    const int32_t count = text().lineCount();
    while (blockLast_ < count - 1 && byteAt(blockLast_, level - 1) != markLast) ++blockLast_;
}

void cProgEditor::blockRange(int32_t& line, int32_t& column, int32_t& hidden) {
    hidden = 0;
    const int32_t p = prefixLength(line);
    if (plainText_ || p < 2) return;
    // Brings the column to the first of a level's two columns: with a prefix of 4, column 3
    // becomes 2 and the marker is read at 3.
    if (column > p - 2) column = p - 2;
    if (column > 0 && byteAt(line, column) > markCommented) --column;
    const int32_t marker = column + 1;
    int32_t first = line;
    while (first > 0 && byteAt(first, marker) != markFirst && byteAt(first, marker) != markOneLine) --first;
    // A one-line block ends the scan too, but has no lines to hide.
    if (byteAt(first, marker) != markFirst) return;
    const int32_t count = text().lineCount();
    int32_t last = line;
    while (last < count && byteAt(last, marker) != markLast) ++last;
    line = first;
    hidden = last - first;
}

void cProgEditor::setSelectionRange(int32_t c1, int32_t l1, int32_t c2, int32_t l2) {
    // An empty range places the caret and chooses the current block; the limits below use the
    // block chosen that way.
    if (c1 == c2 && l1 == l2) {
        findCurrentBlock(c1, l1);
        cTextEditor::setSelectionRange(c1, l1, c2, l2);
        return;
    }
    if (l1 < blockFirst_) c1 = 0, l1 = blockFirst_;
    // Column 0 of the line after the block, so that its last line is taken whole.
    if (l2 > blockLast_) c2 = 0, l2 = blockLast_ + 1;
    if (c1 > lineLength(l1)) c1 = 0, ++l1;
    // An end inside the block's prefix moves to the start of the line, so the markers are never
    // cut through; within a single line the range becomes empty.
    if (c2 <= blockLevel_) {
        c2 = 0;
        if (l1 == l2) c1 = 0;
    }
    // The moves above can push the start past the end, and then nothing is selected.
    if (l2 < l1) {
        cTextEditor::setSelectionRange(c1, l1, c1, l1);
        return;
    }
    const int32_t head = l2;
    const int32_t hidden = plainText_ ? 0 : fold_.hiddenCount(head);
    if (hidden != 0 && c2 >= prefixLength(head)) {
        c2 = 0;
        l2 = head + hidden + 1;
        if (caretLine_ == head && caretColumn_ == prefixLength(head)) ++caretColumn_;
    }
    cTextEditor::setSelectionRange(c1, l1, c2, l2);
}

// Equal columns mean that nothing on the line is selected. The block's prefix is left out on the
// left.
void cProgEditor::selectedColumns(int32_t line, int32_t& from, int32_t& to) {
    from = to = blockLevel_;
    if (!hasSelection() || line < selStartLine_ || line > selEndLine_ || line >= text().lineCount()) return;
    if (line == selStartLine_ && selStartCol_ > blockLevel_) from = selStartCol_;
    // Lines before the last one include their line break as one more column: 5 characters give an
    // end of 6.
    to = line == selEndLine_ ? selEndCol_ : lineLength(line) + 1;
    from = std::min(from, to);
}

// ---- lines that come and go

void cProgEditor::lineInserted(int32_t line) {
    if (plainText_) return;
    breaks_.lineInserted(line);
    if (errorList_) errorList_->shiftForInsertedLine(line, compiledOwner());
    fold_.linesInserted(line, 1);
}

void cProgEditor::lineRestored(int32_t line) {
    if (plainText_) return;
    breaks_.lineInserted(line);
    if (errorList_) errorList_->shiftForRestoredLine(line, compiledOwner());
    fold_.linesInserted(line, 1);
}

void cProgEditor::lineDeleted(int32_t line) {
    if (plainText_) return;
    breaks_.lineDeleted(line);
    if (errorList_) errorList_->markDeletedLine(line, compiledOwner());
    // Has to come first: linesDeleted leaves a block alone when its head is the deleted line, so
    // the fold would pass to the line that moves up into its place.
    fold_.removeBlock(line);
    fold_.linesDeleted(line, 1);
}
