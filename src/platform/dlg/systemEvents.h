// The system-wide notifications that reach the main frame, sorted into the few kinds the main
// window reacts to (refresh options, bars, windows). Message numbers keep their classic values.
#pragma once
#include <cstdint>

struct systemMessage {
    static constexpr int32_t queryEndSession = 17;
    static constexpr int32_t sysColorChange = 21;
    static constexpr int32_t devModeChange = 27;
    static constexpr int32_t fontChange = 29;
    static constexpr int32_t timeChange = 30;
    static constexpr int32_t compacting = 65;
};

enum : int32_t {
    systemEventNone = 0,
    systemEventEndSession = 1,
    systemEventDeviceMode = 2,
    systemEventFonts = 3,
    systemEventColors = 4,
    systemEventTime = 5,
    systemEventLowMemory = 9,
};

// The kind of a system message; 0 (none) for message 0, which stands for "no event", and for
// every message not listed.
constexpr int32_t systemEventKind(int32_t message) {
    switch (message) {
    case systemMessage::queryEndSession: return systemEventEndSession;
    case systemMessage::sysColorChange: return systemEventColors;
    case systemMessage::devModeChange: return systemEventDeviceMode;
    case systemMessage::fontChange: return systemEventFonts;
    case systemMessage::timeChange: return systemEventTime;
    case systemMessage::compacting: return systemEventLowMemory;
    default: return systemEventNone;
    }
}
