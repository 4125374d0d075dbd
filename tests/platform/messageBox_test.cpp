#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/messageBox.h"
#include "platform/test/zTestApp.h"

// The screen forms of the services, as the application object installs them outside tests.
void installQtScreenServices();
void removeQtScreenServices();

TEST(messageBox, ScriptedAnswersThenFirstButtonAndALogOfEveryBox) {
    scriptedMessageBoxes boxes;
    boxes.queueAnswer(idNo);
    EXPECT_EQ(boxes.show("Save?", "Cavorin", mbYesNoCancel | mbIconQuestion, nullptr), idNo);
    EXPECT_EQ(boxes.show("Again?", "Cavorin", mbYesNoCancel | mbIconQuestion, nullptr), idYes);
    EXPECT_EQ(boxes.show("Retry?", "Disk", mbRetryCancel | mbIconStop, &boxes), idRetry);
    ASSERT_EQ(boxes.log().size(), 3u);
    const messageBoxRecord& r = boxes.log()[2];
    EXPECT_EQ(r.text, "Retry?");
    EXPECT_EQ(r.caption, "Disk");
    EXPECT_EQ(r.icon, uint32_t(mbIconStop));
    EXPECT_EQ(r.buttons, uint32_t(mbRetryCancel));
    EXPECT_EQ(r.owner, &boxes);
    EXPECT_EQ(r.answer, idRetry);
}

TEST(messageBox, CloseAnswerIsCancelWhereTheBoxHasIt) {
    EXPECT_EQ(closeAnswer(mbYesNoCancel), idCancel);
    EXPECT_EQ(closeAnswer(mbOkCancel | mbIconQuestion), idCancel);
    EXPECT_EQ(closeAnswer(mbRetryCancel), idCancel);
    EXPECT_EQ(closeAnswer(mbOk | mbIconInformation), idOk);
}

TEST(messageBox, InstalledServiceReplacesTheScriptedOne) {
    struct fixed : messageBoxService {
        int32_t show(const std::string&, const std::string&, uint32_t, const void*) override { return 42; }
    } f;
    setMessageBoxService(&f);
    EXPECT_EQ(messageBoxes().show("t", "c", 0, nullptr), 42);
    setMessageBoxService(nullptr);
    EXPECT_EQ(&messageBoxes(), &scriptedBoxes());
}

// On the screen a box is wide enough for its caption beside the title bar's icon and buttons: a
// box as wide as its short text showed its caption as "..." under a window manager.
TEST(messageBox, AScreenBoxIsWideEnoughForItsCaption) {
    zTestApp t;
    installQtScreenServices();
    const std::string caption = "All done with the program's long run";
    int shownWidth = 0;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shownWidth = box->width();
            box->defaultButton()->click();
        }
    });
    EXPECT_EQ(messageBoxes().show("Done", caption, mbOk, nullptr), idOk);
    removeQtScreenServices();
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_GE(shownWidth, QFontMetrics(bold).horizontalAdvance(QString::fromStdString(caption)) + 100);
}
