// The message pane: messages in their groups with their prefixes and links, entries that
// follow the program editor's lines, removing a module's messages, the selection with Next and
// Previous Error and the caret, the marked source line, the XOR band, the full pane, and a
// compile through the landed compiler.
#include <algorithm>
#include <filesystem>

#include "../compiler/sourceNotation.h"
#include "messagePaneFixture.h"
#include "platform/core/zEvents.h"
#include "platform/dlg/zControl.h"
#include "platform/test/recordingDisplay.h"

namespace {
using messagePane = messagePaneFixture;

// Checks that the message pane and its error list stay in step: line i of the pane belongs to
// entry i of the list, errors stand first, then warnings, then the rest. Tests add messages, edit
// the program or send clicks and keys, then compare the pane's text, the entries' source lines and
// the group bounds. A caret move turns into a selection at the next idle round, so those tests
// call idle() between the input and the check. The list is also tested alone, and the last test
// fills the pane from a real compile.
TEST_F(messagePane, GroupsKeepErrorsThenWarningsThenNoticesEachLinkedToItsLine) {
    pane->addWarning(1, 2, 0, 3001, &main);
    pane->appendText("w1");
    pane->addError(3, 4, 0, 1001, &main);
    pane->appendText("e1");
    pane->addNotice(5, 6, 0, 0, &main);
    pane->appendText("n1");
    pane->addWarning(7, 8, 0, 3002, &main);
    pane->appendText("w2");
    pane->addError(9, 10, 0, 1002, &solver);
    pane->appendText("e2 ").appendLong(-42).appendChar('!');
    EXPECT_EQ(lines(), (std::vector<std::string>{"Main - Error (line 4): e1", "Solver - Error (line 10): e2 -42!",
                                                 "Main - Warning (line 2): w1", "Main - Warning (line 8): w2",
                                                 "Main - Notice (line 6): n1"}));
    EXPECT_EQ(sourceLines(), (std::vector<int32_t>{3, 9, 1, 7, 5}));
    EXPECT_EQ(pane->errorList().at(1).module, solver.module());
    EXPECT_EQ(pane->errorList().at(0).helpId, 1001);
    EXPECT_EQ(pane->errorCount(), 2);
    // The index just past the warnings: two errors plus two warnings give 4, and the notice sits
    // at index 4.
    EXPECT_EQ(pane->warningEnd(), 4);
    EXPECT_EQ(pane->total(), 5);
    EXPECT_EQ(pane->currentLine(), 1);
}

TEST_F(messagePane, LinkExecutionAndGeneralMessagesHaveTheirForms) {
    // A link error has no source line: -1 is stored and the prefix leaves out the line number.
    pane->addLinkError(-1, 2502, cString("Cannot open library"), nullptr);
    // The last argument is added in parentheses; with null, as in the next call, the parentheses
    // are left out as well.
    pane->addExecutionError(4, 5, 0, 77, "Division by zero", solver.module(), "in f");
    pane->addExecutionError(6, 7, 0, 78, "Overflow", main.module(), nullptr);
    // Without a module the message is put under "Main", and a shown line number of 0 drops the
    // "(line ...)" part.
    ASSERT_NE(pane->addMessage(0, 0, 0, 0, "User Break", nullptr), nullptr);
    // The number is written with six decimals and no blank before it, hence "stopped1.500000".
    pane->addMessage(2, 3, 0, 0, "stopped", solver.module())->appendDouble(1.5);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Main - Link Error: Cannot open library",
                                                 "Solver - Execution Error (line 5): Division by zero (in f)",
                                                 "Main - Execution Error (line 7): Overflow", "Main - User Break",
                                                 "Solver - (line 3): stopped1.500000"}));
    EXPECT_EQ(sourceLines(), (std::vector<int32_t>{-1, 4, 6, 0, 2}));
    // Link and execution errors count as errors, the two general messages do not. With no warnings
    // present, warningEnd equals errorCount.
    EXPECT_EQ(pane->errorCount(), 3);
    EXPECT_EQ(pane->warningEnd(), 3);
}

TEST_F(messagePane, EntriesFollowDeletedRestoredAndInsertedLinesOfTheirOwnModule) {
    setProgram(14);
    pane->addError(10, 11, 0, 1, &main);
    // Same line number as the entry before but another module, so edits in Main's text must leave
    // this one at 10.
    pane->addError(10, 11, 0, 1, &solver);
    pane->addError(12, 13, 0, 1, &main);
    pane->addError(3, 4, 0, 1, &main);
    EXPECT_EQ(sourceLines(), (std::vector<int32_t>{10, 10, 12, 3}));

    ed->setFocus();
    ed->setCaret(10, 0);
    ed->doCommand(zCommandEvt{cmdDeleteLine, nullptr, 0});
    // Main's entry on the deleted line becomes -1 - 10 = -11. The negative form marks the line as
    // gone but still holds its number, so that undo can bring it back. The entry on 12 moves up to
    // 11, and 3 lies above the deletion and stays.
    EXPECT_EQ(sourceLines(), (std::vector<int32_t>{-11, 10, 11, 3}));
    ed->doCommand(zCommandEvt{cmdUndo, nullptr, 0});
    EXPECT_EQ(ed->lineString(10), "x10 = 10");
    EXPECT_EQ(sourceLines(), (std::vector<int32_t>{10, 10, 12, 3}));

    // A line above an error moves it down; one below it changes nothing.
    ed->insertLineAsIs(11, "y", 1);
    // Inserting at 11 pushes 12 to 13 and leaves the entry on 10 alone.
    EXPECT_EQ(sourceLines(), (std::vector<int32_t>{10, 10, 13, 3}));
    ed->insertLineAsIs(5, "y", 1);
    // Inserting at 5 moves both later entries of Main, 10 to 11 and 13 to 14.
    EXPECT_EQ(sourceLines(), (std::vector<int32_t>{11, 10, 14, 3}));
}

TEST_F(messagePane, RemovingAModulesMessagesKeepsTheOthersInTheirGroups) {
    pane->addError(0, 1, 0, 1, &main);
    pane->addError(1, 2, 0, 1, &solver);
    pane->addError(2, 3, 0, 1, &main);
    pane->addWarning(3, 4, 0, 1, &solver);
    pane->addWarning(4, 5, 0, 1, &main);
    // Takes one line out of the errors and one out of the warnings, so both bounds have to drop:
    // errorCount from 3 to 2 and warningEnd from 5 to 3.
    pane->removeModuleMessages(solver.module());
    // (The pane's lines keep no trailing blanks; appends still start after the prefix.)
    EXPECT_EQ(lines(), (std::vector<std::string>{"Main - Error (line 1):", "Main - Error (line 3):",
                                                 "Main - Warning (line 5):"}));
    EXPECT_EQ(sourceLines(), (std::vector<int32_t>{0, 2, 4}));
    EXPECT_EQ(pane->errorCount(), 2);
    EXPECT_EQ(pane->warningEnd(), 3);
    EXPECT_EQ(pane->total(), 3);
    // The line started last is gone: nothing is current, appends go nowhere.
    EXPECT_EQ(pane->currentLine(), -1);
    pane->appendText("lost");
    EXPECT_EQ(lines()[2], "Main - Warning (line 5):");
    // With no current message there is nothing to select, and the selection stays at -1.
    pane->selectCurrentMessage();
    EXPECT_EQ(pane->selectedLine(), -1);
}

TEST_F(messagePane, NextPreviousAndTheAccessorsWalkTheMessages) {
    EXPECT_EQ(pane->currentModule(), nullptr);
    EXPECT_EQ(pane->currentSourceLine(), -1);
    pane->addError(4, 5, 0, 1001, &main);
    pane->addWarning(6, 7, 0, 3001, &main);
    pane->addNotice(8, 9, 0, 0, &solver);
    // No selection: the message started last is adopted.
    EXPECT_EQ(pane->currentSourceLine(), 8);
    EXPECT_EQ(pane->selectedLine(), 2);
    EXPECT_EQ(pane->currentModule(), solver.module());
    EXPECT_EQ(pane->currentHelpId(), 0);
    EXPECT_EQ(pane->currentColumn(), 0);

    // Clears the selection, so that the next step starts from nothing and lands on the first
    // message.
    pane->selectLine(-1, false);
    pane->selectNext();
    EXPECT_EQ(pane->selectedLine(), 0);
    EXPECT_EQ(ed->errorLine(), -1);  // going to the source needs the pane's focus
    pane->selectNext();
    pane->selectNext();
    EXPECT_EQ(pane->selectedLine(), 2);
    // Already on the last message: the selection stays there and does not wrap round to the first.
    pane->selectNext();
    EXPECT_EQ(pane->selectedLine(), 2);
    pane->selectPrevious();
    EXPECT_EQ(pane->selectedLine(), 1);
    pane->selectLine(0, false);
    // The same holds at the upper end.
    pane->selectPrevious();
    EXPECT_EQ(pane->selectedLine(), 0);

    // An empty pane answers with null or -1 from the accessors, and stepping through it selects
    // nothing.
    pane->clearMessages();
    EXPECT_EQ(pane->currentModule(), nullptr);
    EXPECT_EQ(pane->currentSourceLine(), -1);
    EXPECT_EQ(pane->currentColumn(), -1);
    EXPECT_EQ(pane->currentHelpId(), -1);
    pane->selectNext();
    EXPECT_EQ(pane->selectedLine(), -1);
    EXPECT_EQ(pane->text().lineCount(), 0);
}

TEST_F(messagePane, TheCaretSelectsAtTheNextIdleRoundAndMarksTheSourceLine) {
    setProgram(10);
    pane->addError(7, 8, 0, 1, &main);
    pane->addError(2, 3, 0, 1, &solver);
    pane->addWarning(5, 6, 0, 1, &main);
    pane->setFocus();
    // Empties the log after the focus call, so that the "focused messages" entry found below must
    // come from the click or the idle round.
    window.log.clear();
    t.driver().click(*pane, 20, pane->topMargin() + 2 * 20 + 5);
    // The click just notes the wanted line; the selection and the source marker follow when the
    // application goes idle.
    EXPECT_EQ(pane->pendingLine(), 2);
    EXPECT_NE(pane->selectedLine(), 2);
    t.driver().idle();
    EXPECT_EQ(pane->selectedLine(), 2);
    EXPECT_EQ(ed->errorLine(), 5);
    EXPECT_TRUE(pane->hasFocus());
    EXPECT_NE(std::find(window.log.begin(), window.log.end(), "focused messages"), window.log.end());

    // Another module's message leaves the marker where it is.
    t.driver().key(*pane, vk::up);
    t.driver().idle();
    EXPECT_EQ(pane->selectedLine(), 1);
    EXPECT_EQ(ed->errorLine(), 5);
    t.driver().key(*pane, vk::up);
    t.driver().idle();
    EXPECT_EQ(ed->errorLine(), 7);

    // The selected line is inverted with dark red across the pane.
    RecordingDisplay rec;
    rec.keepOnly("pushBrush patBlt");
    zPoint pos{pane->leftMargin(), pane->topMargin()};
    pane->paintLine(rec, 0, 0, 40, pos);
    EXPECT_NE(rec.text().find("pushBrush brush solid #800000\npatBlt 0 "), std::string::npos) << rec.text();
    RecordingDisplay other;
    other.keepOnly("pushBrush patBlt");
    pane->paintLine(other, 1, 0, 40, pos);
    EXPECT_EQ(other.text().find("#800000"), std::string::npos);
    pane->update();
    std::filesystem::create_directories(CAVORIN_PICTURES_DIR);
    saveWindowPicture(*pane, std::string(CAVORIN_PICTURES_DIR) + "/messagePane.png");

    // Enter leaves for the program editor, taking the marker away.
    t.driver().key(*pane, vk::ret);
    EXPECT_EQ(ed->errorLine(), -1);
    EXPECT_TRUE(ed->hasFocus());
}

TEST_F(messagePane, AFullPaneCountsNothingAndTheNextMessagesStillLandInTheirGroups) {
    // A pane of four lines stands for the full 32000.
    pane = std::make_unique<cMsgEditor>(&frame, nullptr, nullptr, 4);
    pane->setModules(&modules);
    ed->setErrorList(&pane->errorList());
    for (int32_t i = 0; i < 3; ++i) pane->addNotice(i, i + 1, 0, 0, &main);
    pane->addWarning(7, 8, 0, 0, &main);
    EXPECT_EQ(pane->total(), 4);
    // The refused messages below raise a message box, so its answer has to be scripted before they
    // are added.
    t.script().answerAll(1);
    // An error would go in at the top, but the pane already holds its four lines. It is refused
    // before any bound moves: errorCount stays 0 and warningEnd stays 1 for the one warning.
    pane->addError(1, 2, 0, 1, &main);
    pane->appendText("nowhere");
    EXPECT_EQ(pane->errorCount(), 0);
    EXPECT_EQ(pane->warningEnd(), 1);
    EXPECT_EQ(pane->total(), 4);
    // The refused message also leaves no current line, which is why "nowhere" appears in no other
    // message.
    EXPECT_EQ(pane->currentLine(), -1);
    EXPECT_EQ(pane->lineString(0), "Main - Warning (line 8):");
    // A refused general message returns null, so check the result before chaining appends where
    // the pane may be full.
    EXPECT_EQ(pane->addMessage(0, 0, 0, 0, "x", nullptr), nullptr);
    // A refusal must leave no entry without its line, or later indices would point at the wrong
    // messages.
    EXPECT_EQ(pane->errorList().count(), pane->text().lineCount());
    EXPECT_FALSE(t.script().boxes().empty());
    EXPECT_EQ(t.script().boxes()[0].text, "Editor's size limit exceeded");
    t.script().answerAll(0);

    // Once a line is free again, an error lands first and its entry with it.
    pane->removeModuleMessages(main.module());
    // The removal above emptied the pane, as its four messages were all Main's. A second module
    // shows that the new messages do not depend on the old ones.
    fakeModule other{"Other", true};
    pane->addNotice(0, 1, 0, 0, &other);
    pane->addError(5, 6, 0, 0, &other);
    EXPECT_EQ(pane->lineString(0), "Other - Error (line 6):");
    // The error added second stands above the notice, and the entries follow in the same order.
    EXPECT_EQ(sourceLines(), (std::vector<int32_t>{5, 0}));
}

TEST(errorList, GrowsByTenEntriesAndRefusesBeyondItsLimit) {
    cErrorList list;
    // The eleventh entry no longer fits the first ten places and makes the array grow to 20.
    for (int32_t i = 0; i < 11; ++i) ASSERT_TRUE(list.insert(i, i, 0, 0, nullptr));
    EXPECT_EQ(list.capacity(), 20);
    ASSERT_TRUE(list.insert(0, 99, 0, 70000, nullptr));
    // The help id is stored in 16 bits, so 70000 wraps to 70000 - 65536 = 4464.
    EXPECT_EQ(list.at(0).helpId, int16_t(70000));
    // Inserting at 0 shifts the older entries back by one, so the former first entry is now at 1.
    EXPECT_EQ(list.at(1).sourceLine, 0);
    // The limit value itself is already refused.
    EXPECT_FALSE(list.reserve(cErrorList::maxEntries));
    // Past the entries in use after a removal, the array still holds the new index.
    list.removeModule(nullptr);
    EXPECT_EQ(list.count(), 0);
    // Index 30 in an empty list makes the count 31. One step of ten from 20 would stop at 30, one
    // place short, so the growth has to follow the index and not just add a step.
    ASSERT_TRUE(list.insert(30, 1, 0, 0, nullptr));
    EXPECT_EQ(list.count(), 31);
    EXPECT_GE(list.capacity(), 31);
}

TEST_F(messagePane, ACompileErrorUnderAFoldNamesItsVisibleRowAndLeadsToItsRealLine) {
    ed->clearText();
    int32_t i = 0;
    for (const cString& l : programLines("FUNCTION f(a)\n+{b = a\n+}RETURN b\nc = 3\nd = = 4\ny = 5"))
        ed->insertLineAsIs(i++, l.data(), int32_t(l.length()));
    // Folds the two lines below the function heading. "d = = 4" has index 4 but becomes the third
    // visible row, after the heading and "c = 3".
    ed->foldList().addBlock(0, 2);
    ed->syncScrollRange();
    EXPECT_EQ(mainCode.compile(ed.get(), pane.get(), nullptr, nullptr), 1);
    ASSERT_GE(pane->total(), 1);
    // Compares just the 23 characters of the prefix, so the test does not depend on the compiler's
    // wording.
    EXPECT_EQ(lines()[0].substr(0, 23), "Main - Error (line 3): ");
    EXPECT_EQ(lines().size(), 1u);
    // The text names the visible row 3, while the link keeps the real index 4, which stays valid
    // when the fold is opened.
    EXPECT_EQ(pane->errorList().at(0).sourceLine, 4);
    EXPECT_EQ(pane->errorList().at(0).module, main.module());

    // Going to the source needs the pane's focus, so it has to be set before the message is
    // selected.
    pane->setFocus();
    pane->selectFirstMessage(true);
    EXPECT_EQ(ed->errorLine(), 4);
    EXPECT_TRUE(pane->hasFocus());
}
}  // namespace
