// The bars on Qt (offscreen): margin bands stacking and collapsing beside the MDI area, tool-bar
// slots in key order, bitmap buttons (images of the strip, lock, toggle, focus to the owner's
// active child before the command), tool tips that survive being created again, status-line
// geometry from the line's font with menu hints, and tab selection by data.
#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "platform/bars/zBitmapButton.h"
#include "platform/bars/zDialogFrame.h"
#include "platform/bars/zMDIMarginFrame.h"
#include "platform/bars/zStatusLineEZ.h"
#include "platform/bars/zTabCtrl.h"
#include "platform/bars/zToolbar.h"
#include "platform/bars/zTooltip.h"
#include "platform/core/zResources.h"
#include "platform/font/zFont.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/mdi/zMDIChildFrame.h"
#include "platform/test/imageDisplay.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zSizer.h"
#include "platform/win/zWindowPeer.h"

namespace {

std::vector<std::string> events;

struct logFrame : zMDIAppFrame {
    logFrame() : zMDIAppFrame("Cavorin") {}
    int32_t onCommand(const zCommandEvt& e) override {
        events.push_back("command " + std::to_string(e.id) + " " + std::to_string(e.notification));
        return zMDIAppFrame::onCommand(e);
    }
};

struct logChild : zMDIChildFrame {
    explicit logChild(zMDIAppFrame* f) : zMDIChildFrame(f, nullptr, 0, "p.cav") {}
    int32_t onFocus(bool gained) override {
        if (gained) events.push_back("focus child");
        return 0;
    }
};

struct barsTest : testing::Test {
    zTestApp app;
    std::unique_ptr<logFrame> frame;
    void SetUp() override {
        // Every byte 500 units wide: 8 pixels at the stock 16-pixel size, 5 at 10 pixels.
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Helv", 500, 800, 200)});
        events.clear();
        frame = std::make_unique<logFrame>();
        frame->move(0, 0, 800, 600);
        frame->show(swShowNormal);
        app.driver().processEvents();
    }
    void TearDown() override {
        frame.reset();
        app.driver().processEvents();
        zFontCatalogue::useInstalled();
    }
    static QWidget* widget(zWindow& w) { return static_cast<QWidget*>(w.peer()->nativeHandle()); }
    static zRect rectOf(QWidget* w) { return {w->x(), w->y(), w->x() + w->width(), w->y() + w->height()}; }
};

TEST_F(barsTest, marginBandsStackInCreationOrderAndACollapsedBandTakesNoRoom) {
    const int32_t w = frame->clientRect().width(), h = frame->clientRect().height();
    auto docBar = std::make_unique<zMDIMarginFrame>(frame.get(), zMDIMarginFrame::top, 26);
    auto progBar = std::make_unique<zMDIMarginFrame>(frame.get(), zMDIMarginFrame::top, 25);
    auto status = std::make_unique<zMDIMarginFrame>(frame.get(), zMDIMarginFrame::bottom, 0);  // no room at first
    EXPECT_EQ(docBar->geometry(), (zRect{0, 0, w, 26}));
    EXPECT_EQ(progBar->geometry(), (zRect{0, 26, w, 51}));
    EXPECT_EQ(frame->client().geometry(), (zRect{0, 51, w, h}));

    status->setSize(0, 19);
    docBar->setSize(0, 0);
    EXPECT_EQ(progBar->geometry(), (zRect{0, 0, w, 25}));
    EXPECT_EQ(status->geometry(), (zRect{0, h - 19, w, h}));
    EXPECT_EQ(frame->client().geometry(), (zRect{0, 25, w, h - 19}));
    app.driver().processEvents();
    EXPECT_EQ(rectOf(widget(frame->client())), frame->client().geometry());
    EXPECT_EQ(rectOf(widget(*progBar)), progBar->geometry());

    docBar->setSize(0, 26);  // back above the bar created after it
    EXPECT_EQ(progBar->geometry().top, 26);
    progBar.reset();
    status.reset();
    EXPECT_EQ(frame->client().geometry(), (zRect{0, 26, w, h}));
}

TEST_F(barsTest, statusItemsAreTheirTemplateWidthPlus8AndTheLineItsTextHeightPlus6) {
    auto bar = std::make_unique<zMDIMarginFrame>(frame.get(), zMDIMarginFrame::bottom, 0);
    auto line = std::make_unique<zStatusLineEZ>(bar.get());
    // The program status bar's fields, measured in the line's first font (8 pixels a byte).
    line->addFixedItem(3, "Initializing", zStatusLineEZ::alignCentre);
    line->addFixedItem(2, "Modified", zStatusLineEZ::alignCentre);
    line->addFixedItem(1, "Overwrite", zStatusLineEZ::alignCentre);
    line->addFixedItem(0, "Page: 000:000", zStatusLineEZ::alignLeft);
    line->addFillItem(4);
    line->setFont(new zFont("Helv", -10));  // text height 10
    line->setMargins(-1, -1);
    EXPECT_EQ(line->lineHeight(), 16);
    EXPECT_EQ(bar->height(), 0);  // the band has not been given its place yet
    bar->setSize(0, zMDIMarginFrame::fitContent);
    EXPECT_EQ(bar->height(), 16);
    EXPECT_EQ(line->geometry().height(), 16);

    const int32_t w = line->clientRect().width();
    EXPECT_EQ(line->itemRect(3), (zRect{w - 104, 0, w, 16}));
    EXPECT_EQ(line->itemRect(2), (zRect{w - 176, 0, w - 104, 16}));
    EXPECT_EQ(line->itemRect(1), (zRect{w - 256, 0, w - 176, 16}));
    EXPECT_EQ(line->itemRect(0), (zRect{w - 368, 0, w - 256, 16}));
    EXPECT_EQ(line->itemRect(4), (zRect{0, 0, w - 368, 16}));

    bar->setSize(0, 0);  // switched off: no room, texts kept
    line->setItemText(1, "Insert");
    EXPECT_EQ(frame->client().geometry().bottom, frame->clientRect().bottom);
    EXPECT_EQ(line->itemText(1), "Insert");
}

TEST_F(barsTest, menuHintsReachTheHintItemAndThePreviousTextReturnsWhenTheMenuCloses) {
    zResources::addString(8102, "Opens an existing program");
    auto bar = std::make_unique<zMDIMarginFrame>(frame.get(), zMDIMarginFrame::bottom, 20);
    auto line = std::make_unique<zStatusLineEZ>(bar.get());
    line->addFixedItem(0, "Page: 000:000");
    line->addFillItem(4);
    line->setItemText(4, "Compiled");
    line->setItemText(0, "12:5");
    frame->onMenuSelect(8102);  // no hint item yet: nothing changes
    EXPECT_EQ(line->itemText(4), "Compiled");

    line->setHintItem(4);
    frame->onMenuSelect(8102);
    EXPECT_EQ(line->itemText(4), "Opens an existing program");
    EXPECT_EQ(line->itemText(0), "12:5");
    frame->onMenuSelect(8999);  // a command without a hint shows nothing
    EXPECT_EQ(line->itemText(4), "");
    frame->onMenuSelect(-1);
    EXPECT_EQ(line->itemText(4), "Compiled");

    // Ending hint mode (the line about to go) while a menu is open puts the text back.
    frame->onMenuSelect(8102);
    line->setHintItem(-1);
    EXPECT_EQ(line->itemText(4), "Compiled");
    frame->onMenuSelect(8102);
    EXPECT_EQ(line->itemText(4), "Compiled");
    zResources::clear();
}

// A strip of six 25-pixel images, each a colour of its own.
zBitmap* strip6(const zColor (&colors)[6]) {
    auto* b = new zBitmap(150, 25);
    for (int32_t i = 0; i < 6; ++i)
        for (int32_t y = 0; y < 25; ++y)
            for (int32_t x = 0; x < 25; ++x)
                b->setPixel(25 * i + x, y, (zRed(colors[i]) << 16) | (zGreen(colors[i]) << 8) | zBlue(colors[i]));
    return b;
}

TEST_F(barsTest, toolbarSlotsKeepKeyOrderAndButtonsGiveTheFocusAwayBeforeTheirCommand) {
    const zColor colors[6] = {zRgb(200, 0, 0), zRgb(0, 200, 0), zRgb(0, 0, 200),
                              zRgb(200, 200, 0), zRgb(0, 200, 200), zRgb(200, 0, 200)};
    logChild program(frame.get());
    program.show(swShowNormal);
    auto bar = std::make_unique<zMDIMarginFrame>(frame.get(), zMDIMarginFrame::top, 25);
    auto strip = std::make_unique<zToolbar>(bar.get(), new zGravSizer(gravTop, {0, 25}));
    auto save = std::make_unique<zBitmapButton>(strip.get(), 30, zSize{25, 25}, 8103, strip6(colors));
    auto open = std::make_unique<zBitmapButton>(strip.get(), 10, zSize{25, 25}, 8102, strip6(colors));
    strip->addSpacer(20, 8);
    auto toggle = std::make_unique<zBitmapButton>(strip.get(), 40, zSize{25, 25}, 8503, strip6(colors), bbsToggle);
    EXPECT_EQ(open->geometry(), (zRect{0, 0, 25, 25}));
    EXPECT_EQ(save->geometry(), (zRect{33, 0, 58, 25}));
    EXPECT_EQ(toggle->geometry(), (zRect{58, 0, 83, 25}));

    bar->setFocus();  // the keyboard elsewhere (the frame itself would pass it to the child)
    events.clear();
    app.driver().click(*open, 5, 5);
    EXPECT_EQ(events, (std::vector<std::string>{"focus child", "command 8102 0"}));
    EXPECT_TRUE(program.hasFocus());

    // Released outside: no click. Locked: looks the same, takes no click.
    events.clear();
    app.driver().mouse(*save, zTestDriver::down, 5, 5);
    EXPECT_EQ(save->image(), buttonFace::imageDown);
    app.driver().mouse(*save, zTestDriver::up, 40, 5);
    save->setLocked(true);
    app.driver().click(*save, 5, 5);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(save->image(), buttonFace::imageUp);

    bar->setFocus();
    app.driver().click(*toggle, 5, 5);
    EXPECT_TRUE(toggle->isPressed());
    EXPECT_EQ(events, (std::vector<std::string>{"focus child", "command 8503 0"}));

    // Each state shows its image of the strip.
    struct row {
        bool enabled, pressed;
        int32_t image;
    };
    for (const row& r : {row{true, false, 0}, row{true, true, 1}, row{false, false, 3}, row{false, true, 4}}) {
        open->enable(r.enabled);
        open->setPressed(r.pressed);
        ImageDisplay img(25, 25);
        open->onPaint(img, {0, 0, 25, 25});
        EXPECT_EQ(img.at(12, 12), colors[r.image]) << r.enabled << r.pressed;
    }
    // A new strip goes on without resizing; the old one comes back to the caller.
    std::unique_ptr<zBitmap> old(open->setBitmap(new zBitmap(75, 25)));
    EXPECT_EQ(old->width(), 150);
    EXPECT_EQ(open->geometry().width(), 25);

    save.reset();
    strip->layoutSlots();
    EXPECT_EQ(toggle->geometry(), (zRect{33, 0, 58, 25}));
}

TEST_F(barsTest, tooltipsSurviveTheirControlBeingCreatedAgain) {
    auto bar = std::make_unique<zMDIMarginFrame>(frame.get(), zMDIMarginFrame::top, 25);
    auto strip = std::make_unique<zToolbar>(bar.get(), new zGravSizer(gravTop, {0, 25}));
    auto* open = new zBitmapButton(strip.get(), 10, {25, 25}, 8102, nullptr);
    app.driver().processEvents();

    auto first = std::make_unique<zTooltip>(frame.get());
    EXPECT_TRUE(first->add(8102, "Open"));
    EXPECT_FALSE(first->add(4242, "missing"));
    ASSERT_NE(zTooltip::tipOf(open), nullptr);
    EXPECT_EQ(widget(*open)->toolTip().toStdString(), "Open");

    // Deleted and made again (a colour change).
    first.reset();
    EXPECT_EQ(zTooltip::tipOf(open), nullptr);
    EXPECT_TRUE(widget(*open)->toolTip().isEmpty());
    auto second = std::make_unique<zTooltip>(frame.get());
    second->add(8102, "Open");
    EXPECT_EQ(*zTooltip::tipOf(open), "Open");

    // The new one made before the old one goes: the old one's end leaves the new tips alone.
    auto third = std::make_unique<zTooltip>(frame.get());
    third->add(open, "Open program");
    second.reset();
    EXPECT_EQ(*zTooltip::tipOf(open), "Open program");
    EXPECT_EQ(widget(*open)->toolTip().toStdString(), "Open program");

    // A tooltip that outlives its window forgets it quietly.
    delete open;
    EXPECT_EQ(zTooltip::tipOf(open), nullptr);
    third.reset();
}

struct pageProbe : zTabCtrl {
    using zTabCtrl::zTabCtrl;
    std::vector<int32_t> pages;
    int32_t onPageChanged(int32_t data) override {
        pages.push_back(data);
        return zTabCtrl::onPageChanged(data);
    }
};

TEST_F(barsTest, tabSelectionByDataNotifiesProgramAndUserChanges) {
    logChild program(frame.get());
    program.move(0, 0, 400, 300);
    program.show(swShowNormal);
    auto tabs = std::make_unique<pageProbe>(&program, new zGravSizer(gravTop, {0, 19}));
    tabs->setFont(new zFont("Helv", -10));
    std::vector<int32_t> viaCallback;
    tabs->setOnChange([&](zTabCtrl&, int32_t data) { viaCallback.push_back(data); });
    for (auto [text, data] : {std::pair{"Templates", 2}, {"Symbols", 5}, {"Greek", 6}}) tabs->addTab(text, data);
    EXPECT_EQ(tabs->selectedTab(), -1);

    EXPECT_TRUE(tabs->selectByData(2));
    EXPECT_FALSE(tabs->selectByData(2));  // no change, no notification
    EXPECT_FALSE(tabs->selectByData(9));
    // Tabs as wide as their text (5 pixels a byte) plus 6 on each side, the row text + 6 high.
    EXPECT_EQ(tabs->tabRect(1), (zRect{57, 0, 57 + 47, 16}));
    app.driver().click(*tabs, 60, 8);
    int32_t data = 0;
    ASSERT_TRUE(tabs->selectedData(data));
    EXPECT_EQ(data, 5);
    EXPECT_EQ(tabs->pages, (std::vector<int32_t>{2, 5}));
    EXPECT_EQ(viaCallback, tabs->pages);

    tabs->removeAllTabs();
    EXPECT_EQ(tabs->selectedTab(), -1);
    tabs->removeAllTabs();
    EXPECT_EQ(tabs->pages.size(), 2u);
    std::unique_ptr<zFont> font(tabs->font());
    tabs.reset();
}

}  // namespace

namespace {

TEST(dialogFrame, aSplashFrameIsBareAndCentredOnTheScreenAndAnAboutFrameHasACaption) {
    zTestApp app;
    zFrameWindow owner("Cavorin");
    zDialogFrame splash(&owner, "", {300, 200});
    splash.centerOnScreen();
    const zSize screen = app.app().screenSize();
    EXPECT_EQ(splash.geometry(), (zRect{(screen.width - 300) / 2, (screen.height - 200) / 2,
                                        (screen.width - 300) / 2 + 300, (screen.height - 200) / 2 + 200}));
    EXPECT_EQ(splash.owner(), &owner);
    splash.show(swShowNormal);
    QWidget* bare = static_cast<QWidget*>(splash.peer()->nativeHandle());
    EXPECT_TRUE(bare->isWindow());
    EXPECT_TRUE(bare->windowFlags() & Qt::FramelessWindowHint);

    zDialogFrame about(&owner, "About Cavorin", {435, 377}, dfCaption);
    about.show(swShowNormal);
    QWidget* framed = static_cast<QWidget*>(about.peer()->nativeHandle());
    EXPECT_FALSE(framed->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(framed->windowTitle().toStdString(), "About Cavorin");
    app.driver().processEvents();
}

}  // namespace
