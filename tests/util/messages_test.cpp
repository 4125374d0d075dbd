#include <gtest/gtest.h>

#include "platform/messageBox.h"
#include "util/messages.h"

namespace {
struct MessagesTest : ::testing::Test {
    void SetUp() override { scriptedBoxes().clear(); setMainFrameWindow(nullptr); }
    void TearDown() override { scriptedBoxes().clear(); setMainFrameWindow(nullptr); }
};
}  // namespace

TEST_F(MessagesTest, EachKindHasItsIconAndButtons) {
    using fn = int32_t (*)(cMessage&, const char*, const char*, const void*);
    struct Case { fn show; uint32_t icon; uint32_t buttons; int32_t firstAnswer; };
    const Case cases[] = {
        {showInformation, mbIconInformation, mbOk, idOk},
        {showWarning, mbIconExclamation, mbOk, idOk},
        {showError, mbIconStop, mbOk, idOk},
        {askYesNo, mbIconQuestion, mbYesNo, idYes},
        {askYesNoCancel, mbIconQuestion, mbYesNoCancel, idYes},
        {askOkCancel, mbIconQuestion, mbOkCancel, idOk},
        {askRetryCancel, mbIconStop, mbRetryCancel, idRetry},
    };
    for (const Case& c : cases) {
        scriptedBoxes().clear();
        cMessage m;
        EXPECT_EQ(c.show(m, "text", "Cavorin", nullptr), c.firstAnswer);
        EXPECT_EQ(m.answer, c.firstAnswer);
        ASSERT_EQ(scriptedBoxes().log().size(), 1u);
        EXPECT_EQ(scriptedBoxes().log()[0].icon, c.icon);
        EXPECT_EQ(scriptedBoxes().log()[0].buttons, c.buttons);
        EXPECT_EQ(scriptedBoxes().log()[0].caption, "Cavorin");
    }
}

TEST_F(MessagesTest, OwnerDefaultsToTheMainFrameAndAnswersAreStored) {
    int frame = 0, dialog = 0;
    setMainFrameWindow(&frame);
    scriptedBoxes().queueAnswer(idCancel);  // closed with the close box
    cMessage m;
    askYesNoCancel(m, "Save changes?", "Cavorin");
    EXPECT_EQ(m.answer, idCancel);
    showWarning("w", "Cavorin", &dialog);
    cMessage custom;
    showMessage(custom, "custom", "c", mbIconQuestion | mbYesNo);
    ASSERT_EQ(scriptedBoxes().log().size(), 3u);
    EXPECT_EQ(scriptedBoxes().log()[0].owner, &frame);
    EXPECT_EQ(scriptedBoxes().log()[1].owner, &dialog);
    EXPECT_EQ(scriptedBoxes().log()[2].buttons, uint32_t(mbYesNo));
    EXPECT_EQ(custom.answer, idYes);
}

TEST_F(MessagesTest, OutOfRangeText) {
    EXPECT_EQ(cOutRangeString::cOutRangeStringReal("'Width'", 0.5, 100),
              "'Width' is out of range!\nShould be inside [0.50..100.00]");
    EXPECT_EQ(cOutRangeString::cOutRangeStringReal("", -1, 1), "Value is out of range!\nShould be inside [-1.00..1.00]");
    EXPECT_EQ(cOutRangeString::cOutRangeStringReal(nullptr, 0, 1e20).length(),
              std::string("Value is out of range!\nShould be inside [0.00..100000000000000000000.00]").size());
    cMessage m;
    warnOutOfRangeReal(m, "'Height'", "Page Setup", 1, 2);
    ASSERT_EQ(scriptedBoxes().log().size(), 1u);
    EXPECT_EQ(scriptedBoxes().log()[0].text, "'Height' is out of range!\nShould be inside [1.00..2.00]");
    EXPECT_EQ(scriptedBoxes().log()[0].caption, "Page Setup");
    EXPECT_EQ(scriptedBoxes().log()[0].icon, uint32_t(mbIconExclamation));
}
