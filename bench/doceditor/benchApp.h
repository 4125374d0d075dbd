// The one test application of this benchmark program, offscreen. Every pane a benchmark keeps
// between runs is made after it (its maker calls benchApp() first), so that the panes are gone
// before it at exit, whichever benchmarks a filter ran.
#pragma once
#include <cstdlib>

#include "platform/test/zTestApp.h"

inline zTestApp& benchApp() {
    static const bool offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;
    (void)offscreen;
    static zTestApp app;
    return app;
}
