// Plain text of a paragraph range as a reader sees it (codes gone, fields and numbers as
// shown), and the raw bytes of a range for the private clipboard format.
#include <cstdio>

#include "docmodel/cDate.h"
#include "docmodel/inbandCodes.h"
#include "doceditor/docExport.h"
#include "objects/cObject.h"
#include "objects/cObjectList.h"
#include "util/cTape.h"

namespace {
// The position after the NUL that ends the code at pos (or the end).
int32_t afterNul(const cParaView& para, int32_t pos, int32_t end) {
    while (pos < end && para.text[pos] != 0) ++pos;
    // The result never passes end, so a code cut off by the range finishes the caller's loop
    // instead of leading it beyond the range.
    return pos < end ? pos + 1 : end;
}
}  // namespace

void writeParagraphPlainText(const cParaView& para, cTape& out, int32_t from, int32_t to, cObjectList& objects,
                             cDate* date) {
    // A paragraph without a spec writes nothing at all, not even the line end.
    if (!para.spec) return;
    const uint8_t* t = para.text;
    const int32_t end = to < para.length ? to : para.length;
    int32_t p = from < 0 ? 0 : from;
    while (p < end) {
        const uint8_t b = t[p];
        if (b >= 32) {
            out.write(&b, 1);
            ++p;
            continue;
        }
        // Each case has to move p forward, or the loop would not end. Codes without a case of
        // their own are skipped through their NUL and leave no text.
        switch (b) {
            // A NUL met here closes a field whose text was written byte by byte. Page and line
            // breaks are single bytes and leave no blank, so "a", break, "b" gives "ab".
            case 0: case codePageBreak: case codeLineBreak: ++p; break;
            case codeNonBreakingSpace: out.write(" ", 1); ++p; break;
            case codeTab: out.write("\t", 1); p = afterNul(para, p, end); break;
            case codeFigureField: case codeTableField: case codeReferenceField: case codeEquationField: {
                const uint8_t first = p + 1 < end ? t[p + 1] : 0;
                if (first == '-' || first == '_') {
                    out.write(first == '-' ? "?" : "_", 1);
                    p = afterNul(para, p, end);
                } else {
                    // Only the code byte is skipped. The field's text then passes through the
                    // printable branch and its NUL through case 0, so code, '1', '2', NUL gives
                    // "12".
                    ++p;
                }
                break;
            }
            case codeAnchor:
                if (p + 2 < end)
                    if (cObject* object = objects.object(readTwoDigit(t + p + 1))) object->writeText(out);
                p = afterNul(para, p, end);
                break;
            case codeFigureNumber: case codeTableNumber: case codeReferenceNumber: {
                char text[32];
                // A number cut off by the range counts as 0 and prints as "Figure 0", "Table 0" or
                // "0".
                const int number = p + 2 < end ? readTwoDigit(t + p + 1) : 0;
                const int n = std::snprintf(text, sizeof text,
                                            b == codeFigureNumber ? "Figure %d" : b == codeTableNumber ? "Table %d" : "%d",
                                            number);
                out.write(text, size_t(n));
                p = afterNul(para, p, end);
                break;
            }
            case codePageNumber: out.write("#", 1); p = afterNul(para, p, end); break;
            case codeDate:
                if (date && p + 1 < end) {
                    // The stored byte is the format index plus 32, so a byte of 35 asks for format
                    // 3.
                    const cString& text = date->dateText(t[p + 1] - 32);
                    if (text.length()) out.write(text.data(), text.length());
                }
                p = afterNul(para, p, end);
                break;
            default: p = afterNul(para, p, end); break;
        }
    }
    out.write("\r\n", 2);
}

void writeParagraphRange(const cParaView& para, cTape& out, int32_t from, int32_t to) {
    // A range of 4 to 11 in a paragraph of length 10 writes 6 bytes and then the line feed. With
    // 10 as its end it writes the same bytes without the line feed.
    const int32_t n = (para.length < to ? para.length : to) - from;
    if (para.text && n > 0) out.write(para.text + from, size_t(n));
    if (para.length < to) out.write("\n", 1);
}
