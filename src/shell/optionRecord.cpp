// Loading and saving one option record, and the system colours the records start from.
#include "shell/optionRecord.h"

#include "platform/core/zApp.h"

namespace {
constexpr int32_t sysColorWindow = 5;
constexpr int32_t sysColorWindowText = 8;
}  // namespace

void cOptionRecord::load(const cCavInfo& info) {
    cOptionLine* self = this;
    loadOptionLines(info, &self, 1);
    loaded_ = true;
}

void cOptionRecord::save(cCavInfo& info) const {
    info.appendSection(sectionName(), saveLine().c_str());
}

cSystemColors cSystemColors::current() {
    cSystemColors c;
    if (zApp* app = zApp::instance()) {
        c.windowText = app->sysColor(sysColorWindowText);
        c.window = app->sysColor(sysColorWindow);
    }
    return c;
}
