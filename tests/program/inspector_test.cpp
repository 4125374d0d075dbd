// The variable inspector on programs compiled and run in a real program window: shapes and
// values of every kind of variable, index rows, running dimension and step buttons driven
// through the dialog's controls, parameters that end with their call, watch mode during a run,
// Inspect (F12) with the recompile question, and nothing kept across a recompile.
#include <filesystem>
#include <string>
#include <vector>

#include "compiler/cProc.h"
#include "compiler/sourceNotation.h"
#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "interp/cVar.h"
#include "platform/clock.h"
#include "platform/core/zEvents.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zEditLine.h"
#include "platform/system.h"
#include "platform/test/zDialogScript.h"
#include "progfile/cModule.h"
#include "program/cDataPane.h"
#include "program/cInspDlg.h"
#include "program/cProgramRun.h"
#include "runFixture.h"
#include "shell/commandIds.h"
#include "values/cReal.h"

namespace {

struct inspector : runFixture {
    void SetUp() override {
        runFixture::SetUp();
        ignoreWarnings = true;
    }
    void runToEnd(cProgram& w) {
        command(w, cmdRun);
        for (int i = 0; i < 10000 && runOf(w).busy(); ++i) t.driver().idle(1);
        ASSERT_FALSE(runOf(w).busy());
    }
    static cExFunction* function(cProgram& w, const char* name) {
        cExModule* m = w.files().programModule.compiledModule();
        if (!m) return nullptr;
        if (!name) return m->mainFunction();
        for (int32_t i = 0; i < m->functionCount; ++i)
            if (m->functions[i] && m->functions[i]->name && std::string(m->functions[i]->name) == name)
                return m->functions[i];
        return nullptr;
    }
    static std::string text(cInspDlg& d, int32_t id) { return d.control(id)->text(); }
    // Kind, type, dim and length as the four texts show them.
    static std::string shape(cInspDlg& d) {
        return text(d, cInspDlg::idKind) + " " + text(d, cInspDlg::idType) + " " + text(d, cInspDlg::idDim) + " " +
               text(d, cInspDlg::idLength);
    }
    // Which index rows show: "e" an edit, "r" its radio, per row.
    static std::string rows(cInspDlg& d) {
        std::string out;
        for (int32_t i = 0; i < cInspDlg::maxRank; ++i) {
            if (!d.control(cInspDlg::idFirstIndex + i)->isVisible()) break;
            out += d.control(cInspDlg::idFirstRadio + i)->isVisible() ? "er " : "e ";
        }
        return out;
    }
};

TEST_F(inspector, EveryKindOfVariableShowsItsShapeAndValues) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"s = 2.5", "v = 10, 20, 30, 40, 50", "m[3, 4, 5] : 1.5", "VECTOR u[3] : 2",
                                    "MATRIX q[2, 2] : 0", "c = 1.5 - 2i, 2i, 3 + 0i", "t = \"ab\", \"cd\"",
                                    "b = TRUE, FALSE", "n = 1e300 * 10"});
    runToEnd(*w);
    w->inspectVariable(function(*w, nullptr), "s");
    cInspDlg* d = w->inspector();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->text(), "Inspector: Program<1>");
    EXPECT_EQ(text(*d, cInspDlg::idWatched), "Main.Main");
    struct expected {
        const char* name;
        const char* shape;
        const char* rows;
        const char* values;
        bool headers[2];  // "Dim", "Index"
    };
    const expected cases[] = {
        {"s", "Scalar Real 0 1", "", "|2.5\n", {false, false}},
        {"v", "Array Real 1 5", "e ", "1|10\n2|20\n3|30\n4|40\n5|50\n", {false, true}},
        {"m", "Array Real 3 3x4x5", "er er er ", "1|1.5\n2|1.5\n3|1.5\n", {true, true}},
        {"u", "Vector Real 1 3", "e ", "1|2\n2|2\n3|2\n", {false, true}},
        {"q", "Matrix Real 2 2x2", "er er ", "1|0\n2|0\n", {true, true}},
        {"c", "Array Complex 1 3", "e ", "1|1.5 -2i\n2|2i\n3|3\n", {false, true}},
        {"t", "Array String 1 2", "e ", "1|ab\n2|cd\n", {false, true}},
        {"b", "Array Boolean 1 2", "e ", "1|True\n2|False\n", {false, true}},
        {"nothing", "? ? ? ?", "", "", {false, false}},
    };
    for (const expected& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(zOpenDialog(cInspDlg::templateId).set(cInspDlg::idName, c.name).ok());
        EXPECT_EQ(shape(*d), c.shape);
        EXPECT_EQ(rows(*d), c.rows);
        EXPECT_EQ(d->dataPane()->shownRows(), c.values);
        EXPECT_EQ(d->control(cInspDlg::idDimHeader)->isVisible(), c.headers[0]);
        EXPECT_EQ(d->control(cInspDlg::idIndexHeader)->isVisible(), c.headers[1]);
    }
    ASSERT_TRUE(zOpenDialog(cInspDlg::templateId).set(cInspDlg::idName, "m").ok());
    std::filesystem::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/program");
    saveWindowPicture(*d, std::string(CAVORIN_PICTURES_DIR) + "/program/inspector.png");
}

TEST_F(inspector, IndexEditsRadiosAndStepButtonsMoveTheColumn) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"v = 10, 20, 30, 40, 50", "m[2, 3] : 0", "m[2, 3] = 7"});
    runToEnd(*w);
    w->inspectVariable(function(*w, nullptr), "v");
    cInspDlg* d = w->inspector();
    ASSERT_NE(d, nullptr);
    // 6 is past the last index: a beep, the column stays, and leaving the edit shows 1 again.
    clearBeepLog();
    ASSERT_TRUE(zOpenDialog(cInspDlg::templateId).focus(cInspDlg::idFirstIndex).set(cInspDlg::idFirstIndex, "6").ok());
    EXPECT_FALSE(beepLog().empty());
    EXPECT_EQ(d->index(0), 1);
    ASSERT_TRUE(zOpenDialog(cInspDlg::templateId).focus(cInspDlg::idName).expectText(cInspDlg::idFirstIndex, "1").ok());
    ASSERT_TRUE(zOpenDialog(cInspDlg::templateId).set(cInspDlg::idFirstIndex, "4").ok());
    EXPECT_EQ(d->dataPane()->shownRows(), "4|40\n5|50\n");
    EXPECT_EQ(d->verticalScroller()->position(), 3);
    // Non-numbers beep and change nothing.
    clearBeepLog();
    ASSERT_TRUE(zOpenDialog(cInspDlg::templateId).set(cInspDlg::idFirstIndex, "x").ok());
    EXPECT_FALSE(beepLog().empty());
    EXPECT_EQ(d->index(0), 4);

    // The matrix: the column runs down dimension 1, then down dimension 2 after the radio.
    ASSERT_TRUE(zOpenDialog(cInspDlg::templateId).set(cInspDlg::idName, "m").ok());
    EXPECT_EQ(d->index(0), 1);  // a new shape starts every index at the base
    ASSERT_TRUE(zOpenDialog(cInspDlg::templateId).set(cInspDlg::idFirstIndex + 1, "3").ok());
    EXPECT_EQ(d->dataPane()->shownRows(), "1|0\n2|7\n");
    ASSERT_TRUE(zOpenDialog(cInspDlg::templateId).check(cInspDlg::idFirstRadio + 1, 1).ok());
    EXPECT_EQ(d->runningRadio(), cInspDlg::idFirstRadio + 1);
    EXPECT_EQ(d->dataPane()->shownRows(), "3|0\n");
    EXPECT_EQ(d->index(1), 3);  // indices kept; the bar at the running dimension's index
    EXPECT_EQ(d->verticalScroller()->position(), 2);
    ASSERT_TRUE(zOpenDialog(cInspDlg::templateId).set(cInspDlg::idFirstIndex, "2").ok());
    EXPECT_EQ(d->dataPane()->shownRows(), "3|7\n");

    // The vertical bar moves the index edit; the step buttons stop at the bounds with a beep.
    ASSERT_TRUE(zOpenDialog(cInspDlg::templateId).set(cInspDlg::idName, "v").ok());
    d->verticalScroller()->scroll(sbLineDown);
    EXPECT_EQ(text(*d, cInspDlg::idFirstIndex), "2");
    EXPECT_EQ(d->dataPane()->shownRows(), "2|20\n3|30\n4|40\n5|50\n");
    clearBeepLog();
    for (int i = 0; i < 3; ++i) d->upButton(0)->step();
    EXPECT_EQ(text(*d, cInspDlg::idFirstIndex), "5");
    EXPECT_TRUE(beepLog().empty());
    d->upButton(0)->step();
    EXPECT_EQ(beepLog().size(), 1u);
    EXPECT_EQ(d->index(0), 5);
    d->downButton(0)->step();
    EXPECT_EQ(d->dataPane()->shownRows(), "4|40\n5|50\n");
}

TEST_F(inspector, ColumnPiecesFormatScrollAndStep) {
    // The integer test.
    struct integerCase {
        const char* text;
        bool ok;
        int skipped;
    };
    for (const integerCase& c : {integerCase{"12", true, 0}, {"  -3", true, 2}, {"+7", true, 0}, {"", false, 0},
                                 {"-", false, 0}, {"1x", false, 0}, {"\xB2", false, 0}, {"  ", false, 2}}) {
        SCOPED_TRACE(c.text);
        const char* p = c.text;
        clearBeepLog();
        EXPECT_EQ(isIntegerText(p), c.ok);
        EXPECT_EQ(p - c.text, c.skipped);
        EXPECT_EQ(beepLog().empty(), c.ok);
    }
    // Complex, Boolean and string cells.
    int32_t status = 0;
    cVar c(varComputed, 7, 1, std::vector<uint32_t>{3}.data(), &status);
    ASSERT_EQ(status, 0);
    const double re[3] = {0, 3, 1.5}, im[3] = {2, 0, -2};
    for (uint32_t i = 0; i < 3; ++i) {
        c.data->setRealAt(i, &re[i]);
        c.data->setImagAt(i, &im[i]);
    }
    bool shiftable = false;
    EXPECT_EQ(inspectorCellText(*c.data, 7, false, 0, shiftable), "2i");
    EXPECT_EQ(inspectorCellText(*c.data, 7, false, 1, shiftable), "3");
    EXPECT_EQ(inspectorCellText(*c.data, 7, false, 2, shiftable), "1.5 -2i");
    EXPECT_TRUE(shiftable);
    cVar b(varComputed, 3, 0, nullptr, &status);
    const uint8_t yes = 1;
    b.data->setBool(&yes);
    EXPECT_EQ(inspectorCellText(*b.data, 3, true, 0, shiftable), "True");
    EXPECT_FALSE(shiftable);
}

TEST_F(inspector, WideSpansScrollInStepsAndTextsShiftSideways) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"v[200000] : 123", "t = \"abc\", \"abcdef\"", "b = TRUE, FALSE"});
    runToEnd(*w);
    w->inspectVariable(function(*w, nullptr), "v");
    cInspDlg* d = w->inspector();
    ASSERT_NE(d, nullptr);
    // 199,999 indices past the first: more than three and at most four times 65535.
    EXPECT_EQ(d->verticalScroller()->scale(), 4);
    d->verticalScroller()->scroll(sbLineDown);
    EXPECT_EQ(text(*d, cInspDlg::idFirstIndex), "5");
    EXPECT_EQ(d->index(0), 5);
    ASSERT_TRUE(zOpenDialog(cInspDlg::templateId).set(cInspDlg::idName, "t").ok());
    d->scrolledSideways(3);
    EXPECT_EQ(d->dataPane()->shownRows(), "1|\n2|def\n");
    ASSERT_TRUE(zOpenDialog(cInspDlg::templateId).set(cInspDlg::idName, "b").ok());
    d->scrolledSideways(3);
    EXPECT_EQ(d->dataPane()->shownRows(), "1|True\n2|False\n");
}

TEST_F(inspector, AParameterShowsOnlyWhileItsCallRuns) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"FUNCTION f(x)", "+{y = x + 1", "+}RETURN y", "g = 5", "a = 1", "b = f(a)",
                                    "c = b"});
    cProgramRun& run = runOf(*w);
    // Step Into down to the first line inside f.
    for (int i = 0; i < 5; ++i) {
        command(*w, cmdStepInto);
        t.driver().idle(5);
    }
    ASSERT_TRUE(run.paused());
    ASSERT_NE(run.executor()->currentFrame, nullptr);
    ASSERT_STREQ(run.executor()->currentFrame->name, "f");
    ASSERT_EQ(function(*w, "f"), run.executor()->currentFrame);
    w->inspectVariable(function(*w, "f"), "x");
    cInspDlg* d = w->inspector();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(text(*d, cInspDlg::idWatched), "Main.f");
    EXPECT_EQ(text(*d, cInspDlg::idExecution), "Main.f");
    EXPECT_EQ(shape(*d), "Scalar Real 0 1");
    EXPECT_EQ(d->dataPane()->shownRows(), "|1\n");
    // A global of the module's main function, from inside f.
    ASSERT_TRUE(zOpenDialog(cInspDlg::templateId).set(cInspDlg::idName, "%g").ok());
    EXPECT_EQ(d->dataPane()->shownRows(), "|5\n");
    ASSERT_TRUE(zOpenDialog(cInspDlg::templateId).set(cInspDlg::idName, "x").ok());
    // Out of f: the parameter goes.
    for (int i = 0; i < 3 && run.executor()->currentFrame && run.executor()->currentFrame->name; ++i) {
        command(*w, cmdStepOver);
        t.driver().idle(5);
    }
    ASSERT_TRUE(run.paused());
    EXPECT_EQ(run.executor()->currentFrame->caller, nullptr);
    EXPECT_EQ(d->variable(), nullptr);
    EXPECT_EQ(shape(*d), "? ? ? ?");
    EXPECT_EQ(text(*d, cInspDlg::idExecution), "Main.Main");
    script.box().answer(idYes);
    command(*w, cmdStop);
    t.driver().idle(5);
}

// Run (not stepping) to a breakpoint inside a function, then Inspect (F12) with the caret just
// behind a local's name, on the blank that follows it: the name is the word, not the word and the
// blank (which no variable has, and the inspector showed "?").
TEST_F(inspector, InspectJustBehindALocalsNameShowsItsValueAtABreakpoint) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"FUNCTION f(x)", "+{y = x * 2", "+}RETURN y", "PRINTLN f(4)"});
    cEditor* e = w->programEditor();
    e->setCaret(2, 0);
    ASSERT_TRUE(e->toggleBreakpoint());
    command(*w, cmdRun);
    t.driver().idle(10);
    cProgramRun& run = runOf(*w);
    ASSERT_TRUE(run.paused());
    ASSERT_EQ(e->execLine(), 2);
    e->setCaret(1, e->prefixLength(1) + 1);
    command(*w, cmdInspect);
    cInspDlg* d = w->inspector();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name().str(), "y");
    EXPECT_EQ(text(*d, cInspDlg::idExecution), "Main.f");
    EXPECT_EQ(shape(*d), "Scalar Real 0 1");
    EXPECT_EQ(d->dataPane()->shownRows(), "|8\n");
    script.box().answer(idYes);
    command(*w, cmdStop);
    t.driver().idle(5);
}

TEST_F(inspector, WatchModeRefreshesOnlyWhatChanged) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"k = 7", "s = 0", "FOR i = 1 TO 40 s += 1", "PRINT s"});
    command(*w, cmdCompile);
    w->inspectVariable(function(*w, nullptr), "k");
    cInspDlg* d = w->inspector();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->watching());
    EXPECT_FALSE(d->onIdleList());
    command(*w, cmdRun);
    t.driver().idle(3);
    ASSERT_TRUE(runOf(*w).running);
    EXPECT_TRUE(d->onIdleList());
    // k was set once; the loop runs line by line and k is not drawn again.
    t.driver().idle(3);
    const int32_t before = d->dataRepaints();
    t.driver().idle(20);
    EXPECT_EQ(d->dataRepaints(), before);
    // s changes at every turn of the loop.
    ASSERT_TRUE(zOpenDialog(cInspDlg::templateId).set(cInspDlg::idName, "s").ok());
    const int32_t watched = d->dataRepaints();
    t.driver().idle(10);
    EXPECT_GT(d->dataRepaints(), watched + 3);
    for (int i = 0; i < 2000 && runOf(*w).busy(); ++i) t.driver().idle(1);
    EXPECT_FALSE(runOf(*w).busy());
    EXPECT_FALSE(d->onIdleList());
    EXPECT_EQ(d->dataPane()->shownRows(), "|40\n");
    // Closing the dialog makes the window forget it.
    ASSERT_TRUE(zOpenDialog(cInspDlg::templateId).click(idCancel).ok());
    EXPECT_EQ(w->inspector(), nullptr);
}

TEST_F(inspector, InspectAsksOnceBeforeRecompilingAndForgetsOldCode) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"v = 1, 2, 3", "PRINT v"});
    runToEnd(*w);
    // F12 on "v" in line 2.
    w->programEditor()->setCaret(1, 6);
    command(*w, cmdInspect);
    cInspDlg* d = w->inspector();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(std::string(d->name().c_str()), "v");
    EXPECT_EQ(shape(*d), "Array Real 1 3");

    // The text changes: Inspect asks once; No is remembered until a compile succeeds.
    w->programEditor()->setCaret(0, 0);
    w->programEditor()->typeChar(' ');
    w->programEditor()->setCaret(1, 6);
    script.box().textContains("Module has been modified and needs recompilation.").captionIs("Inspector").answer(idNo);
    command(*w, cmdInspect);
    EXPECT_TRUE(w->inspectDeclined);
    command(*w, cmdInspect);
    EXPECT_EQ(script.pendingBoxes(), 0u);

    // A compile replaces the code the inspector looked into: it lets go and finds v again after
    // the next run.
    command(*w, cmdCompile);
    EXPECT_FALSE(w->inspectDeclined);
    EXPECT_EQ(d->variable(), nullptr);
    EXPECT_EQ(shape(*d), "? ? ? ?");
    runToEnd(*w);
    d->update();
    EXPECT_EQ(shape(*d), "Array Real 1 3");
    EXPECT_EQ(d->dataPane()->shownRows(), "1|1\n2|2\n3|3\n");
}

}  // namespace
