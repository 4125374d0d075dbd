// The focus given back after a modal dialog or box.
#include "platform/win/zFocusReturn.h"

#include "platform/core/zApp.h"

namespace {
// The constructor picks the window to give the focus back to, and the destructor does so, turning
// to the main frame when that window is gone or does not accept focus.
zWindow* focusToReturnTo(zWindow* dialog) {
    zWindow* now = zWindow::focusWindow();
    if (dialog && now && now->topLevel() == dialog) return focusBeforeTopLevelMove();
    return now;
}
}  // namespace

zFocusReturn::zFocusReturn(zWindow* dialog)
    : dialog_(dialog), dialogAlive_(dialog), window_(focusToReturnTo(dialog)), alive_(window_) {}

zFocusReturn::~zFocusReturn() {
    // Comes before setFocus, which would otherwise move the focus out of the ended dialog's
    // control.
    if (dialog_ && dialogAlive_.alive()) dropFocusQuietly(dialog_);
    zWindow* target = window_ && alive_.alive() ? window_ : nullptr;
    if (!target || !target->acceptsFocus()) target = zApp::instance() ? zApp::instance()->mainFrame() : nullptr;
    if (target) target->setFocus();
}
