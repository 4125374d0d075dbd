// The events windows receive: message numbers, virtual-key codes, modifier and mouse-key flags,
// and the key, mouse, size and command records handed to a window's handlers.
#pragma once
#include <cstdint>

class zWindow;

// Message numbers of the handlers registered by number, and of mouse events.
enum : uint32_t {
    wmActivate = 6, wmSetFocus = 7, wmKillFocus = 8,
    wmEndSession = 17, wmSysColorChange = 21, wmDevModeChange = 27, wmFontChange = 29, wmTimeChange = 30,
    wmKeyDown = 256, wmKeyUp = 257, wmChar = 258, wmSysKeyDown = 260, wmSysKeyUp = 261, wmSysChar = 262,
    wmMouseMove = 0x200, wmLButtonDown = 0x201, wmLButtonUp = 0x202, wmLButtonDblClk = 0x203,
    wmRButtonDown = 0x204, wmRButtonUp = 0x205, wmRButtonDblClk = 0x206,
    wmMButtonDown = 0x207, wmMButtonUp = 0x208, wmMButtonDblClk = 0x209,
};

// Virtual-key codes. Letters and digits are their upper-case ASCII codes ('A', '0').
namespace vk {
enum : int32_t {
    back = 8, tab = 9, clear = 12, ret = 13, shift = 16, control = 17, menu = 18, pause = 19, capital = 20,
    escape = 27, space = 32, prior = 33, next = 34, end = 35, home = 36, left = 37, up = 38, right = 39, down = 40,
    insert = 45, del = 46,
    numpad0 = 96, multiply = 106, add = 107, subtract = 109, decimal = 110, divide = 111,
    f1 = 112, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22, f23, f24,
    oem1 = 0xBA,       // ;:
    oemPlus = 0xBB,    // =+
    oemComma = 0xBC,   // ,<
    oemMinus = 0xBD,   // -_
    oemPeriod = 0xBE,  // .>
    oem2 = 0xBF,       // /?
    oem3 = 0xC0,       // `~
    oem4 = 0xDB,       // [{
    oem5 = 0xDC,       // \|
    oem6 = 0xDD,       // ]}
    oem7 = 0xDE,       // '"
};
}  // namespace vk

// Modifier keys held with a key or mouse event.
enum : uint32_t { zShift = 1, zCtrl = 2, zAlt = 4 };

// Mouse-key flags of mouse events (which buttons and modifier keys are down).
enum : uint32_t { mkLButton = 0x1, mkRButton = 0x2, mkShift = 0x4, mkControl = 0x8, mkMButton = 0x10 };

// Bits of a key event's lParam image.
enum : uint32_t { keyExtended = 1u << 24, keyContextAlt = 1u << 29, keyPreviousDown = 1u << 30 };

// The fields every event carries: its message number and the two raw parameters.
struct zEvt {
    uint32_t msg = 0;
    uint32_t wParam = 0;
    uint32_t lParam = 0;
};

// Key down, key up and char events. For a char, `ch` is the Windows-1252 code and `vk` the key
// that produced it.
struct zKeyEvt : zEvt {
    int32_t vk = 0;
    int32_t ch = 0;
    int32_t repeat = 1;
    uint32_t modifiers = 0;  // zShift | zCtrl | zAlt
    bool shift() const { return modifiers & zShift; }
    bool ctrl() const { return modifiers & zCtrl; }
    bool alt() const { return modifiers & zAlt; }
    // A char typed with Alt held: the lParam's context bit (29) is set.
    bool isSysChar() const { return lParam & keyContextAlt; }
};

// Mouse events in the window's client coordinates (outside the client area too, under capture).
struct zMouseEvt : zEvt {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t keys = 0;  // mk... flags
    // 1 left, 2 right, 3 middle; 0 for a move.
    int32_t button = 0;
    bool isDoubleClick() const {
        return msg == wmLButtonDblClk || msg == wmRButtonDblClk || msg == wmMButtonDblClk;
    }
    // The packed position: low and high 16 bits of lParam read as signed numbers.
    static int16_t lowWord(uint32_t v) { return int16_t(v & 0xFFFF); }
    static int16_t highWord(uint32_t v) { return int16_t(v >> 16); }
};
uint32_t zPackPoint(int32_t x, int32_t y);

// A window's new client size.
struct zSizeEvt : zEvt {
    int32_t width = 0;
    int32_t height = 0;
};

// A command from a menu (notification 0), an accelerator (notification 1) or a control (the
// control's notification code).
struct zCommandEvt {
    int32_t id = 0;
    zWindow* control = nullptr;
    int32_t notification = 0;
};
enum : int32_t { notifyMenu = 0, notifyAccelerator = 1 };
