// Layouts of the Table, Column Format and Variable dialogs.
#include "viewers/viewerDialogs.h"

#include "platform/dlg/zDialogTemplate.h"
#include "platform/messageBox.h"
#include "viewers/cTableEditDlg.h"
#include "viewers/cTextEditDlg.h"

namespace {
using k = zControlClass;
// Carried by the controls that take input; labels and the group box pass 0 instead and are skipped
// by the Tab key.
constexpr uint32_t stop = ctlTabStop;

// Builds the template from scratch on each call. The controls are listed in the order the Tab key
// follows. Each label stands directly before its field, which is how Windows dialogs link a
// label's access key to the field, so a new control must not come between the two.
zDialogTemplate variableDialog() {
    zDialogTemplate t{variableDialogId, "Variable", {8, 30, 260, 70}, "Helv", 8, dlgModalFrame | dlgSystemMenu, {}};
    auto& c = t.controls;
    // Labels share the id -1, so code cannot address a single one by its id. A label that has to
    // change at run time would need an id of its own.
    c.push_back({-1, k::staticText, "&Name:", {8, 12, 24, 8}, 0});
    c.push_back({variableDlgName, k::editLine, "", {32, 10, 70, 12}, stop | ctlGroup | ctlAutoScroll | ctlBorder});
    c.push_back({-1, k::staticText, "&Format:", {112, 12, 24, 8}, 0});
    // The height of 50 includes the list that drops down. Closed, the box is about as tall as an
    // edit line, which is why it may reach over the precision row that starts at 30.
    c.push_back({variableDlgFormat, k::comboStatic, "", {138, 10, 54, 50}, stop | ctlGroup});
    c.push_back({-1, k::staticText, "&Width (char.):", {8, 32, 46, 8}, 0});
    c.push_back({variableDlgWidth, k::editLine, "", {56, 30, 46, 12}, stop | ctlGroup | ctlBorder});
    c.push_back({-1, k::staticText, "&Precision:", {112, 32, 34, 8}, 0});
    c.push_back({variableDlgPrecision, k::editLine, "", {146, 30, 46, 12}, stop | ctlGroup | ctlBorder});
    c.push_back({idOk, k::pushButton, "OK", {200, 10, 50, 14}, ctlDefault | stop | ctlGroup});
    c.push_back({idCancel, k::pushButton, "Cancel", {200, 30, 50, 14}, stop});
    // The access key is z because F already belongs to the format label.
    c.push_back({variableDlgFreeze, k::checkBox, "Free&ze Data", {200, 53, 56, 12}, ctlAuto | stop | ctlGroup});
    return t;
}

// The table and its column of buttons fill the upper part. Below come rows for the row range, at
// 128, and the border and background, at 148, with the grid box and the freeze box at the bottom.
// The positions are fixed numbers, so moving one row means shifting those below it by hand.
zDialogTemplate tableDialog() {
    zDialogTemplate t{tableDialogId, "Table", {8, 20, 300, 196}, "Helv", 8, dlgModalFrame | dlgSystemMenu, {}};
    auto& c = t.controls;
    c.push_back({tableDlgTable, k::table, "", {6, 6, 228, 114}, stop | ctlBorder | ctlGroup});
    // The group flag stands on the first of these four buttons only, so they form one group that
    // ends where the next control with the flag begins. They are 14 high and 18 apart, which
    // leaves gaps of 4.
    c.push_back({tableDlgInsert, k::pushButton, "&Insert", {242, 50, 52, 14}, stop | ctlGroup});
    c.push_back({tableDlgDelete, k::pushButton, "&Delete", {242, 68, 52, 14}, stop});
    c.push_back({tableDlgFormat, k::pushButton, " &Format...", {242, 86, 52, 14}, stop});
    c.push_back({tableDlgFont, k::pushButton, " Fo&nt...", {242, 104, 52, 14}, stop});
    c.push_back({-1, k::staticText, "&First row:", {6, 130, 40, 8}, 0});
    c.push_back({tableDlgFirstRow, k::editLine, "", {48, 128, 30, 12}, stop | ctlGroup | ctlBorder});
    c.push_back({-1, k::staticText, "Number of &rows:", {90, 130, 58, 8}, 0});
    c.push_back({tableDlgRows, k::editLine, "", {150, 128, 30, 12}, stop | ctlGroup | ctlBorder});
    c.push_back({tableDlgCalculate, k::pushButton, " &Calculate", {186, 127, 48, 14}, stop | ctlGroup});
    c.push_back({-1, k::staticText, "B&order:", {6, 150, 30, 8}, 0});
    c.push_back({tableDlgBorder, k::comboStatic, "", {38, 148, 50, 60}, stop | ctlGroup});
    c.push_back({tableDlgShadow, k::checkBox, "&Shadow", {96, 148, 44, 12}, ctlAuto | stop | ctlGroup});
    c.push_back({-1, k::staticText, "&Background:", {148, 150, 44, 8}, 0});
    c.push_back({tableDlgBackground, k::comboStatic, "", {194, 148, 60, 80}, stop | ctlGroup});
    c.push_back({tableDlgCustom, k::pushButton, " Custom...", {256, 147, 38, 14}, stop | ctlGroup});
    // The box is just a frame, and the two check boxes are placed in dialog coordinates, not
    // relative to it. It spans 6 to 136 across and 166 to 190 down, and the second check box ends
    // at 128 and 186, so it still fits.
    c.push_back({-1, k::groupBox, "Grid:", {6, 166, 130, 24}, 0});
    c.push_back({tableDlgHorizontal, k::checkBox, "&Horizontal", {12, 176, 56, 10}, ctlAuto | stop | ctlGroup});
    c.push_back({tableDlgVertical, k::checkBox, "&Vertical", {72, 176, 56, 10}, ctlAuto | stop});
    // OK and Cancel are drawn at the top right but listed late, so the Tab key reaches them after
    // the settings. OK carries the default flag and so answers the Enter key.
    c.push_back({idOk, k::pushButton, "OK", {242, 6, 52, 14}, ctlDefault | stop | ctlGroup});
    c.push_back({idCancel, k::pushButton, "Cancel", {242, 24, 52, 14}, stop});
    c.push_back({tableDlgFreeze, k::checkBox, "Free&ze Data", {194, 176, 60, 10}, ctlAuto | stop | ctlGroup});
    return t;
}

// A small dialog of two fields, with the buttons to their right in line with the two rows. The
// buttons end at 170 of 176 units, so a longer caption would need a wider dialog.
zDialogTemplate columnFormatDialog() {
    zDialogTemplate t{columnFormatDialogId, "Column Format", {8, 30, 176, 52}, "Helv", 8,
                      dlgModalFrame | dlgSystemMenu, {}};
    auto& c = t.controls;
    c.push_back({-1, k::staticText, "&Format:", {8, 10, 40, 8}, 0});
    c.push_back({columnDlgFormat, k::comboStatic, "", {50, 8, 60, 50}, stop | ctlGroup});
    c.push_back({-1, k::staticText, "&Precision:", {8, 30, 40, 8}, 0});
    c.push_back({columnDlgPrecision, k::editLine, "", {50, 28, 30, 12}, stop | ctlGroup | ctlBorder});
    c.push_back({idOk, k::pushButton, "OK", {120, 8, 50, 14}, ctlDefault | stop | ctlGroup});
    c.push_back({idCancel, k::pushButton, "Cancel", {120, 28, 50, 14}, stop});
    return t;
}
}  // namespace

// A template is added only if its id is not registered yet. Calling this again therefore adds no
// duplicates, and a template registered earlier under the same id stays in force.
void registerViewerDialogs() {
    for (const zDialogTemplate& t : {variableDialog(), tableDialog(), columnFormatDialog()})
        if (!zDialogTemplates::find(t.id)) zDialogTemplates::add(t);
}
