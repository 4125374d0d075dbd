// Idle rounds: order, changes during a round, nesting inside modal loops on the real Qt loop,
// and the deferred quit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <string>

#include "platform/core/zApp.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zMessageBox.h"

namespace {
// A recorder of calls with a hook run on each one.
struct probe {
    std::string name;
    // Borrowed from the test. The probes of one test share one string, so it shows the order of
    // calls across them.
    std::string* trace;
    // May be empty: tick() then only counts and records.
    std::function<void(probe&)> onCall;
    int32_t calls = 0;
    // The count and the name are written before the hook runs. A hook therefore sees its own call
    // included in calls, and whatever it triggers lands in the trace after this name.
    int32_t tick() {
        ++calls;
        *trace += name;
        if (onCall) onCall(*this);
        return 0;
    }
};
}  // namespace

TEST(idleList, RoundsSeeTheEntriesOfTheirStartAndTakeChangesInsideAHandler) {
    zIdleList list;
    std::string trace;
    probe a{"a", &trace, {}}, b{"b", &trace, {}}, c{"c", &trace, {}}, d{"d", &trace, {}};
    // a adds d (next round), removes b (skipped at once) and itself after its second call.
    a.onCall = [&](probe& self) {
        if (self.calls == 1) {
            list.add<&probe::tick>(&d);
            list.remove<&probe::tick>(&b);
        }
        // By its second call a removes itself while it is still running; c and d must still get
        // their turn in that round.
        if (self.calls == 2) list.remove<&probe::tick>(&a);
    };
    list.add<&probe::tick>(&a);
    list.add<&probe::tick>(&b);
    list.add<&probe::tick>(&c);
    list.runRound();
    EXPECT_EQ(trace, "ac");
    list.runRound();
    list.runRound();
    // The trace accumulates. Round two is a, c, d, as d joined after round one began; round three
    // is c, d, as a has gone.
    EXPECT_EQ(trace, "ac" "acd" "cd");
    ASSERT_EQ(list.entries().size(), 2u);
    // The remaining entries keep the order in which they were added: c, then d.
    EXPECT_EQ(list.entries()[0].object, &c);
    EXPECT_TRUE(list.contains<&probe::tick>(&d));
    EXPECT_FALSE(list.contains<&probe::tick>(&a));
    // Removing what is not there, or twice, changes nothing.
    list.remove<&probe::tick>(&a);
    EXPECT_EQ(list.size(), 2u);
}

TEST(idleList, NestedRoundsRunFromInsideAHandler) {
    zIdleList list;
    std::string trace;
    probe a{"a", &trace, {}}, b{"b", &trace, {}};
    // a runs two nested rounds on its first call, as a modal loop opened from it would.
    a.onCall = [&](probe& self) {
        // The nested rounds call a again with calls at 2 and 3. Without this check each of them
        // would nest further without end.
        if (self.calls == 1) {
            trace += "[";
            list.runRound();
            list.runRound();
            trace += "]";
        }
    };
    list.add<&probe::tick>(&a);
    list.add<&probe::tick>(&b);
    list.runRound();
    // Each nested round runs the full list, "ab" twice, and the outer round then resumes after a
    // with its own b.
    EXPECT_EQ(trace, "a[abab]b");
}

TEST(idleList, PacingWaitsOnlyWhenEveryHandlerAsks) {
    zIdleList list;
    struct pacer {
        zIdleList* list;
        bool asks;
        int32_t tick() {
            // The request is made anew in each round, from inside the handler.
            if (asks) list->requestPacing();
            return 0;
        }
    } p1{&list, true}, p2{&list, false};
    list.add<&pacer::tick>(&p1);
    list.runRound();
    EXPECT_TRUE(list.lastRoundPaced());
    list.add<&pacer::tick>(&p2);
    list.runRound();
    // One of the two handlers did not ask, which is enough to leave the round unpaced.
    EXPECT_FALSE(list.lastRoundPaced());
}

TEST(idleLoop, AHandlerOpeningABoxSeesTheOthersRunInsideAndIsReEntered) {
    zTestApp t;
    zApp& app = t.app();
    std::string trace;
    int32_t insideBox = 0, reentered = 0, maxDepth = 0;
    bool inBox = false;
    probe opener{"o", &trace, {}}, other{"x", &trace, {}};
    opener.onCall = [&](probe& self) {
        // The rounds inside the box call the opener again. It only counts them and returns, so the
        // box is opened once.
        if (inBox) {
            ++reentered;
            return;
        }
        if (self.calls == 1) {
            inBox = true;
            // Blocks inside the handler while nested idle rounds run, until the script answers.
            EXPECT_EQ(zMessageBox::show(nullptr, "Run on?", "Cavorin", mbYesNo), idNo);
            inBox = false;
            app.postQuit(0);
        }
    };
    other.onCall = [&](probe&) {
        if (inBox) ++insideBox;
        // The opener's round is still on the stack while the box runs its own, so the depth
        // reaches 2.
        maxDepth = std::max(maxDepth, app.idle().roundDepth());
    };
    app.idle().add<&probe::tick>(&opener);
    app.idle().add<&probe::tick>(&other);
    // The script keeps the box's loop open for five idle rounds.
    t.script().box().textContains("Run on?").roundsInside(5).answer(idNo);
    EXPECT_EQ(app.run(), 0);
    // The other probe also runs once the box has closed, as the outer round goes on, but inBox is
    // false by then and the call is not counted.
    EXPECT_EQ(insideBox, 5);
    EXPECT_EQ(reentered, 5);
    EXPECT_EQ(maxDepth, 2);
    ASSERT_EQ(t.script().boxes().size(), 1u);
}

TEST(idleLoop, RoundsRunInsideAQtDialogExecOpenedFromAHandler) {
    zTestApp t;
    zApp& app = t.app();
    std::string trace;
    QMessageBox* open = nullptr;
    int32_t insideBox = 0;
    probe opener{"o", &trace, {}}, closer{"c", &trace, {}};
    opener.onCall = [&](probe& self) {
        if (self.calls != 1) return;
        QMessageBox box(QMessageBox::Information, "Cavorin", "Working");
        open = &box;
        box.exec();
        // Cleared before the box goes out of scope, so the closer never calls a destroyed dialog.
        open = nullptr;
        app.idle().remove<&probe::tick>(&opener);
        app.idle().remove<&probe::tick>(&closer);
        app.postQuit(3);
    };
    closer.onCall = [&](probe&) {
        // Counts only while the box is open, and closes it from inside a nested round on the
        // twentieth count.
        if (open && ++insideBox == 20) open->done(0);
    };
    app.idle().add<&probe::tick>(&opener);
    app.idle().add<&probe::tick>(&closer);
    EXPECT_EQ(app.run(), 3);
    EXPECT_EQ(insideBox, 20);
    // The first call opens the box, and each nested round calls the opener before the closer.
    EXPECT_GE(opener.calls, 20);  // re-entered inside its own box
}

TEST(idleLoop, QuitInsideAModalLoopEndsTheApplicationOnlyAfterThatLoop) {
    zTestApp t;
    zApp& app = t.app();
    std::string trace;
    zModalLoop loop;
    int32_t roundsAfterQuit = 0;
    bool quitAsked = false, loopClosed = false;
    probe opener{"o", &trace, {}}, inner{"i", &trace, {}};
    opener.onCall = [&](probe& self) {
        if (self.calls != 1) return;
        EXPECT_EQ(loop.run(), 9);
        loopClosed = true;
    };
    inner.onCall = [&](probe& self) {
        // The outer round still reaches this probe after the modal loop has ended; returning here
        // keeps that call out of the count.
        if (!loop.isRunning()) return;
        // Tested before the quit is posted below, so the third call itself is not counted.
        if (quitAsked) ++roundsAfterQuit;
        if (self.calls == 3) {
            app.postQuit(7);
            quitAsked = true;
            EXPECT_TRUE(app.quitPending());
            // The application's loop and the modal loop inside it.
            EXPECT_EQ(app.loopDepth(), 2);
        }
        if (self.calls == 10) loop.end(9);
    };
    app.idle().add<&probe::tick>(&opener);
    app.idle().add<&probe::tick>(&inner);
    EXPECT_EQ(app.run(), 7);
    EXPECT_TRUE(loopClosed);
    // Calls 4 to 10 of the inner probe come after the quit, and the tenth ends the loop: seven
    // rounds.
    EXPECT_EQ(roundsAfterQuit, 7);
    // Leaving run() has used up the quit request.
    EXPECT_FALSE(app.quitPending());
}

TEST(idleLoop, APumpInsideAHandlerStartsNoNestedRound) {
    zTestApp t;
    zApp& app = t.app();
    std::string trace;
    probe runner{"r", &trace, {}}, other{"x", &trace, {}};
    // A long computation pumps from inside its slice: messages are handled, no round starts.
    runner.onCall = [&](probe& self) {
        if (self.calls == 1) {
            trace += "[";
            for (int i = 0; i < 20; ++i) app.pumpOneMessage();
            trace += "]";
        }
        if (self.calls == 3) app.postQuit(0);
    };
    app.idle().add<&probe::tick>(&runner);
    app.idle().add<&probe::tick>(&other);
    EXPECT_EQ(app.run(), 0);
    // The brackets are adjacent, so x did not run during the pumping. Three rounds make exactly
    // these eight characters; the quit is posted in the third, which still finishes with x.
    EXPECT_EQ(trace.substr(0, 8), "r[]xrxrx");
}

TEST(idleLoop, NonBlockingEventProcessingStartsNoRound) {
    zTestApp t;
    std::string trace;
    probe p{"p", &trace, {}};
    t.app().idle().add<&probe::tick>(&p);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(p.calls, 0);
    t.driver().idle(2);
    EXPECT_EQ(p.calls, 2);
    // The probe is declared after t and so dies first; it must not stay in the list.
    t.app().idle().remove<&probe::tick>(&p);
}

TEST(idleLoop, AQuitPostedBeforeTheLoopStartsEndsIt) {
    zTestApp t;
    t.app().postQuit(4);
    EXPECT_EQ(t.app().run(), 4);
}
