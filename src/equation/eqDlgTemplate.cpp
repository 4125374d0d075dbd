// The layout of the equation dialog: the control band with its tool buttons, the placeholders
// of the band and of the palette tab control, and the controls of the Format, Templates,
// Spaces, Hats and Options pages.
#include "equation/cEqDlg.h"

#include "platform/dlg/zDialogTemplate.h"
#include "platform/messageBox.h"

// Builds the whole dialog layout as one flat list of controls and registers it under
// eqDialogTemplate. The controls of different pages share the same area of the band, so their
// rectangles overlap: Math starts at 64, 20 on one page and the Standard Font list at 62, 16 on
// another. The layout itself doesn't say which page an entry belongs to; only its id and the
// comments between the entries tell them apart. Calling it again is harmless, since the list is
// built and registered on the first completed call only.
void eqRegisterDialogTemplate() {
    // The initializer of a function-local static runs at the first call, and the language makes
    // concurrent first calls wait for it. Later calls skip the lambda. If it throws, done stays
    // uninitialized and the next call tries again.
    static const bool done = [] {
        using k = zControlClass;
        // The first button of each radio row takes group and the others radio, so a row begins at
        // its group entry. A button added in front of Left or Math must take over group from it.
        constexpr uint32_t ts = ctlTabStop, radio = ctlAuto | ctlTabStop, group = ctlGroup | radio;
        // The three-state boxes carry no ctlAuto, unlike Show spaces and Auto spacing. Their third
        // state is needed by showFormat, which shows -1 where a selection disagrees or where the
        // italic of Math is automatic.
        constexpr uint32_t check3 = ctlThreeState | ctlTabStop, edit = ctlTabStop | ctlBorder;
        // Rectangles are x, y, width and height. The band fills the top 95 of the 318 units, and
        // no entry below starts lower than 93, so the rest of the height stays free of controls.
        zDialogTemplate t{eqDialogTemplate, "Cavorin Equation Editor", {0, 0, 428, 318}, "Helv", 8,
                          dlgSystemMenu | dlgSizable, {}};
        // The etched line has the id -1 because nothing needs to address it, and it is 10000 wide
        // so that it still spans the dialog after the user widens it. The height of a combo box
        // counts its open list: the Font box runs from 19 to 105, well past its group box, which
        // ends at 74.
        t.controls = {
            // Enter outside the pane only gives the pane the focus again.
            {idOk, k::pushButton, "", {0, 0, 0, 0}, ctlDefault},
            {eqDlgRefresh, k::pushButton, "Refresh", {4, 80, 44, 12}, ts},
            {eqDlgOk, k::pushButton, "OK", {295, 80, 60, 12}, ts},
            {eqDlgCancel, k::pushButton, "Cancel", {360, 80, 60, 12}, ts},
            {eqDlgBand, k::staticText, "", {0, 0, 424, 95}, 0},
            {eqDlgTabs, k::pane, "", {54, 0, 368, 94}, 0},
            {-1, k::staticText, "", {0, 93, 10000, 1}, ctlEtched},
            {eqDlgHorzShift, k::staticText, "0", {19, 7, 14, 10}, ctlCenter},
            {eqDlgVertShift, k::staticText, "0", {19, 19, 14, 10}, ctlCenter},
            {eqDlgShiftLeft, k::bitmapButton, "", {10, 7, 10, 10}, 0},
            {eqDlgShiftRight, k::bitmapButton, "", {33, 7, 10, 10}, 0},
            {eqDlgShiftDown, k::bitmapButton, "", {10, 19, 10, 10}, 0},
            {eqDlgShiftUp, k::bitmapButton, "", {33, 19, 10, 10}, 0},
            {eqDlgUndo, k::bitmapButton, "", {4, 31, 14, 14}, 0},
            {eqDlgRedo, k::bitmapButton, "", {19, 31, 14, 14}, 0},
            {eqDlgHelp, k::bitmapButton, "", {34, 31, 14, 14}, 0},
            {eqDlgCut, k::bitmapButton, "", {4, 46, 14, 14}, 0},
            {eqDlgCopy, k::bitmapButton, "", {19, 46, 14, 14}, 0},
            {eqDlgPaste, k::bitmapButton, "", {34, 46, 14, 14}, 0},
            {eqDlgZoomIn, k::bitmapButton, "", {4, 61, 14, 14}, 0},
            {eqDlgZoomOut, k::bitmapButton, "", {19, 61, 14, 14}, 0},
            {eqDlgGreek, k::bitmapButton, "", {34, 61, 14, 14}, 0},
            // Templates page.
            {eqDlgArraySizeGroup, k::groupBox, "Array Size", {342, 4, 76, 27}, 0},
            {eqDlgRowsUp, k::bitmapButton, "", {346, 15, 10, 6}, 0},
            {eqDlgRowsDown, k::bitmapButton, "", {346, 21, 10, 6}, 0},
            {eqDlgColumnsUp, k::bitmapButton, "", {404, 15, 10, 6}, 0},
            {eqDlgColumnsDown, k::bitmapButton, "", {404, 21, 10, 6}, 0},
            {eqDlgTimes, k::staticText, "X", {375, 17, 9, 9}, ctlCenter},
            {eqDlgArraySize, k::bitmapButton, "", {374, 15, 12, 12}, 0},
            {eqDlgRows, k::editLine, "", {358, 15, 14, 12}, edit},
            {eqDlgColumns, k::editLine, "", {388, 15, 14, 12}, edit},
            {eqDlgArrayGroup, k::groupBox, "Array Alignment", {342, 32, 76, 40}, 0},
            {eqDlgArrayLeft, k::radioButton, "Left", {349, 41, 30, 10}, group},
            {eqDlgArrayCenter, k::radioButton, "Center", {349, 51, 34, 10}, radio},
            {eqDlgArrayRight, k::radioButton, "Right", {349, 61, 30, 10}, radio},
            {eqDlgArrayAtEquals, k::radioButton, "At  =", {385, 51, 30, 10}, radio},
            {eqDlgArrayAtPoint, k::radioButton, "At  .", {385, 61, 30, 10}, radio},
            // Format page.
            {eqDlgModeGroup, k::groupBox, "Mode", {58, 6, 50, 50}, 0},
            {eqDlgMath, k::radioButton, "Math", {64, 20, 38, 10}, group},
            {eqDlgText, k::radioButton, "Text", {64, 36, 38, 10}, radio},
            {eqDlgFontGroup, k::groupBox, "Font", {114, 6, 108, 68}, 0},
            {eqDlgFont, k::comboFull, "", {120, 19, 96, 86}, ts | ctlDisabled},
            {eqDlgSizeLabel, k::staticText, "Size (pt):", {152, 40, 31, 10}, ctlRight},
            {eqDlgSize, k::comboFull, "", {184, 38, 32, 87}, ts},
            {eqDlgBaseSizeLabel, k::staticText, "Base Size (pt):", {133, 58, 50, 10}, ctlRight},
            {eqDlgBaseSize, k::comboFull, "", {184, 56, 32, 87}, ts},
            {eqDlgAttributes, k::groupBox, "Attributes", {230, 6, 56, 68}, 0},
            {eqDlgItalic, k::checkBox, "Italic", {236, 20, 44, 10}, check3},
            {eqDlgBold, k::checkBox, "Bold", {236, 36, 44, 10}, check3},
            {eqDlgUnderline, k::checkBox, "Underline", {236, 52, 44, 10}, check3},
            {eqDlgRowsGroup, k::groupBox, "Rows Alignment", {294, 6, 94, 68}, 0},
            {eqDlgRowsLeft, k::radioButton, "Left", {302, 20, 40, 10}, group},
            {eqDlgRowsCenter, k::radioButton, "Center", {302, 36, 40, 10}, radio},
            {eqDlgRowsRight, k::radioButton, "Right", {302, 52, 40, 10}, radio},
            {eqDlgRowsAtEquals, k::radioButton, "At  =", {348, 36, 34, 10}, radio},
            {eqDlgRowsAtPoint, k::radioButton, "At  .", {348, 52, 34, 10}, radio},
            // Spaces and Hats pages.
            {eqDlgShowSpaces, k::checkBox, "Show spaces", {63, 62, 70, 12}, ctlAuto | ctlTabStop},
            {eqDlgRemoveHat, k::pushButton, "Remove", {230, 61, 34, 14}, ts},
            // Options page.
            {eqDlgStandardFontLabel, k::staticText, "Standard Font:", {62, 8, 50, 10}, 0},
            {eqDlgStandardFont, k::comboFull, "", {62, 16, 90, 86}, ts | ctlDisabled},
            {eqDlgGreekFontLabel, k::staticText, "Greek Font:", {62, 34, 50, 10}, 0},
            {eqDlgGreekFont, k::comboFull, "", {62, 42, 90, 86}, ts | ctlDisabled},
            {eqDlgLineSpacingLabel, k::staticText, "Space between lines:", {176, 7, 73, 10}, 0},
            {eqDlgLineSpacing, k::editLine, "", {177, 16, 17, 12}, edit},
            {eqDlgLineSpacingUnit, k::staticText, "% Base-size", {195, 17, 43, 8}, 0},
            {eqDlgNameLengthLabel, k::staticText, "Maximum variable-name length:", {176, 33, 114, 10}, 0},
            {eqDlgNameLength, k::editLine, "", {177, 41, 13, 12}, edit},
            {eqDlgNameLengthUnit, k::staticText, "Letters", {193, 43, 26, 8}, 0},
            {eqDlgAutoSpacing, k::checkBox, "Auto spacing", {62, 61, 114, 12}, ctlAuto | ctlTabStop},
            {eqDlgInheritBaseSize, k::checkBox, "Inherit Base Size from document", {178, 61, 114, 12}, ctlAuto | ctlTabStop},
        };
        // The template is handed over only when its list is complete. done becomes true as soon as
        // this returns.
        zDialogTemplates::add(t);
        return true;
    }();
    (void)done;
}
