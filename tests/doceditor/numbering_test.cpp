// Numbered items and their references: deleting an item renumbers the later ones and the
// fields citing them one changed paragraph per idle round, with the counter record at the end;
// insertion raises later items and relinks pending marks; the number for a new item; the full
// update that turns pending marks into "_".
#include "docmodel/inbandCodes.h"
#include "doceditor/docNumbering.h"
#include "editingFixture.h"

namespace {
struct numbering : editingTest {
    // Captions 1, 2, 3 in paragraphs 0 to 2 (each item followed by text), the fields "1", "2"
    // and "3" in paragraph 3.
    int32_t captions(editingDocEditor& ed) {
        const int32_t first = fill(ed, {item(codeFigureNumber, 1) + text(" one"), item(codeFigureNumber, 2) + text(" two"),
                                        item(codeFigureNumber, 3) + text(" three"),
                                        field(codeFigureField, "1") + field(codeFigureField, "2") +
                                            field(codeFigureField, "3")});
        ed.doc().scanAfterLoading();
        return first;
    }
    // The Delete command's part: the scan in counting mode, the deletion, the options, the walk.
    static void deleteRange(editingDocEditor& ed, int32_t para, int32_t pos, int32_t n) {
        ed.closeUndoStep();
        ed.scanObjectsInRange(para, pos, para, pos + n, 0, 0);
        ASSERT_TRUE(ed.doc().deleteParagraphBytes(para, pos, n));
        ed.doc().numbering().logFlag = ed.doc().numbering().activeFlag = 1;
        ed.scheduleRenumberAfterRemoval();
    }
};
}  // namespace

TEST_F(numbering, DeletingACaptionRenumbersLaterItemsAndTheirReferences) {
    struct deletion {
        const char* what;
        int32_t updateFields;
        int32_t caption;  // 1-based
        bytes third;      // paragraph 2 afterwards
        bytes fields;     // paragraph 3 afterwards
    };
    const deletion cases[] = {
        {"caption 2", 1, 2, item(codeFigureNumber, 2) + text(" three"),
         field(codeFigureField, "1") + field(codeFigureField, "_") + field(codeFigureField, "2")},
        {"caption 2, fields not updated", 0, 2, item(codeFigureNumber, 2) + text(" three"),
         field(codeFigureField, "1") + field(codeFigureField, "2") + field(codeFigureField, "3")},
        {"the last caption", 1, 3, text(" three"),
         field(codeFigureField, "1") + field(codeFigureField, "2") + field(codeFigureField, "_")},
    };
    for (const deletion& c : cases) {
        SCOPED_TRACE(c.what);
        auto ed = make();
        const int32_t first = captions(*ed);
        ASSERT_EQ(ed->doc().numbering().counters[fieldFigure], 3);
        const bytes before = ed->text(first + 3);
        ed->doc().setUpdateFields(c.updateFields);
        deleteRange(*ed, first + c.caption - 1, 0, 4);
        EXPECT_EQ(ed->queuedCodes(), std::vector<int32_t>{25});
        ed->runQueue();

        EXPECT_EQ(ed->text(first + 2), c.third);
        EXPECT_EQ(ed->text(first + 3), c.fields);
        EXPECT_EQ(ed->doc().numbering().counters[fieldFigure], 2);
        // The deletion, the renumbered paragraphs' redraws and the counter record form one
        // group, closed after the edit step.
        auto groups = ed->groups();
        ASSERT_GE(groups.size(), 2u);
        int counterRecords = 0;
        for (const loggedRecord& r : groups.back()) counterRecords += r.op == undoFigureCounter;
        EXPECT_EQ(counterRecords, 1);
        EXPECT_EQ(groups.back().back().op, undoFigureCounter);

        ed->undo(1);
        bool counterSeen = false;
        for (size_t i = 0; i < ed->undone.size(); ++i) {
            if (ed->undone[i].op != undoFigureCounter) continue;
            counterSeen = true;
            const bytes& d = ed->undoneData[i];
            ASSERT_EQ(d.size(), 9u);
            EXPECT_EQ(d[0] | d[1] << 8, c.caption);  // above the removed number
            EXPECT_EQ(int32_t(d[4] | d[5] << 8 | d[6] << 16 | uint32_t(d[7]) << 24), -1);
        }
        EXPECT_TRUE(counterSeen);
        EXPECT_EQ(ed->doc().numbering().counters[fieldFigure], 3);
        EXPECT_EQ(ed->text(first + 3), before);
        EXPECT_EQ(ed->text(first + 2), item(codeFigureNumber, 3) + text(" three"));
    }
}

TEST_F(numbering, TheWalkChangesOneParagraphPerRoundAndPassesUnchangedOnes) {
    auto ed = make();
    std::vector<bytes> paras = {item(codeTableNumber, 1), item(codeTableNumber, 2)};
    for (int i = 0; i < 40; ++i) paras.push_back(i % 10 == 0 ? field(codeTableField, "2") : text("plain"));
    const int32_t first = fill(*ed, paras);
    ed->doc().scanAfterLoading();
    ed->doc().setUpdateFields(true);
    deleteRange(*ed, first, 0, 4);
    // Table 2 becomes 1 and the four fields citing it follow, a changed paragraph a round; the
    // last round passes the unchanged rest and ends the walk.
    EXPECT_EQ(ed->runQueue(), 6);
    EXPECT_EQ(ed->text(first + 1), item(codeTableNumber, 1));
    EXPECT_EQ(ed->text(first + 12), field(codeTableField, "1"));
    int redraws = 0;
    const auto groups = ed->groups();
    for (const loggedRecord& r : groups.back()) redraws += r.op == undoRedrawParagraph;
    EXPECT_EQ(redraws, 5);
}

TEST_F(numbering, InsertionRaisesLaterItemsAndResolvesPendingMarks) {
    auto ed = make();
    // Table 1, the pasted tables numbered 2 and 3 already, the references pasted with them
    // still marked with their clipboard numbers "-1" and "-2", and the old table 2 after them.
    const int32_t first = fill(*ed, {item(codeTableNumber, 1), item(codeTableNumber, 2) + item(codeTableNumber, 3),
                                     field(codeTableField, "-1") + field(codeTableField, "-2"),
                                     item(codeTableNumber, 2), field(codeTableField, "2")});
    ed->doc().setUpdateFields(true);
    ed->doc().numbering().counters[fieldTable] = 2;
    ed->doc().numbering().kindFlags[fieldTable] = 1;
    ed->doc().numbering().shifts[fieldTable] = 2;
    ed->doc().numbering().targetLow[fieldTable] = 2, ed->doc().numbering().targetHigh[fieldTable] = 3;
    ed->doc().numbering().sourceLow[fieldTable] = 1, ed->doc().numbering().sourceHigh[fieldTable] = 2;
    ed->doc().numbering().endParagraph = first + 2;
    ed->doc().numbering().endPosition = 0;
    ed->scheduleRenumberAfterInsertion();
    ed->runQueue();
    EXPECT_EQ(ed->text(first + 2), field(codeTableField, "2") + field(codeTableField, "3"));
    EXPECT_EQ(ed->text(first + 3), item(codeTableNumber, 4));
    EXPECT_EQ(ed->text(first + 4), field(codeTableField, "4"));
    EXPECT_EQ(ed->doc().numbering().counters[fieldTable], 4);
}

TEST_F(numbering, PastedTablesTakeTheNextNumbersAndKeepTheirReferences) {
    auto ed = make();
    // Tables 1 and 2, then two pasted tables numbered 1 and 2 in the clipboard data with the
    // references to them, then the old table 3 and a reference to it.
    const int32_t first = fill(*ed, {item(codeTableNumber, 1), item(codeTableNumber, 2),
                                     item(codeTableNumber, 1) + text(" a ") + field(codeTableField, "2"),
                                     item(codeTableNumber, 2) + field(codeTableField, "1") + text("b"),
                                     item(codeTableNumber, 3) + field(codeTableField, "3")});
    ed->doc().setUpdateFields(true);
    ed->doc().numbering().counters[fieldTable] = 3;
    ed->markClipboardWritten(0, 0);
    ed->scanObjectsInRange(first + 2, 0, first + 4, 0, 1, 0);
    // The pasted references wait with a mark until the walk relinks them.
    EXPECT_EQ(ed->text(first + 2), item(codeTableNumber, 3) + text(" a ") + field(codeTableField, "-2"));
    EXPECT_EQ(ed->text(first + 3), item(codeTableNumber, 4) + field(codeTableField, "-1") + text("b"));
    ed->scheduleRenumberAfterInsertion();
    ed->runQueue();
    EXPECT_EQ(ed->text(first + 2), item(codeTableNumber, 3) + text(" a ") + field(codeTableField, "4"));
    EXPECT_EQ(ed->text(first + 3), item(codeTableNumber, 4) + field(codeTableField, "3") + text("b"));
    EXPECT_EQ(ed->text(first + 4), item(codeTableNumber, 5) + field(codeTableField, "5"));
    EXPECT_EQ(ed->doc().numbering().counters[fieldTable], 5);
}

TEST_F(numbering, ItemNumbersStopAt9999) {
    auto ed = make();
    const int32_t first = fill(*ed, {item(codeFigureNumber, 1), item(codeFigureNumber, 9998)});
    ed->doc().numbering().kindFlags[fieldFigure] = 1;
    ed->doc().numbering().shifts[fieldFigure] = 3;
    ed->doc().numbering().endParagraph = first + 1;
    ed->scheduleRenumberAfterInsertion();
    ed->runQueue();
    EXPECT_EQ(ed->text(first + 1), item(codeFigureNumber, 9999));
    EXPECT_EQ(ed->text(first), item(codeFigureNumber, 1));
}

TEST_F(numbering, ANewItemTakesOneMoreThanTheNearestEarlierOne) {
    auto ed = make();
    const int32_t first = fill(*ed, {text("no items"), item(codeFigureNumber, 7) + text("x"), text("between"),
                                     text("later")});
    EXPECT_EQ(nextFigureNumber(*ed, first, 3), 1);
    EXPECT_EQ(nextFigureNumber(*ed, first + 1, 0), 1);
    EXPECT_EQ(nextFigureNumber(*ed, first + 1, 4), 8);
    EXPECT_EQ(nextFigureNumber(*ed, first + 3, 2), 8);
    EXPECT_EQ(nextTableNumber(*ed, first + 3, 2), 1);
}

TEST_F(numbering, AFullUpdateTurnsPendingMarksIntoBlanksUnlessSkipped) {
    auto ed = make();
    const int32_t first = fill(*ed, {field(codeReferenceField, "-4") + text(" and ") + field(codeReferenceField, "4")});
    ed->markClipboardWritten(0, 1);
    ed->startObjectUpdate();
    EXPECT_TRUE(ed->queue.empty());
    EXPECT_EQ(ed->skipNextUpdate(), 0);

    ed->markClipboardWritten(1, 0);
    ed->startObjectUpdate();
    EXPECT_EQ(ed->ownData(), 0);
    EXPECT_EQ(ed->cutFlag(), 0);
    ed->runQueue();
    EXPECT_EQ(ed->text(first), field(codeReferenceField, "_4") + text(" and ") + field(codeReferenceField, "4"));

    // Read-only, it waits in the queue as command 28.
    ed->setEditMode(0);
    ed->startObjectUpdate();
    EXPECT_EQ(ed->queuedCodes(), std::vector<int32_t>{28});
}

TEST_F(numbering, PastedFontsMatchByNumberWhenBoundAndByNameWhenNot) {
    auto ed = make();
    fill(*ed, {text("x")});
    ed->doc().fonts().findOrAdd(cString("Missing Here"), -1);
    const int16_t before = ed->doc().fonts().count();
    ed->notePastedFont(cString("Arial"));         // bound on this machine: found by number
    ed->notePastedFont(cString("Missing Here"));  // the same unbound face
    ed->notePastedFont(cString("Also Missing"));  // another unbound face: added
    ed->mergeObjectFontsAndColors();
    EXPECT_EQ(ed->doc().fonts().count(), before + 1);
    EXPECT_EQ(std::string(ed->doc().fonts().at(before).name.str()), "Also Missing");
}
