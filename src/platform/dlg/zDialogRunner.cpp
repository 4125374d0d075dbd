// The installed dialog-script hook and the report of unexpected dialogs.
#include "platform/dlg/zDialogRunner.h"

#include <cstdio>

namespace {
zDialogScriptHook* installed = nullptr;
zUnexpectedDialogReporter reporter = nullptr;
}  // namespace

void setDialogScriptHook(zDialogScriptHook* hook) { installed = hook; }
zDialogScriptHook* dialogScriptHook() { return installed; }

void setUnexpectedDialogReporter(zUnexpectedDialogReporter r) { reporter = r; }

void reportUnexpectedDialog(const std::string& what) {
    if (reporter) reporter(what);
    else std::fprintf(stderr, "unexpected dialog: %s\n", what.c_str());
}
