// The test fixture: Qt offscreen, the application object in test mode, scripts and driver.
#include "platform/test/zTestApp.h"

#include "platform/core/zHelp.h"
#include "platform/core/zToolkit.h"
#include "platform/print/zPrinterDisplay.h"
#include "platform/win/zCaret.h"
#include "platform/system.h"

zTestApp::zTestApp(const std::string& cmdLine) {
    ensureToolkit();
    zAppOptions o;
    o.test = true;
    o.cmdLine = cmdLine;
    app_ = std::make_unique<zApp>(o);
    // Stable pictures: no blinking caret, no help pages opened, no printer unless a test gives one.
    zCaret::setBlinking(false);
    zHelp::setPageOpener(nullptr);
    zPrinterDisplay::useGivenPrinters(true);
    zHelp::clearLog();
    clearBeepLog();
}

zTestApp::~zTestApp() {
    // Windows deleted by the test leave their widgets for Qt to delete.
    app_->processEvents();
    app_.reset();
    zCaret::setBlinking(true);
    zHelp::setPageOpener(zHelp::screenPageOpener());
    zPrinterDisplay::useGivenPrinters(false);
}
