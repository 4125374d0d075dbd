// The document store with its layout: page geometry and view scales, the page list and the
// header and footer records, and the layout pass that lays the text out paragraph by paragraph
// in idle steps, cuts the main text into pages and repaints what moved. What reaches the
// window (invalidation, scrolling, caret, cursor, status line) and what later parts of the
// editor do (the command queue, idle registration, selection and navigation) go through the
// window the document holds (cDocWindow); a document without one does nothing there.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "docmodel/cDocStore.h"
#include "docmodel/cPageList.h"
#include "doceditor/cDocWindow.h"
#include "doceditor/cFieldsInfo.h"
#include "doceditor/cPaginationState.h"
#include "doceditor/docLinePainter.h"
#include "doceditor/docSections.h"
#include "doceditor/lineContext.h"
#include "objects/cObjectList.h"
#include "platform/core/zGeometry.h"
#include "progfile/programFileDocument.h"

class cDocumentOptions;
class cFileStream;
class cRtfSpill;
class cTape;
class cPrintManager;
class zPrinterDisplay;
class zDisplay;
class zListItems;

// Deferred commands the layout queues.
enum : int32_t {
    docCmdStartPass = 9,
    docCmdRelayoutSection = 11,
    docCmdRelayoutStyle = 12,
    docCmdRefreshCaret = 20,
    docCmdScrollToCaret = 21,
    docCmdNavKey = 18,
    docCmdRefreshToolBar = 22,
    docCmdEndBusy = 30,
};

class cDocLayout : public cDocStore, public cProgramFileDocument {
public:
    cDocLayout();
    ~cDocLayout() override;

    // The window showing the document; a document without one lays out and prints alone.
    cDocWindow& window() { return *window_; }
    void setWindow(cDocWindow* window) { window_ = window ? window : &noWindow_; }
    bool shown() const { return window_ != &noWindow_; }
    // A started pass becomes the running one; true when there was one.
    bool takeStartedPass();
    // Runs a started layout pass to its end, or for at most limit steps, the way the idle
    // runner does step by step; answers the number of steps.
    int32_t runLayoutPass(int32_t limit = INT32_MAX);
    // Lays every section out at once, as the window's queued relayouts do one by one.
    void layOutAll();

    // --- A new document ------------------------------------------------------------------------
    // The options' settings, the default page, the scales of the screen the text is measured
    // on, the installed faces and the default fonts, colours and styles.
    void setUpDocument(const cDocumentOptions& options, zDisplay& screen);
    // The printer's page and scales, then the view's scale; a window takes them once it has
    // its size.
    void takePrinterAndViewScales();

    // --- Paragraphs under the line store ---------------------------------------------------------
    // Paragraphs are lines with a record: the line store's own line operations come here.
    int insertLine(int32_t line, const char* text, int32_t n) override { return insertParagraph(line, text, n); }
    int insertLineAfter(int32_t line, const char* text, int32_t n) override {
        return insertParagraphAfter(line, text, n);
    }
    void deleteLine(int32_t line) override { deleteParagraph(line); }
    int joinLines(int32_t line, int32_t column, int32_t fromColumn) override;
    void onCharsInserted(int32_t line, int32_t column, int32_t count) override { charsInserted(line, column, count); }
    void onCharsRemoving(int32_t line, int32_t column, int32_t count) override { charsRemoving(line, column, count); }
    void onLineInserted(int32_t line) override { paragraphInserted(line); }
    void onLineRemoving(int32_t line) override { paragraphRemoving(line); }
    int insertParagraph(int32_t index, const char* text, int32_t n);
    int insertParagraphAfter(int32_t index, const char* text, int32_t n);
    void deleteParagraph(int32_t index);
    int joinParagraphs(int32_t index, int32_t position);
    void charsInserted(int32_t index, int32_t position, int32_t count);
    void charsRemoving(int32_t index, int32_t position, int32_t count);
    void paragraphInserted(int32_t index);
    void paragraphRemoving(int32_t index);
    int insertParagraphWithSpec(int32_t index, const char* text, int32_t n, int32_t after);
    void noteParagraphInserted(int32_t index);
    void noteParagraphDeleted(int32_t index);
    // The store's limit reports, shown by the window.
    int onLineTooLong() override;
    int onTooManyLines() override;
    int onOutOfMemory() override;
    void invalidateParagraphArea(int32_t paragraph) override { window().invalidateParagraph(paragraph); }
    // Document records handed back by the line store's undo and redo.
    void undoDataOp(int k, int32_t line, int32_t column, const char* data, int32_t length) override;
    void redoDataOp(int k, int32_t line, int32_t column, const char* data, int32_t length) override;
    void onUndoHistoryLost() override { window().undoHistoryLost(); }

    // --- Document files ------------------------------------------------------------------------
    // Settings, styles, fonts and colours; refused with a beep while the document is busy.
    int32_t saveDocumentSettings(cFileStream& s, uint16_t presetFlags);
    // Settings, tables, the object list (plain or with the viewers' data) and the sections.
    bool saveToProgramFile(cFileStream& s) override;
    bool saveToDocumentFile(cFileStream& s);
    // Settings and tables only, flagged so that reading gives empty sections.
    bool saveFormatOnly(cFileStream& s) override;
    bool writeSections(cFileStream& s);
    bool writeSection(int32_t first, cFileStream& s);
    bool readSection(int32_t& first, cFileStream& s);
    bool appendEmptySection(int32_t& first);
    // The seven sections of a new document, one empty paragraph each.
    bool createEmptySections();
    // Reads a document file into the document; 0 on damaged data, which leaves seven empty
    // sections and recording on.
    int32_t loadDocument(cFileStream& s);
    // After loading: binds and appends the standard fonts, marks what is used, drops the
    // objects no text anchors, counts the numbered items and clears pending field marks.
    void scanAfterLoading();
    // The line that ends a section carries no paragraph record.
    int insertSectionEnd(int32_t index) { return cTextStream::insertLine(index, "", 0); }
    void removeLineWhole(int32_t index) { cTextStream::deleteLine(index); }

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
    // The chosen range printed as a job of its own on a printer, with no window, status dialog
    // or message; true when every page reached the printer.
    bool printOn(zPrinterDisplay& printer, const std::string& title);
    void switchToPrinterMetrics(zDisplay& printer);
    void restoreScreenMetrics();
    // A screen repaint during a job: the screen's metrics while it runs (on), the printer's again
    // after it (off). Nothing outside a job.
    void pausePrinterMetrics(bool on);
    void printHeaderBand();
    void printFooterBand();
    // section in record order; the band in paper y (mm).
    void paintSectionBandOnPrinter(int32_t section, double bandTop, double bandBottom);
    // Whether a job is between its beginning and its end, and the range setPrintRange chose.
    bool printing() const { return printing_ != 0; }
    int32_t firstPrintPage() const { return firstPrintPage_; }
    int32_t lastPrintPage() const { return lastPrintPage_; }

    // --- Page geometry and view scale -------------------------------------------------------
    void computePageGeometry();
    void computeNormalViewScale();
    void computePageViewScale();
    // The whole-page or the normal scale, as the view is set.
    void computeViewScale();
    // Reads the print manager's printer; true when the printer's name, or with the printer
    // page in use the paper, changed.
    bool readPrinterPageSize();
    void restoreScrollPosition();
    void goToPage(int32_t page);
    void goToTopCommand() { window().moveToDocStart(); }
    void goToEndCommand() { window().moveToDocEnd(); }
    void selectAll();

    double pagePitch() const { return info().pageHeightInView + info().pageGapDerived; }
    double shownTopMargin() const { return info().marginsInEffect[1]; }
    double shownBottomMargin() const { return info().marginsInEffect[3]; }
    // The pixel row of a document y.
    int32_t rowOf(double y) const;

    // --- Sections ---------------------------------------------------------------------------
    // Record order of the variant shown on a page.
    int32_t headerSectionForPage(int32_t page) const;
    int32_t footerSectionForPage(int32_t page) const;
    // Record order of the header or footer variant holding a paragraph; -1 in the main text.
    int32_t sectionRecordOf(int32_t para) const;
    // The first page that shows a variant (record order), or would show it were it enabled.
    int32_t variantFirstPage(int32_t record) const;
    double headerAreaTop(int32_t page) const;
    double footerAreaTop(int32_t page) const;
    // A paragraph's bottom on the page: a header's or footer's moved to its area on that page.
    double paragraphBottomOn(const cParaSpec& spec, int32_t inHeader, int32_t inFooter, int32_t page) const;
    double headerParagraphY(int32_t para, int32_t page);
    double footerParagraphY(int32_t para, int32_t page);
    double paragraphTopY(int32_t para);
    void headerBand(int32_t page, double& top, double& bottom) const;
    void footerBand(int32_t page, double& top, double& bottom) const;
    // First paragraph of a section.
    int32_t sectionFirstParagraph(docSection s);

    // --- The layout pass ----------------------------------------------------------------------
    void startLayoutPass();
    void paginateStep();
    int startNextPage();
    int advanceToNextPage();
    int appendPage();
    void removeLastPage();
    void notePageLineSplit();
    void flushLayoutBand(const zRect& rect);
    void shiftFollowingContent(const zRect& rect);
    void refreshCaretAfterLayout();
    int invalidateFromPage(int32_t page);
    // Everything from a pixel row down, across the client, erased and painted now.
    int invalidateFromRow(int32_t top);
    void showPaginatingPage();
    // section in command order (6 the main text); style < 0 relays out every paragraph.
    void relayoutSection(int32_t section, int32_t style);
    void relayoutMainText();
    void scheduleFullRelayout(int32_t scroll);
    void scheduleFullRelayoutAndScroll() { scheduleFullRelayout(1); }
    // Counts the times the whole text was laid out again: places measured in one layout hold
    // only in it.
    int32_t layoutSerial() const { return layoutSerial_; }
    void scheduleStyleRelayout(int32_t style);
    void applyViewChange(int32_t objectsChanged, int32_t repaginate);
    // Whether the pass has work: started and waiting for the idle runner, or running.
    bool passPending() const { return passStarted_ || passRunning_; }
    // Whether a paint stops where the pass stands. A pass that has met its old layout again, or
    // the section's end, repaints its last band with everything below it in place already.
    bool paintStopsAtPass() const { return passPending() && !passEnding_; }
    int32_t passStarted() const { return passStarted_; }
    int32_t passRunning() const { return passRunning_; }
    // A pass that waits for the idle runner, with nothing of it set up yet; and the pass,
    // started or running, dropped where it stands.
    void markPassStarted() { passStarted_ = 1; }
    void cancelLayoutPass() {
        passStarted_ = passRunning_ = 0;
        passEnding_ = false;
    }
    // The last pass could not add a page record or a first line; the next one lowers it.
    int32_t pageInsertionFailed() const { return pageInsertionFailed_; }

    // --- Program output ------------------------------------------------------------------------
    // While a program writes into the document, limits are not shown as messages but noted as a
    // failure of the output.
    int32_t outputMode() const { return outputMode_; }
    int32_t outputFailed() const { return outputFailed_; }
    void beginOutput() {
        outputFailed_ = 0;
        outputMode_ = 1;
    }
    void endOutput() { outputMode_ = 0; }
    void noteOutputFailed() { outputFailed_ = 1; }

    // --- View settings and the pointer ----------------------------------------------------------
    int32_t viewRuler() const { return viewRuler_; }
    // Whether the page margins (headers and footers) show, and whether the page is the printer's.
    int32_t viewMargins() const { return viewMargins_; }
    void setViewMargins(bool on) { viewMargins_ = on ? 1 : 0; }
    int32_t usePrinterPage() const { return usePrinterPage_; }
    // The flag with the printable borders it brings: the printer's while on, none while off.
    void setUsePrinterPage(bool on) {
        usePrinterPage_ = on ? 1 : 0;
        for (int i = 0; i < 4; ++i) info().printerOffsets[i] = on ? unprintable_[i] : 0;
    }
    void setViewRuler(bool on) { viewRuler_ = on ? 1 : 0; }
    // Whether numbered items renumber as the text changes.
    int32_t updateFields() const { return updateFields_; }
    void setUpdateFields(bool on) { updateFields_ = on ? 1 : 0; }
    // How far typed superscript raises and subscript lowers the text.
    int16_t superscriptOffset() const { return superscriptOffset_; }
    int16_t subscriptOffset() const { return subscriptOffset_; }
    void setSuperscriptOffset(int16_t offset) { superscriptOffset_ = offset; }
    void setSubscriptOffset(int16_t offset) { subscriptOffset_ = offset; }
    // The options' foreground and background, which loading puts into colours 0 to 2.
    uint32_t optionForeground() const { return optionForeground_; }
    uint32_t optionBackground() const { return optionBackground_; }
    void setOptionColors(uint32_t foreground, uint32_t background) {
        optionForeground_ = foreground;
        optionBackground_ = background;
    }
    // Whether the mouse is extending a selection, and the document x it points at.
    int32_t mouseSelecting() const { return mouseSelecting_; }
    void setMouseSelecting(bool on) { mouseSelecting_ = on ? 1 : 0; }
    double pointerX() const { return pointerX_; }
    void setPointerX(double x) { pointerX_ = x; }
    // An object whose resize or drag is being finished; -1 for none.
    int32_t pendingObject() const { return pendingObject_; }
    void setPendingObject(int32_t object) { pendingObject_ = object; }
    // The parts of a repaint that may draw (0 and 1 all of it, 2 what lies inside the page
    // frames, 3 the main text); a view change turns some off while the window settles.
    int32_t paintSwitch(int32_t part) const { return paintSwitches_[part]; }
    void setPaintSwitch(int32_t part, bool on) { paintSwitches_[part] = on ? 1 : 0; }

    // --- Pages ----------------------------------------------------------------------------------
    // The pages the last passes cut the main text into.
    const cPageList& pages() const { return pages_; }
    // Where a page starts (its first paragraph and the first line of it on the page), as a
    // document laid out elsewhere records it; and the page list back to one page.
    void setPageStart(int32_t page, int32_t paragraph, int32_t line);
    void resetPages() { pages_.reset(); }

    // --- Shared parts ---------------------------------------------------------------------------
    // The document's embedded objects, and the context its line engines, painters and objects
    // take: objects in their own right that the document lends to whoever lays out, draws or
    // edits them.
    cObjectList& objects() { return objectList_; }
    const cObjectList& objects() const { return objectList_; }
    cLineContext& lineContext() { return lineContext_; }
    const cLineContext& lineContext() const { return lineContext_; }

    // --- State of the layout -------------------------------------------------------------------
    // What the layout engines work on, lent to them: the header and footer records (record
    // order), the numbering state, the redraw request a pass starts from and the pass itself.
    using cSectionRecords = std::array<cSectionRecord, sectionRecordCount>;
    cSectionRecords& sections() { return sections_; }
    const cSectionRecords& sections() const { return sections_; }
    cFieldsInfo& numbering() { return numbering_; }
    const cFieldsInfo& numbering() const { return numbering_; }
    cRedrawRequest& request() { return request_; }
    const cRedrawRequest& request() const { return request_; }
    cPaginationState& pass() { return pass_; }
    const cPaginationState& pass() const { return pass_; }

    // Printer metrics as readPrinterPageSize last found them (mm); A4 and no border without a
    // printer.
    double physicalWidth() const { return physicalWidth_; }
    double physicalHeight() const { return physicalHeight_; }
    const std::array<double, 4>& unprintable() const { return unprintable_; }  // left, top, right, bottom
    const std::string& printerName() const { return printerName_; }
    // The printer a new document measures and breaks its lines on: the application's, so that
    // a printed page shows them at the printer's resolution.
    static void setApplicationPrintManager(cPrintManager* manager) { applicationPrintManager_ = manager; }
    cPrintManager* printManager() const { return printManager_; }
    void usePrintManager(cPrintManager* manager) { printManager_ = manager; }
    // The installed faces font numbers index; needed to break lines on a printer.
    const zListItems* installedFonts() const { return installedFonts_; }
    void useInstalledFonts(const zListItems* faces) { installedFonts_ = faces; }

    cEditLine* paragraphLine(int32_t para);
    // The painter that draws the document's lines; it keeps nothing of its own.
    cLinePainter& linePainter() { return painter_; }

private:
    cSectionRecords sections_;
    cFieldsInfo numbering_;
    cRedrawRequest request_;
    cPaginationState pass_;

    static inline cPrintManager* applicationPrintManager_ = nullptr;
    static inline cDocWindow noWindow_;
    cDocWindow* window_ = &noWindow_;

    double physicalWidth_ = 210, physicalHeight_ = 297;
    std::array<double, 4> unprintable_ = {};
    std::string printerName_;
    cPrintManager* printManager_ = applicationPrintManager_;
    const zListItems* installedFonts_ = nullptr;
    cDocLinePainter painter_;
    cObjectList objectList_;
    cPageList pages_;
    cLineContext lineContext_;
    int32_t viewRuler_ = 0;
    int32_t viewMargins_ = 1;
    int32_t usePrinterPage_ = 0;
    int32_t passStarted_ = 0, passRunning_ = 0;
    bool passEnding_ = false;
    // A page or sheet change moved the text's place on the page: the pass that lays the main
    // text out again repaints the pane whole when it ends (it repaints only what it finds
    // moved against the old layout, and the old layout no longer stands where it was painted).
    int32_t repaintWhenLaidOut_ = 0;
    int32_t layoutSerial_ = 0;
    int32_t pageInsertionFailed_ = 0;
    int32_t outputMode_ = 0, outputFailed_ = 0;
    int32_t updateFields_ = 0;
    int16_t superscriptOffset_ = 2, subscriptOffset_ = 2;
    uint32_t optionForeground_ = 0, optionBackground_ = 0;
    int32_t mouseSelecting_ = 0;
    int32_t pendingObject_ = -1;
    int32_t paintSwitches_[6] = {1, 1, 1, 1, 1, 1};
    double pointerX_ = 0;

    // Where the screen's metrics come from: the drawing display, else 96 pixels per inch.
    void screenDpi(double& x, double& y) const;
    void usePrinterDisplay(zDisplay* printer);
    bool saveWhole(cFileStream& s, bool withData);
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
    int32_t printing_ = 0, firstPrintPage_ = 0, lastPrintPage_ = 0, currentPrintPage_ = 0;
    double printPageOrigin_ = 0, footerLimit_ = 0;

    std::unique_ptr<cLineDisplay> screenLine_;   // the screen side the text is measured on

    std::unique_ptr<cLineDisplay> printerLine_;  // the device side while a printer is bound
};
