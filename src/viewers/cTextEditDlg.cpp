// The Variable dialog: loaded from the viewer, the name checked when it closes with OK.
#include "viewers/cTextEditDlg.h"

#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zEditLine.h"
#include "util/messages.h"
#include "viewers/cText.h"
#include "viewers/viewerDialogs.h"
#include "objects/variableNames.h"

// Copies the viewer's settings into plain fields, ties each control to one of them and runs the
// dialog modally before the constructor returns, so the caller finds the results in the fields
// once construction ends. Closing goes through endDialog, which lets code 1 pass only with a valid
// variable name.
cTextEditDlg::cTextEditDlg(zWindow* owner, const cText& viewer, int32_t standAlone)
    : cFormDialog(owner, (registerViewerDialogs(), variableDialogId)) {
    name = viewer.name;
    formatMode = viewer.formatMode;
    // A negative stored byte opens as 0; converted directly to uint32_t, -1 would show as
    // 4294967295.
    width = viewer.width < 0 ? 0u : uint32_t(viewer.width);
    precision = viewer.precision < 0 ? 0u : uint32_t(viewer.precision);
    freezeData = viewer.isFrozen() ? textFrozen : 0;
    nameEdit_ = new zEditLine(this, variableDlgName, &name);
    auto* format = new zComboBoxStatic(this, variableDlgFormat, &formatMode);
    new zEditLine(this, variableDlgWidth, &width, "##");
    new zEditLine(this, variableDlgPrecision, &precision, "##");
    auto* freeze = new zCheckBox(this, variableDlgFreeze, &freezeData);
    // With a control missing the dialog never runs, and the fields keep the viewer's values.
    if (!allControlsExist()) return;
    if (standAlone) {
        // Its value stays as loaded: a destroyed box stores nothing.
        freeze->disable();
        freeze->destroy();
    }
    for (const char* entry : {"Auto", "Decimal", "Scientific"}) format->add(cString(entry));
    transferToControls();
    if (standAlone) nameEdit_->disable();
    nameEdit_->setFocus();
    centerOnScreen();
    runModal();
}

void cTextEditDlg::endDialog(int32_t code) {
    // Other codes close without the name check.
    if (code == 1 && !isValidVariableName(name.data())) {
        cString message("Illegal variable name: ");
        message.append(name);
        nameEdit_->setFocus();
        showWarning(message.data(), "Number", this);
        return;
    }
    cFormDialog::endDialog(code);
}
