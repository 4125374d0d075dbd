// The menu model, menu resources, popup menus answered by the script, and the Qt menu bar
// built from the model.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QMainWindow>
#include <QApplication>
#include <QTest>

#include "platform/core/zResources.h"
#include "platform/menu/zAccelTable.h"
#include "platform/menu/zMenu.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zFrameWindow.h"
#include "platform/win/zWindowPeer.h"

namespace {
void fieldMenu(zMenu& m) {
    m.appendItem(8611, "&Figure number");
    m.appendItem(8612, "&Table number");
    m.appendSeparator();
    m.appendItem(8613, "&Reference number", mfGrayed);
}

struct recordingFrame : zFrameWindow {
    recordingFrame() : zFrameWindow("Cavorin") {}
    std::vector<int32_t> commands, hints;
    int32_t inits = 0;
    int32_t onCommand(const zCommandEvt& e) override {
        commands.push_back(e.id * 10 + e.notification);
        return 1;
    }
    int32_t onMenuInit() override { return ++inits, 0; }
    int32_t onMenuSelect(int32_t id) override { return hints.push_back(id), 0; }
};

// The frame shown with the bar, 400 by 300: the Qt main window that carries the bar.
QMainWindow* showWithBar(recordingFrame& frame, zMenu* bar) {
    frame.setMenuBar(bar);
    frame.move(10, 10, 400, 300);
    frame.show();
    return qobject_cast<QMainWindow*>(static_cast<QWidget*>(frame.peer()->nativeHandle())->window());
}
}  // namespace

TEST(menus, ModelOperationsFollowIdsThroughPopupsAndIgnoreMissingOnes) {
    zMenu bar;
    zMenu* file = bar.appendPopup("&File", new zMenu);
    file->appendItem(8101, "&New");
    file->appendItem(8102, "&Open...\tCtrl+O");
    zMenu* edit = bar.appendPopup("&Edit", new zMenu);
    edit->appendItem(8201, "&Undo");
    bar.insertPopup(0, "&Program", new zMenu);

    EXPECT_EQ(bar.count(), 3);
    EXPECT_EQ(bar.item(0).text, "&Program");
    EXPECT_EQ(bar.popupAt(1), file);
    EXPECT_EQ(bar.popupAt(7), nullptr);
    bar.enable(8102, false);
    bar.check(8201);
    bar.enable(4711, false);  // not there: nothing happens
    EXPECT_TRUE(bar.isGreyed(8102));
    EXPECT_TRUE(bar.isChecked(8201));
    EXPECT_FALSE(bar.isGreyed(4711));
    bar.setItemText(8101, "&New Program");
    EXPECT_EQ(file->item(0).text, "&New Program");
    bar.deleteItem(8101);
    EXPECT_EQ(file->count(), 1);
    EXPECT_FALSE(bar.hasItem(8101));
    bar.removePopup(0);
    bar.removePopup(5);
    EXPECT_EQ(bar.count(), 2);
    EXPECT_EQ(bar.item(0).text, "&File");
}

TEST(menus, ResourcesAndStrings) {
    zResources::addMenu(1142, fieldMenu);
    zResources::addAccelTable(2101, {{'S', 2, 9001}});
    zResources::addString(8611, "Inserts a figure number");
    zMenu m(1142);
    EXPECT_EQ(m.count(), 4);
    EXPECT_TRUE(m.item(2).isSeparator());
    EXPECT_EQ(zAccelTable(2101).find('S', 2), 9001);
    EXPECT_EQ(zAccelTable(2101).find('S', 0), 0);
    EXPECT_EQ(zResources::string(8611), "Inserts a figure number");
    EXPECT_EQ(zResources::string(1), "");
    EXPECT_EQ(zMenu(4242).count(), 0);
}

TEST(popups, ScriptChoosesAndTheOwnerGetsTheCommand) {
    zTestApp t;
    zResources::addMenu(1142, fieldMenu);
    recordingFrame owner;
    t.script().popup().choose(8612);
    t.script().popup().dismiss();
    t.script().popup().choose(8613);  // greyed: nothing chosen
    EXPECT_EQ(zPopupMenu(1142, &owner).track(150, 60), 8612);
    EXPECT_EQ(zPopupMenu(1142, &owner).track(0, 0), 0);
    EXPECT_EQ(zPopupMenu(1142, &owner).track(0, 0), 0);
    EXPECT_EQ(owner.commands, std::vector<int32_t>{86120});
    ASSERT_EQ(t.script().popups().size(), 3u);
    EXPECT_EQ(t.script().popups()[0].ids, (std::vector<int32_t>{8611, 8612, 8613}));
    EXPECT_EQ(t.script().popups()[0].x, 150);
}

TEST(popups, AnUnexpectedPopupFailsTheTestAndChoosesNothing) {
    zTestApp t;
    std::vector<std::string> reported;
    auto saved = zTestHooks::onUnexpected;
    zTestHooks::onUnexpected = [&](const std::string& s) { reported.push_back(s); };
    zMenu m;
    fieldMenu(m);
    EXPECT_EQ(zPopupMenu(&m, nullptr).track(1, 1), 0);
    zTestHooks::onUnexpected = saved;
    EXPECT_EQ(reported, std::vector<std::string>{"unexpected popup menu"});
}

TEST(menuBar, QtBarIsBuiltFromTheModelAndReportsInitHintsAndCommands) {
    zTestApp t;
    recordingFrame frame;
    zMenu* bar = new zMenu;
    zMenu* file = bar->appendPopup("&File", new zMenu);
    file->appendItem(8101, "&New");
    file->appendSeparator();
    file->appendItem(8102, "E&xit", mfGrayed);
    QMainWindow* main = showWithBar(frame, bar);
    ASSERT_NE(main, nullptr);
    QMenuBar* mb = main->menuBar();
    ASSERT_EQ(mb->actions().size(), 1);
    EXPECT_EQ(mb->actions()[0]->text(), "&File");
    // The client area is what the bar leaves.
    EXPECT_EQ(frame.clientRect().height(), 300 - mb->sizeHint().height());

    QMenu* fileMenu = mb->actions()[0]->menu();
    emit fileMenu->aboutToShow();  // entering the bar
    ASSERT_EQ(fileMenu->actions().size(), 3);
    EXPECT_FALSE(fileMenu->actions()[2]->isEnabled());
    emit fileMenu->actions()[0]->hovered();
    fileMenu->actions()[0]->trigger();
    emit fileMenu->aboutToHide();
    EXPECT_EQ(frame.inits, 1);
    EXPECT_EQ(frame.hints, (std::vector<int32_t>{8101, -1}));
    EXPECT_EQ(frame.commands, std::vector<int32_t>{81010});

    // A popup inserted at 0 shows at once after drawMenuBar.
    bar->insertPopup(0, "&Program", new zMenu);
    frame.drawMenuBar();
    EXPECT_EQ(mb->actions()[0]->text(), "&Program");
    frame.setMenuBar(nullptr);
    EXPECT_TRUE(mb->actions().isEmpty());
    EXPECT_EQ(frame.clientRect().height(), 300);
}

// Space in an open submenu closes it and shows its menu again without hiding it first: closing
// that menu still ends the hint (the status line's text comes back) and leaves the bar, so the
// next visit runs the init hook again.
TEST(menuBar, LeavingTheBarAfterSpaceInASubmenuEndsTheHintAndTheNextVisitInitsAgain) {
    zTestApp t;
    recordingFrame frame;
    zMenu* bar = new zMenu;
    zMenu* insert = bar->appendPopup("&Insert", new zMenu);
    insert->appendPopup("&Viewer", new zMenu)->appendItem(8701, "&Variable...");
    insert->appendItem(8702, "&Date...");
    QMainWindow* main = showWithBar(frame, bar);
    ASSERT_NE(main, nullptr);
    main->activateWindow();
    QApplication::processEvents();
    const auto keyToPopup = [](Qt::Key key) {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup, key);
        QApplication::processEvents();
    };
    QTest::keyClick(main, Qt::Key_I, Qt::AltModifier);
    QApplication::processEvents();
    keyToPopup(Qt::Key_Return);  // the submenu, its first item highlighted
    keyToPopup(Qt::Key_Space);
    keyToPopup(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(frame.hints, (std::vector<int32_t>{8701, -1}));
    EXPECT_EQ(frame.inits, 1);
    QTest::keyClick(main, Qt::Key_Escape);
    QTest::keyClick(main, Qt::Key_I, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(frame.inits, 2);
    keyToPopup(Qt::Key_Escape);
}

// A bar built again (each change of the focused pane's menus) and a menu filled again (each
// time it opens) leave no menus of their old popups behind: they piled up by the hundred.
TEST(menuBar, RebuildingTheBarAndReopeningAMenuKeepNoOldPopupMenus) {
    zTestApp t;
    recordingFrame frame;
    zMenu* bar = new zMenu;
    zMenu* insert = bar->appendPopup("&Insert", new zMenu);
    insert->appendPopup("&Viewer", new zMenu)->appendItem(8701, "&Variable...");
    insert->appendPopup("&Field", new zMenu)->appendItem(8611, "&Figure number");
    bar->appendPopup("&Window", new zMenu)->appendItem(9501, "&Cascade");
    QMainWindow* main = showWithBar(frame, bar);
    ASSERT_NE(main, nullptr);
    QMenuBar* mb = main->menuBar();
    const auto menusUnder = [](QWidget* w) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w->findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size();
    };
    qsizetype underBar = -1;
    for (int round = 0; round < 5; ++round) {
        frame.drawMenuBar();
        QMenu* insertMenu = mb->actions()[0]->menu();
        for (int opening = 0; opening < 3; ++opening) {
            emit insertMenu->aboutToShow();
            emit insertMenu->aboutToHide();
            EXPECT_EQ(menusUnder(insertMenu), 2) << round;
        }
        // The bar's two and whatever Qt keeps there of its own, the same every round.
        if (underBar < 0) underBar = menusUnder(mb);
        EXPECT_EQ(menusUnder(mb), underBar) << round;
    }
    EXPECT_LE(underBar, 3);
}
