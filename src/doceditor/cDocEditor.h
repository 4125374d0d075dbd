// The document pane: a pane over the document's laid-out store. It builds the document's
// screen context at construction, keeps the scroll units, the text area below the ruler band,
// the busy state and the status line, turns the layout's window effects into invalidations of
// its own window, and takes characters and keys. What later parts of the editor do (typing,
// navigation keys, the command queue) are virtuals that derived panes implement.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "docmodel/docUndoRecords.h"
#include "doceditor/cDocLayout.h"
#include "doceditor/cDocRuler.h"
#include "doceditor/cFieldsInfo.h"
#include "doceditor/cSelInfo.h"
#include "doceditor/cTypingFormat.h"
#include "doceditor/docCommandQueue.h"
#include "doceditor/docLinePainter.h"
#include "doceditor/walkSpeller.h"
#include "docdialogs/cCharMapDlg.h"
#include "pane/cPane.h"
#include "objects/cObjectList.h"
#include "objects/objectEdit.h"
#include "util/text/cUndoRing.h"

class cDocBar;
class cDocumentOptions;
struct cCharFormatChoice;
struct cCharFormatState;
struct cPageFormat;
class cStyleTable;
struct cParaView;
class cExModule;
struct cCharFormatChoice;
struct cPageFormat;
class cStyleTable;
class cFileStream;
class cRtfSpill;
class cTape;
class cProgStatusBar;
class zClipboard;
struct zClipImage;
struct zMetafilePict;
class zDisplay;
struct zEvt;
struct zKeyEvt;
struct zMouseEvt;
struct zSizeEvt;

// Construction status bits.
enum : int32_t {
    docStatusConstructing = 4096,
    docStatusBadMetrics = 1,   // the screen's pixels per inch give a scroll unit below 1
    docStatusNoRulerOrPage = 2,
};

// System cursor ids the pane keeps as its state.
enum : int32_t {
    cursorArrow = 32512, cursorIBeam = 32513, cursorWait = 32514, cursorCross = 32515, cursorSizeNwse = 32642,
    cursorSizeNesw = 32643, cursorSizeWe = 32644, cursorSizeNs = 32645, cursorAppStarting = 32650
};

class cObject;
class cProc;
class cVar;

// The frame of an object being resized by one of its handles (2 top, 3 right, 4 bottom, 6 and 8
// right near the top or bottom corner, 10 top-right, 12 bottom-right) to the point (x, y):
// corners keep the starting proportions, no edge passes the minimum size, the top stays at or
// below yMin. A starting size without width or height keeps the frame's proportions alone.
void resizeObjectFrame(int32_t handle, int32_t x, int32_t y, zRect& frame, zSize start, zSize minimum,
                       int32_t yMin);

// Page keys, arrows, Insert, Delete, F11 and F12.
int32_t isDocNavKey(int32_t key);

// The find and replace state of one editor: what Find and Replace All look for and where the
// current match and a running Replace All stand.
struct cReplaceInfo {
    std::string pattern, replacement;
    int32_t wholeWord = 0, matchCase = 0, up = 0;
    int32_t startParagraph = 0, matchParagraph = 0, lastReplacedParagraph = 0;
    int32_t startPosition = 0, matchStart = 0, matchEnd = 0, afterPosition = 0;
};

// The stops of one spell check, newest last, the 100 most recent kept; and where the scanner
// stands.
struct cSpellRing {
    enum : int32_t { size = 100 };
    struct entry {
        int32_t paragraph = 0, offset = 0;
        uint8_t replaced = 0;
    };
    entry entries[size];
    int32_t current = 0, oldest = 0;
    int32_t scanParagraph = 0, scanOffset = 0, wordEnd = 0, resumeOffset = 0, wordLength = 0;
    int32_t changesMade = 0;
    char word[52] = {};  // the word handed to the speller

    void reset();
    bool notEmpty() const { return current != oldest; }
    void push();
    void stepBack();
    int32_t currentParagraph() const { return notEmpty() ? entries[current].paragraph : -1; }
    int32_t currentOffset() const { return notEmpty() ? entries[current].offset : -1; }
    int32_t currentReplaced() const { return entries[current].replaced; }
};

class cDocEditor : public cPane, public cDocWindow, public cObjectEditLog, public cCharMapTarget {
    // The document this pane shows; it outlives the pane's other members.
    cDocLayout doc_;

public:
    // screen: the display whose metrics the document is laid out for; null takes the pane's.
    cDocEditor(zWindow* parent, zSizer* sizer, const cDocumentOptions& options, zDisplay* screen = nullptr);
    ~cDocEditor() override;

    int32_t constructionStatus() const { return constructionStatus_; }
    int32_t status() const { return constructionStatus_; }
    cDocLayout& doc() { return doc_; }
    const cDocLayout& doc() const { return doc_; }

    // --- The status line and the application's bars ----------------------------------------
    static void setStatusBar(cProgStatusBar* bar);
    // The Draft: style 0 in font 3 at 10 points.
    void makeDraft();
    void makePlainDocument() { isPlainDocument_ = 1; }
    bool isDraft() const { return isDraft_ != 0; }
    bool isPlainDocument() const { return isPlainDocument_ != 0; }
    void updateStatusText();

    // The option colours changed (a system colour change): colours 0 to 2 follow them.
    void applySystemColors(const cDocumentOptions& options);

    // --- Ruler and text area --------------------------------------------------------------------
    void showRuler(int32_t on) override;
    int32_t textTop() const { return textTop_; }
    int32_t textLeft() const { return textLeft_; }
    cDocRuler* ruler() const { return ruler_.get(); }
    // The band's part of a paint; true when the paint ends there (a drag's result was queued
    // or nothing below the band needs painting).
    bool paintRuler(zDisplay& display, const zRect& clipBox);
    // Presses above the text area and the moves and release of a ruler drag; 0 when not the ruler's.
    int32_t rulerMouse(const zMouseEvt& e, int32_t phase);
    cEditLine* paragraphAt(int32_t para) { return doc().paragraphLine(para); }

    // --- Scrolling ------------------------------------------------------------------------------
    bool syncVertOrigin();
    bool syncHorzOrigin(bool refreshRuler);
    bool syncScrollOrigin();
    int32_t pageAtY(double y) const;
    int32_t vertUnit() const { return vertUnit_; }
    int32_t baseVertUnit() const { return baseVertUnit_; }
    int32_t horzUnit() const { return horzUnit_; }

    // --- The caret ------------------------------------------------------------------------------
    void locateSection(int32_t paragraph, int32_t& inHeader, int32_t& inFooter, int32_t& page);
    // Puts the caret at a paragraph offset; 0 when the paragraph is missing or lies in a
    // header or footer while the margins are hidden.
    int32_t placeCaret(int32_t paragraph, int32_t offset);
    // The caret record an offset of a paragraph would give, without moving the caret; 0 when
    // the paragraph is missing.
    int32_t computeCaretPlace(int32_t paragraph, int32_t offset, cParaPosInfo& rec);
    void caretClipBand(int32_t& top, int32_t& bottom);
    int32_t caretHeight() const;
    void showCaret();
    void destroyCaret() override;
    bool caretShown() const { return caretShown_; }
    // The caret's record and the header or footer it stands in (both 0: the main text).
    const cParaPosInfo& caret() const { return caretRecord_; }
    int32_t caretInHeader() const { return caretInHeader_; }
    int32_t caretInFooter() const { return caretInFooter_; }
    // The caret's paragraph and offset alone, its place not computed: for a caret whose
    // document changed while its layout waits.
    void markCaretAt(int32_t paragraph, int32_t offset) {
        caretRecord_.paragraph = paragraph;
        caretRecord_.offset = offset;
    }
    // A caret record taken as it stands (what computeCaretPlace gave, or one a test stages),
    // and the area the caret stands in, neither checked against the layout.
    void takeCaretRecord(const cParaPosInfo& record) { caretRecord_ = record; }
    void markCaretSection(int32_t inHeader, int32_t inFooter) {
        caretInHeader_ = inHeader;
        caretInFooter_ = inFooter;
    }
    int32_t caretTop() const { return caretTop_; }

    // --- Redraw requests from the caret ------------------------------------------------------
    void requestRedrawFromCaret(int32_t newParagraph, int32_t newOffset, int32_t endParagraph);
    void setRedrawOriginY(int32_t inHeader, int32_t inFooter, double y);
    void redrawStartPrevLine(int32_t inHeader, int32_t inFooter, double y, int32_t paragraph);
    void redrawStartAboveTiedLines(int32_t position);

    // --- Busy state -----------------------------------------------------------------------------
    void endBusy();
    bool busy() const { return busy_ != 0; }
    // The system cursor id the pane shows.
    int32_t paneCursorId() const { return paneCursorId_; }

    // --- Events ----------------------------------------------------------------------------------
    int32_t onSize(const zSizeEvt& e) override;
    int32_t onFocus(bool gained) override;
    int32_t onMouseDown(const zMouseEvt& e) override;
    int32_t onMouseMove(const zMouseEvt& e) override;
    int32_t onMouseUp(const zMouseEvt& e);
    int32_t onButtonUp(const zMouseEvt& e) override { return onMouseUp(e); }
    int32_t onChar(const zKeyEvt& e) override;
    int32_t onKeyDown(const zKeyEvt& e) override;
    int32_t onPaint(zDisplay& display, const zRect& clipBox) override;

    // --- What later parts of the editor carry out --------------------------------------------
    void cancelZoomRectangle();
    // Typing, pressing and commands are refused: read-only, a mouse action running, or busy.
    bool inputRefused() const;
    // Refusal of typed characters: as inputRefused, but a busy state with queued work takes them.
    bool typingRefused() const;


    // --- Typing, deletion, typing format state, keys and Redo -----------------------------------

    int32_t insertTextRun(cEditLine* line, int32_t& index, int32_t& position, cCharAttr here, const uint8_t* text,
                          int32_t n, const cCharAttr& run, cCharAttr after, const cStyleAttr* base);
    virtual int32_t insertTextAtCaret(const uint8_t* text, int32_t n);
    void placeCaretFromOffset();
    void keepFieldTyping();
    virtual int32_t typeChar(int32_t code);
    int32_t deleteTextRun(int32_t index, int32_t position, int32_t count, const cCharAttr& here,
                          const cCharAttr& after);
    // Text behind the position that had the attributes following, where inForce now hold,
    // gets the codes that keep its look.
    void keepFollowingLook(int32_t index, int32_t position, const cCharAttr& following, const cCharAttr& inForce);
    virtual int32_t deleteChar(int32_t key);
    void deleteSelection();
    // The selection's end as a place in the text: a paragraph mark it takes in becomes the next
    // paragraph's start; the section's last paragraph keeps its mark.
    cSelPosition selectionEndInText();
    // The Delete command, and collapsing the selection onto the caret (1 when there was one).
    virtual void deleteSelectionCommand();
    int32_t clearSelection() override;
    // The caret as a selection end.
    cSelPosition selPosFromCaret() const;
    // Work waits: a pass started or running, or commands queued, while the runner is registered.
    bool deferredWorkPending() const { return hasPendingWork(); }

    void getTypingCharAttrs(cCharAttr& attrs) const;
    void setTypingAttrs(const cCharAttr& attrs);
    void pushTypingAttrsToBar();
    void pushParaStateToBar();
    void refreshFormatState(int32_t keepCharAttrs);
    void refreshFullFormatState() { refreshFormatState(0); }
    void refreshParaFormatState();
    void collectSelectionAttrs();
    void syncRulerToCaret();
    void selectObjectAtCaret();
    void computeObjectFrame();
    void activateSelectedObject();
    void deselectObject() override;
    void shiftObjectFrame();
    // The application's format bar, when the pane has one.
    virtual cDocBar* formatBar() const { return nullptr; }

    virtual int32_t handleNavKey(int32_t key, int32_t modifiers);

    virtual bool objectSelected() const { return selectedObject_ != nullptr; }
    // The selected object and its index in the object list (-1 none), its frame in client
    // pixels, and whether a mouse resize of it runs.
    cObject* selectedObject() const { return selectedObject_; }
    int32_t selectedObjectIndex() const { return selectedObjectIndex_; }
    const zRect& objectFrame() const { return objectFrame_; }
    // What repaints the selected object: its frame is measured from the caret's place, and the
    // painter may put an object of a centred or right-aligned line a pixel beside it.
    zRect objectFrameArea() const {
        return {objectFrame_.left - 1, objectFrame_.top, objectFrame_.right + 1, objectFrame_.bottom};
    }
    int32_t resizingObject() const { return resizingObject_; }
    // Holds an object as the selected one without selecting it: the object, the caret and the
    // window are left alone. The frame, when given, counts from the present scroll position;
    // null holds none.
    void markObjectSelected(cObject* object, int32_t index) {
        selectedObject_ = object;
        selectedObjectIndex_ = index;
    }
    void markObjectSelected(cObject* object, int32_t index, const zRect& frame);

    // The typing font the Symbol font replaced.
    int32_t fontBeforeSymbol() const { return fontBeforeSymbol_; }

    // --- The typing format state as the Format dialogs, the bar and the Character Map take it --
    // What the Character dialog opens with: the typing state (negative where mixed), its colour
    // as RGB and the document's offsets.
    void typingCharFormatState(cCharFormatState& state);
    int32_t typingStyleIndex() const { return typingStyle_; }
    int32_t typingSystemFont() const { return typingFontNumber_; }
    int32_t typingSymbolFont() const { return typing_.symbol; }
    const cTypingFormat& typingFormat() const { return typing_; }
    // Takes a typing format as it stands, values out of range included; setTypingAttrs takes
    // the attributes at a place in the text.
    void setTypingFormat(const cTypingFormat& format) { typing_ = format; }
    int32_t charMapFontNumber() const override { return typingFontNumber_; }
    zWindow* charMapWindow() override { return this; }
    void charMapApplyFont(int32_t fontNumber) override { setFontFromCombo(fontNumber); }
    void charMapTypeChar(uint8_t ch) override { typeChar(ch); }
    void charMapKey(const zKeyEvt& e) override { onChar(e); }
    void charMapQueueFocusBack() override { queueDocCommand(docCmdFocus); }

    // --- Document files --------------------------------------------------------------------
    // Told after a save form wrote the whole document: the edit history marks itself saved.
    void markSaved() override;
    bool busyOrQueued() override { return busy() || commandsQueued(); }
    void caretToParagraph(int32_t paragraph) override { markCaretAt(paragraph, 0); }

    // --- Format commands, numbered items, object edits -----------------------------------------
    // Paragraph attributes of the caret paragraph or of every selected paragraph; 1 when any
    // paragraph changed. Leave masks use the paragraph mixed-mask bits.
    int32_t setParaStyle(int32_t style);
    int32_t setParaAlignment(int32_t align);
    int32_t setParaIndentsAndTabs(int32_t para, const cParaAttr& r, uint16_t leave);
    int32_t applyIndentsAndTabs(const cParaAttr& r, uint16_t leave);
    int32_t setParaSpacing(int32_t para, const cParaAttr& r, uint16_t leave);
    int32_t applySpacing(const cParaAttr& r, uint16_t leave);
    int32_t setParaKeepFlags(int32_t para, const cParaAttr& r, uint16_t leave);
    int32_t applyKeepFlags(const cParaAttr& r, uint16_t leave);
    // One undo step each (deferred commands 6 and 7).
    virtual void applyStyle(int32_t style);
    virtual void applyAlignment(int32_t align);
    // The typing attributes and, with a selection, its summary; each adds its change bit to mask.
    virtual void setFont(int32_t fontNumber, uint16_t& mask);
    virtual void setFontSize(int32_t points, uint16_t& mask);
    void setTextColor(int32_t paletteIndex, uint8_t r, uint8_t g, uint8_t b, uint16_t& mask);
    virtual void setBold(int32_t on, uint16_t& mask);
    virtual void setItalic(int32_t on, uint16_t& mask);
    virtual void setUnderline(int32_t on, uint16_t& mask);
    virtual void setSymbolFont(int32_t on, uint16_t& mask);
    virtual void setSuperscript(int32_t on, uint16_t& mask);
    virtual void setSubscript(int32_t on, uint16_t& mask);
    // Applies the mask now, or while busy merges it into the queued command 8.
    virtual void commitCharFormat(uint16_t mask);
    virtual void applyCharAttrs(int32_t mask);
    // Page and view.
    int32_t setHorizontalMargins(double left, double right);
    virtual void applyRulerChanges(int32_t paragraphFlag);
    // What a ruler drag left: the paragraph record with its leave mask and the page margins.
    virtual bool rulerDraggedState(cParaAttr& para, uint16_t& leave, double& left, double& right);
    virtual void refreshPrinterPage();
    virtual void setShowSpecialChars(int32_t on);
    virtual void setWholePageView(int32_t on, int32_t log);
    virtual void setShowMargins(int32_t on, int32_t log);
    // What the Format dialogs chose, applied as one undo step.
    virtual void applyCharacterFormat(const cCharFormatChoice& choice);
    virtual void applyParagraphFormat(const cParaAttr& r, uint16_t leave);
    virtual void applyPageFormat(const cPageFormat& page);
    virtual void applyStyleDefinitions(const cStyleTable& chosen);
    // The selected object edits itself through its dialog.
    virtual void editSelectedObject();
    // Numbered items: the scan of a range, renumbering walks (deferred commands 25, 26), a
    // field's number text, and the full update that turns pending marks into "_".
    int32_t updateDocObjects();
    void mergeObjectFontsAndColors();
    virtual void scheduleRenumberAfterRemoval();
    void scheduleRenumberAfterInsertion();
    virtual void renumberAfterRemoval();
    virtual void renumberAfterInsertion();
    int32_t setItemNumberText(int32_t para, int32_t start, int32_t end, int32_t number);
    void startObjectUpdate();
    // The ends of a mouse resize and of a drag inside the selected object; deferred command 27.
    virtual void finishObjectResize(const zRect& frame);
    // A resize of the selected object dragged to frame (client pixels) ends.
    void resizeSelectedObjectTo(const zRect& frame);
    virtual void finishObjectContentDrag(const zRect& rect);
    virtual void placeCaretAtEditedObject();

    // The paragraph whose object edit waits for the deferred command; -1 none.
    int32_t pendingParagraph() const { return pendingParagraph_; }

    // --- Selection, edit steps, undo and redo ---------------------------------------------------
    // Whether the caret lies in a non-empty selection, both ends included.
    int32_t caretInSelection() const;
    // Edit steps of the history, kept in step with the undo log's groups; keepScroll records
    // no scroll position, so undo does not scroll back.
    void recordEditStep(int32_t beforePara, int32_t beforeOffset, int32_t afterPara, int32_t afterOffset,
                        int32_t keepScroll);
    void amendEditStep(int32_t beforePara, int32_t beforeOffset, int32_t afterPara, int32_t afterOffset,
                       int32_t keepScroll);
    void closeUndoStep();
    // Closes the open step when an edit at (para, offset) with this key cannot continue it.
    void breakStepIfNeeded(int32_t para, int32_t offset, int32_t key);
    // Keeps the pending redraw request as the open step's snapshot; endBefore is the last
    // paragraph the edit's range covered before the edit.
    void recordRedrawSnapshot(int32_t endBefore);
    cRedrawSnapshot snapshotOfRequest(int32_t endBefore) const;
    void logRedrawSnapshot(int32_t endBefore) { logRedrawSnapshotRecord(doc(), snapshotOfRequest(endBefore)); }
    void logRedrawSnapshotNoRange() { logRedrawSnapshot(0); }
    // The Undo and Redo commands and deferred commands 32 and 33 (flag 0): 1 when a step was
    // taken back or done again; with the caret away from the step, they first only move it.
    int32_t undo(int32_t flag);
    int32_t redo(int32_t flag);
    int canUndo();
    int canRedo();
    // One document record handed back by the line store's undo and redo put back: its old value
    // (undo) or its new one (redo).
    void applyDocRecord(int32_t op, int32_t line, const uint8_t* data, int32_t length, bool redo) override;
    void applyRelayoutFlags(int32_t first, int32_t second);
    void undoHistoryLost() override;
    // The caret and scroll positions of the steps, kept in step with the undo log's groups.
    const cUndoRing& history() const { return editHistory_; }
    // Forgets every step and the saved mark: the text as it is counts as saved.
    void resetEditHistory();
    // The history keeps this many steps from now on and starts empty.
    void keepUndoSteps(int32_t steps) { editHistory_.setWrapIndex(steps); }
    // Called after every change of the edit history; the document updates its bars there.
    virtual void editHistoryChanged() {}
    // The redraw request the open step keeps; kind 0: none pending.
    const cRedrawSnapshot& stepSnapshot() const { return stepSnapshot_; }
    // The open step keeps no redraw request: its Undo and Redo queue no relayout of their own.
    void forgetStepSnapshot() { stepSnapshot_ = cRedrawSnapshot(); }

    // --- Changes of embedded objects in the undo log --------------------------------------------
    // An object's edit or zoom that changed its content: the open step is closed and both states
    // go into the log as one record; the caller ends the step. objectChangesLogged counts these
    // records, so the caller can tell whether its edit wrote one.
    void recordObjectChange(int32_t index, cTape&& oldState, cTape&& newState) override;
    int32_t objectChangesLogged() const { return objectChangesLogged_; }

    // --- Find and replace ----------------------------------------------------------------------
    // Searches from (paragraph, start) through the paragraphs in stream order, codes invisible
    // and a field's number only whole; 1 with the match in paragraph, start and end (exclusive),
    // 0 with the outputs at the search start and end = start.
    int32_t findText(const std::string& pattern, int32_t wholeWord, int32_t matchCase, int32_t up,
                     int32_t& paragraph, int32_t& start, int32_t& end);
    // Finds from the caret and selects the match, caret at its far side; rect (screen pixels):
    // a dialog the selection is scrolled clear of.
    int32_t findNext(const std::string& pattern, int32_t wholeWord, int32_t matchCase, int32_t up,
                     const zRect* rect);
    // The current match becomes the replacement; 0 (nothing changed) for a field number
    // replaced by anything but one to four digits.
    int32_t replaceMatch();
    // Replace: replaceMatch with the warning for a refused field number.
    void replaceFound(const std::string& replacement);
    // Replace All: 1 when a first match exists; the replacements run one per idle round.
    int32_t startReplaceAll(const std::string& pattern, const std::string& replacement, int32_t wholeWord,
                            int32_t matchCase, int32_t up);
    void replaceAllStep();
    // Scrolls until the selection is not hidden under a dialog (screen pixels).
    void scrollSelectionClearOf(const zRect& dialog);

    // --- The spell walk --------------------------------------------------------------------------
    // The walk asks speller about each word; the speller stays until dropSpeller.
    void beginSpellCheck(cWalkSpeller* speller);
    void endSpellCheck();
    void dropSpeller() { walkSpeller_ = nullptr; }
    // The walk takes its next word from the text, not from the word it stopped at.
    void forgetSpelledWord() { spellRing_.word[0] = 0; }
    // The walk from the caret; single word stops after the first word. The speller's result.
    int32_t checkSpelling(int32_t singleWord);
    void replaceMisspelledWord();
    void undoSpellStep();
    // Scrolls the stopped word clear of the speller's dialog.
    void keepWordVisible();
    int32_t scanNextWord();
    void spellBackToWordStart();
    const cSpellRing& spellRing() const { return spellRing_; }

    // --- Program output into the Draft ----------------------------------------------------------
    // Caret to the end of the text, undo recording off; acts only when output is not on already.
    void beginProgramOutput();
    // A print statement's text at the caret: a new paragraph at every line feed, form feed and
    // carriage return as page and line breaks, a tab as a tab code, other control bytes blank.
    void appendProgramText(const char* text, int32_t length);
    // A graph or table statement: an anchor and a line feed, or the statement's message.
    void insertGraphFromProgram(cVar* const* y, cVar* const* x, cVar* const* errors, cVar* const* legends,
                                int32_t count);
    void insertTableFromProgram(cVar* const* values, cVar* const* titles, int32_t count);
    // Caret back where output began, recording on; acts only while output is on.
    void endProgramOutput();
    // Seven empty sections, no objects, no history.
    void clearDocument();

    // --- Insert commands -------------------------------------------------------------------------
    // The Insert menu. Each beeps and changes nothing when the document is read-only, a mouse
    // action or the busy state runs, or deferred work is pending; objects and captions also
    // beep inside a field's number text.
    virtual void showViewerMenu();
    virtual void insertVariableViewer();
    virtual void insertTableViewer();
    virtual void insertGraphViewer();
    virtual void insertImageViewer();
    virtual void insertFigureNumber();
    virtual void insertTableNumber();
    virtual void insertReferenceNumber();
    virtual void insertEquationNumber();
    virtual void insertFigureCaption();
    virtual void insertTableCaption();
    virtual void insertReferenceCaption();
    virtual void insertPageNumber();
    virtual void insertDate();
    // equation 1: a numbered equation; 0: an expression.
    virtual void insertEquation(int32_t equation);
    virtual void insertPicture();
    // The field's bytes at the caret, the caret back inside the new field.
    void insertNumberField(uint8_t code);
    // The numbered-item bytes on the tape, ". " added, as one undo step with the paragraph's
    // change to the style; the items after it renumbered.
    void insertCaption(cTape& tape, int32_t style);
    // An object already made, anchored at the caret as one undo step: 1 when it went in. On 0
    // the object list does not hold it (nor any record of it) and the caller still owns it.
    int32_t insertObjectAtCaret(cObject* object);
    // The selected object gets its frame and the text area: a picture sequence starts playing.
    void passFrameToSelectedObject();

    // --- Services for the program window ---------------------------------------------------------
    void bindObjectsToVariables();
    void refreshLinkedObjects();
    void checkLiveObjects(bool redraw);
    void clearObjectVarMarks();
    // Rereads the printer page now when idle, otherwise queues it once.
    void refreshPrinterMetrics();
    void applySystemColors();
    void applyAppSettings(const cDocumentOptions& options);
    // The run context of the program: the linked holder's compiled module, or none.
    virtual cExModule* programModule();
    // The program whose compiled module the document's objects bind to; none unbinds them.
    void setProgramLink(cProc* program) { programLink_ = program; }
    cProc* programLink() const { return programLink_; }
    // While raised the idle runner only finishes the layout and replays queued commands.
    int32_t refreshingObjects() const { return refreshingObjects_; }
    void raiseRefreshingObjects() { refreshingObjects_ = 1; }
    // Where the caret stood when program output began.
    int32_t savedCaretParagraph() const { return savedCaretParagraph_; }


    // --- The clipboard: Cut, Copy, Paste and Paste Special ----------------------------------------
    // The application's clipboard object, shared by every document; none refuses the commands.
    static void setClipboard(zClipboard* clipboard);
    static zClipboard* clipboard();
    // The clipboard holds a form Paste takes: our private format, text, a metafile or a bitmap.
    static bool clipboardHasDocumentData();
    // The number of the private "Cavorin-Document" format.
    static uint32_t documentClipboardFormat();
    virtual void cut();
    virtual void copy();
    // format: -1 the best form, 0 private, 1 text, 2 metafile, 3 bitmap.
    virtual void paste(int32_t format);
    virtual void pasteSpecial();
    // Deferred command 29 too.
    virtual void pasteFromClipboard(int32_t format);
    // Empties the clipboard and offers the range in the private format and, without a selected
    // object, as text; 0 when it is too large or memory runs out.
    int32_t writeClipboardDocument(int32_t startParagraph, int32_t startOffset, int32_t endParagraph,
                                   int32_t endOffset);
    // The selected object as a metafile and its cached bitmap, added to the clipboard; true when
    // anything was offered.
    bool copyObjectPictures(cObject* object);
    // The clipboard got data Paste can take: the document enables its Paste button.
    virtual void pasteStateChanged() {}
    // The private block and plain text put at the caret, as one undo step with what follows.
    void pastePrivateData(const uint8_t* data, uint32_t n);
    void pastePlainText(const char* text);
    // A pasted metafile or bitmap as a new picture at the caret.
    void pastePicture(const zMetafilePict* metafile, const zClipImage* image);
    void copyOrCut(bool cutting);
    // The character attributes in force at a paragraph position.
    cCharAttr selectionAttrsAt(int32_t paragraph, int32_t offset);
    // The object scan over a range in one of its modes.
    int32_t scanObjectsInRange(int32_t startParagraph, int32_t startOffset, int32_t endParagraph, int32_t endOffset,
                               int32_t remapping, int32_t collecting);
    // The last object scan: its range and mode and the pasted data's fonts, colours and objects.
    const cScanInfo& objectScan() const { return scan_; }
    // A font the pasted data names; mergeObjectFontsAndColors matches it against the document's.
    void notePastedFont(const cString& name) { scan_.fonts.findOrAdd(name, -1); }
    // This document's data is on the clipboard, the last Cut moved objects there, and the next
    // full update of fields and objects is skipped (a paste's own scan did its work).
    int32_t ownData() const { return ownData_; }
    int32_t cutFlag() const { return cutFlag_; }
    int32_t skipNextUpdate() const { return skipNextUpdate_; }
    // What a copy or cut of this document leaves: its own data, with cut the moved objects, and
    // with skipUpdate the full update skipped once.
    void markClipboardWritten(int32_t cut, int32_t skipUpdate) {
        ownData_ = 1;
        cutFlag_ = cut;
        skipNextUpdate_ = skipUpdate;
    }

    // --- cDocLayout's window effects ----------------------------------------------------------
    zRect getTextAreaRect() override;
    zRect getClientTextRect() override;
    void invalidateRect(const zRect& r) override;
    void invalidateErase(const zRect& r) override;
    void invalidateBand(const zRect& r) override;
    void invalidateAll() override;
    void invalidateTextArea() override;
    // Live objects changed: only the objects draw again over the kept pixels, unless a
    // selection or a selected object would be inverted twice, when the text area repaints.
    void invalidateTextAreaDirect();
    void updateWindowNow() override;
    void scrollStrip(const zRect& strip, int32_t dy) override;
    void updateScrollRange() override;
    void updateHorzScrollRange() override;
    void scrollHorzTo(int32_t position) override;
    void scrollVertTo(int32_t position) override;
    int32_t vertScrollPosition() override;
    void beginBusy() override;
    // Only the pane with the focus writes the shared status line and format bar.
    bool isActivePane() override { return paneHasFocus(); }
    void setStatusText(const char* text) override;
    void showDocMessage(const char* text) override;
    void invalidateRuler() override;
    // After a scale change the objects measure their texts again; after a paper-width or
    // margin change the placed ones take their new sizes.
    void remeasureObjects() override { doc().objects().remeasureAll(); }
    void updateObjectSizes() override { doc().objects().updateSizes(); }

    // --- State -------------------------------------------------------------------------------
    // Edit mode: off while a program runs, the pane is read-only.
    int32_t editable() const { return editable_; }
    // A drag selection scrolls the text by itself; a drag runs inside the selected object.
    int32_t dragAutoScroll() const { return dragAutoScroll_; }
    int32_t draggingInObject() const { return draggingInObject_; }

    // --- Deferred commands, the idle runner and the command gate ----------------------------
    void queueDocCommand(int32_t code, int32_t first = 0, int32_t second = 0) override;
    // Puts a command at the head of the queue, so that it is replayed next.
    virtual void prependDocCommand(int32_t code, int32_t first = 0, int32_t second = 0);
    // ORs bits into the first argument of the last queued command when it has the code.
    virtual bool mergeIntoLastQueued(int32_t code, int32_t bits) { return commandQueue_.mergeIntoLast(code, bits) != 0; }
    virtual int32_t docCommandQueued(int32_t code) { return commandQueue_.containsCode(code); }
    const cDocOpQ& commandQueue() const { return commandQueue_; }
    // Drops the head command unreplayed.
    void dropFirstQueuedCommand() {
        int32_t code = 0, first = 0, second = 0;
        commandQueue_.takeFirst(code, first, second);
    }
    void setIdleProcessing(int32_t on) override;
    // One idle round: one pass step or one queued command; off the idle list when idle.
    int32_t runIdle();
    int32_t headMayRunDuringPass();
    // Takes the head command and carries it out; 0 when the queue is empty.
    int32_t runQueuedDocCommands();
    // A typed character or a deletion code (8 back, 14 forward) waits for the pending work.
    virtual int32_t queueTypedChar(int32_t code);
    // Backspace and Delete: deleted at once, or queued while deferred work is pending.
    int32_t deleteCharIfIdle(int32_t key);
    int32_t deleteCharUnlessBusy(int32_t key);
    virtual bool commandsQueued() const { return !commandQueue_.empty(); }
    // On the idle list with a pass started or running or a command waiting.
    bool hasPendingWork() const;
    // 1 when a dialog or whole-document command may run; else it beeps.
    int32_t notBusyOrBeep();
    void setEditMode(int32_t on);
    void setActiveCursor();
    void setInactiveCursor();
    void setStyleFromBar(int32_t style);
    void setAlignmentFromBar(int32_t alignment);
    void setFontFromCombo(int32_t fontNumber);
    void setSizeFromBar(int32_t points);
    void setBoldFromBar(int32_t on);
    void setItalicFromBar(int32_t on);
    void setUnderlineFromBar(int32_t on);
    void setSymbolFromBar(int32_t on);
    void setSuperscriptFromBar(int32_t on);
    void setSubscriptFromBar(int32_t on);
    void setTabKindFromBar(int32_t kind);
    void viewSpecialChars(int32_t on);
    void viewWholePage(int32_t on);
    // View > Margins (the name viewMargins is the flag's).
    void viewMarginsCommand(int32_t on);
    void setInchUnits(int32_t on);
    int32_t isTextEmpty();
    int32_t isModified() const { return editHistory_.isModified() ? 1 : 0; }
    // Shows the pane's cursor; the program-running id shows the locked cursor.
    void showPaneCursor();
    int32_t formatCharacter();
    int32_t formatParagraph();
    int32_t formatPage();
    int32_t formatStyle();
    int32_t defineStyles();
    // What the Paragraph dialog starts from: the caret paragraph's attributes resolved against
    // its style, none mixed; with a selection its summary and paragraph mixed mask.
    virtual void rulerParagraphState(cParaAttr& record, uint16_t& mixed);
    int32_t undoCommand(int32_t flag);
    int32_t redoCommand(int32_t flag);
    // The update of fields and objects from the start: a removal walk that only turns "-" marks
    // into "_".
    void restartObjectUpdate();
    // Typed characters waiting for the pending work.
    const cCharOpQ& charQueue() const { return charQueue_; }
    // runIdle is on the application's idle list.
    int32_t idleProcessing() const { return idleProcessing_; }

    // Carried out by other parts of the editor
    // The paragraphs the overtaking test of some commands looks at.
    virtual int32_t selectionEndParagraph() { return caretRecord_.paragraph; }
    int32_t findMatchParagraph() { return replaceInfo_.matchParagraph; }
    virtual int32_t editedObjectParagraph() { return caretRecord_.paragraph; }
    // --- Caret places, moves, the selection and the mouse's text side ------------------------
    // A drag's vertical auto-scroll step and whether a step waits.
    int32_t autoScrollV() const { return autoScrollV_; }
    int32_t autoScrollPending() const { return autoScrollPending_; }

    void computeCaretPlace(int32_t page, int32_t paragraph, int32_t line, int32_t offset, int32_t keptAtLineEnd,
                           int32_t inHeader, int32_t inFooter, cParaPosInfo& rec);
    void recomputeCaretPlace();
    void keepAreaCaretOnAPage();
    void refreshCaret() override;
    // The caret to the character nearest a document point; moveCaretToPoint also refreshes
    // what follows the caret, and refuses points a running pass has not laid out.
    void caretFromPoint(double x, double y);
    void moveCaretToPoint(double x, double y) override;
    void moveCaretToPixel(int32_t x, int32_t y);
    virtual void afterCaretMove(bool sameSpot = false);
    void afterCaretRefresh();
    void afterHorizontalMove();
    double caretCentreX() const;
    double caretLineY() const;
    // The band the caret's line lies in on its page: header, footer or the main text's area.
    void caretBand(double& top, double& bottom) const;
    void scrollCaretIntoView() override { scrollCaretIntoView(getClientTextRect()); }
    bool scrollCaretIntoView(const zRect& rect);
    int32_t caretParagraph() override { return caretRecord_.paragraph; }
    int32_t caretPage() override { return caretRecord_.page; }
    // The caret's pixel x, top and height as shown (before clipping to its band).
    void caretPixels(int32_t& x, int32_t& top, int32_t& height) const;

    void caretToLineStart();
    void caretToLineEnd();
    void caretLineUp(int32_t stayInSection);
    void caretLineDown(int32_t stayInSection);
    void caretLeftChar(bool scroll);
    void caretLeftWord(bool scroll);
    void caretRightChar(bool scroll);
    void caretRightWord(bool scroll);
    void moveLeftChar();
    void moveLeftWord();
    void moveRightChar();
    void moveRightWord();
    void homeKey();
    void endKey();
    void upKey();
    void downKey();
    void leftKey(bool byWord);
    void rightKey(bool byWord);
    void pageUpKey();
    void pageDownKey();
    void moveToDocStart() override;
    void moveToDocEnd() override;
    void beginMove();
    void endMove();
    // The next move extends the selection, as one with Shift held does; endMove ends that.
    void extendSelectionByNextMove() { shiftSelecting_ = 1; }
    int32_t shiftSelecting() const { return shiftSelecting_; }

    virtual bool hasSelection() const { return !selection_.empty(); }
    // The selection: its ends, the area it lies in and the format summary of what it covers.
    const cSelInfo& selectionInfo() const { return selection_; }
    // The selection's ends as paragraphs and offsets alone, anchor first, their places not
    // computed and nothing repainted.
    void markSelectionEnds(int32_t anchorParagraph, int32_t anchorOffset, int32_t movingParagraph,
                           int32_t movingOffset) {
        selection_.anchor.paragraph = anchorParagraph, selection_.anchor.offset = anchorOffset;
        selection_.moving.paragraph = movingParagraph, selection_.moving.offset = movingOffset;
    }
    // A selection record taken as it stands (ends with their attributes, a summary), unchecked.
    void takeSelection(const cSelInfo& selection) { selection_ = selection; }
    void anchorSelectionAtCaret() override;
    void computeSelectionEnd() override;
    void updateSelectionToCaret() override;
    void redrawSelectionStretch(const cSelPosition& a, const cSelPosition& b);
    void computePositionGeometry(cSelPosition& rec);
    void refreshSelectionMarks() override;
    void layoutPassEnded() override;
    void makePositionRelative(cSelPosition& rec, int32_t inHeader);
    void autoScrollStep();
    // The Field popup menu at a client point, or at the owner's client origin.
    void showFieldMenu(const zPoint* point);
    void selectWordAtCaret();
    // Selects from the caret to another offset of its paragraph and keeps the new end in view.
    void selectToOffset(int32_t offset);
    // A press the pane accepts: clicks, drags and shift-clicks in the text.
    virtual int32_t mousePress(const zMouseEvt& e);
    virtual int32_t mouseRelease(const zMouseEvt& e);
    void dragSelectionTo(const zMouseEvt& e);

    void requestRedrawSelection(int32_t endParagraph, int32_t endOffset);
    void requestRedrawAndMoveCaret(int32_t newParagraph, int32_t newOffset, int32_t endParagraph);
    void requestRedrawSelectedParagraphs(uint8_t kind);
    void requestRedrawParagraphs(int32_t first, int32_t last);
    void invalidateDocRect(double left, double top, double right, double bottom);
    void invalidateParagraph(int32_t paragraph) override;
    void invalidateParagraphIn(int32_t paragraph, int32_t inHeader, int32_t inFooter, int32_t page);
    // The header (inFooter 0) or footer variant that starts at a page, repainted on every
    // visible page that shows it; band: rows of its area relative to the area's top, all zeros
    // the whole area.
    void repaintSectionAreas(int32_t inFooter, int32_t page, const zRect& band = {});
    void repaintAllHeaders();
    void repaintAllFooters();
    void repaintRelaidSection() override;

    // Carried out by other parts of the editor
    // Told when the selection or the selected object changed.
    virtual void selectionChanged() {}

private:
    // Helpers of the moves and the selection.
    void finishHorizontalMove(bool left, bool scroll, const cParaPosInfo& before);
    void stepInParagraph(bool left, bool byWord, bool scroll);
    void keyMove(void (cDocEditor::*move)());
    void caretLineUpKey();
    void jumpCaretIntoView();
    // The word test of a request from a position: where the first word of the position's line
    // ends, or -1 when an edit there cannot pull that word back onto the line above.
    static int32_t requestWordEnd(const cParaView& view, int32_t line, int32_t lineStart, int32_t offset,
                                  int32_t keptAtLineEnd);
    void caretLineDownKey();
    void scrollPageKeeping(bool up);
    void pageUpKeyMove();
    void pageDownKeyMove();
    void docStartMove();
    void docEndMove();
    // A selection end at a caret place; fillPosition adds the style's format at a paragraph's start.
    static cSelPosition positionOf(const cParaPosInfo& from);
    void fillPosition(cSelPosition& rec, const cParaPosInfo& from);
    cSelInfo selection_;  // its ends, the area it lies in and the summary of what it covers
    zPoint lastDragPoint_{};  // where a drag selection's pointer was last seen
    int32_t dragging_ = 0;     // a press began the mouse selection (Select All raises the flag alone)
    int32_t shiftSelecting_ = 0;  // Shift held for the running move

    void construct(const cDocumentOptions& options, zDisplay* screen);
    int32_t handleCursor(int32_t x, int32_t y);
    int32_t objectPress(const zMouseEvt& e);
    void drawRubberBand(const zRect& frame);
    void drawZoomRectangle();
    bool splitParagraphForOutput(int32_t para, int32_t pos);
    bool insertOutputParagraphAfter(int32_t para, const char* bytes, int32_t n);
    void prepareOutputRequest(int32_t para, int32_t pos);
    void finishOutputInsertion(int32_t para, int32_t pos);
    void insertViewerFromProgram(cObject* viewer, const char* failure);
    void forgetHistoryForOutput();
    // Record 37: the step's redraw request rebuilt over the range before or after the edit.
    void restoreRedrawRequest(const uint8_t* data, bool redo);
    int32_t undoOrRedo(int32_t flag, bool undoing);
    // A caret separated from the next step's place by attribute codes alone stands at that place.
    void takeStepPlaceAcrossCodes(int32_t para, int32_t& offset, bool undoing);

    int32_t constructionStatus_ = docStatusConstructing;
    int32_t vertUnit_ = 1, baseVertUnit_ = 1, horzUnit_ = 1;
    int32_t textTop_ = 1, textLeft_ = 0;
    int32_t busy_ = 0;
    // Ctrl+Enter and Ctrl+Shift+Space act on key-down; the character that follows is theirs.
    int32_t swallowChar_ = -1;
    bool caretShown_ = false, caretInField_ = false;
    bool caretOutOfView_ = false;  // hidden only because it stands outside the text area
    int32_t caretKind_ = 0, shownHeight_ = 0, caretX_ = 0, caretTop_ = 0, caretHeight_ = 0;
    // Where the caret stands, and in which header or footer.
    cParaPosInfo caretRecord_;
    int32_t caretInHeader_ = 0, caretInFooter_ = 0;
    std::unique_ptr<zDisplay> ownScreen_;
    std::unique_ptr<cDocRuler> ruler_;
    int32_t replaying_ = 0;  // a queued command runs: its guarded edits act at once
    void commandNotQueued(int32_t code);

    // The kind of document and the edit mode.
    int32_t isDraft_ = 0, isPlainDocument_ = 0;
    int32_t editable_ = 1;
    int32_t paneCursorId_ = cursorIBeam;
    // The typing style, system font and alignment (-1 where a selection mixes values), and the
    // font the Symbol font replaced.
    int32_t typingStyle_ = -1, typingFontNumber_ = -1, typingAlignment_ = -1;
    cTypingFormat typing_;
    int32_t fontBeforeSymbol_ = -1;
    // Where typing into a field's number text left the caret.
    int32_t fieldTypingParagraph_ = -1, fieldTypingOffset_ = -1;
    uint8_t fieldTypingCode_ = 0;
    cRedrawSnapshot stepSnapshot_;
    cUndoRing editHistory_;
    cDocOpQ commandQueue_;
    int32_t lastStepWasDeletion_ = 0;
    int32_t objectChangesLogged_ = 0;
    // The idle runner: typed characters waiting, on the idle list, the refreshing flag.
    cCharOpQ charQueue_;
    int32_t idleProcessing_ = 0;
    int32_t refreshingObjects_ = 0;
    int32_t pendingParagraph_ = -1;
    // Where the caret stood when program output began.
    int32_t savedCaretParagraph_ = 0, savedCaretOffset_ = 0;
    // Find and replace, and the spell walk with the speller it asks.
    cReplaceInfo replaceInfo_;
    cSpellRing spellRing_;
    cWalkSpeller* walkSpeller_ = nullptr;
    // The clipboard's change count after this document last wrote to it; the own-data and cut
    // flags hold only while the count is unchanged.
    uint32_t clipboardStamp_ = 0;
    // The object scan of a range and the flags the full update of fields and objects reads.
    cScanInfo scan_;
    int32_t skipNextUpdate_ = 0, ownData_ = 0;
    int32_t cutFlag_ = 0;  // the last Cut moved objects to the clipboard
    // Set by the program window; its compiled module is what viewers bind to.
    cProc* programLink_ = nullptr;

    // The mouse actions on the selected object: a resize by a handle, a zoom rectangle, and
    // where its frame was computed.
    int32_t resizeHandle_ = 0;
    zRect resizeFrame_{};
    zSize startSize_{}, minimumSize_{};
    zRect zoomPlot_{};
    zPoint zoomStart_{}, zoomCorner_{};
    double objectFrameX_ = 0, objectFrameBottom_ = 0;
    // The selected object, its frame in client pixels, the scroller when the frame was computed,
    // and a mouse resize of it running.
    cObject* selectedObject_ = nullptr;
    int32_t selectedObjectIndex_ = -1;
    zRect objectFrame_{};
    int32_t objectFrameRow_ = 0, objectFrameColumn_ = 0;
    int32_t resizingObject_ = 0;

    // The screen paint: the pane erases its own background, erase the background around runs,
    // and the direct-repaint flag.
    int32_t selfErase_ = 1;
    int32_t eraseBackground_ = 0, directRepaint_ = 0;
    // 0 a full paint; 1 both ends after the anchor, 3 both before it, 2 the end crossed it: only
    // the difference between the old and the new selection is inverted.
    int32_t selectionPaintMode_ = 0;
    // While a selection stretch alone repaints: 1 main text, 2 a header, 3 a footer.
    int32_t partialRepaint_ = 0;
    int32_t caretRefreshAfterPaint_ = 1;
    // Where a paint left the main text blank for a pass still to lay it out (document y), or
    // below 0: a pass that ends in step with the old layout repaints nothing there itself.
    double blankedForPassY_ = -1;
    // The mouse's text side: auto-scroll across, a double click, and where a press fell.
    int32_t autoScrollH_ = 0, autoScrollV_ = 0, autoScrollPending_ = 0, dragAutoScroll_ = 0;
    int32_t draggingInObject_ = 0;
    int32_t doubleClicked_ = 0;
    double pressX_ = 0;
};
