// Layout of the Font dialog.
#include "platform/dlg/fontDialogTemplate.h"

#include "platform/messageBox.h"

// Builds the Font dialog's layout once, on the first call, and hands the same constant template to
// each caller by reference, so callers share it and cannot change it.
const zDialogTemplate& fontDialogTemplate() {
    using k = zControlClass;
    // Rectangles are x, y, width, height inside the 222 by 118 dialog: the OK button ends at 160 +
    // 56 = 216, which leaves a margin of 6. Entry order matters, since a ctlGroup entry opens a
    // group that runs to the next one: Italic and Underline belong to Bold's group, Cancel to
    // OK's.
    static const zDialogTemplate t{
        fontDialogId, "Font", {0, 0, 222, 118}, "Helv", 8, dlgModalFrame | dlgSystemMenu,
        {
            {-1, k::staticText, "&Font:", {6, 6, 100, 9}, 0},
            {fontDlgFace, k::comboFull, "", {6, 16, 100, 12}, ctlTabStop | ctlGroup},
            {-1, k::staticText, "Point &Size:", {112, 6, 42, 9}, 0},
            {fontDlgSize, k::comboFull, "", {112, 16, 42, 12}, ctlTabStop | ctlGroup},
            {-1, k::groupBox, "Style", {160, 4, 56, 50}, 0},
            {fontDlgBold, k::checkBox, "&Bold", {166, 14, 46, 10}, ctlAuto | ctlTabStop | ctlGroup},
            {fontDlgItalic, k::checkBox, "&Italic", {166, 26, 46, 10}, ctlAuto | ctlTabStop},
            {fontDlgUnderline, k::checkBox, "&Underline", {166, 38, 46, 10}, ctlAuto | ctlTabStop},
            {-1, k::staticText, "&Color:", {6, 34, 100, 9}, 0},
            {fontDlgColor, k::comboStatic, "", {6, 44, 100, 12}, ctlTabStop | ctlGroup},
            {fontDlgCustom, k::pushButton, "Custom...", {112, 43, 42, 14}, ctlTabStop},
            {-1, k::staticText, "Sample:", {6, 62, 100, 9}, 0},
            {fontDlgSample, k::pane, "", {6, 72, 148, 40}, ctlBorder},
            {idOk, k::pushButton, "OK", {160, 72, 56, 14}, ctlDefault | ctlTabStop | ctlGroup},
            {idCancel, k::pushButton, "Cancel", {160, 90, 56, 14}, ctlTabStop},
        }};
    return t;
}
