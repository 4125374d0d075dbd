// Idle rounds: an empty round, a round of ten handlers called directly, and rounds through the
// real Qt loop (posted when the dispatcher is about to block), and the path of an injected key
// to the pane's onChar, at model level and as a Qt key event.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cstdlib>

#include "platform/core/zApp.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zFrameWindow.h"
#include "platform/win/zPane.h"
#include "platform/win/zWindowPeer.h"

namespace {
struct offscreen {
    offscreen() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
} const useOffscreen;

zTestApp& testApp() {
    static zTestApp t;
    return t;
}

struct handler {
    int64_t calls = 0;
    int32_t tick() {
        benchmark::DoNotOptimize(++calls);
        return 0;
    }
};

void emptyRound(benchmark::State& state) {
    zIdleList list;
    for (auto _ : state) list.runRound();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(emptyRound);

void roundOfTenHandlers(benchmark::State& state) {
    zIdleList list;
    handler h[10];
    for (auto& x : h) list.add<&handler::tick>(&x);
    for (auto _ : state) list.runRound();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(roundOfTenHandlers);

// Rounds as the program gets them: each one posted and dispatched through Qt's loop.
void loopRounds(benchmark::State& state) {
    zApp& app = testApp().app();
    const int handlers = int(state.range(0));
    struct stopper {
        zApp* app;
        int64_t left = 0;
        int32_t tick() {
            if (--left == 0) app->postQuit(0);
            return 0;
        }
    } stop{&app};
    std::vector<handler> h(size_t(handlers > 0 ? handlers - 1 : 0));
    for (auto& x : h) app.idle().add<&handler::tick>(&x);
    app.idle().add<&stopper::tick>(&stop);
    constexpr int64_t roundsPerRun = 100000;
    for (auto _ : state) {
        stop.left = roundsPerRun;
        app.run();
    }
    for (auto& x : h) app.idle().remove<&handler::tick>(&x);
    app.idle().remove<&stopper::tick>(&stop);
    state.SetItemsProcessed(state.iterations() * roundsPerRun);
}
BENCHMARK(loopRounds)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

struct charPane : zPane {
    using zPane::zPane;
    int64_t chars = 0;
    int32_t onChar(const zKeyEvt& e) override {
        chars += e.ch;
        return 1;
    }
};

void keyToCharModel(benchmark::State& state) {
    zTestApp& t = testApp();
    zFrameWindow frame("Cavorin");
    charPane pane(&frame);
    for (auto _ : state) t.driver().key(pane, 'A', 0);
    benchmark::DoNotOptimize(pane.chars);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(keyToCharModel);

void keyToCharQt(benchmark::State& state) {
    testApp();
    zFrameWindow frame("Cavorin");
    frame.move(0, 0, 100, 100);
    charPane pane(&frame);
    pane.move(0, 0, 100, 100);
    frame.show();
    pane.show();
    auto* w = static_cast<QWidget*>(pane.peer()->nativeHandle());
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QApplication::sendEvent(w, &press);
    }
    benchmark::DoNotOptimize(pane.chars);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(keyToCharQt);
}  // namespace
