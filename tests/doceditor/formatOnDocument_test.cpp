// The Format dialogs, the format bar's lists and the Character Map on a real document pane:
// text typed through the test driver, commands sent through the pane's dispatcher, dialogs
// answered by their scripts, the deferred work run by idle rounds; the bytes, the undo steps and
// the relayout checked, and a picture of the formatted page written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "doceditor/testFrame.h"
#include "doceditor/cDocument.h"
#include "doceditor/paraPositions.h"
#include "docdialogs/cCharMapDlg.h"
#include "docmodel/docUndoRecords.h"
#include "docdialogs/formatDialogTemplates.h"
#include "platform/core/zEvents.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/system.h"
#include "platform/test/imageDisplay.h"
#include "platform/test/zTestApp.h"
#include "platform/zBitmap.h"
#include "shell/cDocBar.h"
#include "shell/charMapLink.h"
#include "shell/commandIds.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"
#include "util/text/cOpList.h"

namespace {

using bytes = std::vector<uint8_t>;

struct formatOnDocument : ::testing::Test {
    // Positions in the installed-font list.
    static constexpr int32_t arial = 0, courier = 1, symbol = 2, times = 3;

    zTestApp t;
    std::unique_ptr<zMDIAppFrame> frame;
    std::unique_ptr<cDocBar> bar;
    cDocumentOptions options;
    std::unique_ptr<cDocument> doc;

    void SetUp() override {
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Arial", 550, 800, 200),
                                      zSyntheticFace::fixed("Courier New", 600, 800, 200),
                                      zSyntheticFace::fixed("Symbol", 500, 800, 200),
                                      zSyntheticFace::fixed("Times New Roman", 450, 800, 200),
                                      zSyntheticFace::fixed("Helv", 500, 800, 200)});
        installedFontList().build({"Arial", "Courier New", "Symbol", "Times New Roman"}, {});
        registerFormatDialogs();
        frame = openTestFrame(t);
        bar = std::make_unique<cDocBar>(frame.get());
        bar->setScreenWidth(1024);
        bar->createStrip();
        bar->showBar();
        cDocument::setShell({nullptr, nullptr, bar.get(), nullptr});
        options.viewRuler = 0;
        options.units = 1;  // centimetres
        options.foreground = zRgb(0, 0, 0);
        options.background = zRgb(255, 255, 255);
        doc = std::make_unique<cDocument>(frame.get(), nullptr, options, nullptr);
        doc->move(0, 0, 700, 500);
        doc->show();
        ASSERT_TRUE(doc->doc().createEmptySections());
        drain();
        doc->setFocus();
        bar->enableAll();
        doc->onFocus(true);
        clearBeepLog();
    }
    void TearDown() override {
        doc.reset();
        cDocument::setShell({});
        bar.reset();
        t.app().setMainFrame(nullptr);
        frame.reset();
        t.driver().processEvents();
        zFontCatalogue::useInstalled();
    }

    void drain() { t.driver().drain(); }
    int32_t send(int32_t id) {
        zCommandEvt e;
        e.id = id;
        e.notification = notifyMenu;
        const int32_t r = doc->dispatchCommand(e);
        drain();
        return r;
    }
    void key(int32_t vk, uint32_t modifiers = 0) {
        t.driver().key(*doc, vk, modifiers);
        drain();
    }
    void type(const std::string& text) {
        t.driver().type(*doc, text);
        drain();
    }
    int32_t mainFirst() { return doc->doc().pages().at(0).firstPara; }
    bytes text(int32_t mainIndex) {
        const int32_t p = mainFirst() + mainIndex;
        const uint8_t* b = doc->doc().paraText(p);
        return b ? bytes(b, b + doc->doc().paraLength(p)) : bytes();
    }
    int32_t lines(int32_t mainIndex) { return paraLineCount(cParaView::of(*doc->paragraphAt(mainFirst() + mainIndex))); }
    const cParaSpec& spec(int32_t mainIndex) { return *doc->doc().paraSpec(mainFirst() + mainIndex); }
    // The document records of the newest undo group, oldest first (0 for a text edit).
    std::vector<int> lastGroup() {
        std::vector<std::vector<int>> groups(1);
        doc->doc().opManager().ops.forEachLive([&](const cOpRecord& r, bool) {
            if (r.kind == opSeparator) {
                if (!groups.back().empty()) groups.emplace_back();
                return;
            }
            groups.back().push_back(r.kind >= opDataBase ? r.kind - opDataBase : 0);
        });
        if (groups.back().empty()) groups.pop_back();
        return groups.empty() ? std::vector<int>() : groups.back();
    }
    // "abcdef", then a long paragraph that breaks into several lines.
    void typeTwoParagraphs() {
        type("abcdef");
        key(vk::ret);
        std::string words;
        for (int i = 0; i < 24; ++i) words += "lorem ipsum ";
        type(words);
        ASSERT_EQ(text(0), bytes({'a', 'b', 'c', 'd', 'e', 'f'}));
        ASSERT_GT(lines(1), 2);
    }
    // Selects characters from..to of the first main paragraph with the keyboard.
    void selectInFirst(int32_t from, int32_t to) {
        key(vk::home, zCtrl);
        for (int32_t i = 0; i < from; ++i) key(vk::right);
        for (int32_t i = from; i < to; ++i) key(vk::right, zShift);
    }
    void writePicture(const char* name) {
        zBitmap shot;
        ASSERT_TRUE(copySurface(*doc, shot));
        const std::string dir = std::string(CAVORIN_PICTURES_DIR) + "/doceditor";
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(writePngFile(shot, dir + "/" + name));
    }
};

TEST_F(formatOnDocument, CharacterOpensWithTheSelectionsStateAndMakesItBoldArialInOneUndoStep) {
    typeTwoParagraphs();
    // "cd" bold first, so that "bcde" mixes bold and plain.
    selectInFirst(2, 4);
    EXPECT_EQ(send(cmdBold), 1);
    selectInFirst(1, 5);
    EXPECT_EQ(doc->typingFormat().bold, -1);
    const bytes before = text(0);
    const int32_t groups = doc->history().current;
    t.script().dialog(formatCharDialogId)
        .expectText(charDlgFont, "Times New Roman").expectCheck(charDlgBold, 2).expectCheck(charDlgItalic, 0)
        .expectCheck(vposNormalId, 1)
        .select(charDlgFont, arial).click(charDlgBold).expectCheck(charDlgBold, 1).click(idOk);
    EXPECT_EQ(send(cmdCharacter), 1);
    EXPECT_TRUE(beepLog().empty());
    const bytes after = text(0);
    // Font entry 1 (Arial, in the number form 0x21) and bold from "b" to "e"; before "f" both
    // go back to the style's (FF).
    EXPECT_EQ(after, bytes({'a', 1, 0x21, 0, 3, 0xDF, 0, 'b', 'c', 'd', 'e', 1, 0xFF, 0, 3, 0xFF, 0, 'f'}));
    EXPECT_EQ(doc->history().current, groups + 1);
    const std::vector<int> group = lastGroup();
    ASSERT_FALSE(group.empty());
    EXPECT_EQ(group.back(), int(undoRedrawSnapshot));
    // The selection now reads bold Arial; the bar shows it.
    EXPECT_EQ(doc->typingFormat().bold, 1);
    EXPECT_EQ(doc->typingSystemFont(), arial);
    EXPECT_EQ(bar->fontIndex(), arial);

    EXPECT_EQ(send(cmdUndo), 1);
    EXPECT_EQ(text(0), before);
    EXPECT_EQ(send(cmdRedo), 1);
    EXPECT_EQ(text(0), after);
}

TEST_F(formatOnDocument, ParagraphOpensWithTheSummaryAndSetsARightIndentOnEverySelectedParagraph) {
    typeTwoParagraphs();
    // A left indent of 1 cm on the first paragraph only.
    key(vk::home, zCtrl);
    t.script().dialog(formatParaDialogId).expectText(paraDlgFromLeft, "0.00").set(paraDlgFromLeft, "1").click(idOk);
    EXPECT_EQ(send(cmdParagraph), 1);
    EXPECT_FLOAT_EQ(spec(0).para.leftIndent, 10.0f);
    const int32_t linesBefore = lines(1);

    // Both paragraphs: the left indent is mixed and stays, the right one is set on both.
    key(vk::home, zCtrl);
    key(vk::down, zShift);
    key(vk::end, zShift);
    EXPECT_EQ(doc->selectionInfo().paraMask & 8, 8);
    t.script().dialog(formatParaDialogId).expectText(paraDlgFromLeft, "").expectText(paraDlgFromRight, "0.00")
        .set(paraDlgFromRight, "3").click(idOk);
    EXPECT_EQ(send(cmdParagraph), 1);
    EXPECT_FLOAT_EQ(spec(0).para.leftIndent, 10.0f);
    EXPECT_FLOAT_EQ(spec(0).para.rightIndent, 30.0f);
    EXPECT_FLOAT_EQ(spec(1).para.rightIndent, 30.0f);
    // The long paragraph was broken again into the narrower column.
    EXPECT_GT(lines(1), linesBefore);
    const std::vector<int> group = lastGroup();
    EXPECT_EQ(std::count(group.begin(), group.end(), int(undoRightIndent)), 2);

    EXPECT_EQ(send(cmdUndo), 1);
    EXPECT_LT(spec(0).para.rightIndent, 0.0f);  // inherited again
    EXPECT_LT(spec(1).para.rightIndent, 0.0f);
    EXPECT_FLOAT_EQ(spec(0).para.leftIndent, 10.0f);
    EXPECT_EQ(lines(1), linesBefore);
}

TEST_F(formatOnDocument, PageChangesTheLeftMarginAndDefineStylesAStyleAndBothRelayOut) {
    typeTwoParagraphs();
    const double left = doc->doc().info().margins[0];
    const int32_t linesBefore = lines(1);
    t.script().dialog(formatPageDialogId).set(pageDlgLeft, "6").click(idOk);
    EXPECT_EQ(send(cmdPageFormat), 1);
    EXPECT_DOUBLE_EQ(doc->doc().info().margins[0], 60.0);
    const int32_t linesWide = lines(1);
    EXPECT_GT(linesWide, linesBefore);
    EXPECT_EQ(send(cmdUndo), 1);
    EXPECT_DOUBLE_EQ(doc->doc().info().margins[0], left);
    EXPECT_EQ(lines(1), linesBefore);
    EXPECT_EQ(send(cmdRedo), 1);
    EXPECT_EQ(lines(1), linesWide);

    // Style 0 (every paragraph here) gets a right indent of 4 cm through Define Styles.
    t.script().dialog(defineStylesDialogId).select(styleDlgList, 0).click(defineStylesDlgParagraph).click(idOk);
    t.script().dialog(formatParaDialogId).set(paraDlgFromRight, "4").click(idOk);
    EXPECT_EQ(send(cmdDefineStyles), 1);
    EXPECT_FLOAT_EQ(doc->doc().styles().style(0).para.rightIndent, 40.0f);
    const std::vector<int> group = lastGroup();
    EXPECT_EQ(std::count(group.begin(), group.end(), int(undoStyle)), 1);
    EXPECT_GT(lines(1), linesWide);
    writePicture("formatDialogsOnDocument.png");

    EXPECT_EQ(send(cmdUndo), 1);
    EXPECT_FLOAT_EQ(doc->doc().styles().style(0).para.rightIndent, 0.0f);
    EXPECT_EQ(lines(1), linesWide);
}

// An empty paragraph takes its style's look when Define Styles changes the style, and Undo gives
// it back its own.
TEST_F(formatOnDocument, DefineStylesUndoGivesAnEmptyParagraphItsOwnLookBack) {
    typeTwoParagraphs();
    key(vk::ret);
    send(cmdItalic);
    type("xyz");
    key(vk::ret);
    ASSERT_EQ(text(3), bytes());
    const cCharAttr own = spec(3).chr;
    ASSERT_FALSE(own == doc->doc().styles().style(0).chr);
    t.script().dialog(defineStylesDialogId).select(styleDlgList, 0).click(defineStylesDlgParagraph).click(idOk);
    t.script().dialog(formatParaDialogId).set(paraDlgFromRight, "4").click(idOk);
    EXPECT_EQ(send(cmdDefineStyles), 1);
    EXPECT_TRUE(spec(3).chr == doc->doc().styles().style(0).chr);
    EXPECT_EQ(send(cmdUndo), 1);
    EXPECT_TRUE(spec(3).chr == own);
    EXPECT_EQ(send(cmdRedo), 1);
    EXPECT_TRUE(spec(3).chr == doc->doc().styles().style(0).chr);
}

TEST_F(formatOnDocument, BarListChoicesReachTheDocumentOnceWhenItHasTheFocusAgain) {
    typeTwoParagraphs();
    key(vk::home, zCtrl);
    const int32_t groups = doc->history().current;
    // The user picks "MainTitle" in the style list; the focus comes back to the pane twice.
    bar->styleList()->select(1);
    doc->onFocus(true);
    doc->onFocus(true);
    drain();
    EXPECT_EQ(spec(0).style, 1);
    EXPECT_EQ(spec(1).style, 0);
    EXPECT_EQ(doc->history().current, groups + 1);

    // Font and size on a selection.
    selectInFirst(0, 3);
    bar->fontList()->select(courier);
    doc->onFocus(true);
    drain();
    bar->sizeList()->select(pointSizeToIndex(20));
    doc->onFocus(true);
    drain();
    selectInFirst(0, 3);
    EXPECT_EQ(doc->typingSystemFont(), courier);
    EXPECT_EQ(doc->typingFormat().pointSize, 20);
    selectInFirst(3, 6);
    EXPECT_NE(doc->typingSystemFont(), courier);
}

TEST_F(formatOnDocument, TheCharacterMapFollowsTheDocumentTypesIntoItAndForgetsItWhenItGoes) {
    type("xy");
    bool closed = false;
    auto map = std::make_unique<cCharMapDlg>(frame.get(), [&](int32_t) { closed = true; });
    map->setEditor(doc.get());
    EXPECT_EQ(map->text(), "Character Map: Times New Roman");
    // Arial chosen in the bar's font list for the whole text: the open map follows.
    EXPECT_EQ(send(cmdSelectAll), 1);
    bar->fontList()->select(arial);
    doc->onFocus(true);
    drain();
    EXPECT_EQ(map->text(), "Character Map: Arial");
    key(vk::end, zCtrl);

    // Row 2, column 1 is "a"; the focus goes back to the document through command 31.
    cCharMapPane& pane = *map->pane();
    const int32_t x = pane.cellWidth() + pane.cellWidth() / 2, y = 2 * pane.cellHeight() + pane.cellHeight() / 2;
    t.driver().click(pane, x, y);
    EXPECT_EQ(doc->docCommandQueued(docCmdFocus), 1);
    drain();
    EXPECT_EQ(text(0), bytes({1, 0x21, 0, 'x', 'y', 'a'}));
    // A key typed in the map reaches the document as if typed there.
    t.driver().type(pane, "z");
    drain();
    EXPECT_EQ(text(0), bytes({1, 0x21, 0, 'x', 'y', 'a', 'z'}));

    // The document goes while the map is open: the map keeps no pointer to it.
    doc.reset();
    EXPECT_EQ(map->target(), nullptr);
    EXPECT_EQ(map->text(), "Character Map");
    clearBeepLog();
    t.driver().click(pane, x, y);
    EXPECT_EQ(beepLog().size(), 1u);
    map.reset();
    EXPECT_FALSE(closed);
}

}  // namespace
