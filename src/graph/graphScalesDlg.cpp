// The Scales dialog: each scale automatic or fixed, linear or logarithmic (kept in decades,
// shown and typed as plain values), with an automatic step and its sub-divisions.
#include <cmath>

#include "graph/graphDialogs.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zEditLine.h"
#include "shell/isNumberText.h"
#include "util/messages.h"
#include "util/numberText.h"

namespace {
constexpr const char* realPicture = "[0-9eE+'-'.](16)";
enum : int32_t { autoBox = 1, fromEdit = 2, toEdit = 3, byEdit = 4, subEdit = 5, logBox = 6, stepBox = 7 };
// Row 0 is the y scale and row 1 the x scale; the dialog's control ids must follow the order of
// the enum above within each row.
int32_t idOf(int s, int32_t part) { return scalesDlgYAuto + graphDlgRowStep * s + part - autoBox; }

// A decade exponent as an integer, kept where 10 to its power is a finite number.
long double decade(long double v) {
    // The negated test also sends a value that is not a number to -307.
    if (!(v >= -307)) v = -307;
    if (v > 309) v = 309;
    return std::trunc(v);
}
long double power10(long double v) { return std::pow(10.0L, decade(v)); }

// A typed plain value of a logarithmic scale as the exponent stored.
long double exponentOf(long double v, bool up) {
    // Zero and negative values have no logarithm and count as 1, exponent 0. From rounds down and
    // To rounds up so that the typed range stays covered: 30 becomes 1 as From and 2 as To.
    if (v <= 0) v = 1;
    long double e = up ? std::ceil(std::log10(v)) : std::floor(std::log10(v));
    return e > 309 ? 309 : e;
}
long double stepExponentOf(long double v) {
    // Exponent 0 is kept for "no step"; a positive step is at least one decade and otherwise goes
    // to the nearest: 5 gives 1, 20 gives 1, 50 gives 2.
    if (v <= 0) return 0;
    if (v < 10) v = 10;
    const long double e = std::floor(std::log10(v) + 0.5L);
    return e > 309 ? 309 : e;
}
}  // namespace

cScaleTexts::cScaleTexts(const cGraphScale& s) {
    automatic = (s.flags & scaleAutomatic) != 0;
    logarithmic = (s.flags & scaleLogarithmic) != 0;
    autoStep = (s.flags & scaleAutoStep) != 0;
    // The automatic texts are filled only from a valid effective range. They are kept apart from
    // the shown ones so that automaticClicked can bring them back after an edit.
    if (s.flags & scaleRangeValid) {
        const long double values[3] = {s.effFrom, s.effTo, s.effStep};
        cString* out[3] = {&autoFrom, &autoTo, &autoBy};
        for (int i = 0; i < 3; ++i) *out[i] = longDoubleToString(logarithmic ? power10(values[i]) : values[i], 4);
    }
    if (automatic) {
        from = autoFrom, to = autoTo, by = autoBy;
    } else if (!logarithmic) {
        from = s.fromText, to = s.toText, by = s.stepText;
    } else {
        // The stored texts of a logarithmic scale hold exponents, so the shown values are rebuilt
        // from the numbers: a from of 2 shows as 100.
        from = longDoubleToString(power10(s.from), 0);
        to = longDoubleToString(power10(s.to), 0);
        // A step below one decade is shown as the exponent itself. Through power10 a step of 0
        // would show as 1, which stepExponentOf would store as a whole decade.
        const long double n = decade(s.step);
        by = n < 1 ? intToString(int32_t(n)) : longDoubleToString(power10(n), 0);
    }
    subDivisions = s.subDivisions;
}

// On a logarithmic scale the texts are turned into exponents in place, so this may run only once
// per object: "1000" becomes "3", and a second call would make that 0.
void cScaleTexts::store(cGraphScale& s) {
    if (logarithmic) {
        from = longDoubleToString(exponentOf(graphNumberOf(from), false), 0);
        to = longDoubleToString(exponentOf(graphNumberOf(to), true), 0);
        by = longDoubleToString(stepExponentOf(graphNumberOf(by)), 0);
    }
    // Only these three bits are replaced; scaleRangeValid stays as it was.
    s.flags = uint8_t(s.flags & ~(scaleAutomatic | scaleLogarithmic | scaleAutoStep));
    if (automatic) s.flags |= scaleAutomatic;
    if (logarithmic) s.flags |= scaleLogarithmic;
    if (autoStep) s.flags |= scaleAutoStep;
    clampRealText(from, s.fromText, s.from);
    clampRealText(to, s.toText, s.to);
    clampRealText(by, s.stepText, s.step);
    s.subDivisions = uint8_t(subDivisions);
}

// The dialog runs inside its own constructor. The controls work on the copies in texts_, and the
// two scales are written only when runAndReport answers true.
cGraphScalesDlg::cGraphScalesDlg(zWindow* owner, cGraph& graph, cGraphScale& yScale, cGraphScale& xScale,
                                 int32_t* allRequest)
    : cGraphSubDlg(owner, (registerGraphDialogs(), graphScalesDialogId)),
      graph_(graph),
      scales_{&yScale, &xScale},
      texts_{cScaleTexts(yScale), cScaleTexts(xScale)} {
    for (int s = 0; s < 2; ++s) {
        cScaleTexts& t = texts_[s];
        auto* automatic = new zCheckBox(this, idOf(s, autoBox), &t.automatic);
        auto* logarithmic = new zCheckBox(this, idOf(s, logBox), &t.logarithmic);
        zEditLine* edits[3] = {new zEditLine(this, idOf(s, fromEdit), &t.from, realPicture),
                               new zEditLine(this, idOf(s, toEdit), &t.to, realPicture),
                               new zEditLine(this, idOf(s, byEdit), &t.by, realPicture)};
        new zEditLine(this, idOf(s, subEdit), &t.subDivisions, "##");
        auto* step = new zCheckBox(this, idOf(s, stepBox), &t.autoStep);
        if (!allControlsExist()) continue;
        // An automatic range implies an automatic step, so the box is checked and locked until the
        // range becomes fixed.
        if (t.automatic) {
            t.autoStep = 1;
            step->enable(false);
        }
        automatic->setHandler([this, s](zControl&, int32_t code) { if (code == bnClicked) automaticClicked(s); });
        // Switching between linear and logarithmic shares this handler because the automatic texts
        // shown fit only one of the two kinds.
        logarithmic->setHandler([this, s](zControl&, int32_t code) { if (code == bnClicked) automaticClicked(s); });
        step->setHandler([this, s](zControl&, int32_t code) { if (code == bnClicked) autoStepClicked(s); });
        for (int e = 0; e < 3; ++e)
            edits[e]->setHandler([this, s, e](zControl&, int32_t code) {
                // Changes made by the dialog itself while live_ is 0 are ignored; otherwise
                // filling an edit would count as typing and clear the automatic box.
                if (code != enChange || !live_ || !isVisible()) return;
                if (e == 2) stepEdited(s);
                else rangeEdited(s);
            });
    }
    if (!allControlsExist()) return;
    transferToControls();
    live_ = 1;
    if (runAndReport(allRequest)) {
        texts_[0].store(yScale);
        texts_[1].store(xScale);
    }
}

cGraphScalesDlg::~cGraphScalesDlg() = default;

void cGraphScalesDlg::automaticClicked(int s) {
    auto* automatic = static_cast<zCheckBox*>(control(idOf(s, autoBox)));
    auto* step = static_cast<zCheckBox*>(control(idOf(s, stepBox)));
    // Leaving automatic keeps the shown numbers as the starting point for a fixed range and only
    // unlocks the step box.
    if (!automatic->check()) {
        step->enable(true);
        return;
    }
    cScaleTexts& t = texts_[s];
    const int32_t log = static_cast<zCheckBox*>(control(idOf(s, logBox)))->check();
    // The automatic texts were computed for the kind stored in the scale, which does not change
    // while the dialog runs. If the logarithmic box now differs from it, the edits are emptied
    // instead.
    const bool same = (log != 0) == ((scales_[s]->flags & scaleLogarithmic) != 0);
    t.from = same ? t.autoFrom : cString();
    t.to = same ? t.autoTo : cString();
    t.by = same ? t.autoBy : cString();
    live_ = 0;
    for (int32_t part : {fromEdit, toEdit, byEdit}) control(idOf(s, part))->transferTo();
    step->setCheck(1);
    step->enable(false);
    live_ = 1;
}

void cGraphScalesDlg::autoStepClicked(int s) {
    if (!static_cast<zCheckBox*>(control(idOf(s, stepBox)))->check()) return;
    cScaleTexts& t = texts_[s];
    // Writing the By edit would otherwise reach stepEdited, which clears the very box just
    // checked.
    live_ = 0;
    control(idOf(s, fromEdit))->transferFrom();
    control(idOf(s, toEdit))->transferFrom();
    long double from = graphNumberOf(t.from), to = graphNumberOf(t.to);
    const bool log = (scales_[s]->flags & scaleLogarithmic) != 0;
    // The step is asked for in exponents, with the range widened to whole decades: 30 to 5000
    // becomes 1 to 4, and a step of 1 is then shown as 10.
    if (log) {
        from = std::floor(std::log10(from <= 0 ? 1 : from));
        to = std::ceil(std::log10(to <= 0 ? 1 : to));
    }
    const long double step = s == 0 ? graph_.yAutoStep(from, to) : graph_.xAutoStep(from, to);
    t.by = longDoubleToString(log ? power10(step) : step, 4);
    control(idOf(s, byEdit))->transferTo();
    live_ = 1;
}

// Typing a From or To makes the range fixed but leaves the step box checked as it was, now open to
// the user.
void cGraphScalesDlg::rangeEdited(int s) {
    static_cast<zCheckBox*>(control(idOf(s, autoBox)))->setCheck(0);
    control(idOf(s, stepBox))->enable(true);
}

// A typed step makes the range fixed too, since an automatic scale cannot hold a step of its own.
void cGraphScalesDlg::stepEdited(int s) {
    rangeEdited(s);
    static_cast<zCheckBox*>(control(idOf(s, stepBox)))->setCheck(0);
}

bool cGraphScalesDlg::checkOk() {
    struct field { int32_t part; const char* text; };
    const field fields[3] = {{fromEdit, "Illegal Constant (From:)"}, {toEdit, "Illegal Constant (To:)"},
                             {byEdit, "Illegal Constant (By:)"}};
    // Both From edits are checked first, then both To, then both By; the first bad one takes the
    // focus and ends the check.
    for (const field& f : fields)
        for (int s = 0; s < 2; ++s) {
            zControl* edit = control(idOf(s, f.part));
            // A disabled edit stored nothing; what it shows is what it holds.
            const std::string& text = static_cast<zEditLine*>(edit)->text();
            if (isNumberText(text.c_str())) continue;
            edit->setFocus();
            showWarning(f.text, this->text().c_str(), this);
            return false;
        }
    return true;
}
