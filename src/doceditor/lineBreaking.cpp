// Line breaking: one line of a paragraph measured on the device display (where it wraps) and
// on the drawing display (where it is drawn), with tab stops, items and objects.
#include <algorithm>
#include <cmath>

#include "docmodel/cDocInfo.h"
#include "docmodel/cParaAttr.h"
#include "docmodel/cTabArray.h"
#include "docmodel/inbandCodes.h"
#include "objects/cObject.h"
#include "objects/cObjectList.h"
#include "doceditor/lineEngines.h"
#include "doceditor/lineWalk.h"

namespace {

using lineWalk::at;

// Overhangs and maxima as they stood where the line may end.
struct metricsAt {
    int32_t oL = 0, oS = 0, aL = 0, dL = 0, dS = 0;
};

struct savedBreak {
    int32_t position = 0;
    cCharAttr attr;
    int32_t xL = 0, xS = 0;
    metricsAt m;
};

enum class outcome { none, fits, overflow };

class lineBreaker {
public:
    lineBreaker(cDocLine& line, uint8_t* text, int32_t length, cPaginationState& pass, double x0, int32_t room,
                const cStyleAttr& style, const cTabArray& tabs)
        : line_(line), text_(text), end_(length), pass_(pass), ctx_(*pass.context), info_(*ctx_.info),
          device_(*ctx_.device), drawing_(*ctx_.drawing), x0_(x0), room_(room), style_(style), tabs_(tabs) {}

    int32_t run();
    // A full-width object sized on this line that the line then ended before: it stands on a
    // later line, whose measure its width keeps (that line may be kept as it is).
    void unsizeObjectLeftBehind(int32_t lineEnd) {
        if (!sized_ || lineEnd > sizedAt_) return;
        sized_->setWidth(widthBefore_);
        // The extent it keeps for drawing follows the width back, measured in the font in force
        // where it stands: the line has selected others since, and an equation takes its size
        // from the font selected, while the later line that holds it may be kept as it was.
        zTextMetrics m, ms;
        selectBoth(sizedAttr_, m, ms);
        int32_t widthL = 0, ascentL = 0, descentL = 0, widthS = 0, descentS = 0;
        sized_->computeExtent(widthL, ascentL, descentL, widthS, descentS);
        selectBoth(resolved(), m, ms);
    }

private:
    metricsAt current() const { return {oL_, oS_, aL_, dL_, dS_}; }
    void markCandidate() { cand_ = current(); }
    void takeSavedBreak(int32_t p) { saved_ = {p, run_, xL_, xS_, current()}; }
    void restoreSavedBreak() {
        pass_.nextLineAttrs = saved_.attr;
        cL_ = saved_.xL;
        cS_ = saved_.xS;
        cand_ = saved_.m;
    }
    void commit() {
        cL_ = xL_;
        cS_ = xS_;
    }
    // Selects the run's font on the measuring device and on the drawing one.
    void selectBoth(const cCharAttr& r, zTextMetrics& m, zTextMetrics& ms) {
        device_.selectRunFont(r, m);
        drawing_.selectRunFont(r, ms, device_.onStockFont() ? -1 : r.font);
    }
    cCharAttr resolved() const {
        cCharAttr r = run_;
        resolveCharAttr(r, style_);
        return r;
    }
    void measureBoth(const uint8_t* bytes, int32_t count);
    outcome handleCode(int32_t& p, uint8_t t);
    outcome handleTab(int32_t& p);
    outcome settlePendingTab(bool atFinish);
    void writeTab(int32_t q, int32_t widthS, int32_t widthL);
    int32_t finish(int32_t r0, int32_t p, uint8_t t);

    cDocLine& line_;
    uint8_t* text_;
    int32_t end_;
    cPaginationState& pass_;
    cLineContext& ctx_;
    cDocInfo& info_;
    cLineDisplay& device_;
    cLineDisplay& drawing_;
    double x0_;
    int32_t room_;
    const cStyleAttr& style_;
    const cTabArray& tabs_;
    cObject* sized_ = nullptr;
    int32_t sizedAt_ = 0;
    double widthBefore_ = 0;
    cCharAttr sizedAttr_;   // the font in force where it was sized

    cCharAttr run_;
    bool fontPending_ = true;
    int32_t xL_ = 0, xS_ = 0, oL_ = 0, oS_ = 0, aL_ = 0, dL_ = 0, dS_ = 0;
    int32_t cL_ = 0, cS_ = 0;
    int32_t segmentExtentL_ = 0;
    metricsAt cand_;
    savedBreak saved_;
    int32_t s_ = 0, e_ = 0;
    uint8_t b_ = 0;
    // A field measured since the last commit: it counts in the width when the text ends there.
    bool fieldUncommitted_ = false;

    int32_t nextStop_ = 0;
    struct pendingTab {
        int kind = -1;  // -1 none, 1 centred, 2 right
        int32_t q = 0, targetL = 0, targetS = 0, fromL = 0, fromS = 0;
    } tab_;
};

void lineBreaker::measureBoth(const uint8_t* bytes, int32_t count) {
    if (count <= 0) return;
    xL_ += device_.extent(bytes, count) - oL_;
    xS_ += drawing_.extent(bytes, count) - oS_;
}

void lineBreaker::writeTab(int32_t q, int32_t widthS, int32_t widthL) {
    if (q + 5 > end_) return;
    writeTwoDigit(text_ + q + 1, widthS);
    writeTwoDigit(text_ + q + 3, widthL);
}

// A centred or right tab waiting for its text: shift the text on each display.
outcome lineBreaker::settlePendingTab(bool atFinish) {
    if (tab_.kind < 0) return outcome::none;
    int32_t dL, dS;
    if (tab_.kind == 2) {
        dL = tab_.targetL - cL_;
        dS = tab_.targetS - cS_;
    } else {
        dL = tab_.targetL - (cL_ + tab_.fromL) / 2;
        dS = tab_.targetS - (cS_ + tab_.fromS) / 2;
    }
    const int32_t q = tab_.q;
    tab_.kind = -1;
    if (atFinish) {
        writeTab(q, dS, dL);
        if (dL > 0) cL_ = xL_ + dL;
        if (dS > 0) cS_ = xS_ + dS;
        return outcome::none;
    }
    if (dL > 0) xL_ += dL;
    if (dS > 0) xS_ += dS;
    if (xL_ > room_) return outcome::overflow;
    commit();
    writeTab(q, dS, dL);
    return outcome::none;
}

outcome lineBreaker::handleTab(int32_t& p) {
    const int32_t q = p;
    if (settlePendingTab(false) == outcome::overflow) {
        p = std::min(q + 6, end_);
        return outcome::overflow;
    }
    const double unitsL = info_.printerHScale;
    const double a = x0_ + (unitsL > 0 ? xL_ / unitsL : 0);
    while (nextStop_ < tabs_.count() && tabs_.at(nextStop_).position <= a) ++nextStop_;
    double r = 0;
    int kind = 0;
    bool hasStop = true;
    if (nextStop_ < tabs_.count()) {
        const double textWidth = info_.paperWidth - info_.margins[0] - info_.margins[2];
        r = std::min(double(tabs_.at(nextStop_).position), textWidth) - x0_;
        kind = std::min<int>(tabs_.at(nextStop_).kind, 2);
        ++nextStop_;
    } else if (info_.defaultTabInterval > 0) {
        const double interval = info_.defaultTabInterval;
        r = std::ceil((x0_ + 0.001 + (unitsL > 0 ? xL_ / unitsL : 0)) / interval) * interval - x0_;
    } else {
        hasStop = false;
    }
    if (!hasStop) {
        // No stop: the tab takes no width, and says so to the other engines.
        writeTab(q, 0, 0);
    } else {
        const int32_t targetL = int32_t(std::floor(r * unitsL + 0.5));
        const int32_t targetS = r > 0 ? int32_t(std::ceil(0.9999 * info_.hScale * r)) : 0;
        if (kind == 0) {
            if (targetL > room_) {
                p = std::min(q + 6, end_);
                return outcome::overflow;
            }
            writeTab(q, targetS - xS_, targetL - xL_);
            xL_ = std::max(xL_, targetL);
            xS_ = std::max(xS_, targetS);
            commit();
        } else {
            tab_ = {kind, q, targetL, targetS, xL_, xS_};
        }
    }
    pass_.nextLineAttrs = run_;
    p = std::min(q + 6, end_);
    e_ = p;
    markCandidate();
    b_ = 33;
    return outcome::none;
}

outcome lineBreaker::handleCode(int32_t& p, uint8_t t) {
    lineWalk::shownText shown;
    auto measured = [&]() {
        measureBoth(shown.bytes, shown.count);
        return xL_ > room_ ? outcome::overflow : outcome::fits;
    };
    switch (t) {
        case 0: ++p; return outcome::none;
        case codeFont: case codeSize: case codeStyleBits: case codeVpos: case codeColor:
            lineWalk::applyCode(run_, t, at(text_, end_, p + 1));
            if (t != codeColor) fontPending_ = true;
            p = std::min(p + formatCodeLength, end_);
            return outcome::none;
        case codeTab: return handleTab(p);
        case codeNonBreakingSpace: {
            int32_t n = 0;
            while (p < end_ && text_[p] == codeNonBreakingSpace) ++p, ++n;
            for (int32_t i = 0; i < n; ++i) measureBoth(reinterpret_cast<const uint8_t*>(" "), 1);
            return xL_ > room_ ? outcome::overflow : outcome::fits;
        }
        case codeFigureField: case codeTableField: case codeReferenceField: case codeEquationField:
            lineWalk::fieldText(text_, end_, p + 1, shown);
            p = lineWalk::afterNul(text_, end_, p + 1);
            measureBoth(shown.bytes, shown.count);
            fieldUncommitted_ = true;
            return xL_ > room_ ? outcome::overflow : outcome::none;
        case codeAnchor: case codeEquationNumber: {
            const int32_t codeAt = p;
            const int32_t number = lineWalk::numberAt(text_, end_, t == codeAnchor ? p + 1 : p + 3);
            p = std::min(p + (t == codeAnchor ? 4 : 6), end_);
            cObject* object = info_.objects ? info_.objects->object(number) : nullptr;
            if (!object) return outcome::fits;
            int32_t widthL = 0, ascentL = 0, descentL = 0, widthS = 0, descentS = 0;
            if (object->isFullWidth()) {
                // Behind other content it cannot fit and goes to the next line, which sizes it:
                // sized here for this line's room, it would keep that width where a layout that
                // keeps the next line as it was measures it no more.
                if (xL_ > 0) {
                    xL_ += room_;
                    return outcome::overflow;
                }
                if (!sized_) {
                    sized_ = object;
                    sizedAt_ = codeAt;
                    widthBefore_ = object->width();
                    sizedAttr_ = resolved();
                }
                object->setWidth(room_ > 0 && info_.printerHScale > 0 ? room_ / info_.printerHScale : 0.0);
                widthL = room_;
            }
            object->computeExtent(widthL, ascentL, descentL, widthS, descentS);
            aL_ = std::max(aL_, ascentL);
            dL_ = std::max(dL_, descentL);
            dS_ = std::max(dS_, descentS);
            xL_ += widthL;
            xS_ += widthS;
            return xL_ > room_ ? outcome::overflow : outcome::fits;
        }
        case codeFigureNumber: case codeTableNumber: case codeReferenceNumber:
            lineWalk::numberedItemText(t, lineWalk::numberAt(text_, end_, p + 1), shown);
            p = std::min(p + 4, end_);
            return measured();
        case codePageNumber:
            shown.set(" 9");
            p = std::min(p + 2, end_);
            return measured();
        case codeDate:
            lineWalk::dateText(ctx_, at(text_, end_, p + 1), shown);
            p = std::min(p + 3, end_);
            return measured();
        default:
            // Not valid in text: removed so the other engines never meet it.
            text_[p] = 0;
            ++p;
            return outcome::none;
    }
}

int32_t lineBreaker::run() {
    const int32_t start = line_.start;
    pass_.nextLineAttrs = run_ = line_.startAttr;
    saved_.position = start;
    saved_.attr = run_;
    e_ = s_ = start;
    int32_t p = start;
    uint8_t t = 0;
    // Blanks at a line's start belong to its first segment.
    while (p < end_ && text_[p] == ' ') ++p;

    while (s_ < end_ && t != codePageBreak && t != codeLineBreak) {
        while (p < end_ && text_[p] > 32) ++p;
        t = p < end_ ? text_[p] : 33;
        const bool measures = p > s_ || t == ' ' || t == codeTab || t == codeNonBreakingSpace ||
                              t == codePageBreak || t == codeLineBreak || t == codeAnchor ||
                              t == codeEquationNumber || (t >= codeFigureField && t <= codeDate);
        if (measures) {
            const bool fontWasPending = fontPending_;
            if (fontWasPending) {
                const cCharAttr r = resolved();
                zTextMetrics m;
                const int changed = device_.selectRunFont(r, m);
                if (changed && oL_ > m.overhang) xL_ += oL_ - m.overhang;
                oL_ = m.overhang;
                aL_ = std::max(aL_, m.ascent + m.externalLeading);
                dL_ = std::max(dL_, m.descent);
            }
            segmentExtentL_ = 0;
            if (p > s_) {
                segmentExtentL_ = device_.extent(text_ + s_, p - s_);
                xL_ += segmentExtentL_ - oL_;
                fieldUncommitted_ = false;
            }
            if (fontWasPending) {
                const cCharAttr r = resolved();
                zTextMetrics ms;
                const int changed = drawing_.selectRunFont(r, ms, device_.onStockFont() ? -1 : r.font);
                dS_ = std::max(dS_, ms.descent);
                if (changed && oS_ > ms.overhang) xS_ += oS_ - ms.overhang;
                oS_ = ms.overhang;
                fontPending_ = false;
            }
            if (p > s_) xS_ += drawing_.extent(text_ + s_, p - s_) - oS_;
            if (xL_ > room_) return finish(e_, p, t);
            if (p > s_) {
                b_ = text_[p - 1];
                if (b_ > 32 && t != codePageBreak && t != codeLineBreak) takeSavedBreak(p);
            }
            if (b_ > 32 && (t == ' ' || t == 0 || t == codeTab || t == codePageBreak || t == codeLineBreak ||
                            t == codeAnchor || t == codeEquationNumber || p == end_)) {
                commit();
                b_ = 0;
            }
        }
        if (t == ' ' || t == codePageBreak || t == codeLineBreak || t == codeAnchor || t == codeEquationNumber) {
            pass_.nextLineAttrs = run_;
            s_ = p;
            markCandidate();
            if (t == ' ') {
                e_ = ++p;
                while (p < end_ && text_[p] == ' ') ++p;
                continue;
            }
            if (t != codeAnchor && t != codeEquationNumber) return finish(p + 1, p, t);
            e_ = p;
        }
        if (p >= end_) {
            markCandidate();
            e_ = end_;
        }
        if (p < end_ && t < 32) {
            const outcome o = handleCode(p, t);
            if (o == outcome::overflow) return finish(e_, p, t);
            if (o == outcome::fits) {
                takeSavedBreak(p);
                commit();
                b_ = 33;
            }
        }
        s_ = p;
    }
    return finish(end_, p, t);
}

int32_t lineBreaker::finish(int32_t r0, int32_t p, uint8_t t) {
    const int32_t start = line_.start;
    if (s_ >= end_) {
        markCandidate();
        r0 = end_;
        if (fieldUncommitted_) commit();
    }
    if (aL_ == 0 || dL_ == 0) {
        // An empty line, or one of items without metrics: the height of the font in force.
        cCharAttr r = resolved();
        r.vpos = 0;
        zTextMetrics m, ms;
        selectBoth(r, m, ms);
        aL_ = std::max(aL_, m.ascent + m.externalLeading);
        dL_ = std::max(dL_, m.descent);
        dS_ = std::max(dS_, ms.descent);
        cand_.aL = std::max(cand_.aL, aL_);
        cand_.dL = std::max(cand_.dL, dL_);
        cand_.dS = std::max(cand_.dS, dS_);
        saved_.m.aL = std::max(saved_.m.aL, aL_);
        saved_.m.dL = std::max(saved_.m.dL, dL_);
        saved_.m.dS = std::max(saved_.m.dS, dS_);
    }
    if (tab_.kind >= 0 && tab_.q < r0) settlePendingTab(true);
    if (r0 == start && p > start) {
        if (t == 0 || at(text_, end_, p - 1) == 0) {
            if (t == 0) ++p;
            if (saved_.position > start) {
                restoreSavedBreak();
                r0 = saved_.position;
            } else {
                pass_.nextLineAttrs = run_;
                commit();
                markCandidate();
                r0 = std::min(p, end_);
            }
        } else {
            // A word wider than the line: split it where a character no longer half fits.
            const int32_t measuredEnd = p;
            int32_t q = s_;
            while (q < measuredEnd && text_[q] == ' ') ++q;
            if (q > s_) p = q;
            const int32_t room = room_ - (xL_ - segmentExtentL_) - oL_;
            int32_t k = s_;
            fitTextInWidth(&line_, room, k, p, device_, text_, oL_);
            bool restored = false;
            if (k <= s_) {
                if (saved_.position > start) {
                    restoreSavedBreak();
                    r0 = saved_.position;
                    restored = true;
                } else {
                    k = s_ + 1;
                }
            }
            if (!restored && k > s_) {
                pass_.nextLineAttrs = run_;
                cL_ = saved_.xL + device_.extent(text_ + s_, k - s_) - oL_;
                cS_ = saved_.xS + drawing_.extent(text_ + s_, k - s_) - oS_;
                markCandidate();
                r0 = k;
            }
        }
        if (r0 < end_ && (text_[r0] == ' ' || text_[r0] == codePageBreak || text_[r0] == codeLineBreak)) ++r0;
        if (fontPending_) {
            zTextMetrics m, ms;
            device_.metrics(m);
            aL_ = std::max(aL_, m.ascent + m.externalLeading);
            dL_ = std::max(dL_, m.descent);
            const cCharAttr r = resolved();
            drawing_.selectRunFont(r, ms, device_.onStockFont() ? -1 : r.font);
            dS_ = std::max(dS_, ms.descent);
            cand_.aL = std::max(cand_.aL, aL_);
            cand_.dL = std::max(cand_.dL, dL_);
            cand_.dS = std::max(cand_.dS, dS_);
        }
    }
    if (r0 == start) r0 = end_;
    const int32_t a = cand_.aL, dl = cand_.dL;
    const double unitsV = info_.printerVScale;
    line_.height = a + dl <= 0 || unitsV <= 0 ? 0.0f : float(info_.ceilToDevice((a + dl) / unitsV));
    line_.deviceDescent = dl;
    line_.screenDescent = cand_.dS;
    line_.deviceWidth = cL_ + cand_.oL;
    line_.screenWidth = cS_ + cand_.oS;
    return r0;
}

}  // namespace

int32_t breakParagraphLines(cDocLine& line, uint8_t* text, int32_t length, cPaginationState& pass, double x0,
                            int32_t room, const cStyleAttr& style, const cTabArray& tabs) {
    if (!pass.context || !pass.context->info || !pass.context->device || !pass.context->drawing) return length;
    if (!text) length = 0;
    cDisplayLock holdL(*pass.context->device), holdS(*pass.context->drawing);
    lineBreaker breaker(line, text, length, pass, x0, room, style, tabs);
    const int32_t end = breaker.run();
    breaker.unsizeObjectLeftBehind(end);
    return end;
}
