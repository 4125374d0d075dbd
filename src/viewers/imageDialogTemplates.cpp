// The layouts of the Image dialog (4141) and the image's Scales dialog (4142), in dialog units.
#include "platform/dlg/zDialogTemplate.h"
#include "platform/messageBox.h"
#include "shell/buttonArt.h"
#include "viewers/cImageEditDlg.h"

namespace {
using k = zControlClass;
constexpr uint32_t stop = ctlTabStop, group = ctlGroup, border = ctlBorder;
constexpr uint32_t autoBox = ctlAuto | ctlTabStop;

// Hands the finished layout back by value; registerImageDialogs adjusts it before it reaches
// zDialogTemplates. Controls are appended in the order given here, with a field's caption right
// before the field.
zDialogTemplate imageTemplate() {
    zDialogTemplate t{imageDialogId, "Image", {8, 27, 297, 166}, "Helv", 8, dlgModalFrame | dlgSystemMenu, {}};
    auto& c = t.controls;
    // Captions and group boxes share the id -1, so none of them can be addressed singly by id; a
    // text that code has to reach needs an id of its own.
    c.push_back({-1, k::staticText, "Image:", {28, 11, 24, 8}, 0});
    c.push_back({imageDlgImage, k::editLine, "", {51, 10, 69, 12}, stop | border | group | ctlAutoScroll});
    c.push_back({-1, k::staticText, "X:", {43, 25, 8, 8}, 0});
    c.push_back({imageDlgX, k::editLine, "", {51, 24, 69, 12}, stop | border | group | ctlAutoScroll});
    c.push_back({-1, k::staticText, "Y:", {43, 40, 8, 8}, 0});
    c.push_back({imageDlgY, k::editLine, "", {51, 38, 69, 12}, stop | border | group | ctlAutoScroll});
    c.push_back({-1, k::staticText, "Color Table:", {12, 54, 40, 8}, 0});
    c.push_back({imageDlgColors, k::editLine, "", {51, 52, 69, 12}, stop | border | group | ctlAutoScroll});
    c.push_back({-1, k::staticText, "Orientation:", {130, 11, 38, 8}, 0});
    // The last number, 52, is the height of the dropped list, not of the closed control;
    // registerImageDialogs replaces it with 12.
    c.push_back({imageDlgOrientation, k::comboStatic, "", {168, 10, 52, 52}, stop | group});
    c.push_back({imageDlgFlipH, k::checkBox, "Flip Horizontal", {167, 26, 61, 12}, autoBox | group});
    c.push_back({imageDlgFlipV, k::checkBox, "Flip Vertical", {167, 39, 61, 12}, autoBox | group});
    c.push_back({imageDlgRgb, k::checkBox, "RGB", {121, 53, 29, 12}, autoBox | group});
    // The captions and ids are parallel arrays paired by index, so an entry added, removed or
    // moved in one needs the same change in the other, and in the loop bound of 6.
    const char* buttons[6] = {" &Axes...", " Ti&cks...", " La&bels...", " &Grid...", " &Scales...", " &Titles..."};
    const int32_t ids[6] = {imageDlgAxes, imageDlgTicks, imageDlgLabels, imageDlgGrid, imageDlgScales, imageDlgTitles};
    // The left edge is computed from i each time and then cut to a whole unit, so the fractions do
    // not add up: 12, 56 (from 56.8), 101 (from 101.6), 146, 191. The cast is also required, since
    // a double may not narrow inside braces.
    for (int i = 0; i < 6; ++i)
        c.push_back({ids[i], k::pushButton, buttons[i], {int16_t(12 + 44.8 * i), 76, 36, 14}, stop | group});
    c.push_back({-1, k::groupBox, "Window Size", {9, 100, 160, 56}, 0});
    c.push_back({-1, k::staticText, "&Width:", {16, 112, 22, 8}, 0});
    c.push_back({imageDlgWidth, k::editLine, "", {38, 110, 40, 12}, stop | border | group});
    c.push_back({-1, k::staticText, "pixels", {79, 112, 21, 8}, 0});
    c.push_back({imageDlgWidthSize, k::editLine, "", {107, 110, 40, 12}, stop | border | group});
    // Unlike the "pixels" texts, the unit has its own id, so its wording can be changed apart from
    // the other captions.
    c.push_back({imageDlgWidthUnit, k::staticText, "inch", {148, 112, 16, 8}, 0});
    c.push_back({-1, k::staticText, "&Height:", {14, 125, 25, 8}, 0});
    c.push_back({imageDlgHeight, k::editLine, "", {38, 123, 40, 12}, stop | border | group});
    c.push_back({-1, k::staticText, "pixels", {79, 125, 21, 8}, 0});
    c.push_back({imageDlgHeightSize, k::editLine, "", {107, 123, 40, 12}, stop | border | group});
    c.push_back({imageDlgHeightUnit, k::staticText, "inch", {148, 125, 16, 8}, 0});
    c.push_back({-1, k::staticText, "Zoom: X", {14, 139, 28, 8}, 0});
    c.push_back({imageDlgZoom, k::editLine, "", {42, 138, 23, 12}, stop | border | group});
    // Two buttons of height 6 are stacked at 138 and 144 to match the 12 units of the zoom field,
    // and start at 65, where that field ends (42 + 23). Their text is empty because the face is a
    // bitmap.
    c.push_back({imageDlgZoomIn, k::bitmapButton, "", {65, 138, 10, 6}, 0});
    c.push_back({imageDlgZoomOut, k::bitmapButton, "", {65, 144, 10, 6}, 0});
    c.push_back({-1, k::groupBox, "Style", {177, 100, 96, 44}, 0});
    c.push_back({-1, k::staticText, "Border:", {185, 113, 40, 8}, 0});
    c.push_back({imageDlgBorder, k::comboStatic, "", {210, 110, 60, 60}, stop | group});
    c.push_back({imageDlgShadow, k::checkBox, "Shad&ow", {186, 128, 38, 12}, autoBox | group});
    c.push_back({idOk, k::pushButton, "OK", {237, 10, 50, 14}, ctlDefault | stop | group});
    c.push_back({idCancel, k::pushButton, "Cancel", {237, 30, 50, 14}, stop});
    c.push_back({imageDlgFreeze, k::checkBox, "Free&ze Data", {237, 53, 56, 12}, autoBox | group});
    return t;
}

// The X and Y boxes come from one loop over the axes, and the image scale follows by hand because
// it has only the automatic box and the two limits.
zDialogTemplate scalesTemplate() {
    zDialogTemplate t{imageScalesDialogId, "Scales", {5, 50, 308, 169}, "Helv", 8, dlgModalFrame | dlgSystemMenu, {}};
    auto& c = t.controls;
    c.push_back({idOk, k::pushButton, "OK", {248, 10, 32, 14}, ctlDefault | stop | group});
    c.push_back({idCancel, k::pushButton, "Cancel", {248, 29, 32, 14}, stop});
    // Both narrow buttons read "All", so only their ids tell them apart; each starts at 280, the
    // right edge of the OK or Cancel button it belongs to (248 + 32).
    c.push_back({allOkId, k::pushButton, "All", {280, 10, 18, 14}, stop});
    c.push_back({allCancelId, k::pushButton, "All", {280, 29, 18, 14}, stop});
    // The X and Y captions differ only in the letter marked by &, so that within these two boxes
    // no access key occurs twice: u, r, o, y, d for X and a, f, t, b, s for Y.
    const char* texts[2][6] = {{"X-Scale", "A&utomatic", "F&rom:", "T&o:", "B&y:", "Sub-&Divisions:"},
                               {"Y-Scale", "&Automatic", "&From:", "&To:", "&By:", "&Sub-Divisions:"}};
    for (int s = 0; s < 2; ++s) {
        // y is the top of the box, 8 for X and 66 for Y, which leaves 8 units between boxes of
        // height 50. row is not a position but an id offset, 0 for X and imageScalesDlgRowStep for
        // Y.
        const int16_t y = int16_t(8 + 58 * s), row = int16_t(imageScalesDlgRowStep * s);
        const char* const* x = texts[s];
        c.push_back({-1, k::groupBox, x[0], {10, y, 228, 50}, 0});
        // The id of a Y control is that of its X twin plus row. This holds for all six controls
        // with ids in the loop, so the two id ranges must stay exactly one step apart.
        c.push_back({imageScalesDlgXAuto + row, k::checkBox, x[1], {16, int16_t(y + 14), 45, 12}, autoBox | group});
        c.push_back({-1, k::staticText, x[2], {78, int16_t(y + 16), 20, 8}, 0});
        c.push_back({imageScalesDlgXFrom + row, k::editLine, "", {98, int16_t(y + 14), 50, 12}, stop | border | group});
        c.push_back({-1, k::staticText, x[3], {int16_t(s ? 166 : 156), int16_t(y + 16), 13, 8}, 0});
        c.push_back({imageScalesDlgXTo + row, k::editLine, "", {179, int16_t(y + 14), 50, 12}, stop | border | group});
        c.push_back({-1, k::staticText, x[4], {86, int16_t(y + 32), 13, 8}, 0});
        c.push_back({imageScalesDlgXBy + row, k::editLine, "", {98, int16_t(y + 30), 26, 12}, stop | border | group});
        // Adding s puts the Y box one unit lower relative to its group: 38 for X (8 + 30) and 97
        // for Y (66 + 30 + 1).
        c.push_back({imageScalesDlgXAutoBy + row, k::checkBox, "Auto", {126, int16_t(y + 30 + s), 30, 12}, autoBox | group});
        c.push_back({-1, k::staticText, x[5], {168, int16_t(y + 32), 48, 8}, 0});
        c.push_back({imageScalesDlgXSubDivisions + row, k::editLine, "", {216, int16_t(y + 30), 13, 12}, stop | border | group});
    }
    c.push_back({-1, k::groupBox, "Image-Scale", {10, 124, 208, 36}, 0});
    c.push_back({imageScalesDlgImageAuto, k::checkBox, "&Automatic", {16, 138, 45, 12}, autoBox | group});
    c.push_back({-1, k::staticText, "&From:", {78, 140, 20, 8}, 0});
    c.push_back({imageScalesDlgImageFrom, k::editLine, "", {98, 138, 40, 12}, stop | border | group});
    c.push_back({-1, k::staticText, "&To:", {156, 140, 13, 8}, 0});
    c.push_back({imageScalesDlgImageTo, k::editLine, "", {169, 138, 40, 12}, stop | border | group});
    return t;
}
}  // namespace

// Registers the button bitmaps, then both layouts. A repeated call leaves layouts that are already
// registered as they are.
void registerImageDialogs() {
    registerButtonBitmaps();
    // The elements of a braced list are const, so t has to be a copy: it is edited below and then
    // moved into the registry.
    for (zDialogTemplate t : {imageTemplate(), scalesTemplate()}) {
        // The layouts give a combo's dropped height; the control itself is one line high.
        for (zControlTemplate& c : t.controls)
            if (c.kind == k::comboStatic) c.rect.cy = 12;
        // The first layout registered under an id stays, and a later one is dropped. The combo
        // heights must be cut before this point, because t is given away here.
        if (!zDialogTemplates::find(t.id)) zDialogTemplates::add(std::move(t));
    }
}
