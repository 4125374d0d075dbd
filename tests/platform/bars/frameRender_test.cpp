// A whole main frame rendered offscreen: a tool bar and a status line in margin frames, two
// child frames cascaded in the MDI area, one with a tab control. Written to
// build/pictures/platform/mdi-frame.png for a person to look at; the test checks that Qt's
// widgets lie where the model puts them and that the bars' own pixels reach the screen.
#include <gtest/gtest.h>

#include <QImage>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/bars/zBitmapButton.h"
#include "platform/bars/zMDIMarginFrame.h"
#include "platform/bars/zStatusLineEZ.h"
#include "platform/bars/zTabCtrl.h"
#include "platform/bars/zToolbar.h"
#include "platform/font/zFont.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/mdi/zMDIChildFrame.h"
#include "platform/menu/zMenu.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zSizer.h"
#include "platform/win/zWindowPeer.h"

namespace {

// Builds a main frame with bars and MDI children, renders it to an image and checks layout and
// pixels in two coordinate systems. The geometries the windows report are checked first, relative
// to their parents; each window's native widget is then mapped into the top-level window and
// compared. Since that same top-level widget is grabbed, the mapped positions also serve as pixel
// positions in the picture. The button strips are drawn in known colours, so a single pixel tells
// which image a button is showing.
QWidget* widget(zWindow& w) { return static_cast<QWidget*>(w.peer()->nativeHandle()); }

// A six-image strip of a 25-pixel button: a square in its own colour on the button face,
// sunk by a pixel in the down images, greyed in the disabled ones.
zBitmap* buttonStrip(uint32_t rgb) {
    auto* b = new zBitmap(150, 25);
    for (int32_t i = 0; i < 6; ++i) {
        // Images 1 and 4 are the pressed ones, 3 and 4 the disabled ones, so image 4 is both sunk
        // and grey.
        const bool down = i == 1 || i == 4, off = i == 3 || i == 4;
        for (int32_t y = 0; y < 25; ++y)
            for (int32_t x = 0; x < 25; ++x) {
                uint32_t c = 0xC0C0C0;
                if (x == 0 || y == 0) c = down ? 0x808080 : 0xFFFFFF;
                // Runs after the light edge, so the two corners shared by both edges take the
                // right and bottom colour.
                if (x == 24 || y == 24) c = down ? 0xFFFFFF : 0x808080;
                const int32_t d = down ? 1 : 0;
                // The square covers 6 to 18 in both directions, or 7 to 19 when down; pixel (6, 6)
                // is therefore coloured in an up image but plain face in a down one.
                if (x >= 6 + d && x < 19 + d && y >= 6 + d && y < 19 + d) c = off ? 0x909090 : rgb;
                b->setPixel(25 * i + x, y, c);
            }
    }
    return b;
}

TEST(frameRender, aFrameWithTwoChildrenAToolBarAndAStatusLineShowsWhereTheModelPutsThem) {
    // Declared first so that it outlives every window below; Qt widgets need a living application
    // object.
    zTestApp app;
    zMenu* bar = new zMenu;
    zMenu* windowMenu = new zMenu;
    windowMenu->appendItem(9501, "&Cascade\tShift+F5");
    bar->appendPopup("&File", new zMenu);
    bar->appendPopup("&Window", windowMenu);
    auto frame = std::make_unique<zMDIAppFrame>("Cavorin", nullptr, 0, windowMenu, 1000);
    frame->setMenuBar(bar);
    frame->move(40, 40, 640, 480);

    auto tools = std::make_unique<zMDIMarginFrame>(frame.get(), zMDIMarginFrame::top, 25);
    auto strip = std::make_unique<zToolbar>(tools.get(), new zGravSizer(gravTop, {0, 25}));
    auto newButton = std::make_unique<zBitmapButton>(strip.get(), 0, zSize{25, 25}, 8101, buttonStrip(0x2060C0));
    auto openButton = std::make_unique<zBitmapButton>(strip.get(), 1, zSize{25, 25}, 8102, buttonStrip(0xC08020));
    // Slots follow their keys, so key 2 puts the gap between the buttons with keys 1 and 3: the
    // last button starts at 25 + 25 + 8 = 58.
    strip->addSpacer(2, 8);
    auto runButton = std::make_unique<zBitmapButton>(strip.get(), 3, zSize{25, 25}, 8301, buttonStrip(0x20A040), bbsToggle);
    runButton->setPressed(true);
    openButton->disable();
    strip->show(swShowNA);

    auto status = std::make_unique<zMDIMarginFrame>(frame.get(), zMDIMarginFrame::bottom, 0);
    auto line = std::make_unique<zStatusLineEZ>(status.get());
    // Field widths come from these template texts in the font in force now, before setFont; the
    // texts set later do not change them.
    line->addFixedItem(3, "Initializing", zStatusLineEZ::alignCentre);
    line->addFixedItem(2, "Modified", zStatusLineEZ::alignCentre);
    line->addFixedItem(1, "Overwrite", zStatusLineEZ::alignCentre);
    line->addFixedItem(0, "Page: 000:000", zStatusLineEZ::alignLeft);
    line->addFillItem(4);
    line->setFont(new zFont("Helv", -11));
    line->setMargins(-1, -1);
    // Has to follow the font and margins, since the band takes its height from the line's height
    // at this call.
    status->setSize(0, zMDIMarginFrame::fitContent);
    line->setItemText(0, "      12:5");
    line->setItemText(1, "Insert");
    line->setItemText(2, "Modified");
    line->setItemText(3, "Running");
    line->setItemText(4, "Ready");
    line->show(swShowNA);

    auto first = std::make_unique<zMDIChildFrame>(frame.get(), nullptr, 0, "solver.cav");
    first->move(0, 0, 380, 260);
    auto tabs = std::make_unique<zTabCtrl>(first.get(), new zGravSizer(gravTop, {0, 19}));
    auto tabFont = std::make_unique<zFont>("Helv", -11);
    tabs->setFont(tabFont.get());
    tabs->addTab("Report", 0);
    tabs->addTab("Draft", 1);
    tabs->selectByData(1);
    tabs->show(swShowNA);
    auto second = std::make_unique<zMDIChildFrame>(frame.get(), nullptr, 0, "Program<1>");
    second->move(0, 0, 380, 260);
    first->show(swShowNormal);
    second->show(swShowNormal);
    // The second child was shown last, which makes it the active one checked below.
    frame->show(swShowNormal);
    frame->cascade();
    // Lets Qt carry out pending layout before widget positions are read and the window is grabbed.
    app.driver().processEvents();

    // The model's places.
    const zRect client = frame->clientRect();
    EXPECT_EQ(tools->geometry(), (zRect{0, 0, client.width(), 25}));
    EXPECT_EQ(status->geometry().bottom, client.bottom);
    EXPECT_EQ(status->height(), line->lineHeight());
    EXPECT_EQ(frame->client().geometry(), (zRect{0, 25, client.width(), client.bottom - status->height()}));
    // Cascading moves each child one caption height further right and down than the one before;
    // both keep their 380 by 260 size.
    const int32_t step = frame->arrangeMetrics().captionHeight;
    EXPECT_EQ(first->geometry(), (zRect{0, 0, 380, 260}));
    EXPECT_EQ(second->geometry(), (zRect{step, step, step + 380, step + 260}));
    EXPECT_EQ(frame->activeChild(), second.get());

    // Qt's widgets in the same places.
    QWidget* top = widget(*frame)->window();
    // Gives a window's rectangle in top-level window coordinates, whatever its depth in the widget
    // tree.
    const auto at = [&](zWindow& w) {
        QWidget* q = widget(w);
        const QPoint p = q->mapTo(top, QPoint(0, 0));
        return zRect{p.x(), p.y(), p.x() + q->width(), p.y() + q->height()};
    };
    // The bars' geometries count from the frame's client area, so its origin within the top-level
    // window is added before comparing.
    const zRect clientOnScreen = at(*frame);
    EXPECT_EQ(at(*tools), tools->geometry().offset(clientOnScreen.left, clientOnScreen.top));
    EXPECT_EQ(at(*status), status->geometry().offset(clientOnScreen.left, clientOnScreen.top));
    // The child's own widget sits inside Qt's sub-window, which carries the outer geometry; the
    // cast gives null if the parent is of another kind, hence the assertion before its use.
    auto* secondSub = qobject_cast<QMdiSubWindow*>(widget(*second)->parentWidget());
    ASSERT_NE(secondSub, nullptr);
    EXPECT_EQ(secondSub->geometry(), QRect(step, step, 380, 260));

    const QImage shot = top->grab().toImage();
    // Saving an image does not create missing folders.
    std::filesystem::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/platform");
    ASSERT_TRUE(shot.save(QString(CAVORIN_PICTURES_DIR) + "/platform/mdi-frame.png"));

    // The bars' own pixels: the buttons' images (up, disabled, checked) and the status line's
    // sunken field edges.
    const zRect newAt = at(*newButton), openAt = at(*openButton), runAt = at(*runButton);
    // The mask drops the alpha byte. Offset 10 lies inside the square in both up and down images,
    // so only the colour differs.
    EXPECT_EQ(shot.pixel(newAt.left + 10, newAt.top + 10) & 0xFFFFFF, 0x2060C0u);
    EXPECT_EQ(shot.pixel(openAt.left + 10, openAt.top + 10) & 0xFFFFFF, 0x909090u);
    EXPECT_EQ(shot.pixel(runAt.left + 6, runAt.top + 6) & 0xFFFFFF, 0xC0C0C0u);  // sunk by a pixel
    EXPECT_EQ(shot.pixel(runAt.left + 7, runAt.top + 7) & 0xFFFFFF, 0x20A040u);
    const zRect lineAt = at(*line);
    const zRect field = line->itemRect(3);
    // The field's rectangle is relative to the line, so the line's own position is added.
    EXPECT_EQ(shot.pixel(lineAt.left + field.left + 5, lineAt.top + 1) & 0xFFFFFF, 0x808080u);

    // The control goes while its font still exists: locals are destroyed in reverse order, which
    // would otherwise free tabFont first.
    tabs.reset();
}

}  // namespace
