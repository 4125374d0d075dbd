// The main of every test suite that opens windows: they run offscreen, at the layer's fixed
// 96 pixels per inch, whatever the calling environment sets for Qt's scaling.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/test/zTestScript.h"
#include "support/privateTemp.h"

// Fontconfig keeps caches for the life of the process, and libdbus (reached by Qt's X platform
// when a suite runs on a real display) a buffer; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }

int main(int argc, char** argv) {
    usePrivateTempFolder();
    unsetenv("QT_FONT_DPI");
    unsetenv("QT_SCALE_FACTOR");
    unsetenv("QT_SCREEN_SCALE_FACTORS");
    unsetenv("QT_ENABLE_HIGHDPI_SCALING");
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    // A box, popup or dialog no script expected fails the test that met it.
    zTestHooks::onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    return RUN_ALL_TESTS();
}
