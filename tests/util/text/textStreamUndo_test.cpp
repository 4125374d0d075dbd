/*
 * Checks that undo and redo replay recorded edits exactly. A test fills a stream, edits it, ends
 * the action with closeGroup and replays it, comparing the lines, the record log and the two
 * stores of saved text. A log record reads kind:line,column,count, and a bar ends a group; in a
 * store "#" marks that end. Lines put in with fill leave no record, so an expected log starts with
 * the edit under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/heap.h"
#include "util/text/textHelpers.h"

using namespace textTest;
using Strings = std::vector<std::string>;

namespace {
// Logs the replay notifications and data hooks as an editor would see them.
struct WatchingStream : cTextStream {
    using cTextStream::cTextStream;
    // Direct edits add nothing here; the entries come from undo and redo, so a test can edit first
    // and then compare the whole list.
    Strings calls;
    void onCharsInserted(int32_t l, int32_t c, int32_t n) override { note("ins", l, c, n); }
    void onCharsRemoving(int32_t l, int32_t c, int32_t n) override { note("rem", l, c, n); }
    void onLineInserted(int32_t l) override { note("line+", l); }
    void onLineRemoving(int32_t l) override { note("line-", l); }
    void undoDataOp(int k, int32_t l, int32_t c, const char* d, int32_t n) override { data("undo", k, l, c, d, n); }
    void redoDataOp(int k, int32_t l, int32_t c, const char* d, int32_t n) override { data("redo", k, l, c, d, n); }
    // A line notification passes one number, so b keeps its -1 and the pair is left out: "line- 1"
    // against "rem 0,1,2".
    void note(const char* what, int32_t a, int32_t b = -1, int32_t c = -1) {
        std::string s = std::string(what) + " " + std::to_string(a);
        if (b >= 0) s += "," + std::to_string(b) + "," + std::to_string(c);
        calls.push_back(s);
    }
    void data(const char* what, int k, int32_t l, int32_t c, const char* d, int32_t n) {
        // The length comes from n, not from a terminator, and a null pointer is logged as "null"
        // because std::string must not be built from it.
        calls.push_back(std::string(what) + " " + std::to_string(k) + " " + std::to_string(l) + "," +
                        std::to_string(c) + " " + (d ? std::string(d, size_t(n)) : "null") + "/" + std::to_string(n));
    }
};
}  // namespace

TEST(textStreamUndo, SplitInsertionUndoesToTheSingleLineAndRedoes) {
    cTextStream s(true, true);
    fill(s, {"abcd"});
    s.insertChars(0, 2, "xyz\n", 4);
    s.opManager().closeGroup();
    EXPECT_EQ(s.undo(), 1);
    EXPECT_EQ(linesOf(s), (Lines{"abcd"}));
    EXPECT_EQ(s.canUndo(), 0);
    EXPECT_EQ(s.redo(), 1);
    EXPECT_EQ(linesOf(s), (Lines{"abxyz", "cd"}));
    EXPECT_EQ(s.canRedo(), 0);
}

TEST(textStreamUndo, TypingUndoesAsOneGroupAndRedoRestoresTheMarker) {
    cTextStream s(true, true);
    EXPECT_EQ(s.canUndo(), 0);
    EXPECT_EQ(s.undo(), 0);
    fill(s, {"z"});
    // Each character lands right after the last, so the three share one record, 2:0,0,3, and one
    // undo removes them.
    for (int c = 0; c < 3; ++c) s.insertChar(0, c, char('a' + c));
    s.opManager().closeGroup();
    s.undo();
    EXPECT_EQ(linesOf(s), (Lines{"z"}));
    EXPECT_TRUE(s.opManager().undoStore.isEmpty());
    // Undoing an insertion moves the removed text to the redo store, from which redo puts it back.
    EXPECT_EQ(storeOf(s.opManager().redoStore), (Strings{"abc"}));
    EXPECT_EQ(s.canUndo(), 0);
    EXPECT_EQ(s.canRedo(), 1);
    s.redo();
    EXPECT_EQ(linesOf(s), (Lines{"abcz"}));
    // An insertion needs no saved text for its undo, so after the redo the group's marker stands
    // alone.
    EXPECT_EQ(storeOf(s.opManager().undoStore), (Strings{"#"}));
    EXPECT_TRUE(s.opManager().redoStore.isEmpty());
    EXPECT_EQ(logOf(s), "2:0,0,3 |");
}

TEST(textStreamUndo, ReplaysTellTheEditorWhatChanges) {
    WatchingStream s(false, true);
    fill(s, {"abc", "def"});
    s.insertChars(0, 1, "XY", 2);
    s.deleteLine(1);
    s.insertLine(1, "new", 3);
    s.overwriteChar(0, 0, 'Q');
    s.opManager().closeGroup();
    s.undo();
    EXPECT_EQ(linesOf(s), (Lines{"abc", "def"}));
    // Undo runs the four edits backwards. The overwrite comes first and shows as a removal plus an
    // insertion of one character; the insertion of "XY" goes last.
    EXPECT_EQ(s.calls, (Strings{"rem 0,0,1", "ins 0,0,1", "line- 1", "line+ 1", "rem 0,1,2"}));
    s.calls.clear();
    s.redo();
    EXPECT_EQ(linesOf(s), (Lines{"QXYbc", "new"}));
    // Redo runs in the original order: "XY" goes in before column 0 is overwritten.
    EXPECT_EQ(s.calls, (Strings{"ins 0,1,2", "line- 1", "line+ 1", "rem 0,0,1", "ins 0,0,1"}));
}

TEST(textStreamUndo, DataOperationsReturnToTheEditorWithTheirData) {
    WatchingStream s(false, true);
    fill(s, {"p"});
    EXPECT_EQ(s.recordDataOp(3, 0, 1, "attr", 4), 1);
    EXPECT_EQ(s.recordDataOp(1, 0, 0, nullptr, 0), 1);
    s.opManager().closeGroup();
    // A data operation is logged as kind 6 plus its own number, so 3 gives 9 and 1 gives 7. The
    // count is the length of the data.
    EXPECT_EQ(logOf(s), "9:0,1,4 7:0,0,0 |");
    s.undo();
    EXPECT_EQ(s.calls, (Strings{"undo 1 0,0 null/0", "undo 3 0,1 attr/4"}));
    EXPECT_EQ(storeOf(s.opManager().redoStore), (Strings{"attr"}));
    s.calls.clear();
    s.redo();
    EXPECT_EQ(s.calls, (Strings{"redo 3 0,1 attr/4", "redo 1 0,0 null/0"}));
    // The operation without data put nothing in the store, so "attr" is followed directly by the
    // group's marker.
    EXPECT_EQ(storeOf(s.opManager().undoStore), (Strings{"attr", "#"}));
    // Nothing is recorded while recording is suspended.
    s.opManager().suspendRecording();
    // The call still reports success while suspended; the unchanged log below shows that nothing
    // was kept.
    EXPECT_EQ(s.recordDataOp(2, 0, 0, "x", 1), 1);
    s.opManager().resumeRecording();
    EXPECT_EQ(logOf(s), "9:0,1,4 7:0,0,0 |");
}

TEST(textStreamUndo, MismatchedSavedTextIsSkippedAndTheGroupGoesOn) {
    cTextStream s(false, true);
    fill(s, {"abcdef"});
    s.insertChar(0, 0, 'Q');
    s.deleteChars(0, 1, 2);  // "ab"
    // Damage the store: the deletion's saved text no longer has its length.
    cEditLine saved;
    ASSERT_EQ(s.opManager().popSaved(saved), 1);
    // The record counts two deleted characters but finds three saved ones. Undo leaves that
    // deletion alone and goes on to remove the 'Q', so "Qcdef" becomes "cdef" and not "abcdef".
    ASSERT_EQ(s.opManager().pushSavedText("xyz", 3), 1);
    s.opManager().closeGroup();
    s.undo();
    EXPECT_EQ(linesOf(s), (Lines{"cdef"}));
    EXPECT_EQ(s.canUndo(), 0);
}

TEST(textStreamUndo, AfterUndoingEverythingAndANewEditNothingIsRedoable) {
    cTextStream s(false, true);
    s.insertLine(0, "one", 3);
    s.opManager().closeGroup();
    s.insertLine(1, "two", 3);
    s.opManager().closeGroup();
    s.undo();
    s.undo();
    EXPECT_EQ(s.canUndo(), 0);
    EXPECT_EQ(s.lineCount(), 0);
    s.insertLine(0, "three", 5);
    // Both undone insertions were redoable until this edit was recorded, which dropped them.
    EXPECT_EQ(s.canRedo(), 0);
    EXPECT_EQ(s.redo(), 0);
    s.opManager().closeGroup();
    s.undo();
    EXPECT_EQ(s.lineCount(), 0);
}

TEST(textStreamUndo, FailedRecordingForgetsTheHistoryAndTheRestOfTheAction) {
    struct Stream : cTextStream {
        Stream() : cTextStream(false, true) {}
        int lost = 0;
        void onUndoHistoryLost() override { ++lost; }
    } s;
    fill(s, {"abcdef", "ghi"});
    s.insertChar(0, 0, 'x');
    s.opManager().closeGroup();
    // Makes the next allocation fail; -1 below ends the failures, before the checks need memory
    // themselves.
    heapFailAfter(0);  // the copy of the deleted text cannot be kept
    EXPECT_EQ(s.deleteChars(0, 1, 3), 1);
    heapFailAfter(-1);
    EXPECT_EQ(linesOf(s), (Lines{"xdef", "ghi"}));  // the edit stays
    EXPECT_EQ(s.lost, 1);
    EXPECT_EQ(s.canUndo(), 0);
    s.deleteLine(1);  // still the same action: not recorded
    EXPECT_EQ(s.canUndo(), 0);
    // Returns 0 as the log is empty, yet it ends the failed action, so the next edit is recorded
    // again.
    EXPECT_EQ(s.opManager().closeGroup(), 0);
    s.insertChar(0, 0, 'y');  // the next action records again
    s.opManager().closeGroup();
    s.undo();
    // The undo takes back just the 'y'; "ghi" stays deleted because its deletion was not recorded.
    EXPECT_EQ(linesOf(s), (Lines{"xdef"}));
    EXPECT_EQ(s.canUndo(), 0);
}
