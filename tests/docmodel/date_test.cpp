// Date texts of every format, their longest form, and the rebuild on a new day.
#include <gtest/gtest.h>

#include "docmodel/cDate.h"
#include "platform/localTime.h"

namespace {
std::tm dayOf(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 23;
    t.tm_min = 59;
    return t;
}

struct clockGuard {
    ~clockGuard() { setLocalTimeSource({}); }
};
}  // namespace

TEST(date, FormatsOfOneDay) {
    clockGuard guard;
    std::tm today = dayOf(2023, 9, 7);
    setLocalTimeSource([&] { return today; });
    cDate date;
    const char* expected[] = {"9/7/23", "9/7/23", "7/9/23", "7-Sep-23", "7 September, 2023", "September 7, 2023",
                              "September 2023"};
    for (int f = 1; f <= 7; ++f) EXPECT_EQ(date.dateText(f), expected[f - 1]) << f;
    EXPECT_EQ(date.dateText(0), "9/7/23");
    EXPECT_TRUE(date.dateText(8).isNull());
    EXPECT_TRUE(formatDate(7, today).isNull());

    today = dayOf(2023, 9, 17);
    EXPECT_EQ(date.dateText(5).length(), 18u);
    EXPECT_EQ(formatDate(3, dayOf(2005, 1, 2)), "2-Jan-05");

    // The first call after midnight gives the new day in every format.
    today = dayOf(2023, 12, 31);
    EXPECT_EQ(date.dateText(7), "December 2023");
    today = dayOf(2024, 1, 1);
    today.tm_hour = 0;
    EXPECT_EQ(date.dateText(4), "1-Jan-24");
    EXPECT_EQ(date.builtText(6), "January 2024");
}
