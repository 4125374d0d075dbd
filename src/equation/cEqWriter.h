// The working model of one equation: its text and runs, the group tree, the size tables, the
// spacing parameters, font selection and units, and the measuring and drawing of characters
// and of the whole equation on a display.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "equation/cEqGroup.h"
#include "equation/cEqSizeTables.h"
#include "equation/eqModel.h"
#include "equation/eqUnits.h"

class cDocInfo;
class cFontTable;
class zClipboard;
class zDisplay;
class zFont;
struct zTextMetrics;

// What a new equation starts with, from the editor's remembered options: font names (empty
// for the usual faces) and values below 0 (flags) or below 1 (sizes) for the built-in ones.
struct cEqNewDefaults {
    std::string standardFontName, greekFontName;
    int32_t lineSpacing = -1, uprightLength = -1, baseSize = -1, flags = -1;
};

// What the writer takes from the equation service: the font caches, the finished size
// tables and a display on the main window that scratch bitmaps are made compatible with.
class cEqServices {
public:
    // The editor's defaults for a new equation; false when there are none.
    virtual bool newDefaults(cEqNewDefaults&) { return false; }
    // The position of an installed face in the font-name list; -1 when not installed.
    virtual int faceNumber(const char*) { return -1; }
    // The name of an installed face by its number; empty when there is none.
    virtual std::string faceName(int) { return {}; }
    // Keeps the editor's defaults for new equations (-1 and empty names stand for the built-in
    // ones).
    virtual void saveDefaults(const cEqNewDefaults&) {}
    // The application's clipboard; null when there is none.
    virtual zClipboard* clipboard() { return nullptr; }
    virtual ~cEqServices() = default;
    // A font of an installed face (its position in the font-name list) at a pixel size with a
    // style byte; owned by the service; null when it cannot be had.
    virtual zFont* font(bool printer, int faceNumber, int pixelSize, uint8_t style) = 0;
    virtual cEqSizeTableCache* sizeTableCache() = 0;
    virtual zDisplay* screenDisplay() = 0;
};

// What the writer reads of the equation dialog and shows in it while it is being edited.
// Check states are 0 or 1, and -1 when undetermined (for italic: the automatic style).
class cEqDialogState {
public:
    virtual ~cEqDialogState() = default;
    virtual bool showSpaces() const = 0;
    // ---- Choices the commands read.
    virtual bool isTextMode() = 0;
    virtual bool greekKeyboard() = 0;
    // Face numbers in the installed-font list; -1 when none is chosen.
    virtual int fontValue() = 0;
    virtual int standardFontValue() = 0;
    virtual int greekFontValue() = 0;
    // Points; 0 when the field holds no number.
    virtual int sizeFieldValue() = 0;
    virtual int baseSizeFieldValue() = 0;
    virtual int italicValue() = 0;
    virtual int boldValue() = 0;
    virtual int underlineValue() = 0;
    // 0 left, 1 centre, 2 right, 3 at "=", 4 at ".".
    virtual int rowsAlignmentValue() = 0;
    virtual int arrayAlignmentValue() = 0;
    virtual int rowsValue() = 0;
    virtual int columnsValue() = 0;
    virtual int lineSpacingValue() = 0;
    virtual int nameLengthValue() = 0;
    virtual int shiftXValue() = 0;
    virtual int shiftYValue() = 0;
    // The Options page's two check boxes.
    virtual bool autoSpacingValue() = 0;
    virtual bool inheritBaseSizeValue() = 0;
    // ---- What the writer shows.
    virtual void showMode(bool text) = 0;
    virtual void showFont(int face) = 0;
    virtual void showSize(int points) = 0;
    virtual void showBaseSize(int points) = 0;
    virtual void showItalic(int state) = 0;
    virtual void showBold(int state) = 0;
    virtual void showUnderline(int state) = 0;
    virtual void showRowsAlignment(int index) = 0;
    virtual void showArraySize(int alignment, int rows, int columns) = 0;
    virtual void hideArraySize() = 0;
    virtual void showOptions() = 0;
    virtual void showShiftX(int value) = 0;
    virtual void showShiftY(int value) = 0;
    virtual void clearShiftX() = 0;
    virtual void clearShiftY() = 0;
    virtual void updateUndoButtons() = 0;
    virtual void updateSelectionButtons() = 0;
    // ---- Keyboard toggles of the format controls.
    virtual void toggleItalicState() = 0;
    virtual void toggleBoldState() = 0;
    virtual void toggleUnderlineState() = 0;
    virtual void toggleGreekState() = 0;
};

// One recorded change: a text insertion, removal or overwrite of both lines, or one of the
// writer's data operations (1 to 19) with its block.
struct cEqUndoOp {
    enum : uint8_t { textInsert = 100, textRemove = 101, textOverwrite = 102 };
    uint8_t kind = 0;
    int32_t pos = 0;
    std::vector<uint8_t> data;
};

// One undoable step: the caret before and after, whether the group structure changed, and
// the changes in the order they were made.
struct cEqUndoStep {
    int32_t before = 0, after = 0;
    int32_t structureChanged = 0;
    std::vector<cEqUndoOp> ops;
};

// One text position with every attribute the measuring and drawing need.
struct cEqCharRecord {
    int pos = 0;
    uint8_t kind = 0;
    uint8_t ch = 0;
    uint8_t style = 1;
    uint8_t textMode = 0;
    int16_t nudgeX = 0, nudgeY = 0;
    int16_t inkTop = 0, inkCentre = 0;
    int16_t size = 100;
    int16_t font = -1;
    uint8_t hats[4] = {};
    cEqGroup* group = nullptr;

    int hatCount() const {
        int n = 0;
        while (n < 4 && hats[n]) ++n;
        return n;
    }
};

// A run of positions drawn in one piece: its first position and its length.
struct cEqWord {
    int start = 0;
    int length = 0;
};

// Lengths in percent of the font size at the level where they are used.
struct cEqSpacing {
    int32_t opSpace = 24, smallSpace = 8, arrowSpace = 60, arrayColumnGap = 60, arrayRowGap = 20;
    int32_t fenceGap = 20, fenceExtra = 50, fractionGap = 10, fractionGap2 = 12, fractionGap3 = 10;
    int32_t fractionGap4 = 10, lineWeight = 5, limitGap = 6, limitGap2 = 4, barGap = 0, barGap2 = 6;
    int32_t barGap3 = 6, italicCorrection = 10, radicalShift = 66, superShift = -45, subShift = 25;
    int32_t scriptGap = 10 - 8, scriptGap2 = -8, hatGap = 14, barStroke = 12, minusPlusGap = 8;
    int32_t opLimitGap = 12, spaceWidth[4] = {6, 12, 25, 50}, tabWidth = 50;
};

class cEqWriter : public cEqModel {
public:
    // From the bytes of a stored tape, or a new equation when there are none. The document
    // and the services must outlive the writer.
    cEqWriter(const uint8_t* tape, uint32_t size, cEqServices& services, cDocInfo& doc);
    // The light form, to mark and remap fonts: the text, the runs and the options only; no
    // displays, fonts or group tree (so never valid for measuring or drawing).
    cEqWriter(const uint8_t* tape, uint32_t size, cDocInfo& doc);
    ~cEqWriter();
    cEqWriter(const cEqWriter&) = delete;
    cEqWriter& operator=(const cEqWriter&) = delete;

    bool isValid() const;

    // ---- Document entry points (zoom 1).
    // Lays out on the display; the extent includes the origin margin.
    bool measureOn(zDisplay& display, int& width, int& height, int& baseline);
    // Lays out and draws with the top-left near (x, y), background transparent.
    bool drawAt(zDisplay& display, int x, int y);
    // Measures on the screen at the document's device scale and on the document's output
    // device at its own resolution; answers the document's base size and whether the
    // equation inherits it.
    bool measureForDocument(int& deviceWidth, int& deviceHeight, int& deviceBaseline, int& screenWidth,
                            int& screenHeight, int& screenBaseline, int& baseSizeOut, int& inheritOut);
    // Measured on the screen for the document's drawing display at the document's scale: the
    // root box's size and baseline, origin 0.
    bool measureBox(int& width, int& height, int& baseline);
    // As measureBox, then drawn centred in the drawing display's extent, background transparent.
    bool drawCentred(int x, int y);
    // For the dialog: measuring and drawing go to the display, resolution from its caps.
    void attachDialog(cEqDialogState* dialog, zDisplay* display);

    void layout();
    void draw();

    // ---- Fonts.
    void forgetFont() { curFace = -1, curSize = -1, curStyle = 255; }
    void selectFont(int level, int fontIndex, int sizePercent, uint8_t style);
    // Answers whether the font is italic.
    bool selectCharFont(int level, const cEqCharRecord& r);
    static uint8_t styleByte(uint8_t styleBits);
    const zTextMetrics& metrics() const;
    int advance(uint8_t glyph) const;
    int extent(const uint8_t* text, int count) const;

    // Marks the standard and Greek fonts' entries and every font the runs name as used, so
    // the document keeps them when it saves its font table.
    void markUsedFonts();
    // Points every font of the runs whose entry is bound to another installed face in the new
    // table at the new entry of its old face (-1 when there is none).
    void remapFonts(const cFontTable& newTable, const cFontTable& oldTable);
    int standardFontFace() const;
    int greekFontFace() const;

    // ---- Units.
    cEqScale scale() const { return {pixelsPerMmY, baseSize, zoom}; }
    int toPixels(int level, int percent) const { return eqToPixels(scale(), level, percent); }
    int basePixels(int percent) const { return eqBasePixels(scale(), percent); }
    int percentToPoints(int level, int percent) const { return eqPercentToPoints(scale(), level, percent); }
    int pointsToPercent(int level, int points) const { return eqPointsToPercent(scale(), level, points); }
    // Scroll units of the pane and the root box in them.
    int rowUnit() const { return basePixels(100); }
    int columnUnit() const { return basePixels(100); }
    int rowCount() const;
    int columnCount() const;
    int opSpacePixels(int level) const { return eqOpSpacePixels(scale(), level, spacing.opSpace); }
    int axisHeight(int level) const { return sizeTables.axisHeight(level); }
    void glyphInk(int glyph, int level, cEqRect& out) const { sizeTables.glyphInk(glyph, level, out); }
    bool isUprightWord(const cEqWord& w) const;

    // ---- Size tables and glyph ink.
    // Answers whether glyphs were rendered (false when the service's record served).
    bool buildSizeTables();
    // Ink of one glyph drawn at (0, 0) in the measuring display's font, within the box.
    void measureGlyphInk(uint8_t glyph, int width, int height, cEqRect& out, int divisor);
    void measureGlyphTop(uint8_t glyph, int& top, int& centre);

    // ---- Text records.
    void peekCharRecord(cEqCharRecord& r) const;
    void readCharRecord(cEqCharRecord& r) { peekCharRecord(r), ++caret; }
    bool continuesRun(const cEqCharRecord& r, const cEqCharRecord& runStart) const;

    // ---- Characters.
    uint8_t updateWordStyle(cEqCharRecord& r, const cEqWord& w);
    void addItalicCorrection(int level, const cEqCharRecord& r, int& x);
    void fitHats(int level, cEqCharRecord& r, cEqRect& box);
    void measureTab(int level, int boxLeft, int x, cEqCharRecord& r, cEqRect& box);
    void drawTab(int baseline, int boxLeft, int& x);
    void measureSpace(int level, int x, cEqCharRecord& r, cEqRect& box);
    void drawSpace(int level, int baseline, int& x, cEqCharRecord& r);
    void measureRun(int level, int x, const cEqWord& w, cEqCharRecord& r, cEqRect& box);
    void drawRun(int level, int baseline, int& x, const cEqWord& w, cEqCharRecord& r);
    void measureChar(int level, int x, cEqCharRecord& r, cEqRect& box);
    void drawChar(int level, int baseline, int& x, cEqCharRecord& r);
    void measureSymbol(int level, int x, cEqCharRecord& r, cEqRect& box);
    void drawSymbol(int level, int baseline, int& x, cEqCharRecord& r);
    void drawComposed(int level, int baseline, int x, int top, cEqCharRecord& r);
    void drawHats(int level, cEqCharRecord& r, int x, int top);
    void measureTemplate(cEqGroup* g, int level, int x, cEqCharRecord& r, cEqRect& box);
    void drawTemplate(cEqGroup* g, int level, int baseline, cEqCharRecord& r);
    static uint8_t composedBaseGlyph(uint8_t code);

    // ---- Text editing: attribute positions come first, then the bytes, then the groups
    // after the position shift; removal runs backwards.
    bool insertDefaultAttrs(int pos, int n);
    // n positions taking the font, size, style and text mode of the position before.
    bool insertAttrPositions(int pos, int n);
    bool removeAttrPositions(int pos, int n);
    // An opener takes the font, size, style and text mode of its first character.
    bool copyAttrsFromNext(int pos);
    // One math-mode character at the caret, of the kind's default font (-1) or the given one;
    // the caret moves past it.
    bool insertCharacter(uint8_t ch, uint8_t kind, int font, bool automaticItalic);
    bool insertOther(uint8_t ch);
    bool insertLetter(uint8_t ch) { return insertCharacter(ch, eqKind::letter, -1, true); }
    bool insertGreek(uint8_t ch, bool automaticItalic) { return insertCharacter(ch, eqKind::greek, -1, automaticItalic); }
    bool insertSymbol(uint8_t ch) { return insertCharacter(ch, eqKind::op, -1, false); }
    bool insertTab(uint8_t ch) { return insertCharacter(ch, eqKind::tab, -1, false); }
    // Codes 1 to 4 are the fixed spaces; 5 is a tab.
    bool insertSpace(uint8_t code);
    // Deletes n positions at the caret with their attributes.
    bool deleteChars(int n);
    // Stacked accents of the character before the caret; a fifth replaces the fourth.
    bool addHat(uint8_t kind);
    bool removeHat();
    // Sets data byte i of the template whose character is at pos.
    bool setTemplateByte(int pos, int i, uint8_t value);
    // The parameter byte of the template whose character is at pos.
    bool setTemplateParameter(int pos, uint8_t value);
    bool insertSpecial(uint8_t ch, int font, bool automaticItalic);
    bool insertTextChar(uint8_t ch);
    bool greekMode() const { return dialog && dialog->greekKeyboard(); }
    bool textMode() const { return dialog && dialog->isTextMode(); }

    // ---- Text positions: both lines, recorded, groups at or after the place shifted.
    bool insertText(int pos, const uint8_t* ch, const uint8_t* kind, int n);
    bool removeText(int pos, int n);
    // Bytes, then attribute positions, then the groups.
    bool removePositions(int pos, int n);

    // ---- Groups, templates and rows.
    // A template at the caret: its group, character, data bytes and boxes (boxCount 0: the
    // template's own count). The caret ends in the main box, or after a template without boxes.
    bool insertTemplate(int id, uint8_t parameter, int boxCount, int n, const uint8_t* dataBytes);
    bool insertSuperscript() { return insertTemplate(8, 1, 0, 0, nullptr); }
    bool insertSubscript() { return insertTemplate(8, 2, 0, 0, nullptr); }
    bool newRow();
    bool deleteForward();
    bool deleteBackward();
    bool deleteSelection();

    // ---- Caret and selection.
    cEqGroup* groupAtCaret() const;
    cEqGroup* mainBox(const cEqGroup* g) const;
    int templateId(const cEqGroup* g) const;
    bool entersLastBox(const cEqGroup* g) const;
    bool movesVertically(const cEqGroup* g) const;
    // Caret and current box together.
    void placeCaret(cEqGroup* box, int pos);
    bool moveLeft(bool extending);
    bool moveRight(bool extending);
    bool moveUp() { return moveVertically(true); }
    bool moveDown() { return moveVertically(false); }
    bool moveHome(bool inBox);
    bool moveEnd(bool inBox);
    bool moveFirst(bool extending);
    bool moveLast(bool extending);
    bool hitTest(int x, int y);
    bool hitTestInBox(int x, int y);
    void caretRect(int& x, int& top, int& height, int& baseline);
    bool hasSelection() const { return selStart != selEnd; }
    void selectionRange(int& start, int& end) const;
    cEqRect selectionRect() const;
    void updateSelectionX();
    void anchorSelection();
    cEqRect extendSelection();
    void clearSelection() { selStart = selEnd = selStartX = selEndX = 0; }
    bool selectBox();
    void selectAll();

    // ---- Clipboard: the private record and a metafile picture of the selection.
    static uint32_t equationClipboardFormat();
    bool clipboardHasEquation() const;
    bool copy();
    bool paste();
    // The record of positions from to to - 1: n, kinds, characters, the ten range forms.
    void writeClipRecord(cTape& tape, int from, int to) const;

    // ---- Undo and redo.
    static constexpr int undoSteps = 31;
    void beginStep(int code);
    void endStep();
    bool canUndo() const;
    bool canRedo() const;
    bool undo();
    bool redo();
    // Puts a data operation k with its block into the open step.
    void recordDataOp(int k, int pos, const cTape& block);
    void undoDataOp(int k, int pos, const uint8_t* data, int length);
    void redoDataOp(int k, int pos, const uint8_t* data, int length);
    int undoCount() const { return undoCurrent; }
    // The saved mark: the point of the ring at which the equation counts as unmodified (-1 once
    // it cannot be reached again).
    bool atSavedMark() const { return savedMark == undoCurrent; }
    void setSavedMark() { savedMark = undoCurrent; }
    // Sets n positions of a run from pos to a value, recorded as operation k (5 to 9).
    bool setRunRecorded(cRunLen<short>& run, int k, int pos, int n, int16_t value);
    bool setRunRecorded(cRunLen<char>& run, int k, int pos, int n, uint8_t value);
    bool applyStyleBits(int pos, int n, uint8_t keepMask, uint8_t setBits);
    static constexpr int charAttrSize = 14;
    void writeCharAttrs(cTape& tape, int pos) const;
    bool insertCharAttrs(cTape& tape, int pos);
    void writeRangeAttrs(cTape& tape, int from, int to) const;
    int rangeAttrSize(int from, int to) const;
    bool insertRangeAttrs(cTape& tape, int pos, bool trim);

    // ---- Format and options.
    bool applyFont();
    bool applySize();
    bool applyItalic();
    bool applyBold();
    bool applyUnderline();
    bool toggleItalic();
    bool toggleBold();
    bool toggleUnderline();
    void toggleGreek();
    bool applyNudgeX() { return applyNudge(false); }
    bool applyNudgeY() { return applyNudge(true); }
    bool applyNudge(bool vertical);
    bool applyRowsAlignment();
    bool applyArrayAlignment();
    bool applyArraySize();
    bool applyBaseSize();
    bool applyFontsAndSpacing();
    bool applyAutoSpacing();
    bool applyInheritBaseSize();
    bool zoomIn();
    bool zoomOut();
    void showFormat(bool onlyIfSameMode);

    // ---- Drawing helpers: solid strokes in the text colour.
    void line(int x0, int y0, int x1, int y1, int width);
    void fill(int left, int top, int right, int bottom);
    void glyphAt(int x, int y, uint8_t glyph);
    bool onScreen() const;
    bool showsSpaces() const;

    cEqGroupList groups;
    bool haveGroups = false;
    cEqServices* services;
    cDocInfo* doc;
    zDisplay* measureDisplay = nullptr;
    zDisplay* drawDisplay = nullptr;
    zDisplay* screenDisplay = nullptr;
    cEqDialogState* dialog = nullptr;
    cEqSizeTables sizeTables;
    cEqSpacing spacing;
    int32_t originX = 0, originY = 0;
    int16_t curFace = -1, curSize = -1;
    uint8_t curStyle = 255;
    int caret = 0;
    int32_t caretX = 0;
    double pixelsPerMmX = 0, pixelsPerMmY = 0;
    int lastItalic = 0;
    int remeasure = 0;
    int recording = 0;
    int32_t selStart = 0, selEnd = 0, selStartX = 0, selEndX = 0;
    int16_t docBaseSize = 12;
    // The open undo step (stepStart -1: none) and the ring of closed steps, oldest first;
    // undoCurrent steps of it are done, the rest can be redone.
    int32_t stepStart = -1, stepLast = -1, stepCode = 0, structureChanged = 0;
    std::vector<cEqUndoOp> openOps;
    std::vector<cEqUndoStep> undoRing;
    int undoCurrent = 0;
    int savedMark = 0;

private:
    bool moveVertically(bool up);
    // Undoes the changes recorded in the open step from mark on and rebuilds the tree: a
    // command that failed part way leaves nothing half made.
    bool rollBack(size_t mark, int caretBefore);
    bool finishStructure(size_t mark, int caretBefore);
    void record(uint8_t kind, int pos, std::vector<uint8_t>&& data);
    void replay(const cEqUndoOp& op, bool undoing);
    void afterReplay(int caretPos, bool rebuild);
    int faceToFontIndex(int face);
    bool removeCells(int from, int to);
    bool insertCells(int pos, int count);
    void optionChanged(bool baseSize);
    // Reads an option operation's block and sets the old or the new value; false for another k.
    bool optionValue(int k, cTape& block, bool undoing);
    void setOption(int k, int value);
    // Sets the attribute position at for a new character of math or text mode.
    bool newCharAttrs(int at, int font, bool automaticItalic, bool text);
    bool insertChar(uint8_t ch, uint8_t kind, int font, bool automaticItalic, bool text);
    bool setHat(int pos, int slot, uint8_t kind);
    bool overwriteByte(int pos, uint8_t value);
    enum { defStandardFont = 1, defGreekFont = 2, defLineSpacing = 4, defUpright = 8, defBaseSize = 16, defFlags = 32 };
    // Keeps the named options as the editor's defaults for new equations.
    void storeDefaults(int which);
    bool applyStyle(uint8_t keepMask, uint8_t setBits);
    // Sets bit of the option flags and its mirror, recorded as operation k.
    bool applyOptionFlag(int bit, int k, bool value, int32_t& mirror);
    void setResolution(const zDisplay& d);
    void setDocumentResolution();
    void prepare(zDisplay& measure, zDisplay& drawOn);
    bool measureWith(zDisplay& measure, zDisplay& drawOn, int x, int y);
    void applyDefaults();
    void cacheInk(cEqCharRecord& r, uint8_t glyph, int inkTop, int inkCentre);
    void measureOneInk(uint8_t glyph, int divisor, cEqRect& ink);
    void measureCharacter(int level, int x, cEqCharRecord& r, cEqRect& box, bool symbol);
    void drawCharacter(int level, int baseline, int& x, cEqCharRecord& r, bool symbol);
    void spaceMark(int x0, int x1, int baseline);
};
