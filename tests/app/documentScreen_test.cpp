// What the Report shows after edits in the desktop program: after typing, format commands,
// Undo, Redo and selections made and left, the pane's pixels and caret equal a fresh paint of
// the same layout.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/font/zFontCatalogue.h"
#include "reportFixture.h"
#include "screenCheck.h"
#include "shell/commandIds.h"
#include "shell/shellDialogTemplates.h"

namespace {

struct documentScreen : reportFixture {
    void SetUp() override {
        reportFixture::SetUp();
        // Real faces: proportional text is where a stale drawing shows.
        zFontCatalogue::useInstalled();
    }
};

TEST_F(documentScreen, FormatCommandsUndoAndRedoRepaintWhatTheyChange) {
    open();
    type("The first line of the report\nsecond line with theta\nthird");
    ASSERT_TRUE(showsFreshPaint(*report, "typed"));
    // A word of the first line made bold, then undone and redone.
    key(vk::home, zCtrl);
    key(vk::right, zCtrl | zShift);
    run(cmdBold);
    EXPECT_TRUE(showsFreshPaint(*report, "bold"));
    run(cmdUndo);
    EXPECT_TRUE(showsFreshPaint(*report, "boldUndone"));
    run(cmdRedo);
    EXPECT_TRUE(showsFreshPaint(*report, "boldRedone"));
    // The second line deleted and brought back.
    key(vk::down);
    key(vk::home);
    key(vk::down, zShift);
    key(vk::del);
    EXPECT_TRUE(showsFreshPaint(*report, "lineDeleted"));
    run(cmdUndo);
    EXPECT_TRUE(showsFreshPaint(*report, "lineUndone"));
    EXPECT_EQ(words(), (std::vector<std::string>{"The first line of the report", "second line with theta", "third"}));
}

TEST_F(documentScreen, UndoAndRedoOfTypingRepaintTheLinesTheyChange) {
    open();
    // Typing undone leaves lines of the same height and place: only their text changes.
    for (const char* text : {"The first line\nsecond", "one line", "two\nlines"}) {
        SCOPED_TRACE(text);
        key(vk::end, zCtrl);
        type(text);
        ASSERT_TRUE(showsFreshPaint(*report, "typedToUndo"));
        run(cmdUndo);
        EXPECT_TRUE(showsFreshPaint(*report, "typingUndone"));
        run(cmdRedo);
        EXPECT_TRUE(showsFreshPaint(*report, "typingRedone"));
    }
}

// Typing a character and deleting it repaints the line it changed, not the pane; an edit that
// moves the lines below moves their pixels and paints the lines that changed. After each the
// pane shows what a fresh paint of its layout does.
TEST_F(documentScreen, EditsRepaintTheLinesTheyChangeNotThePane) {
    open();
    std::string text;
    for (int i = 1; i <= 40; ++i) text += "Line " + std::to_string(i) + " of a text long enough to be read\n";
    type(text);
    key(vk::home, zCtrl);
    key(vk::down);
    key(vk::down);
    key(vk::right, zCtrl);
    ASSERT_TRUE(showsFreshPaint(*report, "beforeEdits"));
    int32_t x = 0, top = 0, lineHeight = 0;
    report->caretPixels(x, top, lineHeight);
    ASSERT_GT(lineHeight, 0);
    const zRect client = report->clientRect();
    const int64_t pane = int64_t(client.width()) * client.height();
    struct edit {
        const char* name;
        std::function<void()> act;
        int32_t lines;  // the most lines of the pane's width it may repaint
    };
    const edit edits[] = {
        {"typed", [&] { type("x"); }, 2},
        {"deletedBack", [&] { key(vk::back); }, 2},
        {"typedAgain", [&] { type("yz"); }, 2},
        {"deletedForward", [&] { key(vk::left); key(vk::del); key(vk::del); }, 2},
        {"lineSplit", [&] { type("\n"); }, 4},
        {"linesJoined", [&] { key(vk::back); }, 4},
    };
    paintRecorder paints(*report);
    for (const edit& e : edits) {
        SCOPED_TRACE(e.name);
        paints.clear();
        e.act();
        EXPECT_GT(paints.pixels, 0);
        EXPECT_LE(paints.pixels, int64_t(e.lines) * lineHeight * client.width()) << "of " << pane;
        // A character's edit paints its line alone; joined lines also paint the rows they
        // uncover at the foot of the pane.
        if (e.lines <= 2) EXPECT_LE(paints.box.height(), e.lines * lineHeight);
        EXPECT_TRUE(showsFreshPaint(*report, e.name));
    }
}

TEST_F(documentScreen, ASelectionShrunkBackPastAParagraphsEndLeavesNoMark) {
    open();
    type("alpha\nbeta");
    // Anchored behind the text, the selection reaches back over the first paragraph's end
    // and is then taken back to the second paragraph's start.
    key(vk::up, zShift);
    key(vk::home, zShift);
    ASSERT_TRUE(showsFreshPaint(*report, "selectedBack"));
    key(vk::down, zShift);
    EXPECT_TRUE(showsFreshPaint(*report, "selectionShrunk"));
}

TEST_F(documentScreen, ASelectionLeftBehindLeavesNoHighlight) {
    open();
    type("alpha beta gamma\ndelta epsilon");
    key(vk::home, zCtrl);
    for (int i = 0; i < 3; ++i) key(vk::right, zShift);
    key(vk::down, zShift);
    EXPECT_TRUE(showsFreshPaint(*report, "selected"));
    key(vk::end);
    EXPECT_TRUE(showsFreshPaint(*report, "selectionLeft"));
    key(vk::left, zCtrl | zShift);
    key(vk::up, zShift);
    EXPECT_TRUE(showsFreshPaint(*report, "selectedAgain"));
}

}  // namespace

TEST_F(documentScreen, ASelectionBegunWithShiftShowsNoCaret) {
    open();
    type("alpha beta\ngamma");
    // From an empty selection: a character taken in, a word, a line up, and at the end of the
    // text its last paragraph's end.
    struct step {
        int32_t placeKey, placeMods, key, mods;
        const char* name;
    };
    const step steps[] = {{vk::home, zCtrl, vk::right, zShift, "shiftRight"},
                          {vk::home, zCtrl, vk::right, zShift | zCtrl, "shiftCtrlRight"},
                          {vk::end, zCtrl, vk::up, zShift, "shiftUp"},
                          {vk::end, zCtrl, vk::right, zShift, "shiftRightAtTheEnd"}};
    for (const step& s : steps) {
        SCOPED_TRACE(s.name);
        key(s.placeKey, s.placeMods);
        ASSERT_TRUE(showsFreshPaint(*report, "beforeShift"));
        key(s.key, s.mods);
        EXPECT_TRUE(showsFreshPaint(*report, s.name));
    }
}

// Lines repainted after an edit are cleared in the document's background colour, as the whole
// pane is: with a coloured background (Options > Document) the edited lines showed white bands.
TEST_F(documentScreen, EditedLinesTakeTheDocumentsBackgroundColour) {
    open();
    type("The first line\nsecond");
    t->script().dialogs().dialog(documentOptionsDialogId).select(docOptDlgBackground, 12).click(idOk);  // Light Yellow
    run(cmdDocumentOptions);
    ASSERT_TRUE(showsFreshPaint(*report, "colouredBackground"));
    type(" more\nthird");
    EXPECT_TRUE(showsFreshPaint(*report, "typedOnColouredBackground"));
    key(vk::home, zCtrl);
    key(vk::right, zCtrl | zShift);
    run(cmdBold);
    EXPECT_TRUE(showsFreshPaint(*report, "boldOnColouredBackground"));
}
