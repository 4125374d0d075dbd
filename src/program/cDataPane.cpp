// The inspector's data column, its scrollers and the index step buttons.
#include "program/cDataPane.h"

#include <algorithm>
#include <cstdio>

#include "interp/cVar.h"
#include "platform/core/zApp.h"
#include "platform/dlg/zEditLine.h"
#include "platform/font/zFont.h"
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zDisplay.h"
#include "platform/system.h"
#include "program/cInspDlg.h"
#include "values/cData.h"

// Turns a variable's value into rows of text and moves through them. The pane's walkRows follows
// the sub-array tables down to the leaf of the fixed indices and hands a label and a text per row
// to a callback; onPaint draws them and shownRows joins them, so both see the same rows. The
// scrollers translate bar positions into indices or character offsets and report them to the
// inspector, which passes them back through setIndices and setHorizontalOffset. The step buttons
// write only into an index edit, and the inspector's change handler takes the new index from
// there.
bool isIntegerText(const char*& text) {
    while (*text == ' ') ++text;
    const char* p = text;
    if (*p == '-' || *p == '+') ++p;
    // A sign alone fails here because nothing follows it. "+12" passes, while "12 " fails on its
    // trailing blank.
    bool ok = *p != 0;
    for (; *p && ok; ++p) ok = *p >= '0' && *p <= '9';
    if (!ok) platformBeep(0);
    return ok;
}

std::string inspectorCellText(const cData& value, int32_t type, bool scalar, uint32_t i, bool& shiftable) {
    char buffer[96];
    shiftable = true;
    // Types 4 and 5 use the real part alone, and higher types read the imaginary part too. A type
    // below 1 falls through to an empty text.
    if (type > 3) {
        const double re = scalar ? value.realValue() : value.realAt(i);
        if (type <= 5) {
            std::snprintf(buffer, sizeof buffer, "%.16G", re);
            return buffer;
        }
        const double im = scalar ? value.imagValue() : value.imagAt(i);
        // Two nonzero parts share the cell at 8 digits each: 1.5 and -2 give "1.5 -2i". A zero
        // real part is dropped, so 0 and 2 give "2i", and two zeros give "0".
        if (re != 0 && im != 0) std::snprintf(buffer, sizeof buffer, "%.8G %+.8Gi", re, im);
        else if (re == 0 && im != 0) std::snprintf(buffer, sizeof buffer, "%.16Gi", im);
        else std::snprintf(buffer, sizeof buffer, "%.16G", re);
        return buffer;
    }
    if (type == 3) {
        shiftable = false;
        return (scalar ? value.boolValue() : value.boolAt(i)) ? "True" : "False";
    }
    if (type == 2 || type == 1) {
        const cString& s = scalar ? value.stringValue() : value.stringAt(i);
        // The length is passed along so that a zero byte inside the string does not end the text.
        return std::string(s.c_str(), s.length());
    }
    return {};
}

// ---- the data column ----

cDataPane::cDataPane(cInspDlg* inspector, const zRect& where, int32_t valueWidth, const int32_t* indexBase)
    : zPane(inspector, nullptr, wsBorder), inspector_(inspector), indexBase_(indexBase), valueWidth_(valueWidth) {
    move(where);
    const zDisplay screen(zDisplay::kindWindow, nullptr, zDisplayCaps{});
    // 10 points at the screen's resolution: at 96 pixels per inch 10 / 72 * 96 is 13.33, and
    // adding 0.5 before the cut gives 13.
    const int32_t height = int32_t(10.0 / 72.0 * screen.getDeviceCaps(zGdi::logPixelsY) + 0.5);
    font_ = std::make_unique<zFont>("Courier New", -std::max(height, 1));
    zDisplay measure(zDisplay::kindWindow, nullptr, zDisplayCaps{});
    measure.pushFont(font_.get());
    zTextMetrics tm;
    if (measure.getTextMetrics(tm)) rowHeight_ = tm.height + tm.externalLeading;
    measure.popFont();
    // Counts whole rows only: 130 pixels with rows of 16 give 8. If the metrics could not be read
    // the height stays 0, and the test avoids a division by it.
    rowCount_ = rowHeight_ > 0 ? clientRect().height() / rowHeight_ : 0;
}

cDataPane::~cDataPane() = default;

// Set `variable` first, since its rank decides how many indices are copied; without one only the
// running dimension changes. Nothing is repainted here, that is left to the caller.
void cDataPane::setIndices(const int32_t* indices, int32_t running) {
    const int32_t rank = variable ? std::clamp<int32_t>(variable->rank, 0, maxRank) : 0;
    for (int32_t i = 0; i < rank; ++i) startIndices_[i] = indices[i];
    runningDimension_ = running;
}

void cDataPane::setHorizontalOffset(int32_t n) {
    if (n == textOffset_) return;
    textOffset_ = n;
    invalidate(false);
    update();
}

// Answers 0 rows without stored data, for a rank outside 0 to maxRank, or for a start index below
// the base. A scalar gives one row with an empty label.
template <class F> int32_t cDataPane::walkRows(F&& row) const {
    if (!variable || !variable->data || !variable->data->hasStorage()) return 0;
    const cData& value = *variable->data;
    const int32_t rank = variable->rank;
    const int32_t type = variable->type;
    bool shiftable = true;
    if (rank == 0) {
        const std::string text = inspectorCellText(value, type, true, 0, shiftable);
        row(std::string(), text, shiftable);
        return 1;
    }
    if (rank < 0 || rank > maxRank || !variable->dims) return 0;
    // Read through the pointer at each walk, so a base changed by the inspector counts at once.
    const int32_t base = indexBase_ ? *indexBase_ : 1;
    int64_t rel[maxRank];
    for (int32_t i = 0; i < rank; ++i) {
        if (startIndices_[i] < base) return 0;
        rel[i] = int64_t(startIndices_[i]) - base;
        // A fixed index past its dimension reads nothing rather than outside the value.
        if (i != runningDimension_ && rel[i] >= variable->dims[i]) return 0;
    }
    // The running dimension may still come from a variable of higher rank, so it is brought into
    // the current one.
    const int32_t running = std::clamp(runningDimension_, 0, rank - 1);
    const int64_t length = variable->dims[running];
    // The column stops at the end of the dimension: length 20, base 1 and start index 18 give rel
    // 17, so a pane of 8 rows shows min(8, 3) = 3.
    const int64_t count = rel[running] < length ? std::min<int64_t>(rowCount_, length - rel[running]) : 0;
    char label[24];
    for (int64_t n = 0; n < count; ++n, ++rel[running]) {
        const cData* leaf = &value;
        // Starts from the root for each row, because the running dimension may be at any level of
        // the tree. With rank 3, rel[0] and rel[1] choose sub-arrays and rel[2] is the element in
        // the leaf.
        for (int32_t d = 0; d + 1 < rank && leaf; ++d) {
            cData** table = leaf->subArrayTable();
            leaf = table ? table[rel[d]] : nullptr;
        }
        // A missing sub-array ends the column; the rows before it have already been handed out.
        if (!leaf) return int32_t(n);
        std::snprintf(label, sizeof label, "%d", int32_t(rel[running] + base));
        const std::string text = inspectorCellText(*leaf, type, false, uint32_t(rel[rank - 1]), shiftable);
        row(std::string(label), text, shiftable);
    }
    return int32_t(count);
}

std::string cDataPane::shownRows() const {
    std::string out;
    walkRows([&](const std::string& label, const std::string& text, bool shiftable) {
        std::string shown = text;
        // Makes the same cut as onPaint: at offset 3 "12345" becomes "45" and "123" becomes empty,
        // but the row keeps its line.
        if (shiftable && textOffset_ > 0)
            shown = int32_t(text.size()) <= textOffset_ ? std::string() : text.substr(size_t(textOffset_));
        out += label + "|" + shown + "\n";
    });
    return out;
}

int32_t cDataPane::onPaint(zDisplay& d, const zRect&) {
    const zRect client = clientRect();
    const int32_t x = client.width() - valueWidth_;
    // System colour 5 is the window background.
    const zBrush background(zApp::instance() ? zApp::instance()->sysColor(5) : zRgb(255, 255, 255));
    d.moveTo(x, 0);
    d.lineTo(x, client.height());
    d.fillRect({x + 1, 0, client.right, client.bottom}, background);
    d.fillRect({0, 0, x, client.bottom}, background);
    // Has to come before walkRows: a parameter whose call has ended is forgotten here, which
    // clears `variable`, and the walk then reads nothing.
    inspector_->dropStaleReference();
    if (!font_) return 1;
    d.pushFont(font_.get());
    d.setBkMode(zGdi::transparent);
    const int32_t valueX = x + 2;
    int32_t y = 0;
    walkRows([&](const std::string& label, const std::string& text, bool shiftable) {
        if (!label.empty()) {
            // The width is needed to align labels on the right, where they end two pixels left of
            // the dividing line.
            const int32_t w = d.getTextExtent(label.data(), int32_t(label.size())).width;
            d.textOut(valueX - 4 - w, y, label.data(), int32_t(label.size()));
        }
        if (!shiftable || textOffset_ <= 0) {
            d.textOut(valueX, y, text.data(), int32_t(text.size()));
        } else if (int32_t(text.size()) > textOffset_) {
            d.textOut(valueX, y, text.data() + textOffset_, int32_t(text.size()) - textOffset_);
        }
        // Advances even when the offset has cut the whole text away, so later values stay beside
        // their labels.
        y += rowHeight_;
    });
    d.popFont();
    return 1;
}

// ---- scrollers ----

cDataVertScroller::cDataVertScroller(zScrollBar* bar, int32_t page, cInspDlg* inspector)
    : zControlScroller(bar), inspector_(inspector) {
    // The qualified call sets the bar's own positions; this class's setRange takes indices
    // instead.
    zControlScroller::setRange(0, 0, std::max(page, 1));
    zControlScroller::setPosition(0);
}

void cDataVertScroller::setRange(int32_t low, int32_t high, int32_t page) {
    offset_ = low;
    int64_t span = int64_t(high) - low;
    // Indices 1 to 200000 give a span of 199999 and a scale of 199998 / 65535 + 1 = 4, so the bar
    // runs over 49999 steps. A page of 10 rows becomes 10 / 4 = 2 steps.
    scale_ = int32_t((span - 1) / 65535 + 1);
    if (scale_ < 1) scale_ = 1;
    span /= scale_;
    const int32_t pageAmount = std::max(scale_ > 1 ? page / scale_ : page, 1);
    // The page is the amount a page action moves, not a limit: the column may start at the
    // last index.
    zControlScroller::setRange(0, int32_t(span) + pageAmount - 1, pageAmount);
}

// Needs the offset and scale of the last setRange. Division drops the remainder: at offset 1 and
// scale 4, index 10 becomes position 2, which reads back as index 9.
void cDataVertScroller::setPosition(int32_t index) {
    int64_t position = int64_t(index) - offset_;
    if (scale_ > 1) position /= scale_;
    zControlScroller::setPosition(int32_t(std::clamp<int64_t>(position, INT32_MIN, INT32_MAX)));
}

void cDataVertScroller::onScrollMessage(int32_t code) {
    if (code == sbEndScroll) return;
    inspector_->scrolledTo(int32_t(int64_t(position()) * scale_ + offset_));
}

cDataHorizScroller::cDataHorizScroller(zScrollBar* bar, cInspDlg* inspector)
    : zControlScroller(bar), inspector_(inspector) {
    // The page takes up the last 9 positions, so the largest offset the bar reaches is 1008 - 10 +
    // 1 = 999.
    zControlScroller::setRange(0, 999 + 9, 10);
    zControlScroller::setPosition(0);
}

void cDataHorizScroller::onScrollMessage(int32_t code) {
    if (code == sbEndScroll) return;
    inspector_->scrolledSideways(position());
}

// ---- index step buttons ----

cIndexButton::cIndexButton(cInspDlg* inspector, int32_t controlId, int32_t bitmapId)
    : cContButton(inspector, controlId, bitmapId, 100, 0) {}

void cIndexButton::setBounds(zEditLine* edit, int32_t bound, int32_t step) {
    edit_ = edit;
    bound_ = bound;
    step_ = step;
}

int32_t cIndexButton::editValue() const {
    if (!edit_) return 0;
    const std::string text = edit_->text();
    const char* p = text.c_str();
    if (!isIntegerText(p)) return 0;
    // A number too large for 32 bits is held at the limit, so 3000000000 counts as 2147483647.
    const long long v = std::strtoll(p, nullptr, 10);
    return int32_t(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

void cIndexButton::writeValue(int32_t value) {
    if (edit_) edit_->setText(std::to_string(value));
}

int32_t cIndexUpButton::step() {
    const int32_t value = editValue();
    // The sum is taken in 64 bits so it cannot overflow, and the last step is shortened to end on
    // the bound: 9 with step 3 and bound 10 gives 10.
    if (value < bound_) writeValue(int32_t(std::min<int64_t>(bound_, int64_t(value) + step_)));
    else platformBeep(0);
    return 0;
}

int32_t cIndexDownButton::step() {
    const int32_t value = editValue();
    // Mirrors the up button, with the bound as the lower limit.
    if (value > bound_) writeValue(int32_t(std::max<int64_t>(bound_, int64_t(value) - step_)));
    else platformBeep(0);
    return 0;
}
