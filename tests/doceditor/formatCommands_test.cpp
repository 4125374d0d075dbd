// Format commands: bold on a selection as codes around it in one undo group closed by its
// redraw snapshot, changes made while busy merged into one queued command, the selection
// summary's clamps, paragraph styles, indents and alignment with their records, and the
// page format's hundredth-of-a-millimetre comparisons and header-only change.
#include <algorithm>
#include <cstring>

#include "docdialogs/cFormatPageDlg.h"
#include "docmodel/inbandCodes.h"
#include "doceditor/paraPositions.h"
#include "editingFixture.h"

namespace {
// The pane's queue is only recorded, so these tests see the document as a command leaves it,
// before deferred work has run. What a queued code would have done, such as ending the busy state,
// a test must do itself.
struct formatCommands : editingTest {
    // Selects [from, to) of a paragraph with the attributes in force at both ends as the
    // summary, as the selection moves do.
    static void select(editingDocEditor& ed, int32_t para, int32_t from, int32_t to) {
        const cParaView view = cParaView::of(*ed.paragraphAt(para));
        // Starts from the current summary so that fields not set below keep their values. Both
        // ends lie in one paragraph, with from as the anchor and to as the moving end.
        cSelInfo s = ed.selectionInfo();
        s.anchor.paragraph = s.moving.paragraph = para;
        s.anchor.offset = from;
        s.moving.offset = to;
        paraCharAttrsAt(view, ed.doc().info(), from, s.anchor.charAttr);
        paraCharAttrsAt(view, ed.doc().info(), to, s.moving.charAttr);
        // The text between the ends is not scanned: the attributes at the start stand for the
        // whole selection. That holds only for uniformly formatted text, such as the plain "abcd"
        // used here.
        s.charAttr = s.anchor.charAttr;
        s.charMask = 0;
        ed.takeSelection(s);
        // The caret goes to the moving end, so that caret and selection agree before a command
        // runs.
        ed.markCaretAt(para, to);
    }
    // Reads the page as it stands, so that a test can change one field and expect records for that
    // field alone. Widow and orphan control are not read here; callers copy them from the layout
    // pass, or their defaults could count as a change.
    static cPageFormat pageOf(editingDocEditor& ed) {
        cPageFormat p;
        p.usePrinterPage = ed.doc().usePrinterPage() != 0;
        p.paperWidth = ed.doc().info().paperWidth;
        p.paperHeight = ed.doc().info().paperHeight;
        p.left = ed.doc().info().margins[0], p.top = ed.doc().info().margins[1];
        p.right = ed.doc().info().margins[2], p.bottom = ed.doc().info().margins[3];
        p.headerDistance = ed.doc().sections()[recordOrderOf(docSection::defaultHeader)].distance;
        p.footerDistance = ed.doc().sections()[recordOrderOf(docSection::defaultFooter)].distance;
        return p;
    }
    // Opcodes of the newest group in the order they were written, with 0 for a text edit. Since
    // groups() drops an empty group at the end, the answer is the same whether or not the group
    // has just been closed; an empty log gives an empty list.
    static std::vector<int> opsOfLastGroup(editingDocEditor& ed) {
        std::vector<int> ops;
        auto groups = ed.groups();
        if (!groups.empty())
            for (const loggedRecord& r : groups.back()) ops.push_back(r.op);
        return ops;
    }
};
}  // namespace

TEST_F(formatCommands, BoldOnASelectionIsOneGroupEndedByItsSnapshot) {
    auto ed = make();
    const int32_t p = fill(*ed, {text("abcd")});
    // Filling the document has already left a closed group in the log, so the test compares
    // against this count instead of expecting exactly one group.
    const size_t before = ed->groups().size();
    select(*ed, p, 1, 3);
    uint16_t mask = 0;
    // Setting the attribute updates the typing format and reports the changed bit in mask; the
    // commit below takes that mask to know what to apply to the selection.
    ed->setBold(1, mask);
    EXPECT_EQ(mask, chgBold);
    EXPECT_EQ(ed->typingFormat().bold, 1);
    ed->commitCharFormat(mask);

    const bytes bold = {0x61, 0x03, 0xDF, 0x00, 0x62, 0x63, 0x03, 0xFF, 0x00, 0x64};
    EXPECT_EQ(ed->text(p), bold);
    // The end moves behind the code that restores the text after the selection.
    EXPECT_EQ(ed->selectionInfo().end->offset, 9);
    // Both codes and the snapshot must share one group, or a single undo would take back only part
    // of the change.
    auto groups = ed->groups();
    ASSERT_EQ(groups.size(), before + 1);
    EXPECT_EQ(groups.back().back().op, undoRedrawSnapshot);
    EXPECT_EQ(groups.back().back().length, redrawSnapshotSize + 1);
    // The selection's redraw scrolls to the caret, then the bars refresh and the busy state ends.
    EXPECT_EQ(ed->queuedCodes(), (std::vector<int32_t>{21, 22, 30}));
    EXPECT_EQ(ed->doc().request().kind, 7);
    EXPECT_EQ(ed->doc().request().endParagraph, p);
    EXPECT_EQ(ed->doc().request().endPosition, 9);
    EXPECT_TRUE(ed->canUndo());
    // Nothing replays the queued codes here, so the busy state is ended by hand before undo and
    // redo are tried.
    ed->endBusy();

    ed->undo(1);
    EXPECT_EQ(ed->text(p), text("abcd"));
    ed->redo(1);
    EXPECT_EQ(ed->text(p), bold);
}

TEST_F(formatCommands, ChangesWhileBusyShareOneQueuedCommand) {
    auto ed = make();
    const int32_t p = fill(*ed, {text("abcd")});
    select(*ed, p, 0, 4);
    // A running layout pass makes the editor busy, so the commits below must queue their work
    // instead of changing the text.
    ed->setIdleHandler(true);
    ed->doc().markPassStarted();
    uint16_t mask = 0;
    ed->setBold(1, mask);
    ed->commitCharFormat(mask);
    // Cleared so that the second commit brings only the size change. The bold bit found in the
    // queued command then comes from merging, not from a mask carried over.
    mask = 0;
    ed->setFontSize(300, mask);
    EXPECT_EQ(ed->typingFormat().pointSize, 300);
    // The typing format keeps the 300 that was asked for, while the selection summary holds the
    // size clamped to 223.
    EXPECT_EQ(ed->selectionInfo().charAttr.size, 223);
    ed->commitCharFormat(mask);
    ASSERT_EQ(ed->queue.size(), 1u);
    EXPECT_EQ(ed->queue[0].code, 8);
    EXPECT_EQ(ed->queue[0].first, chgBold | chgSize);
    // The text is still plain because the queued command has not been replayed; only its bits have
    // been gathered.
    EXPECT_EQ(ed->text(p), text("abcd"));
    ed->doc().cancelLayoutPass();
    ed->setIdleHandler(false);
}

TEST_F(formatCommands, OffsetsInTheSummaryStayWhereCodesCanHoldThem) {
    struct offsetCase {
        const char* what;
        bool superscript;
        int16_t offset;
        int8_t stored;
    };
    // Subscript offsets are stored as positive values and superscript offsets as negative ones,
    // each with its own limit: 150 becomes 112 as a subscript but -111 as a superscript, while 100
    // and 3 keep their size.
    const offsetCase cases[] = {
        {"subscript 150", false, 150, 112}, {"subscript 100", false, 100, 100},
        {"superscript 3", true, 3, -3},     {"superscript 150", true, 150, -111},
    };
    for (const offsetCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new editor for each case keeps the offset set by one case from reaching the next.
        auto ed = make();
        const int32_t p = fill(*ed, {text("abcd")});
        select(*ed, p, 0, 2);
        uint16_t mask = 0;
        if (c.superscript) {
            ed->doc().setSuperscriptOffset(c.offset);
            ed->setSuperscript(1, mask);
        } else {
            ed->doc().setSubscriptOffset(c.offset);
            ed->setSubscript(1, mask);
        }
        EXPECT_EQ(mask, chgVpos);
        EXPECT_EQ(ed->selectionInfo().charAttr.vpos, c.stored);
    }
}

TEST_F(formatCommands, StylesReachTheSelectedParagraphsOnly) {
    auto ed = make();
    const int32_t p = fill(*ed, {text("one"), bytes(), text("three")});
    // The selection ends at offset 0 of the third paragraph, so it covers none of its text and
    // that paragraph must keep style 0.
    ed->markSelectionEnds(p, 1, p + 2, 0);
    ed->applyStyle(3);
    EXPECT_EQ(ed->doc().paraSpec(p)->style, 3);
    EXPECT_EQ(ed->doc().paraSpec(p + 1)->style, 3);
    EXPECT_EQ(ed->doc().paraSpec(p + 2)->style, 0);
    // The empty paragraph takes the style's look; the other keeps its own.
    EXPECT_EQ(ed->doc().paraSpec(p + 1)->chr, ed->doc().styles().style(3).chr);
    EXPECT_EQ(ed->doc().paraSpec(p)->chr, cCharAttr{});
    // One style record for each of the two paragraphs, then one character record for the empty one
    // alone, since the paragraph with text keeps its own attributes. The snapshot closes the
    // group.
    EXPECT_EQ(opsOfLastGroup(*ed), (std::vector<int>{undoParaStyle, undoParaStyle, undoCharAttrs, undoRedrawSnapshot}));
    EXPECT_EQ(ed->queuedCodes(), std::vector<int32_t>{22});
    // The same style again changes nothing.
    ed->applyStyle(3);
    EXPECT_EQ(ed->queuedCodes(), std::vector<int32_t>{22});
}

TEST_F(formatCommands, AnIndentEqualToTheStylesIsStoredAsInheritedButRecordedAsTheValue) {
    auto ed = make();
    const int32_t p = fill(*ed, {text("one")});
    ed->markCaretAt(p, ed->caret().offset);
    const float styleLeft = ed->doc().styleOf(p).para.leftIndent;
    cParaAttr r;
    r.leftIndent = 12.5f;
    // A set bit means the attribute is left alone, so the complement of the left indent's bit
    // changes that indent and ignores the rest of r. The cast is needed because the complement is
    // computed as an int.
    const uint16_t leaveAllButLeft = uint16_t(~paraMixLeftIndent);
    EXPECT_EQ(ed->applyIndentsAndTabs(r, leaveAllButLeft), 1);
    EXPECT_EQ(ed->doc().paraSpec(p)->para.leftIndent, 12.5f);
    r.leftIndent = styleLeft;
    // Ends the group of the 12.5 change, so that the undo below takes back only the step from 12.5
    // to the style's indent.
    ed->doc().opManager().closeGroup();
    EXPECT_EQ(ed->applyIndentsAndTabs(r, leaveAllButLeft), 1);
    EXPECT_TRUE(paraMarker::isIndentInherited(ed->doc().paraSpec(p)->para.leftIndent));
    // The paragraph now holds the inherited marker, not a number, yet asking for the style's value
    // again must count as no change.
    EXPECT_EQ(ed->applyIndentsAndTabs(r, leaveAllButLeft), 0);
    ed->doc().opManager().closeGroup();
    ed->doc().undo();
    ASSERT_FALSE(ed->undoneData.empty());
    const bytes& d = ed->undoneData.back();
    ASSERT_EQ(d.size(), 9u);
    float recorded;
    // Bytes 4 to 7 of the record hold the new indent. It must be the real value, not the inherited
    // marker that the paragraph stores. The copy avoids reading a float at an address that may not
    // be aligned for one.
    std::memcpy(&recorded, d.data() + 4, 4);
    EXPECT_EQ(recorded, styleLeft);
}

TEST_F(formatCommands, PageFormatComparesHundredthsAndAHeaderOnlyChangeRepaintsHeaders) {
    struct pageCase {
        const char* what;
        void (*change)(cPageFormat&);
        std::vector<int> ops;
        bool step;
    };
    // Against a width of 210, 210.004 rounds to 210.00 and counts as equal, while 210.006 rounds
    // to 210.01 and counts as a change. Header and footer changes are recorded with a redraw of
    // their own kind instead of a page relayout.
    const pageCase cases[] = {
        {"width 210.004", [](cPageFormat& p) { p.paperWidth = 210.004; }, {}, false},
        {"width 210.006", [](cPageFormat& p) { p.paperWidth = 210.006; }, {undoPaperSize, undoPageRelayout}, true},
        {"header distance", [](cPageFormat& p) { p.headerDistance = 20; }, {undoHeaderDistance, undoHeadersRedraw}, true},
        {"first-page footer", [](cPageFormat& p) { p.footerFirst = true; }, {undoFooterFirst, undoFootersRedraw}, true},
        {"widows", [](cPageFormat& p) { p.avoidWidows = !p.avoidWidows; }, {undoWidows, undoPageRelayout}, true},
    };
    for (const pageCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto ed = make();
        fill(*ed, {text("text")});
        // Written straight into the document, so it leaves no record; it must come before pageOf,
        // which copies the width into the format being changed.
        ed->doc().info().paperWidth = 210;
        cPageFormat page = pageOf(*ed);
        page.avoidWidows = ed->doc().pass().avoidWidows;
        page.avoidOrphans = ed->doc().pass().avoidOrphans;
        c.change(page);
        const size_t before = ed->groups().size();
        ed->applyPageFormat(page);
        // With no new group, the last one would be the group left by filling the document, so the
        // count is compared instead of the opcodes.
        if (c.ops.empty()) {
            EXPECT_EQ(ed->groups().size(), before);
        } else {
            EXPECT_EQ(opsOfLastGroup(*ed), c.ops);
        }
        // The unchanged case expects no undo step although filling left a group in the log: groups
        // written directly to the document are not steps of the editor.
        EXPECT_EQ(ed->canUndo() != 0, c.step);
    }

    auto ed = make();
    fill(*ed, {text("text")});
    cPageFormat page = pageOf(*ed);
    page.avoidWidows = ed->doc().pass().avoidWidows;
    page.avoidOrphans = ed->doc().pass().avoidOrphans;
    page.headerDistance = 17.5;
    ed->applyPageFormat(page);
    // One header distance serves the default, first-page and even-page headers, so all three
    // records must take it while the footer's stays as it was.
    for (docSection s : {docSection::defaultHeader, docSection::firstHeader, docSection::evenHeader})
        EXPECT_EQ(ed->doc().sections()[recordOrderOf(s)].distance, 17.5);
    EXPECT_EQ(ed->doc().sections()[recordOrderOf(docSection::defaultFooter)].distance, page.footerDistance);
    EXPECT_EQ(ed->groups().back().back().length, 0);  // the bare record 43
}

TEST_F(formatCommands, RulerMarginsAlreadyInForceWriteNothing) {
    // Stands in for a ruler drag: the mask of all ones leaves every paragraph attribute alone, so
    // only the two margins can cause a change.
    struct rulerDoc : editingDocEditor {
        using editingDocEditor::editingDocEditor;
        double left = 0, right = 0;
        bool rulerDraggedState(cParaAttr&, uint16_t& leave, double& l, double& r) override {
            leave = 0xFFFF;
            l = left, r = right;
            return true;
        }
    };
    auto ed = std::make_unique<rulerDoc>(frame.get(), nullptr, options);
    fill(*ed, {text("text")});
    // Starts from the margins in effect, so the first call has nothing to change; moving the left
    // one by 5 then gives the second call a real difference.
    ed->left = ed->doc().info().marginsInEffect[0];
    ed->right = ed->doc().info().marginsInEffect[2];
    const size_t before = ed->groups().size();
    ed->applyRulerChanges(0);
    EXPECT_EQ(ed->groups().size(), before);
    ed->left += 5;
    ed->applyRulerChanges(0);
    EXPECT_EQ(opsOfLastGroup(*ed), (std::vector<int>{undoSideMargins, undoObjectsAndLayout}));
    EXPECT_EQ(ed->doc().info().margins[0], ed->left);
}

TEST_F(formatCommands, HidingTheMarginsTakesTheCaretFromAHeaderIntoTheTextArea) {
    // Must be set before make(), which passes the options to the new pane.
    options.viewMargins = 1;
    auto ed = make();
    const int32_t p = fill(*ed, {text("text")});
    cParaPosInfo inHeader = ed->caret();
    inHeader.paragraph = p, inHeader.page = 1;
    ed->takeCaretRecord(inHeader);
    // The caret's paragraph is still one of the main text; this flag alone puts the caret in the
    // header. The footer state is passed back unchanged.
    ed->markCaretSection(1, ed->caretInFooter());
    // Worked out before the margins are hidden. The caret is on page 1, counted from 0, so the
    // text area starts one page pitch plus the top margin down, and 0.01 puts the point just
    // inside it.
    const double expected = ed->doc().pagePitch() + ed->doc().shownTopMargin() + 0.01;
    ed->setShowMargins(0, 1);
    EXPECT_EQ(ed->doc().viewMargins(), 0);
    EXPECT_DOUBLE_EQ(ed->movedTo[1], expected);
    EXPECT_EQ(opsOfLastGroup(*ed), std::vector<int>{undoMarginsView});
    // Shown again, from the text area, the caret stays.
    ed->calls.clear();
    ed->markCaretSection(0, ed->caretInFooter());
    ed->setShowMargins(1, 1);
    // The list was cleared above, so a count of 0 shows that no move was asked for; movedTo would
    // still hold the earlier point.
    EXPECT_EQ(std::count(ed->calls.begin(), ed->calls.end(), "moveCaret"), 0);
    EXPECT_EQ(ed->doc().viewMargins(), 1);
}

TEST_F(formatCommands, TheWholePageViewsScaleIsTheSameWhicheverSwitchCameFirst) {
    auto ed = make();
    fill(*ed, {text("text")});
    ed->setShowMargins(1, 0);
    ed->setWholePageView(1, 0);
    const double marginsFirst = ed->doc().info().vScale;
    ed->setWholePageView(0, 0);
    ed->setShowMargins(0, 0);
    // The margins are hidden at this point, yet the scale must already equal the one found with
    // them shown, so that showing them afterwards does not change it.
    ed->setWholePageView(1, 0);
    EXPECT_DOUBLE_EQ(ed->doc().info().vScale, marginsFirst);
    ed->setShowMargins(1, 0);
    EXPECT_DOUBLE_EQ(ed->doc().info().vScale, marginsFirst);
    // The page with its margins shown fits the pane.
    const zRect r = ed->getClientTextRect();
    // The scale may leave room to spare, so the scaled page height only has to stay within the
    // pane's text area.
    EXPECT_LE(ed->doc().info().pageHeightInView * ed->doc().info().vScale, double(r.bottom - r.top));
}
