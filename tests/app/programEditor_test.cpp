// The program editor of a program window in the running program, worked by its keys and
// commands: Undo over a Backspace that changes nothing, Enter on a block's outer marker kept
// well formed through Save and Open, Replace All upwards, Select All right after typing, the
// input file's long data lines, and folds whose lines Undo, a wrapped block or a paste change.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editorSession.h"
#include "editor/cEditor.h"
#include "editor/markerRule.h"
#include "pane/searchDialogs.h"
#include "mainFixture.h"
#include "program/cProgram.h"
#include "program/programFiles.h"
#include "shell/shellDialogTemplates.h"

namespace {

struct programEditorTest : mainFixture {
    std::unique_ptr<editorSessionRunner> session;
    cEditor* e = nullptr;

    void SetUp() override {
        mainFixture::SetUp();
        start();
        ASSERT_EQ(main->programs().size(), 1u);
        session = std::make_unique<editorSessionRunner>(*t, *main, dir);
        e = &session->editor();
    }
    void TearDown() override {
        session.reset();
        mainFixture::TearDown();
    }
    void key(int32_t vk, uint32_t modifiers = 0) { t->driver().key(*e, vk, modifiers); }
    void caretAt(int32_t row, int32_t column) {
        e->clearSelection();
        e->setCaret(row, column);
    }
    void load(const std::vector<std::string>& lines) { session->load(lines); }
    std::vector<std::string> text() {
        std::vector<std::string> lines;
        for (int32_t i = 0; i < e->lineCount(); ++i) {
            int32_t n = 0;
            const char* p = e->lineText(i, &n);
            lines.push_back(markerNotation(p, n));
        }
        return lines;
    }
    void replaceAllUp(const std::string& what, const std::string& with) {
        t->script()
            .dialog(replaceDialogId)
            .set(idReplaceWhat, what)
            .set(idReplaceWith, with)
            .check(idVerify, 0)
            .check(idUp, 1)
            .check(idDown, 0)
            .click(idReplaceAll);
        key(vk::f2, zShift);
        t->driver().drain();
        // The focus goes back to the editor when the dialog closes on a display; not offscreen.
        e->setFocus();
    }
};

}  // namespace

TEST_F(programEditorTest, aBackspaceThatChangesNothingLeavesUndoInStep) {
    const std::vector<std::string> start{"a", "bb", "ccc", "dddd"};
    load(start);
    e->setFocus();
    key(vk::home, zCtrl);
    key(vk::down);
    key('Y', zCtrl);  // bb goes
    key(vk::end, zCtrl);
    key(vk::down);  // the row below the last line
    key(vk::home);
    key(vk::oem4, zCtrl);  // a one-line block there
    const std::vector<std::string> edited = text();
    ASSERT_EQ(edited, (std::vector<std::string>{"a", "ccc", "dddd", "+="}));
    key(vk::home, zCtrl);
    key(vk::end);
    for (int i = 0; i < 4; ++i) key(vk::right);
    key(vk::back);  // past the end of "a": only the caret moves
    EXPECT_EQ(text(), edited);
    EXPECT_EQ(e->caretColumn(), 4);
    // Each change's first Undo shows where it was, the second takes it back: the block, then
    // bb. Redo goes forward the same way.
    key('Z', zCtrl);
    EXPECT_EQ(text(), edited);
    EXPECT_EQ(e->caretLine(), 3);
    key('Z', zCtrl);
    EXPECT_EQ(text(), (std::vector<std::string>{"a", "ccc", "dddd"}));
    key('Z', zCtrl);
    EXPECT_EQ(e->caretLine(), 1);
    key('Z', zCtrl);
    EXPECT_EQ(text(), start);
    EXPECT_FALSE(e->text().canUndo());
    for (int32_t i = 0; i < 8 && e->text().canRedo(); ++i) key('Z', zCtrl | zShift);
    EXPECT_EQ(text(), edited);
}

TEST_F(programEditorTest, enterOnAnOuterMarkerKeepsOneBlockEventPerLineThroughSaveAndOpen) {
    // The shortest session that broke the rule: Enter on the outer marker of a line whose own
    // one-line block starts there. The end checks save the program and open it again.
    editorStep enter;
    enter.what = editorStep::enter;
    enter.row = 1;
    enter.column = 0;
    EXPECT_EQ(session->run({{"+{a", "+|+=b", "+}c"}, {enter}}), "");
    EXPECT_EQ(joinedLines(text()), "+=a\n\n+{\n+|+=b\n+}c");
}

TEST_F(programEditorTest, replaceAllUpwardsReplacesTheOccurrenceNearestTheCaret) {
    load({"ab ab ab"});
    caretAt(0, 8);
    replaceAllUp("ab", "X");
    EXPECT_EQ(text(), (std::vector<std::string>{"X X X"}));
    // A single occurrence is replaced as well, and no box says it was not found.
    load({"x ab"});
    caretAt(0, 4);
    replaceAllUp("ab", "X");
    EXPECT_EQ(text(), (std::vector<std::string>{"x X"}));
    EXPECT_TRUE(t->script().boxes().empty());
    // One Undo takes the whole run back.
    key('Z', zCtrl);
    key('Z', zCtrl);
    EXPECT_EQ(text(), (std::vector<std::string>{"x ab"}));
}

TEST_F(programEditorTest, selectAllRightAfterTypingTakesEveryLine) {
    e->setFocus();
    t->driver().type(*e, "a\rb\rc\rd");
    ASSERT_EQ(text(), (std::vector<std::string>{"a", "b", "c", "d"}));
    key('A', zCtrl);
    key(vk::del);
    EXPECT_EQ(joinedLines(text()), "");
}

TEST_F(programEditorTest, theInputFileKeepsDataLinesLongerThanAProgramLine) {
    const std::string data = dir + "data.txt";
    const std::string longLine = [] {
        std::string s;
        for (int i = 0; i < 150; ++i) s += std::to_string(1000 + i) + " ";
        return s + "7";
    }();
    ASSERT_GT(longLine.size(), 600u);
    std::ofstream(data, std::ios::binary) << "1 2\n" << longLine << "\n";
    t->script().dialogs().fileOpen().answer(data);
    command(cmdOpenInputFile);
    cProgEditor* input = main->programs()[0]->files().inputEditor;
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(input->lineCount(), 2);
    EXPECT_EQ(input->lineString(1), longLine);
    EXPECT_TRUE(t->script().boxes().empty());
}


TEST_F(programEditorTest, aFoldWhoseLinesChangeLevelOpens) {
    const auto step = [](int32_t what, int32_t row, int32_t column, int32_t n) {
        editorStep s;
        s.what = what, s.row = row, s.column = column, s.n = n;
        return s;
    };
    // Enter on an inner marker splits the block; the lower half is folded; Undo of the Enter
    // makes its head an inner line again.
    const editorSessionPlan undone{{"+{", "+|a", "+}"},
                                   {step(editorStep::enter, 1, 0, 0), step(editorStep::fold, 2, 3, 0),
                                    step(editorStep::undo, 1, 0, 1)}};
    EXPECT_EQ(session->run(undone), "");
    // A session's shortest: the block "+{ / +| / +|+= / +}" folded, then a selection from its
    // head line's end down one row wrapped in a block, which takes in the hidden lines.
    using k = editorStep;
    const editorSessionPlan wrapped{{"x = 1", "-{x = 1", "-}x = 1"},
                                    {step(k::selectAllThen, 38, 0, 385), step(k::enter, 32, 3, 454),
                                     step(k::enter, 11, 5, 629), step(k::enter, 42, 3, 26),
                                     step(k::block, 52, 6, 724), step(k::enter, 8, 2, 31),
                                     step(k::block, 51, 18, 313), step(k::fold, 59, 6, 348),
                                     step(k::selectThen, 48, 4, 768)}};
    EXPECT_EQ(session->run(wrapped), "");
    // Select All and Copy with a folded block, Delete beside it, then Paste below it.
    const editorSessionPlan pasted{{"b", "+{ab ab", "+}a", "+=a", "+{a", "+|+=x = 1", "+|-=b", "+}ab", "+{", "+}ab"},
                                   {step(k::fold, 59, 20, 270), step(k::del, 5, 7, 799),
                                    step(k::selectAllThen, 38, 0, 398), step(k::paste, 15, 24, 951)}};
    EXPECT_EQ(session->run(pasted), "");
}
