// The Paragraph Format dialog.
#include "docdialogs/cFormatParaDlg.h"

#include <algorithm>

#include "docdialogs/formatDialogParts.h"
#include "docdialogs/formatDialogTemplates.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zEditLine.h"
#include "platform/messageBox.h"
#include "util/messages.h"

namespace {
constexpr const char* indentPicture = "[0-9'-'.][0-9.](5)";
constexpr const char* tabPicture = "-##############.###############";
// In display units, like the stops it is passed with, and just under the hundredth that the list
// shows.
constexpr float tabTolerance = 0.009999f;
constexpr double slack = 1e-6;

const char* const invalidIndent[3] = {"Invalid 'Left Indentation'", "Invalid 'Right Indentation'",
                                      "Invalid 'First Indentation'"};
const char* const indentName[3] = {"'Left Indentation'", "'Right Indentation'", "'First Indentation'"};
// Index order here is left, right, first, as in indentOf, indentName and the edits numbered from
// paraDlgFromLeft.
const uint16_t indentBit[3] = {paraMaskLeft, paraMaskRight, paraMaskFirst};
// Before, after, line spacing: the order of spacingOf and of the edits numbered from
// paraDlgBefore.
const uint16_t spacingBit[3] = {paraMaskBefore, paraMaskAfter, paraMaskLineSpacing};

int32_t registeredTemplate() {
    registerFormatDialogs();
    return formatParaDialogId;
}

float* indentOf(cParaAttr& r, int i) { return i == 0 ? &r.leftIndent : i == 1 ? &r.rightIndent : &r.firstIndent; }
float indentOf(const cParaAttr& r, int i) { return i == 0 ? r.leftIndent : i == 1 ? r.rightIndent : r.firstIndent; }
uint8_t* spacingOf(cParaAttr& r, int i) { return i == 0 ? &r.spaceBefore : i == 1 ? &r.spaceAfter : &r.lineSpacing; }

// The whole tab picture: a sign, up to 14 digits, a point and up to 15 digits, one digit at least.
bool isTabPosition(const std::string& t) {
    size_t i = t.size() && t[0] == '-' ? 1 : 0;
    int whole = 0, part = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++whole;
    if (i < t.size() && t[i] == '.')
        for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9';) ++i, ++part;
    // The whole text must be used up, so "1.2.3" fails at its second point. "-.5" passes on one
    // decimal digit, while "-" alone has none and fails.
    return i == t.size() && whole + part > 0 && whole <= 14 && part <= 15;
}

// The clamp trims what rounding or the slack in setTab let past a limit. It needs low <= high, so
// tabLimit must not be below tabBase.
void scaleTabs(cTabArray& tabs, double factor, double low, double high) {
    for (int i = 0; i < tabs.count(); ++i)
        tabs.setPosition(i, float(std::clamp(tabs.at(i).position * factor, low, high)));
}
}  // namespace

// While the dialog runs, rec_ keeps its indents in millimetres but its tab stops in display units.
// givenTabs_ holds the stops as they came, to be put back when they were not edited or the dialog
// was cancelled.
cFormatParaDlg::cFormatParaDlg(zWindow* owner, const cParaAttr& record, uint16_t mask, double tabBase,
                               double tabLimit, bool inches)
    : cFormDialog(owner, registeredTemplate()), rec_(record), givenTabs_(record.tabs), mask_(mask),
      toDisplay_(mmToDisplayFactor(inches)), toMm_(displayToMmFactor(inches)),
      indentLow_(inches ? -40 : -100), indentHigh_(inches ? 40 : 100) {
    // align_ holds a control id, not an alignment. An alignment of 2 becomes paraDlgLeft + 2, and
    // the subtraction after OK undoes it, so the ids must follow the alignment values.
    align_ = (mask_ & paraMaskAlign) ? paraDlgMixedAlign : paraDlgLeft + rec_.align;
    for (int32_t id = paraDlgMixedAlign; id <= paraDlgJustified; ++id) new zRadioButton(this, id);
    new zRadioGroup(this, paraDlgMixedAlign, paraDlgJustified, &align_);
    for (int i = 0; i < 3; ++i) indents_[i] = new zEditLine(this, paraDlgFromLeft + i, &indentText_[i], indentPicture);
    // No variable is bound to this list; fillTabList and setTab work with the control directly.
    tabs_ = new zComboBoxFull(this, paraDlgTabs, static_cast<int32_t*>(nullptr), tabPicture);
    for (int32_t id = paraDlgTabLeft; id <= paraDlgTabRight; ++id) new zRadioButton(this, id);
    tabKinds_ = new zRadioGroup(this, paraDlgTabLeft, paraDlgTabRight, &tabKind_);
    auto* set = new zPushButton(this, paraDlgSet);
    auto* clear = new zPushButton(this, paraDlgClear);
    auto* clearAll = new zPushButton(this, paraDlgClearAll);
    for (int i = 0; i < 3; ++i) new zEditLine(this, paraDlgBefore + i, &spacingText_[i], "##");
    zCheckBox* keeps[2] = {new zCheckBox(this, paraDlgKeepNext, &keep_[0]), new zCheckBox(this, paraDlgKeepTogether, &keep_[1])};
    if (!allControlsExist()) return;

    for (int i = 0; i < 3; ++i) {
        // A mixed indent stays blank, and a field still blank at OK is reported as unchanged.
        if (mask_ & indentBit[i]) continue;
        indentText_[i] = cString(printTwoDecimals(*indentOf(rec_, i) * toDisplay_));
        // Kept as a float read from the printed text, the same way the field is read after OK, so
        // that the two can be compared for equality.
        shownIndent_[i] = float(readLeadingReal(indentText_[i].str()));
    }
    tabLow_ = 0;
    // The limit in display units: a span of 1000 mm gives 100 centimetres, and 1016 mm gives 40
    // inches.
    tabHigh_ = (tabLimit - tabBase) * toDisplay_;
    for (int i = 0; i < rec_.tabs.count(); ++i) rec_.tabs.setPosition(i, float(rec_.tabs.at(i).position * toDisplay_));
    fillTabList(0);
    tabsChanged_ = false;
    for (int i = 0; i < 3; ++i)
        if (!(mask_ & spacingBit[i])) spacingText_[i] = cString(std::to_string(*spacingOf(rec_, i)));
    keepMixed_[0] = (mask_ & paraMaskKeepWithNext) != 0;
    keepMixed_[1] = (mask_ & paraMaskKeepTogether) != 0;
    // 2 is the indeterminate state. keepMixed_ remembers how the box began, because only a box
    // that began mixed may return to that state by clicking.
    keep_[0] = keepMixed_[0] ? 2 : rec_.keepWithNext() ? 1 : 0;
    keep_[1] = keepMixed_[1] ? 2 : rec_.keepTogether() ? 1 : 0;

    tabs_->setHandler([this](zControl&, int32_t code) {
        if (code == cbnSelChange) showTabKind();
    });
    set->setHandler([this](zControl&, int32_t code) {
        if (code == bnClicked) setTab();
    });
    clear->setHandler([this](zControl&, int32_t code) {
        if (code != bnClicked || tabs_->selection() < 0) return;
        // The same index is selected again after the removal, which is now the following stop.
        // With three stops, removing index 2 selects index 1, since fillTabList clamps it.
        const int32_t at = tabs_->selection();
        rec_.tabs.removeTab(at);
        fillTabList(at);
    });
    clearAll->setHandler([this](zControl&, int32_t code) {
        if (code != bnClicked) return;
        rec_.tabs.clear();
        fillTabList(0);
    });
    for (int i = 0; i < 2; ++i)
        keeps[i]->setHandler([this, i](zControl& c, int32_t code) {
            if (code == bnClicked) clickTriStateBox(static_cast<zCheckBox&>(c), keepMixed_[i]);
        });

    transferToControls();
    fillTabList(tabs_->selection());  // the transfer knows no tab list: show the kind again
    // fillTabList sets the flag even when it only displays, so it is cleared last. From here on,
    // only Set, Clear and Clear All raise it.
    tabsChanged_ = false;
    centerOnScreen();
    if (runModal() != 1) {
        // Without this, paragraph() would return stops in display units after a cancel.
        rec_.tabs = givenTabs_;
        return;
    }

    // From here a set bit in mask_ means unchanged rather than mixed. Any definite alignment
    // clears its bit, including the one shown at the start.
    if (align_ != paraDlgMixedAlign) {
        rec_.align = uint8_t(align_ - paraDlgLeft);
        mask_ &= uint16_t(~paraMaskAlign);
    }
    for (int i = 0; i < 3; ++i) {
        const std::string text = trimBlanks(indentText_[i].str());
        const float value = float(readLeadingReal(text));
        // A mixed indent had no shown value to compare with, so any text typed there counts as a
        // change, even "0".
        const bool untouched = text.empty() || (!(mask & indentBit[i]) && value == shownIndent_[i]);
        // The original is restored instead of converting the rounded text: 12.34 mm shows as
        // "1.23" centimetres, which would come back as 12.3 mm.
        if (untouched) {
            *indentOf(rec_, i) = indentOf(record, i);
            mask_ |= indentBit[i];
        } else {
            *indentOf(rec_, i) = float(value * toMm_);
            mask_ &= uint16_t(~indentBit[i]);
        }
    }
    // Unedited stops come back exactly as given, without a round trip through display units and
    // float.
    if (!tabsChanged_) {
        rec_.tabs = givenTabs_;
        mask_ |= paraMaskTabs;
    } else {
        // After any edit the whole array is converted, including stops the user did not touch,
        // because all of them are in display units.
        scaleTabs(rec_.tabs, toMm_, 0, tabLimit - tabBase);
        mask_ &= uint16_t(~paraMaskTabs);
    }
    for (int i = 0; i < 3; ++i) {
        const std::string text = trimBlanks(spacingText_[i].str());
        // A blank field leaves both the record's value and its mask bit as they came. Other
        // entries are clamped to 0 to 99 before they are narrowed to a byte.
        if (text.empty()) continue;
        *spacingOf(rec_, i) = uint8_t(std::clamp(readLeadingReal(text), 0.0, 99.0));
        mask_ &= uint16_t(~spacingBit[i]);
    }
    if (keep_[0] != 2) {
        // Each keep flag has two bits of its own, 0x0C here and 0x03 below, so changing one
        // preserves the other. Turning this one off in 0x05 leaves 0x01.
        rec_.keep = uint8_t((rec_.keep & ~0x0C) | (keep_[0] == 1 ? 0x04 : 0));
        mask_ &= uint16_t(~paraMaskKeepWithNext);
    }
    if (keep_[1] != 2) {
        rec_.keep = uint8_t((rec_.keep & ~0x03) | (keep_[1] == 1 ? 0x01 : 0));
        mask_ &= uint16_t(~paraMaskKeepTogether);
    }
}

int32_t cFormatParaDlg::onCommand(const zCommandEvt& e) {
    // The indents are checked before the base class sees the OK click; a refusal leaves the focus
    // on the faulty field.
    if (e.id == idOk && e.notification == bnClicked && !indentsValid()) return 1;
    return cFormDialog::onCommand(e);
}

bool cFormatParaDlg::indentsValid() {
    for (int i = 0; i < 3; ++i)
        if (std::count(indents_[i]->text().begin(), indents_[i]->text().end(), '.') > 1) {
            showWarning(invalidIndent[i], "Format", this);
            indents_[i]->setFocus();
            return false;
        }
    for (int i = 0; i < 3; ++i) {
        // A blank indent reads as 0, which is always in range, so a mixed indent left empty does
        // not block OK.
        const double v = readLeadingReal(indents_[i]->text());
        if (v < indentLow_ - slack || v > indentHigh_ + slack) {
            cMessage m;
            warnOutOfRangeReal(m, indentName[i], "Format", indentLow_, indentHigh_, this);
            indents_[i]->setFocus();
            return false;
        }
    }
    return true;
}

// Rebuilds the list from rec_.tabs, so that a list index is also the index of the stop; Clear and
// showTabKind depend on that. Callers that fill it only for display must reset tabsChanged_
// afterwards.
void cFormatParaDlg::fillTabList(int32_t selected) {
    tabs_->clear();
    for (int i = 0; i < rec_.tabs.count(); ++i) tabs_->add(cString(printTwoDecimals(rec_.tabs.at(i).position)));
    // Skipped for an empty array, where the upper bound would be -1 and std::clamp needs low <=
    // high.
    if (rec_.tabs.count() > 0) tabs_->select(std::clamp(selected, 0, int32_t(rec_.tabs.count()) - 1));
    showTabKind();
    tabsChanged_ = true;
}

void cFormatParaDlg::showTabKind() {
    // With nothing selected the first stop's kind is shown, and with no stops at all, kind 0, the
    // left button.
    const int32_t at = std::max(tabs_->selection(), 0);
    tabKinds_->setChecked(paraDlgTabLeft + (at < rec_.tabs.count() ? rec_.tabs.at(at).kind : 0));
}

void cFormatParaDlg::setTab() {
    const std::string text = tabs_->text();
    if (text.empty()) return;
    if (text != "0" && !isTabPosition(text)) {
        showWarning("Invalid tab position", "Tabs", this);
        tabs_->setFocus();
        return;
    }
    const double v = readLeadingReal(text);
    // The picture allows a minus sign, so "-1" gets this far and is refused here, with a message
    // that gives the permitted range.
    if (v < tabLow_ - slack || v > tabHigh_ + slack) {
        cMessage m;
        warnOutOfRangeReal(m, "Tab position", "Tabs", tabLow_, tabHigh_, this);
        tabs_->setFocus();
        return;
    }
    // The kind is the button's offset from paraDlgTabLeft; an id below that counts as kind 0.
    const int32_t kind = std::max<int32_t>(tabKinds_->checkedId(), paraDlgTabLeft) - paraDlgTabLeft;
    const int at = rec_.tabs.setTab(uint8_t(kind), float(v), tabTolerance);
    // When the array takes no more stops, the list and tabsChanged_ stay as they were.
    if (at < 0) {
        showInformation("Cannot insert more tabs", "Tabs", this);
        return;
    }
    tabs_->setFocus();
    fillTabList(at);
}

bool runFormatParaDialog(zWindow* owner, cParaAttr& record, uint16_t& mask, double tabBase, double tabLimit,
                         bool inches) {
    // mask is read here with its meaning on entry, mixed, and replaced below with its meaning on
    // return, unchanged.
    cFormatParaDlg d(owner, record, mask, tabBase, tabLimit, inches);
    if (!d.ok()) return false;
    record = d.paragraph();
    mask = d.mask();
    return true;
}
