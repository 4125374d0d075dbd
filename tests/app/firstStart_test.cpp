// A first start without an ini file, on the real Report, Draft and run side: the main window
// opens maximised over the screen's work area (also where no window manager maximises it), and
// the first program window is laid out in that area, not in the restored frame's, showing its
// editor and both document tabs. Checked through the window tree on whichever platform the
// suite runs (the display suite runs it on an X server with and without a window manager).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/cEditor.h"
#include "mainFixture.h"
#include "platform/core/zAppPeer.h"
#include "platform/dlg/zControl.h"
#include "program/cProgram.h"
#include "program/splitBars.h"

namespace {
struct firstStartTest : mainFixture {
    firstStartTest() { doubles = false; }
};

std::string platformName() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform ? platform : "screen";
}
}  // namespace

TEST_F(firstStartTest, theMainWindowCoversTheWorkAreaAndTheFirstProgramTakesMostOfIt) {
    zFontCatalogue::useInstalled();
    start();
    ASSERT_EQ(main->buildResult(), 0u);
    ASSERT_EQ(main->programs().size(), 1u);
    const zRect work = t->app().peer()->workArea();
    // The screen's own size reaches the window tree as a resize, from a window manager in its
    // own time: a moment of events first.
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1500)) t->driver().processEvents();
    const std::string folder = std::string(CAVORIN_PICTURES_DIR) + "/display/";
    std::filesystem::create_directories(folder);
    saveWindowPicture(*main, folder + platformName() + "-first-start.png");

    EXPECT_TRUE(main->isZoomed());
    const zRect frame = main->windowRect();
    EXPECT_GE(frame.width(), work.width() * 9 / 10) << "on " << platformName();
    EXPECT_GE(frame.height(), work.height() * 8 / 10) << "on " << platformName();

    // The program window takes most of the area the frame leaves its children.
    cProgram* program = main->programs()[0];
    const zRect area = main->client().clientRect();
    EXPECT_GE(program->geometry().width(), area.width() * 3 / 4);
    EXPECT_GE(program->geometry().height(), area.height() * 3 / 4);

    // The editor takes most of the width; the documents keep a tenth of it, which holds both
    // tabs on any screen at least 1280 pixels wide (the offscreen platform's is narrower).
    EXPECT_GE(program->currentEditor()->geometry().width(), program->clientRect().width() / 2);
    const cTabCtrl* tabs = program->documentTabs();
    ASSERT_EQ(tabs->tabCount(), 2);
    EXPECT_GT(tabs->clientRect().width(), 0);
    if (work.width() >= 1280) {
        EXPECT_LE(tabs->tabRect(1).right, tabs->clientRect().width())
            << "the Draft tab is cut at " << tabs->clientRect().width() << " px";
    }
    exitAndClose();
}
