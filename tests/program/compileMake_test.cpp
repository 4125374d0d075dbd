// Compile and Make in a program window on the real compiler and linker: the outcome boxes, the
// compiled marks, the refusals while a run is on, and when Make compiles and links again.
#include <filesystem>
#include <string>
#include <vector>

#include "compiler/cProc.h"
#include "platform/messageBox.h"
#include "platform/core/zEvents.h"
#include "platform/system.h"
#include "progfile/cModuleList.h"
#include "program/cProgramRun.h"
#include "programWindowFixture.h"
#include "shell/commandIds.h"

namespace {

// Puts short programs into a real program window, compiles or makes them through commands or
// direct calls, and checks return values, pane text, beeps and dialog boxes. Answers to boxes are
// queued in script before the step that raises them, and script.clear() empties that record
// between phases of a test. What the checks follow from step to step is the editor's compiled
// mark, the module held by files().code, and the window's needsRelink and linkStale flags.
struct compileMake : programWindowFixture {
    void SetUp() override {
        programWindowFixture::SetUp();
        ownRun = true;
        clearBeepLog();
    }
    // The program text as never compiled.
    static void setProgram(cEditor* e, const std::vector<std::string>& lines) {
        // The undo ring is reset after the lines are in, so the inserts do not remain as undo
        // steps. The mark is set last, so it is -1 whatever the reset leaves there, and the next
        // Make has to compile.
        e->clearText();
        for (size_t i = 0; i < lines.size(); ++i)
            e->insertLineAsIs(int32_t(i), lines[i].data(), int32_t(lines[i].size()));
        e->undoRing().reset();
        e->undoRing().compiledMark = -1;
    }
    // Texts come back in the order the boxes appeared, so comparing the whole vector checks their
    // number and order as well as their wording.
    std::vector<std::string> boxes() {
        std::vector<std::string> out;
        for (const auto& b : script.boxes()) out.push_back(b.text);
        return out;
    }
    // Matches on a part of the text only; the exact wording, trailing blanks included, is checked
    // afterwards through boxes().
    void expectBox(const std::string& text, int32_t answer = idOk) {
        script.box().textContains(text).captionIs("Cavorin").answer(answer);
    }
    static std::string pane(cProgram& w) {
        std::string out;
        for (int32_t i = 0; i < w.messagePane()->text().lineCount(); ++i) out += w.messagePane()->lineString(i) + "\n";
        return out;
    }
    // Goes through the window's command handler rather than calling compile() or make() directly,
    // so refusals and routing are exercised too.
    static int32_t command(cProgram& w, int32_t id) {
        zCommandEvt e;
        e.id = id;
        return w.command(e);
    }
};

TEST_F(compileMake, CompileReportsItsOutcomeAndKeepsTheCompiledMark) {
    auto w = newProgram();
    cEditor* e = w->programEditor();
    setProgram(e, {"x = 1", "PRINT x"});
    EXPECT_EQ(w->compile(), 0);
    EXPECT_TRUE(boxes().empty());
    ASSERT_NE(w->files().code, nullptr);
    EXPECT_NE(w->files().code->compiledModule, nullptr);
    EXPECT_FALSE(e->undoRing().needsCompiling());
    // New code has not been linked yet. A successful Make clears this flag, as the Make test below
    // checks.
    EXPECT_TRUE(w->needsRelink);

    // The unclosed parenthesis makes this compile fail after one that succeeded, so the checks
    // below also show that the earlier module does not survive a failure.
    setProgram(e, {"x = (1"});
    expectBox("Compilation Errors   ");
    command(*w, cmdCompile);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Compilation Errors   "});
    EXPECT_EQ(e->undoRing().compiledMark, -1);
    EXPECT_GT(w->messagePane()->errorCount(), 0);
    EXPECT_EQ(w->files().code->compiledModule, nullptr);
}

TEST_F(compileMake, WarningsShowABoxUnlessIgnored) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"PRINT x", "x = 1"});
    expectBox("Compilation Warnings   ");
    EXPECT_EQ(w->compile(), -1);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Compilation Warnings   "});
    EXPECT_NE(pane(*w).find("Main - Warning (line 1): It looks like 'x' is used before it is defined"),
              std::string::npos) << pane(*w);

    script.clear();
    // With warnings ignored the box gives way to a single exclamation beep, and a usable module is
    // still produced.
    ignoreWarnings = true;
    auto v = newProgram(2);
    setProgram(v->programEditor(), {"PRINT x", "x = 1"});
    EXPECT_EQ(v->compile(), 0);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(beepLog(), std::vector<int>{int(mbIconExclamation)});
    EXPECT_NE(v->files().code->compiledModule, nullptr);
}

TEST_F(compileMake, CompileAndMakeAreRefusedWhileARunIsOn) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"x = 1"});
    auto* run = static_cast<cProgramRun*>(w->runControl());
    // The pause is set by hand; nothing has been compiled or started, so the refusal can come only
    // from the state of the run control.
    run->isPaused = true;
    expectBox("You must stop the Program before you Compile");
    expectBox("You must stop the Program before you Make");
    command(*w, cmdCompile);
    command(*w, cmdMake);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"You must stop the Program before you Compile",
                                                 "You must stop the Program before you Make"}));
    // Still null because both commands were refused before any code object was made.
    EXPECT_EQ(w->files().code, nullptr);
}

TEST_F(compileMake, MakeCompilesOnlyWhatChangedAndAsksOnceAboutWarnings) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"PRINT x", "x = 1"});
    expectBox("Compilation Warnings. Ignore?   ", idYes);
    // make() returns 1 on success and 0 when it stops. Unlike Compile's box, this one is a
    // question, and Yes lets the Make go on to link.
    EXPECT_EQ(w->make(), 1);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Compilation Warnings. Ignore?   "});
    // Kept to compare after the second Make: the same pointer there, with no box shown, means the
    // unchanged text was not compiled again.
    cExModule* first = w->files().code->compiledModule;
    EXPECT_FALSE(w->needsRelink);

    script.clear();
    EXPECT_EQ(w->make(), 1);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(w->files().code->compiledModule, first);

    // No to the question stops the Make.
    setProgram(w->programEditor(), {"PRINT y", "y = 1"});
    // setProgram put the mark back to -1, so this Make compiles and asks again; the earlier Yes
    // does not carry over to the new text.
    expectBox("Compilation Warnings. Ignore?   ", idNo);
    EXPECT_EQ(w->make(), 0);
}

TEST_F(compileMake, AFailedLinkIsLinkedAgainByTheNextMake) {
    auto w = newProgram();
    // The program compiles, since the library is only declared in it; the missing file is noticed
    // when the link tries to open it.
    setProgram(w->programEditor(), {"DLL \"/nonexistent/libnope.so\"", "DFUNC DOUBLE nope(DOUBLE d)", "PRINT 1"});
    expectBox("Link Errors   ");
    EXPECT_EQ(w->make(), 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Link Errors   "});
    // The text is unchanged and already compiled, so this flag is what tells the next Make that
    // the link still has to be repeated.
    EXPECT_TRUE(w->linkStale);
    EXPECT_NE(pane(*w).find("Cannot open DLL: \"/nonexistent/libnope.so\""), std::string::npos) << pane(*w);

    script.clear();
    expectBox("Link Errors   ");
    EXPECT_EQ(w->make(), 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Link Errors   "});
}

}  // namespace

namespace {

TEST_F(compileMake, NextAndPreviousErrorWalkTheMessagesAndTheirLines) {
    auto w = newProgram();
    cEditor* e = w->programEditor();
    setProgram(e, {"PRINT x", "z = 3", "PRINT y", "x = 1", "y = 2"});
    expectBox("Compilation Warnings   ");
    command(*w, cmdCompile);
    ASSERT_GE(w->messagePane()->total(), 2);
    const int32_t first = w->messagePane()->selectedLine();
    command(*w, cmdNextError);
    EXPECT_EQ(w->messagePane()->selectedLine(), first + 1);
    EXPECT_EQ(e->caretLine(), w->messagePane()->currentSourceLine());
    const int32_t secondLine = e->caretLine();
    command(*w, cmdPreviousError);
    EXPECT_EQ(w->messagePane()->selectedLine(), first);
    EXPECT_EQ(e->caretLine(), w->messagePane()->currentSourceLine());
    // Guards against a caret that never moved: both line checks above could otherwise hold with
    // the two messages on one line.
    EXPECT_NE(e->caretLine(), secondLine);
    // Nothing to walk in an empty pane.
    w->messagePane()->clearMessages();
    e->setCaret(0, 0);
    command(*w, cmdNextError);
    EXPECT_EQ(e->caretLine(), 0);
}

TEST_F(compileMake, CreateExecutableMakesFirstAndIsRefusedWhilePausedLikeModuleChanges) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"x = 1", "PRINT x"});
    script.fileSave().answer(dir + "x.cex");
    // Nothing was compiled beforehand, so needsCompiling() turning false shows that the command
    // did the Make itself before writing the file.
    command(*w, cmdCreateExecutable);
    EXPECT_TRUE(std::filesystem::exists(dir + "x.cex"));
    EXPECT_FALSE(w->programEditor()->undoRing().needsCompiling());
    // Paused at the first line: a beep and no dialog.
    command(*w, cmdStepInto);
    // The step only advances while the driver idles, so a few turns are needed before the run can
    // be seen as paused.
    for (int i = 0; i < 5; ++i) t.driver().idle(1);
    ASSERT_TRUE(w->runControl()->paused());
    EXPECT_FALSE(w->files().moduleList->editable);  // no module changes while a run is on
    clearBeepLog();
    command(*w, cmdCreateLibrary);
    EXPECT_FALSE(beepLog().empty());
    EXPECT_FALSE(std::filesystem::exists(dir + "x.clb"));
    // Stopping a paused run raises a box; Yes is queued first so that the run ends and the module
    // list can be edited again.
    script.box().answer(idYes);
    command(*w, cmdStop);
    EXPECT_TRUE(w->files().moduleList->editable);
}

}  // namespace
