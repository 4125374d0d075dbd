// Typing and deleting in a laid-out document pane, through the keys of the test driver where a
// user would press them: the bytes each edit leaves, the undo records it writes, the paragraph
// records and stored indices that follow splits and joins, the typing format state, the
// navigation keys and Redo.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "testBox.h"
#include "docmodel/docUndoRecords.h"
#include "doceditor/cDocEditor.h"
#include "doceditor/paraPositions.h"
#include "objects/cObject.h"
#include "platform/core/zEvents.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/messageBox.h"
#include "platform/system.h"
#include "platform/test/zTestApp.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"
#include "util/text/cUndoRing.h"

namespace {

using bytes = std::vector<uint8_t>;

// A pane whose neighbours (queue, caret moves, edit history) are small stand-ins that record.
class typingEditor : public cDocEditor {
public:
    using cDocEditor::cDocEditor;
    std::vector<int32_t> queued, queuedChars, prepended;
    std::vector<int32_t> undoneOps;
    std::vector<std::string> calls;

    void queueDocCommand(int32_t code, int32_t, int32_t) override { queued.push_back(code); }
    void prependDocCommand(int32_t code, int32_t, int32_t) override { prepended.push_back(code); }
    int32_t queueTypedChar(int32_t code) override {
        queuedChars.push_back(code);
        return 1;
    }
    void scheduleRenumberAfterRemoval() override { calls.push_back("renumber"); }
    void applyDocRecord(int32_t k, int32_t line, const uint8_t* data, int32_t length, bool redo) override {
        if (!redo) undoneOps.push_back(k);
        cDocEditor::applyDocRecord(k, line, data, length, redo);
    }
};

struct docTyping : ::testing::Test {
    zTestApp t;
    std::unique_ptr<zMDIAppFrame> frame;
    cDocumentOptions options;
    std::unique_ptr<typingEditor> ed;
    int32_t mainFirst = 0;

    void SetUp() override {
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 500, 800, 200),
                                      zSyntheticFace::fixed("Arial", 500, 800, 200)});
        installedFontList().build({"Times New Roman", "Arial"}, {});
        frame = std::make_unique<zMDIAppFrame>("Cavorin");
        frame->move(0, 0, 1000, 800);
        t.app().setMainFrame(frame.get());
        options.viewRuler = 0;
        options.viewMargins = 1;
        scriptedBoxes().clear();
        clearBeepLog();
        setGlobalInsertMode(1);
        ed = std::make_unique<typingEditor>(frame.get(), nullptr, options);
        ed->move(0, 0, 600, 400);
        ed->show();
    }
    void TearDown() override {
        ed.reset();
        setGlobalInsertMode(1);
        t.app().setMainFrame(nullptr);
        frame.reset();
        zFontCatalogue::useInstalled();
    }

    // Seven sections: one empty paragraph in each header and footer, then the main text; all laid out.
    void build(const std::vector<std::string>& mainText) {
        for (int32_t r : {0, 2, 4, 1, 3, 5}) {
            ed->doc().sections()[r].area.firstPara = ed->doc().lineCount();
            ASSERT_TRUE(ed->doc().appendParagraph("", 0));
            ASSERT_TRUE(ed->doc().insertSectionEnd(ed->doc().lineCount()));
        }
        mainFirst = ed->doc().lineCount();
        for (const std::string& s : mainText) ASSERT_TRUE(ed->doc().appendParagraph(s.data(), int32_t(s.size())));
        ASSERT_TRUE(ed->doc().insertSectionEnd(ed->doc().lineCount()));
        ed->doc().setPageStart(0, mainFirst, 0);
        for (int32_t s = 0; s < sectionCount; ++s) {
            ed->doc().relayoutSection(s, -1);
            settle();
        }
        ed->doc().opManager().clear();
        ed->resetEditHistory();
    }
    // Runs the pass to its end and puts the caret where the last edit left it.
    void settle() {
        ed->doc().takeStartedPass();
        for (int guard = 0; ed->doc().passRunning() && guard < 100000; ++guard) ed->doc().paginateStep();
        // The busy state of a full relayout ends with its queued command.
        if (ed->busy()) ed->endBusy();
    }
    // The caret's record as standing at a field's number text (kind 3) or an object's anchor
    // (kind 1, index the object), or in plain text (kind 0).
    void markCaretKind(uint8_t kind, uint8_t fieldCode = 0, int16_t objectIndex = -1) {
        cParaPosInfo c = ed->caret();
        c.kindAtCaret = kind;
        if (kind == 3) c.fieldCode = fieldCode;
        if (kind == 1) c.objectIndex = objectIndex;
        ed->takeCaretRecord(c);
    }
    void caretAt(int32_t mainIndex, int32_t offset) {
        settle();
        ASSERT_TRUE(ed->placeCaret(mainFirst + mainIndex, offset));
        ed->refreshFullFormatState();
    }
    // Each character through the keyboard, the pass run after it as the idle runner would.
    void typeText(const std::string& keys) {
        for (char c : keys) {
            t.driver().type(*ed, std::string(1, c));
            settle();
        }
    }
    void resettle() { caretAt(ed->caret().paragraph - mainFirst, ed->caret().offset); }
    bytes text(int32_t mainIndex) {
        const int32_t p = mainFirst + mainIndex;
        const uint8_t* s = ed->doc().paraText(p);
        return s ? bytes(s, s + ed->doc().paraLength(p)) : bytes();
    }
    uint8_t styleOf(int32_t mainIndex) { return ed->doc().paraSpec(mainFirst + mainIndex)->style; }
    int32_t mainCount() { return ed->doc().lineCount() - 1 - mainFirst; }
    // Undo group by group until the paragraph reads as before (a compound step may be one or two groups).
    void undoUntil(int32_t mainIndex, const bytes& before) {
        ed->doc().opManager().closeGroup();
        ed->undoneOps.clear();
        for (int i = 0; i < 4 && text(mainIndex) != before; ++i) ed->doc().undo();
        EXPECT_EQ(text(mainIndex), before);
    }
    bool undone(int32_t op) {
        return std::find(ed->undoneOps.begin(), ed->undoneOps.end(), op) != ed->undoneOps.end();
    }
};

// An embedded object of a fixed pixel size that only counts how it is shown.
class boxObject : public cTestBox {
public:
    int32_t pixelAscent(const zDisplay&) override { return 12; }
};

bytes b(std::initializer_list<int> v) {
    bytes out;
    for (int x : v) out.push_back(uint8_t(x));
    return out;
}

}  // namespace

TEST_F(docTyping, BoldTypingWritesItsCodesAndReusesThemAndOneUndoTakesItBack) {
    build({"ad"});
    caretAt(0, 1);
    ed->setFocus();
    uint16_t mask = 0;
    ed->setBold(1, mask);
    t.driver().type(*ed, "b");
    EXPECT_EQ(text(0), b({0x61, 3, 0xDF, 0, 0x62, 3, 0xFF, 0, 0x64}));
    EXPECT_EQ(ed->caret().offset, 5);
    EXPECT_TRUE(beepLog().empty());
    // One Undo takes the character and its codes back; Redo brings them again.
    ASSERT_EQ(ed->undo(0), 1);
    ed->endBusy();
    EXPECT_EQ(text(0), b({0x61, 0x64}));
    ASSERT_EQ(ed->redo(0), 1);
    ed->endBusy();
    EXPECT_EQ(text(0), b({0x61, 3, 0xDF, 0, 0x62, 3, 0xFF, 0, 0x64}));
    EXPECT_EQ(ed->caret().offset, 5);

    // Behind the bold character the caret is bold: nothing more to write.
    resettle();
    EXPECT_EQ(ed->typingFormat().bold, 1);
    t.driver().type(*ed, "c");
    EXPECT_EQ(text(0), b({0x61, 3, 0xDF, 0, 0x62, 0x63, 3, 0xFF, 0, 0x64}));
    // Before the bold code, typing bold reuses the code.
    caretAt(0, 1);
    ed->setBold(1, mask);
    t.driver().type(*ed, "x");
    EXPECT_EQ(text(0), b({0x61, 3, 0xDF, 0, 0x78, 0x62, 0x63, 3, 0xFF, 0, 0x64}));
}

TEST_F(docTyping, TabsAreTypedAsTheirSixBytesAndEmptyParagraphsLogTheirRecord) {
    build({"ab", ""});
    caretAt(0, 1);
    ed->setFocus();
    t.driver().type(*ed, "\t");
    EXPECT_EQ(text(0), b({0x61, 9, 32, 32, 32, 32, 0, 0x62}));
    EXPECT_EQ(ed->caret().offset, 7);

    // An empty paragraph gets its codes and keeps its own record in the log.
    caretAt(1, 0);
    uint16_t mask = 0;
    ed->setItalic(1, mask);
    ed->doc().opManager().closeGroup();
    t.driver().type(*ed, "i");
    EXPECT_EQ(text(1), b({3, 0xF7, 0, 0x69}));
    ed->doc().opManager().closeGroup();
    ed->doc().undo();
    EXPECT_EQ(ed->undoneOps, std::vector<int32_t>{undoCharAttrs});
    EXPECT_TRUE(text(1).empty());
}

TEST_F(docTyping, EnterSplitsParagraphsAndTheNewOneTakesItsStyleUnlessATitleLeavesIt) {
    build({"Caption", "Body", "abcd"});
    const int32_t footerStart = ed->doc().sections()[5].area.firstPara;
    ed->doc().paraSpec(mainFirst)->style = 3;
    ed->doc().paraSpec(mainFirst + 1)->style = 5;
    ed->doc().paraSpec(mainFirst + 1)->para.align = 1;
    ed->setFocus();

    caretAt(0, 7);
    t.driver().key(*ed, vk::ret);
    ASSERT_EQ(mainCount(), 4);
    EXPECT_EQ(styleOf(0), 3);
    EXPECT_EQ(styleOf(1), 0);
    EXPECT_TRUE(text(1).empty());
    EXPECT_EQ(ed->caret().paragraph, mainFirst + 1);

    // Typing bold, the new empty paragraph of the same style keeps bold as its own record.
    caretAt(2, 4);
    uint16_t mask = 0;
    ed->setBold(1, mask);
    t.driver().key(*ed, vk::ret);
    EXPECT_EQ(styleOf(3), 5);
    EXPECT_EQ(ed->doc().paraSpec(mainFirst + 3)->para.align, 1);
    EXPECT_TRUE(text(3).empty());
    EXPECT_EQ(biu::pairOf(ed->doc().paraSpec(mainFirst + 3)->chr.biu, biu::boldShift), biu::on);

    // A split in the middle: the tail moves on with the same style.
    caretAt(4, 2);
    t.driver().key(*ed, vk::ret);
    EXPECT_EQ(text(4), b({'a', 'b'}));
    EXPECT_EQ(text(5), b({'c', 'd'}));
    EXPECT_EQ(ed->caret().paragraph, mainFirst + 5);
    EXPECT_EQ(ed->caret().offset, 0);
    // Nothing before the main text moved; the page still starts at its first paragraph.
    EXPECT_EQ(ed->doc().sections()[5].area.firstPara, footerStart);
    EXPECT_EQ(ed->doc().pages().at(0).firstPara, mainFirst);
}

TEST_F(docTyping, ParagraphsInsertedAndDeletedInAHeaderMoveEveryLaterStart) {
    build({"one", "two"});
    int32_t starts[6];
    for (int32_t r = 0; r < 6; ++r) starts[r] = ed->doc().sections()[r].area.firstPara;
    const int32_t header = ed->doc().sections()[0].area.firstPara;
    ed->doc().pass().currentParagraph = mainFirst + 1;

    ASSERT_TRUE(ed->doc().insertParagraphAfter(header, "h", 1));
    EXPECT_EQ(ed->doc().sections()[0].area.firstPara, header);
    for (int32_t r = 1; r < 6; ++r) EXPECT_EQ(ed->doc().sections()[r].area.firstPara, starts[r] + 1) << r;
    EXPECT_EQ(ed->doc().pages().at(0).firstPara, mainFirst + 1);
    EXPECT_EQ(ed->doc().pass().currentParagraph, mainFirst + 2);
    ASSERT_NE(ed->doc().paraSpec(header + 1), nullptr);

    ed->doc().deleteParagraph(header + 1);
    for (int32_t r = 0; r < 6; ++r) EXPECT_EQ(ed->doc().sections()[r].area.firstPara, starts[r]) << r;
    EXPECT_EQ(ed->doc().pages().at(0).firstPara, mainFirst);
    EXPECT_EQ(ed->doc().pass().currentParagraph, mainFirst + 1);

    // A section's end line carries no record and is never deleted as a paragraph.
    const int32_t lines = ed->doc().lineCount();
    ed->doc().deleteParagraph(header + 1);
    EXPECT_EQ(ed->doc().lineCount(), lines);

    // Undoing the insertion removes the paragraph again, and the starts follow.
    ed->doc().opManager().closeGroup();
    ASSERT_TRUE(ed->doc().insertParagraph(mainFirst, "new", 3));
    EXPECT_EQ(ed->doc().pages().at(0).firstPara, mainFirst);
    ed->doc().opManager().closeGroup();
    ed->doc().undo();
    EXPECT_EQ(text(0), b({'o', 'n', 'e'}));
    EXPECT_EQ(ed->doc().pages().at(0).firstPara, mainFirst);
}

TEST_F(docTyping, FieldNumbersTakeFourDigitsAndOtherCharactersLeaveTheField) {
    build({std::string("x\x0f_\x00y", 5)});
    ed->setFocus();
    auto enterField = [&](int32_t offset) {
        caretAt(0, offset);
        markCaretKind(3, codeFigureField);
    };
    enterField(2);
    typeText("7");
    EXPECT_EQ(text(0), b({'x', 15, '7', 0, 'y'}));
    EXPECT_EQ(ed->caret().offset, 3);
    typeText("123");
    EXPECT_EQ(text(0), b({'x', 15, '7', '1', '2', '3', 0, 'y'}));
    clearBeepLog();
    typeText("4");
    EXPECT_EQ(text(0), b({'x', 15, '7', '1', '2', '3', 0, 'y'}));
    EXPECT_EQ(beepLog().size(), 1u);

    // Overwrite replaces digits in place and still stops at four.
    setGlobalInsertMode(0);
    enterField(3);
    typeText("9");
    EXPECT_EQ(text(0), b({'x', 15, '7', '9', '2', '3', 0, 'y'}));
    setGlobalInsertMode(1);

    // A letter on the field's end leaves it behind the field; right after the code, before it.
    enterField(6);
    typeText("a");
    EXPECT_EQ(text(0), b({'x', 15, '7', '9', '2', '3', 0, 'a', 'y'}));
    enterField(2);
    typeText("b");
    EXPECT_EQ(text(0), b({'x', 'b', 15, '7', '9', '2', '3', 0, 'a', 'y'}));
    // A pending "-" takes nothing.
    build({std::string("\x0f-3\x00", 4)});
    enterField(1);
    EXPECT_EQ(ed->typeChar('5'), 0);
}

TEST_F(docTyping, OverwriteReplacesCharactersButStopsAtFieldsAndObjects) {
    build({"abcd", std::string("a\x0f\x31\x00", 4)});
    ed->setFocus();
    setGlobalInsertMode(0);
    caretAt(0, 1);
    typeText("XY");
    EXPECT_EQ(text(0), b({'a', 'X', 'Y', 'd'}));
    caretAt(1, 1);
    t.driver().type(*ed, "Z");
    EXPECT_EQ(text(1), b({'a', 'Z', 15, '1', 0}));
}

TEST_F(docTyping, DeletionRemovesFieldsItemsAndAnchorsWhole) {
    build({std::string("ab\x17\x22\x20\x00" "c", 7), std::string("x\x15\x20\x20\x00y", 6),
           std::string("\x0f_\x00z", 4)});
    ed->setFocus();

    // A figure number goes in one step and asks for renumbering, as one compound undo step.
    caretAt(0, 2);
    ed->doc().opManager().closeGroup();
    t.driver().key(*ed, vk::del);
    EXPECT_EQ(text(0), b({'a', 'b', 'c'}));
    EXPECT_EQ(ed->doc().numbering().kindFlags[fieldFigure], 1);
    EXPECT_EQ(ed->doc().numbering().targetLow[fieldFigure], 2);
    EXPECT_EQ(ed->doc().numbering().targetHigh[fieldFigure], 2);
    EXPECT_EQ(ed->doc().numbering().shifts[fieldFigure], 1);
    EXPECT_EQ(ed->doc().numbering().activeFlag, 1);
    EXPECT_EQ(ed->doc().numbering().logFlag, 1);
    EXPECT_EQ(ed->calls, std::vector<std::string>{"renumber"});
    undoUntil(0, b({'a', 'b', 0x17, 0x22, 0x20, 0, 'c'}));
    EXPECT_TRUE(undone(undoLinkNext));
    EXPECT_TRUE(undone(undoLinkPrevious));
    EXPECT_EQ(text(0), b({'a', 'b', 0x17, 0x22, 0x20, 0, 'c'}));

    // An anchor goes whole and says which object lost its place.
    ed->undoneOps.clear();
    caretAt(1, 1);
    ed->doc().opManager().closeGroup();
    t.driver().key(*ed, vk::del);
    EXPECT_EQ(text(1), b({'x', 'y'}));
    undoUntil(1, b({'x', 0x15, 0x20, 0x20, 0, 'y'}));
    EXPECT_TRUE(undone(undoAnchorRemoved));

    // Deleting into a field showing "_" takes the whole field.
    caretAt(2, 0);
    t.driver().key(*ed, vk::del);
    EXPECT_EQ(ed->caret().kindAtCaret, 0);
    EXPECT_EQ(text(2), b({'z'}));
}

TEST_F(docTyping, DeletingTheLastDigitOfAFieldLeavesThePlaceholder) {
    build({std::string("\x0f" "7\x00z", 4), std::string("\x0f" "12\x00", 4)});
    caretAt(0, 1);
    markCaretKind(3, codeFigureField);
    EXPECT_EQ(ed->deleteChar(14), 1);
    EXPECT_EQ(text(0), b({15, '_', 0, 'z'}));
    caretAt(1, 2);
    markCaretKind(3, codeFigureField);
    EXPECT_EQ(ed->deleteChar(14), 1);
    EXPECT_EQ(text(1), b({15, '1', 0}));
}

TEST_F(docTyping, BackspaceAndDeleteJoinParagraphsAndKeepTheRightFormat) {
    build({"ab", "cd", "", "ef", "last"});
    ed->doc().paraSpec(mainFirst + 1)->style = 5;
    ed->doc().paraSpec(mainFirst + 4)->style = 4;
    ed->setFocus();

    // Backspace at a paragraph start: the joined paragraph takes the appended one's style.
    caretAt(1, 0);
    t.driver().key(*ed, vk::back);
    ASSERT_EQ(mainCount(), 4);
    EXPECT_EQ(text(0), b({'a', 'b', 'c', 'd'}));
    EXPECT_EQ(styleOf(0), 5);
    EXPECT_EQ(ed->caret().offset, 2);

    // Delete on an empty paragraph removes it; the next one keeps its own record.
    ed->doc().paraSpec(mainFirst + 2)->style = 6;
    caretAt(1, 0);
    t.driver().key(*ed, vk::del);
    ASSERT_EQ(mainCount(), 3);
    EXPECT_EQ(text(1), b({'e', 'f'}));
    EXPECT_EQ(styleOf(1), 6);

    // At the end of the last paragraph with text, nothing goes and the key beeps.
    caretAt(2, 4);
    clearBeepLog();
    t.driver().key(*ed, vk::del);
    EXPECT_EQ(text(2), b({'l', 'a', 's', 't'}));
    EXPECT_EQ(beepLog().size(), 1u);
    // Backspace at the section's first position does nothing either.
    caretAt(0, 0);
    t.driver().key(*ed, vk::back);
    EXPECT_EQ(mainCount(), 3);
}

TEST_F(docTyping, DeletingSelectionsJoinsTheEndsAndTheWholeDocumentLeavesOneParagraph) {
    build({"abc", "def", "ghi"});
    auto select = [&](int32_t p1, int32_t o1, int32_t p2, int32_t o2) {
        settle();
        cSelInfo s = ed->selectionInfo();
        s.anchor.paragraph = mainFirst + p1, s.anchor.offset = o1;
        s.moving.paragraph = mainFirst + p2, s.moving.offset = o2;
        s.start = &s.anchor, s.end = &s.moving;
        ed->takeSelection(s);
        ed->placeCaret(mainFirst + p2, o2);
        cSelInfo withAttrs = ed->selectionInfo();
        withAttrs.anchor.charAttr = withAttrs.moving.charAttr = ed->caret().charAttr;
        ed->takeSelection(withAttrs);
    };
    select(0, 1, 1, 2);
    ed->doc().opManager().closeGroup();
    ed->deleteSelectionCommand();
    EXPECT_EQ(mainCount(), 2);
    EXPECT_EQ(text(0), b({'a', 'f'}));
    EXPECT_TRUE(ed->selectionInfo().empty());
    EXPECT_EQ(ed->caret().offset, 1);
    ASSERT_FALSE(ed->queued.empty());
    EXPECT_EQ(ed->queued.back(), docCmdEndBusy);
    EXPECT_NE(std::find(ed->queued.begin(), ed->queued.end(), docCmdRefreshToolBar), ed->queued.end());
    ed->endBusy();
    undoUntil(0, b({'a', 'b', 'c'}));
    EXPECT_TRUE(undone(undoLinkNext));
    EXPECT_TRUE(undone(undoLinkPrevious));
    EXPECT_EQ(text(1), b({'d', 'e', 'f'}));

    select(0, 0, 2, 3);
    ed->deleteSelectionCommand();
    ed->endBusy();
    EXPECT_EQ(mainCount(), 1);
    EXPECT_TRUE(text(0).empty());
    EXPECT_EQ(ed->doc().pages().at(0).firstPara, mainFirst);
    EXPECT_EQ(ed->doc().lineCount(), mainFirst + 2);

    // No selection: Delete does nothing; while busy it beeps.
    clearBeepLog();
    ed->deleteSelectionCommand();
    EXPECT_TRUE(beepLog().empty());
}

TEST_F(docTyping, ClearSelectionCollapsesOntoTheCaret) {
    build({"abcdef"});
    caretAt(0, 4);
    ed->markSelectionEnds(mainFirst, 1, mainFirst, 4);
    EXPECT_EQ(ed->clearSelection(), 1);
    EXPECT_TRUE(ed->selectionInfo().empty());
    EXPECT_EQ(ed->selectionInfo().anchor.offset, 4);
    EXPECT_EQ(ed->clearSelection(), 0);
}

TEST_F(docTyping, TypingWaitsInTheCharacterQueueWhileWorkIsPending) {
    build({"ab"});
    caretAt(0, 1);
    ed->setIdleHandler(true);
    ed->doc().markPassStarted();
    ed->setFocus();
    t.driver().type(*ed, "xy");
    t.driver().key(*ed, vk::back);
    EXPECT_EQ(ed->queuedChars, (std::vector<int32_t>{'x', 'y', 8}));
    EXPECT_EQ(text(0), b({'a', 'b'}));
    ed->doc().cancelLayoutPass();
    ed->setIdleHandler(false);
}

TEST_F(docTyping, TypingStateBuildsAndTakesCharacterAttributes) {
    build({"a"});
    cTypingFormat typing = ed->typingFormat();
    typing.fontIndex = 1, typing.pointSize = 300, typing.bold = 1, typing.italic = 0;
    typing.underline = 1, typing.color = -1, typing.subscript = 1;
    ed->setTypingFormat(typing);
    ed->doc().setSubscriptOffset(200);
    cCharAttr a;
    ed->getTypingCharAttrs(a);
    EXPECT_EQ(a.font, 1);
    EXPECT_EQ(a.size, 223);
    EXPECT_EQ(a.color, 0);
    EXPECT_EQ(a.vpos, 112);
    EXPECT_EQ(a.biu, 0xD9);

    // Choosing the Symbol font remembers the font before it.
    ed->doc().setGreekFont(3);
    cCharAttr symbol = a;
    symbol.font = 3;
    symbol.vpos = -4;
    ed->setTypingAttrs(symbol);
    EXPECT_EQ(ed->fontBeforeSymbol(), 1);
    EXPECT_EQ(ed->typingFormat().symbol, 1);
    EXPECT_EQ(ed->typingFormat().superscript, 1);
    EXPECT_EQ(ed->doc().superscriptOffset(), 4);
    EXPECT_EQ(ed->typingFormat().bold, 1);
    EXPECT_EQ(ed->typingFormat().italic, 0);
}

TEST_F(docTyping, SelectionSummariesMarkWhatIsMixed) {
    build({std::string("a\x03\xDF\x00" "b", 5), "cd", "ef"});
    ed->doc().paraSpec(mainFirst + 1)->style = 4;
    settle();
    ed->markSelectionEnds(mainFirst, 0, mainFirst + 2, 0);
    ed->collectSelectionAttrs();
    EXPECT_TRUE(ed->selectionInfo().charMask & chgBold);
    EXPECT_TRUE(ed->selectionInfo().paraMask & 1);
    // A selection ending at offset 0 does not count that paragraph; one paragraph alone mixes nothing of its own.
    cSelInfo shorter = ed->selectionInfo();
    shorter.moving.paragraph = mainFirst, shorter.moving.offset = 1;
    ed->takeSelection(shorter);
    ed->collectSelectionAttrs();
    EXPECT_EQ(ed->selectionInfo().charMask, 0);
    EXPECT_EQ(ed->selectionInfo().paraMask, 0);
    ed->refreshFullFormatState();
    EXPECT_EQ(ed->typingFormat().bold, 0);
}

TEST_F(docTyping, NavigationKeysInEditableAndReadOnlyDocuments) {
    build({"abc def"});
    ed->setFocus();
    caretAt(0, 0);
    t.driver().key(*ed, vk::right, zCtrl);
    EXPECT_EQ(ed->caret().offset, 4);

    // Insert toggles the one mode every editor shows.
    struct modeView : cInsertModeView {
        std::vector<int32_t> shown;
        void setInsertMode(int32_t m) override { shown.push_back(m); }
    } view;
    attachInsertModeView(&view);
    t.driver().key(*ed, vk::insert);
    EXPECT_EQ(globalInsertMode(), 0);
    t.driver().key(*ed, vk::insert);
    EXPECT_EQ(globalInsertMode(), 1);
    attachInsertModeView(nullptr);
    EXPECT_EQ(view.shown, (std::vector<int32_t>{0, 1}));

    // Ctrl+Delete does nothing and does not beep; Delete deletes.
    clearBeepLog();
    caretAt(0, 0);
    t.driver().key(*ed, vk::del, zCtrl);
    EXPECT_EQ(text(0), b({'a', 'b', 'c', ' ', 'd', 'e', 'f'}));
    EXPECT_TRUE(beepLog().empty());
    t.driver().key(*ed, vk::del);
    EXPECT_EQ(text(0), b({'b', 'c', ' ', 'd', 'e', 'f'}));
    // F11 and the keys 41 to 44 are not navigation keys here.
    EXPECT_EQ(ed->handleNavKey(vk::f11, 0), 0);
    EXPECT_EQ(ed->handleNavKey(41, 0), 0);

    // Read-only: Ctrl+Right scrolls one column and leaves the caret; Delete does nothing.
    ed->setEditMode(0);
    const int32_t column = ed->scroller().leftColumn, offset = ed->caret().offset;
    EXPECT_EQ(ed->handleNavKey(vk::right, 4), 1);
    EXPECT_EQ(ed->caret().offset, offset);
    EXPECT_EQ(ed->scroller().leftColumn, column + 1);
    EXPECT_EQ(ed->handleNavKey(vk::del, 0), 1);
    EXPECT_EQ(text(0), b({'b', 'c', ' ', 'd', 'e', 'f'}));

    // While pagination runs, every handled key asks for the caret to be refreshed first.
    ed->doc().markPassStarted();
    ed->doc().takeStartedPass();
    ed->handleNavKey(vk::insert, 0);
    ed->doc().cancelLayoutPass();
    ed->setEditMode(1);
    setGlobalInsertMode(1);
    EXPECT_EQ(ed->prepended, std::vector<int32_t>{docCmdRefreshCaret});
}

TEST_F(docTyping, RedoAwayFromTheChangeOnlyMovesTheCaret) {
    build({"ad"});
    ed->keepUndoSteps(cUndoRing::defaultWrapIndex);
    const int32_t p = mainFirst;
    caretAt(0, 1);
    uint16_t mask = 0;
    ed->setBold(0, mask);
    ASSERT_EQ(ed->typeChar('b'), 1);
    // A step without a redraw request of its own, taken back with the caret at it.
    ed->forgetStepSnapshot();
    ed->recordEditStep(p, 1, p, 2, 0);
    ed->closeUndoStep();
    ASSERT_EQ(ed->undo(0), 1);
    ed->endBusy();
    EXPECT_EQ(text(0), b({'a', 'd'}));

    caretAt(0, 0);
    ed->queued.clear();
    ed->redo(0);
    EXPECT_EQ(text(0), b({'a', 'd'}));
    EXPECT_EQ(ed->caret().offset, 1);
    EXPECT_TRUE(ed->queued.empty());

    ed->redo(0);
    EXPECT_EQ(text(0), b({'a', 'b', 'd'}));
    EXPECT_EQ(ed->caret().offset, 2);
    EXPECT_EQ(ed->queued,
              (std::vector<int32_t>{docCmdRefreshCaret, docCmdScrollToCaret, docCmdRefreshToolBar, docCmdEndBusy}));
    ed->endBusy();

    // Nothing left to redo: not even the selection is touched.
    ed->markSelectionEnds(p, 0, p, 1);
    ed->redo(0);
    EXPECT_FALSE(ed->selectionInfo().empty());
}

TEST_F(docTyping, TheObjectUnderTheCaretIsSelectedWithItsFrameAndItsAnchorGoesWhole) {
    auto* box = new boxObject;
    ASSERT_EQ(ed->doc().objects().add(box), 0);
    build({std::string("ab\x15\x20\x20\x00" "c", 7)});
    caretAt(0, 2);
    markCaretKind(1, 0, 0);
    ed->selectObjectAtCaret();
    ASSERT_TRUE(ed->objectSelected());
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(ed->objectFrame().width(), 40);
    EXPECT_EQ(ed->objectFrame().height(), 12);
    int32_t x = 0, y = 0;
    ed->doc().info().docToDevice(ed->caret().x, ed->caret().lineBottom, x, y);
    EXPECT_EQ(ed->objectFrame().left, x + 1);
    EXPECT_EQ(ed->objectFrame().bottom, y);
    EXPECT_EQ(ed->cursorId(), cursorArrow);

    // Moving off it deselects it and brings the text cursor back.
    markCaretKind(0);
    ed->selectObjectAtCaret();
    EXPECT_FALSE(ed->objectSelected());
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(ed->cursorId(), cursorIBeam);

    // Deleting the anchor leaves the object in the list, no longer placed.
    caretAt(0, 2);
    ASSERT_EQ(ed->deleteChar(14), 1);
    EXPECT_EQ(text(0), b({'a', 'b', 'c'}));
    EXPECT_FALSE(ed->doc().objects().entry(0)->flags & objectEntryPlaced);
    EXPECT_EQ(ed->doc().objects().object(0), box);
}
