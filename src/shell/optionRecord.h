// What the five option records share: their ini line, whether they were loaded, and the
// system colours they start from.
#pragma once
#include <cstdint>

#include "platform/core/zGeometry.h"
#include "util/cCavInfo.h"

class zDisplay;

class cOptionRecord : public cOptionLine {
public:
    // Reads the record's section (a missing or empty one keeps the defaults) and marks it loaded.
    void load(const cCavInfo& info);
    // Appends the record's section to the ini file.
    void save(cCavInfo& info) const;
    // False until load ran: a start-up that failed before loading must not rewrite the ini.
    bool loaded() const { return loaded_; }

private:
    bool loaded_ = false;
};

// The system's window-text and window colours; black on white without an application.
struct cSystemColors {
    zColor windowText = 0x000000;
    zColor window = 0xFFFFFF;
    static cSystemColors current();
};
