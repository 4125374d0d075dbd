// Exact layout on declared faces whose glyphs are filled ink boxes: at 15 points and 96 dpi a
// size level 0 font is 20 pixels (ascent 16, descent 4, advance 10), level 1 is 12 pixels
// (ascent 10, descent 3, leading 1, advance 6); the Symbol face puts the big operators'
// ink at known places, so every box, gap and stroke can be worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "equation/cEqTemplates.h"
#include "eqWriterFixture.h"
#include "equation/testing/eqDialogFake.h"
#include "platform/gdi/zDisplay.h"
#include "platform/test/recordingDisplay.h"

namespace {
std::string picture(const char* name) { return std::string(CAVORIN_PICTURES_DIR) + "/equation/" + name + ".png"; }

std::vector<zSyntheticFace> declaredFaces() {
    zSyntheticFace text = zSyntheticFace::fixed("Times New Roman", 500, 800, 200);
    zSyntheticFace greek = zSyntheticFace::fixed("Arial", 500, 800, 200);
    zSyntheticFace symbol = zSyntheticFace::fixed("Symbol", 500, 800, 200);
    symbol.info.charSet = 2;
    symbol.ink[229] = symbol.ink[213] = {100, 700, 600, -200};
    symbol.ink[242] = {0, 900, 300, -300};
    symbol.ink[45] = {50, 400, 450, 200};
    symbol.ink[162] = {100, 700, 500, 500};
    symbol.advance[172] = 2000;
    symbol.ink[' '] = {};
    return {text, greek, symbol};
}

cEqGroup* nth(cEqGroup* g, int i) {
    cEqGroup* c = g ? g->firstChild : nullptr;
    while (c && i-- > 0) c = c->next;
    return c;
}
cEqGroup* row(cEqWriter& w, int i) { return nth(w.groups.root, i); }

class ExactLayout : public ::testing::Test {
protected:
    void SetUp() override { zFontCatalogue::useSynthetic(declaredFaces()); }
    void TearDown() override { zFontCatalogue::useInstalled(); }
    eqBench b;
    cEqWriter& lay(const std::string& notation) { return b.laidOut(notation, 15); }
};
}  // namespace

TEST_F(ExactLayout, TheFontsAndUnitsAreWhatTheCasesAssume) {
    cEqWriter& w = lay("{[1,1]{}}");
    EXPECT_EQ(w.toPixels(0, 100), 20);
    EXPECT_EQ(w.toPixels(1, 100), 12);
    EXPECT_EQ(w.opSpacePixels(0), 5);
    EXPECT_EQ(w.axisHeight(0), -6);
    // The synthetic ink comes back exact from the fast scan of a rendered 1-bpp glyph.
    cEqRect sum;
    w.glyphInk(229, 0, sum);
    EXPECT_EQ(sum.left, 3);
    EXPECT_EQ(sum.top, -21);
    EXPECT_EQ(sum.right, 18);
    EXPECT_EQ(sum.bottom, 6);
    // A glyph without ink keeps the box it was measured in.
    w.selectFont(0, 2, 100, 255);
    cEqRect none;
    w.measureGlyphInk(' ', 10, 20, none, 30);
    EXPECT_EQ(none.left, 0);
    EXPECT_EQ(none.top, 0);
    EXPECT_EQ(none.right, 10);
    EXPECT_EQ(none.bottom, 20);
}

TEST_F(ExactLayout, SizeTablesAreBuiltOnceForTwoWritersAtZoomOneAndEveryTimeAtZoomTwo) {
    for (int zoom : {1, 2}) {
        b.services.cached[0] = cEqSizeTables();
        b.services.builds = 0;
        int rendered = 0;
        for (int i = 0; i < 2; ++i) {
            cEqWriter& w = b.make("{[1,1]{x}}", 15);
            w.attachDialog(nullptr, &b.screen);
            w.zoom = int8_t(zoom);
            rendered += w.buildSizeTables() ? 1 : 0;
        }
        EXPECT_EQ(rendered, zoom == 1 ? 1 : 2) << zoom;
        EXPECT_EQ(b.services.builds, zoom == 1 ? 1 : 0) << zoom;
    }
}

TEST_F(ExactLayout, RowsSpacingAndNudges) {
    struct rowCase {
        const char* name;
        const char* notation;
        bool autoSpacing;
        int left, top, right, bottom, baseline;
    } cases[] = {
        // The empty row: the standard font's cell, a third of its height wide.
        {"empty row", "{[1,1]{}}", true, 0, 0, 6, 20, 16},
        // a (0-10), S, + (15-25), S, b (30-40).
        {"a + b", "{[1,1]{a+b}}", true, 0, 0, 40, 20, 16},
        {"a + b without spacing", "{[1,1]{a+b}}", false, 0, 0, 30, 20, 16},
        // A leading minus adds no space after it.
        {"leading minus", "{[1,1]{-a}}", true, 0, 0, 20, 20, 16},
        // Two letters in one run.
        {"ab", "{[1,1]{ab}}", true, 0, 0, 20, 20, 16},
        // Two operators: a space before each, none after the second, which sets no flag.
        {"a <= b", "{[1,1]{a<=b}}", true, 0, 0, 50, 20, 16},
    };
    for (const rowCase& c : cases) {
        cEqModel m;
        eqParse(c.notation, m);
        m.autoSpacing = c.autoSpacing;
        m.baseSize = 15;
        std::vector<uint8_t> tape = eqTapeOf(m);
        cEqWriter w(tape.data(), uint32_t(tape.size()), b.services, b.doc);
        int width = 0, height = 0, baseline = 0;
        ASSERT_TRUE(w.measureOn(b.screen, width, height, baseline)) << c.name;
        cEqGroup* r = row(w, 0);
        EXPECT_EQ(r->left, c.left) << c.name;
        EXPECT_EQ(r->top, c.top) << c.name;
        EXPECT_EQ(r->right, c.right) << c.name;
        EXPECT_EQ(r->bottom, c.bottom) << c.name;
        EXPECT_EQ(r->baseline, c.baseline) << c.name;
    }
}

TEST_F(ExactLayout, ANudgedBoxMovesWithItsContentAndTheRowAroundItsTemplateGrows) {
    // Positions: 5 the numerator's opener.
    const char* text = "{[1,1]{{[4,1]{x}{y}}}}";
    cEqWriter& plain = lay(text);
    const int numLeft = nth(nth(row(plain, 0), 0), 0)->left, rowRight = row(plain, 0)->right;
    EXPECT_EQ(numLeft, 2);  // centred in the rule's width 10 + 2 g3
    EXPECT_EQ(rowRight, 14);

    cEqWriter& w = b.make(text, 15);
    w.nudgeXRun.setRange(5, 40, 1);  // 10 pixels at zoom 1
    int width = 0, height = 0, baseline = 0;
    ASSERT_TRUE(w.measureOn(b.screen, width, height, baseline));
    cEqGroup* fraction = nth(row(w, 0), 0);
    EXPECT_EQ(nth(fraction, 0)->left, numLeft + 10);
    EXPECT_EQ(nth(fraction, 1)->left, 2);
    EXPECT_EQ(fraction->right, 14);
    EXPECT_EQ(row(w, 0)->right, 22);
    EXPECT_EQ(w.groups.root->right, 22);
}

TEST_F(ExactLayout, RowsAlignAtTheEqualsSignAndStackWithTheLineSpacing) {
    // Row 1: a, "=" at 15; row 2: ab, "=" at 25; row 3 has none and starts at the common x.
    cEqWriter& w = lay("{[1,4]{a=b}{ab=c}{x}}");
    cEqGroup* r1 = row(w, 0);
    cEqGroup* r2 = row(w, 1);
    cEqGroup* r3 = row(w, 2);
    EXPECT_EQ(r1->left, 10);
    EXPECT_EQ(r2->left, 0);
    EXPECT_EQ(r3->left, 25);
    // Gap 4 (20 % at 15 points); the middle row's baseline is the template's.
    EXPECT_EQ(r1->baseline, 16);
    EXPECT_EQ(r2->baseline, 40);
    EXPECT_EQ(r3->baseline, 64);
    EXPECT_EQ(w.groups.root->baseline, r2->baseline);
    // The "=" of both rows at one x: positions 4 and 10.
    EXPECT_EQ(r1->xOfPosition(w, 4, true), r2->xOfPosition(w, 10, true));
}

TEST_F(ExactLayout, ArrayBaselinesLieMidwayForEvenRowsAndOnTheMiddleRowForOdd) {
    cEqWriter& even = lay("{[1,1]{{[29,1,2,2]{x}{y}{z}{w}}}}");
    cEqGroup* a = nth(row(even, 0), 0);
    EXPECT_EQ(nth(a, 0)->baseline + nth(a, 2)->baseline, 2 * a->baseline);
    EXPECT_EQ(nth(a, 2)->baseline - nth(a, 0)->baseline, 24);  // 16 + 4 rows gap + 4
    // Column gap 12 (60 %): the second column starts 10 + 12 in.
    EXPECT_EQ(nth(a, 1)->left - nth(a, 0)->left, 22);

    cEqWriter& odd = lay("{[1,1]{{[29,1,3,1]{x}{y}{z}}}}");
    cEqGroup* c = nth(row(odd, 0), 0);
    EXPECT_EQ(nth(c, 1)->baseline, c->baseline);
}

TEST_F(ExactLayout, AStackedFractionDrawsItsRuleOnTheAxisBetweenItsBoxes) {
    cEqWriter& w = b.make("{[1,1]{{[4,1]{x}{y}}}}", 15);
    ImageDisplay img(60, 80);
    ASSERT_TRUE(w.drawAt(img, 0, 0));
    img.writePng(picture("stackedFraction"));
    cEqGroup* f = nth(row(w, 0), 0);
    cEqGroup* n = nth(f, 0);
    cEqGroup* d = nth(f, 1);
    const int ruleY = f->baseline - 6;
    // Numerator bottom at A - g, denominator top at A + 2g (g = 2).
    EXPECT_EQ(n->bottom, ruleY - 2);
    EXPECT_EQ(d->top, ruleY + 4);
    // The rule runs from left + g3 to right - g3 (the end pixel left out).
    EXPECT_NE(img.at(f->left + 2, ruleY), zRgb(255, 255, 255));
    EXPECT_NE(img.at(f->right - 3, ruleY), zRgb(255, 255, 255));
    EXPECT_EQ(img.at(f->left + 1, ruleY), zRgb(255, 255, 255));
    EXPECT_EQ(img.at(f->right - 2, ruleY), zRgb(255, 255, 255));
}

TEST_F(ExactLayout, ARadicalWidensForAWideIndexAndDrawingReadsTheOffsetBack) {
    // Index "abcd" at level 1: 4 x 6 + an italic correction of 1 after "d" = 25 wide.
    // R = 13, hook 2, m = 4: the sign widens to 29 and the offset is 16.
    cEqWriter& w = b.make("{[1,1]{{[6,1]{abcd}{y}}}}", 15);
    RecordingDisplay rec(zDisplay::kindBitmap);
    rec.keepOnly("moveTo lineTo");
    ASSERT_TRUE(w.drawAt(rec, 0, 0));
    cEqGroup* t = nth(row(w, 0), 0);
    EXPECT_EQ(w.inkTopRun.valueAt(t->pos), 16);
    EXPECT_EQ(nth(t, 1)->left - t->left, 29 + 2);
    // The tick starts at the offset.
    ASSERT_FALSE(rec.log().empty());
    EXPECT_EQ(rec.log()[0].rfind("moveTo " + std::to_string(t->left + 16) + " ", 0), 0u) << rec.text();

    // Without an index the offset is 0 and the sign keeps its width.
    cEqWriter& plain = lay("{[1,1]{{[7,1]{y}}}}");
    cEqGroup* s = nth(row(plain, 0), 0);
    EXPECT_EQ(plain.inkTopRun.valueAt(s->pos), 0);
    EXPECT_EQ(nth(s, 0)->left - s->left, 13 + 2);
}

TEST_F(ExactLayout, ScriptsAfterLettersAndAfterGroups) {
    // After an italic x: the superscript (level 1: -9 to 3) rests on the axis, the subscript
    // sits 5 down and 1 to the left (scriptGap2 -8 %).
    cEqWriter& sup = lay("{[1,1]{x{[8,1]{2}}}}");
    cEqGroup* s = nth(nth(row(sup, 0), 0), 0);
    const int base = row(sup, 0)->baseline;
    EXPECT_EQ(s->bottom - base, -6);
    EXPECT_EQ(s->top - base, -18);
    cEqWriter& sub = lay("{[1,1]{x{[8,0]{2}}}}");
    cEqGroup* q = nth(nth(row(sub, 0), 0), 0);
    EXPECT_EQ(q->top - row(sub, 0)->baseline, 5 - 9);
    EXPECT_EQ(q->left - nth(row(sub, 0), 0)->left, -1);
    // After a fraction (top 28 above the baseline) the superscript's middle is on its top.
    cEqWriter& after = lay("{[1,1]{{[4,1]{a}{b}}{[8,1]{2}}}}");
    cEqGroup* f = nth(row(after, 0), 0);
    cEqGroup* s2 = nth(nth(row(after, 0), 1), 0);
    EXPECT_EQ(f->top - f->baseline, -28);
    EXPECT_EQ((s2->top + s2->bottom) / 2, f->top);
}

TEST_F(ExactLayout, LimitsCentreTheNarrowerOfTheSignAndTheLimit) {
    // Sum ink 3 to 18 (w 15). A 42-pixel limit: the sign's ink is centred over it.
    cEqWriter& wide = lay("{[1,1]{{[14,229]{x}{abcdefg}}}}");
    cEqGroup* t = nth(row(wide, 0), 0);
    EXPECT_EQ(wide.inkTopRun.valueAt(t->pos), (42 - 15) / 2 - 3);
    EXPECT_EQ(nth(t, 1)->left - t->left, 0);
    EXPECT_EQ(nth(t, 1)->top - t->baseline, 8);  // below the ink (7) by limitGap 1
    EXPECT_EQ(nth(t, 0)->left - t->left, 13 + 15 + 4);
    // A narrow limit is centred under the sign.
    cEqWriter& narrow = lay("{[1,1]{{[14,229]{x}{a}}}}");
    cEqGroup* u = nth(row(narrow, 0), 0);
    EXPECT_EQ(narrow.inkTopRun.valueAt(u->pos), -3);
    EXPECT_EQ(nth(u, 1)->left - u->left, (15 - 6) / 2);
}

TEST_F(ExactLayout, AContourIntegralCirclesItsSign) {
    cEqWriter& w = b.make("{[1,1]{{[23,1]{x}}}}", 15);
    RecordingDisplay rec(zDisplay::kindBitmap);
    rec.keepOnly("ellipse");
    ASSERT_TRUE(w.drawAt(rec, 0, 0));
    cEqGroup* t = nth(row(w, 0), 0);
    // One sign of advance 15; pen 1; diameter 14 centred on the axis.
    const int left = t->left, axis = t->baseline - 6;
    ASSERT_EQ(rec.log().size(), 1u);
    EXPECT_EQ(rec.log()[0], "ellipse " + std::to_string(left + 1) + " " + std::to_string(axis - 7) + " " +
                                std::to_string(left + 15) + " " + std::to_string(axis + 7));
}

TEST_F(ExactLayout, ArrowsStretchToTheirLabelAndKeepTheirGlyphWidth) {
    // The left-arrow glyph is 40 wide: a short label keeps it, plus twice the operator space.
    cEqWriter& shortLabel = lay("{[1,1]{{[26,174]{a}}}}");
    cEqGroup* t = nth(row(shortLabel, 0), 0);
    EXPECT_EQ(t->right - t->left, 40 + 2 * 5);
    // Ten upright letters (60) and the arrow space (12) on each side.
    cEqWriter& w = b.make("{[1,1]{{[26,174]{abcdefghij}}}}", 15);
    RecordingDisplay rec(zDisplay::kindBitmap);
    rec.keepOnly("textOut");
    ASSERT_TRUE(w.drawAt(rec, 0, 0));
    cEqGroup* a = nth(row(w, 0), 0);
    EXPECT_EQ(a->right - a->left, 84 + 10);
    int extenders = 0;
    for (const std::string& line : rec.log()) extenders += line.find("\"\\xBE\"") != std::string::npos;
    EXPECT_EQ(extenders, (84 - 10 + 9) / 10) << rec.text();
    // The label of an over-arrow sits a fractionGap above the axis.
    EXPECT_EQ(nth(a, 0)->bottom - a->baseline, -6 - 2);
}

TEST_F(ExactLayout, LinesOverAndUnderGrowTheBox) {
    // Over kind 2 (barGap 0 + barGap3 6 % = 1), under kind 1 (barGap2 6 % = 1).
    cEqWriter& w = lay("{[1,1]{{[28,33]{x}}}}");
    cEqGroup* t = nth(row(w, 0), 0);
    cEqGroup* c = nth(t, 0);
    EXPECT_EQ(c->top - t->top, 1);
    EXPECT_EQ(t->bottom - c->bottom, 1);
}

TEST_F(ExactLayout, HitTestsBetweenRowsAndOnATemplatesOpener) {
    // Rows 0-20 and 24-44; positions 3 a, 4 b, 7 c, 8 d.
    cEqWriter& w = lay("{[1,1]{ab}{cd}}");
    ASSERT_TRUE(w.groups.hitTest(w, 12, 21));
    EXPECT_EQ(w.caret, 4);
    EXPECT_EQ(w.groups.current, row(w, 0));
    ASSERT_TRUE(w.groups.hitTest(w, 12, 22));  // a tie goes to the row below
    EXPECT_EQ(w.caret, 8);
    EXPECT_EQ(w.groups.current, row(w, 1));
    ASSERT_TRUE(w.groups.hitTest(w, 1, -5));  // above the first row
    EXPECT_EQ(w.caret, 3);
    EXPECT_EQ(w.groups.current, row(w, 0));

    // Left of a fraction's numerator but inside its box: the caret stands before the template.
    cEqWriter& f = lay("{[1,1]{a{[4,1]{x}{y}}}}");
    cEqGroup* t = nth(row(f, 0), 0);
    ASSERT_TRUE(f.groups.hitTest(f, t->left + 1, t->baseline - 6));
    EXPECT_EQ(f.caret, t->pos);
    EXPECT_EQ(f.groups.current, row(f, 0));
}

TEST_F(ExactLayout, CharactersTabsCorrectionsPrimesAndHats) {
    cEqWriter& w = lay("{[1,1]{x}}");
    cEqCharRecord r;
    r.kind = eqKind::tab;
    r.group = row(w, 0);
    cEqRect box;
    // Tab stops every 10 pixels from the box's left edge; a tab at a stop goes a full stop on.
    for (auto [x, stop] : {std::pair{0, 10}, std::pair{10, 20}, std::pair{11, 20}, std::pair{19, 20}}) {
        w.measureTab(0, 0, x, r, box);
        EXPECT_EQ(box.right, stop) << x;
    }

    // Italic correction (2 pixels) before ")" after d, f and capitals, not after x or a.
    for (auto [text, right] : {std::pair{"x)", 20}, std::pair{"a)", 20}, std::pair{"d)", 22}, std::pair{"f)", 22},
                               std::pair{"X)", 22}}) {
        cEqWriter& c = lay(std::string("{[1,1]{") + text + "}}");
        EXPECT_EQ(row(c, 0)->right, right) << text;
    }

    // Primes: ink 2 to 10 (w 8), steps of 8 + 4.
    cEqWriter& p = b.make("{[1,1]{@15@16}}", 15);
    RecordingDisplay rec(zDisplay::kindBitmap);
    rec.keepOnly("textOut");
    ASSERT_TRUE(p.drawAt(rec, 0, 0));
    std::vector<int> xs;
    for (const std::string& line : rec.log())
        if (line.find("\"\\xA2\"") != std::string::npos) xs.push_back(std::stoi(line.substr(8)));
    ASSERT_EQ(xs.size(), 5u) << rec.text();
    EXPECT_EQ(xs[1] - xs[0], 12);
    EXPECT_EQ(xs[2] - xs[0], 2 * 12 + 2);  // the double prime is 2 steps + left wide
    EXPECT_EQ(xs[4] - xs[3], 12);

    // Hats: ink top 5 below the ascent line; each hat 11 high with a gap of 3.
    for (int hats = 1; hats <= 4; ++hats) {
        cEqWriter& h = b.make("{[1,1]{A}}", 15);
        for (int i = 0; i < hats; ++i) h.hatRuns[i].setRange(3, char(i < 3 ? i + 1 : 6), 1);
        int width = 0, height = 0, baseline = 0;
        ASSERT_TRUE(h.measureOn(b.screen, width, height, baseline));
        EXPECT_EQ(h.inkTopRun.valueAt(3), 5) << hats;
        EXPECT_EQ(row(h, 0)->baseline - row(h, 0)->top, 16 + hats * 14 - 5) << hats;
    }
}

TEST_F(ExactLayout, CharactersWithoutAFontTakeTheirKindsDefault) {
    // An operator takes entry 2 (Symbol), a Greek letter the Greek font, a letter the standard
    // font; the Greek font is set to entry 1 here to tell them apart.
    cEqModel m;
    eqParse("{[1,1]{+@97a}}", m);
    m.kinds[4] = eqKind::greek;
    m.greekFont = 1;
    m.baseSize = 15;
    std::vector<uint8_t> tape = eqTapeOf(m);
    cEqWriter w(tape.data(), uint32_t(tape.size()), b.services, b.doc);
    RecordingDisplay rec(zDisplay::kindBitmap);
    rec.keepOnly("textOut selectFont");
    ASSERT_TRUE(w.drawAt(rec, 0, 0));
    std::string faces;
    std::string last;
    for (const std::string& line : rec.log()) {
        if (line.rfind("selectFont", 0) == 0) last = line.substr(line.find('"'));
        else faces += last.substr(0, last.find(' ')) + " ";
    }
    EXPECT_EQ(faces, "\"Symbol\" \"Arial\" \"Times ") << rec.text();
}

TEST(ExtensionLoops, AStepBelowOnePixelDrawsNoExtension) {
    // A Symbol face without height or extender width: tall fences and stretched arrows must
    // still end.
    zSyntheticFace text = zSyntheticFace::fixed("Times New Roman", 500, 800, 200);
    zSyntheticFace symbol = zSyntheticFace::fixed("Symbol", 0, 0, 0);
    symbol.info.charSet = 2;
    zFontCatalogue::useSynthetic({text, zSyntheticFace::fixed("Arial", 500, 800, 200), symbol});
    eqBench b;
    cEqWriter& w = b.make("{[1,1]{{[2,17]{{[4,1]{{[4,1]{a}{b}}}{c}}}}{[26,174]{abc}}{[26,172]{abc}}{[26,171]{a}}}}", 15);
    RecordingDisplay rec(zDisplay::kindBitmap);
    rec.keepOnly("textOut");
    ASSERT_TRUE(w.drawAt(rec, 0, 0));
    int extenders = 0, extensions = 0;
    for (const std::string& line : rec.log()) {
        extenders += line.find("\"\\xBE\"") != std::string::npos;
        extensions += line.find("\"\\xE7\"") != std::string::npos;
    }
    EXPECT_EQ(extenders, 0);
    EXPECT_EQ(extensions, 0);
    zFontCatalogue::useInstalled();
}

TEST_F(ExactLayout, FontsAreMarkedAndRemappedWhileTheStandardAndGreekFontsKeepTheirEntries) {
    // Positions 3 and 4 name entries 1 and 2.
    cEqWriter& w = b.make("{[1,1]{ab}}", 15);
    w.fontRun.setRange(3, 1, 1);
    w.fontRun.setRange(4, 2, 1);
    w.markUsedFonts();
    EXPECT_EQ(b.doc.fonts.at(0).used, 1);  // the standard font
    EXPECT_EQ(b.doc.fonts.at(1).used, 1);
    EXPECT_EQ(b.doc.fonts.at(2).used, 1);  // the Greek font and position 4

    // The new table binds entry 1 to face 2 and entry 2 to face 1.
    cFontTable renumbered;
    renumbered.findOrAdd(cString("Times New Roman"), 0);
    renumbered.findOrAdd(cString("Symbol"), 2);
    renumbered.findOrAdd(cString("Arial"), 1);
    w.remapFonts(renumbered, b.doc.fonts);
    EXPECT_EQ(w.fontRun.valueAt(3), 2);
    EXPECT_EQ(w.fontRun.valueAt(4), 1);
    EXPECT_EQ(w.fontRun.valueAt(2), -1);
    EXPECT_EQ(w.standardFont, 0);
    EXPECT_EQ(w.greekFont, 2);
}

TEST_F(ExactLayout, FencesScriptsAndStacksByTheirEdgeCases) {
    // Parameter 0: no delimiters, no width beyond the content.
    cEqWriter& none = lay("{[1,1]{{[2,0]{x}}}}");
    cEqGroup* f0 = nth(row(none, 0), 0);
    EXPECT_EQ(f0->right - f0->left, 10);
    // Around a fraction (28 above, 18 below the baseline) with half the gap (2) each side:
    // brackets keep the extent, parentheses make it symmetric about the axis (-6).
    cEqWriter& brackets = lay("{[1,1]{{[2,34]{{[4,1]{a}{b}}}}}}");
    cEqGroup* fb = nth(row(brackets, 0), 0);
    EXPECT_EQ(fb->top - fb->baseline, -30);
    EXPECT_EQ(fb->bottom - fb->baseline, 20);
    cEqWriter& parens = lay("{[1,1]{{[2,17]{{[4,1]{a}{b}}}}}}");
    cEqGroup* fp = nth(row(parens, 0), 0);
    EXPECT_EQ(fp->top - fp->baseline, -32);
    EXPECT_EQ(fp->bottom - fp->baseline, 20);

    // An over box touches its base; an under box keeps limitGap (1) below it.
    cEqWriter& over = lay("{[1,1]{{[11,1]{a}{x}}}}");
    cEqGroup* t11 = nth(row(over, 0), 0);
    EXPECT_EQ(nth(t11, 0)->bottom, nth(t11, 1)->top);
    cEqWriter& under = lay("{[1,1]{{[10,1]{x}{a}}}}");
    cEqGroup* t10 = nth(row(under, 0), 0);
    EXPECT_EQ(nth(t10, 1)->top - nth(t10, 0)->bottom, 1);

    // A wider subscript sets the width of template 9.
    cEqWriter& both = lay("{[1,1]{x{[9,1]{2}{ijkl}}}}");
    cEqGroup* t9 = nth(row(both, 0), 0);
    EXPECT_EQ(t9->right, std::max(nth(t9, 0)->right, nth(t9, 1)->right));
    EXPECT_EQ(t9->right, nth(t9, 1)->right);
}

TEST_F(ExactLayout, AutomaticItalicFollowsTheUprightLengthAndIsStored) {
    cEqWriter& w = b.make("{[1,1]{abcd}}", 15);
    int width = 0, height = 0, baseline = 0;
    ASSERT_TRUE(w.measureOn(b.screen, width, height, baseline));
    EXPECT_EQ(w.styleRun.valueAt(3) & 2, 2);
    EXPECT_EQ(w.styleRun.valueAt(6) & 2, 2);
    w.uprightLength = 4;
    ASSERT_TRUE(w.measureOn(b.screen, width, height, baseline));
    EXPECT_EQ(w.styleRun.valueAt(3) & 2, 0);
    EXPECT_EQ(w.styleRun.valueAt(6) & 2, 0);
    EXPECT_EQ(w.styleRun.valueAt(3) & 1, 1);  // still automatic
}

namespace {
struct spacesDialog : eqDialogFake {
    bool on = true;
    bool showSpaces() const override { return on; }
};
}  // namespace

TEST_F(ExactLayout, SpaceAndTabMarksShowOnlyOnTheScreenWhileAskedFor) {
    for (int kind : {zDisplay::kindWindow, zDisplay::kindPrinter}) {
        for (bool on : {true, false}) {
            cEqWriter& w = b.make("{[1,1]{a~2b\tc}}", 15);
            spacesDialog state;
            state.on = on;
            RecordingDisplay rec(kind);
            rec.pushFont(zFont::stockDeviceDefault());
            w.attachDialog(&state, &rec);
            w.buildSizeTables();
            w.layout();
            rec.keepOnly("polyline lineTo");
            w.draw();
            const bool marks = rec.text().find("polyline") != std::string::npos;
            EXPECT_EQ(marks, on && kind == zDisplay::kindWindow) << kind << on;
            EXPECT_EQ(rec.text().find("lineTo") != std::string::npos, on && kind == zDisplay::kindWindow) << kind << on;
        }
    }
}
