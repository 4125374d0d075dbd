// Runs measured and drawn for the renderer, each with its font pushed and popped around it so
// the displays keep their own fonts between calls.
#include "objects/rendererText.h"

rendererText::rendererText(const cDocInfo& doc, zDisplay* target) : target_(target), measurer_(target) {
    if (!target || target->kind() == zDisplay::kindMetafile) {
        zDisplay* m = doc.measuringDisplay();
        if (m) measurer_ = m;
    }
}

zSize rendererText::extent(zFont* font, const char* text, int32_t n) const {
    if (!measurer_ || n <= 0) return {};
    measurer_->pushFont(font);
    const zSize s = measurer_->getTextExtent(text, n);
    measurer_->popFont();
    return s;
}

zTextMetrics rendererText::metrics(zFont* font) const {
    zTextMetrics tm;
    if (!measurer_) return tm;
    measurer_->pushFont(font);
    measurer_->getTextMetrics(tm);
    measurer_->popFont();
    return tm;
}

void rendererText::draw(zFont* font, int32_t x, int32_t y, const char* text, int32_t n) const {
    if (!target_ || n <= 0) return;
    target_->pushFont(font);
    target_->textOut(x, y, text, n);
    target_->popFont();
}
