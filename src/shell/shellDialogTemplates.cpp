// Layouts of the Font, Editor Options and Document Options dialogs.
#include "shell/shellDialogTemplates.h"

#include "platform/dlg/fontDialogTemplate.h"
#include "platform/dlg/zDialogTemplate.h"
#include "platform/messageBox.h"

namespace {
using k = zControlClass;
constexpr uint32_t stop = ctlTabStop;

// A colour row of a "Colors" group: its label, the combo and the Custom button beside it.
void colorRow(std::vector<zControlTemplate>& c, const char* label, int32_t combo, int32_t button, int16_t x,
              int16_t y) {
    // The label comes directly before its combo, the order by which a Windows dialog passes a
    // label's mnemonic on to the next control. For y = 62 the label starts at 64, the combo at 62
    // and the button at 61, which roughly lines up their middles. The sums are int, so the braces
    // need the casts.
    c.push_back({-1, k::staticText, label, {x, int16_t(y + 2), 50, 9}, 0});
    // The combo opens a group and the Custom button, without the flag, belongs to it.
    c.push_back({combo, k::comboStatic, "", {int16_t(x + 52), y, 66, 12}, stop | ctlGroup});
    c.push_back({button, k::pushButton, "Custom...", {int16_t(x + 122), int16_t(y - 1), 38, 14}, stop});
}

zDialogTemplate editorOptions() {
    zDialogTemplate t{editorOptionsDialogId, "Editor Options", {0, 0, 236, 148}, "Helv", 8,
                      dlgModalFrame | dlgSystemMenu, {}};
    auto& c = t.controls;
    c.push_back({-1, k::staticText, "&Font:", {6, 6, 112, 9}, 0});
    c.push_back({editorOptDlgFont, k::comboStatic, "", {6, 16, 112, 12}, stop | ctlGroup});
    c.push_back({-1, k::staticText, "Point &Size:", {124, 6, 44, 9}, 0});
    c.push_back({editorOptDlgSize, k::comboFull, "", {124, 16, 44, 12}, stop | ctlGroup});
    c.push_back({editorOptDlgBold, k::checkBox, "&Bold Keywords", {6, 34, 112, 10}, ctlAuto | stop | ctlGroup});
    c.push_back({-1, k::groupBox, "Colors", {6, 50, 172, 72}, 0});
    // Rows are 15 units apart; the last button ends at 106 + 14 = 120, just inside the group box,
    // whose bottom is 50 + 72 = 122.
    colorRow(c, "&Normal Text:", editorOptDlgText, editorOptDlgTextCustom, 12, 62);
    colorRow(c, "&Keyword:", editorOptDlgKeyword, editorOptDlgKeywordCustom, 12, 77);
    colorRow(c, "&Comment:", editorOptDlgComment, editorOptDlgCommentCustom, 12, 92);
    colorRow(c, "Back&ground:", editorOptDlgBackground, editorOptDlgBackgroundCustom, 12, 107);
    c.push_back({-1, k::staticText, "&Undo Levels:", {6, 132, 50, 9}, 0});
    c.push_back({editorOptDlgUndo, k::editLine, "", {58, 130, 20, 12}, stop | ctlGroup});
    c.push_back({idOk, k::pushButton, "OK", {184, 6, 46, 14}, ctlDefault | stop | ctlGroup});
    c.push_back({idCancel, k::pushButton, "Cancel", {184, 24, 46, 14}, stop});
    return t;
}

zDialogTemplate documentOptions() {
    zDialogTemplate t{documentOptionsDialogId, "Document Options", {0, 0, 304, 144}, "Helv", 8,
                      dlgModalFrame | dlgSystemMenu, {}};
    auto& c = t.controls;
    c.push_back({-1, k::groupBox, "Default Settings", {6, 4, 112, 112}, 0});
    // The order must follow the ids from docOptDlgRuler to docOptDlgPrinterPage, because the loop
    // below pairs text and id by position: entry 7, "Use Prin&ter Page", gets 101 + 7 = 108.
    const char* checks[] = {"View &Ruler",          "View Top/Bottom &Margins", "View Whole &Page",
                            "View &Special Characters", "Avoid &Widow lines",   "Avoid &Orphan lines",
                            "Update &Fields",       "Use Prin&ter Page"};
    // Each box is 12 units below the last, from 16 to 100. Only the first carries ctlGroup, so the
    // eight form one group.
    for (int16_t i = 0; i < 8; ++i)
        c.push_back({docOptDlgRuler + i, k::checkBox, checks[i], {12, int16_t(16 + 12 * i), 100, 10},
                     ctlAuto | stop | (i == 0 ? ctlGroup : 0u)});
    c.push_back({-1, k::staticText, "U&nits:", {6, 126, 28, 9}, 0});
    c.push_back({docOptDlgUnits, k::comboStatic, "", {36, 124, 64, 12}, stop | ctlGroup});
    c.push_back({-1, k::groupBox, "Colors", {124, 4, 174, 60}, 0});
    // A Custom button's id here is its combo's id plus 3, not plus 1 as in Editor Options.
    colorRow(c, "For&eground:", docOptDlgForeground, docOptDlgForegroundCustom, 130, 16);
    colorRow(c, "Back&ground:", docOptDlgBackground, docOptDlgBackgroundCustom, 130, 31);
    colorRow(c, "Fiel&ds:", docOptDlgFields, docOptDlgFieldsCustom, 130, 46);
    c.push_back({-1, k::staticText, "&Undo Levels:", {124, 74, 50, 9}, 0});
    c.push_back({docOptDlgUndo, k::editLine, "", {176, 72, 20, 12}, stop | ctlGroup});
    c.push_back({idOk, k::pushButton, "OK", {196, 124, 48, 14}, ctlDefault | stop | ctlGroup});
    c.push_back({idCancel, k::pushButton, "Cancel", {250, 124, 48, 14}, stop});
    return t;
}
}  // namespace

void registerShellDialogs() {
    // Looks up the id before adding, so a second call adds nothing and a layout registered earlier
    // under the same id wins over the one built here.
    for (const zDialogTemplate& t : {fontDialogTemplate(), editorOptions(), documentOptions()})
        if (!zDialogTemplates::find(t.id)) zDialogTemplates::add(t);
}
