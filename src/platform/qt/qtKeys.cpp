// Key, modifier and cursor translation tables.
#include "platform/qt/qtKeys.h"

#include "platform/core/zEvents.h"
#include "platform/win/zCursor.h"

// Translates between Qt's input and cursor values and the layer's own, in one direction for each
// function. The functions keep no state, so they can be called in any order. Values without a
// counterpart are not errors: an unknown key gives 0, an unknown cursor id the arrow, and other
// modifier or button bits are dropped.
int32_t virtualKeyFor(int k) {
    // Qt's codes for these keys are the ASCII values of the capitals and digits, which are also
    // the Windows virtual keys: Key_A is 0x41 in both.
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return k;
    // Relies on both ranges being without gaps: F5 gives vk::f1 + 4.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return vk::f1 + (k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Backspace: return vk::back;
        // Qt reports Shift+Tab as Backtab; the Shift itself comes through modifiersFor.
        case Qt::Key_Tab: case Qt::Key_Backtab: return vk::tab;
        case Qt::Key_Clear: return vk::clear;
        case Qt::Key_Return: case Qt::Key_Enter: return vk::ret;
        case Qt::Key_Shift: return vk::shift;
        case Qt::Key_Control: return vk::control;
        case Qt::Key_Alt: return vk::menu;
        case Qt::Key_Pause: return vk::pause;
        case Qt::Key_CapsLock: return vk::capital;
        case Qt::Key_Escape: return vk::escape;
        case Qt::Key_Space: return vk::space;
        case Qt::Key_PageUp: return vk::prior;
        case Qt::Key_PageDown: return vk::next;
        case Qt::Key_End: return vk::end;
        case Qt::Key_Home: return vk::home;
        case Qt::Key_Left: return vk::left;
        case Qt::Key_Up: return vk::up;
        case Qt::Key_Right: return vk::right;
        case Qt::Key_Down: return vk::down;
        case Qt::Key_Insert: return vk::insert;
        case Qt::Key_Delete: return vk::del;
        // Qt names the character a key produces, so Shift changes the code. From here on, both
        // characters of a key on the US layout lead to the same virtual key.
        case Qt::Key_Semicolon: case Qt::Key_Colon: return vk::oem1;
        case Qt::Key_Equal: case Qt::Key_Plus: return vk::oemPlus;
        case Qt::Key_Comma: case Qt::Key_Less: return vk::oemComma;
        case Qt::Key_Minus: case Qt::Key_Underscore: return vk::oemMinus;
        case Qt::Key_Period: case Qt::Key_Greater: return vk::oemPeriod;
        case Qt::Key_Slash: case Qt::Key_Question: return vk::oem2;
        case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return vk::oem3;
        case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return vk::oem4;
        case Qt::Key_Backslash: case Qt::Key_Bar: return vk::oem5;
        case Qt::Key_BracketRight: case Qt::Key_BraceRight: return vk::oem6;
        case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return vk::oem7;
        // The shifted digits of the US layout: Shift+1 arrives as Key_Exclam and gives '1', the
        // same value as Key_1 above.
        case Qt::Key_Exclam: return '1';
        case Qt::Key_At: return '2';
        case Qt::Key_NumberSign: return '3';
        case Qt::Key_Dollar: return '4';
        case Qt::Key_Percent: return '5';
        case Qt::Key_AsciiCircum: return '6';
        case Qt::Key_Ampersand: return '7';
        case Qt::Key_Asterisk: return '8';
        case Qt::Key_ParenLeft: return '9';
        case Qt::Key_ParenRight: return '0';
        default: return 0;
    }
}

// Flags combine: Ctrl+Shift gives zCtrl | zShift. The keypad and Meta bits are left out.
uint32_t modifiersFor(Qt::KeyboardModifiers m) {
    uint32_t r = 0;
    if (m & Qt::ShiftModifier) r |= zShift;
    if (m & Qt::ControlModifier) r |= zCtrl;
    if (m & Qt::AltModifier) r |= zAlt;
    return r;
}

// Joins buttons and modifiers in a single mask of mk flags, which differ from those of
// modifiersFor; Alt is not carried.
uint32_t mouseKeysFor(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
    uint32_t r = 0;
    if (b & Qt::LeftButton) r |= mkLButton;
    if (b & Qt::RightButton) r |= mkRButton;
    if (b & Qt::MiddleButton) r |= mkMButton;
    if (m & Qt::ShiftModifier) r |= mkShift;
    if (m & Qt::ControlModifier) r |= mkControl;
    return r;
}

Qt::CursorShape cursorShapeFor(int32_t id) {
    switch (id) {
        case cursorIBeam: return Qt::IBeamCursor;
        case cursorWait: return Qt::WaitCursor;
        case cursorCross: return Qt::CrossCursor;
        case cursorUpArrow: return Qt::UpArrowCursor;
        // Qt's FDiag runs from top left to bottom right, which is NWSE; BDiag is the other
        // diagonal.
        case cursorSizeNWSE: return Qt::SizeFDiagCursor;
        case cursorSizeNESW: return Qt::SizeBDiagCursor;
        case cursorSizeWE: return Qt::SizeHorCursor;
        case cursorSizeNS: return Qt::SizeVerCursor;
        case cursorAppStarting: return Qt::BusyCursor;
        // The names cross: Qt's SplitV cursor is for a handle dragged vertically, as the bar of a
        // horizontal split is.
        case cursorSplitHorizontal: return Qt::SplitVCursor;
        case cursorSplitVertical: return Qt::SplitHCursor;
        case cursorLocked: return Qt::ForbiddenCursor;
        case cursorPaused: return Qt::WhatsThisCursor;
        case cursorMargin: return Qt::PointingHandCursor;
        default: return Qt::ArrowCursor;
    }
}
