// A running program's output into the Draft: print text as paragraphs, the overflow fallback,
// begin and end of output, graph and table statements, and programs compiled and run with a
// real Draft pane as their document.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "testBox.h"
#include "docTestPane.h"
#include "draftRun.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/test/imageDisplay.h"
#include "platform/zBitmap.h"
#include "doceditor/programViewers.h"
#include "objects/cObject.h"
#include "player/playerRun.h"
#include "support/runHarness.h"

namespace {

using paras = std::vector<std::string>;

// Drives a Draft pane the way a running program does: output is begun, text or viewers are
// appended, the layout is settled and output is ended, after which the paragraphs, the caret, the
// undo state and the failure flag are read back. The first tests call the pane directly. Those
// with graphs or tables swap in fake viewer makers, and the program tests run source text through
// a runDriver that has the pane as its document. A message box expected on failure is scripted
// before the call that raises it.
struct programOutput : docPaneTest {};

TEST_F(programOutput, PrintTextBecomesParagraphsWithoutUndoRecords) {
    struct row {
        const char* text;
        paras expected;
        int32_t caretPara, caretOffset;
    };
    // The tab is stored as six bytes: the code, four blanks and a closing zero. The length is
    // passed because a plain C string would stop at that zero. With one letter on each side the
    // caret ends at 1 + 6 + 1 = 8.
    const std::string tabCode("\x09    \0", 6);
    const row rows[] = {
        {"x=1\n", {"x=1", ""}, 1, 0},
        {"y", {"y"}, 0, 1},
        {"a\nb", {"a", "b"}, 1, 1},
        // The page break of PRINTPG opens the next paragraph.
        {"t\n\f", {"t", "\f"}, 1, 1},
        {"r1\rr2\r", {"r1\rr2\r"}, 0, 6},
        {"a\tb", {"a" + tabCode + "b"}, 0, 8},
        // No stray code reaches the text: other control bytes are blanks.
        {"a\x01\x15\x1b" "b", {"a   b"}, 0, 5},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        auto d = make();
        d->beginProgramOutput();
        d->appendProgramText(r.text, std::strlen(r.text));
        EXPECT_EQ(d->mainText(), r.expected);
        EXPECT_EQ(d->caretInMain(), r.caretPara);
        EXPECT_EQ(d->caret().offset, r.caretOffset);
        EXPECT_EQ(d->doc().canUndo(), 0);
        EXPECT_EQ(d->doc().outputFailed(), 0);
        // Every append leaves a layout request of kind 4, which is read here before settle runs
        // the layout.
        EXPECT_EQ(d->doc().request().kind, 4);
        d->settle();
        d->endProgramOutput();
        // Checked again after the end, since switching recording back on must not turn the printed
        // text into an undo step.
        EXPECT_EQ(d->doc().canUndo(), 0);
    }
}

TEST_F(programOutput, AskingWhetherTheDraftIsBusyRaisesTheRefreshingFlag) {
    auto d = make();
    cRunDocument& run = *d;
    ASSERT_EQ(d->refreshingObjects(), 0);
    EXPECT_FALSE(run.isBusy());
    // The question has a side effect: the flag goes from 0 to 1 although the answer was no.
    EXPECT_EQ(d->refreshingObjects(), 1);
    d->queueDocCommand(docCmdRefreshToolBar, 0, 0);
    EXPECT_TRUE(run.isBusy());
}

TEST_F(programOutput, OutputAppendsAtTheEndAndEndingRestoresTheCaret) {
    auto d = make();
    d->beginProgramOutput();
    d->appendProgramText("one\n", 4);
    d->settle();
    d->endProgramOutput();
    // The caret goes inside "one", so output that wrongly started at the caret would split that
    // word.
    d->placeCaret(d->doc().pages().at(0).firstPara, 1);
    // Output starts at the end of the text whatever the caret was.
    d->beginProgramOutput();
    d->beginProgramOutput();  // a second begin changes nothing
    d->appendProgramText("two\n", 4);
    d->settle();
    EXPECT_EQ(d->mainText(), (paras{"one", "two", ""}));
    d->endProgramOutput();
    d->endProgramOutput();
    // The caret returns to paragraph 1, offset 0, which was the end of the text when this output
    // began. That is neither the place set by placeCaret nor paragraph 2, where the printing
    // stopped.
    EXPECT_EQ(d->caretInMain(), 1);
    EXPECT_EQ(d->caret().offset, 0);
    // Recording is back on exactly once: a typed byte is undoable.
    EXPECT_TRUE(d->doc().opManager().isRecording());
    // One suspend has to be enough to stop recording, so the doubled begin and end may leave no
    // surplus resume behind. The resume below pairs it again.
    d->doc().opManager().suspendRecording();
    EXPECT_FALSE(d->doc().opManager().isRecording());
    d->doc().opManager().resumeRecording();
}

TEST_F(programOutput, TextTheParagraphCannotTakeBecomesItsOwnLaidOutParagraph) {
    auto d = make();
    d->beginProgramOutput();
    d->appendProgramText("head", 4);
    // 32665 bytes fit into a paragraph of their own but not behind the four of "head", so the
    // append has to open a new paragraph instead of failing.
    const std::string big(32667 - 2, 'z');
    d->appendProgramText((big + "\n").c_str(), big.size() + 1);
    EXPECT_EQ(d->doc().outputFailed(), 0);
    EXPECT_TRUE(t.script().boxes().empty());
    const paras text = d->mainText();
    ASSERT_EQ(text.size(), 3u);
    EXPECT_EQ(text[0], "head");
    EXPECT_EQ(text[1], big);
    EXPECT_EQ(text[2], "");
    // The caret stands in a real paragraph of the main text, which the layout reaches.
    EXPECT_EQ(d->caretInMain(), 2);
    d->settle();
    const cParaSpec* spec = d->doc().paraSpec(d->caret().paragraph);
    ASSERT_NE(spec, nullptr);
    EXPECT_NE(spec->lines, nullptr);
    // Printing goes on in the empty paragraph that the line feed opened, which shows that the
    // fallback left the caret usable.
    d->appendProgramText("more", 4);
    EXPECT_EQ(d->paragraph(2), "more");
    // Text longer than any paragraph is dropped and flagged.
    const std::string huge(40000, 'h');
    d->appendProgramText(huge.c_str(), huge.size());
    EXPECT_EQ(d->doc().outputFailed(), 1);
    EXPECT_TRUE(t.script().boxes().empty());
    d->endProgramOutput();
}

// A viewer kind for the statements: a box of the given trace or column count.
class fakeViewer : public cTestBox {
public:
    void typeName(cString& name) override { name.append("Fake"); }
};
// Counts the maker's calls, so a test can tell a maker that was not called from one whose viewer
// was not inserted.
int fakeGraphs = 0;
cObject* fakeGraph(cDocInfo* owner, cVar* const*, cVar* const*, cVar* const*, cVar* const*, int32_t) {
    ++fakeGraphs;
    (void)owner;
    return new fakeViewer;
}
// Stands for a maker that fails: the null result makes the table statement report an error.
cObject* noTable(cDocInfo*, cVar* const*, cVar* const*, int32_t) { return nullptr; }

// Installs a set of makers for one scope. The old set is saved in the initializer list, before the
// body replaces it, and the destructor puts it back even when a failed ASSERT leaves the test
// early.
struct viewerMakers {
    explicit viewerMakers(const cProgramViewerMakers& m) : kept(programViewerMakers()) { setProgramViewerMakers(m); }
    ~viewerMakers() { setProgramViewerMakers(kept); }
    cProgramViewerMakers kept;
};

TEST_F(programOutput, GraphAndTableStatementsInsertAnchorsOrFail) {
    viewerMakers m({fakeGraph, noTable});
    // The counter is shared by all tests of the program, so it is reset before calls are counted.
    fakeGraphs = 0;
    auto d = make();
    d->beginProgramOutput();
    d->appendProgramText("ab", 2);
    d->markCaretAt(d->caret().paragraph, 1);
    cVar* none[1] = {};
    d->insertGraphFromProgram(none, none, none, none, 1);
    // The anchor is four bytes, 0x15, two blanks and a zero, hence the explicit length of 5 with
    // the "a". The paragraph is split behind the anchor, and the caret stands before the "b" that
    // followed it.
    EXPECT_EQ(d->mainText(), (paras{std::string("a\x15  \0", 5), "b"}));
    EXPECT_EQ(d->caretInMain(), 1);
    EXPECT_EQ(d->caret().offset, 0);
    EXPECT_EQ(d->doc().objects().count(), 1);
    EXPECT_EQ(d->doc().outputFailed(), 0);
    EXPECT_EQ(d->doc().canUndo(), 0);
    d->settle();

    // Zero traces: nothing at all.
    d->insertGraphFromProgram(none, none, none, none, 0);
    // The count is still 1: with zero traces the maker is not even called.
    EXPECT_EQ(fakeGraphs, 1);
    EXPECT_EQ(d->doc().outputFailed(), 0);

    t.script().box().textContains("Cannot insert Table").captionIs("Cavorin").answer(idOk);
    d->insertTableFromProgram(none, none, 1);
    EXPECT_EQ(d->doc().outputFailed(), 1);
    // The failed table leaves the two paragraphs as they were, with no anchor and no split.
    EXPECT_EQ(d->mainText().size(), 2u);
    d->endProgramOutput();
    EXPECT_TRUE(d->doc().opManager().isRecording());
}

TEST_F(programOutput, AFullObjectListFailsTheGraph) {
    viewerMakers m({fakeGraph, noTable});
    auto d = make();
    d->beginProgramOutput();
    while (d->doc().objects().count() < cObjectList::maximumEntries) d->doc().objects().add(nullptr);
    // The entries hold no object, so they are marked taken to leave no slot of the full list open
    // for the graph.
    for (int16_t i = 0; i < d->doc().objects().count(); ++i) d->doc().objects().setEntryBits(i, objectEntryTaken);
    t.script().box().textContains("Cannot insert Graph").captionIs("Cavorin").answer(idOk);
    cVar* none[1] = {};
    d->insertGraphFromProgram(none, none, none, none, 1);
    EXPECT_EQ(d->doc().outputFailed(), 1);
    EXPECT_EQ(d->mainText(), (paras{""}));
    d->endProgramOutput();
}

class checkedDraft : public queueDocument {
public:
    using queueDocument::queueDocument;
    int printsWhileBusy = 0;
    // The pending work is looked at before the append, because the append itself leaves a new
    // layout request. A count above zero means that the program printed before the previous output
    // was laid out.
    void appendProgramText(const char* text, size_t length) override {
        if (hasPendingWork()) ++printsWhileBusy;
        cDocument::appendProgramText(text, length);
    }
};

TEST_F(programOutput, AProgramRunIntoTheDraftLeavesItsParagraphs) {
    struct row {
        const char* program;
        paras expected;
    };
    // PRINT puts a blank after each item, so "x=", 1 reads "x= 1 ". Only a line feed opens another
    // paragraph, which is why the first program ends without an empty one. After PRINTPG the form
    // feed heads the next paragraph, and CLEAR removes what was printed before it.
    const row rows[] = {
        {"PRINTLN \"x=\", 1\nv = 1, 2, 3\nPRINTLN v\nPRINT \"end\"\n", {"x= 1 ", "1 2 3 ", "end "}},
        {"PRINTPG \"p\"\nPRINTLN \"q\"\n", {"p ", "\fq ", ""}},
        {"PRINTLN \"gone\"\nCLEAR\nPRINTLN \"kept\"\n", {"kept ", ""}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.program);
        // Built by hand because the pane must be a checkedDraft. It gets its size, its sections
        // and a first settle before the program starts.
        auto d = std::make_unique<checkedDraft>(frame.get(), nullptr, options, nullptr);
        d->move(0, 0, 600, 400);
        d->show();
        d->makeDraft();
        d->doc().createEmptySections();
        d->settle();
        runDriver driver{d.get()};
        EXPECT_EQ(driver.run(r.program), playerDone);
        EXPECT_EQ(d->mainText(), r.expected);
        EXPECT_EQ(d->printsWhileBusy, 0);
        EXPECT_GT(driver.waited, 0);  // a later print waited for the layout of the one before
        EXPECT_EQ(d->doc().outputFailed(), 0);
        EXPECT_EQ(d->doc().canUndo(), 0);
        EXPECT_EQ(d->doc().objects().count(), 0);
        // The kind-4 passes laid every new paragraph out.
        for (int32_t p = d->doc().pages().at(0).firstPara; p < d->doc().lineCount() - 1; ++p)
            EXPECT_NE(d->doc().paraSpec(p)->lines, nullptr) << p;
        if (&r == &rows[0]) {
            d->invalidateAll();
            zBitmap shot;
            ASSERT_TRUE(copySurface(*d, shot));
            std::filesystem::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/doceditor");
            EXPECT_TRUE(writePngFile(shot, std::string(CAVORIN_PICTURES_DIR) + "/doceditor/draft-program-output.png"));
        }
    }
}

TEST_F(programOutput, AGraphStatementOfARunSplitsTheParagraph) {
    viewerMakers m({fakeGraph, noTable});
    auto d = make();
    runDriver driver{d.get()};
    EXPECT_EQ(driver.run("x = 1, 2\ny = 3, 4\nPRINT \"a\"\nGRAPH y : x\nPRINTLN \"b\"\n"), playerDone);
    // The blank after "a" comes from PRINT, the next four bytes are the anchor, and "b " lands in
    // the paragraph that the split opened.
    EXPECT_EQ(d->mainText(), (paras{std::string("a \x15  \0", 6), "b ", ""}));
    EXPECT_EQ(d->doc().objects().count(), 1);
}

}  // namespace
