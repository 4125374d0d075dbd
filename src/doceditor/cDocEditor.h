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
class cExModule;
class cFileStream;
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
    void makeDraft() { isDraft = 1; }
    void makePlainDocument() { isPlainDocument = 1; }
    void updateStatusText();

    // The option colours changed (a system colour change): colours 0 to 2 follow them.
    void applySystemColors(const cDocumentOptions& options);

    // --- Ruler and text area --------------------------------------------------------------------
    void showRuler(int32_t on);
    int32_t textTop() const { return textTop_; }
    int32_t textLeft() const { return textLeft_; }
    cDocRuler* ruler() const { return ruler_.get(); }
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
    virtual bool hasSelection() const { return false; }
    // A press the pane accepts: clicks, drags, handles and zoom rectangles.
    virtual int32_t mousePress(const zMouseEvt& e) { return 1; }
    virtual bool commandsQueued() const { return false; }
    void cancelZoomRectangle();
    virtual void finishObjectResize(const zRect& frame) {}
    virtual void finishObjectContentDrag(const zRect& rect) {}
    virtual int32_t mouseRelease(const zMouseEvt& e) { return 1; }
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
    virtual cExModule* programModule() { return nullptr; }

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

private:
    void construct(const cDocumentOptions& options, zDisplay* screen);
    int32_t handleCursor(int32_t x, int32_t y);
    int32_t objectPress(const zMouseEvt& e);
    void drawRubberBand(const zRect& frame);
    void drawZoomRectangle();
    bool saveWhole(cFileStream& s, bool withData);
    // One document record put back: its old value (undo) or its new one (redo).
    void applyDocRecord(int32_t op, int32_t line, const uint8_t* data, int32_t length, bool redo);
    // Record 37: the step's redraw request rebuilt over the range before or after the edit.
    void restoreRedrawRequest(const uint8_t* data, bool redo);
    int32_t undoOrRedo(int32_t flag, bool undoing);
    bool readDocumentBody(cFileStream& s);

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
