// The Graph dialog: the traces' variable names and legends in a grid, the size, frame and
// frozen state, and the eight sub-dialogs, all on a working copy of the graph whose trace
// array is the dialog's 16 slots.
#include <cmath>
#include <new>

#include "docmodel/cDocInfo.h"
#include "graph/graphDialogs.h"
#include "interp/cVar.h"
#include "objects/variableNames.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "platform/system.h"
#include "shell/cColorComboBox.h"
#include "shell/cDlgTable.h"
#include "shell/cSizeEdit.h"
#include "util/messages.h"
#include "util/numberText.h"

// The dialog's constructor does the whole job: it loads slots_ and cells_ from the graph, lends
// slots_ to the working copy copy_, runs the modal loop and, after an OK, writes size, frame and
// names into copy_. The graph passed in is merely read. Grid text lives in cells_ until
// applyTraceNames moves it into the slots and rebinds changed rows, so code that needs current
// data calls storeEdit and applyTraceNames first. Sub-dialogs edit copy_ directly and answer
// through allRequest_, which finishOnAllRequest turns into a close. Copying trace fields shares
// the variable pointers, so slots must forget them before they are destroyed.
void copyTraceFields(cGraphTrace& to, const cGraphTrace& from) {
    to.flags = from.flags;
    to.yText = from.yText, to.xText = from.xText, to.errText = from.errText;
    to.yName = from.yName, to.xName = from.xName, to.errName = from.errName;
    to.legend = from.legend;
    to.yRow = from.yRow, to.xRow = from.xRow, to.errRow = from.errRow;
    to.yVar = from.yVar, to.xVar = from.xVar, to.errVar = from.errVar;
    to.savedY = from.savedY, to.savedX = from.savedX, to.savedErr = from.savedErr;
    to.yMin = from.yMin, to.yMax = from.yMax, to.xMin = from.xMin, to.xMax = from.xMax;
}

// Drops the pointers without releasing what they point to, since a slot filled by copyTraceFields
// shares them with its source trace. The frozen mark goes with them, so no slot stays marked
// frozen with null saved references.
void forgetTraceReferences(cGraphTrace& t) {
    t.flags &= uint8_t(~traceFrozen);
    t.yVar = t.xVar = t.errVar = nullptr;
    t.savedY = t.savedX = t.savedErr = nullptr;
}

namespace {
// Gives a slot the state of a newly constructed trace, for the row opened by an insert or vacated
// by a delete.
void resetSlot(cGraphTrace& t) {
    forgetTraceReferences(t);
    cGraphTrace empty;
    copyTraceFields(t, empty);
}
}  // namespace

// The comma expression registers the dialogs before the base constructor receives the id.
// Construction returns after the dialog has closed, and the results in copy_ are complete when
// completed() is 1.
cGraphEditDlg::cGraphEditDlg(zWindow* owner, cGraph& graph, cExModule* module, int32_t standAlone)
    : cFormDialog(owner, (registerGraphDialogs(), graphDialogId)), module_(module), doc_(graph.owner()) {
    copy_ = new cGraph(doc_, 0);
    if (!copy_ || !doc_ || !isValid()) return;
    grid_ = new cDlgTable(this, graphDlgTable, 25, 25);
    gridEdit_ = new cDlgTableEditLine(*grid_);
    grid_->setSize(graphMaxTraces, 4);
    // The table counts rows and columns from 1, readOnly_ from 0. Text for a read-only cell is
    // discarded here, so the cell keeps what it had.
    grid_->setCallbacks([this](int32_t row, int32_t col) { return cell(row, col); },
                        [this](int32_t row, int32_t col, const cString& text) {
                            if (!readOnly_[row - 1][col - 1]) cell(row, col) = text;
                        });

    inches_ = doc_->inchUnits;
    const double toDisplay = inches_ ? 1 / 25.4 : 0.1;
    // shownWidth_ and shownHeight_ keep the starting numbers, so an OK can tell an untouched field
    // from an edited one. A 100 mm graph starts as 10.0049 in the metric display; without the
    // comparison it would come back as 100.049 mm.
    width_ = shownWidth_ = graph.width() * toDisplay + 0.0049;
    height_ = shownHeight_ = graph.height() * toDisplay + 0.0049;
    widthEdit_ = new cSizeEdit(this, graphDlgWidth, &width_);
    heightEdit_ = new cSizeEdit(this, graphDlgHeight, &height_);
    fit_ = graph.isFullWidth();
    fitBox_ = new zCheckBox(this, graphDlgFit, &fit_);

    border_ = graph.frame.border;
    shadow_ = graph.frame.flags & frameShadow;
    background_ = colorChoiceOf(*doc_, graph.frame.backgroundColor);
    freeze_ = graph.isFrozen();
    auto* borderList = new zComboBoxStatic(this, graphDlgBorder, &border_);
    new zCheckBox(this, graphDlgShadow, &shadow_);
    auto* custom = new zPushButton(this, graphDlgCustom);
    auto* background = new cColorComboBox(this, graphDlgBackground, &background_, custom);
    freezeBox_ = new zCheckBox(this, graphDlgFreeze, &freeze_);
    zPushButton* buttons[10];
    // The ten ids run on from graphDlgInsert, and the handlers table further down depends on the
    // same order. Buttons 0 and 1 are insert and delete, which a stand-alone graph disables.
    for (int i = 0; i < 10; ++i) buttons[i] = new zPushButton(this, graphDlgInsert + i);
    if (!allControlsExist()) return;

    gridColor_ = readOnlyBackground_ = indexColor(*doc_, 2);
    if (standAlone) {
        freezeBox_->destroy();
        // The null pointer makes the later setHandler call for this box be skipped.
        freezeBox_ = nullptr;
        // Read-only cells have the background of colour 2. The grid takes gray 127 unless that is
        // the same colour, and then colour 0.
        gridColor_ = readOnlyBackground_ == zRgb(127, 127, 127) ? indexColor(*doc_, 0) : zRgb(127, 127, 127);
        buttons[0]->enable(false);
        buttons[1]->enable(false);
    }
    grid_->setColumnWidth(0, 25);
    const int32_t columns = grid_->clientRect().right - 25;
    for (int c = 1; c <= 3; ++c) grid_->setColumnWidth(c, columns / 4);
    // The last column takes the remainder of the division: 402 pixels give 100, 100, 100 and 102.
    grid_->setColumnWidth(4, columns - 3 * (columns / 4));
    const char* titles[4] = {"Y", "X", "Error", "Legend Label"};
    for (int c = 1; c <= 4; ++c) grid_->setColumnTitle(c, titles[c - 1]);

    const int32_t count = graph.traceCount() < graphMaxTraces ? graph.traceCount() : graphMaxTraces;
    for (int32_t i = 0; i < count; ++i) {
        // The slot now shares the graph's variable and saved pointers. The strings in cells_ are
        // separate copies, which lets storeRowNames find the names that were edited.
        copyTraceFields(slots_[i], graph.traces()[i]);
        const cString* texts[4] = {&slots_[i].yText, &slots_[i].xText, &slots_[i].errText, &slots_[i].legend};
        for (int c = 0; c < 4; ++c) cells_[i][c] = *texts[c];
    }
    if (standAlone) {
        const int32_t last = lastUsedRow();
        // The three name columns are locked in every row, the legend column from the first unused
        // row on. As last counts from 1 and r from 0, last = 3 leaves the legends of rows 1 to 3
        // editable. The cells must be filled before lastUsedRow is asked.
        for (int r = 0; r < graphMaxTraces; ++r)
            for (int c = 0; c < 4; ++c) readOnly_[r][c] = c < 3 || r >= last;
    }
    // From here copy_ works on the dialog's own array, so a change to a slot is a change to the
    // working copy. The destructor has to take the array back.
    copy_->borrowTraces(slots_, graphMaxTraces);
    // Unused slots get the graph's frozen mark too, so that all sixteen agree whichever row is
    // filled later.
    for (cGraphTrace& s : slots_)
        s.flags = uint8_t(graph.isFrozen() ? (s.flags | traceFrozen) : (s.flags & ~traceFrozen));
    if (graph.isFrozen()) copy_->graphFlags |= graphFrozen;
    for (int i = 0; i < graphMaxTraces; ++i) copy_->lineStyles[i] = graph.lineStyles[i];
    copy_->frame = graph.frame;
    copy_->titles = graph.titles;
    copy_->yAxes = graph.yAxes;
    copy_->xAxes = graph.xAxes;
    copy_->legend = graph.legend;
    copy_->setWidth(graph.width());
    copy_->setHeight(graph.height());
    copy_->setFullWidth(graph.isFullWidth());

    // Limits are in the unit shown: 0.2 to 40 inches, or 0.5 to 100 centimetres.
    minWidth_ = minHeight_ = inches_ ? 0.2 : 0.5;
    maxWidth_ = maxHeight_ = inches_ ? 40 : 100;
    // The list index is stored in frame.border on OK, so the order of these entries must follow
    // the border codes.
    for (const char* b : {"Thin", "Medium", "Thick", "None"}) borderList->add(b);
    background->setColor(background_, indexColor(*doc_, graph.frame.backgroundColor));

    transferToControls();
    allRequest_ = 0;
    widthEdit_->enable(!fit_);
    grid_->setFocus();
    grid_->setCurrent(1, 1);
    void (cGraphEditDlg::*handlers[10])() = {&cGraphEditDlg::insertTrace, &cGraphEditDlg::deleteTrace,
                                            &cGraphEditDlg::editTraceAttributes, &cGraphEditDlg::editScales,
                                            &cGraphEditDlg::editTitles, &cGraphEditDlg::editAxes,
                                            &cGraphEditDlg::editTicks, &cGraphEditDlg::editTickLabels,
                                            &cGraphEditDlg::editGrid, &cGraphEditDlg::editLegend};
    for (int i = 0; i < 10; ++i)
        buttons[i]->setHandler([this, h = handlers[i]](zControl&, int32_t code) {
            if (code == bnClicked) (this->*h)();
        });
    fitBox_->setHandler([this](zControl&, int32_t code) {
        if (code == bnClicked) widthEdit_->enable(!fitBox_->check());
    });
    if (freezeBox_)
        freezeBox_->setHandler([this](zControl&, int32_t code) {
            if (code != bnClicked) return;
            copy_->toggleTraceFreezeMarks();
            grid_->setFocus();
        });
    centerOnScreen();
    runModal();
    // The edit line is removed once the modal loop ends, and the null keeps the destructor from
    // deleting it again.
    delete gridEdit_;
    gridEdit_ = nullptr;
    if (completed() != 1) return;

    // The values of an OK.
    const double toMm = inches_ ? 25.4 : 10;
    // A full-width graph stores 0 as its width. An edited 4 inches becomes 101.6 mm, and an
    // untouched value returns the graph's exact millimetres.
    const double width = fit_ ? 0 : (width_ == shownWidth_ ? graph.width() : width_ * toMm);
    const double height = height_ == shownHeight_ ? graph.height() : height_ * toMm;
    copy_->setWidth(width);
    copy_->setHeight(height);
    copy_->setFullWidth(fit_);
    if (freeze_) {
        copy_->graphFlags |= graphFrozen;
        copy_->toggleTraceFreezeMarks();
    } else {
        copy_->graphFlags &= uint8_t(~graphFrozen);
    }
    const zColor customRgb = background->custom;
    copy_->frame.backgroundColor = indexOfChoice(*doc_, background_, customRgb, indexColor(*doc_, 0), 1);
    // A negative list index becomes 0; converted directly, -1 would turn into 255.
    copy_->frame.border = uint8_t(border_ < 0 ? 0 : border_);
    copy_->frame.flags = uint8_t(shadow_ ? (copy_->frame.flags | frameShadow) : (copy_->frame.flags & ~frameShadow));
    // This follows the freeze handling because applyTraceNames chooses between kept and live
    // references by the slot's frozen mark.
    applyTraceNames();
}

// The slots are members of the dialog, so copy_ must give them back before it is deleted. Their
// shared pointers are cleared before the slots themselves are destroyed.
cGraphEditDlg::~cGraphEditDlg() {
    delete gridEdit_;
    if (copy_) copy_->returnTraces();
    for (cGraphTrace& s : slots_) forgetTraceReferences(s);
    delete copy_;
}

// The swap has to come first, while the mark and the saved pointers are still there. The saved
// pointers are then dropped without a release.
void cGraphEditDlg::thawSlots() {
    for (cGraphTrace& s : slots_) {
        if (s.isFrozen()) s.swapFrozen();
        s.flags &= uint8_t(~traceFrozen);
        s.savedY = s.savedX = s.savedErr = nullptr;
    }
}

int32_t cGraphEditDlg::onFocus(bool gained) {
    if (gained && grid_) grid_->setFocus();
    return cFormDialog::onFocus(gained);
}

// These clicks are reported as handled, since the handlers set in the constructor do the work.
int32_t cGraphEditDlg::onCommand(const zCommandEvt& e) {
    if (e.notification == bnClicked && e.id >= graphDlgInsert && e.id <= graphDlgLegend) return 1;
    return cFormDialog::onCommand(e);
}

// Answers a row counted from 1, or 0 for an empty grid. Gaps count: with rows 1 and 5 filled the
// answer is 5.
int32_t cGraphEditDlg::lastUsedRow() const {
    for (int32_t r = graphMaxTraces; r >= 1; --r)
        for (int c = 1; c <= 4; ++c)
            if (cell(r, c).length()) return r;
    return 0;
}

// Takes a slot index from 0, hence the + 1 for the cell row. The result is 1 when a variable name
// changed and the row needs binding; a new legend text is stored but needs none.
int32_t cGraphEditDlg::storeRowNames(int32_t slot) {
    cGraphTrace& t = slots_[slot];
    int32_t changed = 0;
    if (cell(slot + 1, 1) != t.yText) t.setYText(cell(slot + 1, 1)), changed = 1;
    if (cell(slot + 1, 2) != t.xText) t.setXText(cell(slot + 1, 2)), changed = 1;
    if (cell(slot + 1, 3) != t.errText) t.setErrText(cell(slot + 1, 3)), changed = 1;
    t.legend = cell(slot + 1, 4);
    return changed;
}

void cGraphEditDlg::applyTraceNames() {
    for (int32_t i = 0; i < graphMaxTraces; ++i) {
        // Rows with unchanged names keep their bound variables and ranges.
        if (!storeRowNames(i)) continue;
        cGraphTrace& t = slots_[i];
        // A frozen slot binds into its kept references; the data shown stay the graph's.
        t.bindVariables(module_);
        const cVar* y = t.isFrozen() ? t.savedY : t.yVar;
        const cVar* x = t.isFrozen() ? t.savedX : t.xVar;
        // Ranges are recomputed just for references that hold graph data; otherwise the trace's
        // old range stays.
        if (isGraphData(y)) t.computeYRange();
        if (isGraphData(x)) t.computeXRange();
    }
}

// Moves the cells, the trace and the line style together, because grid, slots_ and lineStyles are
// matched by index alone.
void cGraphEditDlg::copySlot(int32_t to, int32_t from) {
    for (int c = 1; c <= 4; ++c) cell(to + 1, c) = cell(from + 1, c);
    copyTraceFields(slots_[to], slots_[from]);
    copy_->lineStyles[to] = copy_->lineStyles[from];
}

void cGraphEditDlg::insertTrace() {
    // The text being edited has to reach its cell before rows move, or it would be stored in the
    // wrong one.
    grid_->storeEdit();
    const int32_t r = grid_->currentRow();
    // Refuses when a Y name in the last row would be pushed out, or when the current row lies
    // beyond the used ones.
    if (cell(graphMaxTraces, 1).length() || r > lastUsedRow()) {
        platformBeep(0);
        grid_->setFocus();
        return;
    }
    // The shift overwrites the last style, so it is saved and given to the opened row. The sixteen
    // styles thus rotate and none is doubled or lost.
    const cGraphLineStyle last = copy_->lineStyles[graphMaxTraces - 1];
    // Runs from the bottom up so that no row is overwritten before it is copied. With r = 3 the
    // first step moves row 15 to 16 and the last moves row 3 to 4.
    for (int32_t k = graphMaxTraces; k >= r + 1; --k) copySlot(k - 1, k - 2);
    for (int c = 1; c <= 4; ++c) cell(r, c) = cString();
    resetSlot(slots_[r - 1]);
    copy_->lineStyles[r - 1] = last;
    grid_->restoreEdit();
    grid_->setFocus();
}

void cGraphEditDlg::deleteTrace() {
    grid_->storeEdit();
    const int32_t r = grid_->currentRow();
    if (r > lastUsedRow()) {
        platformBeep(0);
        grid_->setFocus();
        return;
    }
    const cGraphLineStyle gone = copy_->lineStyles[r - 1];
    // Runs from the top down, the reverse of an insert: with r = 3 row 4 moves to 3 first and row
    // 16 to 15 last. The deleted row's style then goes to the last row.
    for (int32_t k = r; k <= graphMaxTraces - 1; ++k) copySlot(k - 1, k);
    for (int c = 1; c <= 4; ++c) cell(graphMaxTraces, c) = cString();
    resetSlot(slots_[graphMaxTraces - 1]);
    copy_->lineStyles[graphMaxTraces - 1] = gone;
    grid_->restoreEdit();
    grid_->setFocus();
}

// Zero in allRequest_ returns to the grid, a positive value accepts this dialog too, a negative
// one cancels it. If the controls fail to transfer, the dialog stays open.
void cGraphEditDlg::finishOnAllRequest() {
    if (allRequest_ == 0) {
        grid_->setFocus();
        return;
    }
    if (allRequest_ > 0) {
        if (transferFromControls()) endDialog(1);
        return;
    }
    // The mark keeps endDialog from resetting allRequest_, so the negative request survives the
    // close.
    cancellingAll_ = true;
    endDialog(2);
    cancellingAll_ = false;
}

void cGraphEditDlg::editTraceAttributes() {
    grid_->storeEdit();
    const int32_t r = grid_->currentRow() < 1 ? 1 : grid_->currentRow();
    { cGraphTraceDlg d(this, copy_->lineStyles[r - 1], r, *doc_, &allRequest_); }
    // The block above has already destroyed the sub-dialog, so this dialog may close now.
    finishOnAllRequest();
}

void cGraphEditDlg::editScales() {
    grid_->storeEdit();
    // Automatic ranges come from the traces' data, so edited names must be bound before the ticks
    // are laid out.
    applyTraceNames();
    widthEdit_->transferFrom();
    heightEdit_->transferFrom();
    const double toMm = inches_ ? 25.4 : 10;
    const double w = width_ * toMm, h = height_ * toMm;
    // Millimetres become pixels rounded up, with 0.9999 absorbing small excesses: 100 mm at 2
    // pixels per mm give 199.98, hence 200. A size that is not positive gives 0.
    const int32_t pw = w > 0 ? int32_t(std::ceil(0.9999 * doc_->hScale * w)) : 0;
    const int32_t ph = h > 0 ? int32_t(std::ceil(0.9999 * doc_->vScale * h)) : 0;
    copy_->layoutFrame(zRect{0, 0, pw, ph});
    copy_->layoutTitles();
    cGraphScale &ys = copy_->yAxes.scale, &xs = copy_->xAxes.scale;
    const uint8_t yFlags = ys.flags, xFlags = xs.flags;
    // Both scales are made automatic for the layout so that computed values exist even for a
    // manual scale. Afterwards that one bit is restored and other flags set by the layout remain.
    ys.flags |= scaleAutomatic;
    xs.flags |= scaleAutomatic;
    copy_->layoutYTicks();
    copy_->layoutXTicks();
    ys.flags = uint8_t((ys.flags & ~scaleAutomatic) | (yFlags & scaleAutomatic));
    xs.flags = uint8_t((xs.flags & ~scaleAutomatic) | (xFlags & scaleAutomatic));
    for (int s = 0; s < 2; ++s) {
        cGraphScale& scale = s ? xs : ys;
        // A manual scale with an automatic step gets its step text from the typed ends, which
        // readNumbers must fetch first.
        if ((scale.flags & scaleAutomatic) || !(scale.flags & scaleAutoStep)) continue;
        scale.readNumbers();
        const long double step = s ? copy_->xAutoStep(scale.from, scale.to) : copy_->yAutoStep(scale.from, scale.to);
        scale.stepText = longDoubleToString(step, 0);
    }
    { cGraphScalesDlg d(this, *copy_, ys, xs, &allRequest_); }
    finishOnAllRequest();
}

// Like the handlers below, it passes references into copy_, so accepted values need no copying
// back.
void cGraphEditDlg::editTitles() {
    { cGraphTitlesDlg d(this, copy_->titles, copy_->frame, *doc_, &allRequest_); }
    finishOnAllRequest();
}
void cGraphEditDlg::editAxes() {
    { cGraphAxesDlg d(this, copy_->yAxes, copy_->xAxes, copy_->frame, *doc_, &allRequest_); }
    finishOnAllRequest();
}
void cGraphEditDlg::editTicks() {
    { cGraphTicksDlg d(this, copy_->yAxes, copy_->xAxes, copy_->frame, &allRequest_); }
    finishOnAllRequest();
}
void cGraphEditDlg::editTickLabels() {
    { cGraphLabelsDlg d(this, copy_->yAxes, copy_->xAxes, copy_->frame, *doc_, &allRequest_); }
    finishOnAllRequest();
}
void cGraphEditDlg::editGrid() {
    { cGraphGridDlg d(this, copy_->yAxes, copy_->xAxes, copy_->frame, *doc_, &allRequest_); }
    finishOnAllRequest();
}
void cGraphEditDlg::editLegend() {
    { cGraphLegendDlg d(this, copy_->legend, *doc_, &allRequest_); }
    finishOnAllRequest();
}

void cGraphEditDlg::endDialog(int32_t code) {
    // A failed check leaves the dialog open.
    if (code == 1 && !checkOk()) {
        // The slots stay the working copy's traces, so a later Freeze Data reaches them all.
        copy_->setBorrowedTraceCount(graphMaxTraces);
        return;
    }
    if (code != 1 && !cancellingAll_) allRequest_ = 0;
    cFormDialog::endDialog(code);
}

bool cGraphEditDlg::checkOk() {
    grid_->storeEdit();
    // The tolerance matches the 0.0049 added for display: with a minimum of 0.5, 0.4952 still
    // passes. The width is ignored when the graph fills the full width.
    if (!fit_ && (width_ + 0.0049 < minWidth_ || width_ - 0.0049 > maxWidth_)) {
        widthEdit_->setFocus();
        cMessage m;
        warnOutOfRangeReal(m, "'Width'", "Graph", minWidth_, maxWidth_, this);
        return false;
    }
    if (height_ + 0.0049 < minHeight_ || height_ - 0.0049 > maxHeight_) {
        heightEdit_->setFocus();
        cMessage m;
        warnOutOfRangeReal(m, "'Height'", "Graph", minHeight_, maxHeight_, this);
        return false;
    }
    // The count starts at 0 and rises to the last row with text, so rows 1 and 4 filled give 4
    // traces with the gap kept.
    copy_->setBorrowedTraceCount(0);
    for (int32_t r = 1; r <= graphMaxTraces; ++r) {
        for (int c = 1; c <= 3; ++c) {
            if (isValidIndexedVariableName(cell(r, c).c_str())) continue;
            scrollTableToCell(*grid_, r, c);
            grid_->setCurrent(r, c);
            grid_->setFocus();
            cString text("Illegal variable name: ");
            text.append(cell(r, c).c_str());
            showWarning(text.c_str(), "Graph", this);
            return false;
        }
        for (int c = 1; c <= 4; ++c)
            if (cell(r, c).length()) {
                copy_->setBorrowedTraceCount(r);
                break;
            }
    }
    return true;
}
