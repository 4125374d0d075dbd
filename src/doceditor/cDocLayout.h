// The document store with its layout: page geometry and view scales, the page list and the
// header and footer records, and the layout pass that lays the text out paragraph by paragraph
// in idle steps, cuts the main text into pages and repaints what moved. What reaches the
// window (invalidation, scrolling, caret, cursor, status line) and what later parts of the
// editor do (the command queue, idle registration, selection and navigation) go through the
// window the document holds (cDocWindow); a document without one does nothing there.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "docmodel/cDocStore.h"
#include "docmodel/cPageList.h"
#include "doceditor/cDocWindow.h"
#include "doceditor/cPaginationState.h"
#include "doceditor/docSections.h"
#include "doceditor/lineContext.h"
#include "platform/core/zGeometry.h"

class cPrintManager;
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

class cDocLayout : public cDocStore {
public:
    cDocLayout();
    ~cDocLayout() override;

    // The window showing the document; a document without one lays out and prints alone.
    cDocWindow& window() { return *window_; }
    void setWindow(cDocWindow* window) { window_ = window ? window : &noWindow_; }
    // Runs a started layout pass to its end, or for at most limit steps, the way the idle
    // runner does step by step; answers the number of steps.
    int32_t runLayoutPass(int32_t limit = INT32_MAX);

    // --- Page geometry and view scale -------------------------------------------------------
    void computePageGeometry();
    void computeNormalViewScale();
    void computePageViewScale();
    // Reads the print manager's printer; true when the printer's name, or with the printer
    // page in use the paper, changed.
    bool readPrinterPageSize();
    void restoreScrollPosition();
    void goToPage(int32_t page);
    void goToTopCommand() { window().moveToDocStart(); }
    void goToEndCommand() { window().moveToDocEnd(); }
    void selectAll();

    double pagePitch() const { return info.pageHeightInView + info.pageGapDerived; }
    double shownTopMargin() const { return info.marginsInEffect[1]; }
    double shownBottomMargin() const { return info.marginsInEffect[3]; }
    // The pixel row of a document y.
    int32_t rowOf(double y) const;

    // --- Sections ---------------------------------------------------------------------------
    // Record order of the variant shown on a page.
    int32_t headerSectionForPage(int32_t page) const;
    int32_t footerSectionForPage(int32_t page) const;
    double headerAreaTop(int32_t page) const;
    double footerAreaTop(int32_t page) const;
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
    void showPaginatingPage();
    // section in command order (6 the main text); style < 0 relays out every paragraph.
    void relayoutSection(int32_t section, int32_t style);
    void relayoutMainText();
    void scheduleFullRelayout(int32_t scroll);
    void scheduleFullRelayoutAndScroll() { scheduleFullRelayout(1); }
    void scheduleStyleRelayout(int32_t style);
    void applyViewChange(int32_t objectsChanged, int32_t repaginate);
    // Whether the pass has work: started and waiting for the idle runner, or running.
    bool passPending() const { return passStarted || passRunning; }

    // --- State --------------------------------------------------------------------------------
    cSectionRecord sections[sectionRecordCount];  // record order
    cPageList pages;
    cRedrawRequest request;
    cPaginationState pass;
    cLineContext lineContext;

    int32_t passStarted = 0, passRunning = 0;
    int32_t pageInsertionFailed = 0;
    int32_t outputMode = 0, outputFailed = 0;
    int32_t viewMargins = 1;
    int32_t usePrinterPage = 0;
    int32_t mouseSelecting = 0;
    int32_t pendingObject = -1;   // an object whose resize or drag is being finished
    int32_t paintSwitches[6] = {1, 1, 1, 1, 1, 1};
    double pointerX = 0;

    // Printer metrics.
    double physicalWidth = 210, physicalHeight = 297;
    double unprintable[4] = {};   // left, top, right, bottom
    std::string printerName;
    // The printer a new document measures and breaks its lines on: the application's, so that
    // a printed page shows them at the printer's resolution.
    static void setApplicationPrintManager(cPrintManager* manager) { applicationPrintManager_ = manager; }
    cPrintManager* printManager = applicationPrintManager_;
    // The installed faces font numbers index; needed to break lines on a printer.
    const zListItems* installedFonts = nullptr;

private:
    static inline cPrintManager* applicationPrintManager_ = nullptr;
    static inline cDocWindow noWindow_;
    cDocWindow* window_ = &noWindow_;

protected:
    cEditLine* paragraphLine(int32_t para);

private:
    // Where the screen's metrics come from: the drawing display, else 96 pixels per inch.
    void screenDpi(double& x, double& y) const;
    void usePrinterDisplay(zDisplay* printer);

    std::unique_ptr<cLineDisplay> printerLine_;  // the device side while a printer is bound
};
