// The fixture of every desktop test: Qt's application object (offscreen), the zApp in test
// mode, the box and popup script, and a driver that injects input and runs idle rounds.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/zApp.h"
#include "platform/test/zTestDriver.h"
#include "platform/test/zTestScript.h"

class zTestApp {
public:
    explicit zTestApp(const std::string& cmdLine = {});
    ~zTestApp();
    zApp& app() { return *app_; }
    zTestScript& script() { return script_; }
    zTestDriver& driver() { return driver_; }

private:
    std::unique_ptr<zApp> app_;
    zTestScript script_;
    zTestDriver driver_;
};
