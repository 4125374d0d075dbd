// Undo grouping and editor content: where the first Undo only shows the change, the saved
// mark across pushes, typing and deleting as separate steps, the ring dropping the stream's
// oldest group, folds refusing undo, and the content record written and read back.
#include "editorFixture.h"

#include <cstdio>
#include <filesystem>

#include "platform/core/zEvents.h"
#include "testFiles.h"
#include "util/cFileStream.h"

namespace {
// Types a string through typeChar, one unsigned byte per character, so the text reaches the undo
// record the way single keystrokes do and consecutive characters can form one step.
void typeText(cTextEditor& e, const std::string& s) {
    for (char c : s) e.typeChar(uint8_t(c));
}
}  // namespace

TEST_F(editorFixture, FirstUndoShowsWhereTheChangeWasThenUndoes) {
    std::vector<std::string> lines(40, "line");
    setText(lines);
    ed->setCaret(2, 4);
    typeText(*ed, "abc");
    EXPECT_EQ(text()[2], "lineabc");
    ed->setCaret(35, 0);  // far away: the pane scrolls
    EXPECT_GT(ed->scroller().topRow, 0);
    // The caret is far from the change, so this call only brings it back to the end of "lineabc"
    // and scrolls up. It answers 0 because the text stays as it was; the next call takes the three
    // letters away together and answers 1.
    EXPECT_EQ(ed->text().undo(), 0);
    EXPECT_EQ(text()[2], "lineabc");
    EXPECT_EQ(ed->caretLine(), 2);
    EXPECT_EQ(ed->caretColumn(), 7);
    EXPECT_EQ(ed->scroller().topRow, 0);
    EXPECT_EQ(ed->text().undo(), 1);
    EXPECT_EQ(text()[2], "line");
    EXPECT_EQ(ed->caretColumn(), 4);
    EXPECT_FALSE(ed->isModified());
    // Redo mirrors it.
    EXPECT_EQ(ed->text().redo(), 1);
    EXPECT_EQ(text()[2], "lineabc");
    EXPECT_TRUE(ed->isModified());
}

TEST_F(editorFixture, TypingThenDeletingAreTwoSteps) {
    setText({""});
    typeText(*ed, "abc");
    ed->typeChar(8);
    ed->typeChar(8);
    EXPECT_EQ(text()[0], "a");
    // Both Backspaces come back in one call, and the three typed letters go in the next. No call
    // is spent on showing the place, because the caret is still there.
    ed->text().undo();
    EXPECT_EQ(text()[0], "abc");
    ed->text().undo();
    EXPECT_EQ(text()[0], "");
    EXPECT_EQ(ed->text().canUndo(), 0);
}

TEST_F(editorFixture, TheSavedMarkFollowsUndoAndDiesWhenOverwritten) {
    const std::string path = tempPath("cav_ed_saved.bin");
    // Writing the content also sets the saved mark that isModified compares against; the file
    // itself is not read here.
    auto save = [&] {
        cFileStream fs(path.c_str(), 'w');
        EXPECT_EQ(ed->writeContent(fs), 1);
        fs.close();
    };
    setText({""});
    save();
    typeText(*ed, "x");
    EXPECT_TRUE(ed->isModified());
    ed->text().undo();
    EXPECT_FALSE(ed->isModified());

    setText({"", ""});
    typeText(*ed, "ab");
    ed->setCaret(1, 0);
    typeText(*ed, "cd");
    save();
    // More calls than the two typed groups, since a call may only move the caret to the change.
    ed->text().undo();
    ed->text().undo();
    ed->text().undo();
    ed->text().undo();
    EXPECT_EQ(text(), (std::vector<std::string>{"", ""}));
    // Typing after Undo discards the steps that led to the saved text, so the mark cannot be
    // reached again.
    typeText(*ed, "y");
    ed->setCaret(1, 3);
    typeText(*ed, "z");
    EXPECT_TRUE(ed->isModified());
    // The saved state cannot come back: Undo to the start is still modified.
    while (ed->text().canUndo()) ed->text().undo();
    EXPECT_TRUE(ed->isModified());
    std::remove(path.c_str());
}

TEST_F(editorFixture, TheTwentySeventhStepDropsTheStreamsOldestGroup) {
    std::vector<std::string> lines(30, "");
    setText(lines);
    for (int32_t i = 0; i < 27; ++i) {
        ed->setCaret(i, 0);
        ed->typeChar('a' + i % 26);
    }
    int32_t undone = 0;
    // Only calls that really undo add 1; those that just show a place add 0. The bound of 60
    // leaves room for two calls per step, 54 for 27 steps.
    for (int32_t i = 0; i < 60 && ed->text().canUndo(); ++i) undone += ed->text().undo();
    EXPECT_EQ(undone, 25);
    EXPECT_EQ(text()[0], "a");
    EXPECT_EQ(text()[1], "b");
    EXPECT_EQ(text()[2], "");
    // The qualified name calls the base class version directly and bypasses an override.
    EXPECT_EQ(ed->text().cTextStream::canUndo(), 0);
}

TEST_F(editorFixture, UndoIntoAFoldShowsItsMessageAndChangesNothing) {
    setText({"head", "a", "b", "tail"});
    ed->setCaret(2, 1);
    typeText(*ed, "q");
    ed->foldList().addBlock(0, 2);
    ed->syncScrollRange();
    ed->setCaret(1, 0);
    t.script().box().textContains("Cannot Undo inside a folded block");
    EXPECT_EQ(ed->text().undo(), 0);
    EXPECT_EQ(t.script().boxes().back().text, "Cannot Undo inside a folded block");
    EXPECT_EQ(text()[2], "bq");
}

TEST_F(editorFixture, ContentWithAFoldIsWrittenAndReadBack) {
    const std::string path = tempPath("cav_ed_content.bin");
    std::vector<std::string> lines;
    for (int32_t i = 0; i < 20; ++i) lines.push_back(std::string(1, char('a' + i)));
    setText(lines);
    ed->foldList().addBlock(9, 5);
    ed->syncScrollRange();
    {
        cFileStream fs(path.c_str(), 'w');
        ASSERT_EQ(ed->writeContent(fs), 1);
        fs.close();
    }
    const std::vector<uint8_t> bytes = fileBytes(path);
    ASSERT_GT(bytes.size(), 35u);
    EXPECT_EQ(bytes[0], 11);
    EXPECT_EQ(bytes[1] & 1, 1);
    // The fold section is the last 33 bytes: 13 compared with want, 4 left out of the comparison,
    // then 16 holding two pairs of 32-bit numbers, low byte first.
    const std::vector<uint8_t> tail(bytes.end() - 33, bytes.end());
    const std::vector<uint8_t> want = {12, 5, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(tail.begin(), tail.begin() + 13), want);
    const std::vector<uint8_t> pairs = {9, 0, 0, 0, 5, 0, 0, 0, 10, 0, 0, 0, 5, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(tail.begin() + 17, tail.end()), pairs);

    auto other = makeEditor(0, 0);
    cFileStream in(path.c_str(), 'r');
    ASSERT_EQ(other->readContent(in), 1);
    in.close();
    EXPECT_EQ(other->text().lineCount(), 20);
    EXPECT_EQ(other->foldList().visibleToReal(10), 15);
    EXPECT_EQ(other->visibleRows(), 15);
    EXPECT_FALSE(other->isModified());

    // A fold section with a count of -1 fails the read.
    std::vector<uint8_t> bad = bytes;
    // 28 bytes from the end is offset 5 of the 33-byte tail, the first of the two ones in want.
    // Four 0xFF bytes turn it into -1.
    for (size_t i = bad.size() - 28; i < bad.size() - 24; ++i) bad[i] = 0xFF;
    writeBytes(path, bad);
    cFileStream in2(path.c_str(), 'r');
    EXPECT_EQ(other->readContent(in2), 0);
    in2.close();
    std::remove(path.c_str());
}
