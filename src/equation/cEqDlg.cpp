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
const char* const sizeList[] = {"5", "6", "7", "8", "10", "12", "14", "16", "20", "36", "72"};
constexpr int32_t helpTopic = 6000;

struct pageControls {
    int32_t page, first, last;
    const char* hint;
};
const pageControls pages[] = {
    {eqPageFormat, 201, 222,
     "Format:  Set input mode, base font size, current font, current font size, font attributes, and rows alignment"},
    {eqPageTemplates, 301, 315, "Templates:  Select a template to insert at the current position"},
    {eqPageSpaces, 401, 401, "Spaces:  Select a space to insert at the current position"},
    {eqPageHats, 501, 501, "Hats:  Select a hat to insert above the character on left"},
    {eqPageSymbols, 0, -1, "Symbols:  Select a symbol to insert at the current position"},
    {eqPageGreek, 0, -1, "Greek:  Select a Greek letter to insert at the current position"},
    {eqPageOptions, 601, 613, "Options:  Set various options"},
};
const pageControls* pageOf(int32_t page) {
    for (const pageControls& p : pages)
        if (p.page == page) return &p;
    return nullptr;
}

std::string signedText(int32_t v) { return (v > 0 ? "+" : "") + std::to_string(v); }
}  // namespace

cEqDlg::cEqDlg(zWindow* parent, cEqWriter* writer) : cFormDialog(parent, (eqRegisterDialogTemplate(), eqDialogTemplate)),
                                                      writer_(writer) {
    if (!build()) return;
    centerOnScreen();
    runModal();
}

cEqDlg::~cEqDlg() {
    if (writer_ && writer_->dialog == this) writer_->attachDialog(nullptr, nullptr);
    tips_.reset();
    tools_.clear();
    delete tabs_;
    delete pane_;
    status_.reset();
}

bool cEqDlg::build() {
    if (!isValid() || !writer_) return false;
    status_ = std::make_unique<zStatusLineEZ>(this);
    status_->addFillItem(0);
    status_->show();

    const zControlTemplate* band = dialogTemplate()->control(100);
    bandHeight_ = dluToPixels(band->rect).height();
    if (zControl* c = control(100)) c->hide();
    pane_ = new cEqPane(this, this, nullptr, writer_);

    new zPushButton(this, 1);
    for (int32_t id : {10, 11, 12}) new zPushButton(this, id);
    new zStaticText(this, 115);
    new zStaticText(this, 116);

    modeGroup_ = new zRadioGroup(this, 202, 203, &mode_);
    auto* fontBox = new zComboBoxFull(this, 208);
    auto* sizeBox = new zComboBoxFull(this, 210);
    auto* baseBox = new zComboBoxFull(this, 211);
    for (int32_t id : {215, 214, 216}) new zCheckBox(this, id);
    rowsGroup_ = new zRadioGroup(this, 218, 222, &rowsAlignment_);
    auto* standardBox = new zComboBoxFull(this, 602);
    auto* greekBox = new zComboBoxFull(this, 604);
    for (int32_t i = 0;; ++i) {
        const std::string name = writer_->services->faceName(i);
        if (name.empty()) break;
        for (zComboBoxFull* b : {fontBox, standardBox, greekBox}) b->add(cString(name.c_str()));
    }
    for (const char* s : sizeList) sizeBox->add(s), baseBox->add(s);
    sizeBox->setText("12");
    baseBox->setText(std::to_string(writer_->baseSize));
    currentSize_ = 12;
    setCheckOf(215, 2);

    new zEditLine(this, 302);
    new zEditLine(this, 303);
    new zStaticText(this, 304);
    arrayGroup_ = new zRadioGroup(this, 311, 315, &arrayAlignment_);
    new zPushButton(this, 501);
    new zCheckBox(this, 401);
    new zEditLine(this, 609);
    new zEditLine(this, 612);
    new zCheckBox(this, 605);
    new zCheckBox(this, 606);
    if (!allControlsExist()) return false;

    static_cast<zEditLine*>(control(302))->setText("3");
    static_cast<zEditLine*>(control(303))->setText("3");
    modeGroup_->setChecked(mode_);
    rowsGroup_->setChecked(rowsAlignment_);
    arrayGroup_->setChecked(arrayAlignment_);
    standardBox->select(writer_->standardFontFace());
    greekBox->select(writer_->greekFontFace());
    setNumber(609, writer_->lineSpacing);
    setNumber(612, writer_->uprightLength - 1);
    setCheckOf(605, writer_->autoSpacing ? 1 : 0);
    setCheckOf(606, writer_->inheritBaseSize ? 1 : 0);
    enableControl(211, !writer_->inheritBaseSize);
    for (int32_t id : {208, 602, 604}) control(id)->setHandler([this](zControl& c, int32_t code) {
        if (code == cbnSelChange) pane_->setFocus();
        (void)c;
    });

    makeToolButtons();
    helpFile_ = installFolder() + "cavorin.hlp";
    for (const pageControls& p : pages) showPageControls(p.page, false);
    const zRect tabRect = dluToPixels(dialogTemplate()->control(101)->rect);
    if (zControl* c = control(101)) c->hide();
    tabs_ = new cEqTabCtrl(this, this);
    tabs_->move(tabRect);
    tabs_->show();
    // The page controls and the band's buttons stand over the tab control's page.
    for (zControl* c : controls())
        if (c != control(101)) c->bringToTop();
    for (const auto& b : tools_) b->bringToTop();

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
        const zControl* place = control(t.id);
        if (!place) continue;
        const zRect r = place->geometry();
        registerButtonArt({t.id, r.width(), r.height(), t.drawing, t.label, t.icon});
        const uint32_t style = t.id == eqGreekButton ? bbsToggle : bbsPush;
        tools_.push_back(std::make_unique<cBitmapButton>(this, t.id, style, cBitmapButton::loadBitmap(t.id)));
        tips_->add(tools_.back().get(), t.tip);
    }
    tips_->add(control(302), "Rows");
    tips_->add(control(303), "Columns");
}

cBitmapButton* cEqDlg::toolButton(int32_t id) const {
    for (const auto& b : tools_)
        if (b->id() == id) return b.get();
    return nullptr;
}

zWindow* cEqDlg::item(int32_t id) const {
    if (cBitmapButton* b = toolButton(id)) return b;
    return control(id);
}

void cEqDlg::setGreek(bool on) {
    greek_ = on;
    if (cBitmapButton* b = toolButton(eqGreekButton)) b->setPressed(on);
}

void cEqDlg::layoutPanes() {
    if (!pane_ || !status_) return;
    const zRect c = clientRect();
    const int32_t statusHeight = 20;
    status_->move(0, c.height() - statusHeight, c.width(), statusHeight);
    pane_->move(0, bandHeight_, c.width(), std::max(c.height() - bandHeight_ - statusHeight, 0));
}

int32_t cEqDlg::onSize(const zSizeEvt& e) {
    layoutPanes();
    if (pane_) pane_->update();
    return cFormDialog::onSize(e);
}

int32_t cEqDlg::onFocus(bool gained) {
    if (gained && pane_ && !pane_->isDestroyed()) pane_->setFocus();
    return 0;
}

void cEqDlg::refreshPane() {
    if (pane_) pane_->refresh();
}

template <class F>
void cEqDlg::inStep(F command) {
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
        enableControl(id, on);
        c->show(on ? swShowNormal : swHide);
    }
}

void cEqDlg::selectPage(int32_t page) {
    if (tabs_) tabs_->selectByData(page);
}

void cEqDlg::pageChanged(int32_t newPage, int32_t oldPage) {
    currentPage_ = newPage;
    showPageControls(oldPage, false);
    showPageControls(newPage, true);
    if (newPage == eqPageFormat) {
        writer_->showFormat(false);
        if (mode_ == 202) enableControl(208, false), enableControl(216, false);
        if (writer_->hasSelection()) enableControl(202, false), enableControl(203, false);
        if (inheritBaseSizeValue()) enableControl(211, false);
    } else if (newPage == eqPageTemplates) {
        if (inArray_) {
            control(304)->hide();
        } else {
            enableControl(305, false);
            item(305)->hide();
        }
    } else if (newPage == eqPageOptions) {
        enableControl(602, true), enableControl(604, true);
    }
    if (const pageControls* p = pageOf(newPage); p && status_) status_->setItemText(0, p->hint);
    if (pane_) pane_->setFocus();
}

// ---- Commands.

int32_t cEqDlg::onCommand(const zCommandEvt& e) {
    const int32_t code = e.notification;
    switch (e.id) {
        case 1: pane_->setFocus(); return 1;
        case 10: pane_->invalidate(); break;
        case 11: return cFormDialog::onCommand({1, e.control, 0});
        case 12:
        case 2: endDialog(2); return 1;
        case 102:
            if (writer_->zoomIn()) refreshPane();
            enableControl(102, writer_->zoom < 4), enableControl(103, true);
            break;
        case 103:
            if (writer_->zoomOut()) refreshPane();
            enableControl(103, writer_->zoom > 1), enableControl(102, true);
            break;
        case 104:
            if (writer_->canUndo() && writer_->undo()) refreshPane();
            break;
        case 105:
            if (writer_->canRedo() && writer_->redo()) refreshPane();
            break;
        case 106: writer_->beginStep(0), pane_->cutSelection(), writer_->endStep(); break;
        case 107: pane_->copySelection(); break;
        case 108: writer_->beginStep(0), pane_->pasteClipboard(), writer_->endStep(); break;
        case eqGreekButton: setGreek(!greek_); break;
        case 110: help(); break;
        case 113: shiftSelection(0, 1); break;
        case 114: shiftSelection(0, -1); break;
        case 111: shiftSelection(-1, 0); break;
        case 112: shiftSelection(1, 0); break;
        case 202:
        case 203: modeChanged(); break;
        case 208:
            if (code == cbnKillFocus) inStep([&] { return writer_->applyFont(); });
            return 1;
        case 210:
            if (code == cbnKillFocus && numberIn(210) != currentSize_) {
                inStep([&] { return writer_->applySize(); });
                currentSize_ = numberIn(210);
            }
            return 1;
        case 211:
            if (code == cbnKillFocus) applyBaseSizeField();
            return 1;
        case 215:
            if (isTextMode() && checkOf(215) == 2) setCheckOf(215, 0);
            inStep([&] { return writer_->applyItalic(); });
            break;
        case 214:
        case 216:
            if (checkOf(e.id) == 2) setCheckOf(e.id, 0);
            inStep([&] { return e.id == 214 ? writer_->applyBold() : writer_->applyUnderline(); });
            break;
        case 218: case 219: case 220: case 221: case 222:
            inStep([&] { return writer_->applyRowsAlignment(); });
            break;
        case 311: case 312: case 313: case 314: case 315:
            arrayAlignment_ = arrayGroup_->checkedId();
            inStep([&] { return writer_->applyArrayAlignment(); });
            break;
        case 306:
        case 307: {
            const int32_t id = e.id == 306 ? 302 : 303, v = numberIn(id);
            if (v > 98) platformBeep();
            else setNumber(id, v + 1);
            break;
        }
        case 308:
        case 309: {
            const int32_t id = e.id == 308 ? 302 : 303, v = numberIn(id);
            if (v < 2) platformBeep();
            else setNumber(id, v - 1);
            break;
        }
        case 305:
            if (rowsValue() < 1 || rowsValue() > 99 || columnsValue() < 1 || columnsValue() > 99) platformBeep();
            else inStep([&] { return writer_->applyArraySize(); });
            break;
        case 401: pane_->invalidate(); break;
        case 501: inStep([&] { return writer_->removeHat(); }); break;
        case 602:
        case 604:
            if (code == cbnKillFocus) inStep([&] { return writer_->applyFontsAndSpacing(); });
            return 1;
        case 609:
        case 612:
            if (code == enKillFocus) inStep([&] { return writer_->applyFontsAndSpacing(); });
            return 1;
        case 605: inStep([&] { return writer_->applyAutoSpacing(); }); break;
        case 606:
            writer_->beginStep(0);
            if (writer_->applyInheritBaseSize()) {
                static_cast<zComboBoxFull*>(control(211))->setText(std::to_string(writer_->docBaseSize));
                applyBaseSizeField();
                enableControl(211, !inheritBaseSizeValue());
            }
            writer_->endStep();
            break;
        default: return cFormDialog::onCommand(e);
    }
    if (pane_ && e.id != 1) pane_->setFocus();
    return 1;
}

void cEqDlg::applyBaseSizeField() {
    const int32_t v = numberIn(211);
    if (v < 4 || v > 72) {
        static_cast<zComboBoxFull*>(control(211))->setText(std::to_string(writer_->baseSize));
        platformBeep();
        control(211)->setFocus();
        return;
    }
    if (v != writer_->baseSize) inStep([&] { return writer_->applyBaseSize(); });
}

void cEqDlg::modeChanged() {
    mode_ = modeGroup_->checkedId();
    auto* fontBox = static_cast<zComboBoxFull*>(control(208));
    if (mode_ == 203) {
        enableControl(109, false);
        enableControl(208, true);
        fontBox->select(writer_->standardFontFace());
        setCheckOf(215, 0);
        enableControl(216, true);
    } else {
        enableControl(109, true);
        fontBox->select(-1);
        fontBox->setText("");
        enableControl(208, false);
        setCheckOf(215, 2);
        setCheckOf(214, 0);
        setCheckOf(216, 0);
        enableControl(216, false);
    }
    writer_->showFormat(true);
}

void cEqDlg::setShift(bool vertical, int32_t value) {
    (vertical ? shiftY_ : shiftX_) = value;
    if (zControl* c = control(vertical ? 116 : 115)) c->setText(signedText(value));
    inStep([&] { return vertical ? writer_->applyNudgeY() : writer_->applyNudgeX(); });
}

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
    pane_->deleteSelection();
    cEqInsertCommands(*writer_, *this).insertSpace(code);
    refreshPane();
}

void cEqDlg::insertHat(uint8_t code) {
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
    writer_->endStep();
    if (writer_->atSavedMark()) return true;
    const int32_t answer = messageBoxes().show("The equation has been modified!\nQuit anyway and discard changes?",
                                               text(), mbYesNo | mbIconExclamation, this);
    if (answer != idYes) return false;
    writer_->setSavedMark();
    return true;
}

void cEqDlg::endDialog(int32_t code) {
    if (code != 1 && !confirmDiscard()) return;
    cFormDialog::endDialog(code);
}

int32_t cEqDlg::onClose() { return confirmDiscard() ? cFormDialog::onClose() : 1; }

// ---- Control helpers.

int32_t cEqDlg::numberIn(int32_t id) const {
    const zControl* c = control(id);
    return c ? std::atoi(c->text().c_str()) : 0;
}

void cEqDlg::setNumber(int32_t id, int32_t value) {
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
    cEqDlg dialog(parent, &writer);
    return dialog.completed() == 1;
}
