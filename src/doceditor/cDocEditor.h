// The document pane: a pane over the document's laid-out store. It builds the document's
// screen context at construction, keeps the scroll units, the text area below the ruler band,
// the busy state and the status line, turns the layout's window effects into invalidations of
// its own window, and takes characters and keys. What later parts of the editor do (typing,
// navigation keys, the command queue) are virtuals that derived panes implement.
#pragma once
#include <cstdint>
#include <memory>

#include "docmodel/docUndoRecords.h"
#include "doceditor/cDocLayout.h"
#include "doceditor/cDocRuler.h"
#include "doceditor/cFieldsInfo.h"
#include "doceditor/cSelInfo.h"
#include "doceditor/docLinePainter.h"
#include "editor/cPane.h"
#include "objects/cObjectList.h"
#include "util/text/cUndoRing.h"

class cDocumentOptions;
struct cParaView;
class cExModule;
class cFileStream;
class cRtfSpill;
class cTape;
class cProgStatusBar;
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

class cDocEditor : public cPane, public cDocLayout {
public:
    // screen: the display whose metrics the document is laid out for; null takes the pane's.
    cDocEditor(zWindow* parent, zSizer* sizer, const cDocumentOptions& options, zDisplay* screen = nullptr);
    ~cDocEditor() override;

    int32_t constructionStatus() const { return constructionStatus_; }
    int32_t status() const override { return constructionStatus_; }

    // --- The status line and the application's bars ----------------------------------------
    static void setStatusBar(cProgStatusBar* bar);
    // The Draft: style 0 in font 3 at 10 points.
    void makeDraft();
    void makePlainDocument() { isPlainDocument = 1; }
    void updateStatusText();

    // The option colours changed (a system colour change): colours 0 to 2 follow them.
    void applySystemColors(const cDocumentOptions& options);

    // --- Ruler and text area --------------------------------------------------------------------
    void showRuler(int32_t on);
    int32_t textTop() const { return textTop_; }
    int32_t textLeft() const { return textLeft_; }
    cDocRuler* ruler() const { return ruler_.get(); }
    // The band's part of a paint; true when the paint ends there (a drag's result was queued
    // or nothing below the band needs painting).
    bool paintRuler(zDisplay& display, const zRect& clipBox);
    // Presses above the text area and the moves and release of a ruler drag; 0 when not the ruler's.
    int32_t rulerMouse(const zMouseEvt& e, int32_t phase);
    cEditLine* paragraphAt(int32_t para) { return paragraphLine(para); }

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
    int32_t caretTop() const { return caretTop_; }
    int32_t typingSuperscript = 0, typingSubscript = 0;

    // --- Redraw requests from the caret ------------------------------------------------------
    void requestRedrawFromCaret(int32_t newParagraph, int32_t newOffset, int32_t endParagraph);
    void setRedrawOriginY(int32_t inHeader, int32_t inFooter, double y);
    void redrawStartPrevLine(int32_t inHeader, int32_t inFooter, double y, int32_t paragraph);

    // --- Busy state -----------------------------------------------------------------------------
    void endBusy();
    bool busy() const { return busy_ != 0; }
    int32_t paneCursorId = cursorIBeam;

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
    virtual void typeChar(int32_t code) {}
    virtual void deleteCharIfIdle() {}
    virtual void editSelectedObject() {}
    virtual int32_t handleNavKey(int32_t key, int32_t modifiers) { return 0; }
    virtual bool objectSelected() const { return false; }
    virtual bool commandsQueued() const { return false; }
    void cancelZoomRectangle();
    virtual void finishObjectResize(const zRect& frame) {}
    virtual void finishObjectContentDrag(const zRect& rect) {}
    // Typing and pressing are refused: read-only, a mouse action running, or busy.
    bool inputRefused() const;

    // --- Document files --------------------------------------------------------------------
    // Settings, styles, fonts and colours; refused with a beep while the document is busy.
    int32_t saveDocumentSettings(cFileStream& s, uint16_t presetFlags);
    // Settings, tables, the object list (plain or with the viewers' data) and the sections.
    bool saveToProgramFile(cFileStream& s);
    bool saveToDocumentFile(cFileStream& s);
    // Settings and tables only, flagged so that reading gives empty sections.
    bool saveFormatOnly(cFileStream& s);
    bool writeSections(cFileStream& s);
    bool writeSection(int32_t first, cFileStream& s);
    bool readSection(int32_t& first, cFileStream& s);
    bool appendEmptySection(int32_t& first);
    // The seven sections of a new document, one empty paragraph each.
    bool createEmptySections();
    // Reads a document file into the editor; 0 on damaged data, which leaves seven empty
    // sections and recording on.
    int32_t loadDocument(cFileStream& s);
    // Told after a save form wrote the whole document: the edit history marks itself saved.
    virtual void markSaved();
    // After loading: the four standard fonts are made present.
    virtual void scanAfterLoading() {}

    // --- RTF export ----------------------------------------------------------------------------
    // The whole document; true when every byte reached the tape or the file.
    bool writeRtfDocument(cTape& out);
    bool writeRtfDocument(cFileStream& s);
    // One text section from its first paragraph, in a group of that name when one is given; a
    // named section that is one empty paragraph writes nothing.
    bool writeSectionRtf(cTape& out, int32_t first, const char* group);

    // --- Printing of pages -----------------------------------------------------------------------
    // The pages to print (from and to count from 0; a "to" outside the pages means the last);
    // answers the first.
    int32_t setPrintRange(int32_t all, int32_t currentOnly, int32_t from, int32_t to);
    // The job: begin once, then one page and the step to the next until that answers false;
    // endPrinting afterwards puts the screen's metrics back.
    void onPrintBegin(zDisplay& printer);
    int32_t onPrintPage(zDisplay& printer, const zRect& band);
    bool onNextPage();
    void endPrinting();
    void switchToPrinterMetrics(zDisplay& printer);
    void restoreScreenMetrics();
    // A screen repaint during a job: the screen's metrics while it runs (on), the printer's again
    // after it (off). Nothing outside a job.
    void pausePrinterMetrics(bool on);
    void printHeaderBand();
    void printFooterBand();
    // section in record order; the band in paper y (mm).
    void paintSectionBandOnPrinter(int32_t section, double bandTop, double bandBottom);
    int32_t printing = 0, firstPrintPage = 0, lastPrintPage = 0, currentPrintPage = 0;
    double printPageOrigin = 0, footerLimit = 0;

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
    void logRedrawSnapshot(int32_t endBefore) { logRedrawSnapshotRecord(*this, snapshotOfRequest(endBefore)); }
    void logRedrawSnapshotNoRange() { logRedrawSnapshot(0); }
    // The Undo and Redo commands and deferred commands 32 and 33 (flag 0): 1 when a step was
    // taken back or done again; with the caret away from the step, they first only move it.
    int32_t undo(int32_t flag);
    int32_t redo(int32_t flag);
    using cTextStream::undo;
    using cTextStream::redo;
    int canUndo() override;
    int canRedo() override;
    // Document records handed back by the line store's undo and redo.
    void undoDataOp(int k, int32_t line, int32_t column, const char* data, int32_t length) override;
    void redoDataOp(int k, int32_t line, int32_t column, const char* data, int32_t length) override;
    virtual void undoDocOperation(int32_t op, int32_t line, int32_t column, const uint8_t* data, int32_t length);
    virtual void redoDocOperation(int32_t op, int32_t line, int32_t column, const uint8_t* data, int32_t length);
    void applyRelayoutFlags(int32_t first, int32_t second);
    void onUndoHistoryLost() override;
    // Called after every change of the edit history; the document updates its bars there.
    virtual void editHistoryChanged() {}
    cUndoRing editHistory;
    cSelInfo selection;
    cRedrawSnapshot stepSnapshot;  // kind 0: none pending
    int32_t lastStepWasDeletion = 0;
    int32_t cutFlag = 0;           // the last Cut moved objects to the clipboard
    // The deletion that the Delete key asks for: 1 without deleting while layout or queued
    // commands wait, else what the deletion gives.
    int32_t deleteCharUnlessBusy(int32_t key);
    // Carried out by other parts of the editor
    virtual int32_t deleteChar(int32_t key) { return 0; }
    virtual void afterCaretMove(int32_t sameSpot = 0) {}
    virtual int32_t docCommandQueued(int32_t code) { return 0; }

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

    // --- Services for the program window ---------------------------------------------------------
    void bindObjectsToVariables();
    void refreshLinkedObjects();
    void checkLiveObjects(bool redraw);
    void clearObjectVarMarks();
    // Rereads the printer page now when idle, otherwise queues it once.
    void refreshPrinterMetrics();
    void applySystemColors();
    void applyAppSettings(const cDocumentOptions& options);
    // Set by the program window; its compiled module is what viewers bind to.
    cProc* programLink = nullptr;
    // The run context of the program: the linked holder's compiled module, or none.
    virtual cExModule* programModule();
    // While raised the idle runner only finishes the layout and replays queued commands.
    int32_t refreshingObjects = 0;
    int32_t savedCaretParagraph = 0, savedCaretOffset = 0;

    // The kind of tab stop a ruler click sets (0 left, 1 centred, 2 right), shown on the format bar.
    void setTabKind(int32_t kind);
    // Inch (1) or centimetre (0) units; a shown ruler repaints.
    void setInchUnits(int32_t inches);

    // The format state at the caret: 1 on, 0 off, negative mixed.
    struct formatStateRecord {
        int32_t bold = 0, italic = 0, underline = 0, greek = 0, superscript = 0, subscript = 0, alignment = 0;
    } formatState;

    // Carried out by other parts of the editor
    virtual void refreshPrinterPage() {}
    virtual void undoCommand() {}
    virtual void redoCommand() {}
    virtual void cut() {}
    virtual void copy() {}
    virtual void paste(int32_t format) {}
    virtual void pasteSpecial() {}
    virtual void deleteSelectionCommand() {}
    virtual void showMargins(int32_t on) {}
    virtual void showWholePage(int32_t on) {}
    virtual void showSpecialChars(int32_t on) {}
    virtual void showViewerMenu() {}
    virtual void insertVariableViewer() {}
    virtual void insertTableViewer() {}
    virtual void insertGraphViewer() {}
    virtual void insertImageViewer() {}
    virtual void insertFigureNumber() {}
    virtual void insertTableNumber() {}
    virtual void insertReferenceNumber() {}
    virtual void insertEquationNumber() {}
    virtual void insertFigureCaption() {}
    virtual void insertTableCaption() {}
    virtual void insertReferenceCaption() {}
    virtual void insertPageNumber() {}
    virtual void insertDate() {}
    virtual void insertEquation(int32_t equation) {}
    virtual void insertPicture() {}
    virtual void characterCommand() {}
    virtual void paragraphCommand() {}
    virtual void styleCommand() {}
    virtual void pageCommand() {}
    virtual void defineStylesCommand() {}
    virtual void animateSelectedObject() {}
    virtual void boldCommand(int32_t on) {}
    virtual void italicCommand(int32_t on) {}
    virtual void underlineCommand(int32_t on) {}
    virtual void greekCommand(int32_t on) {}
    virtual void superscriptCommand(int32_t on) {}
    virtual void subscriptCommand(int32_t on) {}
    virtual void setAlignment(int32_t alignment) {}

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
    bool isActivePane() override { return paneActive; }
    void setStatusText(const char* text) override;
    void showDocMessage(const char* text) override;
    void invalidateRuler() override;

    // The line store's limit reports.
    int onLineTooLong() override;
    int onTooManyLines() override;
    int onOutOfMemory() override;

    // --- State -------------------------------------------------------------------------------
    int32_t isDraft = 0, isPlainDocument = 0;
    int32_t viewRuler = 0;
    int32_t updateFields = 0;
    int16_t superscriptOffset = 2, subscriptOffset = 2;
    // The options' foreground and background, which loading puts into colours 0 to 2.
    uint32_t optionForeground = 0, optionBackground = 0;
    int32_t editable = 1;
    int32_t selfErase = 1;
    int32_t shiftSelecting = 0, dragAutoScroll = 0, resizingObject = 0, draggingInObject = 0;
    int32_t caretInHeader = 0, caretInFooter = 0;
    cParaPosInfo caretRecord;
    cObjectList objectList;  // the document's embedded objects
    cFieldsInfo fields;      // numbering state
    // The selected object, its frame in client pixels, and the mouse actions on it.
    cObject* selectedObject = nullptr;
    zRect objectFrame{};
    int32_t resizeHandle = 0;
    zRect resizeFrame{};
    zSize startSize{}, minimumSize{};
    zRect zoomPlot{};
    zPoint zoomStart{}, zoomCorner{};
    int32_t selectedObjectIndex = -1;
    bool paneActive = true;
    // The screen paint: erase the background around runs, and the direct-repaint flag.
    int32_t eraseBackground = 0, directRepaint = 0;

    // --- Caret places, moves, the selection and the mouse's text side ------------------------
    // 0 a full paint; 1 both ends after the anchor, 3 both before it, 2 the end crossed it: only
    // the difference between the old and the new selection is inverted.
    int32_t selectionPaintMode = 0;
    // While a selection stretch alone repaints: 1 main text, 2 a header, 3 a footer.
    int32_t partialRepaint = 0;
    int32_t autoScrollH = 0, autoScrollV = 0, autoScrollPending = 0;
    int32_t doubleClicked = 0;
    double pressX = 0;
    int32_t caretRefreshAfterPaint = 1;
    // The header or footer variant to repaint on every visible page that shows it, and the band
    // of its area (rows relative to the area's top; all zeros the whole area).
    int32_t areaRepaintFooter = 0, areaRepaintPage = 0;
    zRect areaRepaintBand{};

    void computeCaretPlace(int32_t page, int32_t paragraph, int32_t line, int32_t offset, int32_t keptAtLineEnd,
                           int32_t inHeader, int32_t inFooter, cParaPosInfo& rec);
    void recomputeCaretPlace();
    void refreshCaret() override;
    // The caret to the character nearest a document point; moveCaretToPoint also refreshes
    // what follows the caret, and refuses points a running pass has not laid out.
    void caretFromPoint(double x, double y);
    void moveCaretToPoint(double x, double y) override;
    void moveCaretToPixel(int32_t x, int32_t y);
    void afterCaretMove(bool sameSpot);
    void afterCaretRefresh();
    void afterHorizontalMove();
    double caretCentreX() const;
    double caretLineY() const;
    void scrollCaretIntoView() override { scrollCaretIntoView(getClientTextRect()); }
    bool scrollCaretIntoView(const zRect& rect);
    int32_t caretParagraph() override { return caretRecord.paragraph; }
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

    virtual bool hasSelection() const { return !selection.empty(); }
    void anchorSelectionAtCaret() override;
    void computeSelectionEnd() override;
    void updateSelectionToCaret() override;
    void redrawSelectionStretch(const cSelPosition& a, const cSelPosition& b);
    void computePositionGeometry(cSelPosition& rec);
    void refreshSelectionMarks() override;
    void makePositionRelative(cSelPosition& rec, int32_t inHeader);
    void autoScrollStep();
    // The Field popup menu at a client point, or at the owner's client origin.
    void showFieldMenu(const zPoint* point);
    void selectWordAtCaret();
    // A press the pane accepts: clicks, drags and shift-clicks in the text.
    virtual int32_t mousePress(const zMouseEvt& e);
    virtual int32_t mouseRelease(const zMouseEvt& e);
    void dragSelectionTo(const zMouseEvt& e);

    void requestRedrawSelection(int32_t endParagraph, int32_t endOffset);
    void requestRedrawAndMoveCaret(int32_t newParagraph, int32_t newOffset, int32_t endParagraph);
    void requestRedrawSelectedParagraphs(uint8_t kind);
    void requestRedrawParagraphs(int32_t first, int32_t last);
    void invalidateDocRect(double left, double top, double right, double bottom);
    void invalidateParagraph(int32_t paragraph);
    void invalidateParagraphArea(int32_t paragraph) override { invalidateParagraph(paragraph); }
    void invalidateParagraphArea(int32_t paragraph, int32_t inHeader, int32_t inFooter, int32_t page);
    void repaintSectionAreas();
    void repaintAllHeaders();
    void repaintAllFooters();
    void repaintRelaidSection() override;

    // Carried out by other parts of the editor
    virtual void refreshFormatState(bool keepCharAttrs) {}
    virtual void refreshFullFormatState() {}
    virtual void refreshParaFormatState() {}
    virtual void syncRulerToCaret() {}
    virtual void collectSelectionAttrs() {}
    virtual void selectObjectAtCaret() {}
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
    void fillPosition(cSelPosition& rec, const cParaPosInfo& from);
    zPoint lastDragPoint_{};  // where a drag selection's pointer was last seen
    int32_t dragging_ = 0;     // a press began the mouse selection (Select All raises the flag alone)

    void construct(const cDocumentOptions& options, zDisplay* screen);
    int32_t handleCursor(int32_t x, int32_t y);
    int32_t objectPress(const zMouseEvt& e);
    void drawRubberBand(const zRect& frame);
    void drawZoomRectangle();
    bool saveWhole(cFileStream& s, bool withData);
    bool splitParagraphForOutput(int32_t para, int32_t pos);
    bool insertOutputParagraphAfter(int32_t para, const char* bytes, int32_t n);
    void prepareOutputRequest(int32_t para, int32_t pos);
    void finishOutputInsertion(int32_t para, int32_t pos);
    void insertViewerFromProgram(cObject* viewer, const char* failure);
    // One document record put back: its old value (undo) or its new one (redo).
    void applyDocRecord(int32_t op, int32_t line, const uint8_t* data, int32_t length, bool redo);
    // Record 37: the step's redraw request rebuilt over the range before or after the edit.
    void restoreRedrawRequest(const uint8_t* data, bool redo);
    int32_t undoOrRedo(int32_t flag, bool undoing);
    bool readDocumentBody(cFileStream& s);
    bool writeRtfTo(cTape& out, cRtfSpill* spill);
    bool writeSectionRtf(cTape& out, int32_t first, const char* group, cRtfSpill* spill);
    // Hands what the tape holds on and starts it again.
    static bool spillRtf(cTape& out, cRtfSpill& spill);

    // What a print job keeps: the saved screen metrics and the printer's paint request.
    struct cPrintState;
    struct cPrintStateDeleter {
        void operator()(cPrintState* state) const;
    };
    std::unique_ptr<cPrintState, cPrintStateDeleter> print_;

    int32_t constructionStatus_ = docStatusConstructing;
    int32_t vertUnit_ = 1, baseVertUnit_ = 1, horzUnit_ = 1;
    int32_t textTop_ = 1, textLeft_ = 0;
    int32_t busy_ = 0;
    // Ctrl+Enter and Ctrl+Shift+Space act on key-down; the character that follows is theirs.
    int32_t swallowChar_ = -1;
    bool caretShown_ = false, caretInField_ = false;
    int32_t caretKind_ = 0, shownHeight_ = 0, caretX_ = 0, caretTop_ = 0, caretHeight_ = 0;
    std::unique_ptr<zDisplay> ownScreen_;
    std::unique_ptr<cLineDisplay> screenLine_;
    std::unique_ptr<cDocRuler> ruler_;
    cDocLinePainter painter_;
};
