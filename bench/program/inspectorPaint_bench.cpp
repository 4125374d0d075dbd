// One paint of the inspector's data column over a vector of 100 and of 10^6 elements (goal:
// the long vector costs at most 1.2 times the short one: a paint reads only the rows it shows).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "editor/cEditor.h"
#include "interp/cExModule.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/test/zTestApp.h"
#include "platform/zBitmap.h"
#include "program/cDataPane.h"
#include "program/cProgram.h"
#include "program/cProgramRun.h"
#include "program/programFiles.h"
#include "program/testing/testDocumentPanes.h"
#include "shell/commandIds.h"

namespace {
// Builds a complete program window inside a test application, runs a one-line program in it, opens
// the inspector on the vector v and times the repainting of the pane that shows it. This object
// sets the platform variable during static initialisation, before a benchmark can create the
// application, and the final 0 leaves a value already in the environment alone. Only onPaint sits
// in the timed loop; window, run and bitmap are set up before it.
struct offscreen {
    offscreen() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
} const useOffscreen;

zTestApp& testApp() {
    static zTestApp t;
    return t;
}

void BM_InspectorPaint(benchmark::State& state) {
    zTestApp& t = testApp();
    zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Courier New", 500, 800, 200),
                                  zSyntheticFace::fixed("Helv", 500, 800, 200)});
    zMDIAppFrame frame("Cavorin");
    frame.move(0, 0, 1000, 700);
    t.app().setMainFrame(&frame);
    cTestDocumentMaker docs;
    cProgramWindowLinks links;
    links.documents = &docs;
    links.ignoreWarnings = [] { return true; };
    {
        // The inner block ends the program window's life before the frame is detached and
        // destroyed.
        cProgram w(&frame, "", 1, true, links);
        cEditor* e = w.programEditor();
        e->clearText();
        // An argument of 100 gives the program line v[100] : 0.25.
        const std::string line = "v[" + std::to_string(state.range(0)) + "] : 0.25";
        e->insertLineAsIs(0, line.c_str(), int32_t(line.size()));
        e->undoRing().reset();
        e->undoRing().compiledMark = -1;
        zCommandEvt run;
        run.id = cmdRun;
        // The command can return with the run still busy, so idle rounds drive it to its end; v is
        // inspected only after that.
        w.command(run);
        while (w.runControl()->busy()) t.driver().idle(1);
        w.inspectVariable(w.files().programModule.compiledModule()->mainFunction(), "v");
        cDataPane* pane = w.inspector() ? w.inspector()->dataPane() : nullptr;
        if (!pane) {
            state.SkipWithError("no inspector");
        } else {
            zBitmap surface(pane->clientRect().width(), pane->clientRect().height());
            zBitmapDisplay d(surface);
            for (auto _ : state) pane->onPaint(d, pane->clientRect());
        }
    }
    // frame is a local, so the application must drop its pointer before this function returns.
    t.app().setMainFrame(nullptr);
}
BENCHMARK(BM_InspectorPaint)->Arg(100)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
