// Paragraph positions: character and word steps over codes, fields and items, line lookup,
// line edges for each alignment, line heights and the vertical walk of the drivers.
#include "lineFixture.h"

#include "doceditor/paragraphDrivers.h"

using positions = lineFixture;

namespace {
struct textPara {
    std::string text;
    cParaSpec spec;
    explicit textPara(std::string t) : text(std::move(t)) {}
    cParaView view() { return {reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()), &spec}; }
};

std::vector<int32_t> stepsRight(cParaView v, int32_t from) {
    std::vector<int32_t> seen;
    for (int32_t p = from; p <= v.length && seen.size() < 100;) {
        paraNextCharPos(v, p);
        seen.push_back(p);
    }
    return seen;
}
}  // namespace

TEST_F(positions, CharacterStepsPassUnitsWhole) {
    textPara field(bytes({'a', 'b', 15, '1', '2', 0, 'c', 'd'}));
    EXPECT_EQ(stepsRight(field.view(), 0), (std::vector<int32_t>{1, 2, 4, 5, 7, 8, 9}));
    int32_t p = 5;
    paraPrevCharPos(field.view(), p);
    EXPECT_EQ(p, 4);

    // A field whose text begins with '-' or '_' is passed as one character.
    textPara dash(bytes({'a', 15, '-', '1', 0, 'c'}));
    EXPECT_EQ(stepsRight(dash.view(), 0), (std::vector<int32_t>{1, 4, 6, 7}));
    p = 4;
    paraPrevCharPos(dash.view(), p);
    EXPECT_EQ(p, 1);
    textPara under(bytes({'a', 15, '_', 0, 'c'}));
    EXPECT_EQ(stepsRight(under.view(), 0), (std::vector<int32_t>{1, 3, 5, 6}));
    p = 3;
    paraPrevCharPos(under.view(), p);
    EXPECT_EQ(p, 2);

    // A tab and an object are one step either way; attribute codes never hold a position.
    textPara units(bytes({'a', 9, 32, 32, 32, 32, 0, 3, 0xEE, 0, 21, 32, 32, 0, 'b'}));
    EXPECT_EQ(stepsRight(units.view(), 0), (std::vector<int32_t>{1, 7, 14, 15, 16}));
    p = 14;
    paraPrevCharPos(units.view(), p);
    EXPECT_EQ(p, 7);
    paraPrevCharPos(units.view(), p);
    EXPECT_EQ(p, 1);
    paraPrevCharPos(units.view(), p);
    EXPECT_EQ(p, 0);
    paraPrevCharPos(units.view(), p);
    EXPECT_EQ(p, -1);

    // A NUL inside the text is one byte; it never swallows the text after it.
    textPara stray(bytes({'a', 0, 'b', 'c', 0, 'd'}));
    p = 1;
    paraSkipCode(stray.view(), p);
    EXPECT_EQ(p, 2);
    p = 6;
    paraSkipCode(stray.view(), p);
    EXPECT_EQ(p, 7);
    // Reads past the text yield 0: codes cut off at the end stop at length + 1.
    textPara cut(bytes({'a', 3}));
    p = 1;
    paraSkipAttrCodes(cut.view(), p);
    EXPECT_EQ(p, 3);
}

TEST_F(positions, WordSteps) {
    textPara t(bytes({'a', 'b', ' ', 'c', 3, 0xEE, 0, 'd', ' ', ' ', 'e', 9, 32, 32, 32, 32, 0, 'f'}));
    std::vector<int32_t> starts;
    for (int32_t p = 0; p <= t.view().length && starts.size() < 20;) {
        paraNextWordStart(t.view(), p);
        starts.push_back(p);
    }
    EXPECT_EQ(starts, (std::vector<int32_t>{3, 10, 17, 18, 19}));
    std::vector<int32_t> back;
    for (int32_t p = 18; p >= 0 && back.size() < 20;) {
        paraPrevWordStart(t.view(), p);
        back.push_back(p);
    }
    EXPECT_EQ(back, (std::vector<int32_t>{17, 10, 3, 0, -1}));
}

TEST_F(positions, FieldsAndWordEnds) {
    textPara t(bytes({'a', 'b', 15, '1', '2', 0, 'c', 'd'}));
    int32_t p = 4;
    paraFieldStartBefore(t.view(), p);
    EXPECT_EQ(p, 2);
    p = 1;
    paraFieldStartBefore(t.view(), p);
    EXPECT_EQ(p, 1);
    p = 3;
    EXPECT_EQ(paraSkipFieldText(t.view(), p), 6);
    textPara words("  ab cd");
    p = 0;
    EXPECT_EQ(paraSkipToWordEnd(words.view(), p), 4);

    // Before a deletion from a run of codes to text, the start moves behind the codes.
    textPara coded(bytes({'a', 'b', 3, 0xEE, 0, 'c', 'd'}));
    coded.spec.lines = new cDocLine;
    cCharAttr attr;
    p = 2;
    paraSettleAttrCodes(coded.view(), info, p, 6, attr);
    EXPECT_EQ(p, 5);
}

TEST_F(positions, LineEdgesForEachAlignment) {
    cParaAttr a;
    a.leftIndent = 5;
    a.rightIndent = 10;
    a.firstIndent = 7.5;
    const int32_t width = 500;  // 50 mm at 10 units a millimetre
    struct edge { uint8_t align; int32_t line; double x; };
    for (const edge& e : {edge{1, 0, 77.5}, edge{2, 0, 118.25}, edge{0, 0, 44.25}, edge{0, 1, 36.75},
                          edge{3, 0, 44.25}}) {
        a.align = e.align;
        EXPECT_DOUBLE_EQ(paraLineStartX(a, info, width, e.line), e.x) << int(e.align);
        EXPECT_EQ(paraLineStartDeviceX(a, info, width, e.line), int32_t(e.x * 10 + 1e-9)) << int(e.align);
    }
}

TEST_F(positions, VerticalWalkAndLineLookup) {
    info.layoutScale = info.vScale = info.hScale = 4;
    textPara t("abcdefgh");
    t.spec.para.lineSpacing = 12;
    t.spec.para.spaceBefore = 6;
    t.spec.lineSpacing = 12;
    cDocLine* lines[3];
    cDocLine** link = &t.spec.lines;
    for (int i = 0; i < 3; ++i) {
        lines[i] = *link = new cDocLine;
        lines[i]->start = i * 3;
        lines[i]->height = 4;
        link = &lines[i]->next;
    }
    cParaPosInfo rec;
    caretXInParagraph(t.view(), 3, 0, 0, 100.0, rec, ctx);
    EXPECT_DOUBLE_EQ(rec.lineTop, 100);
    EXPECT_DOUBLE_EQ(rec.lineBottom, 106.5);
    caretXInParagraph(t.view(), 3, 1, 0, 100.0, rec, ctx);
    EXPECT_DOUBLE_EQ(rec.lineTop, 106.5);
    EXPECT_DOUBLE_EQ(rec.lineBottom, 110.75);
    EXPECT_EQ(rec.line, 1);

    EXPECT_EQ(paraLineIndexAt(t.view(), 3, false), 1);
    EXPECT_EQ(paraLineIndexAt(t.view(), 3, true), 0);
    EXPECT_EQ(paraLineIndexAt(t.view(), 0, false), 0);
    EXPECT_EQ(paraLineIndexAt(t.view(), 8, false), 2);
    EXPECT_EQ(paraLineCount(t.view()), 3);
    EXPECT_DOUBLE_EQ(paraLineAdvance(t.view(), 0, info), 4.25);
    lines[0]->height = 5;
    EXPECT_DOUBLE_EQ(paraLineAdvance(t.view(), 0, info), 5);
    EXPECT_DOUBLE_EQ(paraLineAdvance(t.view(), 7, info), 4.25);
    t.spec.lineSpacing = 0;
    EXPECT_DOUBLE_EQ(paraLineAdvance(t.view(), 1, info), 4);

    // Edits shift later line starts; a line that began inside removed bytes is left stale.
    paraShiftLineStarts(t.spec, 4, -2);
    EXPECT_EQ(lines[1]->start, 3);
    EXPECT_EQ(lines[2]->start, 4);
    paraShiftLineStarts(t.spec, 1, -3);
    EXPECT_EQ(lines[1]->start, 0);
    EXPECT_EQ(lines[2]->start, 1);
}

TEST_F(positions, AttributesAtPositionsAndOverStretches) {
    cCharAttr a;
    textPara t(bytes({'a', 1, 33, 0, 3, 0xEE, 0, 'b'}));
    EXPECT_EQ(paraReadAttrCodes(t.view(), 1, a), 'b');
    EXPECT_EQ(a.font, 1);
    EXPECT_EQ(a.biu, 0xEE);
    cCharAttr r;
    EXPECT_EQ(paraCharAttrsAt(t.view(), info, 0, r), 'a');
    EXPECT_EQ(r.size, plainSize);  // resolved against the style

    auto p = breakAll(bytes({'a', 1, 33, 0, 'b', ' ', 'c', 5, 40, 0, 'd'}), 40);
    ASSERT_EQ(p.starts.size(), 2u);
    cCharAttr result;
    uint16_t mask = 0;
    paraCollectCharAttrs(p.view(), 0, 0, 0, 4, info, result, mask);
    EXPECT_EQ(mask, chgFont);
    paraCollectCharAttrs(p.view(), 0, 4, 1, 11, info, result, mask);
    EXPECT_EQ(result.font, 1);
    EXPECT_EQ(mask, chgColor);
    bool keep = paraKeepWithNext(p.view(), info.styles);
    EXPECT_FALSE(keep);
}
