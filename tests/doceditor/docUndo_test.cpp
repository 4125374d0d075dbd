// Undo and redo of document edits: edit steps made by typing and deleting, each document record
// written by a real change and taken back and done again with the saved document compared byte
// for byte, the records that only queue work, the redraw rebuilt from a step's snapshot,
// compound edits joined through the queue, damaged records skipped, a lost history.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "doceditor/testFrame.h"
#include "doceditor/cDocEditor.h"
#include "objects/cObject.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/heap.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/test/zTestApp.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"
#include "util/cFileStream.h"
#include "platform/byteOrder.h"
#include "util/cTape.h"

namespace {
using bytes = std::vector<uint8_t>;
using command = std::array<int32_t, 3>;

// A pane whose deferred commands are noted; runQueue carries out those of undo and redo.
class undoDocEditor : public cDocEditor {
public:
    using cDocEditor::cDocEditor;
    // Deferred commands as {code, first, second}, oldest first. Nothing here runs by itself: a
    // test either compares the list or replays it with runQueue.
    std::vector<command> queued;
    std::vector<int32_t> deletions;
    // Notes the key and leaves the text alone. The 7 is a marker result: the Delete key test sees
    // it come back through deleteCharUnlessBusy and runQueuedDocCommands and so knows that the
    // deletion was really called, not put off.
    int32_t deleteChar(int32_t key) override { return deletions.push_back(key), 7; }
    void queueDocCommand(int32_t code, int32_t first, int32_t second) override { queued.push_back({code, first, second}); }
    // Answers from the recorded list, so whatever asks whether a command is waiting sees what the
    // test left there. The redraw test depends on this: with docCmdStartPass still listed, a
    // second Redo queues another command instead.
    int32_t docCommandQueued(int32_t code) override {
        for (const command& c : queued)
            if (c[0] == code) return 1;
        return 0;
    }
    std::vector<int32_t> codes() const {
        std::vector<int32_t> out;
        for (const command& c : queued) out.push_back(c[0]);
        return out;
    }
    // Takes the front command off the list before carrying it out, because undo, redo and endBusy
    // may append to the same vector while they run. The loop goes on until the list is empty, so
    // commands added on the way are handled too. Codes without a branch are dropped,
    // docCmdStartPass among them, which is why tests call settle when they need the text laid out.
    void runQueue() {
        while (!queued.empty()) {
            const command c = queued.front();
            queued.erase(queued.begin());
            // 32 and 33 are the codes a linked group queues to have its partner undone or redone;
            // without these two branches a compound edit would stop halfway.
            if (c[0] == 32) undo(0);
            else if (c[0] == 33) redo(0);
            else if (c[0] == docCmdEndBusy) endBusy();
        }
    }
};

// An object that notes the state it was given back.
class noteObject : public cObject {
public:
    uint8_t typeId() override { return objectTypeGraph; }
    void typeName(cString& name) override { name.append("Note"); }
    int32_t edit(zWindow*, cTape&, cTape&, cExModule*, int32_t) override { return 0; }
    void draw(int32_t, int32_t, int32_t, int32_t, int32_t, const cDrawInfo&, int32_t) override {}
    int32_t loadFromBuffer(const uint8_t* buffer, uint32_t size, cExModule*) override {
        // Takes a copy, so the bytes can still be compared after the call, whatever becomes of the
        // caller's buffer.
        loaded.assign(buffer, buffer + size);
        return 1;
    }
    int32_t writeRtf(cTape&) override { return 1; }
    int32_t pixelWidth(const zDisplay&) override { return 40; }
    int32_t pixelHeight(const zDisplay&) override { return 12; }
    void computeExtent(int32_t& pw, int32_t& pa, int32_t& pd, int32_t& sw, int32_t& sd) override {
        // Agrees with pixelWidth and pixelHeight above: 40 wide, 12 above the baseline and nothing
        // below it.
        pw = sw = 40, pa = 12, pd = sd = 0;
    }
    std::vector<uint8_t> loaded;
};

struct docUndo : ::testing::Test {
    zTestApp t;
    std::unique_ptr<zMDIAppFrame> frame;
    cDocumentOptions options;
    // One fixed file name for every save: a second call of saved overwrites the first, so results
    // are compared as byte vectors in memory, and TearDown removes the file.
    std::string path = (std::filesystem::temp_directory_path() / "cav_docundo.rep").string();

    void SetUp() override {
        // Fixed-width synthetic faces make line breaks independent of the fonts installed on the
        // machine. They are set up before the frame and the documents that measure with them.
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 500, 800, 200),
                                      zSyntheticFace::fixed("Arial", 500, 800, 200)});
        installedFontList().build({"Times New Roman", "Arial"}, {});
        frame = openTestFrame(t);
        usePlainDocumentLook(options);
    }
    void TearDown() override {
        std::remove(path.c_str());
        // The application must let go of the frame before the frame is destroyed, or it would keep
        // a dangling pointer.
        t.app().setMainFrame(nullptr);
        frame.reset();
        zFontCatalogue::useInstalled();
    }
    // Seven sections; the main text holds these paragraphs, laid out.
    std::unique_ptr<undoDocEditor> make(const std::vector<std::string>& mainText = {""}) {
        auto ed = std::make_unique<undoDocEditor>(frame.get(), nullptr, options);
        ed->move(0, 0, 600, 400);
        EXPECT_TRUE(ed->doc().createEmptySections());
        // Paragraph indices run through all sections, so the main text does not start at 0; its
        // first index is read from the first page, and the tests count from there.
        const int32_t m = ed->doc().pages().at(0).firstPara;
        for (size_t i = 0; i < mainText.size(); ++i) {
            const std::string& s = mainText[i];
            // The empty sections already hold one main paragraph for the first string, so a line
            // is inserted from the second string on. For {"one", "two"} that is a single
            // insertion, at m + 1.
            if (i > 0) {
                // An inserted line is a paragraph with its own record.
                EXPECT_TRUE(ed->doc().insertLine(m + int32_t(i), "", 0));
            }
            if (!s.empty()) {
                EXPECT_TRUE(ed->doc().insertChars(m + int32_t(i), 0, s.data(), int32_t(s.size())));
            }
        }
        settle(*ed);
        // Building the text has itself written undo records. The log and the step history are
        // emptied together, since one step stands for one group of records, and the queue is
        // emptied last, so a test starts with nothing to undo and no commands waiting.
        ed->doc().opManager().clear();
        ed->resetEditHistory();
        ed->queued.clear();
        return ed;
    }
    // Runs every layout pass to its end.
    static void settle(undoDocEditor& ed) {
        for (int32_t s = 0; s < sectionCount; ++s) {
            ed.doc().relayoutSection(s, -1);
            ed.doc().takeStartedPass();
            // The guard bounds the loop, so a pass that fails to finish ends in a failed check
            // rather than a hanging test.
            for (int guard = 0; ed.doc().passRunning() && guard < 100000; ++guard) ed.doc().paginateStep();
        }
        // Ends the busy state if the relayouts queued its end; the other commands waiting by then
        // are dropped.
        ed.runQueue();
    }
    bytes saved(undoDocEditor& ed) {
        {
            // The inner block closes and destroys the stream before the file is opened again for
            // reading, so the bytes read back are complete.
            cFileStream s(path.c_str(), 'w');
            EXPECT_TRUE(ed.doc().saveToProgramFile(s));
            EXPECT_TRUE(s.close());
        }
        bytes out;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            // The byte is held in an int because EOF must stay distinct from the data byte 0xFF.
            // If the file cannot be opened, the result is empty.
            for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(uint8_t(c));
            std::fclose(f);
        }
        return out;
    }
    // One key at the caret as typing and deletion make it: break or amend the step around the
    // edit, with the redraw the edit asks for.
    static void key(undoDocEditor& ed, int32_t code) {
        const int32_t p = ed.caret().paragraph, o = ed.caret().offset;
        // Comes before the edit, so that a step which must end here is closed before the new
        // change writes its records. It gets the caret and the key, the two things that decide it:
        // a Backspace after typing, or typing away from the last edit, starts a new step.
        ed.breakStepIfNeeded(p, o, code);
        int32_t after = o;
        if (code == 8) {
            // Backspace takes the byte before the caret, so the caller must not be at offset 0.
            // From offset 2 it removes byte 1 and leaves after at 1.
            ASSERT_TRUE(ed.doc().deleteParagraphBytes(p, o - 1, 1));
            --after;
        } else {
            const uint8_t c = uint8_t(code);
            // The insertion moves its offset argument on past the new byte, so after becomes o + 1
            // without further work here.
            ASSERT_TRUE(ed.doc().insertParagraphBytes(p, after, &c, 1));
        }
        // The smaller offset is the first place that changed: typing at 2 gives min(2, 3) = 2,
        // Backspace from 2 gives min(2, 1) = 1. The caret stands there while the redraw request is
        // made and goes to its final place once the text is laid out.
        ASSERT_EQ(ed.placeCaret(p, std::min(o, after)), 1);
        ed.requestRedrawFromCaret(p, after, p);
        // Must follow the request, which it copies into the open step, and come before settle runs
        // the layout passes.
        ed.recordRedrawSnapshot(p);
        ed.amendEditStep(p, o, p, after, 0);
        settle(ed);
        ASSERT_EQ(ed.placeCaret(p, after), 1);
    }
    static std::string text(undoDocEditor& ed, int32_t para) {
        return std::string(ed.doc().lineText(para, 0), size_t(ed.doc().lineLength(para)));
    }
    // Counts the steps held in the ring, which has wrapIndex + 1 slots. Adding the slot count
    // before the remainder keeps the difference from going negative: with wrapIndex 3, oldest 2
    // and current 1 the sum is (1 - 2 + 4) % 4 = 3. Equal indices mean an empty ring, so it holds
    // at most wrapIndex steps.
    static int32_t steps(const undoDocEditor& ed) {
        const cUndoRing& r = ed.history();
        return (r.current - r.oldest + r.wrapIndex + 1) % (r.wrapIndex + 1);
    }
};
}  // namespace

TEST_F(docUndo, TypingAndDeletingNeverShareAStepAndEachUndoesAlone) {
    auto ed = make();
    const int32_t m = ed->doc().pages().at(0).firstPara;
    ASSERT_EQ(ed->placeCaret(m, 0), 1);
    key(*ed, 'a');
    key(*ed, 'b');
    key(*ed, 8);
    ed->closeUndoStep();
    EXPECT_EQ(text(*ed, m), "a");
    // The two typed characters share one step and the Backspace has its own.
    EXPECT_EQ(steps(*ed), 2);

    ASSERT_EQ(ed->undo(0), 1);
    EXPECT_EQ(text(*ed, m), "ab");
    EXPECT_EQ(ed->caret().offset, 2);  // where the Backspace began, behind the restored character
    // The step's redraw record rebuilt the request and queued the pass after the replay.
    EXPECT_EQ(ed->codes(), (std::vector<int32_t>{docCmdStartPass, docCmdRefreshCaret, docCmdScrollToCaret,
                                                 docCmdRefreshToolBar, docCmdEndBusy}));
    EXPECT_EQ(ed->doc().request().startParagraph, m);
    // Undo leaves the pane busy; the docCmdEndBusy it queued last ends that state when runQueue
    // reaches it.
    EXPECT_TRUE(ed->busy());
    ed->runQueue();
    EXPECT_FALSE(ed->busy());
    // runQueue dropped the queued docCmdStartPass, so the text is laid out here before the next
    // Undo.
    settle(*ed);
    ASSERT_EQ(ed->undo(1), 1);
    EXPECT_EQ(text(*ed, m), "");
    EXPECT_EQ(ed->caret().offset, 0);
    EXPECT_FALSE(ed->canUndo());
    ed->runQueue();
    settle(*ed);
    // Redo follows the caret as Undo does. It stands at 0, where the typing step began, so the
    // first call brings back "ab" and leaves it at 2, where the Backspace began; the second call
    // then removes the "b".
    ASSERT_EQ(ed->redo(0), 1);
    ed->runQueue();
    settle(*ed);
    ASSERT_EQ(ed->redo(0), 1);
    EXPECT_EQ(text(*ed, m), "a");
    EXPECT_FALSE(ed->canRedo());
}

TEST_F(docUndo, AMovedCaretStartsANewStepAndTheFirstUndoOnlyBringsItBack) {
    auto ed = make({"xyz"});
    const int32_t m = ed->doc().pages().at(0).firstPara;
    ASSERT_EQ(ed->placeCaret(m, 3), 1);
    key(*ed, 'a');
    ASSERT_EQ(ed->placeCaret(m, 0), 1);
    // The caret was left at 4 by the "a" and has been put at 0 since, so this key may not extend
    // the earlier step.
    key(*ed, 'b');
    ed->closeUndoStep();
    EXPECT_EQ(steps(*ed), 2);
    EXPECT_EQ(text(*ed, m), "bxyza");

    ASSERT_EQ(ed->placeCaret(m, 3), 1);
    // With the caret at 3 and the last step ending at 1, Undo returns 0 and just moves the caret
    // there. The same call repeated finds the caret in place and takes the step back.
    EXPECT_EQ(ed->undo(0), 0);
    EXPECT_EQ(text(*ed, m), "bxyza");
    EXPECT_EQ(ed->caret().offset, 1);  // where the last step ended
    EXPECT_EQ(ed->undo(0), 1);
    EXPECT_EQ(text(*ed, m), "xyza");
    ed->runQueue();
}

TEST_F(docUndo, AnEmptyStepLeavesNothingAndAFullHistoryDropsItsOldestGroup) {
    auto ed = make();
    const int32_t m = ed->doc().pages().at(0).firstPara;
    // The caret is the same before and after and no record was written, so closing the step must
    // drop it, or Undo would offer a step that does nothing.
    ed->recordEditStep(m, 0, m, 0, 0);
    ed->closeUndoStep();
    EXPECT_EQ(steps(*ed), 0);
    EXPECT_FALSE(ed->canUndo());

    ed->keepUndoSteps(3);  // three steps kept
    for (char c : std::string("12345")) {
        // Starts as the paragraph's length, so the digit is appended, and the insertion then moves
        // it past the digit. That is why the step below begins at at - 1: for the first digit it
        // runs from 0 to 41, and the 41 is cut to the length 1.
        int32_t at = ed->doc().lineLength(m);
        ASSERT_TRUE(ed->doc().insertParagraphBytes(m, at, reinterpret_cast<const uint8_t*>(&c), 1));
        ed->recordEditStep(m, at - 1, m, at + 40, 0);  // an after offset past the end is cut
        ed->closeUndoStep();
    }
    EXPECT_EQ(ed->history().step(ed->history().current)->columnAfter, 5);
    // The loop passes 1 and counts on every call taking a step back; with 0 a call may just move
    // the caret and return 0, which would end the count early.
    int undone = 0;
    while (ed->undo(1) == 1) ++undone, ed->runQueue();
    // Five digits made five steps and three are kept, so "5", "4" and "3" go and "12" can no
    // longer be undone.
    EXPECT_EQ(undone, 3);
    // The log lost the two oldest groups with the ring's two oldest steps.
    EXPECT_EQ(text(*ed, m), "12");
}

TEST_F(docUndo, AStepSpanningParagraphsKeepsTheEarliestSnapshotAndTheFarthestEnd) {
    // The document made here lasts for this one statement. The index stays good for the rows
    // because the loop below builds its documents from the same text.
    const int32_t m = make({"one", "two", "three"})->doc().pages().at(0).firstPara;
    struct request { int32_t para, pos, end, endBefore; };
    struct row { request first, second; int32_t startPara, startPos, end, endBefore; };
    // Two requests in the order they are recorded, then the snapshot expected from both. The
    // paragraph decides the start first: in the second row (m, 2) beats (m + 1, 0) although its
    // position is larger. Within one paragraph the smaller position wins, so the third row gives
    // 1, not 3. The two ends are each the larger value on their own: m + 1 for endBefore in the
    // third row comes from the second request, while its end stays m.
    const row rows[] = {
        {{m + 1, 0, m + 1, m + 1}, {m, 2, m, m}, m, 2, m + 1, m + 1},              // a later one earlier in text
        {{m, 2, m + 2, m + 2}, {m + 1, 0, m + 1, m + 1}, m, 2, m + 2, m + 2},      // an earlier one kept
        {{m, 3, m, m}, {m, 1, m, m + 1}, m, 1, m, m + 1},                          // same paragraph: position
    };
    for (const row& r : rows) {
        // A fresh document per row: no step keeps a request yet.
        auto ed = make({"one", "two", "three"});
        for (const request& q : {r.first, r.second}) {
            // Cleared so that nothing of the previous request gets into the next snapshot; any
            // merging must then come from what the step has kept.
            ed->doc().request().clear();
            ed->doc().request().kind = 4;
            ed->doc().request().startParagraph = q.para;
            ed->doc().request().startPosition = q.pos;
            ed->doc().request().endParagraph = q.end;
            ed->recordRedrawSnapshot(q.endBefore);
        }
        EXPECT_EQ(ed->stepSnapshot().startParagraph, r.startPara);
        EXPECT_EQ(ed->stepSnapshot().startPosition, r.startPos);
        EXPECT_EQ(ed->stepSnapshot().endParagraph, r.end);
        EXPECT_EQ(ed->stepSnapshot().endBefore, r.endBefore);
    }
}

TEST_F(docUndo, EveryStoredRecordUndoesToTheSavedBytesAndRedoesToTheEdited) {
    struct recordCase {
        const char* what;
        // Makes one change as editing code does: write the record, then alter the document. The
        // log functions do not alter the document themselves, and most cases read the old value
        // from the live document while logging, so the order matters.
        std::function<void(undoDocEditor&, int32_t m, int32_t object)> change;
    };
    // Turns a section's kind into its index in sections(), which is not the same order; it serves
    // the footers as well as the headers.
    auto header = [](docSection s) { return recordOrderOf(s); };
    const recordCase cases[] = {
        {"1 printer page", [](undoDocEditor& e, int32_t, int32_t) {
             // The flag is read afresh in both calls. Switching it first would turn the logged
             // value into the old one.
             logPrinterPageFlag(e.doc(), !e.doc().usePrinterPage()), e.doc().setUsePrinterPage(!e.doc().usePrinterPage());
         }},
        {"2 paper", [](undoDocEditor& e, int32_t, int32_t) {
             logPaperSize(e.doc(), e.doc().info().paperWidth, e.doc().info().paperHeight, 215.9, 279.4);
             e.doc().info().paperWidth = 215.9, e.doc().info().paperHeight = 279.4;
         }},
        {"3 side margins", [](undoDocEditor& e, int32_t, int32_t) {
             logPageDoubles(e.doc(), undoSideMargins, e.doc().info().margins[0], e.doc().info().margins[2], 20, 25);
             e.doc().info().margins[0] = 20, e.doc().info().margins[2] = 25;
         }},
        {"4 top and bottom", [](undoDocEditor& e, int32_t, int32_t) {
             logPageDoubles(e.doc(), undoTopBottomMargins, e.doc().info().margins[1], e.doc().info().margins[3], 30, 35);
             e.doc().info().margins[1] = 30, e.doc().info().margins[3] = 35;
         }},
        {"5 header distance", [&](undoDocEditor& e, int32_t, int32_t) {
             // One record carries a single distance for all three header sections. Undo must
             // therefore put it back into each of them, or the saved bytes would differ. The
             // second number of each pair is 0 here.
             logPageDoubles(e.doc(), undoHeaderDistance, e.doc().sections()[header(docSection::defaultHeader)].distance, 0, 9, 0);
             for (auto s : {docSection::defaultHeader, docSection::firstHeader, docSection::evenHeader})
                 e.doc().sections()[header(s)].distance = 9;
         }},
        {"6 footer distance", [&](undoDocEditor& e, int32_t, int32_t) {
             logPageDoubles(e.doc(), undoFooterDistance, e.doc().sections()[header(docSection::defaultFooter)].distance, 0, 8, 0);
             for (auto s : {docSection::defaultFooter, docSection::firstFooter, docSection::evenFooter})
                 e.doc().sections()[header(s)].distance = 8;
         }},
        {"7 even header", [&](undoDocEditor& e, int32_t, int32_t) {
             logPageVariantFlag(e.doc(), undoHeaderOddEven, 0, 1), e.doc().sections()[header(docSection::evenHeader)].enabled = 1;
         }},
        {"8 first header", [&](undoDocEditor& e, int32_t, int32_t) {
             logPageVariantFlag(e.doc(), undoHeaderFirst, 0, 1), e.doc().sections()[header(docSection::firstHeader)].enabled = 1;
         }},
        {"9 even footer", [&](undoDocEditor& e, int32_t, int32_t) {
             logPageVariantFlag(e.doc(), undoFooterOddEven, 0, 1), e.doc().sections()[header(docSection::evenFooter)].enabled = 1;
         }},
        {"10 first footer", [&](undoDocEditor& e, int32_t, int32_t) {
             logPageVariantFlag(e.doc(), undoFooterFirst, 0, 1), e.doc().sections()[header(docSection::firstFooter)].enabled = 1;
         }},
        {"11 widows", [](undoDocEditor& e, int32_t, int32_t) {
             logWidowFlag(e.doc(), !e.doc().pass().avoidWidows), e.doc().pass().avoidWidows = !e.doc().pass().avoidWidows;
         }},
        {"12 orphans", [](undoDocEditor& e, int32_t, int32_t) {
             logOrphanFlag(e.doc(), !e.doc().pass().avoidOrphans), e.doc().pass().avoidOrphans = !e.doc().pass().avoidOrphans;
         }},
        {"13 style", [](undoDocEditor& e, int32_t, int32_t) {
             // Works on a copy, so the unchanged style can be logged as the old state next to the
             // new one; it is overwritten after that.
             cStyleAttr st = *e.doc().styles().styleAt(2);
             st.para.tabs.setTab(0, 30.0f, 0.1f);
             st.chr.size = 20;
             logStyleChange(e.doc(), 2, *e.doc().styles().styleAt(2), st);
             *e.doc().styles().styleAt(2) = st;
         }},
        {"14 paragraph style", [](undoDocEditor& e, int32_t m, int32_t) {
             logParaStyle(e.doc(), m, e.doc().paraSpec(m)->style, 3), e.doc().paraSpec(m)->style = 3;
         }},
        {"16 character attributes", [](undoDocEditor& e, int32_t m, int32_t) {
             cCharAttr c;
             c.size = 30;
             logCharAttrs(e.doc(), m, e.doc().paraSpec(m)->chr, c), e.doc().paraSpec(m)->chr = c;
         }},
        {"17 alignment", [](undoDocEditor& e, int32_t m, int32_t) {
             logParaAlignment(e.doc(), m, e.doc().paraSpec(m)->para.align, 2), e.doc().paraSpec(m)->para.align = 2;
         }},
        {"21 tabs", [](undoDocEditor& e, int32_t m, int32_t) {
             cTabArray tabs = e.doc().paraSpec(m)->para.tabs;
             tabs.setTab(1, 25.0f, 0.1f);
             logParaTabs(e.doc(), m, e.doc().paraSpec(m)->para.tabs, tabs), e.doc().paraSpec(m)->para.tabs = tabs;
         }},
        {"31 object frame", [](undoDocEditor& e, int32_t, int32_t o) {
             cObject* obj = e.doc().objects().object(o);
             // The old frame is the 40 by 20 set on the object in the loop below.
             logObjectFrame(e.doc(), o, obj->width(), obj->height(), 55, 33);
             obj->setWidth(55), obj->setHeight(33);
         }},
        {"33 anchor removed", [](undoDocEditor& e, int32_t, int32_t o) {
             // This mark holds just the object's index and no old value, so nothing is lost by
             // clearing the flag first.
             e.doc().objects().entry(o)->flags &= uint8_t(~objectEntryPlaced), logMark(e.doc(), undoAnchorRemoved, o);
         }},
    };
    for (const recordCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto ed = make({"text"});
        const int32_t m = ed->doc().pages().at(0).firstPara;
        auto* object = new noteObject;
        object->setWidth(40), object->setHeight(20);
        const int32_t o = ed->doc().objects().add(object);
        ASSERT_EQ(ed->placeCaret(m, 0), 1);
        const bytes start = saved(*ed);
        // Closes whatever the setup left open, so that the step below holds the change alone.
        ed->closeUndoStep();
        c.change(*ed, m, o);
        // The caret does not move, but the step is kept because its group holds a record, unlike
        // the empty step tested above.
        ed->recordEditStep(m, 0, m, 0, 1);
        ed->closeUndoStep();
        const bytes edited = saved(*ed);
        // Without this check, a change that did not reach the file would let the comparisons below
        // pass even if Undo and Redo did nothing.
        ASSERT_NE(edited, start);
        ASSERT_EQ(ed->undo(1), 1);
        ed->runQueue();
        EXPECT_EQ(saved(*ed), start);
        ASSERT_EQ(ed->redo(1), 1);
        ed->runQueue();
        EXPECT_EQ(saved(*ed), edited);
    }
}

TEST_F(docUndo, RecordsOutsideTheFileQueueTheirWorkOrChangeTheirState) {
    struct queueCase {
        const char* what;
        std::function<void(undoDocEditor&)> write;
        // The exact commands expected, in order, as {code, first, second}.
        std::vector<command> onUndo, onRedo;
    };
    // The two view records hold the new setting, so Undo queues its opposite: margins view 1 gives
    // {3, 0, 0} on Undo and {3, 1, 0} on Redo. The other records queue the same work in both
    // directions. For record 41, a first argument of 1 queues a 1 and a 0 queues a 2.
    const queueCase cases[] = {
        {"35 margins view", [](undoDocEditor& e) { logMarginsView(e.doc(), 1); }, {{3, 0, 0}}, {{3, 1, 0}}},
        {"36 whole page", [](undoDocEditor& e) { logWholePageView(e.doc(), 0); }, {{2, 1, 0}}, {{2, 0, 0}}},
        {"38 paragraph", [](undoDocEditor& e) { logMark(e.doc(), undoRedrawParagraph, 4); }, {{10, 4, 0}}, {{10, 4, 0}}},
        {"41 width", [](undoDocEditor& e) { logRelayoutFlags(e.doc(), 1, 1); }, {{13, 1, 0}}, {{13, 1, 0}}},
        {"41 height", [](undoDocEditor& e) { logRelayoutFlags(e.doc(), 0, 1); }, {{13, 2, 0}}, {{13, 2, 0}}},
        {"42 object", [](undoDocEditor& e) { logMark(e.doc(), undoObjectParagraph, 6); }, {{17, 6, 0}}, {{17, 6, 0}}},
        {"43 headers only", [](undoDocEditor& e) { logMark(e.doc(), undoHeadersRedraw, 0); },
         {{15, 0, 0}, {20, 0, 0}, {21, 0, 0}}, {{15, 0, 0}, {20, 0, 0}, {21, 0, 0}}},
        {"44 footers only", [](undoDocEditor& e) { logMark(e.doc(), undoFootersRedraw, 0); },
         {{16, 0, 0}, {20, 0, 0}, {21, 0, 0}}, {{16, 0, 0}, {20, 0, 0}, {21, 0, 0}}},
    };
    for (const queueCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto ed = make();
        c.write(*ed);
        ed->doc().opManager().closeGroup();
        // Goes to the document's log directly, not through the pane's undo, so the refresh
        // commands of a whole step do not mix with those of the record.
        ASSERT_TRUE(ed->doc().undo());
        EXPECT_EQ(ed->queued, c.onUndo);
        ed->queued.clear();
        ASSERT_TRUE(ed->doc().redo());
        EXPECT_EQ(ed->queued, c.onRedo);
    }
}

TEST_F(docUndo, PaperWidthKeepsTheGeometryAndCountersShiftTheirListsOnlyWithUpdateFields) {
    auto ed = make();
    // A height no page can have: if it is still there after an Undo, the page geometry was not
    // computed again.
    const double sentinel = -1;
    ed->doc().info().pageHeightInView = sentinel;
    // Both heights are 297, so just the width changes. The second record below changes the height,
    // and there Undo does recompute the geometry.
    logPaperSize(ed->doc(), 210, 297, 215.9, 297);
    ed->doc().info().paperWidth = 215.9;
    ed->doc().opManager().closeGroup();
    ASSERT_TRUE(ed->doc().undo());
    EXPECT_EQ(ed->doc().info().paperWidth, 210);
    EXPECT_EQ(ed->doc().info().pageHeightInView, sentinel);  // not recomputed
    ASSERT_TRUE(ed->doc().redo());
    EXPECT_EQ(ed->doc().info().paperWidth, 215.9);
    logPaperSize(ed->doc(), 215.9, 297, 215.9, 279.4);
    ed->doc().info().paperHeight = 279.4;
    ed->doc().opManager().closeGroup();
    ASSERT_TRUE(ed->doc().undo());
    EXPECT_EQ(ed->doc().info().paperHeight, 297);
    EXPECT_NE(ed->doc().info().pageHeightInView, sentinel);

    // The list is filled anew for both settings, since Redo does not bring back the starting
    // values when fields are updated.
    for (int32_t update : {0, 1}) {
        SCOPED_TRACE(update);
        ed->doc().setUpdateFields(update);
        cFieldQ& list = ed->doc().numbering().outside[fieldTable];
        list.clear();
        for (int16_t v : {2, 3, 4, 7}) list.append(v);
        ed->doc().numbering().counters[fieldTable] = 7;
        // Table 3 inserted: numbers above 2 move up one.
        logCounterShift(ed->doc(), undoTableCounter, 2, 1);
        ed->doc().opManager().closeGroup();
        ASSERT_TRUE(ed->doc().undo());
        EXPECT_EQ(ed->doc().numbering().counters[fieldTable], 6);
        const std::vector<int16_t> afterUndo(list.values, list.values + list.count);
        // Undo lowers the numbers above 3, the inserted one: 4 becomes 3 and 7 becomes 6, while 2
        // and 3 stay. With the setting off the list is left alone, though the counter has still
        // gone from 7 to 6.
        EXPECT_EQ(afterUndo, update ? std::vector<int16_t>({2, 3, 3, 6}) : std::vector<int16_t>({2, 3, 4, 7}));
        ASSERT_TRUE(ed->doc().redo());
        EXPECT_EQ(ed->doc().numbering().counters[fieldTable], 7);
        const std::vector<int16_t> afterRedo(list.values, list.values + list.count);
        // Redo raises the numbers above 2, so both 3s become 4 and 6 becomes 7. The list entry
        // that was 3 at the start is now 4: the shift is not an exact inverse for the inserted
        // number itself.
        EXPECT_EQ(afterRedo, update ? std::vector<int16_t>({2, 4, 4, 7}) : std::vector<int16_t>({2, 3, 4, 7}));
    }
}

TEST_F(docUndo, AnchorRecordsSetThePlacedBitOrTheScratchEntryAndObjectStatesReload) {
    auto ed = make();
    auto* object = new noteObject;
    const int32_t o = ed->doc().objects().add(object);
    ed->markClipboardWritten(1, 0);
    logMark(ed->doc(), undoAnchorInserted, o);
    // An index past the list goes to the scratch entry, which takes the flag changes without the
    // list growing; the count is still 1 at the end.
    logMark(ed->doc(), undoAnchorInserted, 99);  // outside the list
    cTape before, after;
    // Written low byte first, so the object gets back {2, 1}. The two states differ in length as
    // well as content, which shows that each is handed over with its own size.
    putU16(before, 0x0102);
    putU8(after, 9);
    logObjectData(ed->doc(), o, before, after);
    ed->doc().opManager().closeGroup();
    ASSERT_TRUE(ed->doc().undo());
    // Undoing the insertion clears the placed bit alone; the entry stays taken and the object
    // stays in the list, so Redo can place it again.
    EXPECT_EQ(ed->doc().objects().entry(o)->flags, objectEntryTaken);
    EXPECT_EQ(object->loaded, (std::vector<uint8_t>{2, 1}));
    EXPECT_EQ(ed->cutFlag(), 1);
    EXPECT_EQ(ed->doc().objects().entryOrScratch(99).flags, 0);
    ASSERT_TRUE(ed->doc().redo());
    EXPECT_EQ(ed->doc().objects().entry(o)->flags, objectEntryTaken | objectEntryPlaced);
    EXPECT_EQ(object->loaded, (std::vector<uint8_t>{9}));
    EXPECT_EQ(ed->cutFlag(), 0);
    EXPECT_EQ(ed->doc().objects().entryOrScratch(99).flags, objectEntryPlaced);
    EXPECT_EQ(ed->doc().objects().count(), 1);
}

TEST_F(docUndo, DamagedRecordsAreSkipped) {
    auto ed = make({"text"});
    const int32_t m = ed->doc().pages().at(0).firstPara;
    const bytes start = saved(*ed);
    // Larger than the longest length in the table, 60, so a record that is read in spite of its
    // damage still stays within the array.
    const uint8_t block[80] = {};
    struct damage { int32_t op, line, length; };
    // Most rows have a length that does not fit their record. In others the index is what is out
    // of range: styleCount is one past the last style, and object 5 is asked for in a document
    // without objects.
    const damage cases[] = {
        {undoPaperSize, 0, 32}, {undoSideMargins, 0, 34}, {undoHeaderFirst, 0, 2}, {undoWidows, 0, 3},
        {undoStyle, 1, 60}, {undoStyle, styleCount, 49}, {undoObjectFrame, 5, 33}, {undoObjectData, 5, 9},
        {undoTableCounter, 0, 8}, {undoRedrawSnapshot, 0, 33},
    };
    for (const damage& d : cases) {
        SCOPED_TRACE(d.op);
        ed->applyDocRecord(d.op, d.line, block, d.length, false);
        // The same record without data, in the Redo direction; it must be turned away before the
        // pointer is read.
        ed->applyDocRecord(d.op, d.line, nullptr, d.length, true);
    }
    // A snapshot whose paragraph is gone is not undone.
    uint8_t snapshot[redrawSnapshotSize + 1] = {};
    // Stored whole and passed with the same length as the snapshots of the next test, so the
    // paragraph, far past the end of this short text, is the reason it is refused.
    cRedrawSnapshot{4, m + 50, m + 50, m + 50, 0, 1, 2, 0.0}.store(snapshot);
    ed->applyDocRecord(undoRedrawSnapshot, 0, snapshot, redrawSnapshotSize + 1, false);
    EXPECT_TRUE(ed->queued.empty());
    EXPECT_EQ(saved(*ed), start);
    EXPECT_EQ(ed->doc().numbering().counters[fieldTable], 0);
}

TEST_F(docUndo, TheRedrawOfAStepIsRebuiltByKind) {
    std::string wrapped;
    // 200 characters, more than one line of the pane holds; the assertion below makes sure of a
    // second line before its start is used.
    for (int i = 0; i < 40; ++i) wrapped += "word ";
    auto ed = make({wrapped, "short"});
    const int32_t m = ed->doc().pages().at(0).firstPara;
    const cParaSpec& spec = *ed->doc().paraSpec(m);
    ASSERT_TRUE(spec.lines && spec.lines->next);
    const int32_t second = spec.lines->next->start;
    struct row { uint8_t kind; int32_t para, pos; uint8_t undoKind; int32_t startLine; bool queues; };
    const row rows[] = {
        {4, m, second + 7, 4, 1, true},   // behind the second line's first word
        {5, m, second + 7, 4, 1, true},   // read as 4
        {4, m, second + 2, 5, 0, true},   // inside the first word: one line up
        {7, m, second + 2, 7, 0, true},
        {6, m + 1, 3, 6, 0, true},        // from the paragraph's top
        {2, m, 0, 2, 0, false},           // a full relayout queues nothing
    };
    for (const row& r : rows) {
        SCOPED_TRACE(int(r.kind));
        cRedrawSnapshot s{r.kind, r.para, r.para + 1, r.para, 3, r.pos, r.pos + 1, 99.0, ed->doc().layoutSerial()};
        uint8_t block[redrawSnapshotSize + 1] = {};
        s.store(block);
        ed->queued.clear();
        ed->applyDocRecord(undoRedrawSnapshot, 0, block, redrawSnapshotSize + 1, false);
        if (!r.queues) {
            EXPECT_TRUE(ed->queued.empty());
            continue;
        }
        EXPECT_EQ(ed->codes(), std::vector<int32_t>{docCmdStartPass});
        EXPECT_EQ(ed->doc().request().kind, r.undoKind);
        EXPECT_EQ(ed->doc().request().startLine, r.startLine);
        EXPECT_EQ(ed->doc().request().endParagraph, r.para);  // the range before the edit
        if (r.kind == 6) {
            // Taken from the paragraph as it is laid out now, not from the 99.0 in the snapshot.
            EXPECT_EQ(ed->doc().request().startY, ed->doc().paraSpec(m + 1)->topY);
        }
        // Redo takes the snapshot as it is; with a pass already queued only the range goes.
        ed->queued.clear();
        ed->applyDocRecord(undoRedrawSnapshot, 0, block, redrawSnapshotSize + 1, true);
        EXPECT_EQ(ed->doc().request().kind, r.kind);
        EXPECT_EQ(ed->doc().request().startLine, 3);
        EXPECT_EQ(ed->doc().request().endParagraph, r.para + 1);
        EXPECT_EQ(ed->doc().request().startY, 99.0);
        // The docCmdStartPass of the previous call is still in the list, so no second one is
        // queued; the range is sent as a command of its own.
        ed->applyDocRecord(undoRedrawSnapshot, 0, block, redrawSnapshotSize + 1, true);
        EXPECT_EQ(ed->queued.back(), (command{10, r.para, r.para + 1}));
    }
    // Measured before the whole text was laid out again (a view switched in between): Redo
    // lays it all out rather than start from a place that no longer holds.
    cRedrawSnapshot s{4, m, m + 1, m, 1, second + 7, second + 8, 99.0, ed->doc().layoutSerial()};
    // Changes the layout serial after the snapshot took it, so the two no longer match.
    ed->doc().scheduleFullRelayout(0);
    uint8_t block[redrawSnapshotSize + 1] = {};
    s.store(block);
    // Removes what the relayout itself queued, so the section commands counted below come from the
    // Redo.
    ed->queued.clear();
    ed->applyDocRecord(undoRedrawSnapshot, 0, block, redrawSnapshotSize + 1, true);
    const std::vector<int32_t> codes = ed->codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), docCmdStartPass), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), docCmdRelayoutSection), sectionCount);
}

TEST_F(docUndo, TwoGroupsJoinedByTheirLinksUndoAndRedoAsOneStep) {
    auto ed = make();
    const int32_t m = ed->doc().pages().at(0).firstPara;
    // Moved on by the first insertion, so "y" goes in behind "x" and not before it.
    int32_t at = 0;
    ASSERT_TRUE(ed->doc().insertParagraphBytes(m, at, reinterpret_cast<const uint8_t*>("x"), 1));
    // The links stand at the facing edges of the two groups: this one last in the first group,
    // undoLinkPrevious first in the second. Undo reads a group backwards and Redo forwards, so
    // either meets its link after the group's text work and then queues the partner.
    logMark(ed->doc(), undoLinkNext, 0);
    ed->recordEditStep(m, 0, m, 1, 0);
    ed->closeUndoStep();
    logMark(ed->doc(), undoLinkPrevious, 0);
    ASSERT_TRUE(ed->doc().insertParagraphBytes(m, at, reinterpret_cast<const uint8_t*>("y"), 1));
    ed->recordEditStep(m, 1, m, 2, 0);
    ed->closeUndoStep();
    // Where the second step ends; elsewhere the first Undo would just move the caret.
    ASSERT_EQ(ed->placeCaret(m, 2), 1);

    ASSERT_EQ(ed->undo(0), 1);
    EXPECT_EQ(text(*ed, m), "x");
    // Queued during the replay and so ahead of the step's refresh commands. runQueue then undoes
    // the first group before the busy state ends.
    EXPECT_EQ(ed->codes().front(), 32);
    ed->runQueue();
    EXPECT_EQ(text(*ed, m), "");
    EXPECT_FALSE(ed->canUndo());

    ASSERT_EQ(ed->redo(0), 1);
    EXPECT_EQ(text(*ed, m), "x");
    EXPECT_EQ(ed->codes().front(), 33);
    ed->runQueue();
    EXPECT_EQ(text(*ed, m), "xy");
    EXPECT_FALSE(ed->canRedo());
}

TEST_F(docUndo, ALostRecordingLeavesNothingToUndoAndTheTextIntact) {
    auto ed = make();
    const int32_t m = ed->doc().pages().at(0).firstPara;
    int32_t at = 0;
    ASSERT_TRUE(ed->doc().insertParagraphBytes(m, at, reinterpret_cast<const uint8_t*>("ab"), 2));
    ed->recordEditStep(m, 0, m, 2, 0);
    ed->closeUndoStep();
    ASSERT_TRUE(ed->canUndo());
    const bytes clean = saved(*ed);
    EXPECT_FALSE(ed->history().isModified());

    cStyleAttr st = *ed->doc().styles().styleAt(1);
    st.chr.size = 40;
    // Allocation fails for the logging call alone and is restored right after it, so the style
    // change below happens without a record.
    heapFailAfter(0);
    logStyleChange(ed->doc(), 1, *ed->doc().styles().styleAt(1), st);
    heapFailAfter(-1);
    *ed->doc().styles().styleAt(1) = st;
    ed->recordEditStep(m, 2, m, 2, 0);
    ed->closeUndoStep();
    // The earlier step is given up as well: its record no longer leads to a known state once a
    // change is absent from the log.
    EXPECT_FALSE(ed->canUndo());
    EXPECT_EQ(ed->undo(1), 0);
    EXPECT_EQ(text(*ed, m), "ab");
    EXPECT_EQ(ed->doc().styles().styleAt(1)->chr.size, 40);
    // No step is left to differ from the saved one, yet the document has changed since the save,
    // so the history must still report it as modified.
    EXPECT_TRUE(ed->history().isModified());
    EXPECT_NE(saved(*ed), clean);
}

TEST_F(docUndo, TheCaretIsInASelectionBetweenItsEndsInclusive) {
    auto ed = make({"one", "two"});
    const int32_t m = ed->doc().pages().at(0).firstPara;
    ed->markSelectionEnds(m, 1, m + 1, 2);
    struct row { int32_t para, offset, inside; };
    // The selection runs from (m, 1) to (m + 1, 2). Offsets count against an end just in that
    // end's own paragraph: (m, 3) and (m + 1, 0) are inside, while (m, 0) and (m + 1, 3) miss by
    // one.
    const row rows[] = {{m, 0, 0}, {m, 1, 1}, {m, 3, 1}, {m + 1, 0, 1}, {m + 1, 2, 1}, {m + 1, 3, 0}};
    for (const row& r : rows) {
        ed->markCaretAt(r.para, r.offset);
        EXPECT_EQ(ed->caretInSelection(), r.inside) << r.para << " " << r.offset;
    }
    cSelInfo collapsed = ed->selectionInfo();
    // With both ends at (m, 1) and the caret there too, the inclusive comparison alone would say
    // yes; an empty selection must still hold nothing.
    collapsed.moving = collapsed.anchor;
    ed->takeSelection(collapsed);
    ed->markCaretAt(m, 1);
    EXPECT_EQ(ed->caretInSelection(), 0);
}

TEST_F(docUndo, TheDeleteKeyWaitsForAPendingLayoutInTheCharacterQueue) {
    auto ed = make();
    ed->setIdleProcessing(1);
    ed->doc().markPassStarted();
    // The 1 means the key was put in the queue; a deletion that runs would return the 7 from
    // deleteChar.
    EXPECT_EQ(ed->deleteCharUnlessBusy(14), 1);
    EXPECT_TRUE(ed->deletions.empty());
    // The waiting key sits in the pane's own queue, which is a different list from the queued
    // vector kept by this class.
    EXPECT_EQ(ed->commandQueue().containsCode(docCmdTypedChunk), 1);
    ed->doc().cancelLayoutPass();
    EXPECT_EQ(ed->runQueuedDocCommands(), 7);  // the waiting deletion, replayed
    EXPECT_EQ(ed->deleteCharUnlessBusy(14), 7);
    // The first 14 is the key that waited and the second the one typed with no layout pending, so
    // the wait neither lost nor doubled it.
    EXPECT_EQ(ed->deletions, (std::vector<int32_t>{14, 14}));
    ed->setIdleProcessing(0);
}
