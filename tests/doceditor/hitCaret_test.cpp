// Hit testing and the caret position engine: caret places and contexts, hit results for
// characters, objects and fields, and the two engines agreeing at every caret stop.
#include "lineFixture.h"

#include <cmath>

#include "doceditor/paragraphDrivers.h"

using hitCaret = lineFixture;

TEST_F(hitCaret, CaretPlacesAndContexts) {
    info.hScale = 4;
    auto plain = breakAll("abcd", 1000);
    EXPECT_DOUBLE_EQ(caretAt(plain, 0).x, 31.625);  // half a unit left of the left edge's pixel
    info.hScale = 10;
    const double left = 317;  // 31.75 mm cut down to whole units
    EXPECT_DOUBLE_EQ(caretAt(plain, 2).x * 10, left + 20 - 0.5);
    const cParaPosInfo end = caretAt(plain, 4);
    EXPECT_EQ(end.offset, 4);
    EXPECT_EQ(end.keptAtLineEnd, 1);

    auto field = breakAll(bytes({'a', 'b', 15, '1', '2', 0, 'c', 'd'}), 1000);
    const cParaPosInfo in = caretAt(field, 4);
    EXPECT_EQ(in.kindAtCaret, 3);
    EXPECT_EQ(in.fieldCode, 15);
    EXPECT_EQ(in.objectIndex, 12);
    EXPECT_EQ(in.offset, 4);
    const cParaPosInfo nul = caretAt(field, 5);
    EXPECT_EQ(nul.kindAtCaret, 0);  // on the NUL the caret has left the field
    EXPECT_EQ(nul.objectIndex, -1);
    EXPECT_EQ(nul.offset, 5);
    const cParaPosInfo after = caretAt(field, 7);
    EXPECT_EQ(after.kindAtCaret, 0);
    EXPECT_EQ(after.objectIndex, -1);

    // Just after attribute codes the caret is recorded at their start, attributes before them.
    auto codes = breakAll(bytes({'a', 'b', 3, 0xEE, 0, 'c'}), 1000);
    const cParaPosInfo c = caretAt(codes, 5);
    EXPECT_EQ(c.offset, 2);
    EXPECT_EQ(c.charAttr.biu, 0xEA);
    EXPECT_DOUBLE_EQ(c.x, caretAt(codes, 2).x);

    // A missing target's field shows "?"; the caret after it moved one character.
    auto dash = breakAll(bytes({'a', 15, '-', '1', 0, 'c'}), 1000);
    EXPECT_DOUBLE_EQ((caretAt(dash, 4).x - caretAt(dash, 1).x) * 10, 10);

    // A byte that may not stand in text keeps the caret at the line's left edge.
    std::string bad = bytes({'a', 'b', 6, 'c', 'd'});
    cDocLine line;
    cParaPosInfo rec;
    rec.x = 40;
    linePositionToX(line, 4, style, reinterpret_cast<const uint8_t*>(bad.data()), 5, rec, ctx);
    EXPECT_DOUBLE_EQ(rec.x, 40);
    EXPECT_EQ(rec.offset, 2);
}

TEST_F(hitCaret, HitResults) {
    auto plain = breakAll("abcd", 1000);
    const double L = 317;
    auto at = [&](lineFixture::paragraph& p, double px) { return hitAt(p, (px + 0.5) / 10, 1.0); };
    EXPECT_EQ(at(plain, L + 6).offset, 1);
    EXPECT_EQ(at(plain, L + 5).offset, 0);
    EXPECT_EQ(at(plain, L - 40).offset, 0);
    const cParaPosInfo beyond = at(plain, L + 500);
    EXPECT_EQ(beyond.offset, 4);
    EXPECT_EQ(beyond.keptAtLineEnd, 1);

    addObject(new fakeObject(200, 40, 10));
    auto object = breakAll(bytes({'a', 21, 32, 32, 0, 'b', 22, 33, 32, 32, 32, 0}), 1000);
    const cParaPosInfo right = at(object, L + 10 + 150);
    EXPECT_EQ(right.offset, 5);
    EXPECT_EQ(right.kindAtCaret, 1);
    EXPECT_EQ(right.behindObject, 1);
    EXPECT_EQ(right.objectIndex, 0);
    const cParaPosInfo leftHalf = at(object, L + 10 + 50);
    EXPECT_EQ(leftHalf.offset, 1);
    EXPECT_EQ(leftHalf.kindAtCaret, 1);
    EXPECT_EQ(leftHalf.behindObject, 0);
    const cParaPosInfo numbered = at(object, L + 220 + 150);
    EXPECT_EQ(numbered.offset, 12);
    EXPECT_EQ(numbered.kindAtCaret, 2);

    auto field = breakAll(bytes({'a', 'b', 15, '1', '2', 0, 'c', 'd'}), 1000);
    const cParaPosInfo f = at(field, L + 35);
    EXPECT_EQ(f.kindAtCaret, 3);
    EXPECT_EQ(f.fieldCode, 15);
    EXPECT_EQ(f.objectIndex, 12);
    EXPECT_EQ(f.offset, 4);
    const cParaPosInfo pastField = at(field, L + 45);
    EXPECT_EQ(pastField.offset, 6);
    EXPECT_EQ(pastField.kindAtCaret, 0);

    // A wrapped line's end keeps the caret at its end; a line break keeps it before the break.
    auto wrapped = breakAll("abc def", 50);
    const cParaPosInfo w = at(wrapped, L + 45);
    EXPECT_EQ(w.offset, 4);
    EXPECT_EQ(w.keptAtLineEnd, 1);
    auto broken = breakAll("ab\rcd", 1000);
    EXPECT_EQ(at(broken, L + 60).offset, 2);
}

// Justified gaps widen by E, the first R by one more.
TEST_F(hitCaret, JustifiedGaps) {
    cParaAttr attrs;
    attrs.align = 3;
    attrs.rightIndent = 133.8f;
    auto p = breakAll("a b c d e f ghijklmnopqrstuvwxyz", 127, attrs);
    ASSERT_GE(p.starts.size(), 2u);
    ASSERT_EQ(p.starts[1], 12);
    ASSERT_EQ(p.spec->lines->screenWidth, 110);
    std::vector<int> extras;
    for (int32_t gap = 1; gap <= 9; gap += 2)
        extras.push_back(int(std::lround((caretAt(p, gap + 1).x - caretAt(p, gap).x) * 10)) - 10);
    EXPECT_EQ(extras, (std::vector<int>{4, 4, 3, 3, 3}));
    // Either side of a widened gap's middle.
    const double gapLeft = caretAt(p, 1).x * 10 + 0.5, gapRight = caretAt(p, 2).x * 10 + 0.5;
    const double middle = (gapLeft + gapRight) / 2;
    EXPECT_EQ(hitAt(p, (middle - 1.5) / 10, 1).offset, 1);
    EXPECT_EQ(hitAt(p, (middle + 1.5) / 10, 1).offset, 2);
}

// At every caret stop of every line, hit testing the caret's x gives the stop back.
TEST_F(hitCaret, HitTestingTheCaretGivesThePositionBack) {
    addObject(new fakeObject(70, 30, 10));
    cParaAttr attrs;
    attrs.align = 3;
    attrs.tabs.setTab(0, 20, 0.1f);
    attrs.tabs.setTab(1, 60, 0.1f);
    attrs.tabs.setTab(2, 100, 0.1f);
    const std::string tab = bytes({9, 32, 32, 32, 32, 0});
    const std::string text = "Lead" + tab + "left" + tab + "mid" + tab + "right tail " +
                             bytes({15, '1', '2', 0}) + " and " + bytes({16, '-', '3', 0}) + " x" +
                             bytes({17, '_', 0}) + " obj " + bytes({21, 32, 32, 0}) + " up" +
                             bytes({4, 4 - 113 + 256, 0}) + "sup text" + bytes({4, 0 - 113 + 256, 0}) + " low" + bytes({4, -3 - 113 + 256, 0}) + "sub" +
                             bytes({4, 0 - 113 + 256, 0}) +
                             " slanted " + bytes({1, 33, 0}) + "lean words here" + bytes({1, 32, 0}) +
                             " and " + bytes({23, 32 + 7, 32, 0}) + " more words to wrap the line";
    auto p = breakAll(text + " and the rest of it runs on for a while yet", 1000, attrs);
    ASSERT_GE(p.starts.size(), 3u);
    int checked = 0;
    for (size_t i = 0; i < p.starts.size(); ++i) {
        const int32_t start = p.starts[i];
        const int32_t end = i + 1 < p.starts.size() ? p.starts[i + 1] : int32_t(p.text.size());
        std::vector<int32_t> stops{start};
        for (int32_t q = start;;) {
            paraNextCharPos(p.view(), q);
            if (q >= end + (i + 1 == p.starts.size() ? 1 : 0)) break;
            stops.push_back(q);
        }
        for (int32_t stop : stops) {
            cParaPosInfo rec;
            caretXInParagraph(p.view(), stop, int32_t(i), 0, 0.0, rec, ctx);
            const cParaPosInfo hit = hitAt(p, rec.x, rec.lineTop + 0.5);
            EXPECT_EQ(hit.offset, rec.offset) << "stop " << stop << " on line " << i;
            EXPECT_EQ(hit.line, int32_t(i));
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}
