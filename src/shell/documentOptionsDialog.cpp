// The Document Options dialog and the record update after it.
#include "shell/documentOptionsDialog.h"

#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zEditLine.h"
#include "shell/cColorComboBox.h"
#include "shell/documentOptions.h"
#include "shell/shellDialogTemplates.h"

namespace {
// Runs the dialog on a working copy and changes the record only after OK. The constructor copies
// the record into work_, ties the controls to that copy and runs the dialog, so it returns once
// the dialog is over. On OK endDialog turns work_ into choice_, from which
// runDocumentOptionsDialog updates the record. Foreground, background and fields are entries 0, 1
// and 2 in each colour array.
constexpr int32_t colorIds[3][2] = {{docOptDlgForeground, docOptDlgForegroundCustom},
                                    {docOptDlgBackground, docOptDlgBackgroundCustom},
                                    {docOptDlgFields, docOptDlgFieldsCustom}};

// The record's switches in the dialog's order.
using o = cDocumentOptions;
// The position links a field to its check box id, docOptDlgRuler + i, and to its place in
// cDocumentChoice::switches, so all three orders must change together.
constexpr int32_t o::*switchFields[8] = {&o::viewRuler,   &o::viewMargins,  &o::viewWholePage, &o::viewSpecialChars,
                                         &o::avoidWidows, &o::avoidOrphans, &o::updateFields,  &o::usePrinterPage};
}  // namespace

cDocOpDlg::cDocOpDlg(zWindow* owner, const cDocumentOptions& record, zColor automaticFore, zColor automaticBack)
    : cFormDialog(owner, documentOptionsDialogId) {
    for (int i = 0; i < 8; ++i) work_.switches[i] = record.*switchFields[i];
    work_.units = record.units;
    const int32_t indices[3] = {record.foregroundIndex, record.backgroundIndex, record.fieldsIndex};
    const zColor rgb[3] = {record.foreground, record.background, record.fields};
    for (int c = 0; c < 3; ++c) work_.indices[c] = indices[c];
    // A negative depth starts as 0; converted directly, -1 would become 4294967295.
    undoLevels_ = record.undoLevels < 0 ? 0u : uint32_t(record.undoLevels);

    for (int i = 0; i < 8; ++i) new zCheckBox(this, docOptDlgRuler + i, &work_.switches[i]);
    auto* units = new zComboBoxStatic(this, docOptDlgUnits, &work_.units);
    for (int c = 0; c < 3; ++c)
        colors_[c] = new cColorComboBox(this, colorIds[c][0], &work_.indices[c], new zPushButton(this, colorIds[c][1]));
    new zEditLine(this, docOptDlgUndo, &undoLevels_, "##");
    // With a control missing the constructor ends here, before the dialog is shown.
    if (!allControlsExist()) return;

    // The order of the two entries follows the record's units: 0 for inches, 1 for centimetres.
    units->add(cString("Inch"));
    units->add(cString("Centimeter"));
    for (int c = 0; c < 3; ++c) {
        colors_[c]->automatic = c == 1 ? automaticBack : automaticFore;
        colors_[c]->custom = rgb[c];
    }
    // Comes after the lists and palettes are filled, so that the controls have their entries when
    // they take the values.
    transferToControls();
    centerOnScreen();
    runModal();
}

cDocOpDlg::~cDocOpDlg() = default;

void cDocOpDlg::endDialog(int32_t code) {
    if (code == 1) {
        choice_ = work_;
        // work_ holds indices but no RGBs, so the colours are resolved here: index 9 gives 255, 0,
        // 0 from the table, index 17 the combo's own custom colour.
        for (int c = 0; c < 3; ++c) choice_.colors[c] = colorOfIndex(*colors_[c], work_.indices[c]);
        choice_.undoLevels = int32_t(undoLevels_);
    }
    cFormDialog::endDialog(code);
}

int32_t runDocumentOptionsDialog(cDocumentOptions& record, zWindow* owner) {
    const cSystemColors sys = cSystemColors::current();
    cDocOpDlg dialog(owner, record, sys.windowText, sys.window);
    if (dialog.completed() != 1) return 0;
    const cDocumentChoice& c = dialog.choice();
    for (int i = 0; i < 8; ++i) record.*switchFields[i] = c.switches[i];
    record.units = c.units;
    record.foregroundIndex = c.indices[0];
    record.backgroundIndex = c.indices[1];
    record.fieldsIndex = c.indices[2];
    record.foreground = c.colors[0];
    record.background = c.colors[1];
    record.fields = c.colors[2];
    record.undoLevels = c.undoLevels;
    return 1;
}
