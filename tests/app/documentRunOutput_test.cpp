// A program run's output in the Draft beside the person's own edits of it, through the desktop
// program: output is no edit, so Undo and Redo of the edits around it leave it in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documentFixture.h"
#include "editor/programText.h"
#include "program/cProgramRun.h"
#include "screenCheck.h"

namespace {

struct documentRunOutput : documentFixture {
    void runProgram() {
        command(8403);
        auto& control = *static_cast<cProgramRun*>(p->runControl());
        for (int32_t i = 0; i < 20000 && control.busy(); ++i) t->driver().idle(1);
        settle();
    }
    void showDraft() {
        command(9515);
        draft()->setFocus();
        settle();
    }
    static std::string joined(cDocument* d) {
        std::string s;
        for (const std::string& p : mainText(d)) s += "[" + p + "]";
        return s;
    }
};

// Output comes faster than a screen shows it: the Draft paints it on the screen's frames, not
// once or twice a line, and moves none of its pixels for the lines that scroll in; once the
// run has ended it shows what a fresh paint of its layout does.
TEST_F(documentRunOutput, OutputPaintsOnFramesAndMovesNoPixels) {
    open();
    setProgramText(p->programEditor(), {"FOR i = 1 TO 400 PRINTLN \"line \", i"});
    showDraft();
    cDocument* d = draft();
    paintRecorder paints(*d);
    runProgram();
    ASSERT_EQ(mainText(d).size(), 401u);
    EXPECT_EQ(mainText(d)[399], "line  400 ");
    EXPECT_EQ(paints.moves, 0);
    EXPECT_LT(paints.paints, 40);
    EXPECT_TRUE(showsFreshPaint(*d, "afterOutput"));
    // Typed after the run, as before: the pane paints the line at once.
    paints.clear();
    typeSettled(d, "x");
    EXPECT_GT(paints.paints, 0);
    EXPECT_TRUE(showsFreshPaint(*d, "typedAfterOutput"));
}

// Output is not recorded: once it is in the Draft, the steps recorded before no longer match
// the text. Undo of the Enter that made the paragraph the output went into took the output
// with it; a person's Undo never removes what the program printed.
TEST_F(documentRunOutput, UndoAfterARunNeverTakesTheOutputAway) {
    open();
    setProgramText(p->programEditor(), {"n = 7", "PRINTLN \"ran \", n"});
    showDraft();
    cDocument* d = draft();
    typeSettled(d, "word");
    press(d, vk::ret);
    typeSettled(d, "a");
    runProgram();
    showDraft();
    ASSERT_EQ(joined(d), "[word][aran  7 ][]");
    for (int32_t i = 0; i < 10; ++i) press(d, 'Z', zCtrl);
    EXPECT_NE(joined(d).find("ran  7 "), std::string::npos) << joined(d);
    // The edits before the run stay unsaved.
    EXPECT_TRUE(d->isModified());
    // Typed after the run: Undo takes that back, and the output stays.
    typeSettled(d, "more");
    const std::string typed = joined(d);
    press(d, 'Z', zCtrl);
    EXPECT_EQ(joined(d), "[word][aran  7 ][]");
    press(d, 'Z', zCtrl | zShift);
    EXPECT_EQ(joined(d), typed);
}

// A run into a Draft nobody edited leaves it unmodified: Close asks nothing about the Draft.
TEST_F(documentRunOutput, OutputLeavesAnUneditedDraftUnmodified) {
    open();
    setProgramText(p->programEditor(), {"PRINTLN \"one\""});
    runProgram();
    showDraft();
    EXPECT_EQ(joined(draft()), "[one ][]");
    EXPECT_FALSE(draft()->isModified());
}

// A run that printed lines and then read past a vector's end: once the error's box is answered
// the Draft shows its page and its text, as a fresh paint of it does (it stood blank, white
// without its page's frame, until something repainted it).
TEST_F(documentRunOutput, TheDraftShowsItsOutputAfterARunTimeErrorsBox) {
    open();
    setProgramText(p->programEditor(), {"FOR i = 1 TO 30 PRINTLN \"line \", i", "VECTOR v = 1, 2, 3", "PRINTLN v[5]"});
    // The Report in front, as after a program's opening: the run brings the Draft forward.
    command(cmdReportTab);
    report()->setFocus();
    settle();
    // The box stays a while, as a person reads it: the idle work goes on under it.
    t->script().box().textContains("Error at line").roundsInside(20).answer(idOk);
    runProgram();
    EXPECT_EQ(t->script().boxes().size(), 1u);
    ASSERT_GT(mainText(draft()).size(), 25u);
    EXPECT_TRUE(showsFreshPaint(*draft(), "draftAfterRunError"));
}

}  // namespace
