// The one-message pump: at most one key or mouse event per look, the rest kept in order;
// other events pass freely; Escape's release is reported.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/core/zApp.h"
#include "platform/core/zEvents.h"
#include "platform/menu/zAccelTable.h"
#include "platform/messagePump.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zFrameWindow.h"
#include "platform/win/zPane.h"
#include "platform/win/zWindowPeer.h"

namespace {
// Keeps the virtual key of each key-down as one character, so a single string comparison shows
// which keys arrived and in what order. Escape appears as \x1B.
struct keyPane : zPane {
    using zPane::zPane;
    std::string keys;
    int32_t onKeyDown(const zKeyEvt& e) override {
        keys += char(e.vk);
        return 1;
    }
};

// Counts whatever event reaches it and reports it handled, without passing it on to QObject.
struct counter : QObject {
    int events = 0;
    bool event(QEvent*) override { return ++events, true; }
};

// Queues a key event instead of sending it, so nothing reaches the widget until a pump or event
// loop runs. Qt takes ownership of the posted event. Text is made only for codes below 0x100,
// since Qt::Key_Escape and its like do not fit one QChar.
void post(QWidget* w, QEvent::Type type, int key) {
    QCoreApplication::postEvent(w, new QKeyEvent(type, key, Qt::NoModifier, key < 0x100 ? QString(QChar(key)) : QString()));
}
}  // namespace

TEST(pump, AdmitsOneInputEventPerLookAndKeepsTheRestInOrder) {
    zTestApp t;
    zFrameWindow frame("Cavorin");
    frame.move(0, 0, 200, 100);
    keyPane pane(&frame);
    pane.move(0, 0, 200, 100);
    frame.show();
    pane.show();
    // Work left over from showing the windows is handled first, so the looks below meet the posted
    // events.
    t.driver().processEvents();
    auto* w = static_cast<QWidget*>(pane.peer()->nativeHandle());
    post(w, QEvent::KeyPress, Qt::Key_A);
    post(w, QEvent::KeyPress, Qt::Key_B);
    counter other;
    QCoreApplication::postEvent(&other, new QEvent(QEvent::User));
    post(w, QEvent::KeyPress, Qt::Key_Escape);
    post(w, QEvent::KeyRelease, Qt::Key_Escape);

    // This look delivers A, holds back B and both Escape events, and still lets the user event
    // through.
    EXPECT_EQ(messagePump().pumpOneMessage(), pumpedMessage::other);
    EXPECT_EQ(pane.keys, "A");
    EXPECT_EQ(other.events, 1);  // not input: it passes although it came after B
    EXPECT_EQ(messagePump().pumpOneMessage(), pumpedMessage::other);
    EXPECT_EQ(pane.keys, "AB");
    EXPECT_EQ(messagePump().pumpOneMessage(), pumpedMessage::other);
    EXPECT_EQ(pane.keys, "AB\x1B");
    // The release adds nothing to the pane's key-down log; the return value is what tells it apart
    // from the other looks.
    EXPECT_EQ(messagePump().pumpOneMessage(), pumpedMessage::escapeKeyUp);
    EXPECT_EQ(messagePump().pumpOneMessage(), pumpedMessage::none);
    EXPECT_EQ(pane.keys, "AB\x1B");
}

TEST(pump, AQuitTakenByThePumpInsideAHandlerWaitsForTheLoop) {
    zTestApp t;
    zApp& app = t.app();
    struct nested {
        zApp* app;
        int calls = 0;
        bool ranOn = false;
        int32_t tick() {
            // Any further call returns at once, so the quit is posted only once.
            if (++calls > 1) return 0;
            // A long computation: quit is asked for, and the pump keeps running after it.
            app->postQuit(5);
            // The pump meets the quit while this handler is still on the stack. It must neither
            // cut the loop short nor lose the code: run() has to return 5 afterwards.
            for (int i = 0; i < 10; ++i) app->pumpOneMessage();
            ranOn = true;
            // Removal names the same method and object as add did, and happens from inside the
            // callback itself.
            app->idle().remove<&nested::tick>(this);
            return 0;
        }
    } n{&app};
    app.idle().add<&nested::tick>(&n);
    EXPECT_EQ(app.run(), 5);
    EXPECT_TRUE(n.ranOn);
}

TEST(pump, ThePumpsTableTakesKeysAimedAnywhereForItsFrame) {
    zTestApp t;
    struct commandFrame : zFrameWindow {
        using zFrameWindow::zFrameWindow;
        std::vector<zCommandEvt> commands;
        // Returning 1 marks the command as handled; the stored copy lets the test check both the
        // id and the notification.
        int32_t onCommand(const zCommandEvt& e) override {
            commands.push_back(e);
            return 1;
        }
    } frame("Cavorin");
    frame.move(0, 0, 200, 100);
    frame.show();
    // A window outside the frame (a modeless tool window): its keys never meet the frame's own table.
    zFrameWindow other("Tool");
    other.move(220, 0, 200, 100);
    keyPane pane(&other);
    pane.move(0, 0, 200, 100);
    other.show();
    pane.show();
    t.driver().processEvents();
    zAccelTable table;
    table.add('Q', zCtrl, 8620);
    t.app().setPumpAccelerators(&frame, &table);
    auto* w = static_cast<QWidget*>(pane.peer()->nativeHandle());
    const auto ctrlQ = [&] {
        // The text is the control character for Ctrl+Q: Q is the 17th letter, 0x11.
        QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, "\x11"));
    };

    ctrlQ();
    // A key turned into a command still counts as other. The command goes to the frame given with
    // the table, though the key was aimed at a pane of another window, and that pane sees nothing.
    EXPECT_EQ(messagePump().pumpOneMessage(), pumpedMessage::other);
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0].id, 8620);
    EXPECT_EQ(frame.commands[0].notification, notifyAccelerator);
    EXPECT_EQ(pane.keys, "");

    // Outside a pump the key goes where it was aimed.
    ctrlQ();
    // Plain event processing does not consult the pump's table, so the command count stays at 1
    // and the pane gets its first Q.
    t.driver().processEvents();
    EXPECT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(pane.keys, "Q");

    // Null for both takes the table out of use. The same key through the same pump now reaches the
    // pane, making QQ.
    t.app().setPumpAccelerators(nullptr, nullptr);
    ctrlQ();
    messagePump().pumpOneMessage();
    EXPECT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(pane.keys, "QQ");
}
