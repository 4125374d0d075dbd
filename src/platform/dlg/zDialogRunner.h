// Where test runs answer dialogs: in test mode a modal form dialog, a file dialog or the colour
// chooser asks the installed hook instead of waiting for a user. The test library installs one
// with every test script; without one, a dialog in test mode is reported and cancelled.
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
