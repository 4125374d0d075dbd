// The number and label renderer: exponent splitting, exponent sizes per display, RTF forms,
// tick-label formats, and what a recording display sees drawn (fonts, points, baselines).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "objects/labelRenderer.h"
#include "rendererSupport.h"
#include "util/cTape.h"

namespace {
// Takes the length from the tape's position, so the result does not depend on a terminating zero.
std::string text(const cTape& t) { return std::string(reinterpret_cast<const char*>(t.buffer()), t.position()); }

// The font indexes used in these tests refer to the fixture's document: 0 is Times New Roman, 1 is
// Arial and 2 is Symbol.
cGraphFontSpec specOf(int16_t font, int8_t size, uint8_t style = 0) {
    cGraphFontSpec s;
    s.fontIndex = font;
    s.pointSize = size;
    s.style = style;
    return s;
}
}  // namespace

TEST(labelRenderer, NumberSplitsRtfAndTickFormats) {
    // m is how many leading characters are drawn as the mantissa. A mantissa of 1 before an
    // exponent is dropped together with the multiplication sign: "1E+000" keeps 0 characters and
    // "-1E+012" keeps just the minus. A plain "1" has no exponent and stays. The exponent loses
    // its plus and leading zeros, and an empty one reads as 0.
    struct split { const char* number; int32_t m; const char* exponent; bool hasExponent, omitsSign; };
    const split splits[] = {
        {"1.5E+003", 3, "3", true, false},   {"2E-007", 1, "-7", true, false}, {"1E+000", 0, "0", true, true},
        {"-1E+012", 1, "12", true, true},    {"350", 3, "", false, false},     {"1", 1, "", false, false},
        {"-2.5E-010", 4, "-10", true, false}, {"1E+", 0, "0", true, true},
    };
    for (const split& s : splits) {
        const cNumberSplit r = splitNumberExponent(s.number);
        EXPECT_EQ(r.mantissaLength, s.m) << s.number;
        EXPECT_EQ(r.exponent, s.exponent) << s.number;
        EXPECT_EQ(r.hasExponent, s.hasExponent) << s.number;
        EXPECT_EQ(r.omitsSign, s.omitsSign) << s.number;
    }

    // The padding is counted from the length of the source text, not from what is displayed:
    // "1E+006" has 6 characters, so width 8 adds two blanks, although the result shows just three.
    struct numberRtf { const char* number; int32_t width; const char* rtf; };
    const numberRtf numbers[] = {
        {"2.5E-010", 0, "2.5{\\f2 \xB4}10{\\super -10}"},
        {"1E+006", 8, "  10{\\super 6}"},
        {"-1E+012", 0, "-10{\\super 12}"},
        {"350", 5, "  350"},
    };
    for (const numberRtf& n : numbers) {
        cTape t;
        writeNumberRtf(t, n.number, n.width);
        EXPECT_EQ(text(t), n.rtf) << n.number;
    }

    struct labelRtf { const char* label; int32_t font; const char* rtf; };
    const labelRtf labels[] = {
        {"E = mc\\sp2", 1, "\\f1 E = mc\\super 2\\nosupersub \\up0 \\dn0 "},
        {"\\up12x", 0, "\\f0 \\up12 x\\up0 \\dn0 "},
        {"Set {a}\\\\b", 3, "\\f3 Set \\{a\\}\\\\b\\up0 \\dn0 "},
        {"\\b B\\b0 \\i \\u u\\gabg", 1, "\\f1 \\b B\\b0 \\i \\ul u\\f2 abg\\f1 \\i0 \\ul0 \\up0 \\dn0 "},
        {"a\\sb0\\s0 \\n b", 0, "\\f0 a\\sub 0\\nosupersub \\line b\\up0 \\dn0 "},
        {"\\v12 x\\dn3y\\q z", 0, "\\f0 12x\\dn3 yz\\up0 \\dn0 "},
        {"", 0, "\\up0 \\dn0 "},
    };
    for (const labelRtf& l : labels) {
        cTape t;
        writeRichLabelRtf(t, l.label, l.font);
        EXPECT_EQ(text(t), l.rtf) << l.label;
    }

    // Precision counts decimals, and trailing zeros are dropped: 0.5 at 3 stays "0.5". In the
    // exponent form it applies to the mantissa, so 123456 at 2 becomes "1.23E+05".
    struct format { long double value; int32_t precision; const char* general; };
    const format formats[] = {
        {0.5L, 3, "0.5"},       {0.123456L, 3, "0.123"}, {1.5L, 2, "1.5"},     {12.25L, 2, "12.25"},
        {-512.5L, 1, "-512.5"}, {99999, 1, "99999"},     {123456, 2, "1.23E+05"}, {0, 2, "0"},
    };
    char b[80];
    for (const format& f : formats) {
        formatGeneralNumber(b, sizeof b, f.value, f.precision);
        EXPECT_STREQ(b, f.general) << double(f.value);
    }
    struct logFormat { long double value; const char* text; };
    // Logarithmic labels change to the exponent form at 100000 and at 0.00001, while 100 and 0.001
    // stay plain. The negative value takes the exponent form whatever its size.
    const logFormat logs[] = {{100, "100"}, {0.001L, "0.001"}, {100000, "1E+05"}, {0.00001L, "1E-05"}, {-5, "-5E+00"}};
    for (const logFormat& l : logs) {
        formatLogNumber(b, sizeof b, l.value);
        EXPECT_STREQ(b, l.text) << double(l.value);
    }
    // Huge values and precisions stay inside the buffer.
    char small[8];
    // The result is the length that was stored, 7 characters beside the terminator, not the length
    // the full text would have had, as snprintf would report.
    EXPECT_EQ(formatGeneralNumber(small, sizeof small, 1e300L, 40), 7u);
    EXPECT_LT(formatGeneralNumber(b, sizeof b, 1e4000L, 1000), sizeof b);
}

TEST_F(RendererTest, ExponentSizesPerDisplay) {
    // The exponent is round(0.6 × size) points, but at least 7 on a window display.
    struct row { int32_t kind; int8_t size; int32_t exponentPoints; };
    // Size 10 separates the two kinds: 0.6 × 10 = 6 is lifted to 7 on the window and kept on the
    // printer. Size 11 rounds 6.6 up to 7 on both, and size 20 gives 12, above the minimum.
    const row rows[] = {{zDisplay::kindWindow, 10, 7}, {zDisplay::kindWindow, 11, 7}, {zDisplay::kindPrinter, 10, 6},
                        {zDisplay::kindPrinter, 11, 7}, {zDisplay::kindWindow, 20, 12}};
    for (const row& r : rows) {
        RecordingDisplay d(r.kind);
        d.keepOnly("pushFont textOut");
        doc.currentDisplay = &d;
        drawNumberLabel(doc, d, specOf(0, r.size), 0, 0, 0, "2E+005");
        const auto runs = drawnRuns(d);
        // "2E+005" is drawn as four runs: mantissa, sign, "10" and exponent. Run 3 is therefore
        // the exponent and run 0 the mantissa at full size.
        ASSERT_EQ(runs.size(), 4u);
        EXPECT_EQ(runs[3].text, "5");
        EXPECT_EQ(runs[3].height, -fontPixelHeight(r.exponentPoints, doc.vScale)) << int(r.size);
        EXPECT_EQ(runs[0].height, -fontPixelHeight(r.size, doc.vScale));
    }
}

TEST_F(RendererTest, NumbersDrawMantissaSignTenAndRaisedExponent) {
    const cGraphFontSpec spec = specOf(0, 12);
    struct row { const char* number; std::vector<std::string> runs; };
    // The sign appears as \xB4 in text because the recording display quotes that byte in its log.
    const row rows[] = {
        {"1E+006", {"10", "6"}},
        {"-1E+006", {"-", "10", "6"}},
        {"2.5E-010", {"2.5", "\\xB4", "10", "-10"}},
        {"350", {"350"}},
    };
    for (const row& r : rows) {
        screen.clear();
        // Alignment 1 puts the right edge at x, so the first run starts one full label width to
        // the left. The width returned by drawing must match the one measured beforehand, or
        // aligned labels would shift.
        const int32_t w = drawNumberLabel(doc, screen, spec, 100, 50, 1, r.number);
        EXPECT_EQ(w, measureNumberLabel(doc, spec, r.number)) << r.number;
        const auto runs = drawnRuns(screen);
        ASSERT_EQ(runs.size(), r.runs.size()) << r.number;
        for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].text, r.runs[i]) << r.number;
        EXPECT_EQ(runs[0].x, 100 - w) << r.number;  // right-aligned at x
    }
    // 2.5E-010 in detail: the sign shares the bottom line of "10", the exponent is raised.
    screen.clear();
    drawNumberLabel(doc, screen, spec, 10, 50, 0, "2.5E-010");
    const auto runs = drawnRuns(screen);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].face, "Symbol");
    // The expected positions are built from measured widths and heights, so they follow the
    // metrics of the test display. The sign has to be measured in font 2, the one it is drawn
    // with.
    const zSize mantissa = measureTextRun(doc, spec, "2.5", 3);
    const zSize ten = measureTextRun(doc, spec, "10", 2);
    const zSize sign = measureTextRun(doc, specOf(2, 12), "\xB4", 1);
    EXPECT_EQ(runs[1].x, 10 + mantissa.width);
    EXPECT_EQ(runs[1].y, 50 + ten.height - sign.height);
    EXPECT_EQ(runs[2].x, 10 + mantissa.width + sign.width);
    EXPECT_EQ(runs[2].y, 50);
    EXPECT_EQ(runs[3].x, 10 + mantissa.width + sign.width + ten.width);
    // y grows downwards, so raising the exponent means subtracting 13% of the height of "10".
    EXPECT_EQ(runs[3].y, 50 - int32_t(std::lround(0.13 * ten.height)));
}

TEST_F(RendererTest, GreekRunSitsOnTheLabelsBaseline) {
    const cGraphFontSpec spec = specOf(0, 12);
    drawRichLabel(doc, screen, spec, 0, "\\gabg\\g0 x", 20, 30);
    const auto runs = drawnRuns(screen);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].face, "Symbol");
    EXPECT_EQ(runs[0].text, "abg");
    EXPECT_EQ(runs[1].face, "Times New Roman");
    EXPECT_EQ(runs[1].text, "x");  // the blank after \g0 belongs to the escape
    EXPECT_EQ(runs[0].x, 20);
    EXPECT_EQ(runs[1].x, 20 + measureTextRun(doc, specOf(2, 12), "abg", 3).width);
    const int32_t em = fontPixelHeight(12, doc.vScale);
    // A run's y is its top edge, and the two faces have different ascents. Adding the ascent gives
    // the baseline, which has to agree, so the tops themselves may differ.
    EXPECT_EQ(runs[0].y + ascentOf(screen, "Symbol", em), runs[1].y + ascentOf(screen, "Times New Roman", em));
    EXPECT_EQ(runs[1].y, 30);
}

TEST_F(RendererTest, ScriptsWidenAndRaiseTheBox) {
    const cGraphFontSpec spec = specOf(1, 12);
    // The measured box is relative to the drawing point: its top is 0 for plain text and goes
    // negative when a superscript rises above the line.
    zRect plain, scripted;
    measureRichLabel(doc, spec, 0, "x + y", plain);
    measureRichLabel(doc, spec, 0, "x\\sp2\\s0 + y", scripted);
    zFont f("Arial", -fontPixelHeight(12, doc.vScale));
    screen.pushFont(&f);
    zTextMetrics tm;
    screen.getTextMetrics(tm);
    screen.popFont();
    EXPECT_EQ(plain.left, 0);
    EXPECT_EQ(plain.top, 0);
    EXPECT_EQ(plain.bottom, tm.height);
    // Wider by the reduced 2, less the blank after \s0, which belongs to the escape.
    EXPECT_GT(scripted.right, plain.right);
    // The script size is round(0.6 × 12) = 7 points, which is why the 2 is measured with a 7-point
    // spec.
    EXPECT_EQ(scripted.right - plain.right,
              measureTextRun(doc, specOf(1, 7), "2", 1).width - measureTextRun(doc, spec, " ", 1).width);
    EXPECT_EQ(scripted.top, -int32_t(std::lround(0.13 * tm.height)));

    // Subscripts reach below the line; a line break starts a new line one advance down.
    zRect sub, twoLines;
    measureRichLabel(doc, spec, 0, "x\\sb2", sub);
    // The subscript's top lies a third of the height, plus the descent, above the bottom of the
    // line, and its box is 0.6 of the height, rounded up. With a height of 30 and a descent of 6
    // it starts at 14 and ends at 32, two below the line.
    EXPECT_EQ(sub.bottom, tm.height - tm.height / 3 - tm.descent + int32_t(std::ceil(0.6 * tm.height)));
    measureRichLabel(doc, spec, 0, "wide\\nw", twoLines);
    // The box is as wide as the longest line, here the first, not the last one laid out.
    EXPECT_EQ(twoLines.right, measureTextRun(doc, spec, "wide", 4).width);
    EXPECT_EQ(twoLines.bottom, 2 * tm.height + tm.externalLeading);

    // \up12x: x raised by 6 points.
    screen.clear();
    drawRichLabel(doc, screen, spec, 0, "\\up12x", 0, 40);
    const auto runs = drawnRuns(screen);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].y, 40 - int32_t(std::floor(12 * mmPerPoint * doc.vScale + 0.5)) / 2);
}

TEST_F(RendererTest, AnglesTurnTheTextAndItsLines) {
    const cGraphFontSpec spec = specOf(0, 10);
    zFont f("Times New Roman", -fontPixelHeight(10, doc.vScale));
    screen.pushFont(&f);
    zTextMetrics tm;
    screen.getTextMetrics(tm);
    screen.popFont();
    const int32_t advance = tm.height + tm.externalLeading;
    const int32_t w = measureTextRun(doc, spec, "a\\", 2).width;
    // Direction of the text and of the lines.
    struct row { int32_t angle; zPoint along, down; };
    // Angles are in tenths of a degree. At 900 the text runs up the display and further lines go
    // to the right; at 2700 both directions are reversed. An oblique angle such as 450 is expected
    // to be laid out like 2700.
    const row rows[] = {{0, {1, 0}, {0, 1}}, {900, {0, -1}, {1, 0}}, {2700, {0, 1}, {-1, 0}}, {450, {0, 1}, {-1, 0}}};
    for (const row& r : rows) {
        screen.clear();
        // The label opens with a line break, so its first run already lies one advance away from
        // the anchor and shows the line direction. The quoted backslash ends that run, and the
        // offset of "c" then shows the text direction.
        drawRichLabel(doc, screen, spec, r.angle, "\\na\\\\c", 50, 50);
        const auto runs = drawnRuns(screen);
        ASSERT_EQ(runs.size(), 2u) << r.angle;
        EXPECT_EQ(runs[0].text, "a\\\\") << r.angle;  // one literal backslash, quoted
        EXPECT_EQ(runs[0].x, 50 + advance * r.down.x) << r.angle;
        EXPECT_EQ(runs[0].y, 50 + advance * r.down.y) << r.angle;
        EXPECT_EQ(runs[1].x, runs[0].x + w * r.along.x) << r.angle;
        EXPECT_EQ(runs[1].y, runs[0].y + w * r.along.y) << r.angle;
    }
}

TEST_F(RendererTest, OnAMetafileTextIsMeasuredOnTheReferenceDisplay) {
    // The graph's RTF export: the current display is a metafile at twips, the screen measures.
    RecordingDisplay reference(zDisplay::kindWindow);
    reference.keepOnly("pushFont textOut");
    RecordingDisplay metafile(zDisplay::kindMetafile);
    metafile.keepOnly("pushFont textOut");
    doc.currentDisplay = &metafile;
    doc.referenceDisplay = &reference;
    // The scales are units per millimetre: 1440 twips to the inch, divided by 25.4 mm.
    doc.vScale = doc.hScale = 1440 / 25.4;
    drawNumberLabel(doc, metafile, specOf(0, 10), 0, 0, 0, "1E+006");
    drawRichLabel(doc, metafile, specOf(0, 10), 0, "a\\sp2", 0, 0);
    EXPECT_TRUE(drawnRuns(reference).empty());  // measured there, never drawn there
    // The font pushes left in the log show that measuring did take place on the reference display.
    EXPECT_FALSE(reference.log().empty());
    const auto runs = drawnRuns(metafile);
    ASSERT_EQ(runs.size(), 4u);
    // No window display: the exponent is round(0.6 × 10) = 6 points, at twips.
    EXPECT_EQ(runs[1].height, -fontPixelHeight(6, doc.vScale));
    // A point is 20 twips, so 6 points make 120.
    EXPECT_EQ(runs[1].height, -120);
    // The only drawing calls on the metafile are the runs: no pushes for measuring.
    size_t pushes = 0;
    // rfind with position 0 matches at the start of the entry alone, so this counts the entries
    // that begin with pushFont.
    for (const std::string& l : metafile.log()) pushes += l.rfind("pushFont", 0) == 0;
    EXPECT_EQ(pushes, runs.size());
}
