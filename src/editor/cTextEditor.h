// The plain-text editor pane under the program editor, the editor window and the message
// pane: caret and selection over visible rows, typing, undo steps beside the line store's
// groups, folding, keyboard and mouse, search and replace, painting by runs and printing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "editor/cEditorText.h"
#include "editor/cFoldList.h"
#include "pane/cPane.h"
#include "platform/core/zGeometry.h"
#include "util/text/cTextStream.h"
#include "util/text/cUndoRing.h"

class cFileStream;
class zDisplay;
class zFont;
struct zKeyEvt;
struct zMouseEvt;

// What a print job gives the editor: the band and page rectangles, and text and lines.
class cTextPrinter {
public:
    virtual ~cTextPrinter() = default;
    virtual zDisplay& display() = 0;
    // The printable area of the page and the part of it printed now, in page pixels.
    virtual zRect printableArea() = 0;
    virtual zRect band() = 0;
    // The font the rows print in; null: the editor's text font as it is.
    virtual zFont* font() { return nullptr; }
};

struct cTextPrintInfo {
    int32_t pageNumber = 1;
    int32_t firstRow = 0;
    int32_t lastRow = 0;  // exclusive
    int32_t pageFirstRow = 0;
    int32_t pageEndRow = 0;
    int32_t rowsPerPage = 0;
    int32_t charWidth = 0;
    int32_t lineHeight = 0;
    std::string title;
};

// The editor is the view of a text it owns: callers read and edit the lines through text(), and
// the edits the editor refines come back to it from there.
class cTextEditor : public cPane, protected cTextView {
public:
    static constexpr int32_t maxLineCountLimit = 2147483547;
    static constexpr int32_t maxLineLengthLimit = 32667;

    // text: the text it shows and owns, of a derived editor's kind (null: a plain text).
    cTextEditor(zWindow* parent, zSizer* sizer, int32_t lineCountLimit, int32_t lineLengthLimit, zFont* textFont,
                zFont* keywordFont, double leftMarginColumns = -1.0, double topMarginRows = -1.0,
                int32_t tabWidth = -1, std::unique_ptr<cEditorText> text = nullptr);
    ~cTextEditor() override;

    // ---- virtual operations of the editor
    virtual int32_t insertMode() { return insertMode_; }
    virtual void setInsertMode(int32_t mode) { insertMode_ = mode; }
    virtual void undoStateChanged() {}
    virtual void selectionChanged() {}
    virtual void wordAction(int32_t line, int32_t column) { (void)line; (void)column; }
    virtual void marginClicked() {}
    virtual void showStatus() {}
    virtual int32_t prefixLength(int32_t line) { (void)line; return 0; }
    virtual void blockRange(int32_t& line, int32_t& column, int32_t& hidden) { (void)line; (void)column; hidden = 0; }
    virtual int32_t insertBlock(int32_t& line, int32_t& column) { (void)line; (void)column; return 0; }
    virtual void drawControlChars(zDisplay& d, const char* text, int32_t count, zPoint& pos, int32_t kind,
                                  int32_t hidden);
    virtual void drawLineEnd(zDisplay& d, zPoint pos);
    virtual void skipControlChars(const char*& text, int32_t& count, int32_t& x, int32_t y, int32_t charWidth,
                                  int32_t lineHeight, int32_t hidden, zDisplay& printer);
    virtual void selectedColumns(int32_t line, int32_t& from, int32_t& to);
    virtual void typeChar(int32_t c);
    int32_t onKeyDown(const zKeyEvt& e) override;
    virtual void paintLine(zDisplay& d, int32_t line, int32_t firstColumn, int32_t columns, zPoint& pos);
    int32_t status() const { return status_; }
    virtual void lineInserted(int32_t line);
    void lineDeleted(int32_t line) override;
    void lineRestored(int32_t line) override { lineInserted(line); }
    virtual int32_t isIdentifierChar(uint8_t c);
    virtual int32_t isOperatorChar(uint8_t c);
    virtual int32_t isCommentToggle(const char* text, int32_t left) { (void)text; (void)left; return 0; }
    virtual int32_t isLineCommentStart(const char* text, int32_t left) { (void)text; (void)left; return 0; }
    virtual int32_t isStringStart(const char* text, int32_t left) { (void)text; (void)left; return 0; }
    virtual int32_t keywordLength(const char* text, int32_t column, int32_t length) { (void)text; (void)column; (void)length; return 0; }
    // Whether the cell lies in a keyword, judged from the start of its word as the painter does.
    int32_t keywordAt(int32_t line, int32_t column);
    int32_t identifierCharAt(int32_t line, int32_t column) { return isIdentifierChar(uint8_t(text_.charAt(line, column))); }
    virtual void setSelectionRange(int32_t c1, int32_t l1, int32_t c2, int32_t l2);
    virtual void deleteSelectionText();
    virtual int32_t backspaceAt(int32_t& row, int32_t& column);
    virtual int32_t splitLineAt(int32_t& row, int32_t& column);
    virtual int32_t putChar(int32_t& row, int32_t& column, int32_t c);
    virtual int32_t find(const std::string& text, int32_t wholeWord, int32_t matchCase, int32_t backwards,
                         const zRect* keepClear);
    virtual int32_t replaceAll(const std::string& findText, const std::string& replaceText, int32_t wholeWord,
                               int32_t matchCase, int32_t backwards);
    virtual void replaceSelection(const std::string& text);
    virtual void deleteSelection();
    virtual void goToTop();
    virtual void goToEnd();
    virtual void clearText();
    virtual void setFonts(zFont* textFont, zFont* keywordFont);

    // ---- the text
    cTextStream& text() { return text_; }
    const cTextStream& text() const { return text_; }
    // A line put in or taken out as it stands, with this editor's bookkeeping but without a
    // derived editor's rules (a program's block markers are taken as they come): for text that
    // is already well formed.
    int insertLineAsIs(int32_t line, const char* text, int32_t n) { return cTextEditor::insertLine(line, text, n); }
    void deleteLineAsIs(int32_t line) { cTextEditor::deleteLine(line); }

    // ---- pane handlers
    int32_t onSize(const zSizeEvt& e) override;
    int32_t onFocus(bool gained) override;
    int32_t onMouseDown(const zMouseEvt& e) override;
    int32_t onMouseMove(const zMouseEvt& e) override;
    int32_t onButtonUp(const zMouseEvt& e) override;
    int32_t onChar(const zKeyEvt& e) override;
    int32_t onPaint(zDisplay& display, const zRect& clipBox) override;
    int32_t onIdle() override;

    // ---- non-virtual operations
    void setCaret(int32_t row, int32_t column);
    void caretPosition(int32_t& row, int32_t& column) const { row = caretRow(); column = caretColumn_; }
    void goToLine(int32_t line, int32_t column);
    void goToRow(int32_t row);
    int32_t clearSelection();
    int32_t syncScrollRange();
    void repaintRow(int32_t windowRow);
    void repaintFromRow(int32_t windowRow);
    void setEditable(int32_t on);
    void setCaretEnabled(int32_t on);
    void setPaused(int32_t on) { paused_ = on; }
    // The locked pane's cursor (paused or locked), shown at once when asked, else only made
    // the pane's cursor.
    void setLockedCursor(int32_t now);
    void useTextCursor();
    void useArrowCursor();
    void selectAll();
    void deleteLineCommand();
    void blockCommand();
    void foldCommand();
    int32_t toggleFold(int32_t line, int32_t column);
    int32_t warn(const std::string& text);
    int32_t visibleRows() { return text_.lineCount() - fold_.hiddenTotal(); }

    // Undo steps and content.
    int32_t isModified() const { return ring_.isModified() ? 1 : 0; }
    void endUndoStep();
    void pushUndoStep(int32_t lineBefore, int32_t columnBefore, int32_t lineAfter, int32_t columnAfter);
    void amendUndoStep(int32_t lineBefore, int32_t columnBefore, int32_t lineAfter, int32_t columnAfter);
    void groupTypedChar(int32_t line, int32_t column, int32_t c);
    int32_t readContent(cFileStream& fs);
    int32_t writeContent(cFileStream& fs);

    // Search.
    int32_t searchText(const std::string& text, int32_t wholeWord, int32_t matchCase, int32_t backwards,
                       int32_t& line, int32_t& column);
    int32_t replaceAllStep();

    // Printing: rows of the text (or of the selection) under a header band.
    void preparePrint(int32_t selectionOnly, const std::string& title);
    void printBegin(cTextPrinter& printer);
    void printPage(cTextPrinter& printer);
    int32_t nextPage();

    // Movement (keys).
    void moveLeft(); void moveRight(); void moveUp(); void moveDown(); void moveHome(); void moveLineEnd();
    void moveWordLeft(); void moveWordRight(); void moveToTop(); void moveToEnd();
    void pageUp(); void pageDown(); void scrollLineUp(); void scrollLineDown();
    void scrollColumnLeft(); void scrollColumnRight();

    // ---- state read by owners and tests
    int32_t caretRow() const { return scroller_().topRow + caretWindowRow_; }
    int32_t caretColumn() const { return caretColumn_; }
    int32_t caretLine() const { return caretLine_; }
    int32_t caretWindowRow() const { return caretWindowRow_; }
    int32_t caretWindowColumn() const { return caretWindowColumn_; }
    bool hasSelection() const { return selStartCol_ != selEndCol_ || selStartLine_ != selEndLine_; }
    // start column, start line, end column, end line (real lines).
    void selection(int32_t& c1, int32_t& l1, int32_t& c2, int32_t& l2) const {
        c1 = selStartCol_, l1 = selStartLine_, c2 = selEndCol_, l2 = selEndLine_;
    }
    int32_t busy() const { return busy_; }
    zFont* textFont() const { return textFont_; }
    int32_t charWidth() const { return charWidth_; }
    int32_t lineHeight() const { return lineHeight_; }
    int32_t leftMargin() const { return leftMargin_; }
    int32_t topMargin() const { return topMargin_; }
    int32_t tabWidth() const { return tabWidth_; }
    int32_t runKind() const { return runKind_; }
    bool caretShown() const { return caretShown_ != 0; }
    bool replaceAllRunning() const { return replaceRunning_ != 0; }
    cFoldList& foldList() { return fold_; }
    cUndoRing& undoRing() { return ring_; }
    std::string lineString(int32_t line);
    void setColours(const zColor* text, const zColor* keyword, const zColor* comment, const zColor* background,
                    const zColor* selText, const zColor* selBackground);
    zColor colour(int32_t i) const { return colours_[i]; }

private:
    // First, so that it is built before and freed after everything else of the editor's.
    std::unique_ptr<cEditorText> ownText_;
    cEditorText& text_;

protected:
    // ---- the line store's reports and the edits the editor refines, reached through text();
    // a refinement reaches the store's own edit as text().cTextStream::x().
    int onLineTooLong() override;
    int onTooManyLines() override;
    int onOutOfMemory() override;
    void undoHistoryLost() override { ring_.forgetHistory(); }
    int canUndo() override;
    int canRedo() override;
    int32_t lineLength(int32_t line) override { return text_.cTextStream::lineLength(line); }
    int insertLine(int32_t line, const char* text, int32_t n) override;
    int insertLineAfter(int32_t line, const char* text, int32_t n) override {
        return text_.cTextStream::insertLineAfter(line, text, n);
    }
    void deleteLine(int32_t line) override;
    int deleteChars(int32_t line, int32_t column, int32_t n) override {
        return text_.cTextStream::deleteChars(line, column, n);
    }
    int joinLines(int32_t line, int32_t column, int32_t fromColumn) override {
        return text_.cTextStream::joinLines(line, column, fromColumn);
    }
    int undo() override;
    int redo() override;
    int read(cFileStream& fs) override { return text_.cTextStream::read(fs); }
    int write(cFileStream& fs) override { return text_.cTextStream::write(fs); }
    int importText(cFileStream& fs) override { return text_.cTextStream::importText(fs); }
    int exportText(cFileStream& fs) override { return text_.cTextStream::exportText(fs); }

    cPaneScroller& scroller_() const { return const_cast<cTextEditor*>(this)->scroller(); }
    void setSelectionVisible(int32_t c1, int32_t r1, int32_t c2, int32_t r2);
    void extendSelection(int32_t windowColumn, int32_t windowRow);
    void anchorAtCaret();
    void clampCell(int32_t& windowColumn, int32_t& windowRow);
    void placeCaretRelative(int32_t windowColumn, int32_t windowRow);
    void ensureCaretVisible();
    void beginMove();
    void endMove();
    void showCaret(bool on);
    void moveSystemCaret();
    void cellAt(int32_t x, int32_t y, int32_t& column, int32_t& row);
    int32_t wordActionAtCell(int32_t windowColumn, int32_t windowRow);
    int32_t autoScrollStep();
    void unfoldFor(int32_t line);
    void centreRow(int32_t row);
    void beep();
    void setRunKind(zDisplay& d, int32_t kind);
    void computeVisibleArea();
    int32_t undoOrRedo(bool undoing);
    bool openFoldsOffTheirBlocks();
    void keepFoldsOnTheirBlocks();

    int32_t status_ = 8192;
    // The stored content's flags: 1 the folds follow the lines, 2 changed since compiled.
    uint8_t contentFlags_ = 0;
    int32_t cursorId_ = 32513;
    int32_t insertMode_ = 1;
    int32_t paused_ = 0;
    int32_t mouseEnabled_ = 1;
    int32_t editable_ = 1;
    int32_t dragSelectEnabled_ = 1;
    int32_t marginCursorEnabled_ = 1;
    int32_t textInteraction_ = 1;
    int32_t caretEnabled_ = 1;
    int32_t caretShown_ = 0;
    int32_t selStartCol_ = 0, selStartLine_ = 0, selEndCol_ = 0, selEndLine_ = 0;
    int32_t lastWasDeletion_ = 0;
    int32_t busy_ = 0;
    int32_t lineHeight_ = 1, charWidth_ = 1;
    int32_t runKind_ = 0;
    int32_t caretWindowColumn_ = 0, caretWindowRow_ = 0, caretColumn_ = 0, caretLine_ = 0;
    zRect client_{};
    int32_t visFirstColumn_ = 0, visFirstRow_ = 0, visColumns_ = 0, visRows_ = 0;
    std::string blanks_;
    int32_t vSelStartCol_ = 0, vSelStartRow_ = 0, vSelEndCol_ = 0, vSelEndRow_ = 0;
    int32_t dragging_ = 0, extending_ = 0, caretAfterAnchor_ = 0, caretWasAfterAnchor_ = 0;
    int32_t autoScrolling_ = 0, autoHorz_ = 0, autoVert_ = 0;
    int32_t replaceRunning_ = 0;
    std::string findText_, replaceText_;
    int32_t wholeWord_ = 0, matchCase_ = 0, backwards_ = 0;
    int32_t matchLine_ = 0, matchColumn_ = 0, nextRepaintLine_ = 0, repaintStep_ = 1, runStartLine_ = 0,
            runStartColumn_ = 0;
    int32_t lineCountLimit_ = 0, lineLengthLimit_ = 0;
    int32_t fontGiven_ = 0;
    zFont* textFont_ = nullptr;
    zFont* keywordFont_ = nullptr;
    zColor colours_[6] = {};
    int32_t leftMargin_ = 0, topMargin_ = 0;
    double leftMarginColumns_ = -1.0, topMarginRows_ = -1.0;
    int32_t tabWidth_ = 4;
    cFoldList fold_{10};
    cUndoRing ring_;
    cTextPrintInfo print_;
};
