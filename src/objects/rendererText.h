// What the number and label drawing share: fonts made for one call, and runs measured on the
// measuring display and drawn on the target with the same font.
#pragma once
#include <cmath>
#include <cstdint>
#include <memory>

#include "docmodel/cDocInfo.h"
#include "platform/font/zFont.h"
#include "platform/gdi/zDisplay.h"

// round(0.6 × size), halves up: the size of exponents and scripts.
inline int8_t reducedPointSize(int8_t size) { return int8_t(std::floor(0.6 * size + 0.5)); }

// The target of one call: text is measured on the target itself, or on the document's reference
// display when the target is a metafile (which has no metrics of its own); without a target
// (measuring only) on the document's measuring display.
class rendererText {
public:
    rendererText(const cDocInfo& doc, zDisplay* target);

    zDisplay* target() const { return target_; }
    zDisplay* measurer() const { return measurer_; }
    bool usable() const { return measurer_ != nullptr; }

    // The font is selected into both displays for the call and taken out again.
    zSize extent(zFont* font, const char* text, int32_t n) const;
    zTextMetrics metrics(zFont* font) const;
    void draw(zFont* font, int32_t x, int32_t y, const char* text, int32_t n) const;

private:
    zDisplay* target_;
    zDisplay* measurer_;
};

// A font made for the call; deleted when the call ends (after it was popped).
using callFont = std::unique_ptr<zFont>;
inline callFont makeFont(const cDocInfo& doc, const cGraphFontSpec& spec, int32_t angle) {
    return callFont(doc.createFont(spec, angle, false));
}
