// The equation dialog: construction from its template, page switching with the page hints,
// the band's and the pages' commands, the palette insertions and the discard confirmation.
#include "equation/cEqDlg.h"

#include <cstdlib>

#include "equation/cEqTabCtrl.h"
#include "equation/eqInsertCommands.h"
#include "equation/eqToolButtons.h"
#include "platform/bars/zStatusLineEZ.h"
#include "platform/bars/zTooltip.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zEditLine.h"
#include "platform/messageBox.h"
#include "platform/system.h"
#include "shell/buttonArt.h"
#include "shell/cToolBar.h"
#include "shell/helpAccess.h"

namespace {
// Both the size box and the base size box are filled from this list. It doesn't limit what can be
// typed: applyBaseSizeField accepts any base size from 4 to 72.
const char* const sizeList[] = {"5", "6", "7", "8", "10", "12", "14", "16", "20", "36", "72"};
constexpr int32_t helpTopic = 6000;

// first and last bound an inclusive range of control ids that is shown and hidden with the page. A
// page without controls of its own has 0 and -1, so the loop in showPageControls runs zero times.
struct pageControls {
    int32_t page, first, last;
    const char* hint;
};
// Each range relies on the control ids of a page being consecutive, so an id added in the middle
// of a range joins that page. The Options range ends one id past eqDlgNameLength.
const pageControls pages[] = {
    {eqPageFormat, eqDlgModeGroup, eqDlgRowsAtPoint,
     "Format:  Set input mode, base font size, current font, current font size, font attributes, and rows alignment"},
    {eqPageTemplates, eqDlgArraySizeGroup, eqDlgArrayAtPoint, "Templates:  Select a template to insert at the current position"},
    {eqPageSpaces, eqDlgShowSpaces, eqDlgShowSpaces, "Spaces:  Select a space to insert at the current position"},
    {eqPageHats, eqDlgRemoveHat, eqDlgRemoveHat, "Hats:  Select a hat to insert above the character on left"},
    {eqPageSymbols, 0, -1, "Symbols:  Select a symbol to insert at the current position"},
    {eqPageGreek, 0, -1, "Greek:  Select a Greek letter to insert at the current position"},
    {eqPageOptions, eqDlgStandardFontLabel, eqDlgNameLength + 1, "Options:  Set various options"},
};
// Null for a page that isn't in the table; callers then leave controls and hint as they are.
const pageControls* pageOf(int32_t page) {
    for (const pageControls& p : pages)
        if (p.page == page) return &p;
    return nullptr;
}

// Only positive values need a sign added: 3 gives "+3", 0 gives "0" and -2 gives "-2".
std::string signedText(int32_t v) { return (v > 0 ? "+" : "") + std::to_string(v); }
}  // namespace

// The comma expression registers the template before the base class is constructed with its
// number. The modal loop runs inside this constructor, so by the time the caller has the object,
// the dialog is already closed.
cEqDlg::cEqDlg(zWindow* parent, cEqWriter* writer) : cFormDialog(parent, (eqRegisterDialogTemplate(), eqDialogTemplate)),
                                                      writer_(writer) {
    if (!build()) return;
    centerOnScreen();
    runModal();
}

// The writer is detached first, because build gave it the display of the pane deleted below. It is
// left alone if it has since been attached to another dialog. The tooltips go before the tool
// buttons they were added for.
cEqDlg::~cEqDlg() {
    if (writer_ && writer_->dialog == this) writer_->attachDialog(nullptr, nullptr);
    tips_.reset();
    tools_.clear();
    delete tabs_;
    delete pane_;
    status_.reset();
}

// Creates the control objects, checks that they all exist, fills them from the writer, and only
// then attaches the writer and shows the pane. On false the constructor doesn't start the modal
// loop, and members not reached yet stay null, which the destructor and the size handler allow
// for.
bool cEqDlg::build() {
    if (!isValid() || !writer_) return false;
    status_ = std::make_unique<zStatusLineEZ>(this);
    status_->addFillItem(0);
    status_->show();

    // The band control of the template serves only as a measure: its height in pixels tells where
    // the pane starts, and the control itself is hidden.
    const zControlTemplate* band = dialogTemplate()->control(eqDlgBand);
    bandHeight_ = dluToPixels(band->rect).height();
    if (zControl* c = control(eqDlgBand)) c->hide();
    pane_ = new cEqPane(this, this, nullptr, writer_);

    // The control objects aren't kept in members here; later code finds them by id through
    // control().
    new zPushButton(this, 1);
    for (int32_t id : {eqDlgRefresh, eqDlgOk, eqDlgCancel}) new zPushButton(this, id);
    new zStaticText(this, eqDlgHorzShift);
    new zStaticText(this, eqDlgVertShift);

    // The group is handed the address of mode_, so the field has to live as long as the group. The
    // rows and array groups are tied to their fields in the same way.
    modeGroup_ = new zRadioGroup(this, eqDlgMath, eqDlgText, &mode_);
    auto* fontBox = new zComboBoxFull(this, eqDlgFont);
    auto* sizeBox = new zComboBoxFull(this, eqDlgSize);
    auto* baseBox = new zComboBoxFull(this, eqDlgBaseSize);
    for (int32_t id : {eqDlgItalic, eqDlgBold, eqDlgUnderline}) new zCheckBox(this, id);
    rowsGroup_ = new zRadioGroup(this, eqDlgRowsLeft, eqDlgRowsAtPoint, &rowsAlignment_);
    auto* standardBox = new zComboBoxFull(this, eqDlgStandardFont);
    auto* greekBox = new zComboBoxFull(this, eqDlgGreekFont);
    // Faces are added in the order of their numbers until the service answers with an empty name.
    // The order matters, since select() is later given the writer's face numbers.
    for (int32_t i = 0;; ++i) {
        const std::string name = writer_->services->faceName(i);
        if (name.empty()) break;
        for (zComboBoxFull* b : {fontBox, standardBox, greekBox}) b->add(cString(name.c_str()));
    }
    for (const char* s : sizeList) sizeBox->add(s), baseBox->add(s);
    sizeBox->setText("12");
    baseBox->setText(std::to_string(writer_->baseSize));
    currentSize_ = 12;
    // State 2 is what the italic box shows outside text mode; modeChanged sets it again on each
    // switch back to math.
    setCheckOf(eqDlgItalic, 2);

    new zEditLine(this, eqDlgRows);
    new zEditLine(this, eqDlgColumns);
    new zStaticText(this, eqDlgTimes);
    arrayGroup_ = new zRadioGroup(this, eqDlgArrayLeft, eqDlgArrayAtPoint, &arrayAlignment_);
    new zPushButton(this, eqDlgRemoveHat);
    new zCheckBox(this, eqDlgShowSpaces);
    new zEditLine(this, eqDlgLineSpacing);
    new zEditLine(this, eqDlgNameLength);
    new zCheckBox(this, eqDlgAutoSpacing);
    new zCheckBox(this, eqDlgInheritBaseSize);
    // The code below casts and dereferences the results of control() without null checks, so it
    // must not run unless every control is there.
    if (!allControlsExist()) return false;

    static_cast<zEditLine*>(control(eqDlgRows))->setText("3");
    static_cast<zEditLine*>(control(eqDlgColumns))->setText("3");
    modeGroup_->setChecked(mode_);
    rowsGroup_->setChecked(rowsAlignment_);
    arrayGroup_->setChecked(arrayAlignment_);
    standardBox->select(writer_->standardFontFace());
    greekBox->select(writer_->greekFontFace());
    setNumber(eqDlgLineSpacing, writer_->lineSpacing);
    // The writer keeps the maximum name length plus one, so a stored 4 is shown as 3.
    setNumber(eqDlgNameLength, writer_->uprightLength - 1);
    setCheckOf(eqDlgAutoSpacing, writer_->autoSpacing ? 1 : 0);
    setCheckOf(eqDlgInheritBaseSize, writer_->inheritBaseSize ? 1 : 0);
    enableControl(eqDlgBaseSize, !writer_->inheritBaseSize);
    // Picking a face moves the focus to the pane. The box thereby loses the focus, and that
    // notification is the one on which onCommand applies the font.
    for (int32_t id : {eqDlgFont, eqDlgStandardFont, eqDlgGreekFont}) control(id)->setHandler([this](zControl& c, int32_t code) {
        if (code == cbnSelChange) pane_->setFocus();
        (void)c;
    });

    makeToolButtons();
    helpFile_ = installFolder() + "cavorin.hlp";
    // All pages start hidden; pageChanged shows the controls of the page that becomes current.
    for (const pageControls& p : pages) showPageControls(p.page, false);
    // The template's tab control only supplies the place. It is hidden and a cEqTabCtrl is put at
    // the same rectangle.
    const zRect tabRect = dluToPixels(dialogTemplate()->control(eqDlgTabs)->rect);
    if (zControl* c = control(eqDlgTabs)) c->hide();
    tabs_ = new cEqTabCtrl(this, this);
    tabs_->move(tabRect);
    tabs_->show();
    // The page controls and the band's buttons stand over the tab control's page.
    for (zControl* c : controls())
        if (c != control(eqDlgTabs)) c->bringToTop();
    for (const auto& b : tools_) b->bringToTop();

    // From here on the writer may call back to show formats in the controls, so they must all
    // exist and be filled by now. It also receives the pane's display, which ties it to the pane's
    // lifetime.
    writer_->attachDialog(this, &pane_->display());
    writer_->moveFirst(false);
    writer_->buildSizeTables();
    layoutPanes();
    pane_->show();
    refreshPane();
    pane_->setFocus();
    return true;
}

// The bitmap buttons in place of their controls, each picture drawn at its control's size.
void cEqDlg::makeToolButtons() {
    int32_t count = 0;
    const eqToolButton* table = eqToolButtons(count);
    tips_ = std::make_unique<zTooltip>(this);
    for (int32_t i = 0; i < count; ++i) {
        const eqToolButton& t = table[i];
        // A table entry whose control is missing from the template gets no button, and toolButton
        // then returns null for its id.
        const zControl* place = control(t.id);
        if (!place) continue;
        const zRect r = place->geometry();
        // The picture is registered under the id, at the size of the control it replaces, before
        // loadBitmap asks for that id.
        registerButtonArt({t.id, r.width(), r.height(), t.drawing, t.label, t.icon});
        const uint32_t style = t.id == eqGreekButton ? bbsToggle : bbsPush;
        tools_.push_back(std::make_unique<cBitmapButton>(this, t.id, style, cBitmapButton::loadBitmap(t.id)));
        tips_->add(tools_.back().get(), t.tip);
    }
    tips_->add(control(eqDlgRows), "Rows");
    tips_->add(control(eqDlgColumns), "Columns");
}

cBitmapButton* cEqDlg::toolButton(int32_t id) const {
    for (const auto& b : tools_)
        if (b->id() == id) return b.get();
    return nullptr;
}

// The bitmap button wins over the control with the same id because it stands on top of it. Null
// when neither exists.
zWindow* cEqDlg::item(int32_t id) const {
    if (cBitmapButton* b = toolButton(id)) return b;
    return control(id);
}

// Keeps the flag that greekKeyboard() reports and the look of the button in step, so change greek_
// through here.
void cEqDlg::setGreek(bool on) {
    greek_ = on;
    if (cBitmapButton* b = toolButton(eqGreekButton)) b->setPressed(on);
}

void cEqDlg::layoutPanes() {
    // A size event can arrive before build has created the status line and the pane.
    if (!pane_ || !status_) return;
    const zRect c = clientRect();
    const int32_t statusHeight = 20;
    status_->move(0, c.height() - statusHeight, c.width(), statusHeight);
    // The pane takes what the band and the status line leave. With a client height of 400 and a
    // band of 120 it is 400 - 120 - 20 = 260 high; the lower bound of 0 covers a window too small
    // for both.
    pane_->move(0, bandHeight_, c.width(), std::max(c.height() - bandHeight_ - statusHeight, 0));
}

int32_t cEqDlg::onSize(const zSizeEvt& e) {
    layoutPanes();
    if (pane_) pane_->update();
    return cFormDialog::onSize(e);
}

// The dialog passes the focus on to the pane, so that typing reaches the equation.
int32_t cEqDlg::onFocus(bool gained) {
    if (gained && pane_ && !pane_->isDestroyed()) pane_->setFocus();
    return 0;
}

void cEqDlg::refreshPane() {
    if (pane_) pane_->refresh();
}

template <class F>
void cEqDlg::inStep(F command) {
    // The command returns whether it changed anything, and only then is the pane refreshed.
    // endStep runs in both cases, so that the step never stays open after a command without
    // effect.
    writer_->beginStep(0);
    if (command()) refreshPane();
    writer_->endStep();
}

// ---- Pages.

void cEqDlg::showPageControls(int32_t page, bool on) {
    const pageControls* p = pageOf(page);
    if (!p) return;
    for (int32_t id = p->first; id <= p->last; ++id) {
        zWindow* c = item(id);
        if (!c) continue;
        // Showing a page enables all its controls, whatever state they were in before.
        // Restrictions that depend on the mode or the selection must therefore be applied
        // afterwards, as pageChanged does.
        enableControl(id, on);
        c->show(on ? swShowNormal : swHide);
    }
}

void cEqDlg::selectPage(int32_t page) {
    if (tabs_) tabs_->selectByData(page);
}

// The old page is hidden before the new one is shown, so a change to the same page ends with its
// controls visible. The branches that follow take back what showPageControls enabled too freely.
void cEqDlg::pageChanged(int32_t newPage, int32_t oldPage) {
    currentPage_ = newPage;
    showPageControls(oldPage, false);
    showPageControls(newPage, true);
    if (newPage == eqPageFormat) {
        writer_->showFormat(false);
        // Math mode has no font choice and no underline, the mode can't be switched while
        // something is selected, and an inherited base size can't be edited.
        if (mode_ == eqDlgMath) enableControl(eqDlgFont, false), enableControl(eqDlgUnderline, false);
        if (writer_->hasSelection()) enableControl(eqDlgMath, false), enableControl(eqDlgText, false);
        if (inheritBaseSizeValue()) enableControl(eqDlgBaseSize, false);
    } else if (newPage == eqPageTemplates) {
        // The times sign and the array size button exclude each other: inside an array the button
        // stays and the sign is hidden, outside it is the other way round.
        if (inArray_) {
            control(eqDlgTimes)->hide();
        } else {
            enableControl(eqDlgArraySize, false);
            item(eqDlgArraySize)->hide();
        }
    } else if (newPage == eqPageOptions) {
        enableControl(eqDlgStandardFont, true), enableControl(eqDlgGreekFont, true);
    }
    if (const pageControls* p = pageOf(newPage); p && status_) status_->setItemText(0, p->hint);
    if (pane_) pane_->setFocus();
}

// ---- Commands.

int32_t cEqDlg::onCommand(const zCommandEvt& e) {
    const int32_t code = e.notification;
    // Cases that break end by giving the focus back to the pane. Those for combo boxes and edit
    // fields return instead, because moving the focus on each notification would throw the user
    // out of the field.
    switch (e.id) {
        // idOk doesn't close the dialog here. It moves the focus to the pane, which makes a field
        // being edited lose it and apply its value. Closing goes through eqDlgOk, which sends idOk
        // straight to the base class.
        case idOk: pane_->setFocus(); return 1;
        case eqDlgRefresh: pane_->invalidate(); break;
        case eqDlgOk: return cFormDialog::onCommand({idOk, e.control, 0});
        case eqDlgCancel:
        case idCancel: endDialog(idCancel); return 1;
        case eqDlgZoomIn:
            if (writer_->zoomIn()) refreshPane();
            // Zoom runs from 1 to 4: each button is disabled when its end is reached, and using
            // one enables the other.
            enableControl(eqDlgZoomIn, writer_->zoom < 4), enableControl(eqDlgZoomOut, true);
            break;
        case eqDlgZoomOut:
            if (writer_->zoomOut()) refreshPane();
            enableControl(eqDlgZoomOut, writer_->zoom > 1), enableControl(eqDlgZoomIn, true);
            break;
        case eqDlgUndo:
            if (writer_->canUndo() && writer_->undo()) refreshPane();
            break;
        case eqDlgRedo:
            if (writer_->canRedo() && writer_->redo()) refreshPane();
            break;
        case eqDlgCut: writer_->beginStep(0), pane_->cutSelection(), writer_->endStep(); break;
        case eqDlgCopy: pane_->copySelection(); break;
        case eqDlgPaste: writer_->beginStep(0), pane_->pasteClipboard(), writer_->endStep(); break;
        case eqGreekButton: setGreek(!greek_); break;
        case eqDlgHelp: help(); break;
        case eqDlgShiftUp: shiftSelection(0, 1); break;
        case eqDlgShiftDown: shiftSelection(0, -1); break;
        case eqDlgShiftLeft: shiftSelection(-1, 0); break;
        case eqDlgShiftRight: shiftSelection(1, 0); break;
        case eqDlgMath:
        case eqDlgText: modeChanged(); break;
        case eqDlgFont:
            if (code == cbnKillFocus) inStep([&] { return writer_->applyFont(); });
            return 1;
        case eqDlgSize:
            // Applied on leaving the box, and only if the number differs from the last one
            // applied: leaving with 12 after 12 opens no undo step, while 14 is applied and
            // remembered.
            if (code == cbnKillFocus && numberIn(eqDlgSize) != currentSize_) {
                inStep([&] { return writer_->applySize(); });
                currentSize_ = numberIn(eqDlgSize);
            }
            return 1;
        case eqDlgBaseSize:
            if (code == cbnKillFocus) applyBaseSizeField();
            return 1;
        case eqDlgItalic:
            // The third state has a meaning for italic only in math mode, so in text mode it is
            // turned into 0 before the writer runs its command.
            if (isTextMode() && checkOf(eqDlgItalic) == 2) setCheckOf(eqDlgItalic, 0);
            inStep([&] { return writer_->applyItalic(); });
            break;
        case eqDlgBold:
        case eqDlgUnderline:
            // Bold and underline can't be set to the third state by the user in either mode; it
            // becomes 0.
            if (checkOf(e.id) == 2) setCheckOf(e.id, 0);
            inStep([&] { return e.id == eqDlgBold ? writer_->applyBold() : writer_->applyUnderline(); });
            break;
        case eqDlgRowsLeft: case eqDlgRowsCenter: case eqDlgRowsRight: case eqDlgRowsAtEquals: case eqDlgRowsAtPoint:
            inStep([&] { return writer_->applyRowsAlignment(); });
            break;
        case eqDlgArrayLeft: case eqDlgArrayCenter: case eqDlgArrayRight: case eqDlgArrayAtEquals: case eqDlgArrayAtPoint:
            // arrayAlignment_ is brought up to date before the writer's command runs.
            arrayAlignment_ = arrayGroup_->checkedId();
            inStep([&] { return writer_->applyArrayAlignment(); });
            break;
        case eqDlgRowsUp:
        case eqDlgColumnsUp: {
            const int32_t id = e.id == eqDlgRowsUp ? eqDlgRows : eqDlgColumns, v = numberIn(id);
            // The arrows change only the field; the array itself changes through eqDlgArraySize.
            // 98 becomes 99 and 99 beeps. An empty field counts as 0 and becomes 1.
            if (v > 98) platformBeep();
            else setNumber(id, v + 1);
            break;
        }
        case eqDlgRowsDown:
        case eqDlgColumnsDown: {
            const int32_t id = e.id == eqDlgRowsDown ? eqDlgRows : eqDlgColumns, v = numberIn(id);
            // 2 becomes 1, while 1 and an empty field beep.
            if (v < 2) platformBeep();
            else setNumber(id, v - 1);
            break;
        }
        case eqDlgArraySize:
            // Typed numbers bypass the arrows' limits, so both are checked again here; 0 or 100
            // beeps and leaves the array alone.
            if (rowsValue() < 1 || rowsValue() > 99 || columnsValue() < 1 || columnsValue() > 99) platformBeep();
            else inStep([&] { return writer_->applyArraySize(); });
            break;
        case eqDlgShowSpaces: pane_->invalidate(); break;
        case eqDlgRemoveHat: inStep([&] { return writer_->removeHat(); }); break;
        case eqDlgStandardFont:
        case eqDlgGreekFont:
            if (code == cbnKillFocus) inStep([&] { return writer_->applyFontsAndSpacing(); });
            return 1;
        case eqDlgLineSpacing:
        case eqDlgNameLength:
            // Edit fields report the loss of focus with their own code, not with the one combo
            // boxes use.
            if (code == enKillFocus) inStep([&] { return writer_->applyFontsAndSpacing(); });
            return 1;
        case eqDlgAutoSpacing: inStep([&] { return writer_->applyAutoSpacing(); }); break;
        case eqDlgInheritBaseSize:
            // The step is opened by hand because applyBaseSizeField opens another one through
            // inStep, so the two nest. The field takes the document's base size first: with a
            // document at 12 and an equation at 16, it reads 12, differs from 16 and is applied.
            writer_->beginStep(0);
            if (writer_->applyInheritBaseSize()) {
                static_cast<zComboBoxFull*>(control(eqDlgBaseSize))->setText(std::to_string(writer_->docBaseSize));
                applyBaseSizeField();
                enableControl(eqDlgBaseSize, !inheritBaseSizeValue());
            }
            writer_->endStep();
            break;
        default: return cFormDialog::onCommand(e);
    }
    if (pane_ && e.id != 1) pane_->setFocus();
    return 1;
}

void cEqDlg::applyBaseSizeField() {
    const int32_t v = numberIn(eqDlgBaseSize);
    // Text that isn't a number reads as 0 and is refused too. A refused value is replaced by the
    // writer's current size, and the focus returns to the field so the user can try again.
    if (v < 4 || v > 72) {
        static_cast<zComboBoxFull*>(control(eqDlgBaseSize))->setText(std::to_string(writer_->baseSize));
        platformBeep();
        control(eqDlgBaseSize)->setFocus();
        return;
    }
    // An unchanged size opens no undo step.
    if (v != writer_->baseSize) inStep([&] { return writer_->applyBaseSize(); });
}

// Sets the controls to what the newly chosen mode allows, without opening an undo step. Math mode
// empties the font box, since no single face applies, and puts italic in its third state. The
// writer is asked to show the format last, when the controls are ready.
void cEqDlg::modeChanged() {
    mode_ = modeGroup_->checkedId();
    auto* fontBox = static_cast<zComboBoxFull*>(control(eqDlgFont));
    if (mode_ == eqDlgText) {
        enableControl(eqDlgGreek, false);
        enableControl(eqDlgFont, true);
        fontBox->select(writer_->standardFontFace());
        setCheckOf(eqDlgItalic, 0);
        enableControl(eqDlgUnderline, true);
    } else {
        enableControl(eqDlgGreek, true);
        fontBox->select(-1);
        fontBox->setText("");
        enableControl(eqDlgFont, false);
        setCheckOf(eqDlgItalic, 2);
        setCheckOf(eqDlgBold, 0);
        setCheckOf(eqDlgUnderline, 0);
        enableControl(eqDlgUnderline, false);
    }
    writer_->showFormat(true);
}

// The new value must be stored before the step runs, since the writer reads it back through
// shiftXValue() or shiftYValue().
void cEqDlg::setShift(bool vertical, int32_t value) {
    (vertical ? shiftY_ : shiftX_) = value;
    if (zControl* c = control(vertical ? eqDlgVertShift : eqDlgHorzShift)) c->setText(signedText(value));
    inStep([&] { return vertical ? writer_->applyNudgeY() : writer_->applyNudgeX(); });
}

// Moves by one unit on one axis per call; only the signs of dx and dy count, and dx goes first.
// Values stay within -99 to 99: -98 can still go to -99, where the test stops it. Positive dy is
// up.
void cEqDlg::shiftSelection(int32_t dx, int32_t dy) {
    if (dx > 0 && shiftX_ < 99) setShift(false, shiftX_ + 1);
    else if (dx < 0 && shiftX_ >= -98) setShift(false, shiftX_ - 1);
    else if (dy > 0 && shiftY_ < 99) setShift(true, shiftY_ + 1);
    else if (dy < 0 && shiftY_ >= -98) setShift(true, shiftY_ - 1);
}

void cEqDlg::help() { showHelpContext(cString(helpFile_.c_str()), helpTopic); }

// ---- Palette insertions: the commands of the palettes, each one undo step.

void cEqDlg::insertTemplate(uint8_t id, uint8_t parameter) {
    pane_->setFocus();
    // Templates 29 and 30 need the rows and columns fields to hold 1 to 99; otherwise nothing is
    // inserted.
    if ((id == 29 || id == 30) &&
        (rowsValue() < 1 || rowsValue() > 99 || columnsValue() < 1 || columnsValue() > 99)) {
        platformBeep();
        return;
    }
    if (arrayGroup_) arrayAlignment_ = arrayGroup_->checkedId();
    cEqInsertCommands(*writer_, *this).insertTemplate(id, parameter);
    refreshPane();
}

void cEqDlg::insertSpace(uint8_t code) {
    // The space replaces the selection, as symbols and Greek letters do.
    pane_->deleteSelection();
    cEqInsertCommands(*writer_, *this).insertSpace(code);
    refreshPane();
}

void cEqDlg::insertHat(uint8_t code) {
    // The selection isn't deleted here, because a hat goes on an existing character.
    cEqInsertCommands(*writer_, *this).insertHat(code);
    refreshPane();
}

void cEqDlg::insertSymbol(uint8_t code, bool isOperator, int32_t font, bool automaticItalic) {
    pane_->deleteSelection();
    cEqInsertCommands(*writer_, *this).insertSymbol(code, isOperator, font, automaticItalic);
    refreshPane();
}

void cEqDlg::insertGreek(uint8_t code, bool automaticItalic) {
    pane_->deleteSelection();
    cEqInsertCommands(*writer_, *this).insertGreek(code, automaticItalic);
    refreshPane();
}

// ---- Closing.

bool cEqDlg::confirmDiscard() {
    // A step still open is ended before the equation is compared with the saved mark.
    writer_->endStep();
    if (writer_->atSavedMark()) return true;
    const int32_t answer = messageBoxes().show("The equation has been modified!\nQuit anyway and discard changes?",
                                               text(), mbYesNo | mbIconExclamation, this);
    if (answer != idYes) return false;
    // Marking the state as saved makes a second call during the same closing return true without
    // asking again.
    writer_->setSavedMark();
    return true;
}

// Code 1 means OK and keeps the changes, so nothing is asked. With any other code the dialog stays
// open if the user declines to discard.
void cEqDlg::endDialog(int32_t code) {
    if (code != 1 && !confirmDiscard()) return;
    cFormDialog::endDialog(code);
}

// Returning 1 without calling the base class keeps the dialog open.
int32_t cEqDlg::onClose() { return confirmDiscard() ? cFormDialog::onClose() : 1; }

// ---- Control helpers.

int32_t cEqDlg::numberIn(int32_t id) const {
    const zControl* c = control(id);
    // Empty or non-numeric text gives 0, as does a missing control, and trailing text is ignored:
    // "12pt" is 12. Callers reject 0 through their lower limits.
    return c ? std::atoi(c->text().c_str()) : 0;
}

void cEqDlg::setNumber(int32_t id, int32_t value) {
    // Works for edit lines only; for a combo box the cast yields null and nothing happens, so
    // those are set with setText.
    if (auto* e = dynamic_cast<zEditLine*>(control(id))) e->setText(std::to_string(value));
}

void cEqDlg::enableControl(int32_t id, bool on) {
    if (cBitmapButton* b = toolButton(id)) b->enable(on);
    else if (zControl* c = control(id)) c->enable(on);
}

void cEqDlg::setCheckOf(int32_t id, int state) {
    if (auto* b = dynamic_cast<zCheckBox*>(control(id))) b->setCheck(state);
}

int cEqDlg::checkOf(int32_t id) const {
    const auto* b = dynamic_cast<const zCheckBox*>(control(id));
    return b ? b->check() : 0;
}

bool cEqDlgRunner::run(zWindow* parent, cEqWriter& writer) {
    // The constructor returns once the dialog has closed, so completed() is final here. The dialog
    // is destroyed on return, which detaches the writer before the caller goes on using it.
    cEqDlg dialog(parent, &writer);
    return dialog.completed() == 1;
}
