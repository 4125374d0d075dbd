// Layout passes over a synthetic document: pages cut at 49 five-millimetre lines, the widow,
// orphan, keep-with-next and page-break-code cases at a page's end, passes that converge after
// an edit, header passes, relayout scheduling and the failures of page and line allocation.
#include <gtest/gtest.h>

#include "layoutFixture.h"
#include "platform/heap.h"

namespace {
std::vector<std::string> numbered(int32_t n) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < n; ++i) out.push_back("p" + std::to_string(i));
    return out;
}

struct pagination : layoutFixture {
    const cPageRecord& page(int32_t n) { return doc.pages.at(n); }
};
}  // namespace

TEST_F(pagination, SixtyOneLineParagraphsFillFortyNineLinesOfTheFirstPage) {
    build(numbered(60));
    layOutMain();
    EXPECT_FALSE(doc.passPending());
    ASSERT_EQ(doc.pages.count(), 2);
    EXPECT_EQ(page(0).firstPara, para(0));
    EXPECT_EQ(page(1).firstPara, para(49));
    EXPECT_EQ(page(1).firstLine, 0);
    EXPECT_DOUBLE_EQ(page(0).endY, 245.0);
    EXPECT_DOUBLE_EQ(spec(48).topY, 240.0);
    const double pitch = doc.pagePitch();
    EXPECT_DOUBLE_EQ(spec(49).topY, pitch);
    EXPECT_DOUBLE_EQ(spec(59).bottomY, pitch + 55);
    EXPECT_DOUBLE_EQ(page(1).endY, pitch + 55);
    EXPECT_EQ(doc.countOf("status Paginating: page 2"), 1);
    EXPECT_EQ(doc.countOf("updateScrollRange"), 2);  // the page added, and the pass's end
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
    doc.pass.avoidWidows = v.widows;
    doc.pass.avoidOrphans = v.orphans;
    layOutMain();
    ASSERT_EQ(doc.pages.count(), 2);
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
    ASSERT_EQ(doc.pages.count(), 2);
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
    doc.runPass();
    EXPECT_EQ(page(1).firstPara, para(49));
    EXPECT_EQ(page(1).pulledBack, 0);
    EXPECT_DOUBLE_EQ(spec(48).topY, 240.0);
    EXPECT_DOUBLE_EQ(spec(49).topY, doc.pagePitch());
}

TEST_F(pagination, APageBreakCodeEndsThePageAfterTheLineBeforeIt) {
    build({"a\x0C" "b", "c"});
    layOutMain();
    ASSERT_EQ(doc.pages.count(), 2);
    EXPECT_EQ(page(0).pageBreak, 1);
    EXPECT_EQ(page(1).firstPara, para(0));
    EXPECT_EQ(page(1).firstLine, 1);
    EXPECT_DOUBLE_EQ(page(0).endY, 5.0);
    EXPECT_DOUBLE_EQ(spec(1).topY, doc.pagePitch() + 5);
}

TEST_F(pagination, DeletingTheTextOfTheLastPageRemovesItsRecord) {
    build(numbered(60));
    layOutMain();
    ASSERT_EQ(doc.pages.count(), 2);
    for (int32_t i = 59; i >= 49; --i) doc.deleteLine(para(i));
    doc.info.docOriginY = 200;  // the window shows the end of page 0 and the top of page 1
    requestFrom(6, 48, 0, 48);
    doc.runPass();
    EXPECT_EQ(doc.pages.count(), 1);
    EXPECT_EQ(doc.countOf("updateScrollRange"), 2);  // the record removed, and the pass's end
    // Everything from one row above the removed page down is repainted.
    const int32_t row = doc.rowOf(doc.pagePitch()) - 1;
    EXPECT_EQ(doc.countOf("erase 0 " + std::to_string(row) + " 800 601"), 1);

    EXPECT_DOUBLE_EQ(page(0).endY, 245.0);
}
