// The test fixture: Qt offscreen, the application object in test mode, scripts and driver.
#include "platform/test/zTestApp.h"

#include "platform/core/zHelp.h"
#include "platform/core/zToolkit.h"
#include "platform/system.h"

zTestApp::zTestApp(const std::string& cmdLine) {
    ensureToolkit();
    zAppOptions o;
    o.test = true;
    o.cmdLine = cmdLine;
    app_ = std::make_unique<zApp>(o);
    zHelp::clearLog();
    clearBeepLog();
}

zTestApp::~zTestApp() {
    // Windows deleted by the test leave their widgets for Qt to delete.
    app_->processEvents();
    app_.reset();
}
