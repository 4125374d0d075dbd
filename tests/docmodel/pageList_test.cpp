// The page list: group growth at the 129th page, defaults outside, reuse after removal.
#include <gtest/gtest.h>

#include "docmodel/cPageList.h"

TEST(pageList, GroupsGrowAndSlotsAreReused) {
    cPageList pages;
    for (int i = 0; i < 128; ++i) {
        ASSERT_EQ(pages.append(), 1);
        pages.at(i).firstPara = i + 1;
    }
    EXPECT_EQ(pages.groupCount(), 1u);
    ASSERT_EQ(pages.append(), 1);
    EXPECT_EQ(pages.groupCount(), 2u);
    EXPECT_EQ(pages.at(128).firstPara, 0);
    pages.at(128).firstPara = 500;
    EXPECT_EQ(&pages.at(129), &pages.at(-1));
    EXPECT_EQ(pages.at(127).firstPara, 128);

    // Down to one page and up again: slots of the first group keep their old contents.
    while (pages.count() > 1) pages.removeLast();
    EXPECT_EQ(pages.groupCount(), 1u);
    pages.append();
    EXPECT_EQ(pages.at(1).firstPara, 2);

    pages.reset();
    EXPECT_EQ(pages.count(), 1);
    EXPECT_EQ(pages.at(0).firstPara, 1);
    EXPECT_EQ(pages.at(1).firstLine, -1);
    cPageList empty;
    empty.removeLast();
    empty.reset();
    EXPECT_EQ(empty.count(), 1);
}
