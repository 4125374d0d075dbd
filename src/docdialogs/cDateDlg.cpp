// The Date dialog: its template, the list of today's texts and the text-or-field choice.
#include "docdialogs/cDateDlg.h"

#include "docmodel/cDate.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zDialogTemplate.h"
#include "platform/messageBox.h"

namespace {
// Lists the built texts of a date and turns the chosen entry and radio button into one signed
// number: the constructor registers the template, fills the list and runs modally, and
// runDateDialog hands the number on.
int32_t registeredTemplate() {
    // Registered once; later dialogs find the template by its id.
    if (zDialogTemplates::find(dateDialogId)) return dateDialogId;
    using k = zControlClass;
    zDialogTemplates::add(zDialogTemplate{
        dateDialogId, "Date", {0, 0, 150, 112}, "Helv", 8, dlgModalFrame | dlgSystemMenu,
        {
            {dateDlgList, k::listBox, "", {6, 6, 88, 100}, ctlBorder | ctlTabStop | ctlGroup},
            {-1, k::groupBox, "Insert", {100, 4, 44, 34}, 0},
            {dateDlgAsText, k::radioButton, "As &Text", {104, 14, 38, 10}, ctlAuto | ctlTabStop | ctlGroup},
            {dateDlgAsField, k::radioButton, "As &Field", {104, 25, 38, 10}, ctlAuto},
            {idOk, k::pushButton, "OK", {100, 74, 44, 14}, ctlDefault | ctlTabStop | ctlGroup},
            {idCancel, k::pushButton, "Cancel", {100, 92, 44, 14}, ctlTabStop},
        }});
    return dateDialogId;
}
}  // namespace

cDateDlg::cDateDlg(zWindow* owner, const cDate& date) : cFormDialog(owner, registeredTemplate()) {
    auto* list = new zListBox(this, dateDlgList, &entry_);
    new zRadioButton(this, dateDlgAsText);
    new zRadioButton(this, dateDlgAsField);
    new zRadioGroup(this, dateDlgAsText, dateDlgAsField, &mode_);
    list->setRedraw(false);
    for (int i = 0; i < dateFormatCount; ++i) list->add(date.builtText(i));
    list->setRedraw(true);
    centerOnScreen();
    list->setFocus();
    if (!allControlsExist() || runModal() != 1) return;
    // Formats count from 1, so that the sign can tell field from text: entry 2 gives 3 as a field
    // and -3 as text. With nothing selected, format 1 is taken.
    const int32_t format = entry_ < 0 ? 1 : entry_ + 1;
    result_ = mode_ == dateDlgAsField ? format : -format;
}

bool runDateDialog(zWindow* owner, const cDate& date, int32_t& answer) {
    cDateDlg dialog(owner, date);
    // Zero is never a format, so it marks a dialog cancelled or not run; answer is then left
    // untouched.
    if (dialog.result() == 0) return false;
    answer = dialog.result();
    return true;
}
