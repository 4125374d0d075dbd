// Paragraph layout driver: line placement, page fitting with keep-together, widow and orphan
// control, reuse of the old line records and the tracker that follows the old layout, so that
// a pass can tell when the new layout runs in step with the old one again.
#include "doceditor/layoutDriver.h"

#include <algorithm>
#include <climits>

#include "docmodel/inbandCodes.h"
#include "doceditor/lineEngines.h"
#include "doceditor/paraPositions.h"
#include "platform/gdi/zDisplay.h"

namespace {

int32_t deviceWidth(double mm, double dpi) {
    const double v = std::floor(mm * dpi * inverseInch);
    return v < 0 ? 0 : v > INT32_MAX ? INT32_MAX : int32_t(v);
}

class layoutWalk {
public:
    layoutWalk(uint8_t* text, int32_t length, cParaSpec& spec, cPaginationState& s)
        : text_(text), length_(length), spec_(spec), s_(s), info_(*s.context->info) {}
    void run();

private:
    bool keepsBreaks() const {
        return s_.mode <= 3 || (s_.mode == 8 && int32_t(spec_.style) != s_.styleFilter);
    }
    bool endsWith(int32_t lineStart, uint8_t code) const {
        return lineStart < length_ && s_.lineEnd > 0 && s_.lineEnd <= length_ && text_[s_.lineEnd - 1] == code;
    }
    void trackOldLayout(const cDocLine* line, bool last);
    void dropLinesAfter(cDocLine& line);
    void checkRebreakResync();
    bool advanceLayoutLine();
    void finish();
    int32_t breakLine();

    uint8_t* text_;
    int32_t length_;
    cParaSpec& spec_;
    cPaginationState& s_;
    cDocInfo& info_;
    const cStyleAttr* style_ = nullptr;
    cParaAttr attrs_;
    double spacing_ = 0, oldSpacing_ = 0, oldSpaceBefore_ = 0;
    double available_ = 0, dpi_ = 0;
    int32_t room_ = 0, fullRoom_ = 0;
    double x0_ = 0;
    double oldTop_ = 0, oldBottom_ = 0;
    cDocLine* line_ = nullptr;
};

void layoutWalk::run() {
    const cParaView view{text_, length_, &spec_};
    style_ = &paraStyle(view, info_);
    attrs_ = spec_.para;
    attrs_.inheritFrom(style_->para);
    s_.paragraphDone = s_.pageBreak = 0;

    spacing_ = paraPointsToMm(info_, attrs_.lineSpacing);
    oldSpacing_ = paraPointsToMm(info_, spec_.lineSpacing);
    oldSpaceBefore_ = paraPointsToMm(info_, spec_.spaceBefore);

    available_ = info_.paperWidth - info_.margins[2] - info_.margins[0] - attrs_.rightIndent - attrs_.leftIndent;
    dpi_ = s_.context->device ? s_.context->device->display().caps().dpiX : info_.printerHScale * 25.4;
    room_ = fullRoom_ = deviceWidth(available_, dpi_);
    x0_ = attrs_.leftIndent;

    const bool hadLines = spec_.lines != nullptr;
    if (!hadLines) {
        spec_.lines = new cDocLine;
        if (!spec_.lines) return;
        s_.lineIndex = 0;
    }

    s_.lineBreakChar = s_.pageBreakChar = s_.keptTogether = s_.widowRuleApplied = s_.orphanRuleApplied = 0;
    oldTop_ = spec_.topY;
    oldBottom_ = spec_.bottomY;
    s_.oldLineCounter = s_.lineIndex;

    if (s_.lineIndex > 0) {
        // Resuming behind a page break, or a request that starts inside the paragraph.
        s_.lineIndex -= 1;
        line_ = paraLine(view, s_.lineIndex);
        if (!line_) {
            s_.lineIndex = 0;
            line_ = spec_.lines;
        }
        // The line before the one laid out next: behind a page break it stands on the new
        // page, where the widow rule may move it on again (after the paragraph was kept
        // together or its last two lines were moved, it is not the page's first).
        s_.previousLineTop = s_.lineIndex == 0 ? oldTop_ : s_.lineTop - std::max(spacing_, double(line_->height));
        if (s_.lineEnd == 0) {
            s_.lineTopBefore = oldTop_;
            s_.lineEnd = line_->next ? line_->next->start : length_;
            if (line_->next) s_.nextLineAttrs = line_->next->startAttr;
        } else {
            s_.lineBreakChar = endsWith(line_->start, codeLineBreak);
            s_.pageBreakChar = endsWith(line_->start, codePageBreak);
        }
        if (!advanceLayoutLine()) return finish();
    } else {
        s_.oldLineCounter = s_.lineEnd = 0;
        if (hadLines) {
            if (!s_.outOfStep && hundredths(s_.oldLayoutY) != hundredths(oldTop_)) {
                s_.changeEndNew = s_.lineTop;
                s_.changeEndOld = oldTop_;
            }
            s_.oldLayoutY = oldTop_;
            trackOldLayout(spec_.lines, spec_.lines->next == nullptr);
        }
        spec_.topY = s_.lineTop;
        s_.lineBottom += paraPointsToMm(info_, attrs_.spaceBefore);
        // An empty paragraph keeps its own look: a style change gives it the style's, logged
        // with the change, so that Undo gives its own back.
        if (length_ > 0) {
            spec_.chr = style_->chr;
            paraReadAttrCodes(view, 0, spec_.chr);
        }
        line_ = spec_.lines;
        line_->start = 0;
        line_->startAttr = spec_.chr;
        reduceCharAttrToStyle(line_->startAttr, *style_);
        if (attrs_.firstIndent != 0) room_ = deviceWidth(available_ - attrs_.firstIndent, dpi_);
        x0_ = attrs_.firstIndent + attrs_.leftIndent;
    }

    for (;;) {
        const bool outOfStepHere = s_.outOfStep != 0;
        bool keep = keepsBreaks();
        // A stale start (marked 0 after an edit) cannot be kept: that line is broken anew.
        if (keep && line_->next && line_->next->start <= line_->start) keep = false;
        if (keep) {
            s_.lineEnd = line_->next ? line_->next->start : length_;
            if (line_->next) s_.nextLineAttrs = line_->next->startAttr;
        } else {
            s_.lineEnd = breakLine();
        }
        x0_ = attrs_.leftIndent;
        room_ = fullRoom_;
        // A line closed by a page or line break still has the empty line behind it, which a
        // pass that keeps breaks would otherwise make anew and never measure.
        if (s_.lineEnd >= length_ && !endsWith(line_->start, codePageBreak) && !endsWith(line_->start, codeLineBreak))
            dropLinesAfter(*line_);
        checkRebreakResync();

        if (endsWith(line_->start, codeLineBreak)) s_.lineBreakChar = 1;
        s_.lineBottom += std::max(spacing_, double(line_->height));
        // A line closed by a page break is not the last: the empty line behind it takes the space.
        if (s_.lineEnd >= length_ && !s_.lineBreakChar && !endsWith(line_->start, codePageBreak))
            s_.lineBottom += paraPointsToMm(info_, attrs_.spaceAfter);

        bool fits = true;
        if (s_.paginate)
            fits = !s_.pageBreakChar && hundredths(s_.lineBottom) <= hundredths(s_.pageBottom);
        if (!fits) {
            s_.pageBreak = 1;
            s_.breakLine = s_.lineIndex + 1;
            if (s_.lineIndex <= s_.firstLineOnPage) {
                // It already begins this page: it stays, clipped to the page.
                s_.lineBottom = s_.pageBottom;
            } else {
                if (!s_.pageBreakChar) {
                    const bool last = s_.lineEnd >= length_ && !s_.lineBreakChar && !endsWith(line_->start, codePageBreak);
                    const int32_t breaking = s_.lineIndex;
                    const double breakingTop = s_.lineTop;
                    if (attrs_.keepTogether() && s_.lineIndex > 0 && s_.firstLineOnPage < 0) {
                        s_.lineIndex = 0;
                        s_.lineTop = spec_.topY;
                        s_.keptTogether = 1;
                    } else {
                        if (s_.avoidWidows && last && s_.lineIndex > 0 && s_.lineIndex > s_.firstLineOnPage + 1) {
                            s_.lineIndex -= 1;
                            s_.lineTop = s_.previousLineTop;
                            s_.widowRuleApplied = 1;
                        }
                        if (s_.avoidOrphans && s_.lineIndex == 1 && s_.firstLineOnPage < 0) {
                            s_.lineIndex = 0;
                            s_.lineTop = s_.widowRuleApplied ? s_.lineTopBefore : s_.previousLineTop;
                            s_.orphanRuleApplied = 1;
                        }
                    }
                    // Lines taller together than a page (graphs, most often) break as they come.
                    if (s_.lineIndex != breaking && !fitsOnNextPage(s_, s_.lineBottom - s_.lineTop + s_.nextPageTop)) {
                        s_.lineIndex = breaking;
                        s_.lineTop = breakingTop;
                        s_.keptTogether = s_.widowRuleApplied = s_.orphanRuleApplied = 0;
                    }
                }
                s_.earliestBreak = std::min(s_.earliestBreak, s_.lineTop);
                if (s_.lineIndex == 0) spec_.topY = s_.nextPageTop;
                s_.lineBottom = s_.lineBottom - s_.lineTop + s_.nextPageTop;
                if (outOfStepHere) s_.changeEndNew = s_.pageBottom;
                return;
            }
        }

        s_.lineTopBefore = s_.previousLineTop;
        s_.previousLineTop = s_.lineTop;
        s_.lineTop = s_.lineBottom;
        // The old layout began the next page with this line (a rule had moved it there) and this
        // one keeps it on the page: the page holds from here on what it did not, a changed stretch.
        if (s_.paginate && !outOfStepHere && s_.lineIndex == s_.oldNextPageLine) s_.outOfStep = 1;
        // A line that brings the layout back in step is still a changed line: it is repainted
        // with those before it, and what follows moves from its old end to its new one.
        if (outOfStepHere || s_.outOfStep) {
            s_.changeEndNew = s_.lineBottom;
            s_.changeEndOld = s_.oldLayoutY;
        }
        if (endsWith(line_->start, codePageBreak)) s_.pageBreakChar = 1;
        if (s_.mode == 7 && s_.currentParagraph == s_.lastChangedParagraph && s_.lineEnd >= s_.targetPosition)
            s_.mode = 4;
        if (!advanceLayoutLine()) return finish();
    }
}

int32_t layoutWalk::breakLine() {
    cLineBreakFn breaker = s_.breaker ? s_.breaker : breakParagraphLines;
    return breaker(*line_, text_, length_, s_, x0_, room_, *style_, attrs_.tabs);
}

void layoutWalk::finish() {
    spec_.bottomY = s_.lineTop;
    if (s_.outOfStep) {
        s_.changeEndNew = s_.lineBottom;
        s_.changeEndOld = s_.oldLayoutY;
    }
    s_.pageBreak = 0;
    s_.paragraphDone = 1;
    spec_.spaceBefore = attrs_.spaceBefore;
    spec_.lineSpacing = attrs_.lineSpacing;
    if (s_.currentParagraph >= s_.lastChangedParagraph && (s_.mode == 3 || s_.mode == 4 || s_.mode == 6)) {
        s_.mode = 1;
        if (s_.oldPageBoundary + 0.01 >= s_.nextPageTop) s_.outOfStep = 0;
    }
}

void layoutWalk::trackOldLayout(const cDocLine* line, bool last) {
    if (!line || last) {
        if (oldBottom_ > s_.oldLayoutY) s_.oldLayoutY = oldBottom_;
    } else if (s_.oldLineCounter + 1 == s_.oldNextPageLine) {
        s_.oldLayoutY = s_.oldPageBoundary;
    } else {
        if (s_.oldLineCounter == 0) s_.oldLayoutY += oldSpaceBefore_;
        s_.oldLayoutY += std::max(oldSpacing_, double(line->height));
    }
    s_.oldLineCounter += 1;
    if (hundredths(s_.oldLayoutY) >= hundredths(s_.oldPageBoundary)) {
        s_.oldPageBoundary += s_.pageStep;
        if (s_.outOfStep && s_.mode == 1 && s_.oldPageBoundary + 0.01 >= s_.nextPageTop) s_.outOfStep = 0;
    }
}

void layoutWalk::dropLinesAfter(cDocLine& line) {
    cDocLine* rest = line.next;
    line.next = nullptr;
    while (rest) {
        cDocLine* next = rest->next;
        delete rest;
        rest = next;
    }
    trackOldLayout(&line, true);
}

void layoutWalk::checkRebreakResync() {
    // Mode 5 breaks the lines up to the edit anew: where one of them ends as it did before says
    // nothing of the lines the edit changed. From the first line that ends behind the edit on,
    // the layout may meet the old one again.
    // A line that a page or line break closes at the edit is followed by the line that begins
    // there, which holds what the edit changed (a field deleted behind a page break).
    const bool closedAtTheEdit = s_.lineEnd == s_.editPosition &&
                                 (endsWith(line_->start, codePageBreak) || endsWith(line_->start, codeLineBreak));
    const bool pastTheEdit = s_.currentParagraph != s_.editParagraph || s_.lineEnd > s_.editPosition ||
                             (s_.lineEnd >= length_ && !closedAtTheEdit);
    if (s_.mode == 5 && pastTheEdit) s_.mode = 4;
    // A line that begins where the edit is holds changed text, whatever its old start says (an
    // Undo that takes text out leaves the next line's start there), and one whose text now
    // starts in another look (codes put in before it) measures anew: both are broken anew.
    if (s_.currentParagraph >= s_.lastChangedParagraph && s_.mode == 4 && pastTheEdit &&
        s_.lineEnd == (line_->next ? line_->next->start : 0) &&
        (!line_->next || line_->next->startAttr == s_.nextLineAttrs)) {
        s_.mode = 1;
        if (s_.oldPageBoundary + 0.01 >= s_.nextPageTop) s_.outOfStep = 0;
    }
}

bool layoutWalk::advanceLayoutLine() {
    s_.lineIndex += 1;
    if (s_.lineEnd >= length_ && !line_->next && !s_.lineBreakChar && !s_.pageBreakChar) return false;
    s_.lineBreakChar = 0;
    if (!s_.paginate) s_.pageBreakChar = 0;
    if (keepsBreaks() && line_->next && line_->next->start > line_->start) {
        line_ = line_->next;
        line_->start = s_.lineEnd;
        trackOldLayout(line_, line_->next == nullptr);
        return true;
    }
    cDocLine* next = line_->next;
    if (!next) {
        next = new cDocLine;
        if (!next) return false;
        line_->next = next;
    } else if (s_.lineEnd < next->start) {
        if (auto* fresh = new cDocLine) {
            fresh->next = next;
            line_->next = fresh;
            next = fresh;
        }
    } else {
        // Old lines that begin at or before the new line end are merged into one.
        while (next->next && next->next->start <= s_.lineEnd) {
            trackOldLayout(next, false);
            if (s_.outOfStep) s_.changeEndOld = s_.oldLayoutY;
            line_->next = next->next;
            delete next;
            next = line_->next;
        }
        trackOldLayout(next, next->next == nullptr);
    }
    line_ = next;
    line_->start = s_.lineEnd;
    line_->startAttr = s_.nextLineAttrs;
    return true;
}

}  // namespace

void layoutParagraph(uint8_t* text, int32_t length, cParaSpec* spec, cPaginationState& s) {
    if (!spec || !s.context || !s.context->info) {
        s.paragraphDone = 1;
        s.pageBreak = 0;
        return;
    }
    if (!text) length = 0;
    cLineDisplay* device = s.context->device;
    cLineDisplay* drawing = s.context->drawing;
    if (device) device->lock();
    if (drawing && drawing != device) drawing->lock();
    layoutWalk(text, length, *spec, s).run();
    if (drawing && drawing != device) drawing->unlock();
    if (device) device->unlock();
}
