// What a program window runs and shows through the desktop program with its real documents and
// run side: a module renamed in the Modules dialog is linked by its new name, nothing runs while
// Stop asks, an error's box gives the keys back to the editor at the marked line, a window picked
// from the Window menu shows its own line and column in the status bar. These cases also run on
// the X server, with a window manager and without one (the display suite).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dlg/zControl.h"
#include "platform/menu/zMenu.h"
#include "platform/messageBox.h"
#include "platform/test/toolkitKeys.h"
#include "progfile/cModule.h"
#include "progfile/cModuleList.h"
#include "program/cModuleDlg.h"
#include "program/cMsgEditor.h"
#include "realWindowFixture.h"
#include "shell/cStatusBar.h"
#include "shell/commandIds.h"

namespace {

struct programWindowState : realWindowFixture {
    static std::vector<std::string> messages(cProgram* p) {
        std::vector<std::string> out;
        cMsgEditor* pane = p->messagePane();
        for (int32_t i = 0; i < pane->text().lineCount(); ++i) {
            std::string line = pane->lineString(i);
            if (!line.empty()) out.push_back(line);
        }
        return out;
    }
    static std::string statusPosition() {
        cProgStatusBar* bar = cEditor::shell().statusBar;
        const char* text = bar ? bar->storedText(0) : nullptr;
        return text ? text : "";
    }
    static std::string positionOf(int32_t line, int32_t column) {
        char text[32];
        std::snprintf(text, sizeof text, "%8d:%d", line, column);
        return text;
    }
    // A program saved as `name` in the test's folder; the window stays open.
    void saveAs(const std::string& name) {
        t->script().dialogs().fileSave().answer(dir + name);
        command(cmdSaveAs);
        settle();
    }
    // Types into one of the Modules dialog's lines as a person does: the old text taken back
    // first, then Enter.
    static void enterLine(zControl& line, const std::string& text) {
        line.setFocus();
        ASSERT_TRUE(pressToolkitKey(line, vk::end));
        for (size_t n = line.text().size(); n > 0; --n) ASSERT_TRUE(pressToolkitKey(line, vk::back));
        ASSERT_TRUE(typeToolkitText(line, text));
        ASSERT_TRUE(pressToolkitKey(line, vk::ret));
    }
    size_t draftParagraphs(cProgram* p) { return size_t(draft(p)->doc().lineCount()); }
};

// Renaming modA to alpha in the Modules dialog: the next Run links against the new name, as the
// saved program does under cavrun, and the link error leads to the call's line.
TEST_F(programWindowState, aModuleRenamedInTheModulesDialogIsLinkedByItsNewName) {
    cProgram* module = open();
    setProgram(module, {"FUNCTION cube(x) = x * x * x"});
    saveAs("modA.cav");
    command(cmdNew);
    settle();
    cProgram* p = active();
    ASSERT_NE(p, module);
    setProgram(p, {"x = 3", "PRINTLN modA.cube(x)"});
    saveAs("host.cav");
    command(cmdModules);
    cModuleDlg* dialog = p->modulesDialog();
    ASSERT_NE(dialog, nullptr);
    enterLine(*dialog->control(moduleDlgFile), "modA.cav");
    settle(5);
    cModuleList* list = p->files().moduleList;
    ASSERT_EQ(list->count, 1);
    ASSERT_EQ(list->at(0)->name.str(), "modA");
    ASSERT_TRUE(runToEnd(p));
    EXPECT_EQ(mainText(draft(p)), (std::vector<std::string>{"27 ", ""}));

    enterLine(*dialog->control(moduleDlgName), "modB");
    settle(5);
    EXPECT_EQ(list->at(0)->name.str(), "modB");
    ASSERT_TRUE(zOpenDialog(modulesDialogId).click(idCancel).ok());
    settle();
    t->script().box().textContains("Link Errors").answer(idOk);
    ASSERT_TRUE(runToEnd(p));
    EXPECT_EQ(t->script().pendingBoxes(), 0u);
    EXPECT_EQ(mainText(draft(p)), (std::vector<std::string>{"27 ", ""}));  // the old link did not run again
    EXPECT_EQ(messages(p), (std::vector<std::string>{"Main - Link Error: Unresolved function \"modA.cube(1)\""}));
    // The call's line is the message's: the editor has the keys with its caret there.
    EXPECT_TRUE(p->programEditor()->hasFocus());
    EXPECT_EQ(p->programEditor()->caretRow(), 1);
    EXPECT_EQ(p->messagePane()->currentSourceLine(), 1);
}

// Stop's question holds the run: no output arrives while it is open; No goes on, Yes stops.
TEST_F(programWindowState, nothingRunsWhileStopAsksAndNoGoesOn) {
    cProgram* p = open();
    setProgram(p, {"FOR i = 1 TO 100000000", "+=PRINTLN i"});
    command(cmdRun);
    ASSERT_TRUE(idleUntil([&] { return draftParagraphs(p) > 20; }));
    const std::string question = "Stop " + p->displayName(false) + "?";
    size_t atQuestion = 0, afterQuestion = 0;
    t->script().box().textContains(question).captionIs("Stop").roundsInside(200).answer(idNo);
    atQuestion = draftParagraphs(p);
    t->driver().key(*p->programEditor(), vk::f5);
    afterQuestion = draftParagraphs(p);
    EXPECT_EQ(afterQuestion, atQuestion);
    ASSERT_TRUE(runOf(p).busy());
    // No: the run goes on from where it stood.
    EXPECT_TRUE(idleUntil([&] { return draftParagraphs(p) > afterQuestion + 20; }));
    t->script().box().textContains(question).roundsInside(200).answer(idYes);
    t->driver().key(*p->programEditor(), vk::f5);
    settle();
    EXPECT_FALSE(runOf(p).busy());
    EXPECT_EQ(t->script().pendingBoxes(), 0u);
}

// After a compile error's, a run-time error's box the keys are the editor's, its caret on the
// marked line: Find, Replace and Go to Line are offered at once. The box names what the error is
// about as the player does.
TEST_F(programWindowState, anErrorBoxGivesTheKeysBackToTheEditorAtTheMarkedLine) {
    cProgram* p = open();
    struct {
        std::vector<std::string> program;
        int32_t command;
        const char* box;
        int32_t line;
    } cases[] = {
        {{"x = 1", "", "y = = 2"}, cmdCompile, "Compilation Errors", 2},
        {{"x = 1", "y = x + 1", "PRINTLN y / q"}, cmdRun, "Error at line 3", 2},
        {{"x = 1", "y = ne[2]", "PRINTLN y"}, cmdRun, "Error at line 2: Undefined variable (ne)   ", 1},
        // The box names the file variable, as the player's message does.
        {{"FILE f = \"no folder/x.txt\"", "READ f x", "PRINTLN x"}, cmdRun, "Error at line 2: File Open error (f)   ", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        setProgram(p, c.program);
        p->programEditor()->goToLine(0, 0);
        // The run's programs use a variable before its value: Make asks about the warning first.
        if (c.command == cmdRun) t->script().box().textContains("Ignore?").answer(idYes);
        t->script().box().textContains(c.box).answer(idOk);
        command(c.command);
        // The run stands at the error (paused) or has ended.
        ASSERT_TRUE(idleUntil([&] { return t->script().pendingBoxes() == 0 && !runOf(p).running; }));
        settle();
        EXPECT_EQ(t->script().pendingBoxes(), 0u);
        EXPECT_TRUE(p->programEditor()->hasFocus());
        EXPECT_FALSE(p->messagePane()->hasFocus());
        EXPECT_EQ(p->programEditor()->caretRow(), c.line);
        EXPECT_EQ(p->programEditor()->errorLine(), c.line);
        for (int32_t id : {cmdFind, cmdReplace, cmdGoToLine})
            if (const zMenuItem* item = main->menuBar()->findItem(id)) EXPECT_FALSE(item->isGreyed()) << id;
        if (runOf(p).busy()) {
            t->script().box().textContains("Stop").answer(idYes);
            command(cmdStop);
            settle();
        }
    }
}

// A window picked from the Window menu shows its own caret in the status bar, not the line and
// column of the window that was active before.
TEST_F(programWindowState, aWindowPickedFromTheWindowMenuShowsItsOwnPosition) {
    cProgram* first = open();
    setProgram(first, {"a = 1", "b = 2", "c = 3", "d = 4"});
    first->programEditor()->goToLine(3, 2);
    command(cmdNew);
    settle();
    cProgram* second = active();
    ASSERT_NE(second, first);
    setProgram(second, {"x = 1", "y = 2"});
    second->programEditor()->goToLine(1, 4);
    settle();
    EXPECT_EQ(statusPosition(), positionOf(2, 5));
    auto pick = [&](cProgram* p) {
        zMenu* menu = main->windowMenu();
        for (int32_t i = 0; i < menu->count(); ++i)
            if (menu->item(i).id >= main->firstChildId() && menu->item(i).text.find(p->title()) != std::string::npos)
                return command(menu->item(i).id);
        ADD_FAILURE() << "no Window menu entry for " << p->title();
        return 0;
    };
    for (int round = 0; round < 2; ++round) {
        pick(first);
        settle();
        EXPECT_EQ(active(), first);
        EXPECT_TRUE(first->programEditor()->hasFocus());
        EXPECT_EQ(statusPosition(), positionOf(4, 3));
        pick(second);
        settle();
        EXPECT_EQ(active(), second);
        EXPECT_TRUE(second->programEditor()->hasFocus());
        EXPECT_EQ(statusPosition(), positionOf(2, 5));
    }
}

// A new program holds one empty line: a click into the editor below it and typing write on the
// first line.
TEST_F(programWindowState, aNewProgramsTextIsOneEmptyLineThatTakesTheTyping) {
    cProgram* p = open();
    cEditor* e = p->programEditor();
    EXPECT_EQ(textOf(e), (std::vector<std::string>{""}));
    command(cmdNew);
    settle();
    cProgram* q = active();
    e = q->programEditor();
    EXPECT_EQ(textOf(e), (std::vector<std::string>{""}));
    const zRect r = e->clientRect();
    t->driver().click(*e, r.width() / 2, r.height() / 2);
    t->driver().type(*e, "x = 1");
    settle(5);
    // On the first line, at the column clicked.
    const std::vector<std::string> lines = textOf(e);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(lines[0].find_first_not_of(' ')), "x = 1");
    EXPECT_EQ(e->caretRow(), 0);
}

// Save As into a folder that cannot be written: the box says so, and the title and the name go
// back to the program's own at once.
TEST_F(programWindowState, aFailedSaveAsLeavesTheTitleWithTheProgramsName) {
    cProgram* p = open();
    setProgram(p, {"x = 1"});
    saveAs("kept.cav");
    const std::string title = p->title();
    ASSERT_EQ(title.rfind("kept.cav", 0), 0u) << title;
    t->script().box().textContains("Unable to Open File").answer(idOk);
    t->script().dialogs().fileSave().answer(dir + "no folder/moved.cav");
    command(cmdSaveAs);
    EXPECT_EQ(t->script().pendingBoxes(), 0u);
    EXPECT_EQ(p->title(), title);
    EXPECT_EQ(p->files().programFile.fullName().str(), dir + "kept.cav");
}

}  // namespace
