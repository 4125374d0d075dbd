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
    if (left == info.marginsInEffect[0] && right == info.marginsInEffect[2]) return 0;
    logPageDoubles(*this, undoSideMargins, info.margins[0], info.margins[2], left, right);
    info.margins[0] = info.marginsInEffect[0] = left;
    info.margins[2] = info.marginsInEffect[2] = right;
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
    const int32_t para = caretRecord.paragraph, offset = caretRecord.offset;
    cParaAttr dragged;
    uint16_t leave = 0;
    double left = info.marginsInEffect[0], right = info.marginsInEffect[2];
    rulerDraggedState(dragged, leave, left, right);
    if (paragraphFlag) {
        if (!applyIndentsAndTabs(dragged, leave)) {
            closeUndoStep();
            return;
        }
        requestRedrawSelectedParagraphs(redrawParagraphs);
        logRedrawSnapshot(request.endParagraph);
        queueDocCommand(cmdRefreshToolBar);
    } else {
        if (!setHorizontalMargins(left, right)) {
            closeUndoStep();
            return;
        }
        objectList.updateSizes();
        scheduleFullRelayout(1);
        logMark(*this, undoObjectsAndLayout, 0);
    }
    recordEditStep(para, offset, caretRecord.paragraph, caretRecord.offset, 0);
    closeUndoStep();
}

void cDocEditor::refreshPrinterPage() {
    if (readPrinterPageSize()) applyViewChange(1, 0);
}

void cDocEditor::setShowSpecialChars(int32_t on) {
    if (info.specialChars == (on != 0)) return;
    info.specialChars = on != 0;
    if (cDocBar* bar = formatBar()) bar->setSpecialCharsButton(on);
    const zRect area = getTextAreaRect();
    if (selection.empty()) {
        eraseBackground = 1;
        invalidateRect(area);
    } else {
        // A selection is drawn inverted: the pane erases only when it does not erase itself.
        eraseBackground = selfErase;
        if (selfErase == 0) invalidateErase(area);
        else invalidateRect(area);
    }
    updateWindowNow();
    eraseBackground = 0;
}

void cDocEditor::setWholePageView(int32_t on, int32_t log) {
    if (info.wholePageView == (on != 0)) return;
    const int32_t para = caretRecord.paragraph, offset = caretRecord.offset;
    if (cDocBar* bar = formatBar()) bar->setWholePageButton(on);
    deselectObject();
    destroyCaret();
    paintSwitches[0] = 0;
    invalidateAll();
    if (on) computePageViewScale();
    else computeNormalViewScale();
    paintSwitches[0] = 1;
    // Only the page frames of the new view show until the text is laid out again.
    paintSwitches[1] = 0;
    invalidateRuler();
    updateWindowNow();
    invalidateAll();
    paintSwitches[1] = 1;
    objectList.updateSizes();
    scheduleFullRelayout(1);
    info.wholePageView = on != 0;
    if (log) {
        closeUndoStep();
        logWholePageView(*this, on);
        recordEditStep(para, offset, caretRecord.paragraph, caretRecord.offset, 0);
        closeUndoStep();
    }
}

void cDocEditor::setShowMargins(int32_t on, int32_t log) {
    if (viewMargins == on) return;
    if (selectedObject) deselectObject();
    const int32_t para = caretRecord.paragraph, offset = caretRecord.offset;
    if (!on && (caretInHeader || caretInFooter)) {
        // The caret leaves the area that is hidden for the text area of the same page.
        const double top = pagePitch() * caretRecord.page;
        const double y = caretInHeader ? top + shownTopMargin() + 0.01
                                       : top + info.pageHeightInView - (shownBottomMargin() + 0.01);
        moveCaretToPoint(caretCentreX(), y);
    }
    viewMargins = on;
    computePageGeometry();
    if (info.vScale > 0) info.pageGapDerived = info.pageGap / info.vScale;
    updateScrollRange();
    destroyCaret();
    paintSwitches[2] = 0;
    invalidateAll();
    paintSwitches[2] = 1;
    relayoutMainText();
    if (log) {
        closeUndoStep();
        logMarginsView(*this, on);
        recordEditStep(para, offset, caretRecord.paragraph, caretRecord.offset, 0);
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
            subscriptOffset = int16_t(choice.subscriptOffset);
            setSubscript(1, mask);
        } else if (choice.verticalPosition == vposSuperscriptId) {
            superscriptOffset = int16_t(choice.superscriptOffset);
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
    const int32_t para = caretRecord.paragraph, offset = caretRecord.offset;
    const bool aligned = !(leave & paraMixAlign) && setParaAlignment(r.align);
    const bool indents = applyIndentsAndTabs(r, leave);
    const bool spacing = applySpacing(r, leave);
    const bool keeps = applyKeepFlags(r, leave);
    if (indents || spacing || keeps) {
        requestRedrawSelectedParagraphs(indents ? redrawParagraphs : spacing ? redrawSpacing : redrawLines);
        logRedrawSnapshot(request.endParagraph);
        queueDocCommand(cmdRefreshToolBar);
    } else if (aligned) {
        refreshCaret();
        scrollCaretIntoView();
    }
    if (aligned || indents || spacing || keeps) {
        recordEditStep(para, offset, caretRecord.paragraph, caretRecord.offset, 0);
        closeUndoStep();
    }
}

void cDocEditor::applyStyleDefinitions(const cStyleTable& chosen) {
    closeUndoStep();
    const int32_t para = caretRecord.paragraph, offset = caretRecord.offset;
    bool changed = false;
    for (int i = 0; i < styles.count(); ++i) {
        cStyleAttr* own = styles.styleAt(i);
        if (!own) break;
        const cStyleAttr& wanted = chosen.style(i);
        if (!own->para.differs(wanted.para) && own->chr == wanted.chr) continue;
        logStyleChange(*this, i, *own, wanted);
        own->chr = wanted.chr;
        own->para = wanted.para;
        scheduleStyleRelayout(i);
        changed = true;
    }
    if (changed) {
        recordEditStep(para, offset, caretRecord.paragraph, caretRecord.offset, 0);
        closeUndoStep();
    }
}

void cDocEditor::applyPageFormat(const cPageFormat& page) {
    closeUndoStep();
    const int32_t para = caretRecord.paragraph, offset = caretRecord.offset;
    cSectionRecord& header = sections[recordOf(docSection::defaultHeader)];
    cSectionRecord& footer = sections[recordOf(docSection::defaultFooter)];
    cSectionRecord& evenHeader = sections[recordOf(docSection::evenHeader)];
    cSectionRecord& firstHeader = sections[recordOf(docSection::firstHeader)];
    cSectionRecord& evenFooter = sections[recordOf(docSection::evenFooter)];
    cSectionRecord& firstFooter = sections[recordOf(docSection::firstFooter)];
    double* m = info.margins;

    const bool width = lengthChanged(info.paperWidth, page.paperWidth);
    const bool height = lengthChanged(info.paperHeight, page.paperHeight);
    const bool horizontal = lengthChanged(m[0], page.left) || lengthChanged(m[2], page.right);
    const bool vertical = lengthChanged(m[1], page.top) || lengthChanged(m[3], page.bottom);
    const bool headerDistance = lengthChanged(header.distance, page.headerDistance);
    const bool footerDistance = lengthChanged(footer.distance, page.footerDistance);
    const bool headerEven = (evenHeader.enabled != 0) != page.headerOddEven;
    const bool headerFirst = (firstHeader.enabled != 0) != page.headerFirst;
    const bool footerEven = (evenFooter.enabled != 0) != page.footerOddEven;
    const bool footerFirst = (firstFooter.enabled != 0) != page.footerFirst;
    const bool widows = (pass.avoidWidows != 0) != page.avoidWidows;
    const bool orphans = (pass.avoidOrphans != 0) != page.avoidOrphans;
    const bool printerPage = (usePrinterPage != 0) != page.usePrinterPage;

    if (printerPage) {
        usePrinterPage = page.usePrinterPage;
        logPrinterPageFlag(*this, usePrinterPage);
        for (int i = 0; i < 4; ++i) info.printerOffsets[i] = usePrinterPage ? unprintable[i] : 0;
    }
    if (width || height) {
        logPaperSize(*this, info.paperWidth, info.paperHeight, page.paperWidth, page.paperHeight);
        if (width) info.paperWidth = page.paperWidth;
        if (height) info.paperHeight = page.paperHeight;
    }
    if (horizontal) {
        logPageDoubles(*this, undoSideMargins, m[0], m[2], page.left, page.right);
        m[0] = info.marginsInEffect[0] = page.left;
        m[2] = info.marginsInEffect[2] = page.right;
    }
    if (vertical) {
        logPageDoubles(*this, undoTopBottomMargins, m[1], m[3], page.top, page.bottom);
        m[1] = info.marginsInEffect[1] = page.top;
        m[3] = info.marginsInEffect[3] = page.bottom;
    }
    if (height || vertical) computePageGeometry();
    if (headerDistance) {
        logPageDoubles(*this, undoHeaderDistance, header.distance, 0.0, page.headerDistance, 0.0);
        header.distance = evenHeader.distance = firstHeader.distance = page.headerDistance;
    }
    if (footerDistance) {
        logPageDoubles(*this, undoFooterDistance, footer.distance, 0.0, page.footerDistance, 0.0);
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
        logPageVariantFlag(*this, v.op, v.record.enabled, v.wanted);
        v.record.enabled = v.wanted;
    }
    if (widows) {
        pass.avoidWidows = page.avoidWidows;
        logWidowFlag(*this, pass.avoidWidows);
    }
    if (orphans) {
        pass.avoidOrphans = page.avoidOrphans;
        logOrphanFlag(*this, pass.avoidOrphans);
    }

    if (width || horizontal || height || vertical || widows || orphans) {
        const int32_t objects = width || horizontal;
        const int32_t repaginate = height || vertical || widows || orphans;
        applyViewChange(objects, repaginate);
        logRelayoutFlags(*this, objects, repaginate);
        if (objects) caretRecord.line = -1;
    } else {
        // Only header or footer settings: their areas repaint, the caret follows the variant shown.
        auto follow = [&](bool variantChanged, bool distanceChanged, int32_t inArea) {
            if (!inArea) return;
            if (variantChanged) {
                moveCaretToPoint(caretCentreX(), caretLineY());
            } else if (distanceChanged) {
                refreshCaret();
                scrollCaretIntoView();
            }
        };
        if (headerDistance || headerEven || headerFirst) {
            repaintAllHeaders();
            logMark(*this, undoHeadersRedraw, 0);
            follow(headerEven || headerFirst, headerDistance, caretInHeader);
        }
        if (footerDistance || footerEven || footerFirst) {
            repaintAllFooters();
            logMark(*this, undoFootersRedraw, 0);
            follow(footerEven || footerFirst, footerDistance, caretInFooter);
        }
    }
    if (width || height || horizontal || vertical || headerDistance || footerDistance || headerEven || headerFirst ||
        footerEven || footerFirst || widows || orphans) {
        recordEditStep(para, offset, caretRecord.paragraph, caretRecord.offset, 0);
        closeUndoStep();
    }
}
