// What the desktop program's benchmarks share: the toolkit and the application, offscreen, a
// fresh per-user folder without the start-up waits, and a loop run until a condition holds.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/aboutBox.h"
#include "app/cMain.h"
#include "doceditor/cDocument.h"
#include "editor/cEditor.h"
#include "platform/core/zApp.h"
#include "platform/core/zClock.h"
#include "platform/core/zToolkit.h"
#include "platform/clock.h"
#include "program/cProgram.h"
#include "program/cProgramRun.h"
#include "shell/buttonArt.h"
#include "shell/menuResources.h"
#include "shell/shellDialogTemplates.h"

namespace appBench {
struct offscreen {
    offscreen() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
};
inline const offscreen useOffscreen;

inline zApp* application() {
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

inline cMainSetup freshSetup() {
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

// A fresh main window whose first program window holds `lines` as its text, its Draft settled;
// the main frame goes with the object.
struct programWindow {
    zApp& app;
    std::unique_ptr<cMain> main;
    cProgram* program = nullptr;
    cDocument* draft = nullptr;
    cProgramRun* run = nullptr;

    programWindow(zApp& a, const std::vector<std::string>& lines) : app(a), main(std::make_unique<cMain>(freshSetup())) {
        app.setMainFrame(main.get());
        // Offscreen a window of 1024 x 768; on a real display the whole screen, as a person has it.
        main->move(0, 0, 1024, 768);
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        const bool onScreen = platform && std::string(platform) != "offscreen";
        main->show(onScreen ? 3 : 1);
        // The window manager maximises the window when its loop has run (a second at most).
        const int64_t until = clockTicks() + 1000;
        if (onScreen) waitUntil([&] { return main->geometry().width() > 1024 || clockTicks() > until; });
        program = main->programs().at(0);
        draft = dynamic_cast<cDocument*>(program->draftPane());
        run = static_cast<cProgramRun*>(program->runControl());
        cEditor* e = program->programEditor();
        e->clearText();
        for (size_t i = 0; i < lines.size(); ++i)
            e->insertLineAsIs(int32_t(i), lines[i].data(), int32_t(lines[i].size()));
        e->undoRing().reset();
        e->undoRing().compiledMark = -1;
        waitUntil([&] { return !draft->hasPendingWork(); });
    }
    ~programWindow() {
        app.setMainFrame(nullptr);
        main.reset();
        app.processEvents();
    }
    void command(int32_t id) {
        zCommandEvt c;
        c.id = id;
        program->command(c);
    }
    template <class F> void waitUntil(F done) { loopUntil(app, main.get(), done); }
    // The run has ended and the Draft is laid out and painted.
    bool settled() const {
        return !run->busy() && !run->started() && !draft->hasPendingWork() && draft->invalidRects().empty();
    }
};

}  // namespace appBench
