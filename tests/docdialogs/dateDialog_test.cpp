// The Date dialog driven through its controls: today's seven texts listed, the entry and the
// text-or-field choice as the answer, Cancel answering nothing.
#include <gtest/gtest.h>

#include "docdialogs/cDateDlg.h"
#include "docmodel/cDate.h"
#include "platform/dlg/zComboBox.h"
#include "platform/localTime.h"
#include "platform/test/zTestApp.h"

namespace {
class DateDialog : public ::testing::Test {
protected:
    void SetUp() override {
        setLocalTimeSource([] {
            std::tm t{};
            t.tm_year = 2023 - 1900;
            t.tm_mon = 8;
            t.tm_mday = 7;
            return t;
        });
    }
    void TearDown() override { setLocalTimeSource({}); }
    zTestApp t;
};
}  // namespace

TEST_F(DateDialog, AnswersTheFormatAsTextOrAsField) {
    cDate date;
    // "As Field", entry 4 (the fourth text): +4.
    t.script().dialog(dateDialogId).select(dateDlgList, 3).check(dateDlgAsField, 1).click(idOk);
    int32_t answer = 0;
    EXPECT_TRUE(runDateDialog(nullptr, date, answer));
    EXPECT_EQ(answer, 4);
    // Text is the default mode; the first entry is selected to begin with.
    t.script().dialog(dateDialogId).expectFocus(dateDlgList).expectCheck(dateDlgAsText, 1).click(idOk);
    EXPECT_TRUE(runDateDialog(nullptr, date, answer));
    EXPECT_EQ(answer, -1);
    t.script().dialog(dateDialogId).select(dateDlgList, 6).click(idOk);
    EXPECT_TRUE(runDateDialog(nullptr, date, answer));
    EXPECT_EQ(answer, -7);
    // Cancel: false, the answer untouched.
    answer = 0;
    t.script().dialog(dateDialogId).select(dateDlgList, 2).check(dateDlgAsField, 1).click(idCancel);
    EXPECT_FALSE(runDateDialog(nullptr, date, answer));
    EXPECT_EQ(answer, 0);
}

TEST_F(DateDialog, ListsTheSevenTextsWithTheFirstTwoEqual) {
    cDate date;
    t.script().dialog(dateDialogId).click(idCancel);
    cDateDlg d(nullptr, date);
    EXPECT_EQ(d.text(), "Date");
    auto* list = static_cast<zListBox*>(d.control(100));
    ASSERT_EQ(list->count(), 7);
    EXPECT_EQ(list->itemText(0), "9/7/23");
    EXPECT_EQ(list->itemText(1), "9/7/23");
    EXPECT_EQ(list->itemText(4), "7 September, 2023");
    EXPECT_EQ(list->itemText(6), "September 2023");
    EXPECT_EQ(d.result(), 0);
}
