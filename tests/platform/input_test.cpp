// Keys and mouse: char synthesis, accelerators, handlers by number, focus before press,
// capture, and Qt's events translated by the peers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "platform/core/zApp.h"
#include "platform/menu/zAccelTable.h"
#include "platform/menu/zMenu.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zFrameWindow.h"
#include "platform/win/zInput.h"
#include "platform/win/zKeyboard.h"
#include "platform/win/zPane.h"
#include "platform/win/zWindowPeer.h"

namespace {
// A pane that writes every event it gets into a shared trace.
struct tracePane : zPane {
    // Borrowed. Panes and frames of a test write to the same vector, so the order of events
    // between windows can be checked.
    std::vector<std::string>* trace;
    tracePane(zWindow* parent, std::vector<std::string>* t) : zPane(parent), trace(t) {}
    // The modifiers are written as a number: in the expected traces Shift is 1, Ctrl 2 and Alt 4.
    // "sys" marks a char made with Alt held.
    int32_t onChar(const zKeyEvt& e) override {
        trace->push_back("char " + std::to_string(e.ch) + (e.isSysChar() ? " sys" : "") +
                         " mods " + std::to_string(e.modifiers));
        return 1;
    }
    // Returns 0, so the key counts as not handled. The char that follows does not depend on this,
    // since a handled key down still makes one.
    int32_t onKeyDown(const zKeyEvt& e) override {
        trace->push_back("down " + std::to_string(e.vk));
        return 0;
    }
    int32_t onFocus(bool gained) override {
        trace->push_back(gained ? "focus" : "blur");
        return 0;
    }
    int32_t onButtonDown(const zMouseEvt& e) override {
        trace->push_back("press " + std::to_string(e.x) + "," + std::to_string(e.y) + " keys " + std::to_string(e.keys));
        return 1;
    }
    int32_t onButtonUp(const zMouseEvt& e) override {
        trace->push_back("release " + std::to_string(e.x) + "," + std::to_string(e.y));
        return 1;
    }
    // Writes the position twice, from the fields and unpacked from lParam, so a test sees whether
    // both agree, negative coordinates included.
    int32_t onMouseMove(const zMouseEvt& e) override {
        trace->push_back("move " + std::to_string(e.x) + "," + std::to_string(e.y) + " packed " +
                         std::to_string(zMouseEvt::lowWord(e.lParam)) + "," + std::to_string(zMouseEvt::highWord(e.lParam)));
        return 1;
    }
};

struct commandFrame : zFrameWindow {
    std::vector<std::string>* trace;
    explicit commandFrame(std::vector<std::string>* t) : zFrameWindow("Cavorin"), trace(t) {}
    // Marks when the hook runs, which for an accelerator is before its command.
    int32_t onMenuInit() override {
        trace->push_back("init");
        return 0;
    }
    // The notification code is recorded because an accelerator's command carries 1 there.
    int32_t onCommand(const zCommandEvt& e) override {
        trace->push_back("command " + std::to_string(e.id) + " note " + std::to_string(e.notification));
        return 1;
    }
};
}  // namespace

TEST(chars, MadeFromKeyAndModifiers) {
    struct row {
        int32_t vk;
        uint32_t mods;
        int32_t ch;
    };
    // Ctrl with a letter gives the letter's place in the alphabet, A as 1 and Z as 26, with or
    // without Shift. An expected -1 means that the key makes no char, as for arrows, function
    // keys, Delete and Ctrl with a digit.
    const row rows[] = {
        {'A', zCtrl, 1},         {'Z', zCtrl, 26},           {'A', zCtrl | zShift, 1},  {'A', 0, 'a'},
        {'A', zShift, 'A'},      {vk::ret, 0, 13},           {vk::ret, zShift, 13},     {vk::ret, zCtrl, 10},
        {vk::back, 0, 8},        {vk::back, zCtrl, 127},     {vk::tab, 0, 9},           {vk::escape, 0, 27},
        {vk::space, zCtrl, 32},  {vk::space, zCtrl | zShift, 32}, {'1', zShift, '!'},   {vk::oem7, zShift, '"'},
        {vk::left, 0, -1},       {vk::f1, 0, -1},            {vk::del, 0, -1},          {'5', zCtrl, -1},
        {vk::numpad0 + 7, 0, '7'}, {vk::divide, 0, '/'},
    };
    for (const row& r : rows)
        EXPECT_EQ(zInput::charFor(r.vk, r.mods), r.ch) << "vk " << r.vk << " mods " << r.mods;
    // The toolkit's text counts for printable keys only: Ctrl+A's text "a" and an empty text
    // for Shift+Return change nothing; a layout's accented letter comes through as its byte.
    const std::string a = "a", none, eAcute = "\xE9";
    // Were the text "a" used here, the result would be 97 instead of 1.
    EXPECT_EQ(zInput::charFor('A', zCtrl, &a), 1);
    EXPECT_EQ(zInput::charFor(vk::ret, zShift, &none), 13);
    // The byte comes back as 233, not as the negative number a signed char would give.
    EXPECT_EQ(zInput::charFor('2', 0, &eAcute), 0xE9);
}

TEST(keys, KeyDownThenCharWithAltMakingASystemChar) {
    zTestApp t;
    std::vector<std::string> trace;
    zFrameWindow frame("Cavorin");
    tracePane pane(&frame, &trace);
    t.driver().key(pane, 'A', zCtrl);
    t.driver().key(pane, vk::ret, zShift);
    // Alt turns the char into a system char but does not change its value: F without Shift is
    // still 102, a small f.
    t.driver().key(pane, 'F', zAlt);
    t.driver().key(pane, vk::left, 0);
    // Each key gives its key down first and then its char. The left arrow makes no char, so the
    // trace ends with its key down, 37.
    const std::vector<std::string> want = {"down 65", "char 1 mods 2", "down 13", "char 13 mods 1",
                                           "down 70", "char 102 sys mods 4", "down 37"};
    EXPECT_EQ(trace, want);
}

TEST(keys, HandlersByNumberRunFirstAndHandledStopsTheVirtual) {
    zTestApp t;
    std::vector<std::string> trace;
    zFrameWindow frame("Cavorin");
    tracePane pane(&frame, &trace);
    struct watcher {
        std::vector<std::string>* trace;
        int32_t swallowTab = 1;
        int32_t keyDown(const zEvt& e) {
            trace->push_back("handler 256 vk " + std::to_string(e.wParam));
            // Only Tab is reported as handled; for other keys the 0 lets the pane's own onKeyDown
            // run as well.
            return e.wParam == uint32_t(vk::tab) ? swallowTab : 0;
        }
    } w{&trace};
    // The handler is registered for one message number and runs before the virtual. Tab therefore
    // leaves no "down 9" in the trace, while Home shows both entries.
    pane.addMessageHandler<&watcher::keyDown>(&w, wmKeyDown);
    t.driver().key(pane, vk::tab);
    t.driver().key(pane, vk::home);
    // A handled key down still makes its char, as the message loop translates before dispatch.
    EXPECT_EQ(trace, (std::vector<std::string>{"handler 256 vk 9", "char 9 mods 0", "handler 256 vk 36", "down 36"}));
    // Removal names the same method, object and message as the registration did.
    pane.removeMessageHandler<&watcher::keyDown>(&w, wmKeyDown);
    trace.clear();
    t.driver().key(pane, vk::home);
    EXPECT_EQ(trace, std::vector<std::string>{"down 36"});
}

TEST(keys, KeyboardStateAnswersFromTheEventInDispatch) {
    zTestApp t;
    zFrameWindow frame("Cavorin");
    struct probe : zPane {
        using zPane::zPane;
        // All start false, so the true values checked below also prove that the handler ran.
        bool ctrl = false, shift = false, key = false;
        int32_t onKeyDown(const zKeyEvt& e) override {
            // The state is read inside the handler because it is that of the event being
            // dispatched, not of the physical keyboard.
            ctrl = zKeyboard::isDown(vk::control);
            shift = zKeyboard::isDown(vk::shift);
            key = zKeyboard::isDown(e.vk);
            return 1;
        }
    } pane(&frame);
    // Only the press is sent, with Ctrl given as a modifier and no key event of its own; isDown()
    // must still report Ctrl as held.
    t.driver().keyDown(pane, vk::end, zCtrl);
    EXPECT_TRUE(pane.ctrl);
    EXPECT_FALSE(pane.shift);
    EXPECT_TRUE(pane.key);
}

TEST(accelerators, InitHookFirstGreyedItemSwallowsOtherwiseNotificationOne) {
    zTestApp t;
    std::vector<std::string> trace;
    commandFrame frame(&trace);
    tracePane pane(&frame, &trace);
    zMenu* bar = new zMenu;
    zMenu* file = bar->appendPopup("&File", new zMenu);
    file->appendItem(9001, "&Save\tCtrl+S");
    file->appendItem(9002, "&Print\tCtrl+P", mfGrayed);
    file->appendItem(9003, "C&lear\tDel");
    frame.setMenuBar(bar);
    zAccelTable table;
    table.add('S', zCtrl, 9001);
    table.add('P', zCtrl, 9002);
    // Plain Delete is in the table and in the menu, yet the pane is expected to get it as an
    // ordinary key down, with neither the hook nor a command.
    table.add(vk::del, 0, 9003);
    table.add(vk::f5, 0, 9099);  // not in the bar: still a command
    frame.setAccelTable(&table);

    t.driver().key(pane, 'S', zCtrl);
    t.driver().key(pane, 'P', zCtrl);
    t.driver().key(pane, vk::del);
    t.driver().key(pane, vk::f5);
    // The frame and the pane share this trace, so a missing "down" entry shows that the
    // accelerator took the key before the pane saw it.
    const std::vector<std::string> want = {
        "init", "command 9001 note 1",  // Ctrl+S: no key down, no char reach the pane
        "init",                          // Ctrl+P: greyed, swallowed
        "down 46",                       // Delete goes to the pane
        "init", "command 9099 note 1",
    };
    EXPECT_EQ(trace, want);
    // Ungreyed, the same key gives its command.
    trace.clear();
    // Enabled through the bar although the item sits in the File popup: the number is enough to
    // find it.
    bar->enable(9002);
    t.driver().key(pane, 'P', zCtrl);
    EXPECT_EQ(trace, (std::vector<std::string>{"init", "command 9002 note 1"}));
}

TEST(accelerators, AHookThatDestroysTheFrameEndsTheKeyQuietly) {
    zTestApp t;
    std::vector<std::string> trace;
    // The hook destroys the pane that the key was sent to; the frame itself lives on to receive
    // the command.
    struct closing : commandFrame {
        using commandFrame::commandFrame;
        zWindow* child = nullptr;
        int32_t onMenuInit() override {
            // The pointer is cleared after the delete, so a second run of the hook would delete
            // null, which does nothing.
            delete child;
            child = nullptr;
            return 0;
        }
    } frame(&trace);
    // Allocated on the heap because the hook deletes it; a pane on the stack would be destroyed
    // twice.
    auto* pane = new tracePane(&frame, &trace);
    frame.child = pane;
    zAccelTable table;
    table.add('S', zCtrl, 9001);
    frame.setAccelTable(&table);
    // The pane is passed by reference and no longer exists when the call returns, so neither
    // keyDown() after the hook nor the test after this line may touch it.
    zInput::keyDown(*pane, 'S', zCtrl);  // the pane dies inside the hook
    // There is no "init" because this frame's hook replaces the one that records it. The command
    // still arrives after the pane has gone.
    EXPECT_EQ(trace, std::vector<std::string>{"command 9001 note 1"});
}

TEST(accelerators, KeysToAControlWidgetInsideTheFrameAreTranslatedToo) {
    zTestApp t;
    std::vector<std::string> trace;
    commandFrame frame(&trace);
    frame.move(0, 0, 300, 200);
    tracePane pane(&frame, &trace);
    pane.move(0, 0, 300, 200);
    frame.show();
    pane.show();
    zAccelTable table;
    table.add('S', zCtrl, 9001);
    frame.setAccelTable(&table);
    // A toolkit control inside the pane, as a dialog or bar control would be.
    QLineEdit edit(static_cast<QWidget*>(pane.peer()->nativeHandle()));
    // The edit is declared after the pane and so is destroyed first, which takes it out of its Qt
    // parent before that parent could delete it.
    edit.show();
    // These are real Qt events sent to the edit itself, not to the pane, so the accelerator has to
    // be found on the way to a foreign widget.
    QTest::keyClick(&edit, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClicks(&edit, "ab");
    // (The Ctrl key itself, which the control ignores, goes up to the pane.)
    std::erase(trace, "down 17");
    // The Ctrl+S reaches the frame as a command, while the plain letters stay in the edit and
    // leave nothing in the trace.
    EXPECT_EQ(trace, (std::vector<std::string>{"init", "command 9001 note 1"}));
    EXPECT_EQ(edit.text(), "ab");
}

TEST(mouse, APressOnAnUnfocusedPaneGivesItTheFocusFirst) {
    zTestApp t;
    std::vector<std::string> trace;
    zFrameWindow frame("Cavorin");
    frame.move(0, 0, 300, 200);
    tracePane a(&frame, &trace), b(&frame, &trace);
    a.move(0, 0, 100, 100);
    b.move(100, 0, 100, 100);
    a.setFocus();
    // Drops the entries made by setting up the focus, so the trace starts with the press.
    trace.clear();
    t.driver().mouse(b, zTestDriver::down, 5, 6, mkShift);
    t.driver().mouse(b, zTestDriver::up, 5, 6);
    t.driver().mouse(b, zTestDriver::down, 7, 8);
    // The blur is a's and the focus is b's, both before the press. Keys 5 is the left button, 1,
    // plus Shift, 4. The second press finds b already focused, so no focus entries come before it.
    const std::vector<std::string> want = {"blur", "focus", "press 5,6 keys 5", "release 5,6", "press 7,8 keys 1"};
    EXPECT_EQ(trace, want);
    EXPECT_EQ(zWindow::focusWindow(), &b);
}

TEST(mouse, UnderCaptureTheCaptureWindowGetsEventsInItsOwnCoordinatesOutsideToo) {
    zTestApp t;
    std::vector<std::string> trace;
    zFrameWindow frame("Cavorin");
    frame.move(0, 0, 300, 200);
    tracePane a(&frame, &trace), b(&frame, &trace);
    a.move(10, 10, 50, 50);
    b.move(100, 100, 50, 50);
    a.setCapture();
    EXPECT_EQ(zWindow::captureWindow(), &a);
    // A move over b, at b's (-95, -95) relative... that is frame (5, 5): a's (-5, -5).
    t.driver().mouse(b, zTestDriver::move, -95, -95);
    // Without the capture, the next move goes to the window it was sent to, in that window's own
    // coordinates.
    a.releaseCapture();
    t.driver().mouse(b, zTestDriver::move, 3, 4);
    EXPECT_EQ(trace, (std::vector<std::string>{"move -5,-5 packed -5,-5", "move 3,4 packed 3,4"}));
    EXPECT_EQ(zWindow::captureWindow(), nullptr);
    // The cursor position is relative to b and follows the last move sent.
    EXPECT_EQ(b.cursorPos(), (zPoint{3, 4}));
}

TEST(qtInput, PeersTranslateQtKeysAndClicks) {
    zTestApp t;
    std::vector<std::string> trace;
    zFrameWindow frame("Cavorin");
    frame.move(0, 0, 300, 200);
    tracePane pane(&frame, &trace);
    pane.move(0, 0, 300, 150);
    frame.show();
    pane.show();
    // The Qt widget behind the pane; events sent to it go through the peer's translation, unlike
    // those of the test driver.
    auto* w = static_cast<QWidget*>(pane.peer()->nativeHandle());
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(w, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Tab);
    QTest::keyClicks(w, "x");
    // The click includes both press and release. The pane gets its focus only here, because the
    // keys before were sent straight to the widget without focusing it.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(12, 34));
    // A key of another layout without a virtual key still gives its char.
    QTest::sendKeyEvent(QTest::Press, w, Qt::Key_Eacute, QString::fromUtf8("\u00e9"), Qt::NoModifier);
    // QTest presses the modifier keys too; they come down like any key, without a char.
    const std::vector<std::string> want = {
        "down 17", "down 65", "char 1 mods 2", "down 16", "down 13",  "char 13 mods 1", "down 17",
        "down 13", "char 10 mods 2", "down 9", "char 9 mods 0", "down 88", "char 120 mods 0",
        "focus", "press 12,34 keys 1", "release 12,34", "char 233 mods 0"};
    // The accented letter adds only its char, 233, with no "down" before it, since it has no
    // virtual key to report.
    EXPECT_EQ(trace, want);
}
