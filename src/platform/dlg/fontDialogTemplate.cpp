// Layout of the Font dialog.
#include "platform/dlg/fontDialogTemplate.h"

const zDialogTemplate& fontDialogTemplate() {
    using k = zControlClass;
    static const zDialogTemplate t{
        4201, "Font", {0, 0, 222, 118}, "Helv", 8, dlgModalFrame | dlgSystemMenu,
        {
            {-1, k::staticText, "&Font:", {6, 6, 100, 9}, 0},
            {100, k::comboFull, "", {6, 16, 100, 12}, ctlTabStop | ctlGroup},
            {-1, k::staticText, "Point &Size:", {112, 6, 42, 9}, 0},
            {101, k::comboFull, "", {112, 16, 42, 12}, ctlTabStop | ctlGroup},
            {-1, k::groupBox, "Style", {160, 4, 56, 50}, 0},
            {102, k::checkBox, "&Bold", {166, 14, 46, 10}, ctlAuto | ctlTabStop | ctlGroup},
            {103, k::checkBox, "&Italic", {166, 26, 46, 10}, ctlAuto | ctlTabStop},
            {104, k::checkBox, "&Underline", {166, 38, 46, 10}, ctlAuto | ctlTabStop},
            {-1, k::staticText, "&Color:", {6, 34, 100, 9}, 0},
            {105, k::comboStatic, "", {6, 44, 100, 12}, ctlTabStop | ctlGroup},
            {106, k::pushButton, "Custom...", {112, 43, 42, 14}, ctlTabStop},
            {-1, k::staticText, "Sample:", {6, 62, 100, 9}, 0},
            {107, k::pane, "", {6, 72, 148, 40}, ctlBorder},
            {1, k::pushButton, "OK", {160, 72, 56, 14}, ctlDefault | ctlTabStop | ctlGroup},
            {2, k::pushButton, "Cancel", {160, 90, 56, 14}, ctlTabStop},
        }};
    return t;
}
