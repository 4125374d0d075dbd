// RTF forms of numbers and labels, the number split they share with drawing, and the number
// formats of tick labels.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "objects/labelMarkup.h"
#include "objects/labelRenderer.h"
#include "util/cTape.h"

namespace {
// Writes numbers and marked-up labels to a tape as RTF and formats tick values as plain text. The
// number writer splits its text at the E and puts out mantissa, sign and superscript exponent. The
// label writer pulls tokens from a labelReader until the end token, turns them into control words
// and remembers which states are open so it can close them. Control words go out raw through one
// helper and literal text through an escaping one, so the two must not be swapped.
void put(cTape& out, const char* s) { out.write(s, std::strlen(s)); }

void putFont(cTape& out, int32_t fontNumber) {
    char b[24];
    out.write(b, size_t(std::snprintf(b, sizeof b, "\\f%d ", int(fontNumber))));
}

// Text bytes as the document's RTF writer puts them: the three RTF specials escaped.
void putText(cTape& out, const char* text, int32_t n) {
    // A run a{b goes out as a\{b; other bytes pass unchanged, including those above 127.
    for (int32_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '\\' || c == '{' || c == '}') out.writeByte('\\');
        out.writeByte(uint8_t(c));
    }
}
}  // namespace

// "1.5E+003" gives mantissaLength 3 and exponent "3"; "1E-05" gives mantissaLength 0, exponent
// "-5" and omitsSign set. Null gives an empty split.
cNumberSplit splitNumberExponent(const char* text) {
    cNumberSplit r;
    if (!text) return r;
    const char* e = std::strchr(text, 'E');
    if (!e) {
        r.mantissaLength = int32_t(std::strlen(text));
        return r;
    }
    r.hasExponent = true;
    r.mantissaLength = int32_t(e - text);
    const char* p = e + 1;
    bool negative = false;
    // Steps over a sign only if there is one, so "2E5" keeps its first digit.
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    while (*p == '0') ++p;
    // An exponent of nothing but zeros has been skipped to its end, so one zero is put back.
    r.exponent = *p ? std::string(p) : std::string("0");
    if (negative) r.exponent.insert(r.exponent.begin(), '-');
    const std::string mantissa(text, size_t(r.mantissaLength));
    // Only the exact texts count: "1.0" keeps its full length and its multiplication sign.
    if (mantissa == "1") r.mantissaLength = 0;
    else if (mantissa == "-1") r.mantissaLength = 1;
    // A length of 1 can also be a digit, as in "5E+10"; only a leading minus shows that "-1" was
    // cut to its sign.
    r.omitsSign = r.mantissaLength == 0 || (r.mantissaLength == 1 && text[0] == '-');
    return r;
}

void writeNumberRtf(cTape& out, const char* number, int32_t width) {
    if (!number) number = "";
    // The padding counts the raw text, so "1.5E+003" in width 10 gets two spaces. Text longer than
    // the width gets none and is not cut.
    for (int64_t k = int64_t(width) - int64_t(std::strlen(number)); k > 0; --k) out.writeByte(' ');
    const cNumberSplit s = splitNumberExponent(number);
    putText(out, number, s.mantissaLength);
    if (!s.hasExponent) return;
    // The braces confine the font change to this one glyph, so the text after it keeps the font it
    // had.
    if (!s.omitsSign) put(out, "{\\f2 \xB4}");
    put(out, "10{\\super ");
    putText(out, s.exponent.data(), int32_t(s.exponent.size()));
    put(out, "}");
}

void writeRichLabelRtf(cTape& out, const char* label, int32_t fontNumber) {
    if (!label) label = "";
    // An empty label gets no font word, but still the position resets at the end.
    if (*label) putFont(out, fontNumber);
    bool greek = false, bold = false, italic = false, underline = false, script = false;
    labelReader reader(label);
    for (labelToken t = reader.next(); t.op != labelOp::end; t = reader.next()) {
        switch (t.op) {
            case labelOp::run: putText(out, t.text, t.length); break;
            case labelOp::bold: put(out, t.off ? "\\b0 " : "\\b "); bold = !t.off; break;
            case labelOp::italic: put(out, t.off ? "\\i0 " : "\\i "); italic = !t.off; break;
            case labelOp::underline: put(out, t.off ? "\\ul0 " : "\\ul "); underline = !t.off; break;
            case labelOp::greek:
                // Leaving Greek means selecting the caller's font again, as RTF has no word that
                // switches a font off.
                if (t.off) putFont(out, fontNumber);
                else put(out, "\\f2 ");
                greek = !t.off;
                break;
            case labelOp::lineBreak: put(out, "\\line "); break;
            case labelOp::superscript: put(out, "\\super "); script = true; break;
            case labelOp::subscript: put(out, "\\sub "); script = true; break;
            case labelOp::endScript: put(out, "\\nosupersub "); script = false; break;
            case labelOp::up:
            case labelOp::down:
                put(out, t.op == labelOp::up ? "\\up" : "\\dn");
                out.write(t.text, size_t(t.length));
                out.writeByte(' ');
                break;
            case labelOp::shift: putText(out, t.text, t.length); break;
            default: break;
        }
    }
    // Closes only what is still open here, so that the label's formatting does not run on into the
    // text after it.
    if (greek) putFont(out, fontNumber);
    if (bold) put(out, "\\b0 ");
    if (italic) put(out, "\\i0 ");
    if (underline) put(out, "\\ul0 ");
    if (script) put(out, "\\nosupersub ");
    // Raised and lowered positions are not tracked above, so both are reset every time.
    put(out, "\\up0 \\dn0 ");
}

// The G format counts significant digits, so the digits before the decimal point are added to the
// precision: 12.3456 with precision 2 uses 4 and gives "12.35". From 100000 up only one is added,
// so 1234567 with precision 2 uses 3 and gives "1.23E+06".
size_t formatGeneralNumber(char* buffer, size_t size, long double value, int32_t precision) {
    if (!buffer || size == 0) return 0;
    const long double a = std::fabs(value);
    int32_t p = precision;
    if (a < 1) p += 0;
    else if (a < 10) p += 1;
    else if (a < 100) p += 2;
    else if (a < 1000) p += 3;
    else if (a < 10000) p += 4;
    else if (a < 100000) p += 5;
    else p += 1;
    // A precision far beyond what a long double holds only pads; keep the text bounded.
    if (p < 0) p = 0;
    if (p > 64) p = 64;
    const int n = std::snprintf(buffer, size, "%.*LG", int(p), value);
    // snprintf answers the length the full text would have had; when it was cut, size - 1 bytes
    // are really there.
    return n < 0 ? 0 : (size_t(n) < size ? size_t(n) : size - 1);
}

size_t formatLogNumber(char* buffer, size_t size, long double value) {
    if (!buffer || size == 0) return 0;
    // Both limits are exclusive, and zero and negative values also take the exponent form, with a
    // one-digit mantissa: 50 gives "50", 100000 gives "1E+05" and 270000 gives "3E+05".
    const int n = value > 0.00001L && value < 100000.0L ? std::snprintf(buffer, size, "%LG", value)
                                                         : std::snprintf(buffer, size, "%.0LE", value);
    return n < 0 ? 0 : (size_t(n) < size ? size_t(n) : size - 1);
}
