// The paragraph layout driver with a fake line breaker: three 5 mm lines of four bytes each
// (a line also ends behind a page or line break code), placed against a page bottom to see
// where the break falls and which rule moved it.
#include "lineFixture.h"

#include "doceditor/layoutDriver.h"

namespace {
int32_t fakeBreaker(cDocLine& line, uint8_t* text, int32_t length, cPaginationState&, double, int32_t,
                    const cStyleAttr&, const cTabArray&) {
    line.height = 5;
    int32_t end = line.start;
    while (end < length && end - line.start < 4) {
        const uint8_t c = text[end++];
        if (c == 12 || c == 13) break;
    }
    return end;
}

struct layoutDriver : lineFixture {
    static constexpr double top = 100, nextTop = 200;
    std::string text = "aaa bbb ccc ";
    cParaSpec spec;

    void SetUp() override {
        lineFixture::SetUp();
        pass.breaker = fakeBreaker;
        pass.mode = 9;
        pass.paginate = 1;
        pass.lineTop = pass.lineBottom = pass.earliestBreak = top;
        pass.nextPageTop = pass.oldPageBoundary = nextTop;
        // The paragraph starts 10 mm below its page's text top: lines the rules move fit on the
        // next page.
        pass.pageStep = 110;
        pass.firstLineOnPage = -1;
        pass.lineIndex = 0;
        spec.topY = spec.bottomY = top;
    }
    void layOut(double pageBottom) {
        pass.pageBottom = pageBottom;
        layoutParagraph(reinterpret_cast<uint8_t*>(text.data()), int32_t(text.size()), &spec, pass);
    }
    int32_t lineCount() const {
        int32_t n = 0;
        for (const cDocLine* l = spec.lines; l; l = l->next) ++n;
        return n;
    }
};
}  // namespace

TEST_F(layoutDriver, TheRulesMoveTheBreakOfAParagraphThatBeganOnThePage) {
    struct rule {
        const char* name;
        double bottom;
        bool widows, orphans, keepTogether;
        int32_t line;
        int32_t widow, orphan, kept;
    };
    const rule cases[] = {
        {"widows only", top + 12, true, false, false, 1, 1, 0, 0},
        {"orphans only", top + 7, false, true, false, 0, 0, 1, 0},
        {"keep together", top + 12, false, false, true, 0, 0, 0, 1},
        {"no rule", top + 12, false, false, false, 2, 0, 0, 0},
        {"widows and orphans", top + 12, true, true, false, 0, 1, 1, 0},
    };
    for (const rule& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        pass.avoidWidows = c.widows;
        pass.avoidOrphans = c.orphans;
        spec.para.keep = c.keepTogether ? 1 : 0;
        layOut(c.bottom);
        EXPECT_EQ(pass.pageBreak, 1);
        EXPECT_EQ(pass.paragraphDone, 0);
        EXPECT_EQ(pass.lineIndex, c.line);
        EXPECT_EQ(pass.breakLine, c.bottom == top + 12 ? 3 : 2);
        EXPECT_EQ(pass.widowRuleApplied, c.widow);
        EXPECT_EQ(pass.orphanRuleApplied, c.orphan);
        EXPECT_EQ(pass.keptTogether, c.kept);
        // The carried lines stand at the next page's top; a paragraph moved whole starts there.
        const double carried = (c.bottom == top + 12 ? 15 : 10) - 5 * c.line;
        EXPECT_DOUBLE_EQ(pass.lineBottom, nextTop + carried);
        EXPECT_DOUBLE_EQ(spec.topY, c.line == 0 ? nextTop : top);
        EXPECT_DOUBLE_EQ(pass.earliestBreak, top);
        TearDown();
    }
    SetUp();
}

TEST_F(layoutDriver, ResumingBehindTheBreakFinishesTheParagraphOnTheNextPage) {
    pass.avoidWidows = 1;
    layOut(top + 12);
    ASSERT_EQ(pass.lineIndex, 1);
    // What the pass does between the pages.
    pass.firstLineOnPage = pass.lineIndex;
    pass.lineIndex = pass.breakLine;
    pass.lineTop = pass.lineBottom;
    pass.pageBottom = nextTop + 50;
    layoutParagraph(reinterpret_cast<uint8_t*>(text.data()), int32_t(text.size()), &spec, pass);
    EXPECT_EQ(pass.paragraphDone, 1);
    EXPECT_EQ(pass.pageBreak, 0);
    EXPECT_DOUBLE_EQ(spec.bottomY, nextTop + 10);
    EXPECT_EQ(lineCount(), 3);
}

TEST_F(layoutDriver, LinesTallerThanAPageAreNotMovedTogether) {
    // The page's text starts 2 mm above the paragraph, so it holds 14 mm: the whole paragraph
    // (15 mm) or its last two lines and the one before (with the orphan rule) cannot move.
    for (const bool keepTogether : {true, false}) {
        SCOPED_TRACE(keepTogether ? "keep together" : "widows and orphans");
        SetUp();
        pass.pageStep = 102;
        pass.avoidWidows = pass.avoidOrphans = !keepTogether;
        spec.para.keep = keepTogether ? 1 : 0;
        text = keepTogether ? "aaa bbb ccc " : "aaa bbb ";
        layOut(keepTogether ? top + 12 : top + 7);
        EXPECT_EQ(pass.pageBreak, 1);
        EXPECT_EQ(pass.lineIndex, keepTogether ? 2 : 1);
        EXPECT_EQ(pass.widowRuleApplied + pass.orphanRuleApplied + pass.keptTogether, 0);
        EXPECT_DOUBLE_EQ(pass.lineBottom, nextTop + 5);
        EXPECT_DOUBLE_EQ(spec.topY, top);
        TearDown();
    }
    SetUp();
}

TEST_F(layoutDriver, AWidowMovedFromAPageThatBeganWithTheKeptParagraphLeavesFromThatPage) {
    // Four lines kept together go to the next page, which holds three of them: the last moves on
    // with the one before it, from that page's own place.
    text = "aaa bbb ccc ddd ";
    pass.avoidWidows = 1;
    spec.para.keep = 1;
    layOut(top + 12);
    ASSERT_EQ(pass.keptTogether, 1);
    ASSERT_DOUBLE_EQ(pass.lineBottom, nextTop + 15);
    // What the pass does between the pages.
    pass.firstLineOnPage = 0;
    pass.lineIndex = pass.breakLine;
    pass.lineTop = pass.lineBottom;
    pass.nextPageTop = nextTop + pass.pageStep;
    pass.pageBottom = nextTop + 17;
    layoutParagraph(reinterpret_cast<uint8_t*>(text.data()), int32_t(text.size()), &spec, pass);
    EXPECT_EQ(pass.pageBreak, 1);
    EXPECT_EQ(pass.widowRuleApplied, 1);
    EXPECT_EQ(pass.lineIndex, 2);
    EXPECT_DOUBLE_EQ(pass.lineTop, nextTop + 10);
    EXPECT_DOUBLE_EQ(pass.lineBottom, pass.nextPageTop + 10);
}

TEST_F(layoutDriver, APageBreakCodeBreaksWithoutRules) {
    text = "aa\x0C" "bbb ccc ";
    pass.avoidWidows = pass.avoidOrphans = 1;
    spec.para.keep = 1;
    layOut(top + 50);
    EXPECT_EQ(pass.pageBreak, 1);
    EXPECT_EQ(pass.lineIndex, 1);
    EXPECT_EQ(pass.pageBreakChar, 1);
    EXPECT_EQ(pass.widowRuleApplied + pass.orphanRuleApplied + pass.keptTogether, 0);
    EXPECT_DOUBLE_EQ(pass.lineBottom, nextTop + 5);
}

TEST_F(layoutDriver, ATooTallLineStaysOnThePageItBegins) {
    text = "aaa";
    pass.firstLineOnPage = 0;
    layOut(top + 3);
    EXPECT_EQ(pass.paragraphDone, 1);
    EXPECT_EQ(pass.pageBreak, 0);
    EXPECT_DOUBLE_EQ(spec.bottomY, top + 3);
    // Not at the page's start, the same line goes to the next page and stays there.
    SetUp();
    text = "aaa";
    layOut(top + 3);
    EXPECT_EQ(pass.pageBreak, 1);
    EXPECT_EQ(pass.lineIndex, 0);
    EXPECT_DOUBLE_EQ(spec.topY, nextTop);
}

// Unpaginated, as in a header: a final page break took the space after twice, below its own
// line and below the empty one, where an edit behind the break laid it out with it once.
TEST_F(layoutDriver, AFinalLineOrPageBreakAddsAnEmptyLineWithTheSpaceAfterBelowIt) {
    for (const char* ending : {"\x0D", "\x0C"}) {
        SCOPED_TRACE(int(ending[0]));
        SetUp();
        text = std::string("aaa") + ending;
        style.para.spaceAfter = 10;  // 3.6 mm once rounded up to the device
        *info.styles.styleAt(0) = style;
        pass.paginate = 0;
        layOut(1000000);
        EXPECT_EQ(pass.paragraphDone, 1);
        ASSERT_EQ(lineCount(), 2);
        EXPECT_EQ(spec.lines->next->start, 4);
        EXPECT_NEAR(spec.bottomY, top + 5 + 5 + 3.6, 1e-9);
        EXPECT_EQ(spec.spaceBefore, 0);
    }
}

TEST_F(layoutDriver, KeepingBreaksReplacesLinesWithoutBreakingAndTheOldLayoutIsFollowed) {
    pass.paginate = 0;
    layOut(1000000);
    ASSERT_EQ(lineCount(), 3);
    // A second pass in mode 1 one millimetre lower keeps the lines and reports where it differs.
    pass.breaker = nullptr;  // would break with the synthetic face: it must not be called
    pass.mode = 1;
    pass.lineIndex = 0;
    pass.lineTop = pass.lineBottom = top + 1;
    pass.oldLayoutY = top;
    pass.outOfStep = 1;
    pass.currentParagraph = pass.lastChangedParagraph = 0;
    layOut(1000000);
    EXPECT_EQ(lineCount(), 3);
    EXPECT_DOUBLE_EQ(spec.topY, top + 1);
    EXPECT_DOUBLE_EQ(spec.bottomY, top + 16);
    EXPECT_DOUBLE_EQ(pass.changeEndNew, top + 16);
    EXPECT_DOUBLE_EQ(pass.changeEndOld, top + 15);
    EXPECT_DOUBLE_EQ(pass.oldLayoutY, top + 15);
}

// The old layout began the next page with the third line (the widow rule had sent it there);
// laid out again a line's room higher up, the page keeps it: from that line on the page shows
// what it did not, and the pass, in step until then, took it for the old page moved up.
TEST_F(layoutDriver, ALineTheOldPageBreakSentOnThatStaysOnThePageIsAChange) {
    layOut(top + 100);
    ASSERT_EQ(lineCount(), 3);
    pass.mode = 1;
    pass.lineIndex = 0;
    pass.lineTop = pass.lineBottom = pass.oldLayoutY = pass.changeEndNew = pass.changeEndOld = top;
    pass.outOfStep = 0;
    pass.oldNextPageLine = 2;
    pass.oldPageBoundary = top + 40;
    pass.currentParagraph = pass.lastChangedParagraph = 0;
    layOut(top + 100);
    EXPECT_EQ(pass.pageBreak, 0);
    EXPECT_EQ(pass.outOfStep, 1);
    EXPECT_DOUBLE_EQ(pass.changeEndNew, top + 15);
}

TEST_F(layoutDriver, NoRecordIsDoneAtOnceAndAFailedFirstLineLeavesBothFlagsDown) {
    layoutParagraph(nullptr, 0, nullptr, pass);
    EXPECT_EQ(pass.paragraphDone, 1);
    heapFailAfter(0, true);
    layOut(top + 100);
    EXPECT_TRUE(heapFailureHit());
    EXPECT_EQ(pass.paragraphDone, 0);
    EXPECT_EQ(pass.pageBreak, 0);
    EXPECT_EQ(spec.lines, nullptr);
}

TEST_F(layoutDriver, ASelectionEditTurnsIntoAnEditPassAtItsEndPosition) {
    pass.paginate = 0;
    pass.currentParagraph = pass.lastChangedParagraph = 0;
    for (int32_t target : {4, 100}) {
        spec.freeLines();
        pass.mode = 7;
        pass.lineIndex = 0;
        pass.targetPosition = target;
        layOut(1000000);
        // Reaching the end position makes it a kind-4 pass, which ends in kind 1.
        EXPECT_EQ(pass.mode, target == 4 ? 1 : 7) << target;
    }
}
