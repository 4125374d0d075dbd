// Status lines: item geometry from the line's font, painting, and menu hints from the frame.
#include "platform/bars/zStatusLineEZ.h"

#include <algorithm>
#include <vector>

#include "platform/bars/zMDIMarginFrame.h"
#include "platform/core/zResources.h"
#include "platform/font/zFont.h"
#include "platform/gdi/zDisplay.h"
#include "platform/win/zSizer.h"

namespace {

// Lines that take menu hints, for the frames to find.
std::vector<zStatusLineEZ*>& hintLines() {
    // Shared by all status lines. setHintItem adds and removes entries, and the destructor removes
    // its own, so menuHint finds only lines that still exist.
    static std::vector<zStatusLineEZ*> lines;
    return lines;
}

// A display that only measures, in the screen's resolution.
struct measurer {
    zDisplay display{zDisplay::kindWindow, nullptr, zDisplayCaps{}};
    explicit measurer(zFont* font) {
        // Without a font the display keeps its initial one, so a line with no font of its own can
        // still be measured.
        if (font) display.selectFont(font);
    }
};

}  // namespace

// With no sizer given, the line gets a bottom-gravity one of zero size; heightChanged in the body
// then gives it its real height. At that point there is no font and both margins are 0.
zStatusLineEZ::zStatusLineEZ(zWindow* parent, zSizer* sizer, uint32_t style)
    : zWindow(parent, sizer ? sizer : new zGravSizer(gravBottom, {0, 0}), style) {
    setBackground(zRgb(192, 192, 192));
    heightChanged();
}

// Unregisters the line, so that a later menuHint does not call into a destroyed object.
zStatusLineEZ::~zStatusLineEZ() { std::erase(hintLines(), this); }

int32_t zStatusLineEZ::textWidth(const std::string& text) const {
    measurer m(font_.get());
    return m.display.getTextExtent(text.data(), int32_t(text.size())).width;
}

int32_t zStatusLineEZ::textHeight() const {
    measurer m(font_.get());
    zTextMetrics tm;
    m.display.getTextMetrics(tm);
    return tm.height;
}

int32_t zStatusLineEZ::lineHeight() const { return statusLineModel::lineHeight(textHeight(), vMargin_); }

// Passes a new line height on to whatever gives the line its room: its own top or bottom gravity
// sizer, whose size is overwritten before the parent lays out again, and a margin frame if that is
// the parent. Sizers of another kind or gravity are left as they are.
void zStatusLineEZ::heightChanged() {
    const int32_t h = lineHeight();
    if (auto* g = dynamic_cast<zGravSizer*>(sizer())) {
        if (g->gravity() == gravTop || g->gravity() == gravBottom) {
            g->setSize({0, h});
            if (parent()) parent()->layoutSizers();
        }
    }
    if (auto* band = dynamic_cast<zMDIMarginFrame*>(parent())) band->contentHeightChanged(h);
    invalidate();
}

void zStatusLineEZ::addFixedItem(int32_t index, const std::string& templateText, int32_t align) {
    // The template is measured once, here, so set the line's font before adding items whose width
    // should suit it.
    model_.addFixed(index, textWidth(templateText),
                    align == alignCentre ? statusLineModel::align::centre : statusLineModel::align::left);
    invalidate();
}

void zStatusLineEZ::addFillItem(int32_t index, int32_t align) {
    model_.addFill(index, align == alignCentre ? statusLineModel::align::centre : statusLineModel::align::left);
    invalidate();
}

zRect zStatusLineEZ::itemRect(int32_t index) const {
    const zRect c = clientRect();
    return model_.itemRect(index, {c.width(), c.height()});
}

void zStatusLineEZ::setItemText(int32_t index, const std::string& text) {
    if (!model_.has(index)) return;
    model_.setText(index, text);
    const zRect r = itemRect(index);
    // An item with no room has an empty rectangle and needs no repaint; its text is stored all the
    // same.
    if (!r.isEmpty()) invalidate(r, true);
}

void zStatusLineEZ::setFont(zFont* font) {
    font_.reset(font);
    heightChanged();
}

void zStatusLineEZ::setMargins(int32_t horizontal, int32_t vertical) {
    // The horizontal margin only shifts left-aligned text in onPaint; the vertical one enters the
    // line height, hence the call to heightChanged.
    hMargin_ = horizontal;
    vMargin_ = vertical;
    heightChanged();
}

void zStatusLineEZ::setColors(zColor background, zColor text) {
    setBackground(background);
    textColor_ = text;
    invalidate();
}

void zStatusLineEZ::setHintItem(int32_t index) {
    model_.setHintItem(index);
    // Erasing before adding keeps the line in the list at most once, however often the item
    // changes. A negative index leaves it out, so menu hints stop arriving.
    std::erase(hintLines(), this);
    if (index >= 0) hintLines().push_back(this);
    invalidate();
}

void zStatusLineEZ::showHint(int32_t id) {
    if (id < 0)
        model_.menuEnd();
    else
        model_.menuSelect(zResources::string(id));
    const zRect r = itemRect(model_.hintItem());
    if (!r.isEmpty()) invalidate(r, true);
}

void zStatusLineEZ::menuHint(zWindow& frame, int32_t id) {
    // Loops over a copy, so a change to the registered list during showHint cannot invalidate the
    // iteration. Only lines whose top-level window is this frame react.
    for (zStatusLineEZ* line : std::vector<zStatusLineEZ*>(hintLines()))
        if (line->topLevel() == &frame && !line->isDestroyed()) line->showHint(id);
}

int32_t zStatusLineEZ::onPaint(zDisplay& display, const zRect& clipBox) {
    const zRect c = clientRect();
    zBrush face(background());
    display.fillRect(c, face);
    // Pushed before the metrics are read, so that tm.height belongs to the font the texts are
    // drawn in. The pop at the end has the same condition, which keeps the two in balance.
    if (font_) display.pushFont(font_.get());
    zTextMetrics tm;
    display.getTextMetrics(tm);
    zBrush shadow(zRgb(128, 128, 128));
    zBrush light(zRgb(255, 255, 255));
    display.setTextColor(textColor_);
    display.setBkMode(zGdi::transparent);
    const zSize line{c.width(), c.height()};
    for (int32_t index : model_.indexes()) {
        const zRect r = model_.itemRect(index, line);
        if (r.isEmpty() || r.intersect(clipBox).isEmpty()) continue;
        // A sunken field two pixels inside the item.
        const zRect f{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        if (f.isEmpty()) continue;
        display.fillRect({f.left, f.top, f.right, f.top + 1}, shadow);
        display.fillRect({f.left, f.top, f.left + 1, f.bottom}, shadow);
        // The light edges come after the shadow ones and so own the bottom-left and top-right
        // corner pixels.
        display.fillRect({f.left, f.bottom - 1, f.right, f.bottom}, light);
        display.fillRect({f.right - 1, f.top, f.right, f.bottom}, light);
        const std::string& text = model_.text(index);
        if (text.empty()) continue;
        const int32_t w = display.getTextExtent(text.data(), int32_t(text.size())).width;
        int32_t x = f.left + 3 + hMargin_;
        // For a field 100 wide starting at 10 and a text 40 wide, x is 10 + 30 = 40. A text 120
        // wide starts at 0, left of the field, and the clipping cuts both its ends.
        if (model_.alignment(index) == statusLineModel::align::centre) x = f.left + (f.width() - w) / 2;
        const int32_t y = f.top + (f.height() - tm.height) / 2;
        // The clip rectangle leaves out the one-pixel edges, so a long text cannot paint over
        // them.
        const zRect inside{f.left + 1, f.top + 1, f.right - 1, f.bottom - 1};
        display.extTextOut(x, y, zGdi::etoClipped, &inside, text.data(), int32_t(text.size()), nullptr);
    }
    if (font_) display.popFont();
    return 1;
}
