// The table as an RTF table: a title row repeated on every page, then one row per value.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "docmodel/rtfWords.h"
#include "interp/cVar.h"
#include "objects/labelRenderer.h"
#include "util/cTape.h"
#include "values/typeCodes.h"
#include "viewers/cTable.h"
#include "viewers/viewerRtf.h"

namespace {
using rtf::twips;

void put(cTape& out, const char* s) { out.write(s, std::strlen(s)); }

// The buffer takes 47 characters at most. The longest word passed here has 8 and a 64-bit number
// needs up to 20, so a much longer control word would need a larger buffer.
void putWord(cTape& out, const char* word, int64_t value) {
    char b[48];
    out.write(b, size_t(std::snprintf(b, sizeof b, "%s%lld", word, static_cast<long long>(value))));
}

// Padding is written as non-breaking spaces, which keep a cell's text from wrapping at the
// padding.
void putSpaces(cTape& out, int32_t n) {
    for (int32_t i = 0; i < n; ++i) put(out, "\\~");
}

// A number text: stars as they are, anything else with its power of ten as a superscript.
void putNumber(cTape& out, const cString& s) {
    if (s.length() && s[0] == '*') out.write(s.data(), s.length());
    else writeNumberRtf(out, s.data(), 0);
}
}  // namespace

// Writes one outer group that holds the font settings, the title row in a group of its own, and
// then the value rows. The outer group is closed by the last row, or by the blank row if there are
// no values, so both ways out must write that closing brace.
int32_t cTable::writeRtf(cTape& out) {
    // A quarter of the font size, rounded up to whole points and given in twips, 20 to the point.
    // Size 10 gives 2.5, then 3, then 60.
    const int64_t s = std::lround(std::ceil(fontSize * 0.25) * 20);
    const bool vertical = style & tableVerticalLines, horizontal = style & tableHorizontalLines;
    // With vertical lines each column is a quarter unit wider, in the same unit as charWidth, to
    // make room for the line.
    const double addition = vertical ? 0.25 : 0;
    put(out, "{\\par\\pard");
    putWord(out, "\\sb", s);
    putWord(out, "\\sa", s);
    putWord(out, "\\plain\\f", fontIndex);
    // RTF counts font sizes in half points, so size 10 is written as 20.
    putWord(out, "\\fs", 2 * int64_t(fontSize));
    if (fontStyle & fontSpecBold) put(out, "\\b");
    if (fontStyle & fontSpecItalic) put(out, "\\i");
    if (fontStyle & fontSpecUnderline) put(out, "\\ul");
    if (textColor > 0) putWord(out, "\\cf", textColor);

    // The title row.
    put(out, "{\\trowd\\trhdr");
    putWord(out, "\\sb", 2 * s);
    putWord(out, "\\sa", 2 * s);
    const int32_t th = titleHeight();
    // Without an owner or a positive scale the height cannot be converted, so the row height is
    // left out and the RTF reader fits the row to its text.
    if (columnCount_ > 0 && th > 0 && owner_ && owner_->vScale > 0) {
        const double height = owner_->ceilToDevice(th / owner_->vScale);
        // Rounds the height up to whole points: 250 twips are 12.5 points, which become 13 and are
        // written as 260.
        putWord(out, "\\trrh", int64_t(std::ceil(twips(height) * 0.05)) * 20);
    }
    const char* verticalWords = "\\clbrdrl\\brdrs\\clbrdrr\\brdrs";
    // A table without columns still gets one cell, 16 characters wide, so that its rows are valid
    // RTF.
    const int32_t cells = columnCount_ > 0 ? columnCount_ : 1;
    auto pitch = [&](int32_t i) {
        return (columnCount_ > 0 ? columns_[i].width : 16) * charWidth + addition;
    };
    double x = 0;
    for (int32_t i = 0; i < cells; ++i) {
        // The cellx word takes the right edge of a cell, not its width, so the widths are summed.
        // Converting the sum each time keeps rounding errors from adding up across the columns.
        x += pitch(i);
        put(out, "\\clbrdrt\\brdrdb\\clbrdrb\\brdrth");
        if (vertical) put(out, verticalWords);
        putWord(out, "\\cellx", twips(x));
        put(out, "\\qc\\intbl ");
        if (columnCount_ > 0 && columns_[i].title.length()) writeRichLabelRtf(out, columns_[i].title.data(), fontIndex);
        else put(out, " ");
        put(out, "\\cell\n");
    }
    put(out, "\\row}\n");

    // Without values one blank row follows the title, so that the table still ends with its double
    // bottom line.
    if (rowCount <= 0) {
        put(out, "\\trowd");
        x = 0;
        for (int32_t i = 0; i < cells; ++i) {
            x += pitch(i);
            put(out, "\\clbrdrb\\brdrdb");
            if (vertical) put(out, verticalWords);
            putWord(out, "\\cellx", twips(x));
            put(out, "\\intbl\\cell\n");
        }
        put(out, "\\row}\n");
        return out.good();
    }
    cString real, imag;
    char sign = 0;
    for (int32_t row = 0; row < rowCount; ++row) {
        const uint32_t v = firstRow + uint32_t(row);
        const bool last = row + 1 == rowCount;
        put(out, "\\trowd");
        x = 0;
        for (int32_t i = 0; i < cells; ++i) {
            x += pitch(i);
            // The closing double line takes precedence over the thin grid line, so the last row
            // looks the same with or without horizontal lines.
            if (last) put(out, "\\clbrdrb\\brdrdb");
            else if (horizontal) put(out, "\\clbrdrb\\brdrs");
            if (vertical) put(out, verticalWords);
            putWord(out, "\\cellx", twips(x));
            if (columnCount_ == 0) {
                put(out, "\\intbl  \\cell\n");
                continue;
            }
            const cTableCol& c = columns_[i];
            const cData* values = c.values();
            if (!values) {
                put(out, "\\intbl  ");
            } else if (v >= c.valueCount()) {
                put(out, c.var->type <= typeBool ? "\\ql\\intbl  " : "\\qr\\intbl  ");
            } else {
                // A variable of rank 0 has one value without an index, so it is read through the
                // plain accessors instead of the indexed ones.
                const bool scalar = c.var->rank == 0;
                if (c.var->type == typeBool) {
                    put(out, "\\ql\\intbl ");
                    putSpaces(out, c.padding);
                    put(out, (scalar ? values->boolValue() : values->boolAt(v)) ? "True" : "False");
                } else if (c.var->type == typeString) {
                    put(out, "\\ql\\intbl ");
                    putSpaces(out, c.padding);
                    const cString& text = scalar ? values->stringValue() : values->stringAt(v);
                    if (text.length()) writeRtfText(out, text.data(), text.length());
                    else put(out, " ");
                } else {
                    put(out, "\\qr\\intbl ");
                    // The number comes back in up to three pieces. For 1 - 2i they are 1, the
                    // minus sign and 2, and the code below adds the spaces and the i. Pieces that
                    // do not apply are empty or zero and are skipped.
                    formatNumber(c, scalar ? values->realValue() : values->realAt(v),
                                 scalar ? values->imagValue() : values->imagAt(v), real, imag, sign);
                    if (real.length()) putNumber(out, real);
                    if (sign) {
                        const char run[3] = {' ', sign, ' '};
                        out.write(run, 3);
                    }
                    if (imag.length()) {
                        putNumber(out, imag);
                        put(out, "i");
                    }
                    if (!real.length() && !imag.length()) put(out, " ");
                }
            }
            // Left-aligned cells already have their padding in front of the text. Numbers are
            // right-aligned, so theirs goes behind the digits, and blank cells are padded there
            // too.
            if (values && v < c.valueCount() && c.var->type <= typeBool) {
                put(out, "\\cell\n");
                continue;
            }
            putSpaces(out, c.padding);
            put(out, "\\cell\n");
        }
        // The brace after the last row closes the outer group opened at the start.
        put(out, last ? "\\row}\n" : "\\row\n");
    }
    return out.good();
}
