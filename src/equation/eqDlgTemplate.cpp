// The layout of the equation dialog: the control band with its tool buttons, the placeholders
// of the band and of the palette tab control, and the controls of the Format, Templates,
// Spaces, Hats and Options pages.
#include "equation/cEqDlg.h"

#include "platform/dlg/zDialogTemplate.h"

void eqRegisterDialogTemplate() {
    static const bool done = [] {
        using k = zControlClass;
        constexpr uint32_t ts = ctlTabStop, radio = ctlAuto | ctlTabStop, group = ctlGroup | radio;
        constexpr uint32_t check3 = ctlThreeState | ctlTabStop, edit = ctlTabStop | ctlBorder;
        zDialogTemplate t{eqDialogTemplate, "Cavorin Equation Editor", {0, 0, 428, 318}, "Helv", 8,
                          dlgSystemMenu, {}};
        t.controls = {
            // Enter outside the pane only gives the pane the focus again.
            {1, k::pushButton, "", {0, 0, 0, 0}, ctlDefault},
            {10, k::pushButton, "Refresh", {4, 80, 44, 12}, ts},
            {11, k::pushButton, "OK", {295, 80, 60, 12}, ts},
            {12, k::pushButton, "Cancel", {360, 80, 60, 12}, ts},
            {100, k::staticText, "", {0, 0, 424, 95}, 0},
            {101, k::pane, "", {54, 0, 368, 94}, 0},
            {-1, k::staticText, "", {0, 93, 10000, 1}, ctlEtched},
            {115, k::staticText, "0", {19, 7, 14, 10}, ctlCenter},
            {116, k::staticText, "0", {19, 19, 14, 10}, ctlCenter},
            {111, k::bitmapButton, "", {10, 7, 10, 10}, 0},
            {112, k::bitmapButton, "", {33, 7, 10, 10}, 0},
            {114, k::bitmapButton, "", {10, 19, 10, 10}, 0},
            {113, k::bitmapButton, "", {33, 19, 10, 10}, 0},
            {104, k::bitmapButton, "", {4, 31, 14, 14}, 0},
            {105, k::bitmapButton, "", {19, 31, 14, 14}, 0},
            {110, k::bitmapButton, "", {34, 31, 14, 14}, 0},
            {106, k::bitmapButton, "", {4, 46, 14, 14}, 0},
            {107, k::bitmapButton, "", {19, 46, 14, 14}, 0},
            {108, k::bitmapButton, "", {34, 46, 14, 14}, 0},
            {102, k::bitmapButton, "", {4, 61, 14, 14}, 0},
            {103, k::bitmapButton, "", {19, 61, 14, 14}, 0},
            {109, k::bitmapButton, "", {34, 61, 14, 14}, 0},
            // Templates page.
            {301, k::groupBox, "Array Size", {342, 4, 76, 27}, 0},
            {306, k::bitmapButton, "", {346, 15, 10, 6}, 0},
            {308, k::bitmapButton, "", {346, 21, 10, 6}, 0},
            {307, k::bitmapButton, "", {404, 15, 10, 6}, 0},
            {309, k::bitmapButton, "", {404, 21, 10, 6}, 0},
            {304, k::staticText, "X", {375, 17, 9, 9}, ctlCenter},
            {305, k::bitmapButton, "", {374, 15, 12, 12}, 0},
            {302, k::editLine, "", {358, 15, 14, 12}, edit},
            {303, k::editLine, "", {388, 15, 14, 12}, edit},
            {310, k::groupBox, "Array Alignment", {342, 32, 76, 40}, 0},
            {311, k::radioButton, "Left", {349, 41, 30, 10}, group},
            {312, k::radioButton, "Center", {349, 51, 34, 10}, radio},
            {313, k::radioButton, "Right", {349, 61, 30, 10}, radio},
            {314, k::radioButton, "At  =", {385, 51, 30, 10}, radio},
            {315, k::radioButton, "At  .", {385, 61, 30, 10}, radio},
            // Format page.
            {201, k::groupBox, "Mode", {58, 6, 50, 50}, 0},
            {202, k::radioButton, "Math", {64, 20, 38, 10}, group},
            {203, k::radioButton, "Text", {64, 36, 38, 10}, radio},
            {207, k::groupBox, "Font", {114, 6, 108, 68}, 0},
            {208, k::comboFull, "", {120, 19, 96, 86}, ts | ctlDisabled},
            {209, k::staticText, "Size (pt):", {152, 40, 31, 10}, ctlRight},
            {210, k::comboFull, "", {184, 38, 32, 87}, ts},
            {212, k::staticText, "Base Size (pt):", {133, 58, 50, 10}, ctlRight},
            {211, k::comboFull, "", {184, 56, 32, 87}, ts},
            {213, k::groupBox, "Attributes", {230, 6, 56, 68}, 0},
            {215, k::checkBox, "Italic", {236, 20, 44, 10}, check3},
            {214, k::checkBox, "Bold", {236, 36, 44, 10}, check3},
            {216, k::checkBox, "Underline", {236, 52, 44, 10}, check3},
            {217, k::groupBox, "Rows Alignment", {294, 6, 94, 68}, 0},
            {218, k::radioButton, "Left", {302, 20, 40, 10}, group},
            {219, k::radioButton, "Center", {302, 36, 40, 10}, radio},
            {220, k::radioButton, "Right", {302, 52, 40, 10}, radio},
            {221, k::radioButton, "At  =", {348, 36, 34, 10}, radio},
            {222, k::radioButton, "At  .", {348, 52, 34, 10}, radio},
            // Spaces and Hats pages.
            {401, k::checkBox, "Show spaces", {63, 62, 70, 12}, ctlAuto | ctlTabStop},
            {501, k::pushButton, "Remove", {230, 61, 34, 14}, ts},
            // Options page.
            {601, k::staticText, "Standard Font:", {62, 8, 50, 10}, 0},
            {602, k::comboFull, "", {62, 16, 90, 86}, ts | ctlDisabled},
            {603, k::staticText, "Greek Font:", {62, 34, 50, 10}, 0},
            {604, k::comboFull, "", {62, 42, 90, 86}, ts | ctlDisabled},
            {607, k::staticText, "Space between lines:", {176, 7, 73, 10}, 0},
            {609, k::editLine, "", {177, 16, 17, 12}, edit},
            {608, k::staticText, "% Base-size", {195, 17, 43, 8}, 0},
            {610, k::staticText, "Maximum variable-name length:", {176, 33, 114, 10}, 0},
            {612, k::editLine, "", {177, 41, 13, 12}, edit},
            {611, k::staticText, "Letters", {193, 43, 26, 8}, 0},
            {605, k::checkBox, "Auto spacing", {62, 61, 114, 12}, ctlAuto | ctlTabStop},
            {606, k::checkBox, "Inherit Base Size from document", {178, 61, 114, 12}, ctlAuto | ctlTabStop},
        };
        zDialogTemplates::add(t);
        return true;
    }();
    (void)done;
}
