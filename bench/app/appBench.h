// What the desktop program's benchmarks share: the toolkit and the application, offscreen, a
// fresh per-user folder without the start-up waits, and a loop run until a condition holds.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/aboutBox.h"
#include "app/cMain.h"
#include "platform/core/zApp.h"
#include "platform/core/zClock.h"
#include "platform/core/zToolkit.h"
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

}  // namespace appBench
