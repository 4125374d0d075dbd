// The font sample pane.
#include "shell/cFontSamplePane.h"

#include "platform/font/zFont.h"
#include "platform/gdi/zDisplay.h"
#include "shell/fontSample.h"
#include "shell/sharedLists.h"

// Holds one owned font and a colour for a bordered pane: each setter stores its value and
// invalidates, and onPaint draws the sample with what is current.
cFontSamplePane::cFontSamplePane(zWindow* parent, const zRect& where) : zPane(parent, nullptr, wsBorder) {
    move(where);
}

cFontSamplePane::~cFontSamplePane() = default;

void cFontSamplePane::setSampleFont(int32_t position, int32_t sizeEntry, bool bold, bool italic, bool underline) {
    // Panes are window displays: their resolution is the screen's.
    const zDisplay measure(zDisplay::kindWindow, nullptr, zDisplayCaps{});
    font_.reset(makeSampleFont(measure, installedFontList().name(position), sizeEntry, bold, italic, underline));
    invalidate();
}

void cFontSamplePane::setSampleColor(zColor rgb) {
    color_ = rgb;
    invalidate();
    update();
}

int32_t cFontSamplePane::onPaint(zDisplay& d, const zRect&) {
    // There is no font before the first setSampleFont, so push and pop share one test and stay
    // paired.
    if (font_) d.pushFont(font_.get());
    d.setTextColor(color_);
    const zRect r = clientRect();
    paintFontSample(d, r.width(), r.height());
    if (font_) d.popFont();
    return 1;
}
