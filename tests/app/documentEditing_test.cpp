// Editing the Report of a new program as a person does, through the desktop program: what the
// edits do to the text, to the undo history and to the program's modified state.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "docdialogs/cDateDlg.h"
#include "docdialogs/formatDialogTemplates.h"
#include "documentFixture.h"
#include "objects/cObject.h"
#include "pane/searchDialogs.h"
#include "platform/clip/zClipboard.h"
#include "platform/core/zEvents.h"
#include "platform/messageBox.h"
#include "platform/test/fakePrinter.h"
#include "screenCheck.h"
#include "platform/system.h"
#include "shell/commandIds.h"
#include "shell/shellDialogTemplates.h"

namespace {

using texts = std::vector<std::string>;

struct documentEditing : documentFixture {
    static std::string joined(const texts& t) {
        std::string s;
        for (const std::string& p : t) s += "[" + p + "]";
        return s;
    }
    // Undo until nothing is left to undo; the texts seen, each once, in order. An Undo away
    // from its step first only brings the caret there.
    std::vector<std::string> undoAll(cDocument* d, int32_t limit = 60) {
        std::vector<std::string> seen;
        for (int32_t i = 0; i < limit && d->canUndoNow(); ++i) {
            press(d, 'Z', zCtrl);
            const std::string now = joined(mainText(d));
            if (seen.empty() || seen.back() != now) seen.push_back(now);
        }
        return seen;
    }
    void redoAll(cDocument* d, int32_t limit = 60) {
        for (int32_t i = 0; i < limit && d->canRedoNow(); ++i) press(d, 'Z', zCtrl | zShift);
    }
    // The laid-out lines of every main-text paragraph cover its text from offset 0.
    static bool laidOut(cDocument* d) {
        for (int32_t i = d->doc().pages().at(0).firstPara; i < d->doc().lineCount() - 1; ++i) {
            const cParaSpec* spec = d->doc().paraSpec(i);
            if (!spec || !spec->lines || spec->lines->start != 0) return false;
        }
        return true;
    }
};

TEST_F(documentEditing, AnEditedReportMarksTheProgramModifiedAndClosingAsksToSaveIt) {
    open();
    cDocument* rep = report();
    EXPECT_EQ(p->title(), "Program<1>");
    typeSettled(rep, "kept");
    EXPECT_EQ(p->title(), "Program<1>*");
    EXPECT_EQ(modifiedField(), "Modified");

    // Close asks and Cancel keeps the window and the text.
    t->script().box().textContains("Report of Program<1> has been changed.\nSave Program before closing?   ")
        .captionIs("Close")
        .answer(idCancel);
    command(cmdClose);
    EXPECT_EQ(t->script().pendingBoxes(), 0u);
    ASSERT_EQ(main->programs().size(), 1u);
    EXPECT_EQ(mainText(rep), texts{"kept"});

    // Undo back to the loaded text clears the mark again.
    press(rep, 'Z', zCtrl);
    EXPECT_EQ(mainText(rep), texts{""});
    EXPECT_EQ(p->title(), "Program<1>");
    EXPECT_EQ(modifiedField(), "");

    press(rep, 'Z', zCtrl | zShift);
    t->script().box().textContains("Report of Program<1> has been changed.").captionIs("Exit").answer(idNo);
    exitAndClose();
    EXPECT_EQ(t->script().pendingBoxes(), 0u);
}

TEST_F(documentEditing, AnEditedDraftAsksToBeSavedOnClose) {
    open();
    cDocument* dr = draft();
    command(cmdDraftTab);
    dr->setFocus();
    settle();
    typeSettled(dr, "note");
    EXPECT_EQ(modifiedField(), "Modified");
    t->script().box().textContains("Draft of Program<1> has been edited.").captionIs("Close").answer(idCancel);
    command(cmdClose);
    EXPECT_EQ(t->script().pendingBoxes(), 0u);
    EXPECT_EQ(main->programs().size(), 1u);
}

// Deleting a selection that takes in the end of the last paragraph leaves the caret in the
// text, typing goes on, and Undo brings the old text back.
TEST_F(documentEditing, DeletingASelectionThroughTheLastParagraphsEndKeepsTheCaretInTheText) {
    struct step {
        const char* name;
        bool twoParagraphs;
        std::vector<std::pair<int32_t, uint32_t>> keys;
    };
    const std::vector<step> cases = {
        {"Shift+End twice", true, {{vk::home, 0}, {vk::end, zShift}, {vk::end, zShift}, {vk::del, 0}}},
        {"on an empty document", false, {{vk::end, zShift}, {vk::end, zShift}, {vk::del, 0}}},
        {"Ctrl+Shift+Right", true,
         {{vk::home, 0}, {vk::right, zCtrl | zShift}, {vk::right, zCtrl | zShift}, {vk::right, zCtrl | zShift},
          {vk::del, 0}}},
        {"Select All", true, {{'A', zCtrl}, {vk::del, 0}}},
    };
    for (const step& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        cDocument* rep = report();
        if (c.twoParagraphs) {
            typeSettled(rep, "abc");
            press(rep, vk::ret);
            typeSettled(rep, "last");
        }
        const texts before = mainText(rep);
        for (auto [k, m] : c.keys) press(rep, k, m);
        EXPECT_NE(rep->doc().paraSpec(rep->caret().paragraph), nullptr);
        clearBeepLog();
        typeSettled(rep, "x");
        EXPECT_TRUE(beepLog().empty());
        const texts after = mainText(rep);
        ASSERT_FALSE(after.empty());
        EXPECT_NE(after.back().find('x'), std::string::npos);
        undoAll(rep);
        EXPECT_EQ(mainText(rep), texts{""});
        redoAll(rep);
        EXPECT_EQ(mainText(rep), after);
        exitAndCloseWithoutSaving();
    }
}

// A selection made back from the caret to an earlier paragraph's end (a Shift+click right of
// that line, or Shift+End twice there) takes that paragraph's end and no more: the caret stands
// at its start, and Delete joins the two paragraphs.
TEST_F(documentEditing, ASelectionBackToAnEarlierParagraphsEndStartsThere) {
    for (const bool mouse : {true, false}) {
        SCOPED_TRACE(mouse ? "Shift+click" : "Shift+Up, Shift+End twice");
        open();
        cDocument* rep = report();
        typeSettled(rep, "abc");
        int32_t x = 0, top = 0, height = 0;
        rep->caretPixels(x, top, height);
        press(rep, vk::ret);
        typeSettled(rep, "de");
        press(rep, vk::home);
        if (mouse) {
            t->driver().click(*rep, rep->getTextAreaRect().right - 4, top + height / 2, mkShift);
            settle();
        } else {
            for (int32_t k : {vk::up, vk::end, vk::end}) press(rep, k, zShift);
        }
        ASSERT_FALSE(rep->selectionInfo().empty());
        EXPECT_EQ(rep->selectionInfo().start->paragraph, rep->caret().paragraph);
        EXPECT_EQ(rep->selectionInfo().start->offset, rep->caret().offset);
        EXPECT_EQ(rep->caret().offset, 3);
        press(rep, vk::del);
        EXPECT_EQ(mainText(rep), (texts{"abcde"}));
        EXPECT_TRUE(rep->selectionInfo().empty());
        typeSettled(rep, "x");
        EXPECT_EQ(mainText(rep), (texts{"abcxde"}));
        press(rep, 'Z', zCtrl);
        press(rep, 'Z', zCtrl);
        EXPECT_EQ(mainText(rep), (texts{"abc", "de"}));
        exitAndCloseWithoutSaving();
    }
}

// A Shift+click below the last paragraph, which holds only a bold mark and a graph, lands left
// of the graph: the selection's end and the caret must both stand before the mark, as the caret
// is placed there. An end behind the mark left the caret outside the selection, so Delete took
// the graph and kept a selection past the paragraph's end.
TEST_F(documentEditing, AShiftClickBelowAParagraphWithAGraphSelectsNoFurtherThanItsEnd) {
    open();
    cDocument* rep = report();
    command(cmdBold);
    settle();
    press(rep, vk::ret);
    insertGraph(rep);
    const zRect area = rep->getTextAreaRect();
    t->driver().click(*rep, area.left + (area.right - area.left) * 14 / 100,
                      area.top + (area.bottom - area.top) * 79 / 100, mkShift);
    settle();
    auto inText = [&](const cSelPosition& at) {
        return rep->doc().paraSpec(at.paragraph) && at.offset >= 0 && at.offset <= rep->doc().paraLength(at.paragraph) + 1;
    };
    ASSERT_FALSE(rep->selectionInfo().empty());
    EXPECT_TRUE(inText(*rep->selectionInfo().start)) << rep->selectionInfo().start->paragraph << ":" << rep->selectionInfo().start->offset;
    EXPECT_TRUE(inText(*rep->selectionInfo().end)) << rep->selectionInfo().end->paragraph << ":" << rep->selectionInfo().end->offset;
    // The caret stands at the moving end, inside the selection, so that Delete takes the selection.
    EXPECT_EQ(rep->caret().paragraph, rep->selectionInfo().moving.paragraph);
    EXPECT_EQ(rep->caret().offset, rep->selectionInfo().moving.offset);
    const texts before = mainText(rep);
    press(rep, vk::del);
    EXPECT_TRUE(rep->selectionInfo().empty());
    EXPECT_NE(rep->doc().paraSpec(rep->caret().paragraph), nullptr);
    EXPECT_LE(rep->caret().offset, rep->doc().paraLength(rep->caret().paragraph));
    press(rep, 'Z', zCtrl);
    EXPECT_EQ(mainText(rep), before);
}

// Enter with the Bold button pressed gives the new paragraph a bold mark; Undo must leave the
// paragraph it joins back as it was, or the unmodified document saves another text.
TEST_F(documentEditing, UndoOfEnterAfterTheBoldButtonLeavesTheParagraphsFormat) {
    open();
    cDocument* rep = report();
    const int32_t first = rep->doc().pages().at(0).firstPara;
    const cCharAttr start = rep->doc().paraSpec(first)->chr;
    command(cmdBold);
    settle();
    press(rep, vk::ret);
    press(rep, 'Z', zCtrl);
    EXPECT_EQ(mainText(rep), texts{""});
    EXPECT_EQ(rep->doc().paraSpec(first)->chr, start);
    EXPECT_FALSE(rep->isModified());
    press(rep, 'Z', zCtrl | zShift);
    EXPECT_EQ(mainText(rep), (texts{"", ""}));
    EXPECT_EQ(rep->doc().paraSpec(first + 1)->chr.biu, 0xDF);  // bold on, the rest as the style
}

// A bold word copied in the Draft and pasted into the empty Report brings its bold mark to the
// paragraph's start. Undo must leave the empty paragraph as it was: what is typed next is plain.
TEST_F(documentEditing, UndoOfABoldWordPastedIntoAnEmptyParagraphLeavesItsFormat) {
    open();
    cDocument* rep = report();
    const int32_t first = rep->doc().pages().at(0).firstPara;
    const cCharAttr start = rep->doc().paraSpec(first)->chr;
    command(cmdDraftTab);
    draft()->setFocus();
    settle();
    command(cmdBold);
    typeSettled(draft(), "word");
    press(draft(), vk::home, zShift);
    press(draft(), 'C', zCtrl);
    command(cmdReportTab);
    rep->setFocus();
    settle();
    press(rep, 'V', zCtrl);
    ASSERT_EQ(mainText(rep), texts{"\x03\xDF" + std::string(1, '\0') + "word"});
    press(rep, 'Z', zCtrl);
    EXPECT_EQ(mainText(rep), texts{""});
    EXPECT_EQ(rep->doc().paraSpec(first)->chr, start);
    EXPECT_FALSE(rep->isModified());
    typeSettled(rep, "x");
    EXPECT_EQ(mainText(rep), texts{"x"});
}

TEST_F(documentEditing, SelectAllOfTheOnlyParagraphThenTypingDeleteOrCutKeepsOneParagraph) {
    struct step {
        const char* name;
        int32_t key;
        uint32_t modifiers;
        const char* typed;
        texts expected;
    };
    const std::vector<step> cases = {
        {"typing", 0, 0, "Hello", {"Hello"}},
        {"Delete", vk::del, 0, nullptr, {""}},
        {"Cut", 'X', zCtrl, nullptr, {""}},
    };
    for (const step& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        cDocument* rep = report();
        typeSettled(rep, "one paragraph");
        press(rep, 'A', zCtrl);
        if (c.typed) typeSettled(rep, c.typed);
        else press(rep, c.key, c.modifiers);
        EXPECT_EQ(mainText(rep), c.expected);
        typeSettled(rep, "!");
        EXPECT_EQ(mainText(rep), texts{c.expected[0] + "!"});
        undoAll(rep);
        EXPECT_EQ(mainText(rep), texts{""});
        exitAndCloseWithoutSaving();
    }
}

TEST_F(documentEditing, UndoAfterTypingOverASelectionWalksBackEveryStep) {
    open();
    cDocument* rep = report();
    press(rep, vk::ret);
    press(rep, vk::ret);
    press(rep, vk::left, zShift);
    press(rep, vk::left, zShift);
    typeSettled(rep, "c");
    EXPECT_EQ(mainText(rep), texts{"c"});
    // The typing, the deletion of the selection and each Enter, back to the empty document.
    EXPECT_EQ(undoAll(rep), (std::vector<std::string>{"[]", "[][][]", "[][]", "[]"}));
    EXPECT_FALSE(rep->canUndoNow());
    redoAll(rep);
    EXPECT_EQ(mainText(rep), texts{"c"});
}

// A date field, a page number or a figure number put in over a selection replaces it as typing
// does; Undo takes the field out, then brings the selected text back, then the typing.
TEST_F(documentEditing, AFieldInsertedOverASelectionIsUndoneStepByStep) {
    struct insertion {
        const char* name;
        int32_t command;
        bool dateDialog;
    };
    for (const insertion& c : {insertion{"date field", cmdInsertDate, true}, insertion{"page number", cmdPageNumber, false},
                               insertion{"figure number", cmdFigureNumber, false}}) {
        SCOPED_TRACE(c.name);
        open();
        cDocument* rep = report();
        typeSettled(rep, "Hello world");
        press(rep, 'A', zCtrl);
        if (c.dateDialog) t->script().dialogs().dialog(dateDialogId).select(dateDlgList, 6).check(dateDlgAsField, 1).click(idOk);
        command(c.command);
        rep->setFocus();
        settle();
        ASSERT_EQ(mainText(rep).size(), 1u);
        EXPECT_EQ(mainText(rep)[0].find("Hello"), std::string::npos);
        std::vector<std::string> steps = undoAll(rep);
        // The first Undo may only bring the caret to the field.
        if (!steps.empty() && steps[0] != "[]") steps.erase(steps.begin());
        EXPECT_EQ(steps, (std::vector<std::string>{"[]", "[Hello world]", "[]"}));
        EXPECT_FALSE(rep->isModified());
        exitAndCloseWithoutSaving();
    }
}

// Replace All from a selection: the selected text is replaced, so the selection goes; typing
// goes on behind the last replacement, and Undo gives the text back.
TEST_F(documentEditing, ReplaceAllUpwardsFromASelectionLeavesNoSelectionBehind) {
    open();
    cDocument* rep = report();
    typeSettled(rep, "x y");
    press(rep, 'A', zCtrl);
    t->script().dialogs().dialog(replaceDialogId).set(idReplaceWhat, "x y").set(idReplaceWith, "ab")
        .check(idVerify, 0).click(idUp).click(idReplaceAll);
    command(cmdReplace);
    rep->setFocus();
    settle();
    EXPECT_EQ(mainText(rep), texts{"ab"});
    EXPECT_FALSE(rep->hasSelection());
    typeSettled(rep, "Z");
    EXPECT_EQ(mainText(rep), texts{"abZ"});
    press(rep, 'Z', zCtrl);
    press(rep, 'Z', zCtrl);
    EXPECT_EQ(mainText(rep), texts{"x y"});
}

// Replace All upwards changes the lower paragraph first; Redo lays out both again, as the
// replacement did.
TEST_F(documentEditing, RedoOfAnUpwardReplaceAllLaysOutEveryParagraphItChanged) {
    open();
    cDocument* rep = report();
    typeSettled(rep, "a");
    press(rep, vk::ret);
    typeSettled(rep, "a");
    t->script().dialogs().dialog(replaceDialogId).set(idReplaceWhat, "a").set(idReplaceWith, "x y")
        .check(idVerify, 0).click(idUp).click(idReplaceAll);
    command(cmdReplace);
    rep->setFocus();
    settle();
    const std::string replaced = layout(rep);
    EXPECT_EQ(replaced, freshLayout(rep));
    // An Undo or Redo away from its step may first only bring the caret there.
    for (int32_t i = 0; i < 2 && mainText(rep) != texts{"a", "a"}; ++i) press(rep, 'Z', zCtrl);
    ASSERT_EQ(mainText(rep), (texts{"a", "a"}));
    for (int32_t i = 0; i < 2 && mainText(rep) != texts{"x y", "x y"}; ++i) press(rep, 'Z', zCtrl | zShift);
    ASSERT_EQ(mainText(rep), (texts{"x y", "x y"}));
    EXPECT_EQ(layout(rep), replaced);
}

// Replace All upwards of a text by itself where a bold mark stands in front of it: each match
// is replaced once, the replacement ends, and Undo takes it back and then the typing.
TEST_F(documentEditing, ReplaceAllUpwardsOfATextByItselfBehindABoldMarkEnds) {
    open();
    cDocument* rep = report();
    command(cmdBold);
    settle();
    typeSettled(rep, "x y");
    t->script().dialogs().dialog(replaceDialogId).set(idReplaceWhat, "x y").set(idReplaceWith, "x y")
        .check(idVerify, 0).click(idUp).click(idReplaceAll);
    command(cmdReplace);
    rep->setFocus();
    settle();
    EXPECT_FALSE(rep->busy());
    EXPECT_FALSE(rep->deferredWorkPending());
    ASSERT_EQ(mainText(rep).size(), 1u);
    EXPECT_NE(mainText(rep)[0].find("x y"), std::string::npos);
    undoAll(rep);
    EXPECT_EQ(mainText(rep), texts{""});
    EXPECT_FALSE(rep->isModified());
}

TEST_F(documentEditing, CutThenUndoLaysTheTextOutAgain) {
    open();
    cDocument* rep = report();
    typeSettled(rep, "word");
    press(rep, 'A', zCtrl);
    press(rep, 'X', zCtrl);
    press(rep, 'Z', zCtrl);
    EXPECT_EQ(mainText(rep), texts{"word"});
    EXPECT_TRUE(laidOut(rep));
    press(rep, vk::home);
    press(rep, vk::end);
    EXPECT_EQ(rep->caret().offset, 4);
    // What Copy takes is the word itself.
    press(rep, vk::home, zShift);
    press(rep, 'C', zCtrl);
    press(rep, vk::end);
    press(rep, 'V', zCtrl);
    EXPECT_EQ(mainText(rep), texts{"wordword"});
}

// Undo and Redo leave the caret in view: undoing a paste of many pages put the caret back at
// the top of the Report and left the view near the end of the pages the paste had added, where
// a person saw an empty page and no caret.
TEST_F(documentEditing, UndoAndRedoOfALongPasteShowTheCaret) {
    open();
    cDocument* rep = report();
    typeSettled(rep, "first");
    std::string lines;
    for (int32_t i = 0; i < 400; ++i) lines += "A pasted line of text, number " + std::to_string(i) + "\n";
    main->clipboard()->empty();
    main->clipboard()->setText(lines.c_str());
    press(rep, 'V', zCtrl);
    settle();
    ASSERT_GT(rep->doc().pages().count(), 5);
    ASSERT_GT(rep->scroller().topRow, 0);
    press(rep, 'Z', zCtrl);
    settle();
    EXPECT_EQ(mainText(rep), texts{"first"});
    EXPECT_FALSE(rep->scrollCaretIntoView(rep->getClientTextRect())) << "the caret was out of view after Undo";
    press(rep, 'Z', zCtrl | zShift);
    settle();
    EXPECT_FALSE(rep->scrollCaretIntoView(rep->getClientTextRect())) << "the caret was out of view after Redo";
}

// A graph too wide to share the line wraps, and the line it begins starts behind the bold mark
// that ends the line above. Enter there ends the paragraph where that line began: the layout
// must not keep an empty line after the graph that a fresh layout does not have.
TEST_F(documentEditing, EnterWhereALineBeginsBehindAFormatMarkLeavesNoEmptyLine) {
    open();
    cDocument* rep = report();
    typeSettled(rep, "x ywordx yx y");
    insertGraph(rep);
    command(cmdBold);
    typeSettled(rep, "5");
    insertGraph(rep);
    typeSettled(rep, "e");
    press(rep, vk::left);
    press(rep, vk::left);
    press(rep, vk::back);
    const int32_t para = rep->caret().paragraph;
    const cDocLine* first = rep->doc().paraSpec(para)->lines;
    ASSERT_TRUE(first && first->next);
    ASSERT_EQ(first->next->start, rep->caret().offset);
    press(rep, vk::ret);
    EXPECT_EQ(layout(rep), freshLayout(rep));
}

// The Bold button's mark ends the first line and the second begins with a graph. With the caret
// before that mark, a new graph goes in behind the mark, where the second line began: that line
// must be laid out anew, or the line the text now needs is missing.
TEST_F(documentEditing, AGraphInsertedWhereTheNextLineBeginsIsLaidOutOnItsOwnLine) {
    open();
    cDocument* rep = report();
    insertGraph(rep);
    typeSettled(rep, "Hello world");
    press(rep, vk::tab);
    typeSettled(rep, "word");
    command(cmdBold);
    insertGraph(rep);
    press(rep, vk::left, zShift);
    const cDocLine* first = rep->doc().paraSpec(rep->caret().paragraph)->lines;
    ASSERT_TRUE(first && first->next && !first->next->next);
    insertGraph(rep);
    EXPECT_EQ(layout(rep), freshLayout(rep));
}

// Text typed before a graph wraps, so that the second line begins inside the typed run. Undo
// takes the whole run back, that line's start with it: the line now beginning at the graph must
// not be taken for the old one, or the old line's width stays.
TEST_F(documentEditing, UndoOfTypingWhereALineBeganMeasuresTheLineAnew) {
    open();
    cDocument* rep = report();
    insertGraph(rep);
    typeSettled(rep, "wordend.");
    insertGraph(rep);
    press(rep, vk::left);
    typeSettled(rep, "ab1.5Hello worldHello world");
    const cDocLine* first = rep->doc().paraSpec(rep->caret().paragraph)->lines;
    ASSERT_TRUE(first && first->next && first->next->start < rep->caret().offset);
    press(rep, 'Z', zCtrl);
    ASSERT_EQ(rep->doc().paraLength(rep->caret().paragraph), 16);
    EXPECT_EQ(layout(rep), freshLayout(rep));
}

// The text wraps before a graph, so the second line begins with it. A click there and
// Shift+Ctrl+Right select the graph; the Bold button's mark then goes where the second line
// began. A fresh layout ends the first line behind that mark, so the edit's layout must too.
TEST_F(documentEditing, BoldOnAGraphThatBeginsALineEndsTheLineAboveBehindTheMark) {
    open();
    cDocument* rep = report();
    typeSettled(rep, "Hello worldawordx yx ywordwordend.");
    insertGraph(rep);
    const cDocLine* first = rep->doc().paraSpec(rep->caret().paragraph)->lines;
    ASSERT_TRUE(first && first->next && !first->next->next);
    ASSERT_EQ(first->next->start, 34);
    const zRect area = rep->getTextAreaRect();
    t->driver()
        .click(*rep, area.left + (area.right - area.left) * 39 / 100, area.top + (area.bottom - area.top) / 4, 0);
    settle();
    ASSERT_EQ(rep->caret().offset, 34);
    press(rep, vk::right, zCtrl | zShift);
    command(cmdBold);
    settle();
    EXPECT_EQ(layout(rep), freshLayout(rep));
}

// Behind a format mark, an object as wide as the line that text follows begins a line of its
// own: the mark stands alone on the line above. An edit two lines below decides whether that
// line is there at all, so the layout the edit leaves must be what a fresh layout gives.
TEST_F(documentEditing, AnEditBehindAFullWidthObjectLaysOutTheMarkOnlyLineAboveAnew) {
    auto equation = [&](cDocument* d, const std::string& typed) {
        insertEquation(d, typed);
        settle();
    };
    auto titleStyle = [&](cDocument* d) {
        t->script().dialogs().dialog(formatStyleDialogId).select(styleDlgList, 2).click(idOk);
        command(cmdStyle);
        d->setFocus();
        settle();
    };
    struct session {
        const char* name;
        std::function<void(cDocument*)> steps;
    };
    const std::vector<session> cases = {
        {"typing undone", [&](cDocument* d) {
             command(cmdBold);
             equation(d, "y2");
             typeSettled(d, "ab");
             press(d, 'Z', zCtrl);
         }},
        {"a word behind the equation made longer", [&](cDocument* d) {
             command(cmdBold);
             equation(d, "y2");
             std::string text = "ab";
             for (int i = 0; i < 40; ++i) text += " word";
             typeSettled(d, text);
             press(d, vk::home, zCtrl);
             press(d, vk::down);
             press(d, vk::down);
             press(d, vk::home);
             press(d, vk::right);
             typeSettled(d, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
         }},
        {"Enter behind the equation", [&](cDocument* d) {
             command(cmdBold);
             typeSettled(d, "Hello world");
             press(d, vk::home);
             equation(d, "a+1");
             press(d, vk::ret);
         }},
        {"a tab taken back", [&](cDocument* d) {
             command(cmdBold);
             equation(d, "a+1");
             press(d, vk::tab);
             press(d, vk::back);
         }},
        {"a graph taken back behind a title style", [&](cDocument* d) {
             titleStyle(d);
             insertGraph(d);
             press(d, vk::left, zCtrl);
             press(d, vk::tab);
             insertGraph(d);
             press(d, vk::back);
         }},
    };
    for (const session& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        cDocument* rep = report();
        c.steps(rep);
        settle();
        EXPECT_EQ(layout(rep), freshLayout(rep));
        exitAndCloseWithoutSaving();
    }
}

TEST_F(documentEditing, ARunOfBackspacesIsOneUndoStep) {
    open();
    cDocument* rep = report();
    typeSettled(rep, "abcd");
    for (int i = 0; i < 3; ++i) press(rep, vk::back);
    EXPECT_EQ(mainText(rep), texts{"a"});
    press(rep, 'Z', zCtrl);
    EXPECT_EQ(mainText(rep), texts{"abcd"});
    press(rep, 'Z', zCtrl);
    EXPECT_EQ(mainText(rep), texts{""});
    EXPECT_FALSE(rep->canUndoNow());
}

TEST_F(documentEditing, DocumentOptionsOkKeepsEveryDocumentsUndoHistoryAndModifiedMark) {
    open();
    cDocument* rep = report();
    typeSettled(rep, "abc");
    t->script().dialogs().dialog(documentOptionsDialogId).click(idOk);
    main->mainCommand(cmdDocumentOptions);
    rep->setFocus();
    settle();
    EXPECT_EQ(t->script().dialogs().pendingDialogs(), 0u);
    EXPECT_EQ(p->title(), "Program<1>*");
    EXPECT_TRUE(rep->canUndoNow());
    press(rep, 'Z', zCtrl);
    EXPECT_EQ(mainText(rep), texts{""});
    EXPECT_EQ(p->title(), "Program<1>");
}

TEST_F(documentEditing, KeysTypedWhileTheDocumentIsBusyAreAppliedInOrder) {
    open();
    cDocument* rep = report();
    typeSettled(rep, "hello world");
    press(rep, vk::home, zShift);
    clearBeepLog();
    // No idle turn between the keys: the first deletes the selection and the rest must wait.
    type(rep, "XYZ");
    key(rep, vk::back);
    type(rep, "!");
    settle();
    EXPECT_EQ(mainText(rep), texts{"XY!"});
    EXPECT_TRUE(beepLog().empty());
}

}  // namespace

// The printer is the application's: the Report and the Draft both break their lines on it. What
// one document put on it must not change how the other measures: typing, Bold and Undo lay the
// Report out as a fresh layout does, and Undo puts its lines back where they stood.
TEST_F(documentEditing, LinesBrokenOnTheSharedPrinterMeasureAsAFreshLayoutThroughBoldAndUndo) {
    zPrinterDisplay::usePrinter([] { return std::make_unique<FakePrinter>(); });
    open();
    cDocument* rep = report();
    typeSettled(rep, "Results of the run");
    press(rep, vk::ret);
    settle();
    const std::string typed = layout(rep);
    EXPECT_EQ(typed, freshLayout(rep));
    press(rep, 'A', zCtrl);
    press(rep, 'B', zCtrl);
    settle();
    EXPECT_EQ(layout(rep), freshLayout(rep));
    press(rep, 'Z', zCtrl);
    settle();
    const std::string undone = layout(rep);
    EXPECT_EQ(undone, typed);
    EXPECT_EQ(undone, freshLayout(rep));
    exitAndCloseWithoutSaving();
    zPrinterDisplay::usePrinter({});
}

// A graph on a line between two lines of text, selected with a click and its corner dragged
// larger: Undo gives it its old size and keeps the text behind it on its line, where a fresh
// layout puts it, with or without a printer under the lines.
TEST_F(documentEditing, UndoOfAGraphsResizeKeepsTheTextBehindIt) {
    for (const bool printer : {false, true}) {
        SCOPED_TRACE(printer ? "on a printer" : "without a printer");
        if (printer) zPrinterDisplay::usePrinter([] { return std::make_unique<FakePrinter>(); });
        open();
        cDocument* rep = report();
        typeSettled(rep, "Text before the graph.");
        press(rep, vk::ret);
        insertGraph(rep);
        typeSettled(rep, "Text after the graph.");
        const texts typed = mainText(rep);
        const std::string laidOut = layout(rep);
        press(rep, vk::home);
        int32_t x = 0, top = 0, h = 0;
        rep->caretPixels(x, top, h);
        cObject& graph = *rep->doc().objects().object(0);
        const zDisplay& screen = *rep->doc().info().screenDisplay;
        t->driver().click(*rep, x + graph.pixelWidth(screen) / 2, top + h - graph.pixelHeight(screen) / 2);
        settle();
        ASSERT_NE(rep->selectedObject(), nullptr);
        const zRect f = rep->objectFrame();
        t->driver().mouse(*rep, zTestDriver::move, f.right - 2, f.bottom - 2);
        t->driver().mouse(*rep, zTestDriver::down, f.right - 2, f.bottom - 2);
        t->driver().mouse(*rep, zTestDriver::move, f.right + 20, f.bottom + 15);
        t->driver().mouse(*rep, zTestDriver::move, f.right + 60, f.bottom + 40);
        t->driver().mouse(*rep, zTestDriver::up, f.right + 60, f.bottom + 40);
        settle();
        ASSERT_NE(layout(rep), laidOut);
        press(rep, 'Z', zCtrl);
        settle();
        EXPECT_EQ(mainText(rep), typed);
        EXPECT_EQ(layout(rep), laidOut);
        EXPECT_TRUE(showsFreshPaint(*rep, printer ? "undoOfAResizeOnAPrinter" : "undoOfAResize"));
        EXPECT_EQ(layout(rep), freshLayout(rep));
        exitAndCloseWithoutSaving();
        zPrinterDisplay::usePrinter({});
    }
}

// Typing at the start of a paragraph whose line holds an equation taller than the text.
TEST_F(documentEditing, TypingBeforeATallObjectRepaintsTheLineItMoves) {
    open();
    cDocument* rep = report();
    insertEquation(rep, "a+1");
    settle();
    typeSettled(rep, "ab");
    press(rep, vk::home, zCtrl);
    typeSettled(rep, "end.");
    EXPECT_TRUE(showsFreshPaint(*rep, "typedBeforeAnEquation"));
    EXPECT_EQ(layout(rep), freshLayout(rep));
}

// A graph on the last line of a paragraph with space after (the style "MainTitle") is painted
// down to the paragraph's bottom: a selection that reaches it repaints it framed there.
TEST_F(documentEditing, AGraphSelectedInAParagraphWithSpaceAfterIsFramedWhereItIsDrawn) {
    open();
    cDocument* rep = report();
    t->script().dialogs().dialog(formatStyleDialogId).select(styleDlgList, 1).click(idOk);
    command(cmdStyle);
    rep->setFocus();
    settle();
    insertGraph(rep);
    press(rep, vk::tab);
    command(cmdAlignLeft + 2);
    typeSettled(rep, "end.");
    typeSettled(rep, "ab");
    press(rep, vk::home, zCtrl);
    ASSERT_TRUE(showsFreshPaint(*rep, "graphBeforeSelecting"));
    // Shift+click below the text: the selection runs to the end and the caret stands by the graph.
    const zRect area = rep->getTextAreaRect();
    t->driver().click(*rep, area.left + (area.right - area.left) * 31 / 100, area.top + (area.bottom - area.top) * 86 / 100,
                      mkShift);
    settle();
    EXPECT_TRUE(showsFreshPaint(*rep, "graphSelected"));
}
