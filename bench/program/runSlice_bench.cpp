// A 10^7-iteration loop run by the program window in slices from the idle list, against the
// same program through the player's loop (goal: the window reaches 95 % of the player's speed).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "editor/cEditor.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/test/zTestApp.h"
#include "player/playerHost.h"
#include "player/playerRun.h"
#include "program/cProgram.h"
#include "program/testing/testDocumentPanes.h"
#include "shell/commandIds.h"

namespace {
// Times one program in two ways: handed over as text to runProgramText, and placed in a program
// window whose run advances while the idle driver is pumped. Both take their lines from loopLines,
// so the two times stand for the same work. Windows, fonts, text and setup are made before the
// timed loops.
struct offscreen {
    offscreen() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
} const useOffscreen;

zTestApp& testApp() {
    static zTestApp t;
    return t;
}

// PRINT comes once, after ten million additions, so the loop dominates the time.
const char* const loopLines[] = {"s = 0", "FOR i = 1 TO 10000000 s += 1", "PRINT s"};

void BM_PlayerLoop(benchmark::State& state) {
    std::string text;
    for (const char* l : loopLines) text += std::string(l) + "\n";
    cNullDocument draft, report;
    cConsoleDialogs dialogs;
    cTextRunSetup setup;
    // setup keeps pointers to these locals, so they have to live as long as the runs that use it.
    setup.draft = &draft;
    setup.report = &report;
    setup.dialogs = &dialogs;
    for (auto _ : state) benchmark::DoNotOptimize(runProgramText(text, setup, stderr));
}
BENCHMARK(BM_PlayerLoop)->Unit(benchmark::kMillisecond);

void BM_WindowRunSlices(benchmark::State& state) {
    zTestApp& t = testApp();
    zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Courier New", 500, 800, 200),
                                  zSyntheticFace::fixed("Helv", 500, 800, 200)});
    zMDIAppFrame frame("Cavorin");
    frame.move(0, 0, 1000, 700);
    t.app().setMainFrame(&frame);
    cTestDocumentMaker docs;
    cProgramWindowLinks links;
    links.documents = &docs;
    {
        cProgram w(&frame, "", 1, true, links);
        cEditor* e = w.programEditor();
        e->clearText();
        int32_t n = 0;
        // n is the index of the next line; the length leaves out the terminating zero, so "s = 0"
        // is passed with 5.
        for (const char* l : loopLines) e->insertLineAsIs(n++, l, int32_t(std::char_traits<char>::length(l)));
        e->undoRing().reset();
        e->undoRing().compiledMark = -1;
        zCommandEvt run;
        run.id = cmdRun;
        for (auto _ : state) {
            // One iteration lasts from the command until the run is no longer busy, so the cost of
            // going back to the idle driver between slices is counted.
            w.command(run);
            while (w.runControl()->busy()) t.driver().idle(1);
        }
    }
    t.app().setMainFrame(nullptr);
}
BENCHMARK(BM_WindowRunSlices)->Unit(benchmark::kMillisecond);

}  // namespace
