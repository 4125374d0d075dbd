// The program status bar on the main frame: field texts and their stored copies across the
// status line being switched off and on, the position, mode, mark and run-state fields, and
// menu hints in the message field.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/zResources.h"
#include "platform/dlg/zControl.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zWindowPeer.h"
#include "shell/cStatusBar.h"
#include "shell/commandIds.h"
#include "shell/menuResources.h"
#include "shell/sharedLists.h"

namespace {

// The bar is built on the frame, so it is made after the frame and released before it. Field 0
// holds the position, 1 the insert mode, 2 the modified mark, 3 the run state and 4 the message.
struct StatusBar : testing::Test {
    zTestApp app;
    std::unique_ptr<zMDIAppFrame> frame;
    std::unique_ptr<cProgStatusBar> bar;

    void SetUp() override {
        // Every byte 8 pixels wide in the line's first font.
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Helv", 500, 800, 200)});
        frame = std::make_unique<zMDIAppFrame>("Cavorin");
        frame->move(0, 0, 800, 600);
        frame->show(swShowNormal);
        bar = std::make_unique<cProgStatusBar>(frame.get());
        switchOn();
    }
    void TearDown() override {
        bar.reset();
        frame.reset();
        app.driver().processEvents();
        zResources::clear();
        zFontCatalogue::useInstalled();
    }
    // Also used after destroyLine, when the new line is filled from the stored copies.
    void switchOn() {
        bar->createLine();
        bar->show(swShowNA);
        bar->showBar();
    }
    // Needs the line to be on, since statusLine() is null while it is off; the stored copies
    // belong to the bar itself.
    std::string shown(int32_t field) const { return bar->statusLine()->itemText(field); }
    std::string stored(int32_t field) const { return bar->storedText(field); }
};

TEST_F(StatusBar, FieldsStandRightToLeftAndTheBarTakesItsRoom) {
    EXPECT_EQ(stored(1), "Insert");
    EXPECT_EQ(shown(1), "Insert");
    cStatusLine* line = bar->statusLine();
    const int32_t w = line->clientRect().width();
    EXPECT_EQ(line->itemRect(3).right, w);
    // A field is its capacity times 8 pixels plus 8, so 12 characters take 104. Field 3 ends at
    // the right edge, and field 4 gets what is left between 0 and field 0.
    EXPECT_EQ(line->itemRect(3).width(), 12 * 8 + 8);
    EXPECT_EQ(line->itemRect(0).width(), 13 * 8 + 8);
    EXPECT_EQ(line->itemRect(4).left, 0);
    EXPECT_EQ(line->itemRect(4).right, line->itemRect(0).left);
    EXPECT_EQ(bar->capacity(0), 13);
    EXPECT_EQ(bar->capacity(4), 80);
    EXPECT_GT(bar->height(), 0);
    // The document area gives up exactly the bar's height and gets it back when the line is
    // destroyed.
    EXPECT_EQ(frame->client().geometry().bottom, frame->clientRect().bottom - bar->height());
    bar->destroyLine();
    EXPECT_EQ(frame->client().geometry().bottom, frame->clientRect().bottom);
}

TEST_F(StatusBar, PositionFieldIsRewrittenOnlyForANewPosition) {
    bar->showLineColumn(12, 5);
    // The line number is right-aligned in eight places: six blanks and "12".
    EXPECT_EQ(shown(0), "      12:5");
    EXPECT_EQ(stored(0), "      12:5");
    bar->statusLine()->setItemText(0, "marker");  // a rewrite would replace it
    bar->showLineColumn(12, 5);
    EXPECT_EQ(shown(0), "marker");
    bar->showPageOfPages(3, 10);
    EXPECT_EQ(shown(0), "Page: 3/10");
    bar->statusLine()->setItemText(0, "marker");
    bar->showPageOfPages(3, 10);
    EXPECT_EQ(shown(0), "marker");
    // The same 12:5 was shown before, but the page text came in between, so it counts as new.
    // Clearing the position also makes the bar forget it, and the next call writes again.
    bar->showLineColumn(12, 5);
    EXPECT_EQ(shown(0), "      12:5");
    bar->clearPosition();
    EXPECT_EQ(shown(0), "");
    bar->showLineColumn(12, 5);
    EXPECT_EQ(shown(0), "      12:5");
}

TEST_F(StatusBar, StoredTextsAreCutToTheirCapacityAndComeBackWithTheLine) {
    const std::string message(100, 'm');
    bar->setMessageText(message.c_str());
    // The line takes all 100 characters and only the stored copy is cut to 80. Once the line has
    // been off and on again it shows the copy, so just 80 come back.
    EXPECT_EQ(shown(4), message);
    EXPECT_EQ(std::string(bar->messageText()), message.substr(0, 80));

    bar->destroyLine();
    EXPECT_EQ(bar->statusLine(), nullptr);
    bar->setModifiedFlag(1);  // written while off
    bar->showCompiling();
    switchOn();
    EXPECT_EQ(shown(4), message.substr(0, 80));
    EXPECT_EQ(shown(2), "Modified");
    EXPECT_EQ(shown(3), "Compiling");
    EXPECT_EQ(shown(1), "Insert");

    bar->setFieldText(5, "ignored");
    bar->setFieldText(4, nullptr);  // blanks the screen, keeps the copy
    EXPECT_EQ(shown(4), "");
    EXPECT_EQ(stored(4), message.substr(0, 80));
}

TEST_F(StatusBar, ModeMarkAndRunStateSkipWhatIsShownAlready) {
    // The bar is not named here: it receives the global mode as the attached insert mode view.
    setGlobalInsertMode(0);
    EXPECT_EQ(shown(1), "Overwrite");
    setGlobalInsertMode(1);
    EXPECT_EQ(shown(1), "Insert");

    bar->setModifiedFlag(1);
    bar->statusLine()->setItemText(2, "marker");
    bar->setModifiedFlag(1);
    EXPECT_EQ(shown(2), "marker");
    bar->clearModifiedFlag();
    EXPECT_EQ(shown(2), "");

    bar->showRunning();
    // showPause(1) changes the text but leaves the state at running until showPause(0), which is
    // why the showRunning in between finds nothing new to show.
    bar->showPause(1);
    EXPECT_EQ(shown(3), "Pausing");
    bar->showRunning();  // already running: "Pausing" stays until another state
    EXPECT_EQ(shown(3), "Pausing");
    bar->showPause(0);
    EXPECT_EQ(shown(3), "Pause");
    EXPECT_EQ(bar->runState(), cProgStatusBar::runPaused);
    bar->showStopping(1);
    EXPECT_EQ(shown(3), "Stopping");
    bar->showStopping(0);
    EXPECT_EQ(shown(3), "");
    bar->showInitializing();
    EXPECT_EQ(shown(3), "Initializing");

    // Clearing all keeps the insert mode, so showing the same mode again fills the empty field.
    bar->clearAll();
    EXPECT_EQ(shown(1), "");
    EXPECT_EQ(bar->runState(), cProgStatusBar::runNone);
    bar->setInsertMode(1);
    EXPECT_EQ(shown(1), "Insert");
    bar->clearInsertField();
    EXPECT_EQ(stored(1), "");
}

TEST_F(StatusBar, MenuHintsShowInTheMessageFieldAndTheTextReturns) {
    registerShellResources();
    // An empty hint would equal a blank field and let the comparison below pass without proving
    // anything.
    ASSERT_FALSE(zResources::string(cmdNew).empty());
    bar->setMessageText("Compiled");
    frame->onMenuSelect(cmdNew);
    EXPECT_EQ(shown(4), zResources::string(cmdNew));
    // -1 ends the hint. The hint went to the screen only, so the stored "Compiled" can be put
    // back.
    frame->onMenuSelect(-1);
    EXPECT_EQ(shown(4), "Compiled");
    EXPECT_EQ(stored(4), "Compiled");

    bar->showLineColumn(1234, 56);
    bar->setModifiedFlag(1);
    bar->showRunning();
    // The picture in the installed fonts, for a person to look at.
    zFontCatalogue::useInstalled();
    // The line is made again so that it is laid out with the installed fonts; its texts come back
    // from the stored copies.
    bar->destroyLine();
    switchOn();
    app.driver().processEvents();
    std::filesystem::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/shell");
    EXPECT_TRUE(saveWindowPicture(*bar, std::string(CAVORIN_PICTURES_DIR) + "/shell/statusBar.png"));
}

}  // namespace
