// The input dialog of a running program.
#include "program/cInpDlg.h"

#include "platform/dlg/zDialogTemplate.h"
#include "platform/dlg/zEditLine.h"
#include "platform/messageBox.h"

namespace {
// Lays out a one-line entry dialog and runs it to its end inside the constructor, so the caller
// reads `text` and `accepted` from the finished object.
void registerTemplate() {
    if (zDialogTemplates::find(cInpDlg::templateId)) return;
    using k = zControlClass;
    const uint32_t stop = ctlTabStop;
    zDialogTemplate t{cInpDlg::templateId, "", {0, 0, 200, 44}, "Helv", 8, dlgModalFrame | dlgSystemMenu, {}};
    t.controls.push_back(
        {cInpDlg::entryId, k::editLine, "", {6, 6, 188, 12}, ctlAutoScroll | ctlBorder | stop | ctlGroup});
    t.controls.push_back({idOk, k::pushButton, "OK", {46, 24, 46, 14}, ctlDefault | stop | ctlGroup});
    t.controls.push_back({idCancel, k::pushButton, "Cancel", {108, 24, 46, 14}, stop});
    zDialogTemplates::add(t);
}
}  // namespace

// The comma expression registers the template before the base constructor is given its id.
cInpDlg::cInpDlg(zWindow* owner, const cString& prompt, const cString& initialText)
    : cFormDialog((registerTemplate(), owner), templateId), text(initialText) {
    new zEditLine(this, entryId, &text, nullptr, 256);
    // With a control missing the dialog never runs, and `accepted` stays false.
    if (!allControlsExist()) return;
    setCaption(prompt.str());
    // Puts the initial text into the edit, which is bound to `text`.
    transferToControls();
    centerOnScreen();
    accepted = runModal() == 1;
}
