// The layouts of the graph dialogs, in dialog units.
#include "graph/graphDialogTemplates.h"

#include "platform/dlg/zDialogTemplate.h"
#include "platform/messageBox.h"

namespace {
using k = zControlClass;
// A control with the group flag starts a group that lasts until the next control with that flag.
// Automatic radio buttons clear each other only within their group, so the flags in these layouts
// decide which buttons belong together.
constexpr uint32_t stop = ctlTabStop, group = ctlGroup, border = ctlBorder;
constexpr uint32_t autoBox = ctlAuto | ctlTabStop;

// OK, Cancel and their two All buttons in a column at x.
void addEndButtons(zDialogTemplate& t, int16_t x, int16_t okWidth) {
    // The layouts that call this do so before adding their own controls. Tab order follows the
    // order in the list, so these four buttons come first in it. With x 222 and okWidth 32 the All
    // buttons start at 254 and end at 272.
    auto& c = t.controls;
    c.push_back({idOk, k::pushButton, "OK", {x, 10, okWidth, 14}, ctlDefault | stop | group});
    // The sum is an int, and brace initialisation refuses to narrow it, hence the casts here and
    // in the layouts below.
    c.push_back({allOkId, k::pushButton, "All", {int16_t(x + okWidth), 10, 18, 14}, stop});
    c.push_back({idCancel, k::pushButton, "Cancel", {x, 29, okWidth, 14}, stop});
    c.push_back({allCancelId, k::pushButton, "All", {int16_t(x + okWidth), 29, 18, 14}, stop});
}

// The main graph dialog. It has single OK and Cancel buttons without All partners, and they stand
// near the end of the tab order, after the fields.
zDialogTemplate graphTemplate() {
    zDialogTemplate t{graphDialogId, "Graph", {0, 0, 330, 182}, "Helv", 8, dlgModalFrame | dlgSystemMenu, {}};
    auto& c = t.controls;
    c.push_back({graphDlgTable, k::table, "", {10, 10, 254, 70}, stop | border | ctlWantKeys});
    const char* buttons[10] = {"&Insert", "&Delete", " T&race...", " &Scales...", " &Titles...",
                               " &Axes...", " Ti&cks...", " La&bels...", " &Grid...", " &Legend..."};
    // Two rows of five: button 7 goes to column 2 of the lower row, at x 11 + 2 * 54 = 119, y 99.
    // The ids must run on from graphDlgInsert in the order of the captions.
    for (int i = 0; i < 10; ++i)
        c.push_back({graphDlgInsert + i, k::pushButton, buttons[i], {int16_t(11 + (i % 5) * 54), int16_t(i < 5 ? 81 : 99), 36, 14}, stop});
    // Texts that are not addressed later carry the id -1. A text's mnemonic moves the focus to the
    // next control that can take it, so each label must come directly before its field.
    c.push_back({-1, k::staticText, "&Width:", {10, 130, 22, 8}, 0});
    c.push_back({graphDlgWidth, k::editLine, "", {34, 128, 40, 12}, stop | border | group});
    c.push_back({graphDlgFit, k::checkBox, "Fit to &paragraph", {10, 141, 64, 12}, autoBox});
    c.push_back({-1, k::staticText, "&Height:", {10, 160, 25, 8}, 0});
    c.push_back({graphDlgHeight, k::editLine, "", {34, 158, 40, 12}, stop | border | group});
    // A group box is only a frame and a caption. The controls within it are placed relative to the
    // dialog, not to the box, so moving the box means moving each of them as well.
    c.push_back({-1, k::groupBox, "Style", {92, 123, 170, 48}, 0});
    c.push_back({-1, k::staticText, "Border:", {106, 137, 40, 8}, 0});
    c.push_back({graphDlgBorder, k::comboStatic, "", {150, 134, 60, 60}, stop | group});
    c.push_back({graphDlgShadow, k::checkBox, "Shad&ow", {214, 135, 42, 12}, autoBox});
    c.push_back({-1, k::staticText, "&Background:", {106, 154, 44, 8}, 0});
    c.push_back({graphDlgBackground, k::comboStatic, "", {150, 152, 60, 84}, stop | group});
    c.push_back({graphDlgCustom, k::pushButton, " Custom...", {214, 152, 36, 12}, stop});
    c.push_back({idOk, k::pushButton, "OK", {272, 10, 50, 14}, ctlDefault | stop | group});
    c.push_back({idCancel, k::pushButton, "Cancel", {272, 30, 50, 14}, stop});
    c.push_back({graphDlgFreeze, k::checkBox, "Free&ze Data", {272, 53, 56, 12}, autoBox});
    return t;
}

// Line and Symbol are twin boxes: the right one repeats the rows of the left one, 104 units
// further on. A row moved in one has to be moved in the other to stay level.
zDialogTemplate traceTemplate() {
    zDialogTemplate t{graphTraceDialogId, "Trace Attributes", {0, 0, 282, 130}, "Helv", 8,
                      dlgModalFrame | dlgSystemMenu, {}};
    addEndButtons(t, 222, 32);
    auto& c = t.controls;
    c.push_back({-1, k::staticText, "&Type:", {10, 12, 20, 8}, 0});
    c.push_back({traceDlgType, k::comboStatic, "", {33, 10, 72, 55}, stop | group});
    // The two group boxes here and the size label have ids of their own, unlike the plain
    // captions, so they can be reached by id.
    c.push_back({traceDlgLineGroup, k::groupBox, "Line", {10, 30, 95, 90}, 0});
    c.push_back({traceDlgLineShow, k::checkBox, "&Show", {67, 37, 33, 12}, autoBox | group});
    c.push_back({-1, k::staticText, "St&yle:", {15, 54, 19, 8}, 0});
    c.push_back({traceDlgLineStyle, k::comboStatic, "", {37, 52, 61, 60}, stop | group});
    c.push_back({-1, k::staticText, "&Width (mm):", {15, 72, 39, 8}, 0});
    c.push_back({traceDlgLineWidth, k::comboFull, "", {54, 70, 44, 55}, stop | group});
    c.push_back({-1, k::staticText, "&Color:", {15, 90, 19, 8}, 0});
    c.push_back({traceDlgLineColor, k::comboStatic, "", {37, 88, 61, 84}, stop | group});
    c.push_back({traceDlgLineCustom, k::pushButton, " Custom Color...", {37, 101, 61, 13}, stop});
    c.push_back({traceDlgSymbolGroup, k::groupBox, "Symbol", {114, 30, 95, 90}, 0});
    c.push_back({traceDlgSymbolShow, k::checkBox, "S&how", {171, 37, 33, 12}, autoBox | group});
    c.push_back({-1, k::staticText, "Sty&le:", {119, 54, 20, 8}, 0});
    c.push_back({traceDlgSymbolStyle, k::comboStatic, "", {141, 52, 61, 84}, stop | group});
    // This row departs from the 104-unit shift: its combo starts at 156, not 158, and is 2 units
    // wider, so both boxes still have their right edges in line.
    c.push_back({traceDlgSizeLabel, k::staticText, "Si&ze (mm):", {119, 72, 35, 8}, 0});
    c.push_back({traceDlgSymbolSize, k::comboFull, "", {156, 70, 46, 55}, stop | group});
    c.push_back({-1, k::staticText, "C&olor:", {119, 90, 20, 8}, 0});
    c.push_back({traceDlgSymbolColor, k::comboStatic, "", {141, 88, 61, 84}, stop | group});
    c.push_back({traceDlgSymbolCustom, k::pushButton, " Custom Color...", {141, 101, 61, 13}, stop});
    return t;
}

zDialogTemplate scalesTemplate() {
    zDialogTemplate t{graphScalesDialogId, "Scales", {0, 0, 308, 122}, "Helv", 8, dlgModalFrame | dlgSystemMenu, {}};
    addEndButtons(t, 248, 32);
    auto& c = t.controls;
    // Mnemonics are unique across both scales, which is why the X captions underline other letters
    // than the Y ones. The last caption, Auto, has none.
    const char* texts[2][8] = {{"Y-Scale", "&Automatic", "&From:", "&To:", "&By:", "&Sub-Divisions:", "&Logarithmic", "Auto"},
                               {"X-Scale", "A&utomatic", "F&rom:", "T&o:", "B&y:", "Sub-&Divisions:", "Lo&garithmic", "Auto"}};
    for (int s = 0; s < 2; ++s) {
        // The Y box starts at y 6 and the X box at 62. Each X control has the id of its Y twin
        // plus graphDlgRowStep, so the ids of the two scales must keep that distance.
        const int16_t y = int16_t(6 + 56 * s), row = int16_t(graphDlgRowStep * s);
        const char* const* x = texts[s];
        c.push_back({-1, k::groupBox, x[0], {10, y, 226, 50}, 0});
        c.push_back({scalesDlgYAuto + row, k::checkBox, x[1], {16, int16_t(y + 14), 45, 12}, autoBox | group});
        c.push_back({-1, k::staticText, x[2], {78, int16_t(y + 16), 20, 8}, 0});
        c.push_back({scalesDlgYFrom + row, k::editLine, "", {98, int16_t(y + 14), 50, 12}, stop | border | group});
        c.push_back({-1, k::staticText, x[3], {166, int16_t(y + 16), 13, 8}, 0});
        c.push_back({scalesDlgYTo + row, k::editLine, "", {179, int16_t(y + 14), 50, 12}, stop | border | group});
        // Captions are picked by index, not in sequence: the controls are added row by row as they
        // appear on the screen, so that the tab key follows the eye.
        c.push_back({scalesDlgYLog + row, k::checkBox, x[6], {16, int16_t(y + 30), 51, 12}, autoBox | group});
        c.push_back({-1, k::staticText, x[4], {86, int16_t(y + 32), 13, 8}, 0});
        c.push_back({scalesDlgYBy + row, k::editLine, "", {98, int16_t(y + 30), 26, 12}, stop | border | group});
        c.push_back({scalesDlgYAutoBy + row, k::checkBox, x[7], {126, int16_t(y + 30), 30, 12}, autoBox | group});
        c.push_back({-1, k::staticText, x[5], {168, int16_t(y + 32), 48, 8}, 0});
        c.push_back({scalesDlgYSubDivisions + row, k::editLine, "", {216, int16_t(y + 30), 13, 12}, stop | border | group});
    }
    return t;
}

zDialogTemplate titlesTemplate() {
    zDialogTemplate t{graphTitlesDialogId, "Titles", {0, 0, 300, 100}, "Helv", 8, dlgModalFrame | dlgSystemMenu, {}};
    addEndButtons(t, 244, 32);
    auto& c = t.controls;
    const char* names[4] = {"&Left:", "&Bottom:", "&Right:", "&Top:"};
    // The rows start at y 10, 28, 46 and 64. Check box and text ids both advance by 2 per side, so
    // for Top, the fourth, 6 is added to the ids of Left.
    for (int i = 0; i < 4; ++i) {
        const int16_t y = int16_t(10 + 18 * i);
        c.push_back({titlesDlgLeftShow + 2 * i, k::checkBox, names[i], {10, y, 40, 12}, autoBox | group});
        c.push_back({titlesDlgLeft + 2 * i, k::editLine, "", {52, y, 140, 12}, stop | border | ctlAutoScroll});
        // Only the left and right titles get this box, and its id is named outright because it
        // doesn't follow the step of 2.
        if (i == 0 || i == 2) c.push_back({i == 0 ? titlesDlgLeftUpright : titlesDlgRightUpright, k::checkBox, "&Upright", {196, y, 40, 12}, autoBox});
    }
    c.push_back({titlesDlgFont, k::pushButton, "&Font...", {244, 76, 50, 14}, stop | group});
    return t;
}

// Sides are numbered left, bottom, right, top in each layout with a row per side. Even numbers are
// therefore the y axes and odd ones the x axes, and the row's ids depend on that order.
const char* const sideNames[4] = {"&Left", "&Bottom", "&Right", "&Top"};

zDialogTemplate axesTemplate() {
    zDialogTemplate t{graphAxesDialogId, "Axes", {0, 0, 300, 150}, "Helv", 8, dlgModalFrame | dlgSystemMenu, {}};
    addEndButtons(t, 244, 32);
    auto& c = t.controls;
    const char* names[4] = {"&Left:", "&Bottom:", "&Right:", "&Top:"};
    // A vertical axis is placed by an x value and a horizontal one by a y value, so the left axis
    // offers minimum X and the bottom axis minimum Y.
    const char* firsts[4] = {"At Minimum X", "At Minimum Y", "At Maximum X", "At Maximum Y"};
    const char* seconds[4] = {"At X:", "At Y:", "At X:", "At Y:"};
    for (int i = 0; i < 4; ++i) {
        const int16_t y = int16_t(8 + 24 * i), row = int16_t(graphDlgRowStep * i);
        c.push_back({axesDlgLeftShow + row, k::checkBox, names[i], {10, y, 40, 12}, autoBox | group});
        // The group flag here and the one on the value field enclose the two radio buttons, so a
        // choice for one axis doesn't clear that of the next.
        c.push_back({axesDlgLeftAtMin + row, k::radioButton, firsts[i], {52, y, 60, 12}, ctlAuto | stop | group});
        c.push_back({axesDlgLeftAtValue + row, k::radioButton, seconds[i], {114, y, 30, 12}, ctlAuto});
        c.push_back({axesDlgLeftValue + row, k::editLine, "", {146, y, 60, 12}, stop | border | group});
    }
    c.push_back({-1, k::staticText, "Line &Width (mm):", {10, 112, 60, 8}, 0});
    c.push_back({axesDlgLineWidth, k::comboFull, "", {72, 110, 44, 60}, stop | group});
    c.push_back({-1, k::staticText, "Line &Color:", {124, 112, 40, 8}, 0});
    c.push_back({axesDlgLineColor, k::comboStatic, "", {166, 110, 61, 84}, stop | group});
    c.push_back({axesDlgLineCustom, k::pushButton, " Custom...", {166, 126, 61, 13}, stop});
    return t;
}

zDialogTemplate ticksTemplate() {
    zDialogTemplate t{graphTicksDialogId, "Ticks", {0, 0, 300, 170}, "Helv", 8, dlgModalFrame | dlgSystemMenu, {}};
    addEndButtons(t, 244, 32);
    auto& c = t.controls;
    for (int i = 0; i < 4; ++i) {
        // Boxes of 26 units at a pitch of 28 start at y 6, 34, 62 and 90. The last ends at 116,
        // just above the size fields at 122.
        const int16_t y = int16_t(6 + 28 * i), row = int16_t(graphDlgRowStep * i);
        c.push_back({-1, k::groupBox, sideNames[i], {6, y, 230, 26}, 0});
        for (int m = 0; m < 2; ++m) {
            // Major controls start at x 10 and minor ones at 122. The check box takes the id
            // itself and In, Out and Cross the next three, so four consecutive ids belong to each
            // kind on each side.
            const int16_t x = int16_t(10 + 112 * m), id = int16_t((m ? ticksDlgLeftMinor : ticksDlgLeftMajor) + row);
            // Its group flag also ends the radio group before it; otherwise the major and minor
            // buttons of a side would exclude each other.
            c.push_back({id, k::checkBox, m ? "Mi&nor:" : "&Major:", {x, int16_t(y + 10), 34, 12}, autoBox | group});
            c.push_back({id + 1, k::radioButton, "&In", {int16_t(x + 36), int16_t(y + 10), 20, 12}, ctlAuto | stop | group});
            c.push_back({id + 2, k::radioButton, "&Out", {int16_t(x + 56), int16_t(y + 10), 24, 12}, ctlAuto});
            c.push_back({id + 3, k::radioButton, "&Cross", {int16_t(x + 80), int16_t(y + 10), 28, 12}, ctlAuto});
        }
    }
    const char* labels[4] = {"Major Tick &Size (mm):", "Major Tick &Width (mm):", "Minor Tick Si&ze (mm):",
                             "Minor Tick Wi&dth (mm):"};
    for (int i = 0; i < 4; ++i) {
        // Fills column by column: i = 2, the minor size, goes to x 6 + 118 = 124, y 122, and i = 3
        // below it to y 140. The combo ids follow the same order from ticksDlgMajorSize.
        const int16_t x = int16_t(6 + 118 * (i / 2)), y = int16_t(122 + 18 * (i % 2));
        c.push_back({-1, k::staticText, labels[i], {x, int16_t(y + 2), 76, 8}, 0});
        c.push_back({ticksDlgMajorSize + i, k::comboFull, "", {int16_t(x + 78), y, 34, 60}, stop | group});
    }
    return t;
}

zDialogTemplate labelsTemplate() {
    zDialogTemplate t{graphLabelsDialogId, "Tick Labels", {0, 0, 330, 180}, "Helv", 8, dlgModalFrame | dlgSystemMenu, {}};
    addEndButtons(t, 274, 32);
    auto& c = t.controls;
    for (int i = 0; i < 4; ++i) {
        // Each side takes 42 units, so the boxes start at y 6, 48, 90 and 132 and the last ends at
        // 172 in a dialog 180 high.
        const int16_t y = int16_t(6 + 42 * i), row = int16_t(graphDlgRowStep * i);
        // The captions of the skip boxes name the axes that cross this one: bottom and top for the
        // left and right sides, left and right for the others. This matches drawAxis, where first
        // is the bottom or left axis.
        const bool vertical = i == 0 || i == 2;
        c.push_back({-1, k::groupBox, sideNames[i], {6, y, 262, 40}, 0});
        c.push_back({-1, k::staticText, "Form&at:", {12, int16_t(y + 12), 26, 8}, 0});
        c.push_back({labelsDlgLeftFormat + row, k::comboStatic, "", {40, int16_t(y + 10), 56, 50}, stop | group});
        c.push_back({-1, k::staticText, "Preci&sion:", {102, int16_t(y + 12), 36, 8}, 0});
        c.push_back({labelsDlgLeftPrecision + row, k::editLine, "", {140, int16_t(y + 10), 16, 12}, stop | border | group});
        c.push_back({-1, k::staticText, "Fa&ctor:", {162, int16_t(y + 12), 26, 8}, 0});
        c.push_back({labelsDlgLeftFactor + row, k::editLine, "", {190, int16_t(y + 10), 70, 12}, stop | border | group});
        c.push_back({labelsDlgLeftShow + row, k::checkBox, "S&how", {12, int16_t(y + 25), 40, 12}, autoBox | group});
        c.push_back({labelsDlgLeftSkipFirst + row, k::checkBox, vertical ? "Skip Botto&m Axis" : "Skip L&eft Axis",
                     {62, int16_t(y + 25), 80, 12}, autoBox});
        c.push_back({labelsDlgLeftSkipSecond + row, k::checkBox, vertical ? "Skip To&p Axis" : "Skip Ri&ght Axis",
                     {150, int16_t(y + 25), 80, 12}, autoBox});
    }
    c.push_back({labelsDlgFont, k::pushButton, "&Font...", {274, 150, 50, 14}, stop | group});
    return t;
}

zDialogTemplate gridTemplate() {
    zDialogTemplate t{graphGridDialogId, "Grid", {0, 0, 300, 120}, "Helv", 8, dlgModalFrame | dlgSystemMenu, {}};
    addEndButtons(t, 244, 32);
    auto& c = t.controls;
    // The words describe the lines, not the axis they belong to: horizontal lines are drawn at the
    // ticks of the y axis, vertical ones at those of the x axis.
    c.push_back({-1, k::staticText, "Horizontal:", {10, 12, 40, 8}, 0});
    c.push_back({gridDlgHorzMajor, k::checkBox, "At &Major Ticks", {52, 10, 70, 12}, autoBox | group});
    c.push_back({gridDlgHorzMinor, k::checkBox, "At M&inor Ticks", {126, 10, 70, 12}, autoBox});
    c.push_back({-1, k::staticText, "Vertical:", {10, 28, 40, 8}, 0});
    c.push_back({gridDlgVertMajor, k::checkBox, "At M&ajor Ticks", {52, 26, 70, 12}, autoBox | group});
    c.push_back({gridDlgVertMinor, k::checkBox, "At Mi&nor Ticks", {126, 26, 70, 12}, autoBox});
    const char* texts[2][4] = {{"Major Grid", "&Style:", "&Width (mm):", "&Color:"},
                               {"Minor Grid", "S&tyle:", "Wi&dth (mm):", "C&olor:"}};
    for (int m = 0; m < 2; ++m) {
        // The boxes start at x 6 and 122, and at 112 units wide the second ends at 234, clear of
        // the button column at 244. The minor controls reuse the major ids plus graphDlgRowStep.
        const int16_t x = int16_t(6 + 116 * m), row = int16_t(graphDlgRowStep * m);
        c.push_back({-1, k::groupBox, texts[m][0], {x, 44, 112, 70}, 0});
        c.push_back({-1, k::staticText, texts[m][1], {int16_t(x + 4), 58, 40, 8}, 0});
        c.push_back({gridDlgMajorStyle + row, k::comboStatic, "", {int16_t(x + 46), 56, 60, 60}, stop | group});
        c.push_back({-1, k::staticText, texts[m][2], {int16_t(x + 4), 74, 40, 8}, 0});
        c.push_back({gridDlgMajorWidth + row, k::comboFull, "", {int16_t(x + 46), 72, 60, 60}, stop | group});
        c.push_back({-1, k::staticText, texts[m][3], {int16_t(x + 4), 90, 40, 8}, 0});
        c.push_back({gridDlgMajorColor + row, k::comboStatic, "", {int16_t(x + 46), 88, 60, 84}, stop | group});
        c.push_back({gridDlgMajorCustom + row, k::pushButton, " Custom...", {int16_t(x + 46), 101, 60, 12}, stop});
    }
    return t;
}

zDialogTemplate legendTemplate() {
    zDialogTemplate t{graphLegendDialogId, "Legend", {0, 0, 300, 150}, "Helv", 8, dlgModalFrame | dlgSystemMenu, {}};
    addEndButtons(t, 244, 32);
    auto& c = t.controls;
    c.push_back({legendDlgShow, k::checkBox, "&Show", {10, 10, 40, 12}, autoBox | group});
    // Starts the orientation pair, which ends at the Inside Graph check box because that has a
    // group flag of its own.
    c.push_back({legendDlgVertical, k::radioButton, "&Vertical", {56, 10, 44, 12}, ctlAuto | stop | group});
    c.push_back({legendDlgHorizontal, k::radioButton, "&Horizontal", {102, 10, 50, 12}, ctlAuto});
    c.push_back({legendDlgInside, k::checkBox, "&Inside Graph", {10, 26, 60, 12}, autoBox | group});
    c.push_back({legendDlgShadow, k::checkBox, "Sha&dow", {102, 26, 50, 12}, autoBox});
    c.push_back({-1, k::groupBox, "Position", {6, 42, 230, 58}, 0});
    c.push_back({legendDlgTop, k::radioButton, "&Top", {12, 52, 34, 12}, ctlAuto | stop | group});
    c.push_back({legendDlgMiddle, k::radioButton, "C&enter", {48, 52, 36, 12}, ctlAuto});
    c.push_back({legendDlgBottom, k::radioButton, "B&ottom", {86, 52, 36, 12}, ctlAuto});
    // A second radio group inside the same frame. Without the group flag here, choosing Left would
    // clear Top, Center or Bottom, and the legend could not have both a vertical and a horizontal
    // position.
    c.push_back({legendDlgLeft, k::radioButton, "&Left", {126, 52, 30, 12}, ctlAuto | stop | group});
    c.push_back({legendDlgCenter, k::radioButton, "Ce&nter", {158, 52, 36, 12}, ctlAuto});
    c.push_back({legendDlgRight, k::radioButton, "&Right", {196, 52, 34, 12}, ctlAuto});
    c.push_back({-1, k::staticText, "Vertical:", {12, 70, 40, 8}, 0});
    // The plus sign and the mm after the field are fixed texts, so the field itself holds just the
    // number.
    c.push_back({-1, k::staticText, "+", {54, 70, 6, 8}, 0});
    c.push_back({legendDlgVertOffset, k::editLine, "", {62, 68, 34, 12}, stop | border | group});
    c.push_back({-1, k::staticText, "mm", {98, 70, 12, 8}, 0});
    c.push_back({-1, k::staticText, "Horizontal:", {12, 86, 40, 8}, 0});
    c.push_back({-1, k::staticText, "+", {54, 86, 6, 8}, 0});
    c.push_back({legendDlgHorzOffset, k::editLine, "", {62, 84, 34, 12}, stop | border | group});
    c.push_back({-1, k::staticText, "mm", {98, 86, 12, 8}, 0});
    c.push_back({-1, k::staticText, "&Border:", {10, 108, 30, 8}, 0});
    c.push_back({legendDlgBorder, k::comboStatic, "", {42, 106, 50, 60}, stop | group});
    c.push_back({-1, k::staticText, "Border &Color:", {100, 108, 46, 8}, 0});
    c.push_back({legendDlgBorderColor, k::comboStatic, "", {148, 106, 60, 84}, stop | group});
    c.push_back({legendDlgBorderCustom, k::pushButton, " Custom...", {210, 106, 40, 12}, stop});
    c.push_back({-1, k::staticText, "Bac&kground:", {100, 126, 46, 8}, 0});
    // Colour choices in this dialog are a combo with its own Custom button to the right, one pair
    // for the border and one for the background.
    c.push_back({legendDlgBackground, k::comboStatic, "", {148, 124, 60, 84}, stop | group});
    c.push_back({legendDlgBackgroundCustom, k::pushButton, " Custom...", {210, 124, 40, 12}, stop});
    c.push_back({legendDlgFont, k::pushButton, "&Font...", {10, 124, 50, 14}, stop | group});
    return t;
}
}  // namespace

// Builds each layout, adjusts its combos and hands it to the shared template list, from which a
// dialog is found by id.
void registerGraphDialogs() {
    zDialogTemplate (*makers[])() = {graphTemplate, traceTemplate, scalesTemplate, titlesTemplate, axesTemplate,
                                     ticksTemplate, labelsTemplate, gridTemplate, legendTemplate};
    for (auto make : makers) {
        zDialogTemplate t = make();
        // The layouts give a combo's dropped height; the control itself is one line high.
        for (zControlTemplate& c : t.controls)
            if (c.kind == k::comboStatic || c.kind == k::comboFull) c.rect.cy = 12;
        // An id that is already registered keeps its earlier template, so a second call adds
        // nothing.
        if (!zDialogTemplates::find(t.id)) zDialogTemplates::add(std::move(t));
    }
}
