// The keyboard focus handed back when a modal dialog or box closes: the window that had it when
// the dialog opened gets it again, or, when that one is gone, the main frame (which passes it
// on to its active child). Nothing else gives it back: the owner was disabled for the dialog,
// and without a window manager nobody activates the owner's window again.
#pragma once
#include "platform/win/zWindow.h"

class zFocusReturn {
public:
    // `dialog`: a dialog that may have taken the focus while it was built; the window that had
    // it before gets it back.
    // The dialog's own focused control gets no notice of losing it: the dialog has ended.
    explicit zFocusReturn(zWindow* dialog = nullptr);
    ~zFocusReturn();
    zFocusReturn(const zFocusReturn&) = delete;
    zFocusReturn& operator=(const zFocusReturn&) = delete;

private:
    zWindow* dialog_;
    zWindowGuard dialogAlive_;
    zWindow* window_;
    zWindowGuard alive_;
};

// The window that had the focus when it last moved into another top-level window (null: gone).
zWindow* focusBeforeTopLevelMove();
// Takes the focus from a window inside `top` without telling it (its dialog has ended).
void dropFocusQuietly(zWindow* top);
