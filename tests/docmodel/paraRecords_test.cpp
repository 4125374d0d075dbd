// Paragraph records swapped for their compact form while their line lies in the undo copies,
// and back: style, attributes and tab stops survive, the layout is cleared, and a record that
// cannot be allocated leaves the old one in place.
#include <gtest/gtest.h>

#include "docmodel/cParaSpec.h"
#include "platform/heap.h"

TEST(paraRecords, CompactAndExpandKeepStyleAttributesAndTabs) {
    cEditLine line;
    EXPECT_FALSE(compactParaInfo(line));  // no record: nothing to do
    auto* spec = new cParaSpec();
    spec->style = 3;
    spec->para.align = 2;
    spec->para.leftIndent = 12.5f;
    spec->para.tabs.setTab(1, 20.0f, 0.01f);
    spec->para.tabs.setTab(2, 40.0f, 0.01f);
    spec->chr.font = 1;
    spec->topY = 50;
    spec->bottomY = 60;
    spec->lines = new cDocLine;
    spec->spaceBefore = 6;
    line.info = spec;

    ASSERT_TRUE(compactParaInfo(line));
    auto* compact = dynamic_cast<cParaAttrSpec*>(line.info);
    ASSERT_NE(compact, nullptr);
    EXPECT_EQ(compact->style, 3);
    EXPECT_EQ(compact->para.tabs.count(), 2);
    EXPECT_TRUE(compactParaInfo(line));  // already compact

    ASSERT_TRUE(expandParaInfo(line));
    auto* back = dynamic_cast<cParaSpec*>(line.info);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->style, 3);
    EXPECT_EQ(back->para.align, 2);
    EXPECT_EQ(back->para.leftIndent, 12.5f);
    EXPECT_EQ(back->para.tabs.count(), 2);
    EXPECT_EQ(back->para.tabs.at(1).position, 40.0f);
    EXPECT_EQ(back->para.tabs.at(1).kind, 2);
    EXPECT_EQ(back->chr.font, 1);
    EXPECT_EQ(back->topY, 0);
    EXPECT_EQ(back->bottomY, 0);
    EXPECT_EQ(back->lines, nullptr);
    EXPECT_EQ(back->spaceBefore, 0);

    // Without memory for the new record the old one stays attached.
    heapFailAfter(0, true);
    EXPECT_FALSE(compactParaInfo(line));
    heapFailAfter(-1);
    EXPECT_EQ(line.info, back);
}
