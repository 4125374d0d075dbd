// The document pane: construction statuses, the ruler band, limit messages, the status line,
// scroll units, the busy state, characters and keys through the test driver, and painting.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "doceditor/cDocEditor.h"
#include "platform/core/zEvents.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/messageBox.h"
#include "platform/system.h"
#include "platform/test/zTestApp.h"
#include "platform/zBitmap.h"
#include "shell/cStatusBar.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"

namespace {

// A pane whose typing and navigation only record what reached them.
class typingDocEditor : public cDocEditor {
public:
    using cDocEditor::cDocEditor;
    std::vector<int32_t> typed;
    std::vector<std::string> calls;
    bool queued = false;
    void typeChar(int32_t code) override { typed.push_back(code); }
    void deleteCharIfIdle() override { calls.push_back("delete"); }
    int32_t handleNavKey(int32_t key, int32_t modifiers) override {
        calls.push_back("nav " + std::to_string(key) + " " + std::to_string(modifiers));
        return 1;
    }
    void queueDocCommand(int32_t code, int32_t first, int32_t second) override {
        calls.push_back("queue " + std::to_string(code) + " " + std::to_string(first) + " " + std::to_string(second));
    }
    bool commandsQueued() const override { return queued; }
};

struct docEditor : ::testing::Test {
    zTestApp t;
    std::unique_ptr<zMDIAppFrame> frame;
    cDocumentOptions options;

    void SetUp() override {
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 500, 800, 200),
                                      zSyntheticFace::fixed("Arial", 500, 800, 200)});
        installedFontList().build({"Times New Roman", "Arial"}, {});
        frame = std::make_unique<zMDIAppFrame>("Cavorin");
        frame->move(0, 0, 1000, 800);
        t.app().setMainFrame(frame.get());
        options.viewRuler = 0;
        options.foreground = zRgb(0, 0, 0);
        options.background = zRgb(255, 255, 255);
        scriptedBoxes().clear();
        clearBeepLog();
    }
    void TearDown() override {
        cDocEditor::setStatusBar(nullptr);
        t.app().setMainFrame(nullptr);
        frame.reset();
        zFontCatalogue::useInstalled();
    }
    std::unique_ptr<typingDocEditor> make(zDisplay* screen = nullptr) {
        auto ed = std::make_unique<typingDocEditor>(frame.get(), nullptr, options, screen);
        ed->move(0, 0, 600, 400);
        ed->show();
        return ed;
    }
};

}  // namespace

TEST_F(docEditor, ScreensUnderTwoPixelsPerInchStopConstruction) {
    zDisplayCaps caps;
    caps.dpiX = 96;
    caps.dpiY = 1;
    zDisplay coarse(zDisplay::kindWindow, nullptr, caps);
    auto ed = make(&coarse);
    EXPECT_EQ(ed->constructionStatus(), docStatusBadMetrics);
    EXPECT_EQ(ed->status(), docStatusBadMetrics);
    EXPECT_EQ(ed->ruler(), nullptr);
    EXPECT_EQ(ed->pages.at(0).firstLine < 0 || ed->pages.count() <= 1, true);

    auto fine = make();
    EXPECT_EQ(fine->constructionStatus(), 0);
    EXPECT_NE(fine->ruler(), nullptr);
    EXPECT_EQ(fine->textTop(), 1);
}

TEST_F(docEditor, ViewRulerPutsTheTextBelowTheBand) {
    options.viewRuler = 1;
    auto ed = make();
    ASSERT_EQ(ed->constructionStatus(), 0);
    EXPECT_EQ(ed->viewRuler, 1);
    EXPECT_EQ(ed->textTop(), 24);
    EXPECT_EQ(ed->getClientTextRect().top, 24);
    ed->showRuler(0);
    EXPECT_EQ(ed->textTop(), 1);
}

TEST_F(docEditor, LimitMessagesAreCaptionedAndTheParagraphOneIsSilentDuringOutput) {
    auto ed = make();
    for (const char* text : {"Paragraph size limit exceeded", "Document size limit exceeded", "Insufficient memory"})
        t.script().box().textContains(text).captionIs("Cavorin").answer(idOk);
    ed->onLineTooLong();
    ed->onTooManyLines();
    ed->onOutOfMemory();
    ed->outputMode = 1;
    ed->onLineTooLong();
    EXPECT_EQ(t.script().pendingBoxes(), 0u);
    EXPECT_EQ(t.script().boxes().size(), 3u);
}

TEST_F(docEditor, StatusLineNamesTheDocumentTheSectionAndTheField) {
    cProgStatusBar bar(frame.get());
    cDocEditor::setStatusBar(&bar);
    auto ed = make();
    ed->updateStatusText();
    EXPECT_STREQ(bar.messageText(), "Report");
    ed->makeDraft();
    ed->caretInFooter = 1;
    ed->caretRecord.kindAtCaret = 3;
    ed->caretRecord.fieldCode = 16;
    ed->updateStatusText();
    EXPECT_STREQ(bar.messageText(), "Draft (Footer): Inside Field (Table number)");
    ed->makePlainDocument();
    ed->caretInFooter = 0;
    ed->caretInHeader = 1;
    ed->caretRecord.kindAtCaret = 0;
    ed->updateStatusText();
    EXPECT_STREQ(bar.messageText(), "Document (Header)");
}

TEST_F(docEditor, TheRowUnitGrowsToKeepRowsWithin31Bits) {
    auto ed = make();
    const int32_t base = ed->baseVertUnit();
    EXPECT_EQ(base, 48);  // 96 pixels per inch
    ed->updateScrollRange();
    EXPECT_EQ(ed->vertUnit(), base);
    // A whole-page view of enormous pages: more than 2^31 rows of the base unit.
    ed->info.pageHeightInView = 3e10;
    ed->updateScrollRange();
    EXPECT_GT(ed->vertUnit(), base);
    EXPECT_EQ(ed->vertUnit() % base, 0);
    const double total = (ed->pages.count() * ed->pagePitch() + 5.0) * ed->info.vScale;
    EXPECT_LE(total / ed->vertUnit(), 2147483647.0);
    EXPECT_GE(double(ed->scroller().rowCount) * ed->vertUnit(), total - ed->vertUnit());
}

TEST_F(docEditor, BusyShowsTheWaitCursorAndRefusesTyping) {
    auto ed = make();
    EXPECT_EQ(ed->cursorId(), cursorIBeam);
    ed->beginBusy();
    EXPECT_EQ(ed->cursorId(), cursorWait);
    ed->setFocus();
    t.driver().type(*ed, "a");
    EXPECT_TRUE(ed->typed.empty());
    EXPECT_EQ(beepLog().size(), 1u);
    ed->endBusy();
    EXPECT_EQ(ed->cursorId(), cursorIBeam);
    t.driver().type(*ed, "a");
    EXPECT_EQ(ed->typed, (std::vector<int32_t>{'a'}));
}

TEST_F(docEditor, EnterKeysTypeParagraphLineAndPageBreaks) {
    auto ed = make();
    ed->setFocus();
    t.driver().key(*ed, vk::ret);
    t.driver().key(*ed, vk::ret, zShift);
    t.driver().key(*ed, vk::ret, zCtrl);
    t.driver().key(*ed, vk::space, zCtrl | zShift);
    t.driver().key(*ed, vk::back);
    EXPECT_EQ(ed->typed, (std::vector<int32_t>{10, 13, 12, 11}));
    EXPECT_EQ(ed->calls, (std::vector<std::string>{"delete"}));
    // Ctrl with a letter is left to the menus; a read-only pane beeps.
    t.driver().key(*ed, 'B', zCtrl);
    EXPECT_EQ(ed->typed.size(), 4u);
    EXPECT_TRUE(beepLog().empty());
    ed->editable = 0;
    t.driver().type(*ed, "x");
    EXPECT_EQ(ed->typed.size(), 4u);
    EXPECT_EQ(beepLog().size(), 1u);
}

TEST_F(docEditor, NavigationKeysQueueWhileWorkIsPending) {
    auto ed = make();
    ed->setFocus();
    t.driver().key(*ed, vk::end, zCtrl);
    ed->queued = true;
    ed->setIdleHandler(true);
    t.driver().key(*ed, vk::down, zShift);
    t.driver().key(*ed, 'Q');  // not a navigation key
    EXPECT_EQ(ed->calls, (std::vector<std::string>{"nav 35 4", "queue 18 40 2"}));
}
