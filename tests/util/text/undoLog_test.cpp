/*
 * Checks which records the undo log keeps for a run of edits and what text it saves with them. The
 * tests edit a stream directly and compare the log, written as kind:line,column,count with a bar
 * at a group's end, and the undo store, where "#" marks that end. Neighbouring edits of one kind
 * merge into a record while they continue a run; closing a group stops that. Log and store must
 * stay in step, above all when old groups are dropped, so several tests undo afterwards and
 * compare the text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/heap.h"
#include "util/text/textHelpers.h"

using namespace textTest;
using Strings = std::vector<std::string>;

TEST(undoLog, TypingMergesIntoOneRecordUntilTheColumnJumps) {
    cTextStream s(true, true);
    for (int c = 0; c < 3; ++c) s.insertChar(0, c, char('a' + c));
    EXPECT_EQ(logOf(s), "3:0,0,1 2:0,0,3");
    // The line is three long, so two blanks and the 'x' are inserted from column 3. The caret
    // jumped to 5, which starts a new record even though the text itself adjoins the old run.
    s.insertChar(0, 5, 'x');
    EXPECT_EQ(logOf(s), "3:0,0,1 2:0,0,3 2:0,3,3");  // the padding counts as inserted
    EXPECT_EQ(linesOf(s), (Lines{"abc  x"}));
}

TEST(undoLog, DeleteAndBackspaceRunsSaveTheirTextInOrder) {
    cTextStream s(false, true);
    fill(s, {"0123456789"});
    // The column stays at 4 while the text moves up, so each deleted character is added behind the
    // saved ones.
    for (int i = 0; i < 3; ++i) s.deleteChars(0, 4, 1);  // Delete three times at column 4
    EXPECT_EQ(logOf(s), "4:0,4,3");
    EXPECT_EQ(storeOf(s.opManager().undoStore), (Strings{"456"}));
    s.opManager().closeGroup();
    // Here the column moves down, so each character goes in front of the saved ones and the
    // record's column drops from 6 to 4. Appending them would restore "987".
    for (int c = 6; c >= 4; --c) s.deleteChars(0, c, 1);  // Backspace from column 7: "9","8","7"
    EXPECT_EQ(logOf(s), "4:0,4,3 | 4:0,4,3");
    EXPECT_EQ(storeOf(s.opManager().undoStore), (Strings{"456", "#", "789"}));
    EXPECT_EQ(linesOf(s), (Lines{"0123"}));
}

TEST(undoLog, LineDeletionsMergeOnlyWhenMovingUp) {
    cTextStream s(false, true);
    Lines text;
    for (int i = 0; i < 12; ++i) text.push_back("l" + std::to_string(i));
    fill(s, text);
    for (int l = 10; l >= 8; --l) s.deleteLine(l);
    EXPECT_EQ(logOf(s), "5:8,0,3");
    // Deleting at the same line again removes "l5", "l6" and "l7", and each gets a record of its
    // own.
    for (int i = 0; i < 3; ++i) s.deleteLine(5);
    EXPECT_EQ(logOf(s), "5:8,0,3 5:5,0,1 5:5,0,1 5:5,0,1");
    EXPECT_EQ(storeOf(s.opManager().undoStore), (Strings{"l10", "l9", "l8", "l5", "l6", "l7"}));
}

TEST(undoLog, LineInsertionsMergeWhenMovingDown) {
    cTextStream s(false, true);
    for (int i = 0; i < 4; ++i) s.insertLine(i, "x", 1);
    s.insertLine(1, "y", 1);
    EXPECT_EQ(logOf(s), "3:0,0,4 3:1,0,1");
}

TEST(undoLog, OverwriteRunSavesTheOldCharacters) {
    cTextStream s(false, false);
    fill(s, {"abcdef"});
    s.overwriteChar(0, 1, 'X');
    s.overwriteChar(0, 2, 'Y');
    s.overwriteChar(0, 3, 'Z');
    EXPECT_EQ(logOf(s), "1:0,1,3");
    // The replaced characters are saved in reading order, so undo can put them back from column 1.
    EXPECT_EQ(storeOf(s.opManager().undoStore), (Strings{"bcd"}));
    EXPECT_EQ(linesOf(s), (Lines{"aXYZef"}));
}

TEST(undoLog, CloseGroupOnlyAfterSomethingWasRecorded) {
    cTextStream s(true, true);
    EXPECT_EQ(s.opManager().closeGroup(), 0);
    s.insertChar(0, 0, 'a');
    EXPECT_EQ(s.opManager().closeGroup(), 1);
    // A second close finds the log ending in a separator and adds nothing, so no empty group can
    // arise.
    EXPECT_EQ(s.opManager().closeGroup(), 0);
    EXPECT_EQ(logOf(s), "3:0,0,1 2:0,0,1 |");
    EXPECT_EQ(storeOf(s.opManager().undoStore), (Strings{"#"}));
    // Nothing merges across a separator.
    s.insertChar(0, 1, 'b');
    // Column 1 would continue the typing run, but the closed group must remain a separate undo
    // step.
    EXPECT_EQ(logOf(s), "3:0,0,1 2:0,0,1 | 2:0,1,1");
}

TEST(undoLog, AnyRecordedEditEmptiesTheRedoStoreEvenWhenItMerges) {
    cTextStream s(false, true);
    fill(s, {"abc"});
    s.insertChar(0, 3, 'd');
    s.opManager().closeGroup();
    s.insertChar(0, 4, 'e');
    s.opManager().closeGroup();
    s.undo();
    EXPECT_FALSE(s.opManager().redoStore.isEmpty());
    s.insertChar(0, 4, 'x');  // merges with nothing (the cursor is on a separator) ...
    EXPECT_TRUE(s.opManager().redoStore.isEmpty());
    EXPECT_EQ(s.canRedo(), 0);
    // A merge adds no record, so emptying the redo store must not depend on a new record being
    // made.
    s.insertChar(0, 5, 'y');  // ... and this one merges
    EXPECT_TRUE(s.opManager().redoStore.isEmpty());
    EXPECT_EQ(logOf(s), "2:0,3,1 | 2:0,4,2");
}

TEST(undoLog, SavedByteFFIsNotAGroupMarker) {
    cTextStream s(false, false);
    fill(s, {"a\xFF" "b"});
    s.deleteChars(0, 1, 1);
    s.opManager().closeGroup();
    s.overwriteChar(0, 0, 'Z');
    s.opManager().closeGroup();
    // The deleted byte FF and the group markers must stay distinguishable in the store, or undo
    // would take the saved character for a group's end.
    EXPECT_EQ(storeOf(s.opManager().undoStore), (Strings{"\xFF", "#", "a", "#"}));
    s.undo();
    s.undo();
    EXPECT_EQ(linesOf(s), (Lines{"a\xFF" "b"}));
    s.redo();
    s.redo();
    EXPECT_EQ(linesOf(s), (Lines{"Zb"}));
}

TEST(undoLog, DeletedNulByteIsSavedLikeAnyOther) {
    cTextStream s(false, false);
    std::string text("a\0b", 3);
    fill(s, {text});
    s.deleteChars(0, 1, 1);
    s.deleteChars(0, 1, 1);
    // The zero byte and "b" merge into one deletion of two bytes, so the saved text needs its
    // length and cannot rely on a terminator.
    EXPECT_EQ(logOf(s), "4:0,1,2");
    s.opManager().closeGroup();
    s.undo();
    EXPECT_EQ(linesOf(s), (Lines{text}));
}

TEST(undoLog, DroppingTheOldestGroup) {
    cTextStream s(false, true);
    s.insertChar(0, 0, 'a');
    // A single unfinished group: the whole log and the undo store go.
    s.opManager().dropOldestGroup();
    EXPECT_EQ(logOf(s), "");
    EXPECT_TRUE(s.opManager().undoStore.isEmpty());
    EXPECT_EQ(s.canUndo(), 0);

    fill(s, {"xyz"});
    s.deleteChars(1, 0, 2);
    s.opManager().closeGroup();
    s.deleteChars(1, 0, 1);
    s.opManager().closeGroup();
    EXPECT_EQ(storeOf(s.opManager().undoStore), (Strings{"xy", "#", "z", "#"}));
    // Takes "xy" and its marker from the store together with the group's records. If the marker
    // stayed, the next undo would meet the wrong entries.
    s.opManager().dropOldestGroup();
    EXPECT_EQ(logOf(s), "4:1,0,1 |");
    EXPECT_EQ(storeOf(s.opManager().undoStore), (Strings{"z", "#"}));
    // Just the "z" returns; the dropped group's "xy" is gone for good.
    s.undo();
    EXPECT_EQ(linesOf(s), (Lines{"a", "z"}));
    EXPECT_EQ(s.canUndo(), 0);
    s.redo();
    EXPECT_EQ(linesOf(s), (Lines{"a", ""}));
}

TEST(undoLog, DroppingGroupsAcrossLogAndStoreBlocks) {
    cTextStream s(false, false);
    fill(s, {std::string(2000, 'q')});
    // 600 groups of one two-character deletion: more than two blocks of log and store.
    for (int i = 0; i < 600; ++i) {
        s.deleteChars(0, 0, 2);
        s.opManager().closeGroup();
    }
    for (int i = 0; i < 550; ++i) s.opManager().dropOldestGroup();
    // Each group holds its text and a marker, so the 50 groups left make 100 entries.
    EXPECT_EQ(s.opManager().undoStore.size(), 100);
    int undone = 0;
    while (s.canUndo() && s.undo()) ++undone;
    EXPECT_EQ(undone, 50);
    // 600 deletions took 1200 characters, and 50 undos bring back two each: 2000 - 1200 + 100 =
    // 900.
    EXPECT_EQ(s.lineLength(0), 2000 - 1200 + 100);
}

TEST(undoLog, LongLineRunsStartANewRecordAtTheCountLimit) {
    cTextStream s(false, true);
    for (int i = 0; i < 32769; ++i) s.insertLine(i, nullptr, 0);
    EXPECT_EQ(logOf(s), "3:0,0,32767 3:32767,0,2");
    s.opManager().closeGroup();
    s.undo();
    EXPECT_EQ(s.lineCount(), 0);
    s.redo();
    EXPECT_EQ(s.lineCount(), 32769);
}
