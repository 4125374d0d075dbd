// Where scripted runs answer dialogs: with a hook installed, a modal form dialog, a file dialog
// or the colour chooser asks it instead of waiting for a user; without one (the program as a
// person runs it) they run their real loops and forms. The test library installs a hook with
// every test application, which reports and cancels any dialog no script expects.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/zGeometry.h"

class zFormDialog;
struct zFileDialogRequest;
struct zColorDialogRequest;

class zDialogScriptHook {
public:
    virtual ~zDialogScriptHook() = default;
    // Performs the steps expected for this dialog; the dialog is open and its values are in
    // its controls. A dialog still open afterwards is cancelled by the caller.
    virtual void runModal(zFormDialog& dialog) = 0;
    // Fills in the answer; false when nothing was expected (the dialog is then cancelled).
    virtual bool fileDialog(zFileDialogRequest& request) = 0;
    virtual bool colorDialog(zColorDialogRequest& request) = 0;
};

void setDialogScriptHook(zDialogScriptHook* hook);
zDialogScriptHook* dialogScriptHook();
// Reports a dialog that nobody expected (a test failure through the test hooks when the test
// library is linked; standard error otherwise).
void reportUnexpectedDialog(const std::string& what);
using zUnexpectedDialogReporter = void (*)(const std::string& what);
void setUnexpectedDialogReporter(zUnexpectedDialogReporter reporter);
