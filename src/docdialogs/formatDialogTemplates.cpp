// Layouts of the Format dialogs and the Character Map.
#include "docdialogs/formatDialogTemplates.h"

#include <initializer_list>

#include "platform/dlg/zDialogTemplate.h"
#include "platform/messageBox.h"

namespace {
using k = zControlClass;
// Describes the dialogs as data: a builder fills a zDialogTemplate with caption, rectangle, font
// and controls, and registerFormatDialogs adds the templates whose ids are still free. Loops
// derive control ids by adding an index to the first id of a run, so the enum values in the header
// and the label arrays here must keep the same order. The order of the push_back calls matters
// too: by the Windows dialog convention it sets the tab order and the extent of groups. Both style
// dialogs start from styleList and append their own buttons.
constexpr uint32_t stop = ctlTabStop;
constexpr uint32_t frame = dlgModalFrame | dlgSystemMenu;
// A hidden button of no size that stands for "mixed": checked, it leaves no visible one set.
constexpr zDlgRect nowhere{0, 0, 0, 0};

// x and y place OK; dy is the distance between the two tops, not the gap. The callers pass 18,
// which leaves 4 units between buttons 14 high. The cast is needed because y + dy is an int, which
// braces refuse to narrow.
void okCancel(std::vector<zControlTemplate>& c, int16_t x, int16_t y, int16_t dy) {
    c.push_back({idOk, k::pushButton, "OK", {x, y, 48, 14}, ctlDefault | stop | ctlGroup});
    c.push_back({idCancel, k::pushButton, "Cancel", {x, int16_t(y + dy), 48, 14}, stop});
}

zDialogTemplate characterFormat() {
    zDialogTemplate t{formatCharDialogId, "Character Format", {0, 0, 250, 178}, "Helv", 8, frame, {}};
    auto& c = t.controls;
    // Captions and boxes share the id -1, so none of them can be told apart by id. The sample
    // below is static text too, but has an id of its own so that it can be reached.
    c.push_back({-1, k::staticText, "&Font:", {6, 6, 120, 9}, 0});
    c.push_back({charDlgFont, k::comboFull, "", {6, 16, 120, 12}, stop | ctlGroup});
    c.push_back({-1, k::staticText, "Point &Size:", {132, 6, 50, 9}, 0});
    c.push_back({charDlgSize, k::comboFull, "", {132, 16, 50, 12}, stop | ctlGroup});
    c.push_back({-1, k::groupBox, "&Attributes", {6, 34, 64, 52}, 0});
    c.push_back({charDlgBold, k::checkBox, "&Bold", {12, 46, 54, 10}, ctlThreeState | stop | ctlGroup});
    c.push_back({charDlgItalic, k::checkBox, "&Italic", {12, 58, 54, 10}, ctlThreeState | stop});
    c.push_back({charDlgUnderline, k::checkBox, "&Underline", {12, 70, 54, 10}, ctlThreeState | stop});
    c.push_back({-1, k::groupBox, "&Vertical position", {76, 34, 106, 52}, 0});
    // The group must open on this hidden button, not on Normal. Checking it then clears the three
    // visible ones, and checking one of those clears it.
    c.push_back({vposMixedId, k::radioButton, "", nowhere, ctlHidden | ctlAuto | ctlGroup});
    c.push_back({vposNormalId, k::radioButton, "&Normal", {82, 46, 52, 10}, ctlAuto | stop});
    c.push_back({vposSubscriptId, k::radioButton, "Subsc&ript", {82, 58, 52, 10}, ctlAuto});
    c.push_back({vposSuperscriptId, k::radioButton, "Su&perscript", {82, 70, 52, 10}, ctlAuto});
    c.push_back({-1, k::staticText, "By:", {140, 44, 20, 9}, 0});
    // The ctlGroup here also ends the radio group begun at the hidden button. The two offsets
    // stand level with their choices: 57 beside Subscript at 58, 70 beside Superscript at 70.
    c.push_back({charDlgSubOffset, k::editLine, "", {140, 57, 16, 12}, stop | ctlGroup});
    c.push_back({-1, k::staticText, "pt", {160, 59, 14, 9}, 0});
    c.push_back({charDlgSuperOffset, k::editLine, "", {140, 70, 16, 12}, stop | ctlGroup});
    c.push_back({-1, k::staticText, "pt", {160, 72, 14, 9}, 0});
    c.push_back({-1, k::groupBox, "&Color", {6, 90, 176, 30}, 0});
    c.push_back({charDlgColor, k::comboStatic, "", {12, 102, 110, 12}, stop | ctlGroup});
    c.push_back({charDlgCustom, k::pushButton, "Custom...", {128, 101, 48, 14}, stop});
    c.push_back({-1, k::staticText, "Sample:", {6, 124, 60, 9}, 0});
    c.push_back({charDlgSample, k::staticText, "", {6, 134, 176, 38}, 0});
    okCancel(c, 194, 6, 18);
    return t;
}

zDialogTemplate paragraphFormat() {
    zDialogTemplate t{formatParaDialogId, "Paragraph Format", {0, 0, 300, 196}, "Helv", 8, frame, {}};
    auto& c = t.controls;
    c.push_back({-1, k::groupBox, "&Alignment", {6, 4, 70, 62}, 0});
    c.push_back({paraDlgMixedAlign, k::radioButton, "", nowhere, ctlHidden | ctlAuto | ctlGroup});
    const char* aligns[] = {"Left", "Center", "Right", "Justified"};
    // Only Left is a tab stop, and none opens a group, since the hidden button before them did.
    // For i = 3 the id is 104, Justified, at y 52, and it ends at 62 inside a box that ends at 66.
    for (int16_t i = 0; i < 4; ++i)
        c.push_back({paraDlgLeft + i, k::radioButton, aligns[i], {12, int16_t(16 + 12 * i), 58, 10},
                     ctlAuto | (i == 0 ? stop : 0u)});
    c.push_back({-1, k::groupBox, "&Indentation", {82, 4, 110, 62}, 0});
    const char* indents[] = {"From Left:", "From Right:", "First Line:"};
    // Labels sit 2 units lower than their edit lines, to centre 9 units of text on a field 12
    // high. For i = 2 this gives First Line, id 107, with the label at y 47 and the field at 45.
    for (int16_t i = 0; i < 3; ++i) {
        c.push_back({-1, k::staticText, indents[i], {88, int16_t(17 + 15 * i), 50, 9}, 0});
        c.push_back({paraDlgFromLeft + i, k::editLine, "", {140, int16_t(15 + 15 * i), 44, 12}, stop | ctlGroup});
    }
    c.push_back({-1, k::groupBox, "&Tabs", {6, 70, 186, 86}, 0});
    // This combo gets 68 units of height where those of Character Format get 12, which leaves room
    // for a list under its edit line.
    c.push_back({paraDlgTabs, k::comboSimple, "", {12, 82, 60, 68}, stop | ctlGroup});
    c.push_back({-1, k::groupBox, "Alignment", {78, 80, 54, 46}, 0});
    const char* kinds[] = {"Left", "Center", "Right"};
    // No hidden button precedes these three, so the first one opens the group itself. Without that
    // flag they would fall into the group of the tab list.
    for (int16_t i = 0; i < 3; ++i)
        c.push_back({paraDlgTabLeft + i, k::radioButton, kinds[i], {84, int16_t(91 + 11 * i), 44, 10},
                     ctlAuto | (i == 0 ? stop | ctlGroup : 0u)});
    c.push_back({paraDlgSet, k::pushButton, "Set", {138, 82, 48, 14}, stop | ctlGroup});
    c.push_back({paraDlgClear, k::pushButton, "Clear", {138, 100, 48, 14}, stop});
    c.push_back({paraDlgClearAll, k::pushButton, "Clear All", {138, 118, 48, 14}, stop});
    c.push_back({-1, k::groupBox, "&Spacing", {6, 160, 210, 30}, 0});
    const char* spacing[] = {"Before:", "After:", "Line Spacing:"};
    // The three arrays run in parallel with the spacing labels. Each width is the field's x less
    // the label's x, so a field starts where its label ends: 12 + 28 = 40, 62 + 24 = 86, 112 + 50
    // = 162.
    const int16_t labelX[] = {12, 62, 112}, labelW[] = {28, 24, 50}, editX[] = {40, 86, 162};
    for (int16_t i = 0; i < 3; ++i) {
        c.push_back({-1, k::staticText, spacing[i], {labelX[i], 174, labelW[i], 9}, 0});
        c.push_back({paraDlgBefore + i, k::editLine, "", {editX[i], 172, 18, 12}, stop | ctlGroup});
    }
    c.push_back({-1, k::staticText, "points", {184, 174, 28, 9}, 0});
    c.push_back({-1, k::groupBox, "&Pagination", {198, 70, 96, 46}, 0});
    c.push_back({paraDlgKeepNext, k::checkBox, "Keep With Next", {204, 84, 86, 10}, ctlThreeState | stop | ctlGroup});
    c.push_back({paraDlgKeepTogether, k::checkBox, "Keep Together", {204, 98, 86, 10}, ctlThreeState | stop});
    okCancel(c, 246, 6, 18);
    return t;
}

zDialogTemplate pageFormat() {
    zDialogTemplate t{formatPageDialogId, "Page Format", {0, 0, 292, 184}, "Helv", 8, frame, {}};
    auto& c = t.controls;
    // Adds a label and its field as a pair, label first, so that the label's mnemonic leads to the
    // field after it. The field starts 2 units after the label: x 12 with the default width of 40
    // puts it at 54, and a width of 48 puts it at 62.
    auto edit = [&c](int32_t id, const char* label, int16_t x, int16_t y, int16_t labelWidth = 40) {
        c.push_back({-1, k::staticText, label, {x, int16_t(y + 2), labelWidth, 9}, 0});
        c.push_back({id, k::editLine, "", {int16_t(x + labelWidth + 2), y, 32, 12}, stop | ctlGroup});
    };
    c.push_back({-1, k::groupBox, "Page Size", {6, 4, 86, 68}, 0});
    edit(pageDlgWidth, "&Width:", 12, 16);
    edit(pageDlgHeight, "&Height:", 12, 32);
    c.push_back({pageDlgPrinterPage, k::checkBox, "&Printer Page Size", {12, 52, 76, 10}, ctlAuto | stop | ctlGroup});
    c.push_back({-1, k::groupBox, "Margins", {98, 4, 86, 68}, 0});
    edit(pageDlgTop, "&Top", 104, 14);
    edit(pageDlgBottom, "&Bottom", 104, 28);
    edit(pageDlgLeft, "&Left", 104, 42);
    edit(pageDlgRight, "&Right", 104, 56);
    c.push_back({-1, k::groupBox, "Header", {6, 76, 136, 50}, 0});
    c.push_back({pageDlgHeaderOddEven, k::checkBox, "Different &Odd and Even", {12, 88, 120, 10}, ctlAuto | stop | ctlGroup});
    c.push_back({pageDlgHeaderFirst, k::checkBox, "Different &First Page", {12, 100, 120, 10}, ctlAuto | stop});
    edit(pageDlgSpaceAbove, "Space above:", 12, 111, 48);
    c.push_back({-1, k::groupBox, "Footer", {148, 76, 136, 50}, 0});
    c.push_back({pageDlgFooterOddEven, k::checkBox, "Different Odd and &Even", {154, 88, 120, 10}, ctlAuto | stop | ctlGroup});
    c.push_back({pageDlgFooterFirst, k::checkBox, "Different F&irst Page", {154, 100, 120, 10}, ctlAuto | stop});
    edit(pageDlgSpaceBelow, "Space below:", 154, 111, 48);
    c.push_back({-1, k::groupBox, "Pagination", {6, 130, 278, 36}, 0});
    c.push_back({pageDlgAvoidWidows, k::checkBox, "Avoid Wi&dow lines (last paragraph's line at top of page)", {12, 142, 266, 10},
                 ctlAuto | stop | ctlGroup});
    c.push_back({pageDlgAvoidOrphans, k::checkBox, "Avoid Orpha&n lines (first paragraph's line at bottom of page)",
                 {12, 153, 266, 10}, ctlAuto | stop});
    okCancel(c, 236, 6, 18);
    return t;
}

// The style list of both style dialogs, with OK and Cancel beside it.
zDialogTemplate styleList(int32_t id, const char* caption, int16_t height) {
    // Only the height varies: the list ends at y 94, so 100 is enough for Style, while Define
    // Styles needs 122 for the row of buttons at 100.
    zDialogTemplate t{id, caption, {0, 0, 160, height}, "Helv", 8, frame, {}};
    t.controls.push_back({-1, k::staticText, "&Select Style:", {6, 6, 80, 9}, 0});
    t.controls.push_back({styleDlgList, k::listBox, "", {6, 16, 80, 78}, ctlBorder | stop | ctlGroup});
    return t;
}

zDialogTemplate styleChoice() {
    zDialogTemplate t = styleList(formatStyleDialogId, "Style", 100);
    okCancel(t.controls, 100, 16, 18);
    return t;
}

zDialogTemplate defineStyles() {
    zDialogTemplate t = styleList(defineStylesDialogId, "Define Styles", 122);
    auto& c = t.controls;
    c.push_back({defineStylesDlgLoad, k::pushButton, "Load...", {6, 100, 38, 14}, stop | ctlGroup});
    c.push_back({defineStylesDlgSave, k::pushButton, "Save...", {48, 100, 38, 14}, stop});
    c.push_back({-1, k::groupBox, "Define", {94, 56, 60, 46}, 0});
    c.push_back({defineStylesDlgParagraph, k::pushButton, "&Pargraph...", {100, 68, 48, 14}, stop | ctlGroup});
    c.push_back({defineStylesDlgCharacter, k::pushButton, "&Character...", {100, 84, 48, 14}, stop});
    // OK and Cancel come last in the list although they are drawn above the Define box. They end
    // at y 48 and the box starts at 56.
    okCancel(c, 100, 16, 18);
    return t;
}

zDialogTemplate characterMap() {
    // No controls: the grid pane fills the client area.
    return zDialogTemplate{charMapDialogId, "Character Map", {0, 0, 340, 120}, "MS Sans Serif", 8,
                           dlgSystemMenu, {}};
}
}  // namespace

// All six templates are built before the first id is looked up, on every call. A repeated call
// adds nothing.
void registerFormatDialogs() {
    for (const zDialogTemplate& t :
         {characterFormat(), paragraphFormat(), pageFormat(), styleChoice(), defineStyles(), characterMap()})
        if (!zDialogTemplates::find(t.id)) zDialogTemplates::add(t);
}
