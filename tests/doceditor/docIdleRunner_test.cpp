// The deferred work of a document pane driven through the idle rounds of a real pane: typed
// characters in chunks, Backspace and Delete in step with them, the overtaking table, the
// read-only pane and its refreshing-objects flag, deregistration, commands that cannot be
// queued, and the command gate of the setters, dialogs, Undo and Redo.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "doceditor/cDocument.h"
#include "docdialogs/cFormatCharDlg.h"
#include "docdialogs/cFormatPageDlg.h"
#include "docdialogs/formatDialogTemplates.h"
#include "platform/core/zApp.h"
#include "platform/core/zEvents.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/heap.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/system.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/test/imageDisplay.h"
#include "platform/test/zTestApp.h"
#include "platform/zBitmap.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"

namespace {

// A document whose typing, keys and the other parts' operations record what reached them and
// in what state of the layout pass.
class runnerDocument : public cDocument {
public:
    using cDocument::cDocument;
    std::vector<std::string> calls;

    std::string when() const {
        return doc().passRunning() ? " during pass at " + std::to_string(doc().pass().currentParagraph) : "";
    }
    void note(const std::string& s) { calls.push_back(s + when()); }
    // The two branches of typing: at once, or waiting with the pending work.
    int32_t typeChar(int32_t code) override {
        const uint8_t c = uint8_t(code);
        if (hasPendingWork()) return queueTypedChar(code);
        return insertTextAtCaret(&c, 1);
    }
    int32_t insertTextAtCaret(const uint8_t* text, int32_t n) override {
        note("insert " + std::string(reinterpret_cast<const char*>(text), size_t(n)));
        return 1;
    }
    int32_t deleteChar(int32_t key) override {
        note("delete " + std::to_string(key));
        return 1;
    }
    int32_t handleNavKey(int32_t key, int32_t modifiers) override {
        note("nav " + std::to_string(key) + " " + std::to_string(modifiers));
        return 1;
    }
    void renumberAfterRemoval() override { note("renumber 25"); }
    void renumberAfterInsertion() override { note("renumber 26"); }
    void scheduleRenumberAfterRemoval() override { note("schedule removal walk"); }
    void applyStyle(int32_t s) override { note("style " + std::to_string(s)); }
    void applyAlignment(int32_t a) override { note("align " + std::to_string(a)); }
    void setShowSpecialChars(int32_t on) override { note("special " + std::to_string(on)); }
    void setWholePageView(int32_t on, int32_t log) override {
        note("whole " + std::to_string(on) + " " + std::to_string(log));
    }
    void setShowMargins(int32_t on, int32_t log) override {
        note("margins " + std::to_string(on) + " " + std::to_string(log));
    }
    void setBold(int32_t on, uint16_t& mask) override { mask |= 4; }
    void commitCharFormat(uint16_t mask) override { note("commit " + std::to_string(mask)); }
    void applyPageFormat(const cPageFormat& p) override {
        char text[120];
        std::snprintf(text, sizeof text, "page %.1f %.1f %.1f %d %d", p.paperWidth, p.paperHeight, p.headerDistance,
                      int(p.avoidWidows), int(p.headerFirst));
        note(text);
    }
    void applyParagraphFormat(const cParaAttr& r, uint16_t leave) override {
        note("paragraph " + std::to_string(int(r.align)) + " " + std::to_string(leave));
    }
    void applyCharacterFormat(const cCharFormatChoice& c) override { note("character " + std::to_string(c.mask)); }
    void applyStyleDefinitions(const cStyleTable&) override { note("styles"); }
};

struct docIdleRunner : ::testing::Test {
    zTestApp t;
    std::unique_ptr<zMDIAppFrame> frame;
    cDocumentOptions options;
    std::unique_ptr<runnerDocument> doc;
    int32_t mainFirst = 0;

    void SetUp() override {
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 500, 800, 200)});
        installedFontList().build({"Times New Roman"}, {});
        frame = std::make_unique<zMDIAppFrame>("Cavorin");
        frame->move(0, 0, 1000, 800);
        t.app().setMainFrame(frame.get());
        options.viewRuler = 0;
        doc = std::make_unique<runnerDocument>(frame.get(), nullptr, options, nullptr);
        doc->move(0, 0, 600, 400);
        doc->show();
        doc->setFocus();
        fill(300);
        clearBeepLog();
    }
    void TearDown() override {
        heapFailAfter(-1);
        doc.reset();
        t.app().setMainFrame(nullptr);
        frame.reset();
        zFontCatalogue::useInstalled();
    }

    // Six one-paragraph headers and footers and a main text of n paragraphs, all laid out.
    void fill(int32_t n) {
        cDocument& ed = *doc;
        const docSection order[] = {docSection::defaultHeader, docSection::firstHeader, docSection::evenHeader,
                                    docSection::defaultFooter, docSection::firstFooter, docSection::evenFooter};
        for (docSection s : order) {
            ed.doc().sections()[recordOrderOf(s)].area.firstPara = ed.doc().lineCount();
            ASSERT_TRUE(ed.doc().appendParagraph("", 0));
            ASSERT_TRUE(ed.doc().insertSectionEnd(ed.doc().lineCount()));
        }
        mainFirst = ed.doc().lineCount();
        for (int32_t i = 0; i < n; ++i) ASSERT_TRUE(ed.doc().appendParagraph("text", 4));
        ASSERT_TRUE(ed.doc().insertSectionEnd(ed.doc().lineCount()));
        ed.doc().setPageStart(0, mainFirst, 0);
        for (int32_t s = 0; s < sectionCount; ++s) {
            ed.doc().relayoutSection(s, -1);
            ed.doc().takeStartedPass();
            for (int guard = 0; ed.doc().passRunning() && guard < 100000; ++guard) ed.doc().paginateStep();
        }
        while (ed.runQueuedDocCommands()) {
        }
        ed.setIdleProcessing(0);
        ASSERT_FALSE(ed.busy());
        ASSERT_GE(ed.doc().pages().count(), 4);
    }
    // A pass over the main text that re-breaks everything (kind 9: no command overtakes it).
    void startFullPass() {
        doc->doc().request().clear();
        doc->doc().request().kind = 9;
        doc->doc().request().startParagraph = mainFirst;
        doc->doc().request().startY = doc->doc().shownTopMargin();
        doc->doc().startLayoutPass();
    }
    // A pass that re-places the main text in mode 1 and may not settle before its end, so that
    // commands are asked whether they may overtake it.
    void startConvergingPass() {
        doc->doc().request().clear();
        doc->doc().request().kind = 4;
        doc->doc().request().startParagraph = mainFirst;
        doc->doc().request().endParagraph = mainFirst;
        doc->doc().request().startY = doc->doc().shownTopMargin();
        doc->doc().startLayoutPass();
        doc->doc().pass().convergeFrom = doc->doc().lineCount();
    }
    // The queued command codes, the queue left as it was.
    std::vector<int32_t> queuedCodes() { return doc->commandQueue().codes(); }
    bool onIdleList() { return t.app().idle().contains<&cDocEditor::runIdle>(static_cast<cDocEditor*>(doc.get())); }
    int32_t drain() {
        int32_t rounds = 0;
        while (doc->idleProcessing() && rounds < 10000) {
            t.driver().idle();
            ++rounds;
        }
        return rounds;
    }
};

}  // namespace

TEST_F(docIdleRunner, TypedCharactersWaitInChunksOfEightWithOneCommandEach) {
    startFullPass();
    t.driver().type(*doc, "abc");
    EXPECT_EQ(queuedCodes(), (std::vector<int32_t>{docCmdTypedChunk}));
    EXPECT_EQ(doc->charQueue().firstCount(), 3);
    t.driver().type(*doc, "defghi");
    t.driver().key(*doc, vk::back);
    t.driver().key(*doc, vk::del);
    t.driver().type(*doc, "j");
    // "abcdefgh", "i", Backspace, Delete, "j": five chunks, five commands 19.
    EXPECT_EQ(queuedCodes(), std::vector<int32_t>(5, docCmdTypedChunk));
    EXPECT_TRUE(doc->calls.empty());
    EXPECT_TRUE(doc->doc().passRunning());

    drain();
    EXPECT_EQ(doc->calls,
              (std::vector<std::string>{"insert abcdefgh", "insert i", "delete 8", "delete 14", "insert j"}));
    EXPECT_FALSE(doc->doc().passRunning());
    EXPECT_TRUE(doc->charQueue().empty());
    EXPECT_FALSE(onIdleList());
    // Read-only, Delete waits as a key: the key handling refuses it when it comes.
    startFullPass();
    doc->setEditable(0);
    t.driver().key(*doc, vk::del);
    EXPECT_EQ(queuedCodes(), (std::vector<int32_t>{docCmdNavKey}));
    EXPECT_TRUE(doc->charQueue().empty());
    doc->setEditable(1);
    drain();
    EXPECT_EQ(doc->calls.back(), "nav 46 0");
    // With nothing pending they act at once.
    t.driver().type(*doc, "k");
    t.driver().key(*doc, vk::back);
    EXPECT_EQ(doc->calls.back(), "delete 8");
    EXPECT_EQ(doc->calls[doc->calls.size() - 2], "insert k");
}

TEST_F(docIdleRunner, AFullFirstChunkIsReplayedBeforeTheNextCharacterWaits) {
    // Only the chunk's command waits (no pass), so the one runner call replays the first chunk.
    for (char c : std::string("xbcdefgh")) doc->queueTypedChar(c);
    ASSERT_EQ(doc->charQueue().firstCount(), 8);
    doc->queueTypedChar('i');
    EXPECT_EQ(doc->calls, (std::vector<std::string>{"insert xbcdefgh"}));
    EXPECT_EQ(doc->charQueue().firstCount(), 1);
    EXPECT_EQ(queuedCodes(), (std::vector<int32_t>{docCmdTypedChunk}));
}

TEST_F(docIdleRunner, TheHeadCommandOvertakesAPassByTheTable) {
    doc->doc().markPassStarted();
    doc->doc().takeStartedPass();
    doc->doc().pass().currentParagraph = 50;
    doc->doc().pass().lineEnd = 10;
    struct row {
        int32_t code, first, second, caret, offset;
        int32_t expected;
    };
    const row rows[] = {
        {docCmdNavKey, 35, 4, 0, 0, 0},           // Ctrl+End never
        {docCmdNavKey, 35, 0, 10, 0, 1},          // End: the caret's paragraph is laid out
        {docCmdNavKey, 45, 0, 90, 0, 1},          // Insert always
        {docCmdNavKey, 40, 0, 50, 0, 0},          // the caret's paragraph is the pass's
        {docCmdRenumberRemoval, 0, 0, 0, 0, 0},   // 25 and 26 never
        {docCmdRenumberInsertion, 0, 0, 0, 0, 0},
        {5, 0, 0, 0, 0, 0},
        {docCmdFocus, 0, 0, 0, 0, 0},
        {docCmdTypedChunk, 0, 0, 49, 0, 1},
        {docCmdTypedChunk, 0, 0, 50, 0, 0},
        {docCmdRefreshCaret, 0, 0, 50, 9, 1},     // before the next line the pass lays out
        {docCmdScrollToCaret, 0, 0, 50, 10, 0},
        {docCmdRulerChange, 1, 0, 60, 0, 0},
        {docCmdRulerChange, 0, 0, 60, 0, 1},
        {docCmdRedrawParagraphs, 49, 60, 60, 0, 1},
        {docCmdRedrawParagraphs, 50, 60, 0, 0, 0},
        {docCmdStyle, 3, 0, 49, 0, 1},
        {docCmdEndBusy, 0, 0, 51, 0, 0},
        {docCmdObjectUpdate, 0, 0, 99, 0, 1},
        {docCmdUndo, 0, 0, 99, 0, 1},
        {docCmdWholePage, 1, 1, 99, 0, 1},
        {docCmdCount, 0, 0, 0, 0, 0},             // unknown codes never
    };
    for (const row& r : rows) {
        doc->prependDocCommand(r.code, r.first, r.second);
        doc->markCaretAt(r.caret, r.offset);
        EXPECT_EQ(doc->headMayRunDuringPass(), r.expected) << r.code << " " << r.first << " " << r.second;
        doc->dropFirstQueuedCommand();
    }
    doc->doc().cancelLayoutPass();
}

TEST_F(docIdleRunner, CtrlEndWaitsForThePassWhileInsertAndLaidOutKeysOvertakeIt) {
    doc->markCaretAt(mainFirst + 150, doc->caret().offset);
    startConvergingPass();
    t.driver().key(*doc, vk::end, zCtrl);
    t.driver().key(*doc, vk::insert);
    t.driver().key(*doc, vk::down);
    doc->queueDocCommand(docCmdRenumberRemoval);
    drain();
    ASSERT_EQ(doc->calls.size(), 4u);
    // Ctrl+End at the head holds everything behind it until the pass is over.
    EXPECT_EQ(doc->calls[0], "nav 35 4");
    EXPECT_EQ(doc->calls[1], "nav 45 0");
    EXPECT_EQ(doc->calls[3], "renumber 25");

    // Behind a command that may run, Insert runs in the first round although the pass has just begun.
    doc->calls.clear();
    startConvergingPass();
    t.driver().key(*doc, vk::insert);
    t.driver().key(*doc, vk::down);
    doc->queueDocCommand(docCmdRenumberInsertion);
    t.driver().idle();  // the started pass becomes a running one
    t.driver().idle();
    ASSERT_EQ(doc->calls.size(), 1u);
    EXPECT_EQ(doc->calls[0].rfind("nav 45 0 during pass at ", 0), 0u);
    drain();
    ASSERT_EQ(doc->calls.size(), 3u);
    // Down waited until the pass had left the caret's paragraph behind; 26 until the end.
    const std::string down = doc->calls[1];
    ASSERT_EQ(down.rfind("nav 40 0 during pass at ", 0), 0u) << down;
    EXPECT_GT(std::stoi(down.substr(24)), mainFirst + 150);
    EXPECT_EQ(doc->calls[2], "renumber 26");
}

TEST_F(docIdleRunner, AnIdleCallWithNothingToDoDeregisters) {
    doc->setIdleProcessing(1);
    EXPECT_TRUE(onIdleList());
    t.driver().idle();
    EXPECT_FALSE(onIdleList());
    EXPECT_EQ(doc->idleProcessing(), 0);
    doc->queueDocCommand(docCmdRenumberRemoval);
    EXPECT_TRUE(onIdleList());
    t.driver().idle();
    EXPECT_EQ(doc->calls, (std::vector<std::string>{"renumber 25"}));
    EXPECT_TRUE(onIdleList());  // the call did work
    t.driver().idle();
    EXPECT_FALSE(onIdleList());
    // Command 28 restarts the update of fields and objects: only "-" marks become "_".
    doc->doc().numbering().activeFlag = doc->doc().numbering().kindFlags[fieldFigure] = doc->doc().numbering().targetHigh[fieldFigure] = 3;
    doc->queueDocCommand(docCmdObjectUpdate);
    t.driver().idle();
    EXPECT_EQ(doc->calls.back(), "schedule removal walk");
    EXPECT_EQ(doc->doc().numbering().dashFlag, 1);
    EXPECT_EQ(doc->doc().numbering().activeFlag + doc->doc().numbering().kindFlags[fieldFigure] + doc->doc().numbering().targetHigh[fieldFigure], 0);
}

TEST_F(docIdleRunner, AReadOnlyPaneStepsItsPassOnlyWhileTheRefreshingFlagIsRaised) {
    startFullPass();
    doc->setEditable(0);
    t.driver().idle();
    EXPECT_EQ(doc->doc().passStarted(), 1);  // not stepped
    EXPECT_EQ(doc->doc().pass().currentParagraph, mainFirst);
    EXPECT_FALSE(onIdleList());
    // Queued commands still run one a round, without the overtaking test.
    doc->queueDocCommand(docCmdRenumberRemoval);
    doc->queueDocCommand(docCmdRenumberInsertion);
    t.driver().idle();
    t.driver().idle();
    EXPECT_EQ(doc->calls, (std::vector<std::string>{"renumber 25", "renumber 26"}));
    t.driver().idle();
    EXPECT_FALSE(onIdleList());
    EXPECT_EQ(doc->doc().passStarted(), 1);

    // Raised, the flag lets the pass and the commands finish, then falls; the pane stays
    // registered until a round finds nothing to do.
    doc->queueDocCommand(docCmdRenumberRemoval);
    doc->raiseRefreshingObjects();
    int32_t rounds = 0;
    while (doc->refreshingObjects() && rounds < 10000) {
        t.driver().idle();
        ++rounds;
    }
    EXPECT_GT(rounds, 2);
    EXPECT_FALSE(doc->doc().passStarted() || doc->doc().passRunning());
    EXPECT_EQ(doc->calls.back(), "renumber 25");  // after the pass: the pass goes first
    EXPECT_TRUE(onIdleList());
    t.driver().idle();
    EXPECT_FALSE(onIdleList());
}

TEST_F(docIdleRunner, ACommandThatCannotBeQueuedEndsTheBusyStateOrBeeps) {
    doc->beginBusy();
    heapFailAfter(0, true);
    doc->queueDocCommand(docCmdEndBusy);
    EXPECT_FALSE(doc->busy());
    EXPECT_TRUE(beepLog().empty());
    EXPECT_FALSE(onIdleList());
    heapFailAfter(0, true);
    doc->queueDocCommand(docCmdRefreshCaret);
    EXPECT_EQ(beepLog().size(), 1u);
    EXPECT_TRUE(doc->commandQueue().empty());
    // A character without a chunk is refused; a chunk without its command is not left behind.
    startFullPass();
    heapFailAfter(0, true);
    EXPECT_EQ(doc->queueTypedChar('a'), 0);
    EXPECT_TRUE(doc->charQueue().empty());
    ASSERT_EQ(doc->queueTypedChar('a'), 1);
    heapFailAfter(1, true);  // the chunk, not its command
    EXPECT_EQ(doc->queueTypedChar(8), 0);
    EXPECT_EQ(queuedCodes(), (std::vector<int32_t>{docCmdTypedChunk}));
    EXPECT_EQ(doc->queueTypedChar('b'), 1);
    drain();
    EXPECT_EQ(doc->calls, (std::vector<std::string>{"insert ab"}));
}

TEST_F(docIdleRunner, SettersQueueWhileWorkIsPendingAndDialogsUndoAndRedoBeep) {
    using calls = std::vector<std::string>;
    // Nothing pending: everything runs at once; unchanged views do nothing.
    doc->setStyleFromBar(3);
    doc->setAlignmentFromBar(2);
    doc->viewSpecialChars(1);
    doc->viewSpecialChars(0);
    doc->viewWholePage(1);
    doc->viewMarginsCommand(1 - doc->doc().viewMargins());
    doc->undoCommand(0);
    doc->redoCommand(0);
    EXPECT_EQ(doc->calls, (calls{"style 3", "align 2", "special 1", "whole 1 1",
                                 "margins " + std::to_string(1 - doc->doc().viewMargins()) + " 1"}));
    EXPECT_TRUE(beepLog().empty());

    // Pending: the setters with a queued form queue 6, 7, 1, 2, 3; the character setters run
    // and commit; dialogs, Undo and Redo beep.
    doc->calls.clear();
    startFullPass();
    doc->setStyleFromBar(4);
    doc->setAlignmentFromBar(1);
    doc->viewSpecialChars(1);
    doc->viewWholePage(0);
    doc->viewMarginsCommand(0);
    doc->setBoldFromBar(1);
    EXPECT_EQ(doc->calls, (calls{"commit 4"}));
    EXPECT_EQ(queuedCodes(), (std::vector<int32_t>{6, 7, 1, 2, 3}));
    EXPECT_EQ(doc->formatStyle(), 0);
    EXPECT_EQ(doc->formatCharacter(), 0);
    EXPECT_EQ(doc->formatParagraph(), 0);
    EXPECT_EQ(doc->formatPage(), 0);
    EXPECT_EQ(doc->defineStyles(), 0);
    EXPECT_EQ(doc->undoCommand(0), 0);
    EXPECT_EQ(doc->redoCommand(0), 0);
    EXPECT_EQ(beepLog().size(), 7u);
    drain();
    EXPECT_EQ(doc->calls, (calls{"commit 4", "style 4", "align 1", "special 1", "whole 0 1", "margins 0 1"}));

    // Busy or read-only: the setters do nothing and the commands beep.
    doc->calls.clear();
    clearBeepLog();
    doc->beginBusy();
    doc->setStyleFromBar(1);
    doc->setBoldFromBar(1);
    EXPECT_EQ(doc->undoCommand(0), 0);
    EXPECT_EQ(doc->formatStyle(), 0);
    doc->endBusy();
    doc->setEditable(0);
    doc->viewWholePage(1);
    EXPECT_EQ(doc->redoCommand(0), 0);
    EXPECT_TRUE(doc->calls.empty());
    EXPECT_EQ(beepLog().size(), 3u);
    // The tab kind and the units work in either mode.
    doc->setTabKindFromBar(2);
    doc->setInchUnits(1);
    EXPECT_EQ(doc->doc().info().tabKind, 2);
    EXPECT_TRUE(doc->doc().info().inchUnits);
}

TEST_F(docIdleRunner, EditModeSetsTheCursorAndTheCaret) {
    doc->setEditMode(0);
    EXPECT_EQ(doc->paneCursorId(), cursorIBeam);  // it has the focus
    EXPECT_FALSE(doc->caretShown());
    doc->setEditMode(1);
    EXPECT_EQ(doc->cursorId(), cursorIBeam);
    frame->setFocus();
    doc->setEditMode(0);
    EXPECT_EQ(doc->paneCursorId(), cursorAppStarting);
    EXPECT_EQ(doc->cursorId(), 5103);  // the locked cursor of a running program
    doc->beginBusy();
    doc->setEditMode(1);
    EXPECT_EQ(doc->paneCursorId(), cursorArrow);
    EXPECT_EQ(doc->cursorId(), cursorWait);
    doc->endBusy();
    EXPECT_EQ(doc->cursorId(), cursorArrow);
}

TEST_F(docIdleRunner, OnlyTheMainTextCountsForTextEmpty) {
    EXPECT_EQ(doc->isTextEmpty(), 0);
    for (int32_t p = mainFirst; p < doc->doc().lineCount(); ++p)
        if (doc->doc().lineLength(p)) doc->doc().deleteChars(p, 0, doc->doc().lineLength(p));
    doc->doc().insertChars(doc->doc().sections()[0].area.firstPara, 0, "head", 4);
    EXPECT_EQ(doc->isTextEmpty(), 1);
}

TEST_F(docIdleRunner, ShowingTheRulerMovesTheText23PixelsDownAndHidingItBack) {
    zBitmap before, shown, hidden;
    doc->update();
    ASSERT_TRUE(copySurface(*doc, before));
    doc->showRuler(1);
    EXPECT_EQ(doc->textTop(), 24);
    doc->update();
    ASSERT_TRUE(copySurface(*doc, shown));
    std::filesystem::create_directories(CAVORIN_PICTURES_DIR);
    EXPECT_TRUE(writePngFile(shown, std::string(CAVORIN_PICTURES_DIR) + "/documentRulerShown.png"));
    int32_t inked = 0, moved = 0;
    for (int32_t y = 1; y + 23 < before.height(); ++y)
        for (int32_t x = 0; x < before.width(); ++x) {
            inked += before.pixel(x, y) != before.pixel(0, before.height() / 2);
            moved += shown.pixel(x, y + 23) != before.pixel(x, y);
        }
    EXPECT_GT(inked, 0);
    EXPECT_EQ(moved, 0);
    doc->showRuler(1);  // again: nothing
    EXPECT_EQ(doc->textTop(), 24);
    doc->showRuler(0);
    EXPECT_EQ(doc->textTop(), 1);
    doc->update();
    ASSERT_TRUE(copySurface(*doc, hidden));
    int32_t differing = 0;
    for (int32_t y = 0; y < before.height(); ++y)
        for (int32_t x = 0; x < before.width(); ++x) differing += hidden.pixel(x, y) != before.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST(docCommandQueue, PrependGoesFirstAndTheLastCommandTakesMoreBits) {
    cDocOpQ q;
    EXPECT_EQ(q.mergeIntoLast(docCmdCharFormat, 4), 0);
    ASSERT_EQ(q.append(docCmdCharFormat, 1, 0), 1);
    ASSERT_EQ(q.append(docCmdStyle, 3, 0), 1);
    EXPECT_EQ(q.mergeIntoLast(docCmdCharFormat, 4), 0);  // only the last node counts
    ASSERT_EQ(q.append(docCmdCharFormat, 1, 0), 1);
    EXPECT_EQ(q.mergeIntoLast(docCmdCharFormat, 4), 1);
    ASSERT_EQ(q.prepend(docCmdRefreshCaret, 0, 0), 1);
    EXPECT_EQ(q.containsCode(docCmdStyle), 1);
    EXPECT_EQ(q.contains(docCmdStyle, 3), 1);
    EXPECT_EQ(q.contains(docCmdStyle, 4), 0);
    std::vector<std::vector<int32_t>> taken;
    int32_t c = 0, f = 0, s = 0;
    while (q.takeFirst(c, f, s)) taken.push_back({c, f, s});
    EXPECT_EQ(taken, (std::vector<std::vector<int32_t>>{{20, 0, 0}, {8, 1, 0}, {6, 3, 0}, {8, 5, 0}}));
    EXPECT_EQ(q.peekFirst(c, f, s), 0);
    EXPECT_EQ(q.append(docCmdUndo, 0, 0), 1);  // the tail is right after emptying
    EXPECT_EQ(q.mergeIntoLast(docCmdUndo, 1), 1);
}

TEST_F(docIdleRunner, TheDialogCommandsRunTheirDialogsOnTheDocumentsStateAndHandOnTheChoice) {
    registerFormatDialogs();
    doc->doc().info().inchUnits = false;
    doc->doc().pass().avoidWidows = 1;
    doc->doc().sections()[recordOrderOf(docSection::firstHeader)].enabled = 1;
    doc->doc().sections()[recordOrderOf(docSection::defaultHeader)].distance = 12.5;
    t.script().dialog(formatPageDialogId).expectText(pageDlgWidth, "21.00").expectCheck(pageDlgAvoidWidows, 1)
        .set(pageDlgWidth, "21.5").click(idOk);
    EXPECT_EQ(doc->formatPage(), 1);
    t.script().dialog(formatPageDialogId).click(idCancel);
    EXPECT_EQ(doc->formatPage(), 0);
    // The caret paragraph's alignment comes back unchanged (mask bit 2 set on return).
    doc->markCaretAt(mainFirst, doc->caret().offset);
    t.script().dialog(formatParaDialogId).click(idOk);
    EXPECT_EQ(doc->formatParagraph(), 1);
    t.script().dialog(formatCharDialogId).click(idOk);
    EXPECT_EQ(doc->formatCharacter(), 1);
    t.script().dialog(formatStyleDialogId).select(styleDlgList, 2).click(idOk);
    EXPECT_EQ(doc->formatStyle(), 1);
    t.script().dialog(defineStylesDialogId).click(idOk);
    EXPECT_EQ(doc->defineStyles(), 1);
    ASSERT_EQ(doc->calls.size(), 5u);
    EXPECT_EQ(doc->calls[0], "page 215.0 297.0 12.5 1 1");
    EXPECT_EQ(doc->calls[1].rfind("paragraph ", 0), 0u);
    // The dialog showed the typing state: no font, size or styles taken from a caret yet, the
    // vertical position normal, which OK reports as chosen.
    EXPECT_EQ(doc->calls[2], "character 64");
    EXPECT_EQ(doc->calls[3], "style 2");
    EXPECT_EQ(doc->calls[4], "styles");
    EXPECT_TRUE(beepLog().empty());
}
