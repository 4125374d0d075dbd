// The variable inspector: its layout, binding to a variable by name, and the display of its
// shape and values.
#include "program/cInspDlg.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "interp/cVar.h"
#include "platform/core/zApp.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zDialogTemplate.h"
#include "platform/dlg/zEditLine.h"
#include "platform/dlg/zScrollBar.h"
#include "platform/system.h"
#include "program/cDataPane.h"
#include "shell/buttonArt.h"
#include "values/cDataFile.h"

namespace {
// Shows one variable, found by name, in a modeless dialog that is refreshed on request or, while a
// watched program runs, at idle time. resolveVariable binds the name, reshapeRows fits the index
// rows to the rank, and refreshDisplay writes texts, ranges and column. They run in that order,
// because reshapeRows compares with the rank that refreshDisplay stores afterwards. User input
// changes indices_, which giveIndicesToColumn hands to the data pane. The flag updating_ marks the
// dialog's own writes to its edits, so that the change handlers ignore them.
constexpr int16_t rowY[cInspDlg::maxRank] = {82, 95, 108, 121, 135, 148, 161, 174};

void registerTemplate() {
    registerButtonBitmaps();
    // The template outlives the dialog, so a later inspector finds it already there.
    if (zDialogTemplates::find(cInspDlg::templateId)) return;
    using k = zControlClass;
    const uint32_t stop = ctlTabStop;
    zDialogTemplate t{cInspDlg::templateId, "Inspector", {0, 0, 290, 232}, "Helv", 8, dlgSystemMenu, {}};
    auto add = [&t](int32_t id, k kind, const char* text, zDlgRect r, uint32_t style = 0) {
        t.controls.push_back({id, kind, text, r, style});
    };
    add(-1, k::staticText, "Name:", {6, 7, 26, 8});
    add(cInspDlg::idName, k::editLine, "", {34, 5, 130, 12}, ctlAutoScroll | ctlBorder | stop | ctlGroup);
    add(2, k::pushButton, "Close", {234, 5, 50, 14}, stop | ctlGroup);
    add(cInspDlg::idUpdate, k::pushButton, "&Update", {234, 22, 50, 14}, stop);
    add(cInspDlg::idWatch, k::checkBox, "&Watch", {234, 40, 50, 12}, stop | ctlAuto);
    add(-1, k::staticText, "Kind:", {6, 24, 26, 8});
    add(cInspDlg::idKind, k::staticText, "", {34, 24, 70, 8});
    add(-1, k::staticText, "Type:", {110, 24, 26, 8});
    add(cInspDlg::idType, k::staticText, "", {138, 24, 80, 8});
    add(-1, k::staticText, "Dim:", {6, 35, 26, 8});
    add(cInspDlg::idDim, k::staticText, "", {34, 35, 70, 8});
    add(-1, k::staticText, "Length:", {110, 35, 28, 8});
    add(cInspDlg::idLength, k::staticText, "", {138, 35, 90, 8});
    add(-1, k::staticText, "Watching variable of function:", {6, 48, 110, 8});
    add(cInspDlg::idWatched, k::staticText, "", {118, 48, 166, 8});
    add(-1, k::staticText, "Execution point at function:", {6, 58, 110, 8});
    add(cInspDlg::idExecution, k::staticText, "", {118, 58, 166, 8});
    add(cInspDlg::idDimHeader, k::staticText, "Dim", {6, 71, 14, 8});
    add(cInspDlg::idIndexHeader, k::staticText, "Index", {24, 71, 40, 8});
    add(-1, k::staticText, "Range", {84, 71, 40, 8});
    add(-1, k::staticText, "Data", {132, 71, 40, 8});
    for (int32_t i = 0; i < cInspDlg::maxRank; ++i) {
        const int16_t y = rowY[i];
        // Only the first button opens a group and is a tab stop, so the radio buttons of all rows
        // act as one choice.
        add(cInspDlg::idFirstRadio + i, k::radioButton, "", {8, int16_t(y + 1), 10, 10},
            ctlAuto | (i == 0 ? ctlGroup | stop : 0u));
        add(cInspDlg::idFirstIndex + i, k::editLine, "", {22, y, 40, 12}, ctlAutoScroll | ctlBorder | stop);
        add(cInspDlg::idFirstUp + i, k::bitmapButton, "", {63, y, 9, 6});
        add(cInspDlg::idFirstDown + i, k::bitmapButton, "", {63, int16_t(y + 6), 9, 6});
    }
    // The column spans the index labels and the values; the bar under it only the values.
    add(cInspDlg::idData, k::pane, "", {78, 82, 196, 130});
    // Bar and pane both end at 274 (128 + 146 and 78 + 196), which leaves the left 50 units of the
    // pane to the index labels.
    add(cInspDlg::idHorizontal, k::scrollBar, "", {128, 213, 146, 10});
    add(cInspDlg::idVertical, k::scrollBar, "", {274, 82, 10, 130}, ctlVertical);
    zDialogTemplates::add(t);
}

const char* textOr(const char* s, const char* fallback) { return s && *s ? s : fallback; }
// A function's own name without its module; empty for a main function.
const char* functionName(const cExFunction* f) { return f && f->localName ? f->localName : f && f->name ? f->name : ""; }
const char* moduleName(const cExFunction* f) {
    const char* name = f ? f->codeModuleName() : nullptr;
    return name ? name : "";
}
// Empty names read as "Main", so the main function of an unnamed module shows as "Main.Main".
std::string placeText(const cExFunction* f) {
    return std::string(textOr(moduleName(f), "Main")) + "." + textOr(functionName(f), "Main");
}
}  // namespace

// Control objects come first, then the buttons, pane and scrollers built on them, then the
// handlers, and last the first binding and display. If a control is missing, the constructor
// returns before constructedOk_ is set and nothing is shown.
cInspDlg::cInspDlg(zWindow* owner, cInspectorHost* host, cExFunction* function, const char* name,
                   const std::string& caption, std::function<void()> closed)
    : cFormDialog((registerTemplate(), owner), templateId), host_(host), closed_(std::move(closed)) {
    setCaption(caption);
    kindText_ = new zStaticText(this, idKind);
    typeText_ = new zStaticText(this, idType);
    dimText_ = new zStaticText(this, idDim);
    lengthText_ = new zStaticText(this, idLength);
    dimHeader_ = new zStaticText(this, idDimHeader);
    indexHeader_ = new zStaticText(this, idIndexHeader);
    watchedText_ = new zStaticText(this, idWatched);
    executionText_ = new zStaticText(this, idExecution);
    nameEdit_ = new zEditLine(this, idName, &name_, nullptr, 256);
    updateButton_ = new zPushButton(this, idUpdate);
    watchBox_ = new zCheckBox(this, idWatch, &watch_);
    for (int32_t i = 0; i < maxRank; ++i) {
        radios_[i] = new zRadioButton(this, idFirstRadio + i);
        indexEdits_[i] = new zEditLine(this, idFirstIndex + i, &indexTexts_[i], nullptr, 256);
    }
    radioGroup_ = new zRadioGroup(this, idFirstRadio, idFirstRadio + maxRank - 1, &runningRadio_);
    horizontalBar_ = new zScrollBar(this, idHorizontal);
    verticalBar_ = new zScrollBar(this, idVertical);
    // This control only marks the place of the data pane: its rectangle is read for the pane, then
    // it is destroyed.
    zControl* placeholder = control(idData);
    if (!allControlsExist() || !placeholder) return;
    for (int32_t i = 0; i < maxRank; ++i) {
        upButtons_[i] = std::make_unique<cIndexUpButton>(this, idFirstUp + i);
        downButtons_[i] = std::make_unique<cIndexDownButton>(this, idFirstDown + i);
    }

    // The value area is as wide as the bar under it.
    dataPane_ = std::make_unique<cDataPane>(this, placeholder->geometry(), horizontalBar_->geometry().width(),
                                            &indexBase_);
    placeholder->destroy();

    targetFunction_ = function;
    if (function) {
        watchedModule_ = moduleName(function);
        watchedFunction_ = functionName(function);
    }
    if (name) name_ = name;
    showWatchedFunction();
    nameEdit_->setText(name_.str());
    cExecutor* x = host_ ? host_->inspectorExecutor() : nullptr;
    executor_ = x;
    // Without an executor indices count from 1. The pane holds a pointer to this member, so it
    // follows later changes.
    indexBase_ = x ? x->firstIndex : 1;
    vertScroller_ = std::make_unique<cDataVertScroller>(verticalBar_, dataPane_->rowCount(), this);
    horizScroller_ = std::make_unique<cDataHorizScroller>(horizontalBar_, this);

    updateButton_->setHandler([this](zControl&, int32_t code) {
        if (code == bnClicked) update();
    });
    // The box is checked before its handler exists, so watchClicked is called by hand. It can lead
    // to update or refreshDisplay, which use the pane, the scrollers and the step buttons; all of
    // them must exist by now.
    watchBox_->setCheck(1);
    watchClicked();
    watchBox_->setHandler([this](zControl&, int32_t code) {
        if (code == bnClicked) watchClicked();
    });
    radioGroup_->setChecked(idFirstRadio);
    for (int32_t i = 0; i < maxRank; ++i) {
        radios_[i]->setHandler([this](zControl&, int32_t code) {
            if (code == bnClicked) radioChanged();
        });
        indices_[i] = indexBase_;
        indexTexts_[i] = std::to_string(indexBase_).c_str();
        updating_ = true;
        indexEdits_[i]->setText(indexTexts_[i].str());
        updating_ = false;
        upButtons_[i]->setBounds(indexEdits_[i], indexBase_, 1);
        downButtons_[i]->setBounds(indexEdits_[i], indexBase_, 1);
        indexEdits_[i]->setHandler([this, i](zControl&, int32_t code) {
            if (code == enChange) indexEdited(i);
            else if (code == enKillFocus) indexLeft(i);
        });
    }
    nameEdit_->setHandler([this](zControl&, int32_t code) {
        if (code == enChange) nameChanged();
    });
    // 99 means that nothing is shown yet, so the next refreshDisplay treats kind, type and rank as
    // changed.
    shownKind_ = shownType_ = shownRank_ = 99;
    lastCurrentFunction_ = nullptr;
    std::fill(std::begin(shownLengths_), std::end(shownLengths_), 0u);

    // hideIndexRows must run while shownRank_ is still 99: it then hides each row from the
    // variable's rank up to the eighth. refreshDisplay replaces the 99 once a variable is bound.
    resolveVariable();
    hideIndexRows();
    refreshDisplay();
    // showExecutionPoint returns at once when there is no current function, as
    // lastCurrentFunction_ is null too, so the default text is set first.
    setText(executionText_, "Main.Main");
    showExecutionPoint();

    setCloseNotification([this](int32_t) {
        if (closed_) closed_();
    });
    constructedOk_ = true;
    dataPane_->show();
    centerOnScreen();
    showModeless();
}

cInspDlg::~cInspDlg() {
    // The owner is told through the callback only when the user closes the dialog.
    setCloseNotification(nullptr);
    // The idle list holds a pointer to this dialog, which has to be gone before the object is.
    setIdleUpdates(false);
    // Scrollers and pane refer to the dialog and its bars, so they go while those still exist.
    vertScroller_.reset();
    horizScroller_.reset();
    dataPane_.reset();
}

void cInspDlg::setText(zStaticText* t, const std::string& text) {
    // Idle updates come here again and again; equal text is not written, which saves the redraw.
    if (t && t->text() != text) t->setText(text);
}

void cInspDlg::setCaption(const std::string& text) { cFormDialog::setCaption("Inspector: " + text); }

void cInspDlg::repaintData() {
    if (!dataPane_) return;
    ++dataRepaints_;
    dataPane_->invalidate();
    dataPane_->update();
}

int32_t cInspDlg::onCommand(const zCommandEvt& e) { return cFormDialog::onCommand(e); }

void cInspDlg::endDialog(int32_t code) {
    setIdleUpdates(false);
    cFormDialog::endDialog(code);
}

// ---- binding ----

cExFunction* cInspDlg::liveTarget() {
    // Asks the host before the function pointer is used. The variable was reached through that
    // function, so it is dropped along with it. The watched names stay, so that resolveVariable
    // can bind again.
    if (targetFunction_ && host_ && !host_->functionAlive(targetFunction_)) {
        targetFunction_ = nullptr;
        forgetVariable();
    }
    return targetFunction_;
}

// The pane has its own copy of the pointer, so both are cleared together. The name is kept for the
// next resolve.
void cInspDlg::forgetVariable() {
    variable_ = nullptr;
    variableIndex_ = -1;
    if (dataPane_) dataPane_->variable = nullptr;
}

void cInspDlg::resolveVariable() {
    cExecutor* x = executor_;
    liveTarget();
    // A lost target is taken up again when the viewed frame has the watched module and function
    // names, as when the function is called anew.
    if (!targetFunction_ && x && x->viewedFrame && (!host_ || host_->functionAlive(x->viewedFrame))) {
        cExFunction* v = x->viewedFrame;
        if (watchedModule_ == moduleName(v) && watchedFunction_ == functionName(v)) targetFunction_ = v;
    }
    cExFunction* f = targetFunction_;
    // A leading "%" asks for a global: "%x" is looked up as "x" in the main function of the
    // target's module. A lone "%" finds nothing.
    isGlobal_ = name_.length() > 0 && name_.c_str()[0] == '%';
    if (f && isGlobal_) f = f->runModule ? f->runModule->mainFunction() : nullptr;
    const char* search = name_.c_str() + (isGlobal_ ? 1 : 0);
    variableIndex_ = f && *search ? f->findVariableIndex(search, true) : -1;
    // Slots 1 to paramCount are parameters: with two of them, indices 1 and 2 count as references
    // and index 3 does not.
    if (variableIndex_ >= 0 && variableIndex_ < f->varCount && f->vars) {
        variable_ = f->vars[variableIndex_];
        // A parameter lives only as long as its call.
        isReference_ = variableIndex_ >= 1 && variableIndex_ <= f->paramCount;
    } else {
        variable_ = nullptr;
        variableIndex_ = -1;
    }
    // A valid slot may hold no variable; index and pointer then both say that nothing is bound.
    if (!variable_) variableIndex_ = -1;
    if (dataPane_) dataPane_->variable = variable_;
}

void cInspDlg::dropStaleReference() {
    liveTarget();
    // A living function is not enough for a parameter: it is forgotten as soon as another frame is
    // the current one.
    if (variable_ && isReference_ && (!executor_ || targetFunction_ != executor_->currentFrame)) forgetVariable();
}

cVar* cInspDlg::inspectedVariable() {
    dropStaleReference();
    // Clears only the view's change mark. The inspector's own mark is cleared in reshapeRows, so
    // neither display hides a change from the other. The cast is needed because ~ yields an int.
    if (variable_) variable_->flags &= uint8_t(~varChangedView);
    return variable_;
}

// A null function keeps the watched names, so the target can be found again through the viewed
// frame. A null or empty name keeps the present one.
void cInspDlg::setTarget(cExFunction* function, const char* name) {
    targetFunction_ = function;
    if (function) {
        watchedModule_ = moduleName(function);
        watchedFunction_ = functionName(function);
        showWatchedFunction();
    }
    forgetVariable();
    if (name && *name && std::strcmp(name_.c_str(), name) != 0) {
        name_ = name;
        // Without the flag, writing the edit would start nameChanged in the middle of this change
        // of target.
        updating_ = true;
        nameEdit_->setText(name_.str());
        updating_ = false;
    }
    resolveVariable();
    reshapeRows();
    refreshDisplay();
}

void cInspDlg::refresh(const cExModule* module) {
    cExFunction* f = liveTarget();
    // A null module matches no function here, so a living target is kept and only redrawn. A
    // target in the given module is released and looked up again by name, because its variables
    // may have been replaced.
    if (!f || (module && f->runModule == module)) {
        targetFunction_ = nullptr;
        forgetVariable();
        resolveVariable();
    }
    reshapeRows();
    refreshDisplay();
}

void cInspDlg::setExecutor(cExecutor* executor) {
    executor_ = executor;
    lastCurrentFunction_ = nullptr;
    // Pointers from the previous executor must not be kept: the null target drops them and binds
    // by name against the new one.
    setTarget(nullptr, nullptr);
    update();
}

void cInspDlg::update() {
    showExecutionPoint();
    dropStaleReference();
    cExecutor* x = executor_;
    bool changed = false;
    cVar* before = variable_;
    // Without a viewed frame or a name the binding is given up, and the display is renewed only if
    // there was one.
    if (x && x->viewedFrame && name_.length() > 0) {
        cExFunction* f = liveTarget();
        if (!f || !variable_) {
            // For a local parameter the slot is read again even though the name is already
            // resolved. This is done only while the viewed frame is the target itself.
            resolveVariable();
        } else if (!isGlobal_ && variableIndex_ >= 0 && x->viewedFrame == f && variableIndex_ <= f->paramCount &&
                   variableIndex_ < f->varCount) {
            // A parameter is a new variable at every call.
            variable_ = f->vars[variableIndex_];
            // Slot 0 is read again as well but is not a reference, the same rule as in
            // resolveVariable.
            isReference_ = variableIndex_ >= 1;
            if (!variable_) variableIndex_ = -1;
            dataPane_->variable = variable_;
        }
        // Either the variable was marked as changed or the name now leads to another object. The
        // mark stays set until reshapeRows clears it.
        changed = (variable_ && (variable_->flags & varChangedInspect)) || variable_ != before;
    } else if (variable_ || variableIndex_ >= 0) {
        forgetVariable();
        changed = true;
    }
    // Idle updates mostly end here, which keeps watching cheap and the column steady.
    if (!changed) return;
    reshapeRows();
    refreshDisplay();
}

// ---- index rows ----

void cInspDlg::hideIndexRows() {
    // With nothing bound, the headers and all eight rows go, whatever was shown before.
    if (!variable_) {
        dimHeader_->hide();
        indexHeader_->hide();
        for (int32_t i = 0; i < maxRank; ++i) {
            upButtons_[i]->hide();
            downButtons_[i]->hide();
            indexEdits_[i]->hide();
            radios_[i]->hide();
        }
        return;
    }
    const int32_t r = variable_->rank;
    if (r <= 0) indexHeader_->hide();
    if (r < 2) dimHeader_->hide();
    // Only rows the old rank had and the new one lacks are hidden: going from rank 3 to rank 1
    // hides rows 1 and 2. A shownRank_ of 99 is cut to 8.
    for (int32_t i = std::max(r, 0); i < std::min(shownRank_, int32_t(maxRank)); ++i) {
        upButtons_[i]->hide();
        downButtons_[i]->hide();
        indexEdits_[i]->hide();
        radios_[i]->hide();
    }
    // With a single dimension there is no running dimension to choose, so its button goes too.
    if (r == 1) radios_[0]->hide();
}

void cInspDlg::showIndexRows() {
    if (!variable_) return;
    const int32_t r = std::min<int32_t>(variable_->rank, maxRank);
    if (r > 0) indexHeader_->show();
    if (r > 1) dimHeader_->show();
    for (int32_t i = 0; i < r; ++i) {
        upButtons_[i]->show();
        downButtons_[i]->show();
        indexEdits_[i]->show();
        // Radio buttons appear from two dimensions on, matching the rule in hideIndexRows.
        if (r > 1) radios_[i]->show();
    }
}

void cInspDlg::reshapeRows() {
    if (variable_) {
        if (variable_->rank != shownRank_) {
            hideIndexRows();
            showIndexRows();
        }
        // Marks the change as taken over; otherwise update would redraw at each idle turn.
        variable_->flags &= uint8_t(~varChangedInspect);
    } else {
        hideIndexRows();
    }
}

// A dimension outside the rank has length 0, so callers may loop over all eight rows. Lengths
// beyond the signed range are held at INT32_MAX.
int32_t cInspDlg::lengthOf(int32_t dim) const {
    if (!variable_ || !variable_->dims || dim < 0 || dim >= variable_->rank) return 0;
    return int32_t(std::min<uint32_t>(variable_->dims[dim], INT32_MAX));
}

// The caller must have set updating_, since each setText would otherwise come back through
// indexEdited.
void cInspDlg::setIndexTexts() {
    for (int32_t i = 0; i < maxRank; ++i) {
        indices_[i] = indexBase_;
        indexTexts_[i] = std::to_string(indexBase_).c_str();
        indexEdits_[i]->setText(indexTexts_[i].str());
    }
}

void cInspDlg::giveIndicesToColumn(int32_t running) { dataPane_->setIndices(indices_, running); }

void cInspDlg::setVerticalRange(int32_t dim) {
    // An empty dimension at base 1 gives a = 1 and b = 0; min and max turn this into 0 to 1, so
    // the range is never reversed. Length 10 gives 1 to 10.
    const int32_t a = indexBase_, b = indexBase_ + lengthOf(dim) - 1;
    vertScroller_->setRange(std::min(a, b), std::max(a, b), dataPane_->rowCount());
}

// ---- the display ----

void cInspDlg::showWatchedFunction() {
    setText(watchedText_, std::string(textOr(watchedModule_.c_str(), "Main")) + "." +
                              textOr(watchedFunction_.c_str(), "Main"));
}

void cInspDlg::showExecutionPoint() {
    cExecutor* x = executor_;
    const cExFunction* current = x ? x->currentFrame : nullptr;
    if (current == lastCurrentFunction_) return;
    setText(executionText_, current ? placeText(current) : "Main.Main");
    lastCurrentFunction_ = current;
}

// Compares the variable with the shown values and writes the differences. A new shape sets the
// indices back to the base, while new lengths alone keep them.
void cInspDlg::refreshDisplay() {
    dropStaleReference();
    cVar* v = variable_;
    if (!v || v->type < 1) {
        for (zStaticText* t : {kindText_, typeText_, dimText_, lengthText_}) setText(t, "?");
        // Forgets the old shape, so the next variable counts as new even if it has the same kind,
        // type and rank.
        shownKind_ = shownType_ = shownRank_ = 99;
        std::fill(std::begin(shownLengths_), std::end(shownLengths_), 0u);
        dataPane_->setHorizontalOffset(0);
        vertScroller_->setRange(indexBase_, indexBase_, dataPane_->rowCount());
        vertScroller_->setPosition(indexBase_);
        horizScroller_->setPosition(0);
        repaintData();
        return;
    }
    updating_ = true;
    const int32_t r = std::min<int32_t>(v->rank, maxRank);
    bool shapeChanged = false, lengthsChanged = false;
    if (v->kind != shownKind_ || r != shownRank_) {
        // The rank decides first: 0 is a scalar whatever the kind. Kinds below 3 are arrays at any
        // higher rank; the others are a vector at rank 1 and a matrix above it.
        const char* kind = r < 0 ? "?" : r == 0 ? "Scalar" : v->kind < 3 ? "Array" : r == 1 ? "Vector" : "Matrix";
        setText(kindText_, kind);
        shownKind_ = v->kind;
        shapeChanged = true;
    }
    // Files are looked at each time, because a file can become binary or stop being so while the
    // type stays 1.
    if (v->type != shownType_ || v->type == 1) {
        std::string type = "?";
        switch (v->type) {
        case 1: {
            const auto* file = dynamic_cast<const cDataFile*>(v->data);
            type = file && file->isBinary() ? "Binary File" : "File";
            break;
        }
        case 2: type = "String"; break;
        case 3: type = "Boolean"; break;
        case 4: case 5: type = "Real"; break;
        case 6: case 7: type = "Complex"; break;
        default: break;
        }
        setText(typeText_, type);
        shownType_ = v->type;
    }
    if (r != shownRank_) {
        setText(dimText_, r < 0 ? "?" : std::to_string(r));
        shownRank_ = r;
        shapeChanged = true;
    }
    // Without storage the lengths are unknown, and the index rows and ranges are left alone; the
    // column draws no rows.
    if (!v->data || !v->data->hasStorage()) {
        if (r != 0) std::fill(std::begin(shownLengths_), std::end(shownLengths_), 0u);
        setText(lengthText_, r == 0 ? "1" : "?");
    } else {
        // A new shape resets everything anyway, so lengths are compared only without one. A zero
        // length always counts as changed.
        if (!shapeChanged)
            for (int32_t i = 0; i < r; ++i)
                if (!v->dims || v->dims[i] != shownLengths_[i] || v->dims[i] == 0) lengthsChanged = true;
        const int32_t base = executor_ ? executor_->firstIndex : 1;
        // All indices were counted from the old base, so a new one starts them over.
        if (base != indexBase_) {
            indexBase_ = base;
            shapeChanged = true;
        }
        if (shapeChanged || lengthsChanged) {
            std::fill(std::begin(shownLengths_), std::end(shownLengths_), 0u);
            std::string length = "1";
            if (r > 0 && v->dims) {
                length.clear();
                for (int32_t i = 0; i < r; ++i) {
                    if (i) length += 'x';
                    length += std::to_string(v->dims[i]);
                    shownLengths_[i] = v->dims[i];
                }
            }
            setText(lengthText_, length);
            // Shrinking can leave an index outside: index 8 at base 1 gives 7, which is not below
            // a new length of 5. All indices then start over.
            if (!shapeChanged)
                for (int32_t i = 0; i < r; ++i)
                    if (int64_t(indices_[i]) - indexBase_ >= int64_t(lengthOf(i))) shapeChanged = true;
        }
        const int32_t running = std::clamp(runningRadio_ - idFirstRadio, 0, std::max(r - 1, 0));
        if (shapeChanged) {
            setIndexTexts();
            for (int32_t i = 0; i < maxRank; ++i) {
                // Length 10 at base 1 gives the up button the bound 10. An empty dimension gives
                // the base itself, so neither button can leave it.
                const int32_t high = indexBase_ + std::max(lengthOf(i) - 1, 0);
                downButtons_[i]->setBounds(indexEdits_[i], indexBase_, 1);
                upButtons_[i]->setBounds(indexEdits_[i], high, 1);
            }
            runningRadio_ = idFirstRadio;
            if (r >= 2) radioGroup_->setChecked(idFirstRadio);
            // The indices go first, because setHorizontalOffset repaints at once when the offset
            // changes and would draw with the old ones.
            giveIndicesToColumn(0);
            dataPane_->setHorizontalOffset(0);
            setVerticalRange(0);
            vertScroller_->setPosition(indexBase_);
            horizScroller_->setPosition(0);
        } else if (lengthsChanged) {
            // The indices still fit, so they stay; only the limits of the buttons and of the bar
            // follow the new lengths.
            for (int32_t i = 0; i < maxRank; ++i) {
                const int32_t high = indexBase_ + std::max(lengthOf(i) - 1, 0);
                downButtons_[i]->setBounds(indexEdits_[i], indexBase_, 1);
                upButtons_[i]->setBounds(indexEdits_[i], high, 1);
            }
            giveIndicesToColumn(running);
            setVerticalRange(running);
        }
    }
    updating_ = false;
    repaintData();
}

// ---- the user's changes ----

void cInspDlg::nameChanged() {
    // The dialog's own writes to the edit end here. When the user types, each change is resolved
    // at once, so a half-typed name shows "?" unless it names a variable.
    if (updating_) return;
    name_ = nameEdit_->text().c_str();
    resolveVariable();
    reshapeRows();
    refreshDisplay();
}

void cInspDlg::watchClicked() {
    watch_ = watchBox_->check();
    if (watch_) {
        name_ = nameEdit_->text().c_str();
        if (name_.length() == 0) nameEdit_->setFocus();
        // While watching the display renews itself, so the Update button is of no use until the
        // box is cleared.
        updateButton_->enable(false);
        if (liveTarget()) update();
        else refreshDisplay();
    } else {
        updateButton_->enable(true);
    }
    setIdleUpdates(watch_ && running_);
}

void cInspDlg::setWatchMode(bool running) {
    // Has to be stored before the call below, since setIdleUpdates refuses to join the idle list
    // unless the program is running.
    running_ = running;
    watch_ = watchBox_->check();
    setIdleUpdates(running_ && watch_);
}

int32_t cInspDlg::idleUpdate() {
    update();
    return 0;
}

void cInspDlg::setIdleUpdates(bool on) {
    zApp* app = zApp::instance();
    if (!app) return;
    if (on) {
        // onIdleList_ keeps the dialog from being added twice. Removal does not ask for running_,
        // so it also works after the program has stopped.
        if (onIdleList_ || !running_) return;
        app->idle().add<&cInspDlg::idleUpdate>(this);
        onIdleList_ = true;
    } else if (onIdleList_) {
        app->idle().remove<&cInspDlg::idleUpdate>(this);
        onIdleList_ = false;
    }
}

// Changes only which dimension runs down the column. The others keep their indices, and the column
// starts at the index the new dimension already had.
void cInspDlg::radioChanged() {
    if (updating_ || !variable_ || !variable_->data || !variable_->data->hasStorage() || variable_->rank <= 0) return;
    runningRadio_ = radioGroup_->checkedId();
    const int32_t running = runningRadio_ - idFirstRadio;
    giveIndicesToColumn(running);
    repaintData();
    // The range comes before the position, because setPosition uses the offset and scale that
    // setRange computes.
    setVerticalRange(running);
    vertScroller_->setPosition(indices_[running]);
}

void cInspDlg::indexEdited(int32_t row) {
    if (updating_ || !variable_ || !variable_->data || !variable_->data->hasStorage() || variable_->rank <= 0) return;
    const std::string text = indexEdits_[row]->text();
    // An edit is empty for a moment while a number is retyped; the old index stays, without a
    // beep.
    if (text.empty()) return;
    const char* p = text.c_str();
    if (!isIntegerText(p)) return;
    const long long value = std::strtoll(p, nullptr, 10);
    // Length 10 accepts 1 to 10 at base 1 and 0 to 9 at base 0. A refused number stays in the edit
    // until the focus leaves it.
    if (value < indexBase_ || value > int64_t(indexBase_) + lengthOf(row) - 1) {
        platformBeep(0);
        return;
    }
    // Remembers the last accepted text, which indexLeft puts back.
    indexTexts_[row] = text.c_str();
    indices_[row] = int32_t(value);
    const int32_t running = runningRadio_ - idFirstRadio;
    giveIndicesToColumn(running);
    repaintData();
    // The bar follows the running dimension only; an index of another row changes the values shown
    // but not the place in the column.
    if (row == running) vertScroller_->setPosition(int32_t(value));
}

void cInspDlg::indexLeft(int32_t row) {
    // The restored text was accepted before, so the change handler need not check it again.
    updating_ = true;
    indexEdits_[row]->setText(indexTexts_[row].str());
    updating_ = false;
}

void cInspDlg::scrolledTo(int32_t index) {
    const int32_t running = std::clamp(runningRadio_ - idFirstRadio, 0, maxRank - 1);
    // Written without setting updating_ on purpose: the change handler then checks the index,
    // stores it and redraws the column, just as for typed input. An unchanged index writes
    // nothing.
    if (index != indices_[running]) indexEdits_[running]->setText(std::to_string(index));
}

void cInspDlg::scrolledSideways(int32_t offset) {
    if (dataPane_) dataPane_->setHorizontalOffset(offset);
}
