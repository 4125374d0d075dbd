// Numbers with a raised power of ten: measured and drawn as mantissa, multiplication sign
// (byte 180 of the Symbol font), "10" and the exponent at the reduced size.
#include <cmath>
#include <cstring>

#include "objects/labelRenderer.h"
#include "objects/rendererText.h"

namespace {
// Measures and draws a number as up to four pieces side by side: mantissa, multiplication sign,
// "10" and exponent. Measuring and drawing build the same three fonts and the same layout, so
// their widths agree when both measure on the same display. The layout only collects sizes;
// drawing then moves x along by the width of each piece.
const char timesSign = '\xB4';

// Pieces that are not shown keep size 0, so width() and the steps of x need no special cases.
struct numberLayout {
    cNumberSplit split;
    int32_t mantissa = 0, sign = 0, ten = 0, exponent = 0;
    int32_t tenHeight = 0, signHeight = 0;
    int32_t width() const { return mantissa + sign + ten + exponent; }
};

// Owns the fonts; it must outlive the text calls, which get bare pointers from it.
struct numberFonts {
    callFont text, exponent, symbol;
};

numberFonts fontsFor(const cDocInfo& doc, const cGraphFontSpec& spec) {
    numberFonts f;
    f.text = makeFont(doc, spec, 0);
    cGraphFontSpec reduced = spec;
    // 20 points become 12. 10 points become 6, which a window display raises to 7 while a printer
    // or metafile keeps 6.
    reduced.pointSize = reducedPointSize(spec.pointSize);
    // Small exponents stay readable on the screen.
    if (doc.currentDisplay && doc.currentDisplay->kind() == zDisplay::kindWindow && reduced.pointSize < 7)
        reduced.pointSize = 7;
    f.exponent = makeFont(doc, reduced, 0);
    cGraphFontSpec symbol = spec;
    symbol.fontIndex = symbolFontIndex;
    f.symbol = makeFont(doc, symbol, 0);
    return f;
}

numberLayout layOut(const rendererText& text, const numberFonts& f, const char* number) {
    numberLayout l;
    l.split = splitNumberExponent(number);
    // For "1E+05" the mantissa length is 0, which measures as width 0.
    l.mantissa = text.extent(f.text.get(), number, l.split.mantissaLength).width;
    if (!l.split.hasExponent) return l;
    if (!l.split.omitsSign) {
        const zSize s = text.extent(f.symbol.get(), &timesSign, 1);
        l.sign = s.width;
        l.signHeight = s.height;
    }
    const zSize ten = text.extent(f.text.get(), "10", 2);
    l.ten = ten.width;
    l.tenHeight = ten.height;
    l.exponent = text.extent(f.exponent.get(), l.split.exponent.data(), int32_t(l.split.exponent.size())).width;
    return l;
}
}  // namespace

zSize measureTextRun(const cDocInfo& doc, const cGraphFontSpec& spec, const char* text, int32_t length) {
    // With no target the text is measured on the document's measuring display; if there is none,
    // the size comes back empty.
    const rendererText measure(doc, nullptr);
    callFont font = makeFont(doc, spec, 0);
    return measure.extent(font.get(), text, length);
}

int32_t measureNumberLabel(const cDocInfo& doc, const cGraphFontSpec& spec, const char* number) {
    if (!number) return 0;
    const rendererText measure(doc, nullptr);
    const numberFonts f = fontsFor(doc, spec);
    return layOut(measure, f, number).width();
}

int32_t drawNumberLabel(const cDocInfo& doc, zDisplay& display, const cGraphFontSpec& spec, int32_t x, int32_t y,
                        int32_t alignment, const char* number) {
    if (!number) return 0;
    const rendererText text(doc, &display);
    const numberFonts f = fontsFor(doc, spec);
    const numberLayout l = layOut(text, f, number);
    const int32_t w = l.width();
    // Turns x into the left end before anything is drawn: a centred number 41 wide starts 20 to
    // the left of x.
    if (alignment == 1) x -= w;
    else if (alignment == 2) x -= w / 2;
    text.draw(f.text.get(), x, y, number, l.split.mantissaLength);
    if (l.split.hasExponent) {
        x += l.mantissa;
        // The sign and "10" share their bottom line.
        if (!l.split.omitsSign) text.draw(f.symbol.get(), x, y + l.tenHeight - l.signHeight, &timesSign, 1);
        x += l.sign;
        text.draw(f.text.get(), x, y, "10", 2);
        x += l.ten;
        // The raise is 13% of the height of "10", rounded: a height of 20 gives 2.6, so 3 pixels.
        // It is subtracted because y grows downward.
        const int32_t raise = int32_t(std::floor(0.13 * l.tenHeight + 0.5));
        text.draw(f.exponent.get(), x, y - raise, l.split.exponent.data(), int32_t(l.split.exponent.size()));
    }
    return w;
}
