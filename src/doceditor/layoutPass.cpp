// The layout pass: started from the redraw request, run in idle steps (the first down to the
// first page break below the window, then one page each), it lets the driver lay out each
// paragraph, cuts pages and keeps the page list, repaints or scrolls what moved, and stops
// where the new layout meets the old one again.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "doceditor/cDocLayout.h"
#include "doceditor/layoutDriver.h"
#include "doceditor/paraPositions.h"

namespace {
constexpr double headerPageBottom = 1000000.0;
}  // namespace

cEditLine* cDocLayout::paragraphLine(int32_t para) {
    return para >= 0 && para < lineCount() ? lines().line(para) : nullptr;
}

void cDocLayout::startLayoutPass() {
    cPaginationState& s = pass();
    const cRedrawRequest& r = request();
    // A request without a laid-out start leaves a running pass as it was.
    cParaSpec* spec = paraSpec(r.startParagraph);
    if (!spec) return;
    int32_t startParagraph = r.startParagraph, startPage = r.page;
    double startY = r.startY;
    // A paragraph that went to the next page along with this one, this one then beginning the
    // page after, went for this one's sake: an edit here (a keep with next of its own, a first
    // line of another height) can let it stay above, so the pass starts from it.
    if (!r.header && !r.footer && r.startLine == 0 && startPage > 0 && startPage < pages_.count()) {
        const cPageRecord& own = pages_.at(startPage);
        const cPageRecord& before = pages_.at(startPage - 1);
        cParaSpec* along = paraSpec(startParagraph - 1);
        if (along && before.pulledBack && before.firstPara == startParagraph - 1 && own.firstPara == startParagraph &&
            own.firstLine == 0) {
            spec = along;
            startParagraph -= 1;
            startPage -= 1;
            startY = along->topY;
        }
    }
    s.mode = r.kind;
    s.headerPass = r.header;
    s.footerPass = r.footer;
    s.styleFilter = r.style;
    s.pageIndex = s.startPage = startPage;
    s.currentParagraph = startParagraph;
    s.lineIndex = r.startLine;
    s.lastChangedParagraph = r.endParagraph;
    s.targetPosition = r.endPosition;
    s.editParagraph = r.startParagraph;
    s.editPosition = r.startPosition;
    // An edit at format codes changes the text behind them (Delete and typing pass over them):
    // a line that begins behind them holds the change.
    if (cEditLine* line = paragraphLine(r.startParagraph)) paraSkipAttrCodes(cParaView::of(*line), s.editPosition);
    s.earliestBreak = s.startY = startY;

    s.outOfStep = s.mode > 1;
    s.paginate = !(s.headerPass || s.footerPass);
    s.pageCountAtStart = pages_.count();
    s.oldLineCounter = s.lineEnd = 0;
    s.pageStep = pagePitch();
    s.lineTop = s.oldLayoutY = s.changeEndOld = s.startY;
    s.breakLine = -1;
    if (!spec->lines) spec->topY = spec->bottomY = s.startY;

    if (!s.paginate) {
        s.sectionRecord = s.headerPass ? headerSectionForPage(s.pageIndex) : footerSectionForPage(s.pageIndex);
        s.currentPage = s.nextPage = -1;
        s.nextPageTop = s.oldPageBoundary = s.pageStep;
        s.pageBottom = headerPageBottom;
        s.changeEndNew = s.lineTop = s.lineBottom = s.startY;
        s.previousLineTop = s.lineTopBefore = s.earliestBreak;
    } else {
        s.sectionRecord = -1;
        if (s.pageIndex >= pages_.count()) s.pageIndex = s.startPage = pages_.count() - 1;
        if (s.pageIndex < 0) s.pageIndex = s.startPage = 0;
        s.currentPage = s.pageIndex;
        s.nextPage = s.pageIndex + 1 < pages_.count() && pages_.at(s.pageIndex + 1).firstLine >= 0 ? s.pageIndex + 1 : -1;
        double pageTop = s.pageIndex * s.pageStep + shownTopMargin();
        s.oldPageBoundary = pageTop + s.pageStep;

        // Pull-back: an edit at the top of a page whose start was moved there by a rule, a
        // kept-with-next paragraph or the plain overflow may let the text flow back.
        if (s.pageIndex > 0 && !pages_.at(s.pageIndex - 1).pageBreak) {
            const cPageRecord cur = pages_.at(s.pageIndex);
            const cPageRecord& prev = pages_.at(s.pageIndex - 1);
            const int32_t line = r.startLine;
            // An edit anywhere in a paragraph that went along with the one it keeps with can
            // make the two fit above again, as an edit in the one it keeps with can: the pass
            // starts from that paragraph as from any first paragraph moved whole.
            const bool inPulled = cur.pulledBack && s.currentParagraph == cur.firstPara;
            const bool applies =
                (cur.pulledBack && s.currentParagraph == cur.firstPara + 1) || inPulled ||
                (s.currentParagraph == cur.firstPara &&
                 (line == cur.firstLine || (line == cur.firstLine + 1 && (prev.widowMove || prev.orphanMove)) ||
                  (line == cur.firstLine + 2 && prev.widowMove && prev.orphanMove) || prev.keepMove));
            if (applies) {
                const double candidate = (prev.endY - pageTop) + s.startY;
                const double prevBottom = pageTop - shownBottomMargin() - (info().pageGapDerived + shownTopMargin());
                cParaSpec* pulled = cur.pulledBack && !inPulled ? paraSpec(cur.firstPara) : nullptr;
                if (hundredths(candidate) < hundredths(prevBottom) && (!cur.pulledBack || inPulled || pulled)) {
                    s.nextPage = s.currentPage;
                    s.currentPage = s.pageIndex - 1;
                    s.pageIndex -= 1;
                    s.outOfStep = 1;
                    s.earliestBreak = prev.endY;
                    s.lineTop = candidate;
                    if (pulled) {
                        const double d = prev.endY - pulled->topY;
                        pulled->topY = prev.endY;
                        pulled->bottomY += d;
                    }
                    if (line > 0) {
                        if (pulled)
                            spec->topY = pulled->bottomY;
                        else if (cur.firstLine == 0)
                            spec->topY = prev.endY;
                    }
                    pageTop -= s.pageStep;
                }
            }
        }
        s.lineBottom = s.changeEndNew = s.lineTop;
        s.previousLineTop = s.lineTopBefore = s.earliestBreak;
        s.pageBottom = pageTop - shownTopMargin() + info().pageHeightInView - shownBottomMargin();
        s.nextPageTop = pageTop + s.pageStep;
    }

    notePageLineSplit();
    s.paragraphDone = s.pageBreak = 0;
    s.caretRefreshPending = s.mode != 9 && s.mode != 8;
    passStarted_ = 1;
    passEnding_ = false;
    pageInsertionFailed_ = 0;
    if (pendingObject_ < 0) window().deselectObject();
    window().setIdleProcessing(1);
}

void cDocLayout::notePageLineSplit() {
    cPaginationState& s = pass();
    if (!s.paginate) {
        const cPageRecord& area = sections()[s.sectionRecord >= 0 ? s.sectionRecord : 0].area;
        s.firstLineOnPage = area.firstPara == s.currentParagraph ? area.firstLine : -1;
        s.oldNextPageLine = -1;
        return;
    }
    const cPageRecord& cur = pages_.at(s.currentPage);
    s.firstLineOnPage = s.currentPage >= 0 && cur.firstPara == s.currentParagraph ? cur.firstLine : -1;
    s.oldNextPageLine = -1;
    if (s.nextPage >= 0 && pages_.at(s.nextPage).firstPara == s.currentParagraph)
        s.oldNextPageLine = pages_.at(s.nextPage).firstLine;
}

bool cDocLayout::takeStartedPass() {
    if (!passStarted_) return false;
    passStarted_ = 0;
    passRunning_ = 1;
    return true;
}

void cDocLayout::setPageStart(int32_t page, int32_t paragraph, int32_t line) {
    cPageRecord& record = pages_.at(page);
    record.firstPara = paragraph;
    record.firstLine = line;
}

int32_t cDocLayout::runLayoutPass(int32_t limit) {
    int32_t steps = 0;
    takeStartedPass();
    while (passRunning_ && steps < limit) {
        paginateStep();
        ++steps;
    }
    return steps;
}

void cDocLayout::layOutAll() {
    for (int32_t section = 0; section < sectionCount; ++section) {
        relayoutSection(section, -1);
        runLayoutPass();
    }
}

void cDocLayout::paginateStep() {
    cPaginationState& s = pass();
    const zRect rect = window().getTextAreaRect();
    const double vScale = info().vScale > 0 ? info().vScale : 1;
    s.windowTop = (rect.top + 0.5 - info().deviceOriginY) / vScale + info().docOriginY;
    s.windowBottom = (rect.bottom + 0.5 - info().deviceOriginY) / vScale + info().docOriginY;

    bool finished = false, stepEnds = false, atEnd = false;
    for (;;) {
        bool blankRest = false;
        cEditLine* line = paragraphLine(s.currentParagraph);
        cParaSpec* spec = line ? dynamic_cast<cParaSpec*>(line->info) : nullptr;
        layoutParagraph(line ? reinterpret_cast<uint8_t*>(line->text) : nullptr, line ? line->length : 0, spec, s);
        if (!s.paragraphDone && !s.pageBreak) {
            // The paragraph's first line could not be allocated: end as when a page cannot be added.
            window().showDocMessage("Cannot insert page");
            pageInsertionFailed_ = 1;
            finished = true;
        }

        if (!finished && s.paragraphDone) {
            bool keeps = line && paraKeepWithNext(cParaView::of(*line), styles());
            s.lineIndex = 0;
            s.currentParagraph += 1;
            s.lineEnd = 0;
            cEditLine* nextLine = paragraphLine(s.currentParagraph);
            cParaSpec* next = nextLine ? dynamic_cast<cParaSpec*>(nextLine->info) : nullptr;
            if (!next) {
                if (s.paginate && s.currentPage < pages_.count() - 1) {
                    const int32_t firstRemoved = s.currentPage + 1;
                    while (pages_.count() - 1 > s.currentPage) removeLastPage();
                    s.nextPage = -1;
                    invalidateFromPage(firstRemoved);
                }
                finished = atEnd = blankRest = true;
                s.pageBreak = 0;
            } else {
                if (!next->lines && s.mode < 6) {
                    s.mode = 6;
                    s.outOfStep = 1;
                }
                notePageLineSplit();
                if (paraKeepWithNext(cParaView::of(*nextLine), styles())) keeps = false;
                if (s.mode == 1 && !keeps && s.currentParagraph > s.convergeFrom) {
                    const int64_t y = hundredths(s.lineBottom);
                    if (y == hundredths(s.oldLayoutY)) {
                        const int64_t top = hundredths(next->topY);
                        if (top == y)
                            finished = true;
                        else if (top == hundredths(s.nextPageTop))
                            blankRest = true;
                    }
                }
            }
        }

        passEnding_ = finished;
        if ((finished || s.lineTop > s.windowBottom) && s.earliestBreak < s.windowBottom && !s.pageBreak &&
            s.paginate) {
            s.invalidateBelow = atEnd || s.lineTop > s.windowBottom;
            shiftFollowingContent(rect);
            flushLayoutBand(rect);
        }
        if (blankRest && s.paginate && s.lineTop < s.windowBottom)
            window().invalidateBand({rect.left, rowOf(s.lineTop), rect.right, rowOf(s.pageBottom) + 1});

        if (s.pageBreak && s.paginate && !finished) {
            const bool sameBreak = s.nextPage >= 0 && s.pageIndex < s.startPage &&
                                   pages_.at(s.nextPage).firstPara == s.currentParagraph &&
                                   pages_.at(s.nextPage).firstLine == s.lineIndex;
            const double keptNewEnd = s.changeEndNew, keptOldEnd = s.changeEndOld;
            const bool newEndAbove = s.changeEndNew < s.pageBottom;
            // How far the breaking line moves to the next page, taken now: advancing to that page
            // moves the line's top and the page top on.
            const double moved = s.nextPageTop - s.lineTop;
            if (!startNextPage()) {
                finished = true;
                pageInsertionFailed_ = 1;
            }
            // The break fell where it was, unless the paragraph before went along to the next
            // page: that leaves the page before, whose rows are then repainted as any moved break.
            const bool pullBack = sameBreak && s.nextPage >= 0 && pages_.at(s.nextPage).firstPara == s.currentParagraph;
            if (!pullBack && s.windowBottom > s.earliestBreak && s.pageBottom > s.windowTop) {
                if (s.changeEndOld < s.earliestBreak || s.changeEndOld > s.pageBottom) s.changeEndNew = s.pageBottom;
                if (s.changeEndNew < s.pageBottom) {
                    s.invalidateBelow = 1;
                    shiftFollowingContent(rect);
                    flushLayoutBand(rect);
                } else {
                    s.changeEndOld = s.changeEndNew;
                    flushLayoutBand(rect);
                }
            }
            // Below the window every page break ends the step, also where nothing was repainted.
            if (!pullBack && s.windowBottom < s.lineTop) stepEnds = true;
            if (!finished) advanceToNextPage();
            if (pullBack) {
                s.earliestBreak = s.startY;
                if (newEndAbove) {
                    s.changeEndNew = keptNewEnd + moved;
                    s.changeEndOld = keptOldEnd;
                }
            }
        }

        if (finished) {
            if (atEnd) {
                if (s.paginate)
                    pages_.at(s.currentPage).endY = s.lineTop;
                else if (s.sectionRecord >= 0)
                    sections()[s.sectionRecord].area.endY = s.lineTop;
            }
            if (!s.paginate) window().repaintRelaidSection();
            passStarted_ = passRunning_ = 0;
            passEnding_ = false;
            s.lastChangedParagraph = -1;
            s.convergeFrom = -1;
            if (pages_.count() != s.pageCountAtStart) window().updateScrollRange();
            if (s.paginate && repaintWhenLaidOut_) {
                repaintWhenLaidOut_ = 0;
                window().invalidateAll();
            }
            refreshCaretAfterLayout();
            window().refreshSelectionMarks();
            window().layoutPassEnded();
            return;
        }
        if (stepEnds) {
            refreshCaretAfterLayout();
            return;
        }
    }
}

int cDocLayout::startNextPage() {
    cPaginationState& s = pass();
    if (!s.paginate) return 0;
    const bool appended = s.currentPage >= pages_.count() - 1;
    if (appended && !appendPage()) {
        s.nextPage = -1;
        window().showDocMessage("Cannot insert page");
        return 0;
    }
    s.nextPage = s.currentPage + 1;
    cPageRecord& next = pages_.at(s.nextPage);
    next.pulledBack = 0;

    cEditLine* curLine = paragraphLine(s.currentParagraph);
    cEditLine* prevLine = paragraphLine(s.currentParagraph - 1);
    cParaSpec* cur = curLine ? dynamic_cast<cParaSpec*>(curLine->info) : nullptr;
    cParaSpec* prev = prevLine ? dynamic_cast<cParaSpec*>(prevLine->info) : nullptr;
    // The paragraph before goes along with the one it keeps with, where both fit on the next page.
    if (s.lineIndex == 0 && !s.pageBreakChar && cur && prev && !paraKeepWithNext(cParaView::of(*curLine), styles()) &&
        s.currentParagraph - 1 > pages_.at(s.currentPage).firstPara && paraKeepWithNext(cParaView::of(*prevLine), styles()) &&
        fitsOnNextPage(s, s.lineBottom - prev->topY + prev->bottomY)) {
        s.lineTop = prev->topY;
        if (s.lineTop < s.earliestBreak) s.earliestBreak = s.lineTop;
        s.lineBottom = s.lineBottom - prev->topY + prev->bottomY;
        const double d = s.nextPageTop - prev->topY;
        prev->topY = s.nextPageTop;
        prev->bottomY += d;
        cur->topY = prev->bottomY;
        next.pulledBack = 1;
        next.firstPara = s.currentParagraph - 1;
        next.firstLine = 0;
        s.widowRuleApplied = s.orphanRuleApplied = s.keptTogether = 0;
    } else {
        next.firstPara = s.currentParagraph;
        next.firstLine = s.lineIndex;
    }
    // Below the page the new one shows, drawn once the page has its first line.
    const double paperBottom = s.pageBottom + shownBottomMargin();
    if (appended && paperBottom < s.windowBottom) invalidateFromRow(rowOf(paperBottom));
    s.pageIndex += 1;
    return 1;
}

int cDocLayout::advanceToNextPage() {
    cPaginationState& s = pass();
    if (!s.paginate) return 0;
    s.pageBreak = 0;
    pages_.at(s.currentPage).endY = s.lineTop;
    if (s.nextPage < 0 || pages_.at(s.nextPage).firstLine < 0) return 0;
    if (s.mode == 9 || s.mode == 2) showPaginatingPage();
    cPageRecord& closed = pages_.at(s.currentPage);
    s.currentPage = s.nextPage;
    s.nextPage = s.pageIndex + 1 < pages_.count() && pages_.at(s.pageIndex + 1).firstLine >= 0 ? s.pageIndex + 1 : -1;
    notePageLineSplit();
    closed.pageBreak = uint8_t(s.pageBreakChar ? 1 : 0);
    closed.widowMove = uint8_t(s.widowRuleApplied ? 1 : 0);
    closed.orphanMove = uint8_t(s.orphanRuleApplied ? 1 : 0);
    closed.keepMove = uint8_t(s.keptTogether ? 1 : 0);
    s.pageBreakChar = s.widowRuleApplied = s.orphanRuleApplied = s.keptTogether = 0;
    s.lineIndex = s.breakLine;

    const double previousNextTop = s.nextPageTop;
    s.earliestBreak = s.nextPageTop;
    s.nextPageTop += s.pageStep;
    s.pageBottom += s.pageStep;
    s.lineTop = s.changeEndNew = s.lineBottom;
    s.changeEndOld = s.oldLayoutY;
    if (s.oldLayoutY < previousNextTop) s.outOfStep = 1;
    return 1;
}

int cDocLayout::appendPage() {
    if (!pages_.append()) {
        if (outputMode_) outputFailed_ = 1;
        return 0;
    }
    window().updateScrollRange();
    return 1;
}

void cDocLayout::removeLastPage() {
    pages_.removeLast();
    window().updateScrollRange();
}

void cDocLayout::flushLayoutBand(const zRect& rect) {
    cPaginationState& s = pass();
    const double top = std::min(s.earliestBreak, s.lineTop);
    const double bottom = std::min({s.changeEndNew, s.changeEndOld, s.pageBottom});
    if (top < bottom) {
        const zRect band{rect.left, std::max(rect.top, rowOf(top)), rect.right, std::min(rect.bottom, rowOf(bottom) + 1)};
        if (!band.isEmpty()) window().invalidateRect(band);
    }
    s.earliestBreak = s.lineTop;
    s.changeEndOld = s.changeEndNew;
    if (s.oldLayoutY < s.changeEndOld) s.oldLayoutY = s.changeEndOld;
}

void cDocLayout::shiftFollowingContent(const zRect& rect) {
    cPaginationState& s = pass();
    // Heights come in whole layout rows; where the view's rows are not those (the whole-page
    // view), a move is no whole number of rows and what follows is painted again, since its
    // lines would each round to a row of their own.
    const double rows = (s.changeEndNew - s.changeEndOld) * info().vScale;
    if (std::abs(rows - std::round(rows)) > 1e-4) {
        const int32_t top = std::clamp(rowOf(std::min(s.changeEndNew, s.changeEndOld)), rect.top, rect.bottom);
        const int32_t bottom = std::clamp(rowOf(s.pageBottom) + 1, rect.top, rect.bottom);
        if (top < bottom) {
            window().invalidateRect({rect.left, top, rect.right, bottom});
            window().updateWindowNow();
        }
        return;
    }
    const int32_t shift = rowOf(s.changeEndNew) - rowOf(s.changeEndOld);
    const bool movedUp = s.changeEndOld > s.changeEndNew;
    int32_t from, to, keepFrom;
    if (!movedUp) {
        from = rowOf(s.changeEndOld);
        to = rowOf(s.pageBottom);
        keepFrom = rowOf(s.lineTop);
    } else {
        from = rowOf(s.changeEndNew);
        to = rowOf(pages_.at(s.currentPage).endY);
        keepFrom = to;
    }
    const zRect strip{rect.left, std::max(from, rect.top), rect.right, std::min(to, rect.bottom)};
    if (!strip.isEmpty() && shift != 0) {
        window().scrollStrip(strip, shift);
        if (shift > 0) window().updateWindowNow();
    }
    const int32_t keepRow = std::clamp(keepFrom, rect.top, rect.bottom);
    const int32_t bottomRow = std::clamp(rowOf(s.pageBottom), rect.top, rect.bottom);
    if (s.invalidateBelow && keepRow < bottomRow) {
        window().invalidateRect({rect.left, keepRow, rect.right, bottomRow});
        window().updateWindowNow();
    } else if (movedUp) {
        window().updateWindowNow();
    }
}

void cDocLayout::refreshCaretAfterLayout() {
    if (!pass().caretRefreshPending) return;
    if (passPending() && pass().currentParagraph <= window().caretParagraph()) return;
    pass().caretRefreshPending = 0;
    window().refreshCaret();
}

int cDocLayout::invalidateFromPage(int32_t page) { return invalidateFromRow(rowOf(page * pagePitch()) - 1); }

int cDocLayout::invalidateFromRow(int32_t top) {
    // The client's width: a page's frame stands a pixel outside the paper.
    const zRect client = window().getClientTextRect();
    if (top >= client.bottom) return 0;
    window().invalidateErase({client.left, std::max(top, client.top), client.right, client.bottom});
    window().updateWindowNow();
    return 1;
}

void cDocLayout::showPaginatingPage() {
    if (!window().isActivePane()) return;
    char text[48];
    std::snprintf(text, sizeof text, "Paginating: page %d", int(pass().pageIndex + info().firstPageNumber));
    window().setStatusText(text);
}

void cDocLayout::relayoutSection(int32_t section, int32_t style) {
    const docSection sec = sectionFromCommandOrder(section);
    request().clear();
    request().kind = style < 0 ? 9 : 8;
    request().style = style < 0 ? -1 : style;
    request().startParagraph = sectionFirstParagraph(sec);
    if (sec == docSection::main) {
        request().startY = shownTopMargin();
        window().beginBusy();
        startLayoutPass();
        window().queueDocCommand(docCmdEndBusy);
        return;
    }
    request().header = isHeaderSection(sec);
    request().footer = isFooterSection(sec);
    const bool first = sec == docSection::firstHeader || sec == docSection::firstFooter;
    const bool even = sec == docSection::evenHeader || sec == docSection::evenFooter;
    const int32_t firstRecord = recordOrderOf(request().header ? docSection::firstHeader : docSection::firstFooter);
    request().page = first ? 0 : even ? 1 : sections()[firstRecord].enabled ? 2 : 0;
    cSectionRecord& record = sections()[recordOrderOf(sec)];
    const int32_t kept = record.enabled;
    if (first || even) record.enabled = 1;
    startLayoutPass();
    record.enabled = kept;
}

void cDocLayout::relayoutMainText() {
    ++layoutSerial_;
    window().beginBusy();
    request().clear();
    request().kind = 2;
    request().startParagraph = sectionFirstParagraph(docSection::main);
    request().startY = shownTopMargin();
    pass().convergeFrom = -1;
    startLayoutPass();
    window().queueDocCommand(docCmdScrollToCaret);
    window().queueDocCommand(docCmdEndBusy);
}

void cDocLayout::scheduleFullRelayout(int32_t scroll) {
    ++layoutSerial_;
    for (int32_t section = 0; section < sectionCount; ++section)
        window().queueDocCommand(docCmdRelayoutSection, section);
    passStarted_ = passRunning_ = 0;
    pass().convergeFrom = -1;
    window().queueDocCommand(docCmdRefreshCaret);
    if (scroll) window().queueDocCommand(docCmdScrollToCaret);
}

void cDocLayout::scheduleStyleRelayout(int32_t style) {
    for (int32_t section = 0; section < sectionCount; ++section)
        window().queueDocCommand(docCmdRelayoutStyle, section, style);
    window().queueDocCommand(docCmdRefreshCaret);
    window().queueDocCommand(docCmdScrollToCaret);
    window().queueDocCommand(docCmdRefreshToolBar);
}

void cDocLayout::applyViewChange(int32_t objectsChanged, int32_t repaginate) {
    window().destroyCaret();
    paintSwitches_[0] = 0;
    computeViewScale();
    paintSwitches_[0] = 1;
    paintSwitches_[1] = 0;
    if (objectsChanged) {
        window().invalidateRuler();
        window().updateWindowNow();
    }
    // The pane repaints whole at once, the text as it stands in the new page's frames, and
    // again once the main text is laid out anew: the relayout repaints only what moved against
    // the old layout, which no longer stands where it was painted. (Painted with the text held
    // back, lines the relayout left in place went blank.)
    paintSwitches_[1] = paintSwitches_[2] = 1;
    window().invalidateAll();
    if (objectsChanged || repaginate) repaintWhenLaidOut_ = 1;
    if (objectsChanged) {
        window().updateObjectSizes();
        scheduleFullRelayoutAndScroll();
    } else if (repaginate) {
        relayoutMainText();
    } else {
        window().invalidateTextArea();
        window().refreshCaret();
        window().scrollCaretIntoView();
    }
}
