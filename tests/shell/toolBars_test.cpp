// The two top bars on the real main-frame margins: entry flags as the truth across strip
// rebuilds, three-state and radio buttons, locked buttons, tooltips after a colour change, the
// layouts at three screen widths, the document bar's setters, queries and spinner commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/bars/zTooltip.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/mdi/zMDIChildFrame.h"
#include "platform/test/fakePrinter.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zWindowPeer.h"
#include "shell/cDocBar.h"
#include "shell/cProgBar.h"
#include "shell/cPrintManager.h"
#include "shell/charMapLink.h"
#include "shell/commandIds.h"
#include "shell/sharedLists.h"

namespace {

// Each command that reaches the frame, as "id notification", in order of arrival. The list
// outlives a single test, so SetUp empties it.
std::vector<std::string> commands;

struct mainFrame : zMDIAppFrame {
    mainFrame() : zMDIAppFrame("Cavorin") {}
    int32_t onCommand(const zCommandEvt& e) override {
        commands.push_back(std::to_string(e.id) + " " + std::to_string(e.notification));
        return zMDIAppFrame::onCommand(e);
    }
};

struct countingCharMap : cCharMapView {
    int32_t refreshes = 0;
    void refresh() override { ++refreshes; }
};

// Gives each test a real frame with both bars switched on at width 1024, over three known fonts.
// Members are destroyed in reverse order, so app, declared first, outlives the rest.
struct Bars : testing::Test {
    zTestApp app;
    const zDisplay screen{zDisplay::kindWindow, nullptr, zDisplayCaps{}};
    std::unique_ptr<mainFrame> frame;
    std::unique_ptr<cDocBar> doc;
    std::unique_ptr<cProgBar> prog;

    void SetUp() override {
        // The synthetic faces go in before buildFontList runs, so the font box has three rows
        // whatever is installed, and tests can pick indexes 0 to 2.
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Helv", 500, 800, 200),
                                      zSyntheticFace::fixed("Arial", 500, 800, 200),
                                      zSyntheticFace::fixed("Courier New", 500, 800, 200)});
        buildFontList(screen, nullptr);
        commands.clear();
        frame = std::make_unique<mainFrame>();
        frame->move(0, 0, 1024, 600);
        frame->show(swShowNormal);
        doc = std::make_unique<cDocBar>(frame.get());
        prog = std::make_unique<cProgBar>(frame.get());
        for (cToolBar* b : {static_cast<cToolBar*>(doc.get()), static_cast<cToolBar*>(prog.get())}) {
            b->setScreenWidth(1024);
            switchOn(*b);
        }
    }
    // Both bars were built on the frame pointer, so they go first and the frame after them. Events
    // still queued then run while app exists, and the installed fonts return last, so the
    // synthetic catalogue does not reach other tests.
    void TearDown() override {
        prog.reset();
        doc.reset();
        frame.reset();
        app.driver().processEvents();
        zFontCatalogue::useInstalled();
    }
    // The main window's calling order.
    static void switchOn(cToolBar& b) {
        b.createStrip();
        b.show(swShowNA);
        b.showBar();
    }
    static std::vector<int32_t> allFlags(const cToolBar& b) {
        std::vector<int32_t> f;
        for (int32_t i = 0; i < b.entryCount(); ++i) f.push_back(b.flags(i));
        return f;
    }
    // Slot widths in layout order, spacers negative.
    static std::vector<int32_t> slotWidths(const cToolBar& b) {
        std::vector<int32_t> w;
        // A spacer is a slot without a window. Its width is negated so that one list shows both
        // size and sort: 24 for a button, -16 for a gap.
        for (const toolbarSlots::slot& s : b.strip()->slotTable().entries()) w.push_back(s.window ? s.width : -s.width);
        return w;
    }
};

TEST_F(Bars, EntryFlagsSurviveTheStripAndComeUpInNewButtons) {
    prog->enableAll();
    // With the strip gone button() answers null, but enableButton and setButtonDown still write to
    // the flags. createStrip then reads them back: entry 3 comes up disabled and locked, 14
    // pressed, and the untouched 4 enabled.
    prog->destroyStrip();
    EXPECT_EQ(prog->button(3), nullptr);
    prog->enableButton(3, 0);  // while the bar is off
    prog->setButtonDown(14, 1);
    prog->createStrip();
    ASSERT_NE(prog->button(3), nullptr);
    EXPECT_FALSE(prog->button(3)->isEnabled());
    EXPECT_TRUE(prog->button(3)->isLocked());
    EXPECT_TRUE(prog->button(4)->isEnabled());
    EXPECT_TRUE(prog->button(14)->isPressed());

    // Down twice: the second call touches neither the flags nor the window.
    prog->button(14)->validate();
    prog->setButtonDown(14, 1);
    EXPECT_EQ(prog->flags(14), cToolBar::flagEnabled | cToolBar::flagDown);
    // validate() cleared the pending repaint beforehand, so an invalid area here could only come
    // from the repeated call.
    EXPECT_FALSE(prog->button(14)->hasInvalid());
    prog->toggleButton(14);
    EXPECT_FALSE(prog->button(14)->isPressed());
    EXPECT_EQ(prog->flags(14), cToolBar::flagEnabled);
}

TEST_F(Bars, OnlyThreeStateEntriesGoIndeterminateAndReleasingRestoresTheBitmap) {
    prog->setIndeterminate(14);  // two-state
    prog->setIndeterminate(0);   // push
    EXPECT_EQ(prog->flags(14), 0);
    EXPECT_EQ(prog->flags(0), 0);

    doc->enableAll();
    doc->setButtonDown(0, 1);
    auto* bold = static_cast<cToolbarButton3S*>(doc->button(0));
    const zBitmap* normal = bold->bitmap();
    // The third state replaces down instead of adding to it: the entry ends as enabled and
    // indeterminate, and the button shows its alternate bitmap unpressed.
    doc->setBoldState(-1);
    EXPECT_EQ(doc->flags(0), cToolBar::flagEnabled | cToolBar::flagIndeterminate);
    EXPECT_TRUE(bold->showsAlternate());
    EXPECT_NE(bold->bitmap(), normal);
    EXPECT_FALSE(bold->isPressed());
    // Setting the entry to up also ends the third state: the indeterminate flag goes and the very
    // same bitmap object returns.
    doc->setButtonDown(0, 0);
    EXPECT_EQ(doc->flags(0), cToolBar::flagEnabled);
    EXPECT_FALSE(bold->showsAlternate());
    EXPECT_EQ(bold->bitmap(), normal);

    // An indeterminate entry whose strip is rebuilt shows the alternate again.
    doc->setItalicState(-1);
    doc->destroyStrip();
    switchOn(*doc);
    EXPECT_TRUE(static_cast<cToolbarButton3S*>(doc->button(1))->showsAlternate());
}

TEST_F(Bars, AChosenRadioMemberIsDownLockedAndAfterARebuildDisabled) {
    doc->enableAll();
    // Alignment n belongs to entry 6 + n, so 1 chooses entry 7. The chosen entry loses its enabled
    // flag and keeps only down, while its existing window is locked but not disabled.
    doc->setAlignment(1);
    EXPECT_EQ(doc->flags(7), cToolBar::flagDown);
    cToolbarButton* centre = doc->button(7);
    EXPECT_TRUE(centre->isPressed());
    EXPECT_TRUE(centre->isEnabled());  // looks enabled, ignores clicks
    EXPECT_TRUE(centre->isLocked());
    commands.clear();
    app.driver().click(*centre, 3, 3);
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(centre->isPressed());

    // Another choice releases and unlocks the group first.
    doc->setAlignment(3);
    EXPECT_EQ(doc->flags(7), cToolBar::flagEnabled);
    EXPECT_EQ(doc->flags(9), cToolBar::flagDown);
    doc->destroyStrip();
    switchOn(*doc);
    EXPECT_TRUE(doc->button(9)->isPressed());
    // A rebuild has just the flags to go by: entry 9 holds down without enabled, so its new window
    // is disabled too, unlike entry 7's window above, which already existed when it was chosen.
    EXPECT_FALSE(doc->button(9)->isEnabled());
    EXPECT_TRUE(doc->button(8)->isEnabled());

    // An unlocked button sends its command.
    app.driver().click(*doc->button(8), 3, 3);
    EXPECT_EQ(commands, (std::vector<std::string>{"9809 0"}));

    // Tab kind n is entry 10 + n, so 2 presses entry 12, and the 5 that follows must not release
    // it.
    doc->setTabKind(2);
    doc->setTabKind(5);  // outside 0..2: nothing
    EXPECT_EQ(doc->flags(12), cToolBar::flagDown);
    EXPECT_EQ(doc->flags(10), cToolBar::flagEnabled);
}

TEST_F(Bars, TooltipsAnswerAfterAColourChange) {
    ASSERT_NE(zTooltip::tipOf(doc->button(0)), nullptr);
    doc->colorsChanged();
    prog->colorsChanged();
    ASSERT_NE(zTooltip::tipOf(doc->button(0)), nullptr);
    EXPECT_EQ(*zTooltip::tipOf(doc->button(0)), "Bold");
    EXPECT_EQ(*zTooltip::tipOf(prog->button(3)), "Print Editor's or Document's content");
    EXPECT_EQ(*zTooltip::tipOf(doc->fontList()), "Font");
    EXPECT_EQ(*zTooltip::tipOf(doc->sizeList()), "Font size");
    EXPECT_EQ(zTooltip::tipOf(doc->sizeUp()), nullptr);
}

TEST_F(Bars, LayoutsFollowTheScreenWidth) {
    // One row per screen width. first and gap are the two spacers after the document bar's lists,
    // and gap is also the one between its button groups; -1 means none, as at 640.
    struct layoutCase {
        int32_t screen;
        int32_t progGap;  // 0: no spacers
        cDocBar::listWidths lists;
        int32_t first, gap;
    };
    for (const layoutCase& c : {layoutCase{640, 0, {74, 136, 48}, -1, -1}, layoutCase{800, 16, {74, 136, 48}, 2, 17},
                                layoutCase{1024, 16, {90, 170, 58}, 5, 10}}) {
        SCOPED_TRACE(c.screen);
        for (cToolBar* b : {static_cast<cToolBar*>(doc.get()), static_cast<cToolBar*>(prog.get())}) {
            b->destroyStrip();
            b->setScreenWidth(c.screen);
            switchOn(*b);
        }
        std::vector<int32_t> p = slotWidths(*prog);
        std::vector<int32_t> expectProg = {25, 24, 24, 24, 25, 24, 24, 24, 24, 24, 25, 24, 24, 24,
                                           25, 24, 24, 24, 24, 24, 24, 25, 24, 24, 24, 25, 25, 25};
        // Gaps go in from the back, so an insertion does not shift the positions still to come.
        // Each lands before a button 25 wide: with 16, the insertion at 4 gives 25, 24, 24, 24,
        // -16, 25.
        for (size_t at : {27u, 26u, 25u, 21u, 14u, 10u, 4u})
            if (c.progGap) expectProg.insert(expectProg.begin() + at, -c.progGap);
        EXPECT_EQ(p, expectProg);

        std::vector<int32_t> d = slotWidths(*doc);
        std::vector<int32_t> head = {c.lists.style, -2, c.lists.font, -2, c.lists.size, 11};
        // At 800 the head becomes 74, -2, 136, -2, 48, 11, -2, -17; at 640 it ends with the 11.
        if (c.first >= 0) head.insert(head.end(), {-c.first, -c.gap});
        ASSERT_GE(d.size(), head.size());
        EXPECT_EQ(std::vector<int32_t>(d.begin(), d.begin() + long(head.size())), head);
        const int32_t g = c.gap > 0 ? -c.gap : 0;
        std::vector<int32_t> buttons = {22, 21, 21, 21, g, 22, 21, g, 17, 16, 16, 16, g, 14, 13, 13,
                                        g, 22, g, 22, g, 22, g, 22, g, 22, 21};
        // At 640 g is 0 and these placeholders are dropped, leaving the buttons side by side; at
        // 1024 all eight stay as -10.
        std::erase(buttons, 0);
        EXPECT_EQ(std::vector<int32_t>(d.begin() + long(head.size()), d.end()), buttons);
    }
    EXPECT_EQ(doc->button(5)->geometry().left + 22, doc->button(4)->geometry().left);  // Subscript first
    EXPECT_EQ(doc->button(4)->geometry().height(), 18);
    EXPECT_EQ(prog->button(0)->geometry().height(), 21);
}

TEST_F(Bars, DocumentBarSettersAndQueries) {
    countingCharMap map;
    setCharMapView(&map);
    doc->setStyleIndex(2);  // inactive: the lists do not follow
    EXPECT_EQ(doc->styleIndex(), -1);
    doc->setBoldState(1);  // but the buttons record
    EXPECT_EQ(doc->flags(0), cToolBar::flagDown);

    doc->enableAll();
    doc->setStyleIndex(2);
    doc->setFontIndex(1);
    // The same index again: the character map must be refreshed for the first call only, which
    // makes the count 1 below.
    doc->setFontIndex(1);
    EXPECT_EQ(doc->styleList()->selection(), 2);
    EXPECT_EQ(doc->fontList()->selection(), 1);
    EXPECT_EQ(doc->fontList()->itemText(1).str(), installedFontList().name(1));
    EXPECT_EQ(map.refreshes, 1);
    // map is a local variable, so it is taken out of the shared view before the test goes on to
    // change fonts and returns.
    setCharMapView(nullptr);

    doc->setSubscriptState(1);
    doc->setSuperscriptState(1);
    EXPECT_EQ(doc->flags(5), cToolBar::flagEnabled);
    EXPECT_FALSE(doc->button(5)->isPressed());
    EXPECT_TRUE(doc->button(4)->isPressed());

    doc->setAlignment(-1);
    // The snapshot serves two checks: a second -1 changes neither flags nor windows, and 4, past
    // the last alignment 3, is ignored. Entry 6 + 4 would already be the first tab button.
    const std::vector<int32_t> mixed = allFlags(*doc);
    EXPECT_EQ(doc->flags(6), cToolBar::flagEnabled | cToolBar::flagIndeterminate);
    for (int32_t i = 6; i <= 9; ++i) doc->button(i)->validate();
    doc->setAlignment(-1);
    EXPECT_EQ(allFlags(*doc), mixed);
    for (int32_t i = 6; i <= 9; ++i) EXPECT_FALSE(doc->button(i)->hasInvalid());
    doc->setAlignment(4);
    EXPECT_EQ(allFlags(*doc), mixed);

    // The size list starts at 4 points, so the row is points - 4: 12 is row 8. A size of 2 has no
    // row, clears the selection and reads back as -1.
    doc->setPointSize(12);
    EXPECT_EQ(doc->sizeList()->selection(), 8);
    EXPECT_EQ(doc->pointSize(), 12);
    doc->setPointSize(2);
    EXPECT_EQ(doc->sizeList()->selection(), -1);
    EXPECT_EQ(doc->pointSize(), -1);

    // A user's choice is reported once.
    EXPECT_EQ(doc->fontSelectionChanged(), 0);
    ASSERT_TRUE(doc->fontList()->userSelect(2));
    EXPECT_EQ(commands.back(), "20 1");
    EXPECT_EQ(doc->fontSelectionChanged(), 1);
    EXPECT_EQ(doc->fontSelectionChanged(), 0);
    EXPECT_EQ(doc->fontIndex(), 2);

    // Switching off and on brings the remembered selections back; disabling forgets them.
    doc->destroyStrip();
    switchOn(*doc);
    EXPECT_EQ(doc->fontList()->selection(), 2);
    EXPECT_TRUE(doc->sizeUp()->isEnabled());
    doc->disableAll();
    EXPECT_EQ(doc->fontList()->selection(), -1);
    EXPECT_FALSE(doc->fontList()->isEnabled());
    EXPECT_FALSE(doc->sizeDown()->isEnabled());
    EXPECT_EQ(doc->fontIndex(), -1);
    EXPECT_EQ(doc->flags(0), 0);
}

TEST_F(Bars, ListingTheFontsAgainRefillsTheFontBoxAndMovesThePrintersPosition) {
    zPrinterDisplay::usePrinter([] { return std::make_unique<FakePrinter>(); });
    cPrintManager manager;
    zPrinterDisplay::usePrinter({});
    const cInstalledFontList& fonts = installedFontList();
    manager.setFontPosition(fonts.find("Courier New"));
    ASSERT_GE(manager.printer()->cachedFontId(), 0);
    // A new face is listed ahead of Courier New. The position is looked up by name again after the
    // rebuild, so the check compares the printer with the list as it then stands.
    zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Helv", 500, 800, 200),
                                  zSyntheticFace::fixed("Arial", 500, 800, 200),
                                  zSyntheticFace::fixed("Book Antiqua", 500, 800, 200),
                                  zSyntheticFace::fixed("Courier New", 500, 800, 200)});
    rebuildFontList(screen, &manager, doc.get());
    EXPECT_EQ(fonts.count(), 4);
    ASSERT_EQ(doc->fontList()->count(), 4);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(doc->fontList()->itemText(i).str(), fonts.name(i));
    EXPECT_EQ(manager.printer()->cachedFontId(), fonts.find("Courier New"));
}

TEST_F(Bars, SpinnerStepsOnlyForAcceleratorsAndStopsAtTheEnds) {
    doc->enableAll();
    struct spinCase {
        int32_t points, command, notification;
        zWindow* control;
        int32_t expectPoints;
    };
    // A step needs both the accelerator notification and a null control; a menu command, or one
    // that names the spinner, leaves 12 as it is. The last two rows start at the ends, 127 and 4,
    // and stay there.
    for (const spinCase& c : {spinCase{12, cmdSizeUp, notifyAccelerator, nullptr, 13},
                              spinCase{12, cmdSizeDown, notifyAccelerator, nullptr, 11},
                              spinCase{12, cmdSizeUp, notifyMenu, nullptr, 12},
                              spinCase{12, cmdSizeUp, notifyAccelerator, doc->sizeUp(), 12},
                              spinCase{127, cmdSizeUp, notifyAccelerator, nullptr, 127},
                              spinCase{4, cmdSizeDown, notifyAccelerator, nullptr, 4}}) {
        SCOPED_TRACE(std::to_string(c.points) + " " + std::to_string(c.command) + " " + std::to_string(c.notification));
        doc->setPointSize(c.points);
        // 0 comes back whether or not a step was made, so the outcome is read from the list as row
        // + 4 points.
        EXPECT_EQ(doc->onCommand({c.command, c.control, c.notification}), 0);
        EXPECT_EQ(doc->sizeList()->selection() + 4, c.expectPoints);
        // Reads off any size change this row left pending, so the later check for 0 is about the
        // spinner click alone.
        doc->sizeSelectionChanged();
    }
    // The spinner itself at "127" does nothing.
    doc->setPointSize(127);
    app.driver().click(*doc->sizeUp(), 3, 3);
    EXPECT_EQ(doc->sizeList()->itemText(doc->sizeList()->selection()).str(), "127");
    EXPECT_EQ(doc->sizeSelectionChanged(), 0);

    EXPECT_EQ(doc->onCommand({cmdFold, nullptr, notifyAccelerator}), 1);
    EXPECT_TRUE(doc->fontList()->isDroppedDown());
    EXPECT_EQ(doc->onCommand({cmdOpen, nullptr, notifyMenu}), 0);
}

TEST_F(Bars, SwitchingTheProgramBarOffAndOnKeepsItsStatesAndMovesTheMDIArea) {
    // The top is 51 with both bars and 26 with the program bar away, so that bar takes 25 from the
    // MDI area.
    EXPECT_EQ(frame->client().geometry().top, 51);
    prog->enableAll();
    prog->enableButton(2, 0);
    prog->setButtonDown(17, 1);
    prog->setButtonDown(25, 1);
    const std::vector<int32_t> before = allFlags(*prog);

    prog->destroyStrip();
    EXPECT_EQ(frame->client().geometry().top, 26);
    switchOn(*prog);
    EXPECT_EQ(frame->client().geometry().top, 51);
    EXPECT_EQ(allFlags(*prog), before);
    EXPECT_TRUE(prog->button(17)->isPressed());
    EXPECT_FALSE(prog->button(2)->isEnabled());

    prog->hideBar();
    EXPECT_EQ(frame->client().geometry().top, 26);
    prog->showBar();
    EXPECT_EQ(frame->client().geometry().top, 51);

    doc->enableAll();
    doc->setPointSize(10);
    doc->setFontIndex(0);
    doc->setStyleIndex(0);
    doc->setAlignment(0);
    doc->setItalicState(-1);
    // Pending events are handled before the picture is taken, so changes still waiting to be drawn
    // are not missed.
    app.driver().processEvents();
    std::filesystem::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/shell");
    EXPECT_TRUE(saveWindowPicture(*frame, std::string(CAVORIN_PICTURES_DIR) + "/shell/topBars.png"));
}

}  // namespace
