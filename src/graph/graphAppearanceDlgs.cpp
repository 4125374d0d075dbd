// The six appearance dialogs of graphs and image viewers: titles, axes, ticks, tick labels,
// grid and legend. Each copies the fields it shows into its own variables and back on OK.
#include <cmath>

#include "graph/graphDialogs.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zEditLine.h"
#include "shell/cColorComboBox.h"
#include "shell/cDoubleComboBox.h"
#include "shell/cSizeEdit.h"
#include "shell/isNumberText.h"
#include "util/messages.h"
#include "util/numberText.h"

namespace {
// The picture names only which characters may be typed, so a text such as 1E+ could still get
// through it; checkNumbers therefore tests the whole text afterwards.
constexpr const char* realPicture = "[0-9eE+'-'.](16)";
const char* const widthList[] = {"0", "0.1", "0.25", "0.5", "1", "1.5", "2", "3", "4"};
const char* const sizeList[] = {"0.5", "1", "2", "3", "4", "5"};
// The position in this list is the number kept in the grid style fields (Solid 0, DashDotDot 4),
// so reordering or inserting entries would change the look of graphs already stored.
const char* const lineStyleList[] = {"Solid", "Dash", "Dot", "DashDot", "DashDotDot"};

// Adds the items in array order, so a selected index equals the item's position. N is deduced,
// which also lets a caller pass a braced list of strings directly.
template <size_t N> void fill(zListControl* list, const char* const (&items)[N]) {
    for (const char* i : items) list->add(i);
}

// A combo of millimetres with the width or size list.
template <size_t N> cDoubleComboBox* lengthCombo(zFormDialog* d, int32_t id, double* value, const char* const (&items)[N]) {
    auto* c = new cDoubleComboBox(d, id, value);
    fill(c, items);
    return c;
}

// A colour combo with its Custom button, showing the index's colour as its custom colour.
cColorComboBox* colorCombo(zFormDialog* d, int32_t id, int32_t buttonId, int32_t* choice, const cDocInfo& doc,
                           int16_t index) {
    *choice = colorChoiceOf(doc, index);
    // The combo keeps the address of choice, so choice must outlive the dialog's run; the callers
    // pass members of the dialog. It is set beforehand because the combo starts from it.
    auto* c = new cColorComboBox(d, id, choice, new zPushButton(d, buttonId));
    c->custom = indexColor(doc, index);
    c->automatic = indexColor(doc, 0);
    return c;
}

// Turns the combo's final choice back into a colour index for the document. It reads the custom
// colour from the control itself, so callers must keep the combo's pointer until the dialog has
// run. autoIndex differs by use: 0 for axis lines and the legend border, 1 for the legend
// background, 2 for grid lines.
int16_t storeColor(cDocInfo& doc, const cColorComboBox* c, int32_t choice, int16_t autoIndex) {
    return indexOfChoice(doc, choice, c->custom, c->automatic, autoIndex);
}

// Changes only the given bit, so other flags sharing the byte survive. With flags 0x05 and bit
// 0x04 switched off the result is 0x01.
void setBit(uint8_t& flags, uint8_t bit, bool on) { flags = uint8_t(on ? (flags | bit) : (flags & ~bit)); }

// The Font... button: the Font dialog over a font working record.
void fontButton(zFormDialog* d, int32_t id, cGraphFontWork& font) {
    auto* b = new zPushButton(d, id);
    // The handler holds font by reference, so the record must live as long as the button; callers
    // pass their font_ member. Changes stay in that working record until store is called after OK,
    // so cancelling the outer dialog drops them too.
    b->setHandler([d, &font](zControl&, int32_t code) {
        if (code == bnClicked) cFontDlg(d, font.choice, font.automatic, font.custom);
    });
}

// The four axes as the dialogs' groups name them: Left, Bottom, Right, Top.
cGraphAxis* sides(cGraphAxes& y, cGraphAxes& x, int i) {
    // The index i is also the multiplier of graphDlgRowStep in the control ids, so this order must
    // match the order of the rows in the dialogs. Both y axes sit at even indexes and both x axes
    // at odd ones.
    cGraphAxis* s[4] = {&y.first, &x.first, &y.second, &x.second};
    return s[i];
}

// The first edit of ids whose text is not a number, focused and reported; true when all pass.
bool checkNumbers(zFormDialog* d, const int32_t (&ids)[4], const char* warning) {
    // Stops at the first bad text, so the user gets one message at a time with the focus already
    // on the field concerned. Each id must belong to a zEditLine, since the cast is not checked.
    for (int32_t id : ids) {
        auto* e = static_cast<zEditLine*>(d->control(id));
        if (isNumberText(e->text().c_str())) continue;
        e->setFocus();
        showWarning(warning, d->text().c_str(), d);
        return false;
    }
    return true;
}
}  // namespace

// ---- Titles ----

cGraphTitlesDlg::cGraphTitlesDlg(zWindow* owner, cGraphTitles& titles, cGraphFrame& frame, cDocInfo& doc,
                                 int32_t* allRequest)
    : cGraphSubDlg(owner, (registerGraphDialogs(), graphTitlesDialogId)), font_(doc, frame.titleFont) {
    // Bits 0 to 3 show the left, bottom, right and top title, bits 4 and 5 are the upright
    // settings of left and right. Flags of 0x13 thus tick left, bottom and left upright.
    for (int i = 0; i < 6; ++i) shown_[i] = (titles.flags >> i) & 1;
    cString* texts[4] = {&titles.left, &titles.bottom, &titles.right, &titles.top};
    for (int i = 0; i < 4; ++i) {
        texts_[i] = *texts[i];
        auto* box = new zCheckBox(this, titlesDlgLeftShow + 2 * i, &shown_[i]);
        auto* edit = new zEditLine(this, titlesDlgLeft + 2 * i, &texts_[i], nullptr, 256);
        // Typing a title ticks its Show box and emptying it unticks the box. The isVisible test
        // ignores changes made while the dialog is still being filled; without it a title stored
        // with text but hidden would come up ticked.
        edit->setHandler([this, box, edit](zControl&, int32_t code) {
            if (code == enChange && isVisible()) box->setCheck(edit->text().empty() ? 0 : 1);
        });
    }
    new zCheckBox(this, titlesDlgLeftUpright, &shown_[4]);
    new zCheckBox(this, titlesDlgRightUpright, &shown_[5]);
    fontButton(this, titlesDlgFont, font_);
    if (!runAndReport(allRequest)) return;
    // The byte is rebuilt from nothing out of the six boxes, the reverse of the unpacking above.
    // Up to here only members of the dialog were changed, so leaving early keeps the graph as it
    // was.
    titles.flags = 0;
    for (int i = 0; i < 6; ++i) titles.flags |= uint8_t((shown_[i] ? 1 : 0) << i);
    for (int i = 0; i < 4; ++i) *texts[i] = texts_[i];
    font_.store(doc, frame.titleFont);
}

// ---- Axes ----

cGraphAxesDlg::cGraphAxesDlg(zWindow* owner, cGraphAxes& yAxes, cGraphAxes& xAxes, cGraphFrame& frame,
                             cDocInfo& doc, int32_t* allRequest)
    : cGraphSubDlg(owner, (registerGraphDialogs(), graphAxesDialogId)) {
    for (int i = 0; i < 4; ++i) {
        const cGraphAxis& a = *sides(yAxes, xAxes, i);
        const int32_t row = graphDlgRowStep * i;
        shown_[i] = a.flags & axisShown;
        // kept_ remembers the radio button to return to, even while the axis is hidden. at_ is
        // what the group shows, and 0 means no button is checked. A hidden axis placed at a value
        // therefore starts with an empty group but gets its At value button back when Show is
        // ticked.
        kept_[i] = (a.flags & axisAtValue) ? axesDlgLeftAtValue + row : axesDlgLeftAtMin + row;
        at_[i] = shown_[i] ? kept_[i] : 0;
        atTexts_[i] = a.atText;
        auto* box = new zCheckBox(this, axesDlgLeftShow + row, &shown_[i]);
        auto* first = new zRadioButton(this, axesDlgLeftAtMin + row);
        auto* second = new zRadioButton(this, axesDlgLeftAtValue + row);
        auto* group = new zRadioGroup(this, axesDlgLeftAtMin + row, axesDlgLeftAtValue + row, &at_[i]);
        auto* edit = new zEditLine(this, axesDlgLeftValue + row, &atTexts_[i], realPicture, 16);
        // Ticking Show restores the remembered placement; unticking first saves the current one
        // and then clears the group.
        box->setHandler([this, i, box, group](zControl&, int32_t code) {
            if (code != bnClicked) return;
            if (box->check()) {
                group->setChecked(kept_[i]);
            } else {
                // An empty group answers 0, which must not overwrite the remembered button, or
                // ticking the box again would select nothing.
                if (group->checkedId()) kept_[i] = group->checkedId();
                group->setChecked(0);
            }
        });
        // Choosing a placement implies that the axis is wanted, so either radio button also ticks
        // Show.
        for (zRadioButton* r : {first, second})
            r->setHandler([this, i, box, r](zControl&, int32_t code) {
                if (code != bnClicked) return;
                kept_[i] = r->id();
                box->setCheck(1);
            });
        // Typing a value selects At value and ticks Show. The visibility test keeps the initial
        // filling of the edit from doing this to all four axes. kept_ is not touched here; the
        // box's handler picks the new button up from the group when Show is unticked.
        edit->setHandler([this, row, box, group](zControl&, int32_t code) {
            if (code != enChange || !isVisible()) return;
            group->setChecked(axesDlgLeftAtValue + row);
            box->setCheck(1);
        });
    }
    width_ = frame.axisWidth;
    lengthCombo(this, axesDlgLineWidth, &width_, widthList);
    auto* color = colorCombo(this, axesDlgLineColor, axesDlgLineCustom, &color_, doc, frame.axisColor);
    if (!runAndReport(allRequest)) return;
    for (int i = 0; i < 4; ++i) {
        cGraphAxis& a = *sides(yAxes, xAxes, i);
        setBit(a.flags, axisShown, shown_[i]);
        // With an empty group the remembered button decides, so hiding an axis does not lose its
        // placement: at_ 0 with kept_ on the At value button still sets axisAtValue.
        const int32_t choice = at_[i] ? at_[i] : kept_[i];
        setBit(a.flags, axisAtValue, choice == axesDlgLeftAtValue + graphDlgRowStep * i);
        // The text is stored along with its number, so that the dialog can show it again as it was
        // entered.
        clampRealText(atTexts_[i], a.atText, a.at);
    }
    // The combo works on a double while the record holds a float, hence the separate variable and
    // the conversion back.
    frame.axisWidth = float(width_);
    frame.axisColor = storeColor(doc, color, color_, 0);
}

// All four texts are tested, including those of axes that are hidden or placed at the minimum,
// because the constructor converts every one of them after OK.
bool cGraphAxesDlg::checkOk() {
    return checkNumbers(this, {axesDlgLeftValue, axesDlgBottomValue, axesDlgRightValue, axesDlgTopValue},
                        "Illegal Constant (At:)");
}

// ---- Ticks ----

cGraphTicksDlg::cGraphTicksDlg(zWindow* owner, cGraphAxes& yAxes, cGraphAxes& xAxes, cGraphFrame& frame,
                               int32_t* allRequest)
    : cGraphSubDlg(owner, (registerGraphDialogs(), graphTicksDialogId)) {
    // Taken once before the dialog runs, as it is needed again when storing.
    bool hidden[4];
    for (int i = 0; i < 4; ++i) {
        const cGraphAxis& a = *sides(yAxes, xAxes, i);
        hidden[i] = !(a.flags & axisShown);
        for (int m = 0; m < 2; ++m) {
            // k runs over eight entries, major ticks at even and minor ones at odd places. The
            // three radio buttons must have the ids directly after their box, since a tick kind is
            // the distance of the button's id from the box's id.
            const int k = 2 * i + m, box = (m ? ticksDlgLeftMinor : ticksDlgLeftMajor) + graphDlgRowStep * i;
            // The low four bits of ticks hold two kinds of two bits each, major first. For ticks
            // 0x06 the major kind is 2 and the minor kind is 1; kind 0 means no ticks.
            const int kind = (a.ticks >> (2 * m)) & 3;
            boxes_[k] = kind != 0 && !hidden[i];
            // Without ticks the first kind is remembered, so ticking the box has a button to
            // select.
            kept_[k] = box + (kind ? kind : 1);
            kinds_[k] = boxes_[k] ? kept_[k] : 0;
            auto* check = new zCheckBox(this, box, &boxes_[k]);
            auto* group = new zRadioGroup(this, box + 1, box + 3, &kinds_[k]);
            check->setHandler([this, k, check, group](zControl&, int32_t code) {
                if (code != bnClicked) return;
                if (check->check()) {
                    group->setChecked(kept_[k]);
                } else {
                    if (group->checkedId()) kept_[k] = group->checkedId();
                    group->setChecked(0);
                }
            });
            for (int r = 1; r <= 3; ++r) {
                auto* radio = new zRadioButton(this, box + r);
                radio->setHandler([this, k, check, radio](zControl&, int32_t code) {
                    if (code != bnClicked) return;
                    kept_[k] = radio->id();
                    // On a hidden axis the box is disabled and must stay unticked, so there the
                    // click only updates the remembered button.
                    if (check->isEnabled()) check->setCheck(1);
                });
            }
        }
    }
    float* lengths[4] = {&frame.majorTickSize, &frame.majorTickWidth, &frame.minorTickSize, &frame.minorTickWidth};
    for (int i = 0; i < 4; ++i) {
        // Even entries are tick sizes and odd ones line widths, which decides the list offered.
        // The four ids must be consecutive from ticksDlgMajorSize in the order of lengths.
        sizes_[i] = *lengths[i];
        if (i % 2) lengthCombo(this, ticksDlgMajorSize + i, &sizes_[i], widthList);
        else lengthCombo(this, ticksDlgMajorSize + i, &sizes_[i], sizeList);
    }
    // The controls are looked up by id and used at once, so this is done only when all of them
    // exist.
    if (allControlsExist())
        for (int i = 0; i < 4; ++i)
            if (hidden[i]) control(ticksDlgLeftMajor + graphDlgRowStep * i)->enable(false),
                    control(ticksDlgLeftMinor + graphDlgRowStep * i)->enable(false);
    if (!runAndReport(allRequest)) return;
    for (int i = 0; i < 4; ++i) {
        cGraphAxis& a = *sides(yAxes, xAxes, i);
        // Only the low four bits belong to this dialog; the upper four are carried over unchanged.
        uint8_t ticks = uint8_t(a.ticks & ~0x0F);
        for (int m = 0; m < 2; ++m) {
            const int k = 2 * i + m, box = (m ? ticksDlgLeftMinor : ticksDlgLeftMajor) + graphDlgRowStep * i;
            // A disabled box stored nothing: a hidden axis gets no ticks.
            const bool on = !hidden[i] && boxes_[k];
            // Reverses the id arithmetic: button box + 2 gives kind 2, and a ticked box with an
            // empty group falls back to the remembered button. For minor ticks kind 3 is then
            // shifted to 0x0C.
            const int kind = on ? (kinds_[k] ? kinds_[k] : kept_[k]) - box : 0;
            ticks |= uint8_t(kind << (2 * m));
        }
        a.ticks = ticks;
    }
    for (int i = 0; i < 4; ++i) *lengths[i] = float(sizes_[i]);
}

// ---- Tick labels ----

cGraphLabelsDlg::cGraphLabelsDlg(zWindow* owner, cGraphAxes& yAxes, cGraphAxes& xAxes, cGraphFrame& frame,
                                 cDocInfo& doc, int32_t* allRequest)
    : cGraphSubDlg(owner, (registerGraphDialogs(), graphLabelsDialogId)), font_(doc, frame.labelFont) {
    bool hidden[4];
    for (int i = 0; i < 4; ++i) {
        const cGraphAxis& a = *sides(yAxes, xAxes, i);
        const cGraphLabel& l = a.label;
        const int32_t row = graphDlgRowStep * i;
        hidden[i] = !(a.flags & axisShown);
        format_[i] = l.format;
        precision_[i] = l.precision;
        factor_[i] = l.factorText;
        // Labels of a hidden axis are shown as off, whatever its flag says; the box is disabled
        // further down.
        show_[i] = (l.flags & labelShown) && !hidden[i];
        skip1_[i] = (l.flags & labelSkipFirst) != 0;
        skip2_[i] = (l.flags & labelSkipSecond) != 0;
        auto* list = new zComboBoxStatic(this, labelsDlgLeftFormat + row, &format_[i]);
        // The position in this list is the stored format number, with Auto as 0.
        for (const char* f : {"Auto", "Decimal", "Scientific"}) list->add(f);
        new zEditLine(this, labelsDlgLeftPrecision + row, &precision_[i], "##");
        new zEditLine(this, labelsDlgLeftFactor + row, &factor_[i], realPicture, 16);
        new zCheckBox(this, labelsDlgLeftShow + row, &show_[i]);
        new zCheckBox(this, labelsDlgLeftSkipFirst + row, &skip1_[i]);
        new zCheckBox(this, labelsDlgLeftSkipSecond + row, &skip2_[i]);
    }
    fontButton(this, labelsDlgFont, font_);
    if (allControlsExist())
        for (int i = 0; i < 4; ++i)
            if (hidden[i]) control(labelsDlgLeftShow + graphDlgRowStep * i)->enable(false);
    if (!runAndReport(allRequest)) return;
    for (int i = 0; i < 4; ++i) {
        cGraphLabel& l = sides(yAxes, xAxes, i)->label;
        // A negative index means that nothing is selected and is stored as 0, Auto.
        l.format = uint8_t(format_[i] < 0 ? 0 : format_[i]);
        l.precision = uint8_t(precision_[i]);
        clampRealText(factor_[i], l.factorText, l.factor);
        // A hidden axis keeps its stored labelShown flag, because the box was forced off for it
        // and says nothing about the user's wish. The other label settings are stored for hidden
        // axes too.
        if (!hidden[i]) setBit(l.flags, labelShown, show_[i]);
        setBit(l.flags, labelSkipFirst, skip1_[i]);
        setBit(l.flags, labelSkipSecond, skip2_[i]);
    }
    font_.store(doc, frame.labelFont);
}

// Every factor must be a number, even where the labels are not shown, since all four are converted
// after OK.
bool cGraphLabelsDlg::checkOk() {
    return checkNumbers(this, {labelsDlgLeftFactor, labelsDlgBottomFactor, labelsDlgRightFactor, labelsDlgTopFactor},
                        "Illegal Constant (Factor:)");
}

// ---- Grid ----

cGraphGridDlg::cGraphGridDlg(zWindow* owner, cGraphAxes& yAxes, cGraphAxes& xAxes, cGraphFrame& frame,
                             cDocInfo& doc, int32_t* allRequest)
    : cGraphSubDlg(owner, (registerGraphDialogs(), graphGridDialogId)) {
    // The y axes' ticks give the horizontal grid lines and the x axes' ticks the vertical ones, so
    // the Horz boxes work on yAxes.
    lines_[0] = (yAxes.flags & axesMajorGrid) != 0;
    lines_[1] = (yAxes.flags & axesMinorGrid) != 0;
    lines_[2] = (xAxes.flags & axesMajorGrid) != 0;
    lines_[3] = (xAxes.flags & axesMinorGrid) != 0;
    const int32_t boxes[4] = {gridDlgHorzMajor, gridDlgHorzMinor, gridDlgVertMajor, gridDlgVertMinor};
    for (int i = 0; i < 4; ++i) new zCheckBox(this, boxes[i], &lines_[i]);
    uint8_t* styles[2] = {&frame.majorGridStyle, &frame.minorGridStyle};
    float* widths[2] = {&frame.majorGridWidth, &frame.minorGridWidth};
    int16_t* colors[2] = {&frame.majorGridColor, &frame.minorGridColor};
    cColorComboBox* combos[2];
    for (int m = 0; m < 2; ++m) {
        // The row step separates the major from the minor grid settings here, not the four axes.
        const int32_t row = graphDlgRowStep * m;
        style_[m] = *styles[m];
        width_[m] = *widths[m];
        fill(new zComboBoxStatic(this, gridDlgMajorStyle + row, &style_[m]), lineStyleList);
        lengthCombo(this, gridDlgMajorWidth + row, &width_[m], widthList);
        combos[m] = colorCombo(this, gridDlgMajorColor + row, gridDlgMajorCustom + row, &color_[m], doc, *colors[m]);
    }
    if (!runAndReport(allRequest)) return;
    setBit(yAxes.flags, axesMajorGrid, lines_[0]);
    setBit(yAxes.flags, axesMinorGrid, lines_[1]);
    setBit(xAxes.flags, axesMajorGrid, lines_[2]);
    setBit(xAxes.flags, axesMinorGrid, lines_[3]);
    // As with the other lists, a missing selection becomes entry 0, here Solid.
    for (int m = 0; m < 2; ++m) {
        *styles[m] = uint8_t(style_[m] < 0 ? 0 : style_[m]);
        *widths[m] = float(width_[m]);
        *colors[m] = storeColor(doc, combos[m], color_[m], 2);
    }
}

// ---- Legend ----

cGraphLegendDlg::cGraphLegendDlg(zWindow* owner, cGraphLegend& legend, cDocInfo& doc, int32_t* allRequest)
    : cGraphSubDlg(owner, (registerGraphDialogs(), graphLegendDialogId)), font_(doc, legend.font) {
    show_ = legend.flags & legendShown;
    orientation_ = (legend.flags & legendVertical) ? legendDlgVertical : legendDlgHorizontal;
    inside_ = (legend.flags & legendInside) != 0;
    shadow_ = (legend.flags & legendShadow) != 0;
    // The position is kept as 0 to 2 and shown as an offset from the group's first radio id; a
    // stored value above 2 is shown as 0.
    vert_ = legendDlgTop + (legend.vertPos > 2 ? 0 : legend.vertPos);
    horz_ = legendDlgLeft + (legend.horzPos > 2 ? 0 : legend.horzPos);
    vertOffset_ = legend.vertOffset + 0.0049;
    horzOffset_ = legend.horzOffset + 0.0049;
    // Remembers the offsets as first shown, including the added 0.0049, so that storing can tell
    // an edited offset from an untouched one.
    const double shownVert = vertOffset_, shownHorz = horzOffset_;
    border_ = legend.border;
    new zCheckBox(this, legendDlgShow, &show_);
    new zRadioButton(this, legendDlgVertical);
    new zRadioButton(this, legendDlgHorizontal);
    new zRadioGroup(this, legendDlgVertical, legendDlgHorizontal, &orientation_);
    new zCheckBox(this, legendDlgInside, &inside_);
    new zCheckBox(this, legendDlgShadow, &shadow_);
    auto* vertical = new zRadioGroup(this, legendDlgTop, legendDlgBottom, &vert_);
    auto* horizontal = new zRadioGroup(this, legendDlgLeft, legendDlgRight, &horz_);
    (void)vertical, (void)horizontal;
    auto* vertEdit = new cSizeEdit(this, legendDlgVertOffset, &vertOffset_, "-##.##");
    auto* horzEdit = new cSizeEdit(this, legendDlgHorzOffset, &horzOffset_, "-##.##");
    // One loop covers both position groups, so the six ids from legendDlgTop to legendDlgRight
    // must be consecutive.
    for (int32_t id = legendDlgTop; id <= legendDlgRight; ++id) {
        auto* r = new zRadioButton(this, id);
        r->setHandler([this, vertEdit, horzEdit](zControl&, int32_t code) {
            if (code != bnClicked) return;
            // Picking any position drops both offsets. The members are set first, and transferTo
            // then brings the edits into line with them.
            vertOffset_ = horzOffset_ = 0;
            vertEdit->transferTo();
            horzEdit->transferTo();
        });
    }
    // The order gives the stored border number, from Thin as 0 to None as 3.
    fill(new zComboBoxStatic(this, legendDlgBorder, &border_), {"Thin", "Medium", "Thick", "None"});
    auto* borderColor =
        colorCombo(this, legendDlgBorderColor, legendDlgBorderCustom, &borderColor_, doc, legend.borderColor);
    auto* background =
        colorCombo(this, legendDlgBackground, legendDlgBackgroundCustom, &background_, doc, legend.backgroundColor);
    fontButton(this, legendDlgFont, font_);
    if (!runAndReport(allRequest)) return;
    setBit(legend.flags, legendShown, show_);
    setBit(legend.flags, legendVertical, orientation_ == legendDlgVertical);
    setBit(legend.flags, legendInside, inside_);
    setBit(legend.flags, legendShadow, shadow_);
    // If no button of the group is checked, vert_ lies outside the id range and the old position
    // stays.
    legend.vertPos = uint8_t(vert_ >= legendDlgTop && vert_ <= legendDlgBottom ? vert_ - legendDlgTop : legend.vertPos);
    legend.horzPos =
        uint8_t(horz_ >= legendDlgLeft && horz_ <= legendDlgRight ? horz_ - legendDlgLeft : legend.horzPos);
    // An untouched offset is not written back, otherwise each OK would add 0.0049: a stored 1.25
    // is held as about 1.2549 and stays 1.25. After a click on a position the member is 0, which
    // differs from the remembered value, so 0 is stored.
    if (vertOffset_ != shownVert) legend.vertOffset = float(vertOffset_);
    if (horzOffset_ != shownHorz) legend.horzOffset = float(horzOffset_);
    legend.border = uint8_t(border_ < 0 ? 0 : border_);
    legend.borderColor = storeColor(doc, borderColor, borderColor_, 0);
    legend.backgroundColor = storeColor(doc, background, background_, 1);
    font_.store(doc, legend.font);
}
