// Message boxes answered from the script and logged, strictness, help calls and beeps.
#include <gtest/gtest.h>

#include <clocale>

#include "platform/core/zApp.h"
#include "platform/core/zHelp.h"
#include "platform/system.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zFrameWindow.h"
#include "platform/win/zMessageBox.h"

// Scripted answers are used in the order they were queued, and each expectation is matched against
// the box's text and, where given, its caption. A box shown with a null owner is logged under the
// main frame, so the frame is set before the first show.
TEST(boxes, AnsweredInOrderAndLoggedWithTheirOwner) {
    zTestApp t;
    zFrameWindow main("Cavorin");
    t.app().setMainFrame(&main);
    zFrameWindow other("Other");
    t.script().box().textContains("not found").captionIs("Cavorin").answer(idOk);
    t.script().box().textContains("Save").answer(idNo);
    EXPECT_EQ(zMessageBox::show(nullptr, "File not found.", "Cavorin", mbOk | mbIconExclamation), idOk);
    EXPECT_EQ(zMessageBox::show(&other, "Save changes?", "Cavorin", mbYesNoCancel | mbIconQuestion), idNo);
    const auto& log = t.script().boxes();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, "File not found.");
    // The one style argument is logged as two fields: mbOk | mbIconExclamation gives the icon in
    // one and the button set in the other.
    EXPECT_EQ(log[0].icon, uint32_t(mbIconExclamation));
    EXPECT_EQ(log[0].buttons, uint32_t(mbOk));
    EXPECT_EQ(log[0].owner, &main);
    EXPECT_EQ(log[1].owner, &other);
    EXPECT_EQ(log[1].buttons, uint32_t(mbYesNoCancel));
    EXPECT_EQ(t.script().pendingBoxes(), 0u);
    // Boxes shown through the program's one service land in the same log.
    t.script().answerAll(idYes);
    // With no expectation left in the queue, answerAll supplies the result. This call takes the
    // owner last, whereas zMessageBox::show takes it first.
    EXPECT_EQ(messageBoxes().show("Interrupt Process?", "Cavorin", mbYesNo, nullptr), idYes);
    EXPECT_EQ(t.script().boxes().size(), 3u);
    // The frame is a local declared after t, so it is destroyed first; clearing the pointer keeps
    // the application from holding a dead frame.
    t.app().setMainFrame(nullptr);
}

TEST(boxes, AnUnexpectedOrMismatchedBoxIsReportedAndClosedNotHung) {
    zTestApp t;
    std::vector<std::string> reported;
    // The hook is shared by the whole process and the replacement captures a local vector, so the
    // old one goes back before the first ASSERT, which could return early.
    auto saved = zTestHooks::onUnexpected;
    zTestHooks::onUnexpected = [&](const std::string& s) { reported.push_back(s); };
    EXPECT_EQ(zMessageBox::show(nullptr, "Out of memory", "Cavorin", mbYesNoCancel), idCancel);
    EXPECT_EQ(zMessageBox::show(nullptr, "Done", "Cavorin", mbOk), idOk);
    // "Link failed" does not contain "Compile": the mismatch is reported with the expected text,
    // yet the scripted idRetry is still returned.
    t.script().box().textContains("Compile").answer(idRetry);
    EXPECT_EQ(zMessageBox::show(nullptr, "Link failed", "Cavorin", mbRetryCancel), idRetry);
    zTestHooks::onUnexpected = saved;
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_NE(reported[0].find("Out of memory"), std::string::npos);
    EXPECT_NE(reported[2].find("Compile"), std::string::npos);
}

// The third argument may be a number or a string, and the log keeps it in number or key
// accordingly. The pageFor checks need no earlier call: the page follows from command, number and
// key alone, and an empty result means no page.
TEST(helpAndBeeps, CallsAreLogged) {
    zTestApp t;
    zHelp::call("cavorin.hlp", helpFinder, 0);
    zHelp::call("cavorin.hlp", helpPartialKey, std::string("SIN"));
    zHelp::call("cavorin.hlp", helpContext, 1203);
    zHelp::call("cavorin.hlp", helpQuit, 0);
    const auto& log = zHelp::log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[1].command, uint32_t(helpPartialKey));
    EXPECT_EQ(log[1].key, "SIN");
    EXPECT_EQ(log[2].number, 1203);
    EXPECT_EQ(zHelp::pageFor(helpFinder, 0, ""), "index.html");
    EXPECT_EQ(zHelp::pageFor(helpPartialKey, 0, "SIN"), "search.html#SIN");
    EXPECT_EQ(zHelp::pageFor(helpContext, 1203, ""), "topic-1203.html");
    EXPECT_EQ(zHelp::pageFor(helpContext, 0, ""), "");
    EXPECT_EQ(zHelp::pageFor(helpQuit, 0, ""), "");

    t.app().beep(0);
    t.app().beep(mbIconExclamation);
    EXPECT_EQ(beepLog(), (std::vector<int>{0, int(mbIconExclamation)}));
}

TEST(appObject, CommandLineColoursAndTheCLocale) {
    // As the toolkit sets it from the environment.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C.UTF-8"), nullptr);
    // The locale is changed before this line because constructing the application object is what
    // must bring LC_NUMERIC back to "C".
    zTestApp t("\"C:\\Programs\\wave.cav\"");
    EXPECT_EQ(t.app().cmdLine(), "\"C:\\Programs\\wave.cav\"");
    EXPECT_EQ(zApp::instance(), &t.app());
    EXPECT_EQ(t.app().sysColor(15), zRgb(192, 192, 192));  // button face
    EXPECT_EQ(t.app().sysColor(16), zRgb(128, 128, 128));  // button shadow
    EXPECT_EQ(t.app().sysColor(99), 0u);
    // Numbers stay in the C locale once the application object exists.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(t.app().screenSize().width > 0, true);
}
