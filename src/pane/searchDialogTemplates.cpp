// Layouts of the Find, Replace, replace confirmation, Go to Line and Go to Page dialogs.
#include "pane/searchDialogs.h"
#include "platform/dlg/zDialogTemplate.h"
#include "platform/messageBox.h"

namespace {
using k = zControlClass;
constexpr uint32_t stop = ctlTabStop;

// Shared by Find and Replace, with y as the top of the first check box. The frame begins 4 units
// higher and ends at y + 24, around radio buttons at y + 8.
void options(std::vector<zControlTemplate>& c, int16_t y) {
    c.push_back({idWholeWord, k::checkBox, "Match &Whole Word Only", {6, y, 100, 10}, ctlAuto | stop | ctlGroup});
    c.push_back({idMatchCase, k::checkBox, "Match &Case", {6, int16_t(y + 12), 100, 10}, ctlAuto | stop | ctlGroup});
    c.push_back({-1, k::groupBox, "Direction", {110, int16_t(y - 4), 70, 28}, 0});
    c.push_back({idUp, k::radioButton, "&Up", {116, int16_t(y + 8), 28, 10}, ctlAuto | stop | ctlGroup});
    // Down has neither a tab stop nor a group flag, so it belongs to the group that Up opens: Tab
    // reaches the pair once and the arrow keys move within it.
    c.push_back({idDown, k::radioButton, "&Down", {146, int16_t(y + 8), 32, 10}, ctlAuto});
}

zDialogTemplate find() {
    zDialogTemplate t{findDialogId, "Find", {0, 0, 240, 66}, "Helv", 8, dlgModalFrame | dlgSystemMenu, {}};
    auto& c = t.controls;
    c.push_back({-1, k::staticText, "Find What:", {6, 8, 40, 9}, 0});
    c.push_back({idFindText, k::editLine, "", {48, 6, 132, 12}, ctlAutoScroll | ctlBorder | stop | ctlGroup});
    options(c, 28);
    // The group flag also closes the radio buttons' group, so this button must follow them with
    // the flag set. The buttons start at 188, clear of the direction frame that ends at 180.
    c.push_back({idOk, k::pushButton, "OK", {188, 6, 46, 14}, ctlDefault | stop | ctlGroup});
    c.push_back({idCancel, k::pushButton, "Cancel", {188, 24, 46, 14}, stop});
    return t;
}

zDialogTemplate replace() {
    zDialogTemplate t{replaceDialogId, "Replace", {0, 0, 240, 96}, "Helv", 8, dlgModalFrame | dlgSystemMenu, {}};
    auto& c = t.controls;
    c.push_back({-1, k::staticText, "Replace What:", {6, 8, 50, 9}, 0});
    c.push_back({idReplaceWhat, k::editLine, "", {58, 6, 122, 12}, ctlAutoScroll | ctlBorder | stop | ctlGroup});
    c.push_back({-1, k::staticText, "Replace With:", {6, 24, 50, 9}, 0});
    c.push_back({idReplaceWith, k::editLine, "", {58, 22, 122, 12}, ctlAutoScroll | ctlBorder | stop | ctlGroup});
    c.push_back({idVerify, k::checkBox, "&Verify Before Replace", {6, 42, 100, 10}, ctlAuto | stop | ctlGroup});
    // Placed at 58, below the Verify box that ends at 52; the last check box then ends at 80
    // within the height of 96.
    options(c, 58);
    // Replace carries the plain OK id, while Replace All has an id of its own that cRepDlg
    // handles.
    c.push_back({idOk, k::pushButton, "&Replace", {188, 6, 46, 14}, ctlDefault | stop | ctlGroup});
    c.push_back({idReplaceAll, k::pushButton, "Replace &All", {188, 24, 46, 14}, stop});
    c.push_back({idCancel, k::pushButton, "Cancel", {188, 42, 46, 14}, stop});
    return t;
}

// Wide enough for its caption beside a title bar's icon and buttons, which cut it to
// "Replace t...urrence?" at the three buttons' width; the buttons stand in the middle.
zDialogTemplate confirmation() {
    zDialogTemplate t{replaceBoxId, "Replace this occurrence?", {0, 0, 190, 26}, "Helv", 8,
                      dlgModalFrame | dlgSystemMenu, {}};
    auto& c = t.controls;
    // Three buttons of 46 with two gaps of 5 take 148 of the 190 units, which leaves 21 on each
    // side: hence 21, 72 and 123.
    c.push_back({idBoxYes, k::pushButton, "&Yes", {21, 6, 46, 14}, ctlDefault | stop | ctlGroup});
    c.push_back({idBoxNo, k::pushButton, "&No", {72, 6, 46, 14}, stop});
    c.push_back({idCancel, k::pushButton, "&Stop", {123, 6, 46, 14}, stop});
    return t;
}

// One layout for both Go to dialogs, which differ in id, texts and the id of the edit field. The
// two buttons with their gap of 6 take 98 of 170 units, so they begin at 36.
zDialogTemplate number(int32_t id, const char* caption, const char* label, int32_t field) {
    zDialogTemplate t{id, caption, {0, 0, 170, 44}, "Helv", 8, dlgModalFrame | dlgSystemMenu, {}};
    auto& c = t.controls;
    c.push_back({-1, k::staticText, label, {6, 8, 70, 9}, 0});
    c.push_back({field, k::editLine, "", {78, 6, 86, 12}, ctlAutoScroll | ctlBorder | stop | ctlGroup});
    c.push_back({idOk, k::pushButton, "OK", {36, 24, 46, 14}, ctlDefault | stop | ctlGroup});
    c.push_back({idCancel, k::pushButton, "Cancel", {88, 24, 46, 14}, stop});
    return t;
}
}  // namespace

void registerSearchDialogs() {
    for (const zDialogTemplate& t :
         {find(), replace(), confirmation(), number(goToLineDialogId, "Go to Line", "Enter line number:", idNumber),
          number(goToPageDialogId, "Go to Page", "Enter page number:", idPageNumber)})
        if (!zDialogTemplates::find(t.id)) zDialogTemplates::add(t);
}
