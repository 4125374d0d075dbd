// The program editor: a text editor over a program text (whose lines carry block-marker prefixes
// kept consistent through every edit, and whose stored form is the compact one), with block
// commands at the caret, folds, the compiler's character source, keyword colouring and help,
// breakpoints and line markers. In plain-text mode (the input-file editor) all of that is off
// and it serves the input statements' reader instead.
#pragma once
#include <cstdint>
#include <string>

#include "compiler/lineCharSource.h"
#include "editor/cBreakList.h"
#include "editor/cProgEditorLinks.h"
#include "editor/cProgramText.h"
#include "editor/cTextEditor.h"
#include "platform/cString.h"
#include "progfile/moduleText.h"
#include "values/numeric/inputReader.h"

class cEditorOptions;
class cProc;
class cExFunction;
class cModule;
class zClipboard;

class cProgEditor : public cTextEditor,
                   public cLineCharSource,
                   public cInputLines,
                   public cModuleText,
                   private cProgramTextView {
public:
    // Program editors hold at most as many lines as the compact form and the 16-bit line
    // instructions can count.
    static constexpr int32_t programLineLimit = cProgramText::lineLimit;

    // options: fonts, colours and undo depth (null: the editor's defaults).
    cProgEditor(zWindow* parent, zSizer* sizer, int32_t lineCountLimit, int32_t lineLengthLimit, int32_t plainText,
                cEditorOptions* options = nullptr, const char* helpPath = nullptr);
    ~cProgEditor() override;

    int32_t plainText() const { return plainText_; }
    // The program text it shows: the lines and their rules, the same as text().
    cProgramText& programText() { return *program_; }

    // ---- links set by the owners
    void setErrorList(cEditorErrorList* list) { errorList_ = list; }
    void setCompiledCode(cProc* code) { compiled_ = code; }
    void setHost(cProgEditorHost* host) { host_ = host; }
    cProc* compiledCode() const { return compiled_; }
    static void setGlyphStrip(cGlyphStrip* strip);
    static void setClipboard(zClipboard* clipboard);

    // ---- the module whose text it holds
    bool changedSinceCompile() override { return undoRing().needsCompiling(); }
    bool changedSinceSave() override { return isModified() != 0; }
    bool writeText(cFileStream& s) override { return writeContent(s) != 0; }
    void useCompiledCode(cProc* code) override { setCompiledCode(code); }
    // The editor a program window gave a module: every module text there is a program editor.
    static cProgEditor* of(cModuleText* text) { return static_cast<cProgEditor*>(text); }

    // ---- display and options
    void applyEditorColors();
    void applyEditorOptions();
    void computeGlyphCells();
    int32_t glyphCell(int32_t i) const { return glyphCells_[i]; }

    // ---- overrides of the text editor
    // Program editors and documents share the application-wide mode the status bar shows.
    int32_t insertMode() override;
    void setInsertMode(int32_t mode) override;
    int32_t onPaint(zDisplay& display, const zRect& clipBox) override;
    void wordAction(int32_t line, int32_t column) override;
    void marginClicked() override { toggleBreakpoint(); }
    void showStatus() override;
    int32_t prefixLength(int32_t line) override;
    void blockRange(int32_t& line, int32_t& column, int32_t& hidden) override;
    void drawControlChars(zDisplay& d, const char* text, int32_t count, zPoint& pos, int32_t kind,
                          int32_t hidden) override;
    void drawLineEnd(zDisplay& d, zPoint pos) override;
    void skipControlChars(const char*& text, int32_t& count, int32_t& x, int32_t y, int32_t charWidth,
                          int32_t lineHeight, int32_t hidden, zDisplay& printer) override;
    void selectedColumns(int32_t line, int32_t& from, int32_t& to) override;
    void paintLine(zDisplay& d, int32_t line, int32_t firstColumn, int32_t columns, zPoint& pos) override;
    void lineInserted(int32_t line) override;
    void lineDeleted(int32_t line) override;
    void lineRestored(int32_t line) override;
    int32_t isCommentToggle(const char* text, int32_t left) override;
    int32_t isLineCommentStart(const char* text, int32_t left) override;
    int32_t isStringStart(const char* text, int32_t left) override;
    int32_t keywordLength(const char* text, int32_t column, int32_t length) override;
    void setSelectionRange(int32_t c1, int32_t l1, int32_t c2, int32_t l2) override;
    void deleteSelectionText() override;
    int32_t splitLineAt(int32_t& row, int32_t& column) override;
    int32_t putChar(int32_t& row, int32_t& column, int32_t c) override;
    int32_t insertBlock(int32_t& line, int32_t& column) override;

    // ---- blocks
    void findCurrentBlock(int32_t column, int32_t line);
    int32_t currentBlockLevel() const { return blockLevel_; }
    int32_t currentBlockFirst() const { return blockFirst_; }
    int32_t currentBlockLast() const { return blockLast_; }
    bool wrapSelectionInBlock(int32_t& line, int32_t& column);
    void toggleCommentAtCaret();

    // ---- compiler character source
    void resetSource() override;
    int32_t realToVisible(int32_t line) const override { return const_cast<cFoldList&>(fold_).realToVisible(line); }

    // ---- input-file reader (plain-text mode)
    void inputRewind() { reader_.inputRewind(); }
    void inputSeek(int32_t line, int32_t column) { reader_.inputSeek(line, column); }
    void inputNextLine() { reader_.inputNextLine(); }
    void inputSkipBlanks(int32_t acrossLines) { reader_.inputSkipBlanks(acrossLines); }
    bool inputSeekNumber() { return reader_.inputSeekNumber(); }
    bool inputSeekDigit() { return reader_.inputSeekDigit(); }
    void inputReadLine(cString& text) { reader_.inputReadLine(text); }
    void inputReadNumber(double* value) { reader_.inputReadNumber(value); }
    void inputReadWord(cString& text) { reader_.inputReadWord(text); }
    void inputReadChar(char* c) { reader_.inputReadChar(c); }
    cInputReader& inputReader() { return reader_; }
    int32_t lineCount() const override { return text().lineCount(); }
    const char* lineText(int32_t line, int32_t* length) const override;

    // ---- keywords
    int32_t matchKeyword(const char* text, int32_t available) const;

    // ---- breakpoints and line markers
    bool toggleBreakpoint();
    bool resolveBreakpoints();
    void clearBreakpoints();
    cBreakList& breakpoints() { return breaks_; }
    void setExecLine(int32_t line, int32_t moveCaret);
    void setFrameLine(int32_t line, int32_t moveCaret);
    void showExecLine();
    void setErrorLine(int32_t line);
    int32_t execLine() const { return execLine_; }
    int32_t frameLine() const { return frameLine_; }
    int32_t errorLine() const { return errorLine_; }
    int32_t execEmphasised() const { return execEmphasis_; }

    // ---- clipboard
    bool canPaste();
    void copy();
    void cut();
    void paste();
    virtual void pasteStateChanged() {}

    // ---- help and inspection
    void keywordHelp(int32_t line, int32_t column);
    bool helpAtCaret();
    void inspectWord(int32_t line, int32_t column);
    void inspectAtCaret();
    cExFunction* functionAtLine(int32_t line);
    const cString& helpPath() const { return helpPath_; }

protected:
    // ---- what the view adds to the text's edits (the marker rules are the text's own)
    int32_t lineLength(int32_t line) override;
    int importText(cFileStream& fs) override;
    int exportText(cFileStream& fs) override;

private:
    // ---- the program text's questions to its view
    bool foldedAt(int32_t line) override { return fold_.contains(line); }
    bool foldHeadAt(int32_t line) override { return fold_.hiddenCount(line) != 0; }
    void toggleCommentAsStep(int32_t, int32_t) override { toggleCommentAtCaret(); }
    void tellRefused(const std::string& reason) override { warn(reason); }
    void blocksChanged() override { invalidate(true); }

    int32_t storedLength(int32_t line) { return program_->storedLength(line); }
    uint8_t byteAt(int32_t line, int32_t column) { return program_->byteAt(line, column); }
    std::string prefixOf(int32_t line, int32_t length = -1) { return program_->prefixOf(line, length); }
    bool setMarkerByte(int32_t line, int32_t column, uint8_t code) {
        return program_->setMarkerByte(line, column, code);
    }
    int32_t sourceLineCount() override { return text().lineCount(); }
    const unsigned char* sourceLine(int32_t line, int32_t& length) override;
    void repaintLineRow(int32_t line);
    cModule* compiledOwner() const;
    bool setMarker(int32_t& marker, int32_t line, int32_t moveCaret, bool force);

    cProgramText* program_ = nullptr;
    int32_t blockLevel_ = 0;
    int32_t blockFirst_ = 0;
    int32_t blockLast_ = 0;
    int32_t glyphCells_[7] = {};
    int32_t execLine_ = -1, frameLine_ = -1, errorLine_ = -1;
    int32_t plainText_ = 0;
    int32_t execEmphasis_ = 0;
    cBreakList breaks_;
    cEditorErrorList* errorList_ = nullptr;
    cProc* compiled_ = nullptr;
    cProgEditorHost* host_ = nullptr;
    cEditorOptions* options_ = nullptr;
    cString helpPath_;
    cInputReader reader_;
    static zClipboard* clipboard_;
};
