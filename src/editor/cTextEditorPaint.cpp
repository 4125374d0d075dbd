// Painting of the text editor by runs of one kind (plain, string, keyword, comment,
// selected) cut by the language hooks, the colours, and printing under a header band.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/cTextEditor.h"
#include "platform/font/zFont.h"
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zGdiCodes.h"

namespace {
// The blank and 33..126 print, and so do the bytes from 128 up; control bytes go to the hook.
bool printable(uint8_t c) { return c >= 32 && c != 127; }
// ASCII letters and digits only. The underscore is not among them, and isIdentifierChar, which a
// derived editor may widen, is a separate test; keyword runs need both.
bool alnum(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
}  // namespace

// A null pointer picks a default. Selected text defaults to the plain colours swapped, and
// keywords and comments turn red when their usual navy or green would vanish into the same
// background.
void cTextEditor::setColours(const zColor* text, const zColor* keyword, const zColor* comment,
                             const zColor* background, const zColor* selText, const zColor* selBackground) {
    const zColor bg = background ? *background : zRgb(255, 255, 255);
    const zColor fg = text ? *text : zRgb(0, 0, 0);
    // These slots are not the run kinds: kind 2 draws with slot 1, kind 3 with slot 2, and kind 4
    // with slots 4 and 5.
    colours_[0] = fg;
    colours_[3] = bg;
    colours_[4] = selText ? *selText : bg;
    colours_[5] = selBackground ? *selBackground : fg;
    const zColor navy = zRgb(0, 0, 128), green = zRgb(0, 128, 0), red = zRgb(255, 0, 0);
    colours_[1] = keyword ? *keyword : (bg == navy ? red : navy);
    colours_[2] = comment ? *comment : (bg == green ? red : green);
    setBackground(bg);
    invalidate(true);
}

// Changes only what differs from the last run, so runKind_ must match what is selected in the
// display. The keyword font and the selection background are undone on leaving their kinds,
// because the other kinds set just a text colour.
void cTextEditor::setRunKind(zDisplay& d, int32_t kind) {
    if (kind == runKind_) return;
    if (runKind_ == 2) d.selectFont(textFont_);
    if (runKind_ == 4) d.setBkColor(colours_[3]);
    switch (kind) {
        case 0: case 1: d.setTextColor(colours_[0]); break;
        case 2: d.selectFont(keywordFont_); d.setTextColor(colours_[1]); break;
        case 3: d.setTextColor(colours_[2]); break;
        case 4: d.setTextColor(colours_[4]); d.setBkColor(colours_[5]); break;
    }
    runKind_ = kind;
}

// The plain editor draws no control characters but still moves on by their cells. An override must
// advance pos.x too, as paintLine draws the next run from there.
void cTextEditor::drawControlChars(zDisplay& d, const char* text, int32_t count, zPoint& pos, int32_t kind,
                                   int32_t hidden) {
    (void)d, (void)text, (void)kind, (void)hidden;
    pos.x += count * charWidth_;
}

void cTextEditor::drawLineEnd(zDisplay& d, zPoint pos) {
    const char mark = char(0xAB);
    d.textOut(pos.x, pos.y, &mark, 1);
}

// The printing counterpart: moves text, count and x past the leading control bytes together, so
// the rest of the line keeps its column on paper.
void cTextEditor::skipControlChars(const char*& text, int32_t& count, int32_t& x, int32_t y, int32_t cw,
                                   int32_t lh, int32_t hidden, zDisplay& printer) {
    (void)y, (void)lh, (void)hidden, (void)printer;
    while (count > 0 && uint8_t(*text) < 32) {
        ++text;
        --count;
        x += cw;
    }
}

void cTextEditor::paintLine(zDisplay& d, int32_t line, int32_t firstColumn, int32_t columns, zPoint& pos) {
    zBrush bg(colours_[3]);
    // The runs start right of the margin, so the strip beside the row is cleared separately.
    d.fillRect(zRect{0, pos.y, leftMargin_, pos.y + lineHeight_}, bg);
    const int32_t len = lineLength(line);
    const char* text = len > 0 ? text_.lineText(line, 0) : nullptr;
    int32_t selFrom = 0, selTo = 0;
    selectedColumns(line, selFrom, selTo);
    if (text && firstColumn < len) {
        // Kinds of every character up to the last painted one; the states run from column 0.
        const int32_t last = std::min(len, firstColumn + columns);
        std::vector<uint8_t> kinds(size_t(last), 0);
        bool inComment = false, inLineComment = false, inString = false;
        bool inKeyword = false;  // a keyword run ends at the first character that is not alphanumeric
        for (int32_t i = 0; i < last; ++i) {
            const char* p = text + i;
            const int32_t left = len - i;
            uint8_t k = 0;
            if (inLineComment) {
                k = 3;
            } else if (inComment) {
                k = 3;
                // The mark that closes a comment still has the comment's colour; the state ends
                // only for the character after it. Strings treat their closing mark the same way.
                if (isCommentToggle(p, left)) inComment = false;
            } else if (isLineCommentStart(p, left)) {
                inLineComment = true;
                k = 3;
            } else if (isCommentToggle(p, left)) {
                inComment = true;
                k = 3;
            } else if (inString) {
                k = 1;
                if (isStringStart(p, left)) inString = false;
            } else if (isStringStart(p, left)) {
                inString = true;
                k = 1;
            } else if (inKeyword && alnum(uint8_t(*p))) {
                // keywordLength is asked only at the start of a word; the characters after it
                // inherit the answer through inKeyword.
                k = 2;
            } else if (alnum(uint8_t(*p)) && (i == 0 || !isIdentifierChar(uint8_t(p[-1])))) {
                inKeyword = keywordLength(text, i, len) != 0;
                if (inKeyword) k = 2;
            }
            if (k != 2) inKeyword = false;
            // Selection overrides the colour but not the states, and must come after the test
            // above. Set earlier, k 4 would end inKeyword, and with the first two letters of
            // "while" selected the other three would lose their keyword colour.
            if (i >= selFrom && i < selTo) k = 4;
            kinds[size_t(i)] = k;
        }
        const int32_t hidden = fold_.hiddenCount(line);
        for (int32_t i = firstColumn; i < last;) {
            const uint8_t k = kinds[size_t(i)];
            const bool print = printable(uint8_t(text[i]));
            // A run also ends where printable and control bytes meet, since the latter go to
            // drawControlChars.
            int32_t j = i + 1;
            while (j < last && kinds[size_t(j)] == k && printable(uint8_t(text[j])) == print) ++j;
            setRunKind(d, k);
            if (print) {
                d.textOut(pos.x, pos.y, text + i, j - i);
                pos.x += (j - i) * charWidth_;
            } else {
                drawControlChars(d, text + i, j - i, pos, k, hidden);
            }
            columns -= j - i;
            i = j;
        }
    }
    if (columns > 0) {
        const int32_t after = std::max(len, firstColumn);
        // The line end counts as a selected cell when the range reaches past the text: with length
        // 5 and columns 2 to 6 selected, column 5 gets the mark. A view scrolled beyond the text
        // shows none, nor does the row after the last line.
        if (after < selTo && after >= selFrom && after == len && line < text_.lineCount()) {
            setRunKind(d, 4);
            drawLineEnd(d, pos);
            pos.x += charWidth_;
            --columns;
        }
        // Leaves the selection colours before the blanks are drawn, or the highlight would run on
        // to the right edge.
        if (runKind_ == 4) setRunKind(d, 0);
        const int32_t n = std::min<int32_t>(columns + 1, int32_t(blanks_.size()));
        if (n > 0) d.textOut(pos.x, pos.y, blanks_.data(), n);
    }
}

int32_t cTextEditor::keywordAt(int32_t line, int32_t column) {
    const int32_t len = lineLength(line);
    if (column < 0 || column >= len) return 0;
    const char* text = text_.lineText(line, 0);
    if (!text) return 0;
    int32_t start = column;
    while (start > 0 && alnum(uint8_t(text[start - 1]))) --start;
    // A word glued to an identifier character ("$while", "_if") is no keyword.
    if (start > 0 && isIdentifierChar(uint8_t(text[start - 1]))) return 0;
    return keywordLength(text, start, len) ? 1 : 0;
}

int32_t cTextEditor::onPaint(zDisplay& d, const zRect& box) {
    if (box.width() <= 0 || box.height() <= 0) return 1;
    cPaneScroller& s = scroller();
    // The first column and row round down and the last round up, so partly covered cells are
    // painted whole. With a margin of 4 and a width of 8, a box from 20 to 36 gives columns 2 to
    // 4.
    const int32_t c0 = std::max((box.left - leftMargin_) / charWidth_, 0);
    const int32_t r0 = std::max((box.top - topMargin_) / lineHeight_, 0);
    const int32_t c1 = std::max((box.right + charWidth_ - 1 - leftMargin_) / charWidth_, 0);
    const int32_t r1 = std::max((box.bottom + lineHeight_ - 1 - topMargin_) / lineHeight_, 0);
    d.selectFont(textFont_);
    d.setBkMode(zGdi::opaque);
    // No kind is -1, so the next call cannot return early and really sets the text colour. Kind 0
    // sets no background, which is why that follows separately.
    runKind_ = -1;
    setRunKind(d, 0);
    d.setBkColor(colours_[3]);
    for (int32_t r = r0; r <= r1; ++r) {
        zPoint pos{leftMargin_ + c0 * charWidth_, topMargin_ + r * lineHeight_};
        paintLine(d, fold_.visibleToReal(r + s.topRow), c0 + s.leftColumn, c1 - c0 + 1, pos);
    }
    runKind_ = 0;
    if (hasFocus_) {
        // The caret is worked out again from its line and column and held inside the visible area,
        // so after a scroll that leaves it behind it is placed at the nearest visible cell.
        const int32_t row = std::clamp(fold_.realToVisible(caretLine_) - s.topRow, visFirstRow_, std::max(visRows_ - 1, 0));
        const int32_t col = std::clamp(caretColumn_ - s.leftColumn, visFirstColumn_, std::max(visColumns_ - 1, 0));
        placeCaretRelative(col, row);
    }
    return 1;
}

// ---- printing

void cTextEditor::preparePrint(int32_t selectionOnly, const std::string& title) {
    print_.pageNumber = 1;
    if (selectionOnly && hasSelection()) {
        print_.firstRow = vSelStartRow_;
        // lastRow is exclusive. A selection from row 3 to column 0 of row 7 gives 7 and prints
        // rows 3 to 6; ending at column 4 it gives 8 and row 7 is printed too.
        print_.lastRow = vSelEndRow_ + (vSelEndCol_ > 0 ? 1 : 0);
    } else {
        print_.firstRow = 0;
        print_.lastRow = visibleRows();
    }
    print_.title = title + "  ";
}

// Needs the row range from preparePrint and must run before printPage, which divides by the line
// height set here. A font height of 20 gives lines of 22, and a page 3000 high then holds 136 - 2
// = 134 rows, two being kept for the header.
void cTextEditor::printBegin(cTextPrinter& printer) {
    zDisplay& d = printer.display();
    d.selectFont(printer.font() ? printer.font() : textFont_);
    const zSize x = d.getTextExtent("X", 1);
    print_.charWidth = std::max(x.width, 1);
    print_.lineHeight = std::max(x.height * 11 / 10, 1);
    print_.rowsPerPage = std::max(printer.printableArea().height() / print_.lineHeight - 2, 1);
    print_.pageFirstRow = print_.firstRow;
    print_.pageEndRow = print_.firstRow + print_.rowsPerPage;
}

// Prints the part of the current page that falls in the band and changes no page state, so it can
// be called for each band of a page; nextPage moves on.
void cTextEditor::printPage(cTextPrinter& printer) {
    zDisplay& d = printer.display();
    const zRect page = printer.printableArea();
    const zRect band = printer.band();
    const int32_t lh = print_.lineHeight;
    // Both are rows counted from the top of the page: row 0 is the header with a rule under it,
    // row 1 stays blank, and text starts at row 2.
    const int32_t top = (band.top - page.top) / lh, bottom = (band.bottom - page.top) / lh;
    d.selectFont(printer.font() ? printer.font() : textFont_);
    if (top <= 0 && bottom >= 0) {
        const std::string head = print_.title + std::to_string(print_.pageNumber);
        const zSize ext = d.getTextExtent(head.data(), int32_t(head.size()));
        d.textOut(page.right - ext.width, page.top, head.data(), int32_t(head.size()));
        d.moveTo(page.left, page.top + lh - 1);
        d.lineTo(page.right, page.top + lh - 1);
    }
    for (int32_t r = std::max(top, 2); r < bottom; ++r) {
        const int32_t row = print_.pageFirstRow + r - 2;
        if (row >= print_.pageEndRow || row >= print_.lastRow) break;
        const int32_t line = fold_.visibleToReal(row);
        // The whole line is printed; the page clips what does not fit.
        int32_t count = lineLength(line);
        const char* text = count > 0 ? text_.lineText(line, 0) : nullptr;
        int32_t x = page.left;
        const int32_t y = page.top + r * lh + lh / 10;
        const int32_t hidden = fold_.hiddenCount(line);
        if (text && uint8_t(*text) < 32) skipControlChars(text, count, x, y, print_.charWidth, lh, hidden, d);
        // The text of a line that hides others is not printed here; skipControlChars gets the
        // hidden count and the display, so a derived editor can draw something in its place.
        if (text && count > 0 && hidden == 0) d.textOut(x, y, text, count);
    }
}

// Returns 1 while rows are left. With 100 rows and 40 to a page the pages start at 0, 40 and 80;
// the next start, 120, is past the end and gives 0.
int32_t cTextEditor::nextPage() {
    ++print_.pageNumber;
    print_.pageFirstRow = print_.pageEndRow;
    print_.pageEndRow = print_.pageFirstRow + print_.rowsPerPage;
    return print_.pageFirstRow < print_.lastRow ? 1 : 0;
}
