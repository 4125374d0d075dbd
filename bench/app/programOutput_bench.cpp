// A program printing N lines, run by the desktop program's own window (the real main frame,
// program window and Draft, offscreen): from Run until the run has ended and the Draft is laid
// out and painted. Beside it, QTextDocument building and laying out the same text and painting
// its last screenful (goal: 10,000 lines within 1 s, linear, and within 3 times the reference).
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/aboutBox.h"
#include "app/cMain.h"
#include "doceditor/cDocument.h"
#include "editor/cEditor.h"
#include "platform/core/zApp.h"
#include "platform/core/zClock.h"
#include "platform/core/zToolkit.h"
#include "program/cProgram.h"
#include "program/cProgramRun.h"
#include "shell/buttonArt.h"
#include "shell/menuResources.h"
#include "shell/shellDialogTemplates.h"


namespace {
struct offscreen {
    offscreen() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
} const useOffscreen;

zApp* application() {
    static std::unique_ptr<zApp> app;
    if (!app && ensureToolkit()) {
        app = std::make_unique<zApp>();
        registerShellResources();
        registerShellDialogs();
        registerButtonBitmaps();
        registerAppDialogs();
        registerObjectKinds();
    }
    return app.get();
}

cMainSetup freshSetup() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "cavorin-bench-app";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "user");
    std::filesystem::create_directories(dir / "install");
    cMainSetup s;
    s.places = {(dir / "user").string() + "/", (dir / "install").string() + "/", (dir / "user/registry.ini").string()};
    s.firstWaitMs = 0;
    s.splashMs = 0;
    return s;
}

// Runs the application's loop until done() holds, looking every 10 ms.
template <class F> void loopUntil(zApp& app, zWindow* owner, F done) {
    zModalLoop loop;
    zTimer poll(owner, zTimer::minimumPeriod, [&] {
        if (done()) loop.end(0);
    });
    poll.start();
    loop.run();
    poll.stop();
    app.processEvents();
}

// 50,000 and 200,000 lines take minutes under the sanitizers: the test script's smoke run
// (CAVORIN_BENCH_SMOKE) leaves them out.
void lineCounts(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000);
    if (!std::getenv("CAVORIN_BENCH_SMOKE")) b->Arg(50000)->Arg(200000);
}

void BM_PrintlnIntoDraft(benchmark::State& state) {
    zApp* app = application();
    if (!app) {
        state.SkipWithError("no toolkit");
        return;
    }
    const std::string loop = "FOR i = 1 TO " + std::to_string(state.range(0)) + " PRINTLN i";
    for (auto _ : state) {
        state.PauseTiming();
        auto main = std::make_unique<cMain>(freshSetup());
        app->setMainFrame(main.get());
        main->move(0, 0, 1024, 768);
        main->show(1);
        cProgram* p = main->programs().at(0);
        auto* draft = dynamic_cast<cDocument*>(p->draftPane());
        auto* run = static_cast<cProgramRun*>(p->runControl());
        cEditor* e = p->programEditor();
        e->clearText();
        e->cTextEditor::insertLine(0, loop.data(), int32_t(loop.size()));
        e->undoRing().reset();
        e->undoRing().compiledMark = -1;
        loopUntil(*app, main.get(), [&] { return !draft->hasPendingWork(); });
        zCommandEvt compile;
        compile.id = 8401;
        p->command(compile);
        state.ResumeTiming();

        zCommandEvt go;
        go.id = 8403;
        p->command(go);
        loopUntil(*app, main.get(), [&] {
            return !run->busy() && !run->started() && !draft->hasPendingWork() && draft->invalidRects().empty();
        });

        state.PauseTiming();
        state.counters["paragraphs"] = double(draft->lineCount());
        app->setMainFrame(nullptr);
        main.reset();
        app->processEvents();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PrintlnIntoDraft)->Apply(lineCounts)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same text as a QTextDocument builds it, laid out at the Draft's text width and with its
// last screenful painted.
void BM_QTextDocumentSameText(benchmark::State& state) {
    if (!application()) {
        state.SkipWithError("no toolkit");
        return;
    }
    for (auto _ : state) {
        QTextDocument doc;
        doc.setDefaultFont(QFont("Times New Roman", 12));
        doc.setTextWidth(624);
        QTextCursor c(&doc);
        for (int64_t i = 1; i <= state.range(0); ++i) {
            c.insertText(QString::number(i) + QLatin1Char(' '));
            c.insertBlock();
        }
        const QSizeF size = doc.documentLayout()->documentSize();
        QImage screen(1000, 600, QImage::Format_RGB32);
        screen.fill(Qt::white);
        QPainter painter(&screen);
        painter.translate(0, 600 - size.height());
        doc.drawContents(&painter, QRectF(0, size.height() - 600, 1000, 600));
        benchmark::DoNotOptimize(size);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_QTextDocumentSameText)->Apply(lineCounts)->Unit(benchmark::kMillisecond);

}  // namespace
