// The line painter: one walk over a laid-out line that draws its runs and items, then on the
// screen the blank marks, the paragraph mark and the inverted selection.
#include "doceditor/docLinePainter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "docmodel/cDocInfo.h"
#include "docmodel/cStyleTable.h"
#include "docmodel/inbandCodes.h"
#include "doceditor/lineEngines.h"
#include "doceditor/lineWalk.h"
#include "objects/cObject.h"
#include "objects/cObjectList.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zRegion.h"

namespace {

// A selection end on this line: where it lies, and the edge the inversion takes there.
struct boundary {
    // A byte offset in the paragraph's text; the text's length plus one means that the paragraph
    // mark is covered too.
    int32_t position = 0;
    // x is the edge at the line's bottom. slant keeps the font's overhang where the text is italic
    // and 0 elsewhere; invertSelection() leans the edge when it exceeds 2.
    int32_t x = -1, slant = 0, descent = 0;
    int32_t topX = 0;
};

// A stretch of marked blanks, drawn after the text.
struct blankMarks {
    // lastX is the left side of the last blank's cell; the cells before it are found by going left
    // in steps of step, so one entry serves a whole stretch.
    int32_t count, step, lastX, dotLeft, dotRight, dotTop, dotBottom;
};

// Points to display units, rounded on the magnitude so that a rise and a drop of the same size
// match: at 4 units per mm, 3 points give 4.23 and so 4, and -3 points give -4.
int32_t offsetUnits(int32_t points, double unitsPerMm) {
    const double mm = 0.35277777777777775 * unitsPerMm;
    if (points > 0) return int32_t(std::floor(points * mm + 0.5));
    if (points < 0) return -int32_t(std::floor(-points * mm + 0.5));
    return 0;
}

bool italicOn(const cCharAttr& r) { return biu::pairOf(r.biu, biu::italicShift) == biu::on; }
bool underlineOn(const cCharAttr& r) { return biu::pairOf(r.biu, biu::underlineShift) == biu::on; }

zColor colorOf(const cDocInfo& info, uint8_t index) {
    const cColorEntry& e = info.colors.at(index);
    return zRgb(e.r, e.g, e.b);
}

// Paints one line and is then thrown away. The walk keeps a pen (x_) and a read position (scan_),
// and each step must move both past what it handled, painted or not, because the selection's edges
// are taken from the pen.
class linePainter {
public:
    // A null text counts as length 0. The line context, its info and its drawing are dereferenced
    // here, so paintDocLine() checks them before it constructs a painter.
    linePainter(const cDocLine& line, const uint8_t* text, int32_t length, const cLineDrawInfo& di)
        : line_(line), text_(text), length_(text ? length : 0), di_(di), ctx_(*di.lineContext),
          info_(*ctx_.info), d_(*ctx_.drawing), disp_(d_.display()) {}

    void run();

private:
    uint8_t at(int32_t p) const { return lineWalk::at(text_, length_, p); }
    int selectFonts(bool atStart);
    void reselect();
    void setClip(const zRect& r);
    // Starts from clip_, not from the current clip, so successive calls do not add up: the left
    // edge can also move back.
    void clipFrom(int32_t x) { setClip(zRect{std::max(clip_.left, x), clip_.top, clip_.right, clip_.bottom}); }
    void useRunColor();
    void fillGapWithBlanks(int32_t left, int32_t width);
    void drawShown(const lineWalk::shownText& shown, bool unresolved);
    void tabArrow(int32_t left, int32_t right);
    void lineBreakArrow(int32_t m);
    void recordBoundary(int32_t x);
    // Handles the code at scan_; false when the line's painting ends here.
    bool handleCode(uint8_t code);
    void finishOnScreen();
    void invertSelection();
    // The line's height in rows on the screen.
    int32_t lineRows() const {
        // The factor keeps a tiny excess from costing a whole row: a product of 20.0001 becomes
        // 19.998 and gives 20 rows, where ceil alone would give 21.
        return line_.height > 0 ? int32_t(std::ceil(0.9999 * info_.vScale * line_.height)) : 0;
    }

    const cDocLine& line_;
    const uint8_t* text_;
    int32_t length_;
    const cLineDrawInfo& di_;
    cLineContext& ctx_;
    cDocInfo& info_;
    cLineDisplay& d_;
    zDisplay& disp_;

    bool screen_ = false, paint_ = true, special_ = false;
    // clip_ is the clip found at the start and stays as it was; current_ is what setClip() last
    // selected, kept so that a temporary clip can be put back.
    zRect clip_{}, current_{};
    // Byte positions: the line's end, its end without what trimLineEnd() drops, and the point
    // after which blanks are stretched. extra_ is the width added to each stretched gap,
    // remainder_ the units left to hand out one by one.
    int32_t lineEnd_ = 0, visibleEnd_ = 0, justified_ = 0, extra_ = 0, remainder_ = 0;
    int32_t Y_ = 0, X0_ = 0, dd_ = 0;
    // local_ holds the attributes as the codes set them, r_ the same with the style resolved into
    // them. Codes change local_ and r_ is rebuilt from it, so values taken from the style do not
    // pile up in local_.
    cCharAttr local_, r_;
    // The vertical offset in display units, added to T_ when text is drawn; negative raises the
    // text.
    int32_t v_ = 0;
    zTextMetrics m_;
    // T_ is the top at which text is drawn before v_ is added, S_ the top of a full-size letter
    // without its internal leading, M_ the middle height for dots and arrows.
    int32_t T_ = 0, S_ = 0, M_ = 0, overhang_ = 0, descent_ = 0;
    int32_t blank_ = 0, dotLeft_ = 0, dotRight_ = 0, dotTop_ = 0, dotBottom_ = 0;
    // The scan runs over bytes above this value: 31 takes blanks along as text, 32 stops at them.
    uint8_t threshold_ = 31;
    // Font and colour are selected only when something needs them, so several codes in a row cost
    // one selection.
    bool fontPending_ = false, colorPending_ = true;
    int32_t x_ = 0, scan_ = 0;
    std::vector<blankMarks> marks_;

    boundary b_[3];
    int32_t order_ = 0;
    int32_t watch_ = 3;        // the boundary the walk waits for; 3 none
    bool selecting_ = false;   // the line meets the selection
    bool reachedEnd_ = false;  // the walk came to the paragraph's end
};

// Logical coordinates in, device coordinates to the region. Off the screen it does nothing, and
// current_ stays as it was too.
void linePainter::setClip(const zRect& r) {
    if (!screen_) return;
    const zRegion region(disp_.lpToDp(r));
    disp_.selectClipRegion(&region);
    current_ = r;
}

int linePainter::selectFonts(bool atStart) {
    const int32_t size = r_.size;
    // Raised or lowered text is drawn smaller, yet its marks and its top are placed by the
    // full-size font, so that one is selected and measured first. The selection below then
    // replaces it.
    if (v_ < 0 || (!atStart && v_ != 0)) {
        zTextMetrics full;
        d_.selectTableFont(r_.font, size, r_.biu);
        d_.metrics(full);
        const int32_t top = Y_ - full.ascent - dd_;
        S_ = top + full.internalLeading;
        M_ = top + (full.ascent + full.internalLeading) / 2;
    }
    // Shifted text takes 0.6 of the size, rounded: 12 points become 7, 10 become 6.
    const int changed = d_.selectTableFont(r_.font, v_ != 0 ? int32_t(std::floor(size * 0.6 + 0.5)) : size, r_.biu);
    d_.metrics(m_);
    // A raised run starts with its letter tops level with those of the full size and v_ then lifts
    // it; other text stands on the common baseline, from which v_ lowers it.
    T_ = v_ < 0 ? S_ - m_.internalLeading : Y_ - m_.ascent - dd_;
    if (v_ == 0 || (atStart && v_ > 0)) M_ = T_ + (m_.ascent + m_.internalLeading) / 2;
    overhang_ = m_.overhang;
    descent_ = m_.descent;
    // An extent includes the font's overhang once; it is taken off wherever a width moves the pen.
    blank_ = d_.extent(" ") - overhang_;
    // The dot sits in the middle of the blank's cell: a blank 8 wide gives left 3 and right 6, and
    // a top one unit above M_.
    dotLeft_ = 3 * blank_ / 8;
    dotRight_ = dotLeft_ + 1 + blank_ / 4;
    dotTop_ = M_ - blank_ / 8;
    dotBottom_ = dotTop_ + 1 + blank_ / 4;
    return changed;
}

void linePainter::reselect() {
    const int32_t oldOverhang = overhang_;
    // The full-size selection inside selectFonts() can hide a change from the final one, so
    // shifted text counts as changed regardless.
    const bool changed = selectFonts(false) || v_ != 0;
    fontPending_ = false;
    if (!changed) return;
    if (overhang_ < oldOverhang && x_ > X0_) x_ += oldOverhang - overhang_;
    // Codes at the line's start take effect after run() has placed the first boundary there, so
    // its slant is set again from the font that the text really begins with.
    if (x_ == X0_ && b_[0].x == X0_ && selecting_) {
        const int32_t slant = italicOn(r_) ? overhang_ : 0;
        b_[0].slant = slant;
        if (b_[1].position == b_[0].position) b_[1].slant = slant;
    }
    if (screen_) clipFrom(x_);
}

void linePainter::useRunColor() {
    if (!colorPending_) return;
    disp_.setTextColor(colorOf(info_, r_.color));
    colorPending_ = false;
}

void linePainter::fillGapWithBlanks(int32_t left, int32_t width) {
    if (blank_ <= 0 || width <= 0) return;
    // A gap that ends left of the clip shows nothing: its clip would turn round into the strip
    // beside the page.
    const int32_t right = std::min(current_.right, left + width);
    if (screen_ && right <= current_.left) return;
    static const char blanks[33] = "                                ";
    const zRect saved = current_;
    if (screen_) setClip(zRect{current_.left, current_.top, right, current_.bottom});
    useRunColor();
    // Rounded up so that the blanks cover the whole gap: width 50 with blanks of 8 gives 7. The
    // clip set above cuts off the surplus on the screen. The blanks go out in pieces of at most
    // 32, the length of the buffer.
    int32_t n = (width - 1) / blank_ + 1, at = left;
    while (n > 0) {
        const int32_t piece = std::min(n, 32);
        disp_.textOut(at, T_ + v_, blanks, piece);
        at += d_.extent(reinterpret_cast<const uint8_t*>(blanks), piece);
        n -= piece;
    }
    if (screen_) setClip(saved);
}

void linePainter::drawShown(const lineWalk::shownText& shown, bool unresolved) {
    // Measured even when nothing is painted, since the pen must pass the item either way.
    const int32_t width = d_.extent(shown.bytes, shown.count) - overhang_;
    if (paint_) {
        useRunColor();
        zColor previous = 0;
        if (screen_) previous = disp_.setTextColor(unresolved ? ctx_.unresolvedFieldColor : ctx_.fieldColor);
        disp_.textOut(x_, T_ + v_, reinterpret_cast<const char*>(shown.bytes), shown.count);
        // useRunColor() will not set the colour again while none is pending, so the run's colour
        // has to be put back here.
        if (screen_) disp_.setTextColor(previous);
    }
    x_ += width;
}

void linePainter::tabArrow(int32_t left, int32_t right) {
    // The arrow takes at most the last 10 units of the tab: from 20 to 50 it begins at 40. The
    // head is made of upright strokes, the taller one left out where the text is low.
    const int32_t from = right - left > 10 ? right - 10 : left;
    disp_.moveTo(from, M_);
    disp_.lineTo(right - 1, M_);
    if (right - 3 >= from && Y_ - T_ > 4) {
        disp_.moveTo(right - 3, M_ - 1);
        disp_.lineTo(right - 3, M_ + 2);
    }
    if (right - 4 >= from && Y_ - T_ > 8) {
        disp_.moveTo(right - 4, M_ - 2);
        disp_.lineTo(right - 4, M_ + 3);
    }
}

void linePainter::lineBreakArrow(int32_t m) {
    disp_.moveTo(m + 1, M_ + 1);
    disp_.lineTo(m + 9, M_ + 1);
    disp_.lineTo(m + 9, M_ - 3);
    disp_.moveTo(m + 2, M_);
    disp_.lineTo(m + 2, M_ + 3);
    if (Y_ - T_ > 8) {
        disp_.moveTo(m + 3, M_ - 1);
        disp_.lineTo(m + 3, M_ + 4);
    }
}

// Needs watch_ below 3. Boundaries at the same position get the same edge at once, so that the
// walk next waits for a position further on.
void linePainter::recordBoundary(int32_t x) {
    boundary& b = b_[watch_];
    b.x = x;
    if (italicOn(r_)) b.slant = overhang_;
    b.descent = descent_;
    ++watch_;
    while (watch_ < 3 && b_[watch_].position == b_[watch_ - 1].position) {
        b_[watch_].x = b.x;
        b_[watch_].slant = b.slant;
        b_[watch_].descent = b.descent;
        ++watch_;
    }
}

// Each case moves scan_ over the whole unit, including its number bytes and closing zero, before
// it can return true; otherwise the walk would read those bytes as text or codes.
bool linePainter::handleCode(uint8_t code) {
    lineWalk::shownText shown;
    switch (code) {
        case 0:
            ++scan_;
            return true;
        case codeFont: case codeSize: case codeStyleBits: case codeVpos:
            lineWalk::applyCode(local_, code, at(scan_ + 1));
            r_ = local_;
            resolveCharAttr(r_, *di_.style);
            v_ = offsetUnits(r_.vpos, info_.vScale);
            fontPending_ = true;
            scan_ += formatCodeLength;
            return true;
        case codeColor:
            lineWalk::applyCode(local_, code, at(scan_ + 1));
            r_ = local_;
            resolveCharAttr(r_, *di_.style);
            colorPending_ = true;
            scan_ += formatCodeLength;
            return true;
        case codeTab: {
            // The layout stored two widths in the tab's six bytes, the screen's first and the
            // other device's after it, so the tab is not worked out again here.
            const int32_t width = lineWalk::numberAt(text_, length_, screen_ ? scan_ + 1 : scan_ + 3);
            scan_ += 6;
            if (width <= 0) return true;
            const int32_t left = x_;
            // Blanks in the run's font carry the underline across the tab.
            if (underlineOn(r_) && paint_) fillGapWithBlanks(left, width);
            x_ += width;
            if (special_ && paint_) tabArrow(left, x_);
            return true;
        }
        case codeNonBreakingSpace: {
            const int32_t w = d_.extent(" ") - overhang_;
            if (paint_ && special_) {
                int32_t h = m_.height - 4;
                // The box is kept from growing much taller than wide: with a height of 20 and a
                // blank of 6, h falls from 16 to 10.
                if (2 * w < h) h = 2 * w - 2;
                if (h < 0) h = 2;
                const int32_t t = T_ + v_ + m_.height / 2 + 1 - h / 2;
                disp_.rectangle(zRect{x_ + 1, t, x_ + w - 1, t + h});
            }
            x_ += w;
            ++scan_;
            return true;
        }
        case codePageBreak:
            ++scan_;
            if (!screen_) return true;
            // The symbol starts clear of a leaning letter. The overhang is then spent, and zeroing
            // it keeps reselect() from counting it a second time.
            x_ += overhang_;
            overhang_ = 0;
            d_.selectTableFont(0, info_.requestedSize, 0xEA);
            if (paint_) {
                zTextMetrics pm;
                d_.metrics(pm);
                disp_.textOut(x_, Y_ - pm.ascent - dd_, "\xA4", 1);
            }
            x_ += d_.extent("\xA4");
            // The symbol's font is now the selected one, so the run's font must be selected again
            // before more text is measured.
            fontPending_ = true;
            return true;
        case codeLineBreak:
            ++scan_;
            if (!screen_) return true;
            {
                const int32_t m = x_ + overhang_;
                // The pen advances even when no arrow is shown, which gives a selected line break
                // a width to invert.
                x_ = m + 10;
                if (paint_ && special_) lineBreakArrow(m);
            }
            return true;
        case codeFigureField: case codeTableField: case codeReferenceField: case codeEquationField:
            ++scan_;
            if (x_ < di_.areaRight) {
                lineWalk::fieldText(text_, length_, scan_, shown);
                // A field whose text begins with '-' or '_' is drawn in the unresolved colour;
                // insertNumberField() puts in '_' as a new field's text.
                drawShown(shown, at(scan_) == '-' || at(scan_) == '_');
            }
            scan_ = lineWalk::afterNul(text_, length_, scan_);
            return true;
        case codeAnchor: case codeEquationNumber: {
            // An anchor holds its object's list index right after the code; an equation holds its
            // number first and the index after it, hence 4 and 6 bytes.
            const int32_t index = lineWalk::numberAt(text_, length_, code == codeAnchor ? scan_ + 1 : scan_ + 3);
            const int32_t item = code == codeEquationNumber ? lineWalk::numberAt(text_, length_, scan_ + 1) : 0;
            scan_ += code == codeAnchor ? 4 : 6;
            cObject* object = info_.objects ? info_.objects->object(index) : nullptr;
            // An entry without an object takes no width, and the walk goes on after its bytes.
            if (x_ >= di_.areaRight || !object) return true;
            const int32_t w = object->pixelWidth(disp_), h = object->pixelHeight(disp_);
            // With text painting off, objectsOnly still draws anchored objects, but not numbered
            // equations.
            if (paint_ || (di_.objectsOnly && code == codeAnchor)) {
                zColor previous = 0;
                if (screen_ && code == codeAnchor) previous = disp_.setTextColor(ctx_.fieldColor);
                object->draw(x_, Y_, w, h, dd_, di_, item);
                if (screen_ && code == codeAnchor) disp_.setTextColor(previous);
            }
            x_ += w;
            // Text that follows is kept from painting back over the object.
            if (screen_) clipFrom(x_);
            return true;
        }
        case codeFigureNumber: case codeTableNumber: case codeReferenceNumber: {
            const int32_t number = lineWalk::numberAt(text_, length_, scan_ + 1);
            scan_ += 4;
            if (x_ < di_.areaRight) {
                lineWalk::numberedItemText(code, number, shown);
                drawShown(shown, false);
            }
            return true;
        }
        case codePageNumber:
            scan_ += 2;
            if (x_ < di_.areaRight) {
                lineWalk::pageNumberText(ctx_, di_.pageIndex, shown);
                drawShown(shown, false);
            }
            return true;
        case codeDate: {
            // The format byte is handed on as stored, with the 32 that insertDate() added.
            const uint8_t value = at(scan_ + 1);
            scan_ += 3;
            if (x_ < di_.areaRight) {
                lineWalk::dateText(ctx_, value, shown);
                drawShown(shown, false);
            }
            return true;
        }
        default:
            // A byte that may not stand in text ends the line's painting.
            return false;
    }
}

// The order matters: the line's ends and stretching first, then the font, whose metrics the
// boundaries at the line's start need, then the walk, and last the marks and the inversion, which
// need the finished positions.
void linePainter::run() {
    screen_ = disp_.kind() == zDisplay::kindWindow;
    paint_ = di_.paintText != 0;
    special_ = screen_ && info_.specialChars;
    cDisplayLock hold(d_);
    zRect erase{};
    if (screen_) {
        clip_ = current_ = disp_.clipBox();
        erase = clip_;
        if (di_.areaLeft > erase.left && di_.areaLeft < erase.right) erase.left = di_.areaLeft;
    }
    // The next line's start is not relied on beyond the text's length.
    lineEnd_ = line_.next && line_.next->start < length_ ? line_.next->start : length_;
    visibleEnd_ = text_ ? trimLineEnd(text_, line_.start, lineEnd_) : line_.start;
    justified_ = visibleEnd_;
    // Only a line with another after it is stretched, so the paragraph's last line keeps its
    // natural spacing.
    if (di_.paraAttr.align == 3 && line_.next && text_) {
        justified_ = lineEnd_;
        justifyLineSpacing(line_, di_.lineLeft, ctx_, di_.paraAttr, text_, line_.start, justified_, extra_,
                           remainder_);
    }
    Y_ = di_.lineBottom;
    X0_ = di_.lineLeft;
    dd_ = screen_ ? line_.screenDescent : line_.deviceDescent;
    local_ = line_.startAttr;
    r_ = local_;
    resolveCharAttr(r_, *di_.style);
    v_ = offsetUnits(r_.vpos, info_.vScale);
    selectFonts(true);
    disp_.setBkMode(zGdi::transparent);
    // Done before any drawing, as it fills the full height of the clip.
    if (di_.eraseFirst && screen_ && !erase.isEmpty() && disp_.brush()) disp_.fillRect(erase, *disp_.brush());
    // Blanks need separate handling only when some are stretched or marked; otherwise they go out
    // with the text in one piece.
    threshold_ = justified_ < visibleEnd_ || info_.specialChars ? 32 : 31;

    // The selection's boundaries, sorted; those at or before the line start stand at its left.
    const int32_t* s = di_.selection;
    // Three equal positions mean no selection, and watch_ then stays at 3.
    if (!(s[0] == s[1] && s[1] == s[2])) {
        // Sorting loses which position was which, so order_ keeps it: {5, 7, 3} gives 1, {5, 9, 7}
        // gives 2 and {5, 7, 9} gives 3.
        order_ = s[2] < s[0] ? 1 : s[1] < s[2] ? 3 : 2;
        int32_t sorted[3] = {s[0], s[1], s[2]};
        std::sort(sorted, sorted + 3);
        for (int k = 0; k < 3; ++k) b_[k].position = sorted[k];
        // The last boundary lies beyond the line's start here, so at most the first two can be
        // placed at its left edge.
        if (b_[0].position <= lineEnd_ && b_[2].position > line_.start) {
            selecting_ = true;
            watch_ = 0;
            if (b_[0].position <= line_.start) {
                b_[0].x = X0_;
                b_[0].slant = italicOn(r_) ? overhang_ : 0;
                b_[0].descent = descent_;
                watch_ = 1;
                if (b_[1].position <= line_.start) {
                    b_[1].x = X0_;
                    b_[1].slant = b_[0].slant;
                    b_[1].descent = descent_;
                    watch_ = 2;
                }
            }
        }
    }

    auto stopAt = [&] {
        // A boundary on the paragraph mark lies past the text and must not stop the walk;
        // finishOnScreen() places it.
        return watch_ < 3 && b_[watch_].position <= length_ ? b_[watch_].position : INT32_MAX;
    };
    x_ = X0_;
    int32_t runStart = line_.start, runX = x_;
    scan_ = runStart;
    bool ended = false;
    // Each round takes one run of text and what ends it: a stretched gap, a code or the area's
    // edge.
    while (runStart < lineEnd_) {
        if (runX > di_.areaRight) break;
        scan_ = runStart;
        int32_t blanks = 0;
        // 33 stands for an ordinary character: nothing to handle after the run.
        uint8_t pending = 33;
        bool gap = false;
        for (;;) {
            const int32_t stop = std::min(lineEnd_, stopAt());
            while (scan_ < stop && text_[scan_] > threshold_) ++scan_;
            pending = scan_ < lineEnd_ ? text_[scan_] : 33;
            gap = false;
            if (pending == ' ' && threshold_ == 32 && scan_ < stop) {
                const int32_t from = scan_;
                while (scan_ < stop && text_[scan_] == ' ') ++scan_;
                blanks += scan_ - from;
                pending = scan_ < lineEnd_ ? text_[scan_] : 33;
                // Blanks before the stretched part stay in the run when plain text follows, so
                // they are measured and drawn with it.
                if (!info_.specialChars && scan_ < lineEnd_ && scan_ < stop && scan_ <= justified_ && pending > 32)
                    continue;
                gap = scan_ > justified_ && scan_ < visibleEnd_ && pending != ' ' && pending != codePageBreak &&
                      pending != codeLineBreak;
            }
            const bool item = pending == codeTab || pending == codeNonBreakingSpace || pending == codePageBreak ||
                              pending == codeLineBreak || pending == codeAnchor || pending == codeEquationNumber ||
                              (pending >= codeFigureField && pending <= codeDate);
            if (scan_ > runStart || item) {
                if (fontPending_) reselect();
                // Measured from the run's start each time, so the overhang is taken off once
                // however often the scan stops.
                if (scan_ > runStart) x_ = runX + d_.extent(text_ + runStart, scan_ - runStart) - overhang_;
            }
            const bool atBoundary = watch_ < 3 && scan_ == b_[watch_].position && scan_ <= length_;
            // A boundary that ends a stretched gap takes the pen after the gap (below).
            if (atBoundary && !gap) recordBoundary(x_);
            const bool more = scan_ < lineEnd_ && !gap && x_ < di_.areaRight;
            // A selection boundary inside a run is measured but does not split it: the letters
            // still go out in one call.
            if (more && pending >= 32 && (!info_.specialChars || blanks == 0)) continue;
            if (info_.specialChars && blanks > 0) {
                if (special_ && paint_)
                    marks_.push_back({blanks, blank_, x_ + overhang_ / 2 - blank_, dotLeft_, dotRight_, dotTop_,
                                      dotBottom_});
                blanks = 0;
                if (more && pending > threshold_) continue;
            }
            break;
        }
        // The run is drawn.
        if (paint_ && scan_ > runStart && x_ > runX && x_ + overhang_ >= di_.areaLeft && runX <= di_.areaRight) {
            useRunColor();
            int32_t end = scan_;
            // Blanks dropped from the line's end would otherwise show as a trailing underline.
            if (underlineOn(r_) && end > visibleEnd_) end = std::max(runStart, visibleEnd_);
            if (end > runStart) disp_.textOut(runX, T_ + v_, reinterpret_cast<const char*>(text_ + runStart), end - runStart);
        }
        if (gap && scan_ < lineEnd_) {
            int32_t width = extra_;
            // The first gaps take the remainder: extra_ 3 and remainder_ 2 give widths 4, 4, 3, 3.
            if (remainder_ > 0) ++width, --remainder_;
            if (underlineOn(r_) && paint_) fillGapWithBlanks(x_, width);
            x_ += width;
            if (watch_ < 3 && scan_ == b_[watch_].position) recordBoundary(x_);
        }
        if (scan_ < lineEnd_ && pending < 32) {
            if (!handleCode(pending)) {
                ended = true;
                break;
            }
            // A unit that reaches past the line's end must not carry the walk into the next line.
            if (scan_ > lineEnd_) scan_ = lineEnd_;
            // A boundary inside the unit just passed (a field's number, an attribute code) stands after
            // it: the unit was drawn whole.
            while (watch_ < 3 && b_[watch_].position <= scan_ && scan_ <= length_) recordBoundary(x_);
        } else if (scan_ == runStart) {
            // Nothing more fits before the area's right edge.
            break;
        }
        runStart = scan_;
        runX = x_;
    }
    // After a byte that stops the painting, or off the screen, no marks and no inversion follow.
    if (ended || !screen_) return;
    reachedEnd_ = runStart >= length_;
    finishOnScreen();
}

void linePainter::finishOnScreen() {
    for (const blankMarks& m : marks_) {
        // The walk may have left the clip narrowed to its last run, and the blanks lie to the left
        // of that.
        setClip(clip_);
        for (int32_t k = 0, bx = m.lastX; k < m.count; ++k, bx -= m.step) {
            // Cells under 4 wide have no room for a box and get a single point.
            if (m.step < 4) {
                const int32_t mid = (m.dotTop + m.dotBottom) / 2;
                disp_.moveTo(bx + 1, mid);
                disp_.lineTo(bx + 2, mid);
            } else {
                disp_.rectangle(zRect{bx + m.dotLeft, m.dotTop, bx + m.dotRight, m.dotBottom});
            }
        }
    }
    // Boundaries that the walk did not reach stand where it ended, so the inversion runs to the
    // end of what was drawn.
    for (int k = watch_; k < 3 && selecting_; ++k) {
        b_[k].x = x_;
        if (italicOn(r_)) b_[k].slant = overhang_;
        b_[k].descent = descent_;
    }

    // The paragraph mark, and whether it is drawn now or erased after the inversion.
    const int32_t L = length_;
    // A text that ends in a page or line break shows its mark on the empty line after the break,
    // not on the line holding it.
    const bool markHere = reachedEnd_ && (L == 0 || (text_[L - 1] != codePageBreak && text_[L - 1] != codeLineBreak) ||
                                          line_.start >= L);
    const int32_t mode = di_.selectionMode;
    const bool coversMark = selecting_ && b_[2].position == L + 1;
    bool drawNow = false, drawLater = false;
    if (markHere) {
        // Mode 0 paints the line whole; the other modes change an earlier inversion, so the mark
        // is drawn or erased only where the selection gains or loses it.
        if (mode == 0) {
            drawNow = info_.specialChars || coversMark;
        } else if (!info_.specialChars && coversMark) {
            const bool b23 = b_[1].position == b_[2].position;
            drawNow = (mode == 1 && order_ == 3) || (mode == 2 && order_ == 3) || (mode == 2 && order_ == 1 && b23) ||
                      (mode == 3 && order_ == 1 && b23);
            // A selection shrinking towards an anchor behind it leaves the mark (mode 3, the old
            // end before the new one): the inversion gives it back black, so it is erased.
            drawLater = (mode == 1 && order_ == 1) || (mode == 1 && order_ == 2 && !b23) ||
                        (mode == 2 && order_ == 2) || (mode == 2 && order_ == 1 && !b23) ||
                        (mode == 3 && order_ == 2 && b23) || (mode == 3 && order_ == 3);
        }
    }
    int32_t markX = x_, markWidth = 0;
    // In those modes the mark is measured even when it is not drawn, since the boundaries behind
    // it need its width.
    if (markHere && (drawNow || mode != 0)) {
        x_ += overhang_;
        d_.selectTableFont(0, info_.requestedSize, 0xEA);
        useRunColor();
        const int32_t width = d_.extent("\xB6");
        markX = x_;
        markWidth = width;
        if (drawNow) {
            clipFrom(x_);
            disp_.textOut(x_, T_, "\xB6", 1);
        }
        x_ += width;
        for (int k = 1; k < 3 && selecting_; ++k)
            if (b_[k].position == L + 1) {
                b_[k].x = x_;
                // The mark's edge is upright whatever the text before it.
                b_[k].slant = 0;
            }
    }
    if (selecting_ && b_[0].x < b_[2].x) invertSelection();
    if (drawLater) {
        // The mark's cell filled with the background: a glyph drawn over it in the background
        // colour leaves its smoothed edges behind. The mark stands from the text's top, which a
        // screen font taller than the line the printer measured puts above the line's rows.
        clipFrom(markX);
        const int32_t lineTop = std::min(T_, Y_ - lineRows());
        zBrush background(disp_.bkColor());
        disp_.fillRect(zRect{markX, lineTop, markX + markWidth + 1, Y_}, background);
    }
}

void linePainter::invertSelection() {
    const int32_t h = lineRows();
    // Rounded to an even number above h: 20 and 21 rows both give 22. A leaning edge moves one
    // unit right for every two up, here 10 over the height.
    const int32_t n = (h + 1) % 2 ? h + 2 : h + 1;
    const int32_t top = Y_ + 1 - n, slantOffset = n / 2 - 1;
    for (boundary& b : b_) {
        if (b.slant > 2) {
            // The overhang was measured at the font's own descent; down to the line's deeper
            // bottom the edge moves left by half the difference: descents of 6 and 4 move it by 1.
            b.x -= (dd_ - b.descent) / 2;
            b.topX = b.x + slantOffset;
        } else {
            b.topX = b.x;
        }
    }
    setClip(clip_);
    zRect inverse = clip_;
    const int32_t lowest = std::max(X0_, std::min({b_[0].x, b_[1].x, b_[2].x}));
    inverse.left = std::max(inverse.left, lowest);
    inverse.right = std::min(inverse.right, std::max({b_[0].topX, b_[1].topX, b_[2].topX}));

    struct span { int a, b; };
    const int32_t mode = di_.selectionMode;
    // Each span names two boundaries, and what both spans cover cancels out. With edges at 10, 40
    // and 90, mode 1 inverts 40 to 90, mode 3 inverts 10 to 40, and mode 2 both stretches; mode 0
    // has one span, 10 to 90.
    span A{0, 2}, B{-1, -1};
    if (mode == 1) {
        if (order_ == 2) A = {0, 2}, B = {0, 1};
        else A = {0, 1}, B = {0, 2};
    } else if (mode == 2) {
        if (order_ == 1) A = {1, 2}, B = {0, 1};
        else A = {0, 1}, B = {1, 2};
    } else if (mode == 3) {
        if (order_ == 2) A = {0, 2}, B = {1, 2};
        else A = {1, 2}, B = {0, 2};
    }
    auto polygonOf = [&](span sp) {
        const boundary &a = b_[sp.a], &b = b_[sp.b];
        const zPoint points[4] = {disp_.lpToDp(zPoint{a.topX, top}), disp_.lpToDp(zPoint{b.topX, top}),
                                  disp_.lpToDp(zPoint{b.x, Y_}), disp_.lpToDp(zPoint{a.x, Y_})};
        zRegion shape(points, 4, zGdi::alternate);
        zRect limit = inverse;
        // Where one edge leans and the other does not, the sides can cross. The limits cut off the
        // part beyond the crossing, which the polygon would otherwise include.
        if (b.topX < a.topX) limit.right = b.topX;
        if (b.x < a.x) limit.left = std::max(limit.left, a.x);
        zRegion result;
        result.combine(shape, zRegion(disp_.lpToDp(limit)), zGdi::rgnAnd);
        return result;
    };
    // Carries the inversion straight up or down from the polygon's corners to fill what the clip
    // shows beyond the line's rows.
    auto band = [&](span sp, bool above) {
        const boundary &a = b_[sp.a], &b = b_[sp.b];
        const zRect r = above ? zRect{a.topX, clip_.top, b.topX, top} : zRect{a.x, Y_, b.x, clip_.bottom};
        return r.isEmpty() ? zRegion() : zRegion(disp_.lpToDp(r));
    };
    auto spanXor = [&](auto&& make) {
        zRegion result = make(A);
        if (B.a >= 0) {
            zRegion other = make(B), mixed;
            mixed.combine(result, other, zGdi::rgnXor);
            return mixed;
        }
        return result;
    };
    zRegion region = spanXor(polygonOf);
    if (clip_.top < top) {
        zRegion above = spanXor([&](span sp) { return band(sp, true); }), joined;
        joined.combine(region, above, zGdi::rgnOr);
        region = joined;
    }
    if (clip_.bottom > Y_) {
        zRegion below = spanXor([&](span sp) { return band(sp, false); }), joined;
        joined.combine(region, below, zGdi::rgnOr);
        region = joined;
    }
    if (inverse.left < di_.areaRight && inverse.right > di_.areaLeft && !inverse.isEmpty()) {
        disp_.selectClipRegion(&region);
        // One call over the joined region, so that no pixel is inverted twice, which would turn it
        // back. The same property lets a later call undo a stretch by inverting it again.
        disp_.patBlt(inverse.left, inverse.top, inverse.width(), inverse.height(), zGdi::dstInvert);
        setClip(clip_);
    }
}

}  // namespace

void paintDocLine(const cDocLine& line, const uint8_t* text, int32_t length, const cLineDrawInfo& info) {
    // Without any one of these nothing is drawn, and no error is reported.
    if (!info.lineContext || !info.lineContext->info || !info.lineContext->drawing || !info.style) return;
    linePainter(line, text, length, info).run();
}
