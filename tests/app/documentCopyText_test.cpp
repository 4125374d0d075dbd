// Select All and Copy in the Report of the desktop program: the clipboard's plain text is the
// document as a reader sees it, with each field as the text it shows.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "docdialogs/cDateDlg.h"
#include "platform/clip/zClipboard.h"
#include "platform/heap.h"
#include "platform/localTime.h"
#include "reportFixture.h"
#include "shell/commandIds.h"

namespace {

struct documentCopyText : reportFixture {
    // A fixed day, so that the date a field shows is known.
    void SetUp() override {
        reportFixture::SetUp();
        setLocalTimeSource([] {
            std::tm day{};
            day.tm_year = 126, day.tm_mon = 2, day.tm_mday = 14, day.tm_hour = 12;
            return day;
        });
    }
    void TearDown() override {
        setLocalTimeSource({});
        reportFixture::TearDown();
    }
    // Insert > Date in the list's format `format` (from 0), as a field or as text.
    void insertDate(int32_t format, bool asField) {
        t->script().dialogs().dialog(dateDialogId).select(dateDlgList, format).check(asField ? dateDlgAsField : dateDlgAsText, 1).click(idOk);
        run(cmdInsertDate);
    }
    std::string clipboardText() {
        zClipboard* clip = main->clipboard();
        char* text = clip ? clip->getText() : nullptr;
        const std::string out = text ? text : "";
        if (text) globalFree(text);
        return out;
    }
};

// The date fields gave nothing: the copy read "Made on  and again ." while the page showed the
// dates; dates put in as text always came through.
TEST_F(documentCopyText, DateFieldsCopyAsTheDateTheyShow) {
    open();
    type("Made on ");
    insertDate(0, true);
    type(" and again ");
    insertDate(3, true);
    type(".\nAs text: ");
    insertDate(0, false);
    // The text the dates show, put in as text by the same dialog.
    const std::string shownAsText = words().at(1).substr(std::string("As text: ").size());
    ASSERT_FALSE(shownAsText.empty());
    key('A', zCtrl);
    key('C', zCtrl);
    const std::string copied = clipboardText();
    const std::string first = "Made on " + shownAsText + " and again ";
    EXPECT_EQ(copied.substr(0, first.size()), first) << copied;
    // The second format's text is whatever the field shows: not empty, and the line goes on.
    const size_t again = copied.find(" and again ");
    ASSERT_NE(again, std::string::npos) << copied;
    const size_t stop = copied.find(".\r\n", again);
    ASSERT_NE(stop, std::string::npos) << copied;
    EXPECT_GT(stop, again + std::string(" and again ").size()) << "the second date field copied as nothing: " << copied;
    EXPECT_NE(copied.find("As text: " + shownAsText + "\r\n"), std::string::npos) << copied;
}

}  // namespace
