// Layout passes over a synthetic document: pages cut at 49 five-millimetre lines, the widow,
// orphan, keep-with-next and page-break-code cases at a page's end, passes that converge after
// an edit, header passes, relayout scheduling and the failures of page and line allocation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "layoutFixture.h"
#include "platform/heap.h"

namespace {
std::vector<std::string> numbered(int32_t n) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < n; ++i) out.push_back("p" + std::to_string(i));
    return out;
}

struct pagination : layoutFixture {
    const cPageRecord& page(int32_t n) { return doc.pages().at(n); }
};
}  // namespace

TEST_F(pagination, SixtyOneLineParagraphsFillFortyNineLinesOfTheFirstPage) {
    build(numbered(60));
    layOutMain();
    EXPECT_FALSE(doc.passPending());
    ASSERT_EQ(doc.pages().count(), 2);
    EXPECT_EQ(page(0).firstPara, para(0));
    EXPECT_EQ(page(1).firstPara, para(49));
    EXPECT_EQ(page(1).firstLine, 0);
    EXPECT_DOUBLE_EQ(page(0).endY, 245.0);
    EXPECT_DOUBLE_EQ(spec(48).topY, 240.0);
    const double pitch = doc.pagePitch();
    EXPECT_DOUBLE_EQ(spec(49).topY, pitch);
    EXPECT_DOUBLE_EQ(spec(59).bottomY, pitch + 55);
    EXPECT_DOUBLE_EQ(page(1).endY, pitch + 55);
    EXPECT_EQ(window.countOf("status Paginating: page 2"), 1);
    EXPECT_EQ(window.countOf("updateScrollRange"), 2);  // the page added, and the pass's end
}

struct widowVariant {
    const char* name;
    int32_t widows, orphans;
    int32_t line;
    uint8_t widowByte, orphanByte;
};
struct paginationRules : pagination, ::testing::WithParamInterface<widowVariant> {};

TEST_P(paginationRules, TheLastLinesOfAParagraphAtThePageEndFollowTheWidowAndOrphanSettings) {
    const widowVariant& v = GetParam();
    std::vector<std::string> text = numbered(47);
    text.push_back("a\x0D" "b\x0D" "c");
    text.push_back("after");
    build(text);
    doc.pass().avoidWidows = v.widows;
    doc.pass().avoidOrphans = v.orphans;
    layOutMain();
    ASSERT_EQ(doc.pages().count(), 2);
    EXPECT_EQ(page(1).firstPara, para(47));
    EXPECT_EQ(page(1).firstLine, v.line);
    EXPECT_EQ(page(0).widowMove, v.widowByte);
    EXPECT_EQ(page(0).orphanMove, v.orphanByte);
    EXPECT_DOUBLE_EQ(spec(48).topY, doc.pagePitch() + 5 * (3 - v.line));
}
INSTANTIATE_TEST_SUITE_P(settings, paginationRules,
                         ::testing::Values(widowVariant{"both", 1, 1, 0, 1, 1}, widowVariant{"widows", 1, 0, 1, 1, 0},
                                           widowVariant{"neither", 0, 0, 2, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(pagination, AKeepWithNextParagraphBeforeTheBreakIsPulledOntoTheNextPage) {
    build(numbered(60));
    doc.paraSpec(para(48))->para.keep = 1 << 2;
    layOutMain();
    ASSERT_EQ(doc.pages().count(), 2);
    EXPECT_EQ(page(1).firstPara, para(48));
    EXPECT_EQ(page(1).firstLine, 0);
    EXPECT_EQ(page(1).pulledBack, 1);
    EXPECT_DOUBLE_EQ(page(0).endY, 240.0);
    EXPECT_DOUBLE_EQ(spec(48).topY, doc.pagePitch());
    EXPECT_DOUBLE_EQ(spec(49).topY, doc.pagePitch() + 5);
    EXPECT_DOUBLE_EQ(spec(59).bottomY, doc.pagePitch() + 60);

    // Once the paragraph no longer keeps with the next, an edit in it lets it flow back.
    doc.paraSpec(para(48))->para.keep = 0;
    requestFrom(6, 48, 0, 48);
    doc.runLayoutPass();
    EXPECT_EQ(page(1).firstPara, para(49));
    EXPECT_EQ(page(1).pulledBack, 0);
    EXPECT_DOUBLE_EQ(spec(48).topY, 240.0);
    EXPECT_DOUBLE_EQ(spec(49).topY, doc.pagePitch());
}

TEST_F(pagination, AParagraphThatWentAlongFlowsBackWhenTheOneAfterItKeepsWithNextToo) {
    // A page of 48 lines goes along with the first line of the two-line paragraph after it; on
    // the second page the orphan rule sends that paragraph on to the third.
    std::string tall = "a";
    for (int32_t i = 1; i < 48; ++i) tall += "\x0D" "a";
    build({"p0", tall, "b\x0D" "c", "p3"});
    doc.pass().avoidOrphans = 1;
    doc.paraSpec(para(1))->para.keep = 1 << 2;
    layOutMain();
    ASSERT_EQ(doc.pages().count(), 3);
    EXPECT_EQ(page(1).firstPara, para(1));
    EXPECT_EQ(page(1).pulledBack, 1);
    EXPECT_EQ(page(2).firstPara, para(2));

    // Kept with the next itself, the second paragraph no longer takes the first along: an edit
    // in it, on the third page, lets the first flow back.
    doc.paraSpec(para(2))->para.keep = 1 << 2;
    requestFrom(6, 2, 0, 2);
    doc.runLayoutPass();
    ASSERT_EQ(doc.pages().count(), 2);
    EXPECT_EQ(page(1).firstPara, para(2));
    EXPECT_EQ(page(1).pulledBack, 0);
    EXPECT_DOUBLE_EQ(spec(1).topY, 5.0);
    EXPECT_DOUBLE_EQ(spec(2).topY, doc.pagePitch());
    EXPECT_DOUBLE_EQ(spec(3).topY, doc.pagePitch() + 10);
}

TEST_F(pagination, APageBreakCodeEndsThePageAfterTheLineBeforeIt) {
    build({"a\x0C" "b", "c"});
    layOutMain();
    ASSERT_EQ(doc.pages().count(), 2);
    EXPECT_EQ(page(0).pageBreak, 1);
    EXPECT_EQ(page(1).firstPara, para(0));
    EXPECT_EQ(page(1).firstLine, 1);
    EXPECT_DOUBLE_EQ(page(0).endY, 5.0);
    EXPECT_DOUBLE_EQ(spec(1).topY, doc.pagePitch() + 5);
}

TEST_F(pagination, DeletingTheTextOfTheLastPageRemovesItsRecord) {
    build(numbered(60));
    layOutMain();
    ASSERT_EQ(doc.pages().count(), 2);
    for (int32_t i = 59; i >= 49; --i) doc.deleteLine(para(i));
    doc.info().docOriginY = 200;  // the window shows the end of page 0 and the top of page 1
    requestFrom(6, 48, 0, 48);
    doc.runLayoutPass();
    EXPECT_EQ(doc.pages().count(), 1);
    EXPECT_EQ(window.countOf("updateScrollRange"), 2);  // the record removed, and the pass's end
    // Everything from one row above the removed page down is repainted.
    const int32_t row = doc.rowOf(doc.pagePitch()) - 1;
    EXPECT_EQ(window.countOf("erase 0 " + std::to_string(row) + " 800 601"), 1);

    EXPECT_DOUBLE_EQ(page(0).endY, 245.0);
}

namespace {
// Pages ten bytes wide: "aaaa bb cccc dd" breaks into "aaaa bb " and "cccc dd".
struct editPasses : pagination {
    void SetUp() override {
        pagination::SetUp();
        doc.info().paperWidth = 73.5;
        build(std::vector<std::string>(10, "aaaa bb cccc dd"));
        layOutMain();
        ASSERT_EQ(starts(3), (std::vector<int32_t>{0, 8}));
        // A paragraph the pass must not reach: its bottom would be placed again.
        spec(6).bottomY = 12345;
    }
    // The lowest row any repaint or scroll touched.
    int32_t lowestRow() {
        int32_t lowest = 0;
        for (const std::string& c : window.calls) {
            int32_t l, t, r, b;
            char what[16];
            if (std::sscanf(c.c_str(), "%15s %d %d %d %d", what, &l, &t, &r, &b) == 5) lowest = std::max(lowest, b);
        }
        return lowest;
    }
};
}  // namespace

TEST_F(editPasses, AnEditBehindTheFirstWordConvergesAtTheNextUnchangedParagraph) {
    int32_t pos = 15;
    ASSERT_TRUE(doc.insertParagraphBytes(para(3), pos, reinterpret_cast<const uint8_t*>("x"), 1));
    requestFrom(4, 3, 1, 3);
    EXPECT_EQ(doc.runLayoutPass(), 1);
    EXPECT_EQ(doc.pass().mode, 1);
    EXPECT_DOUBLE_EQ(spec(6).bottomY, 12345);
    EXPECT_EQ(starts(3), (std::vector<int32_t>{0, 8}));
    // The changed line is repainted, nothing below the edited paragraph.
    EXPECT_EQ(window.countOf("invalidate 0 " + std::to_string(doc.rowOf(spec(3).topY + 5))), 1);
    EXPECT_LE(lowestRow(), doc.rowOf(spec(3).bottomY) + 1);
    EXPECT_EQ(window.countOf("scroll"), 0);
}

TEST_F(editPasses, AnEditInsideTheFirstWordStartsALineUpAndPullsTheRestBack) {
    ASSERT_TRUE(doc.deleteParagraphBytes(para(3), 8, 3));  // "aaaa bb c dd"
    requestFrom(5, 3, 0, 3);
    EXPECT_EQ(doc.runLayoutPass(), 1);
    EXPECT_EQ(starts(3), (std::vector<int32_t>{0, 10}));
    EXPECT_EQ(doc.pass().mode, 1);
    EXPECT_DOUBLE_EQ(spec(6).bottomY, 12345);
}

TEST_F(editPasses, ALineMoreMovesTheFollowingTextDownByScrolling) {
    int32_t pos = 15;
    const std::string more = " eeee";
    ASSERT_TRUE(doc.insertParagraphBytes(para(3), pos, reinterpret_cast<const uint8_t*>(more.data()), 5));
    const double oldTop4 = spec(4).topY;
    requestFrom(4, 3, 1, 3);
    doc.runLayoutPass();
    EXPECT_EQ(starts(3), (std::vector<int32_t>{0, 8, 16}));
    EXPECT_DOUBLE_EQ(spec(4).topY, oldTop4 + 5);
    EXPECT_DOUBLE_EQ(spec(9).bottomY, oldTop4 + 65);
    // The rest moved down by 50 rows on screen instead of being painted again.
    EXPECT_EQ(window.countOf("scroll 0 " + std::to_string(doc.rowOf(oldTop4))), 1);
    EXPECT_EQ(window.callsStarting("scroll").at(0).substr(window.callsStarting("scroll").at(0).size() - 5), "by 50");
}

TEST_F(pagination, AHeaderPassEndsInOneStepAndRepaintsItsAreas) {
    build({"main"});
    layOutMain();
    window.calls.clear();
    doc.relayoutSection(commandOrderOf(docSection::defaultHeader), -1);
    EXPECT_EQ(doc.pass().pageBottom, 1000000.0);
    EXPECT_EQ(doc.runLayoutPass(), 1);
    EXPECT_EQ(window.countOf("repaintRelaidSection"), 1);
    EXPECT_DOUBLE_EQ(doc.sections()[recordOrderOf(docSection::defaultHeader)].area.endY, 5.0);
    EXPECT_EQ(doc.pages().count(), 1);
}

TEST_F(pagination, SectionPassesStartOnThePagesThatShowTheirVariant) {
    build({"main"});
    doc.sections()[recordOrderOf(docSection::firstHeader)].enabled = 1;
    const struct {
        docSection section;
        int32_t page;
    } cases[] = {{docSection::defaultHeader, 2}, {docSection::evenHeader, 1}, {docSection::firstHeader, 0},
                 {docSection::defaultFooter, 0}, {docSection::evenFooter, 1}, {docSection::main, 0}};
    for (const auto& c : cases) {
        doc.relayoutSection(commandOrderOf(c.section), -1);
        EXPECT_EQ(doc.request().page, c.page) << int(c.section);
        EXPECT_EQ(doc.request().kind, 9);
        EXPECT_EQ(doc.request().startParagraph, doc.sectionFirstParagraph(c.section));
        doc.runLayoutPass();
    }
    // The even-page variant was enabled for its pass only.
    EXPECT_EQ(doc.sections()[recordOrderOf(docSection::evenHeader)].enabled, 0);
    EXPECT_EQ(doc.headerSectionForPage(0), recordOrderOf(docSection::firstHeader));
    EXPECT_EQ(doc.headerSectionForPage(1), recordOrderOf(docSection::defaultHeader));
}

TEST_F(pagination, AFullRelayoutQueuesTheSevenSectionsThenCaretRefreshAndScroll) {
    build({"main"});
    doc.relayoutSection(commandOrderOf(docSection::main), -1);
    ASSERT_TRUE(doc.passPending());
    window.calls.clear();
    doc.scheduleFullRelayout(1);
    EXPECT_FALSE(doc.passPending());
    EXPECT_EQ(window.calls, (std::vector<std::string>{"queue 11 0 0", "queue 11 1 0", "queue 11 2 0", "queue 11 3 0",
                                                   "queue 11 4 0", "queue 11 5 0", "queue 11 6 0", "queue 20 0 0",
                                                   "queue 21 0 0"}));
    window.calls.clear();
    doc.scheduleStyleRelayout(3);
    EXPECT_EQ(window.calls.front(), "queue 12 0 3");
    EXPECT_EQ(window.calls.back(), "queue 22 0 0");
}

TEST(docSections, TheThreeNumberingsConvert) {
    const struct {
        docSection s;
        int32_t store, record, command;
    } table[] = {{docSection::defaultHeader, 0, 0, 2}, {docSection::firstHeader, 1, 2, 0},
                 {docSection::evenHeader, 2, 4, 1},    {docSection::defaultFooter, 3, 1, 5},
                 {docSection::firstFooter, 4, 3, 3},   {docSection::evenFooter, 5, 5, 4},
                 {docSection::main, 6, -1, 6}};
    for (const auto& row : table) {
        EXPECT_EQ(storeOrderOf(row.s), row.store);
        EXPECT_EQ(recordOrderOf(row.s), row.record);
        EXPECT_EQ(commandOrderOf(row.s), row.command);
        EXPECT_EQ(sectionFromStoreOrder(row.store), row.s);
        EXPECT_EQ(sectionFromCommandOrder(row.command), row.s);
        if (row.record >= 0) {
            EXPECT_EQ(sectionFromRecordOrder(row.record), row.s);
        }
    }
}

TEST_F(pagination, APageRecordThatCannotBeAddedEndsThePassWithOneMessage) {
    build(numbered(49 * 16 + 5));
    doc.beginOutput();
    heapFailAbove(200);  // page record blocks fail, line records do not
    layOutMain();
    heapFailAbove(0);
    EXPECT_FALSE(doc.passPending());
    EXPECT_EQ(doc.pages().count(), 16);
    EXPECT_EQ(doc.pageInsertionFailed(), 1);
    EXPECT_EQ(window.countOf("message Cannot insert page"), 1);
    EXPECT_EQ(doc.outputFailed(), 1);
    // A request without a record starts nothing; the next pass lowers the flag.
    doc.request().startParagraph = doc.lineCount() - 1;
    doc.startLayoutPass();
    EXPECT_FALSE(doc.passPending());
    EXPECT_EQ(doc.pageInsertionFailed(), 1);
    requestFrom(6, 0, 0, 0);
    EXPECT_EQ(doc.pageInsertionFailed(), 0);
}

TEST_F(pagination, AFirstLineThatCannotBeAllocatedEndsThePassLikeAPage) {
    build({"one", "two"});
    doc.beginOutput();
    heapFailAfter(0, true);
    layOutMain();
    EXPECT_TRUE(heapFailureHit());
    EXPECT_FALSE(doc.passPending());
    EXPECT_EQ(doc.pageInsertionFailed(), 1);
    EXPECT_EQ(window.countOf("message Cannot insert page"), 1);
    EXPECT_EQ(spec(0).lines, nullptr);
}

TEST_F(pagination, AViewChangeThatRepaginatesRelaysOutTheMainTextWithoutBreaking) {
    build(numbered(60));
    layOutMain();
    window.calls.clear();
    doc.applyViewChange(0, 1);
    EXPECT_EQ(doc.pass().mode, 2);
    // The text's left edge (36.75 mm from the view's) at the text area's left: 5 steps of 63 pixels.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"destroyCaret", "remeasureObjects", "updateHorzScrollRange",
                                                   "updateScrollRange", "scrollHorzTo 5", "scrollVertTo 0",
                                                   "invalidateAll", "beginBusy", "deselectObject", "idle 1",
                                                   "queue 21 0 0", "queue 30 0 0"}));
    window.calls.clear();
    doc.runLayoutPass();
    EXPECT_EQ(window.callsStarting("status"), (std::vector<std::string>{"status Paginating: page 2"}));
    EXPECT_EQ(doc.pages().at(1).firstPara, para(49));
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(doc.paintSwitch(i), 1);
}
