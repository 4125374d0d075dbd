// The Paste Special dialog: its template, the list of the clipboard's forms and the choice.
#include "doceditor/cPasteSpecialDlg.h"

#include "doceditor/cDocEditor.h"
#include "platform/clip/zClipboard.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zDialogTemplate.h"
#include "platform/messageBox.h"

namespace {
// Offers the clipboard's forms in a modal list and reports the code of the chosen one. The
// constructor does the whole job: it fills the list, keeps each entry's code at the same index in
// codes_, runs the dialog and turns the chosen index back into a code. Callers then need only ok
// and format.
constexpr char privateName[] = "Cavorin-Document";

// Called while the base class is being constructed, so the template is registered before the
// dialog needs it; later calls find it by its id.
int32_t registeredTemplate() {
    if (zDialogTemplates::find(pasteSpecialDialogId)) return pasteSpecialDialogId;
    using k = zControlClass;
    zDialogTemplates::add(zDialogTemplate{
        pasteSpecialDialogId, "Paste Special", {0, 0, 170, 90}, "Helv", 8, dlgModalFrame | dlgSystemMenu,
        {
            {-1, k::staticText, "Select Format:", {6, 4, 100, 10}, 0},
            {pasteSpecialDlgList, k::listBox, "", {6, 16, 104, 68}, ctlBorder | ctlTabStop | ctlGroup},
            {idOk, k::pushButton, "OK", {118, 16, 46, 14}, ctlDefault | ctlTabStop | ctlGroup},
            {idCancel, k::pushButton, "Cancel", {118, 34, 46, 14}, ctlTabStop},
        }});
    return pasteSpecialDialogId;
}
}  // namespace

cPasteSpecialDlg::cPasteSpecialDlg(zWindow* owner, zClipboard& clipboard, const char* formatName)
    : cFormDialog(owner, registeredTemplate()) {
    auto* list = new zListBox(this, pasteSpecialDlgList, &entry_);
    if (clipboard.has(cDocEditor::documentClipboardFormat())) {
        list->add(formatName);
        codes_[count_++] = 0;
    }
    // Codes follow list order without gaps: with only text and a bitmap present, codes_ starts 1,
    // 3, and entry 1 yields format 3.
    if (clipboard.hasText()) list->add("Unformatted Text"), codes_[count_++] = 1;
    if (clipboard.has(cfMetafilePict)) list->add("Picture"), codes_[count_++] = 2;
    if (clipboard.has(cfBitmap)) list->add("Bitmap"), codes_[count_++] = 3;
    // Leaves ok_ false, so the caller sees the same result as a cancel.
    if (!allControlsExist()) return;
    okOnDoubleClick(list);
    transferToControls();
    list->setFocus();
    centerOnScreen();
    if (runModal() != 1) return;
    ok_ = true;
    format_ = entry_ >= 0 && entry_ < count_ ? codes_[entry_] : -1;
}

bool runPasteSpecialDialog(zWindow* owner, zClipboard& clipboard, int32_t& format) {
    cPasteSpecialDlg dialog(owner, clipboard, privateName);
    // With no form listed, OK pastes nothing.
    if (!dialog.ok() || dialog.format() < 0) return false;
    format = dialog.format();
    return true;
}
