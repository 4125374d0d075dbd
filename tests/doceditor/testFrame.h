// What the document tests' panes stand in: a 1000 x 800 main frame of the test application,
// and the plain look they paint in (no ruler, black text on white).
#pragma once
#include <memory>

#include "platform/mdi/zMDIAppFrame.h"
#include "platform/test/zTestApp.h"
#include "shell/documentOptions.h"

inline std::unique_ptr<zMDIAppFrame> openTestFrame(zTestApp& t) {
    auto frame = std::make_unique<zMDIAppFrame>("Cavorin");
    frame->move(0, 0, 1000, 800);
    t.app().setMainFrame(frame.get());
    return frame;
}

inline void usePlainDocumentLook(cDocumentOptions& options) {
    options.viewRuler = 0;
    options.foreground = zRgb(0, 0, 0);
    options.background = zRgb(255, 255, 255);
}
