// The page and view commands and what the Format dialogs chose: paper, margins, header and
// footer settings, widow and orphan control, margins dragged on the ruler, the view toggles,
// and the character, paragraph and style results applied as undo steps.
#include <cmath>

#include "doceditor/cDocEditor.h"
#include "docdialogs/cFormatCharDlg.h"
#include "docdialogs/cFormatPageDlg.h"
#include "docmodel/docUndoRecords.h"
#include "doceditor/cDocRuler.h"
#include "shell/cDocBar.h"

namespace {
constexpr int32_t cmdRefreshToolBar = 22;
constexpr int32_t redrawParagraphs = 6, redrawSpacing = 3, redrawLines = 1;

// Lengths differ only from a hundredth of a millimetre on.
bool lengthChanged(double a, double b) {
    return std::floor((a + 0.005) * 100) != std::floor((b + 0.005) * 100);
}

int32_t recordOf(docSection s) { return recordOrderOf(s); }
}  // namespace

int32_t cDocEditor::setHorizontalMargins(double left, double right) {
    if (left == doc().info().marginsInEffect[0] && right == doc().info().marginsInEffect[2]) return 0;
    logPageDoubles(doc(), undoSideMargins, doc().info().margins[0], doc().info().margins[2], left, right);
    doc().info().margins[0] = doc().info().marginsInEffect[0] = left;
    doc().info().margins[2] = doc().info().marginsInEffect[2] = right;
    return 1;
}

bool cDocEditor::rulerDraggedState(cParaAttr& para, uint16_t& leave, double& left, double& right) {
    const cDocRuler* r = ruler();
    if (!r) return false;
    para = r->attributes;
    leave = r->mixed;
    left = r->margins[0];
    right = r->margins[2];
    return true;
}

void cDocEditor::applyRulerChanges(int32_t paragraphFlag) {
    closeUndoStep();
    const int32_t para = caretRecord_.paragraph, offset = caretRecord_.offset;
    cParaAttr dragged;
    uint16_t leave = 0;
    double left = doc().info().marginsInEffect[0], right = doc().info().marginsInEffect[2];
    rulerDraggedState(dragged, leave, left, right);
    if (paragraphFlag) {
        if (!applyIndentsAndTabs(dragged, leave)) {
            closeUndoStep();
            return;
        }
        requestRedrawSelectedParagraphs(redrawParagraphs);
        logRedrawSnapshot(doc().request().endParagraph);
        queueDocCommand(cmdRefreshToolBar);
    } else {
        if (!setHorizontalMargins(left, right)) {
            closeUndoStep();
            return;
        }
        doc().objects().updateSizes();
        doc().scheduleFullRelayout(1);
        logMark(doc(), undoObjectsAndLayout, 0);
    }
    recordEditStep(para, offset, caretRecord_.paragraph, caretRecord_.offset, 0);
    closeUndoStep();
}

void cDocEditor::refreshPrinterPage() {
    if (doc().readPrinterPageSize()) doc().applyViewChange(1, 0);
}

void cDocEditor::setShowSpecialChars(int32_t on) {
    if (doc().info().specialChars == (on != 0)) return;
    doc().info().specialChars = on != 0;
    if (cDocBar* bar = formatBar()) bar->setSpecialCharsButton(on);
    const zRect area = getTextAreaRect();
    if (selection_.empty()) {
        eraseBackground_ = 1;
        invalidateRect(area);
    } else {
        // A selection is drawn inverted: the pane erases only when it does not erase itself.
        eraseBackground_ = selfErase_;
        if (selfErase_ == 0) invalidateErase(area);
        else invalidateRect(area);
    }
    updateWindowNow();
    eraseBackground_ = 0;
}

void cDocEditor::setWholePageView(int32_t on, int32_t log) {
    if (doc().info().wholePageView == (on != 0)) return;
    const int32_t para = caretRecord_.paragraph, offset = caretRecord_.offset;
    if (cDocBar* bar = formatBar()) bar->setWholePageButton(on);
    deselectObject();
    destroyCaret();
    doc().setPaintSwitch(0, false);
    invalidateAll();
    if (on) doc().computePageViewScale();
    else doc().computeNormalViewScale();
    doc().setPaintSwitch(0, true);
    // Only the page frames of the new view show until the text is laid out again: the pane
    // is ready, its contents are held back.
    doc().setPaintSwitch(2, false);
    invalidateRuler();
    updateWindowNow();
    invalidateAll();
    doc().setPaintSwitch(2, true);
    doc().objects().updateSizes();
    doc().scheduleFullRelayout(1);
    doc().info().wholePageView = on != 0;
    if (log) {
        closeUndoStep();
        logWholePageView(doc(), on);
        recordEditStep(para, offset, caretRecord_.paragraph, caretRecord_.offset, 0);
        closeUndoStep();
    }
}

void cDocEditor::setShowMargins(int32_t on, int32_t log) {
    if (doc().viewMargins() == on) return;
    if (selectedObject_) deselectObject();
    const int32_t para = caretRecord_.paragraph, offset = caretRecord_.offset;
    if (!on && (caretInHeader_ || caretInFooter_)) {
        // The caret leaves the area that is hidden for the text area of the same page, and a
        // selection there goes with it: a command would act where nothing shows.
        clearSelection();
        const double top = doc().pagePitch() * caretRecord_.page;
        const double y = caretInHeader_ ? top + doc().shownTopMargin() + 0.01
                                       : top + doc().info().pageHeightInView - (doc().shownBottomMargin() + 0.01);
        moveCaretToPoint(caretCentreX(), y);
    }
    doc().setViewMargins(on);
    doc().computePageGeometry();
    if (doc().info().vScale > 0) doc().info().pageGapDerived = doc().info().pageGap / doc().info().vScale;
    updateScrollRange();
    destroyCaret();
    // The frames and the header and footer areas now; the main text as the pass lays it out.
    doc().setPaintSwitch(3, false);
    invalidateAll();
    doc().setPaintSwitch(3, true);
    doc().relayoutMainText();
    if (log) {
        closeUndoStep();
        logMarginsView(doc(), on);
        recordEditStep(para, offset, caretRecord_.paragraph, caretRecord_.offset, 0);
        closeUndoStep();
    }
}

void cDocEditor::applyCharacterFormat(const cCharFormatChoice& choice) {
    uint16_t mask = 0;
    if ((choice.mask & chgFont) && choice.fontNumber >= 0) setFont(choice.fontNumber, mask);
    if ((choice.mask & chgSize) && choice.pointSize >= 1) setFontSize(choice.pointSize, mask);
    if ((choice.mask & chgColor) && choice.colorIndex >= 0)
        setTextColor(choice.colorIndex, zRed(choice.color), uint8_t(choice.color >> 8), uint8_t(choice.color >> 16),
                     mask);
    if (choice.mask & chgBold) setBold(choice.bold, mask);
    if (choice.mask & chgItalic) setItalic(choice.italic, mask);
    if (choice.mask & chgUnderline) setUnderline(choice.underline, mask);
    if (choice.mask & chgVpos) {
        if (choice.verticalPosition == vposSubscriptId) {
            doc().setSubscriptOffset(int16_t(choice.subscriptOffset));
            setSubscript(1, mask);
        } else if (choice.verticalPosition == vposSuperscriptId) {
            doc().setSuperscriptOffset(int16_t(choice.superscriptOffset));
            setSuperscript(1, mask);
        } else {
            setSubscript(0, mask);
            setSuperscript(0, mask);
        }
        showCaret();
    }
    commitCharFormat(mask);
}

void cDocEditor::applyParagraphFormat(const cParaAttr& r, uint16_t leave) {
    closeUndoStep();
    const int32_t para = caretRecord_.paragraph, offset = caretRecord_.offset;
    const bool aligned = !(leave & paraMixAlign) && setParaAlignment(r.align);
    const bool indents = applyIndentsAndTabs(r, leave);
    const bool spacing = applySpacing(r, leave);
    const bool keeps = applyKeepFlags(r, leave);
    if (indents || spacing || keeps) {
        requestRedrawSelectedParagraphs(indents ? redrawParagraphs : spacing ? redrawSpacing : redrawLines);
        logRedrawSnapshot(doc().request().endParagraph);
        queueDocCommand(cmdRefreshToolBar);
    } else if (aligned) {
        refreshCaret();
        scrollCaretIntoView();
    }
    if (aligned || indents || spacing || keeps) {
        recordEditStep(para, offset, caretRecord_.paragraph, caretRecord_.offset, 0);
        closeUndoStep();
    }
}

void cDocEditor::applyStyleDefinitions(const cStyleTable& chosen) {
    closeUndoStep();
    const int32_t para = caretRecord_.paragraph, offset = caretRecord_.offset;
    bool changed = false;
    for (int i = 0; i < doc().styles().count(); ++i) {
        cStyleAttr* own = doc().styles().styleAt(i);
        if (!own) break;
        const cStyleAttr& wanted = chosen.style(i);
        if (!own->para.differs(wanted.para) && own->chr == wanted.chr) continue;
        logStyleChange(doc(), i, *own, wanted);
        own->chr = wanted.chr;
        own->para = wanted.para;
        // An empty paragraph of the style has no text to carry codes: it takes the style's look.
        for (int32_t p = 0; p < doc().lineCount(); ++p) {
            cParaSpec* spec = doc().paraSpec(p);
            if (!spec || spec->style != i || doc().paraLength(p) != 0 || spec->chr == wanted.chr) continue;
            logCharAttrs(doc(), p, spec->chr, wanted.chr);
            spec->chr = wanted.chr;
        }
        doc().scheduleStyleRelayout(i);
        changed = true;
    }
    if (changed) {
        recordEditStep(para, offset, caretRecord_.paragraph, caretRecord_.offset, 0);
        closeUndoStep();
    }
}

void cDocEditor::applyPageFormat(const cPageFormat& asked) {
    // Turned on, the printer's page comes as the printer gives it, not as the dialog's two
    // decimals show it.
    cPageFormat page = asked;
    if (page.usePrinterPage && !doc().usePrinterPage()) {
        page.paperWidth = doc().physicalWidth();
        page.paperHeight = doc().physicalHeight();
    }
    closeUndoStep();
    const int32_t para = caretRecord_.paragraph, offset = caretRecord_.offset;
    cSectionRecord& header = doc().sections()[recordOf(docSection::defaultHeader)];
    cSectionRecord& footer = doc().sections()[recordOf(docSection::defaultFooter)];
    cSectionRecord& evenHeader = doc().sections()[recordOf(docSection::evenHeader)];
    cSectionRecord& firstHeader = doc().sections()[recordOf(docSection::firstHeader)];
    cSectionRecord& evenFooter = doc().sections()[recordOf(docSection::evenFooter)];
    cSectionRecord& firstFooter = doc().sections()[recordOf(docSection::firstFooter)];
    double* m = doc().info().margins;

    const bool width = lengthChanged(doc().info().paperWidth, page.paperWidth);
    const bool height = lengthChanged(doc().info().paperHeight, page.paperHeight);
    const bool horizontal = lengthChanged(m[0], page.left) || lengthChanged(m[2], page.right);
    const bool vertical = lengthChanged(m[1], page.top) || lengthChanged(m[3], page.bottom);
    const bool headerDistance = lengthChanged(header.distance, page.headerDistance);
    const bool footerDistance = lengthChanged(footer.distance, page.footerDistance);
    const bool headerEven = (evenHeader.enabled != 0) != page.headerOddEven;
    const bool headerFirst = (firstHeader.enabled != 0) != page.headerFirst;
    const bool footerEven = (evenFooter.enabled != 0) != page.footerOddEven;
    const bool footerFirst = (firstFooter.enabled != 0) != page.footerFirst;
    const bool widows = (doc().pass().avoidWidows != 0) != page.avoidWidows;
    const bool orphans = (doc().pass().avoidOrphans != 0) != page.avoidOrphans;
    const bool printerPage = (doc().usePrinterPage() != 0) != page.usePrinterPage;

    if (printerPage) {
        doc().setUsePrinterPage(page.usePrinterPage);
        logPrinterPageFlag(doc(), doc().usePrinterPage());
        // The ruler marks the printable area's edge.
        invalidateRuler();
        updateWindowNow();
    }
    // A change of the printer-page flag keeps the sheet's size in the step as well (and lays
    // the text out again on it): Undo to the flag on follows the printer's sheet as it is then,
    // and Redo to the flag off has to put back the sheet the page kept.
    if (width || height || printerPage) {
        const double w = doc().info().paperWidth, h = doc().info().paperHeight;
        logPaperSize(doc(), w, h, width ? page.paperWidth : w, height ? page.paperHeight : h);
        if (width) doc().info().paperWidth = page.paperWidth;
        if (height) doc().info().paperHeight = page.paperHeight;
    }
    if (horizontal) {
        logPageDoubles(doc(), undoSideMargins, m[0], m[2], page.left, page.right);
        m[0] = doc().info().marginsInEffect[0] = page.left;
        m[2] = doc().info().marginsInEffect[2] = page.right;
    }
    if (vertical) {
        logPageDoubles(doc(), undoTopBottomMargins, m[1], m[3], page.top, page.bottom);
        m[1] = doc().info().marginsInEffect[1] = page.top;
        m[3] = doc().info().marginsInEffect[3] = page.bottom;
    }
    if (height || vertical) doc().computePageGeometry();
    if (headerDistance) {
        logPageDoubles(doc(), undoHeaderDistance, header.distance, 0.0, page.headerDistance, 0.0);
        header.distance = evenHeader.distance = firstHeader.distance = page.headerDistance;
    }
    if (footerDistance) {
        logPageDoubles(doc(), undoFooterDistance, footer.distance, 0.0, page.footerDistance, 0.0);
        footer.distance = evenFooter.distance = firstFooter.distance = page.footerDistance;
    }
    struct variant {
        bool changed;
        int32_t op;
        cSectionRecord& record;
        bool wanted;
    };
    const variant variants[] = {{headerEven, undoHeaderOddEven, evenHeader, page.headerOddEven},
                                {headerFirst, undoHeaderFirst, firstHeader, page.headerFirst},
                                {footerEven, undoFooterOddEven, evenFooter, page.footerOddEven},
                                {footerFirst, undoFooterFirst, firstFooter, page.footerFirst}};
    for (const variant& v : variants) {
        if (!v.changed) continue;
        logPageVariantFlag(doc(), v.op, v.record.enabled, v.wanted);
        v.record.enabled = v.wanted;
    }
    if (widows) {
        doc().pass().avoidWidows = page.avoidWidows;
        logWidowFlag(doc(), doc().pass().avoidWidows);
    }
    if (orphans) {
        doc().pass().avoidOrphans = page.avoidOrphans;
        logOrphanFlag(doc(), doc().pass().avoidOrphans);
    }

    if (width || horizontal || height || vertical || widows || orphans || printerPage) {
        const int32_t objects = width || horizontal || printerPage;
        const int32_t repaginate = height || vertical || widows || orphans;
        doc().applyViewChange(objects, repaginate);
        logRelayoutFlags(doc(), objects, repaginate);
        if (objects) caretRecord_.line = -1;
        // A caret in a header or footer its page no longer shows goes to the start of the one it
        // shows, and a selection there with it: what it typed or formatted would go where no page
        // shows it.
        if (caretInHeader_ || caretInFooter_) {
            const int32_t page = caretRecord_.page;
            const int32_t shown = caretInHeader_ ? doc().headerSectionForPage(page) : doc().footerSectionForPage(page);
            if (doc().sectionRecordOf(caretRecord_.paragraph) != shown) {
                clearSelection();
                caretRecord_.paragraph = doc().sections()[shown].area.firstPara;
                caretRecord_.offset = 0;
                caretRecord_.line = -1;
            }
        }
    } else {
        // Only header or footer settings: their areas repaint, the caret follows the variant shown.
        auto follow = [&](bool variantChanged, bool distanceChanged, int32_t inArea) {
            if (!inArea) return;
            if (variantChanged) {
                // A selection stays in the variant the page no longer shows: it goes.
                clearSelection();
                moveCaretToPoint(caretCentreX(), caretLineY());
            } else if (distanceChanged) {
                refreshCaret();
                scrollCaretIntoView();
            }
        };
        if (headerDistance || headerEven || headerFirst) {
            repaintAllHeaders();
            logMark(doc(), undoHeadersRedraw, 0);
            follow(headerEven || headerFirst, headerDistance, caretInHeader_);
        }
        if (footerDistance || footerEven || footerFirst) {
            repaintAllFooters();
            logMark(doc(), undoFootersRedraw, 0);
            follow(footerEven || footerFirst, footerDistance, caretInFooter_);
        }
    }
    // The printer-page flag alone is a step too: its undo record without one would pair the
    // next Undo with the step before it.
    if (printerPage || width || height || horizontal || vertical || headerDistance || footerDistance || headerEven ||
        headerFirst || footerEven || footerFirst || widows || orphans) {
        recordEditStep(para, offset, caretRecord_.paragraph, caretRecord_.offset, 0);
        closeUndoStep();
    }
}
