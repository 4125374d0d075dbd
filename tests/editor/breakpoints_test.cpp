// Breakpoints: the list's order and limits, resolution through the compiled code's line
// instructions, the run driver's lookup, lines that come and go, and the paint overlay.
#include "progEditorFixture.h"

#include <algorithm>

#include "compiler/cProc.h"
#include "compiler/messageSink.h"
#include "interp/cExModule.h"
#include "platform/test/recordingDisplay.h"

TEST(BreakList, TogglesInOrderGrowsByFiveAndStopsAtTheLimit) {
    cBreakList b;
    EXPECT_TRUE(b.toggle(7));
    EXPECT_TRUE(b.toggle(3));
    EXPECT_TRUE(b.toggle(5));
    EXPECT_EQ(b.lines(), (std::vector<int32_t>{3, 5, 7}));
    EXPECT_EQ(b.capacity(), 5);
    EXPECT_TRUE(b.toggle(5));
    EXPECT_EQ(b.lines(), (std::vector<int32_t>{3, 7}));
    EXPECT_EQ(b.lowerBound(4), 1);
    EXPECT_EQ(b.lowerBound(8), 2);
    b.lineInserted(3);
    EXPECT_EQ(b.lines(), (std::vector<int32_t>{4, 8}));
    b.lineDeleted(4);
    EXPECT_EQ(b.lines(), (std::vector<int32_t>{7}));
    for (int32_t i = 0; i < cBreakList::maxCount + 10; ++i) b.toggle(100 + i);
    EXPECT_LE(b.capacity(), cBreakList::maxCount);
    EXPECT_FALSE(b.toggle(1));

    // A -1 before a resolved entry hides nothing; no resolved entry: nothing found.
    cBreakList r;
    r.toggle(2), r.toggle(4), r.toggle(9);
    r.setResolved({-1, 6, -1});
    EXPECT_EQ(r.find(6), 1);
    EXPECT_EQ(r.find(2), 3);
    r.setResolved({-1, -1, -1});
    EXPECT_FALSE(r.hasResolved());
    EXPECT_EQ(r.find(6), 3);
}

struct breakFixture : progFixture {
    cProc holder;
    cMessageLog log;
    void compile() {
        ed->setCompiledCode(&holder);
        holder.compile(ed.get(), &log, nullptr, nullptr);
        ASSERT_TRUE(holder.compiledModule && !holder.hasErrors)
            << (log.entries().empty() ? "" : log.entries()[0].text.str());
        ed->undoRing().compiledMark = ed->undoRing().current;
        ASSERT_TRUE(ed->resolveBreakpoints());
    }
    void toggleAt(int32_t line) {
        ed->setCaret(line, 0);
        ASSERT_TRUE(ed->toggleBreakpoint());
    }
};

TEST_F(breakFixture, BreakpointsResolveToTheNextLineWithCode) {
    setText("x = 1\n"
            "FUNCTION f(a)\n"
            "+{b = a\n"
            "+}RETURN b\n"
            "y = 2\n"
            "` a comment `\n"
            "z = f(y)\n"
            "`` after every statement");
    toggleAt(5);  // the comment between the statements on lines 4 and 6
    toggleAt(7);  // after the last statement
    toggleAt(2);
    compile();
    EXPECT_EQ(ed->breakpoints().resolved(), (std::vector<int32_t>{2, 6, -1}));
    EXPECT_EQ(ed->breakpoints().find(6), 1);
    EXPECT_EQ(ed->breakpoints().find(2), 0);
    EXPECT_EQ(ed->breakpoints().find(7), 3);
    // The run driver and inspection find the function of a line.
    EXPECT_EQ(ed->functionAtLine(2), holder.compiledModule->functions[1]);
    EXPECT_EQ(ed->functionAtLine(6), holder.compiledModule->mainFunction());

    // Toggling while the text is as compiled resolves again at once.
    toggleAt(4);
    EXPECT_EQ(ed->breakpoints().resolved(), (std::vector<int32_t>{2, 4, 6, -1}));
    ed->clearBreakpoints();
    EXPECT_EQ(ed->breakpoints().count(), 0);
    EXPECT_FALSE(ed->breakpoints().hasResolved());
}

TEST_F(breakFixture, BreakpointsFollowTheirLinesAndPaintAsBands) {
    setText("a\nb\nc\nd");
    toggleAt(2);
    errors.insert(0, 2, 0, 1001, nullptr);  // a message about line 2 of this text
    ed->insertLineAsIs(0, "new", 3);
    EXPECT_EQ(ed->breakpoints().lines(), (std::vector<int32_t>{3}));
    EXPECT_EQ(errors.at(0).sourceLine, 3);
    ed->deleteLineAsIs(3);
    EXPECT_EQ(ed->breakpoints().count(), 0);
    EXPECT_EQ(errors.at(0).sourceLine, -4);

    // Breakpoint, error line, execution point (plain and emphasised) and frame line.
    setText("a\nb\nc\nd");
    toggleAt(0);
    ed->setErrorLine(1);
    ed->setExecLine(2, 0);
    ed->setFrameLine(3, 0);
    RecordingDisplay rec;
    rec.keepOnly("pushBrush patBlt pushPen moveTo lineTo");
    for (int32_t line = 0; line < 4; ++line) {
        zPoint pos{ed->leftMargin(), ed->topMargin() + line * 20};
        ed->paintLine(rec, line, 0, 10, pos);
    }
    ed->showExecLine();
    zPoint pos{ed->leftMargin(), 100};
    ed->paintLine(rec, 2, 0, 10, pos);
    std::string all;
    for (const std::string& l : rec.log()) all += l + "\n";
    const auto has = [&](const std::string& part) { return all.find(part) != std::string::npos; };
    // XOR bands: the breakpoint's (128, 0, 128), the error line's (128, 0, 0).
    EXPECT_TRUE(has("pushBrush brush solid #800080\npatBlt")) << all;
    EXPECT_TRUE(has("pushBrush brush solid #800000\npatBlt")) << all;
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 2 + 2 + 3 + 3 + 3) << all;
    // Rules: green execution point, dotted green frame line, red emphasised execution point.
    EXPECT_TRUE(has("pushPen pen 0 1 #008000\nmoveTo")) << all;
    EXPECT_TRUE(has("pushPen pen 2 1 #008000\nmoveTo")) << all;
    EXPECT_TRUE(has("pushPen pen 0 1 #FF0000\nmoveTo")) << all;
}

TEST_F(breakFixture, F12InspectsTheNameUnderTheCaretInItsFunction) {
    setText("total = 1\n"
            "FUNCTION g()\n"
            "+{y = %total + 1\n"
            "+}RETURN y\n"
            "z = g()");
    compile();
    ed->setCaret(2, 8);
    host.log.clear();
    t.driver().key(*ed, vk::f12, 0);
    EXPECT_EQ(host.log, (std::vector<std::string>{"inspect f %total"}));
    // Inside the name too; a recompile asks once more.
    host.log.clear();
    host.recompiles = true;
    ed->inspectWord(2, 10);
    EXPECT_EQ(host.log, (std::vector<std::string>{"inspect f %total", "inspect f %total"}));
    host.log.clear();
    ed->inspectWord(4, 0);
    EXPECT_EQ(host.log, (std::vector<std::string>{"inspect f z"}));
}
