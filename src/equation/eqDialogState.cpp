// The equation dialog's side of the writer's dialog interface: the values of its controls as
// the commands read them, and the caret's format shown in them.
#include <cstdlib>
#include <strings.h>

#include "equation/cEqDlg.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zEditLine.h"

namespace {
// A combo box's face: the first entry that begins with its text; -1 for an empty text.
int faceOf(zComboBoxFull* box) {
    if (!box || box->text().empty()) return -1;
    const std::string typed = box->text();
    if (box->selection() >= 0 && std::string(box->itemText(box->selection()).c_str()) == typed) return box->selection();
    for (int32_t i = 0; i < box->count(); ++i)
        if (strncasecmp(box->itemText(i).c_str(), typed.c_str(), typed.size()) == 0) {
            box->select(i);
            return i;
        }
    return box->selection();
}
}  // namespace

bool cEqDlg::showSpaces() const { return checkOf(401) == 1; }

bool cEqDlg::isTextMode() {
    if (modeGroup_) mode_ = modeGroup_->checkedId();
    return mode_ == 203;
}

int cEqDlg::fontValue() { return faceOf(dynamic_cast<zComboBoxFull*>(control(208))); }
int cEqDlg::standardFontValue() { return faceOf(dynamic_cast<zComboBoxFull*>(control(602))); }
int cEqDlg::greekFontValue() { return faceOf(dynamic_cast<zComboBoxFull*>(control(604))); }
int cEqDlg::sizeFieldValue() { return numberIn(210); }
int cEqDlg::baseSizeFieldValue() { return numberIn(211); }

int cEqDlg::italicValue() { return checkOf(215) == 2 ? -1 : checkOf(215); }
int cEqDlg::boldValue() { return checkOf(214) == 2 ? -1 : checkOf(214); }
int cEqDlg::underlineValue() { return checkOf(216) == 2 ? -1 : checkOf(216); }

int cEqDlg::rowsAlignmentValue() {
    if (rowsGroup_ && rowsGroup_->checkedId()) rowsAlignment_ = rowsGroup_->checkedId();
    return rowsAlignment_ - 218;
}

int cEqDlg::arrayAlignmentValue() {
    if (arrayGroup_ && arrayGroup_->checkedId()) arrayAlignment_ = arrayGroup_->checkedId();
    return arrayAlignment_ - 311;
}

int cEqDlg::rowsValue() { return numberIn(302); }
int cEqDlg::columnsValue() { return numberIn(303); }
int cEqDlg::lineSpacingValue() { return numberIn(609); }
int cEqDlg::nameLengthValue() { return numberIn(612); }
bool cEqDlg::autoSpacingValue() { return checkOf(605) == 1; }
bool cEqDlg::inheritBaseSizeValue() { return checkOf(606) == 1; }

void cEqDlg::showMode(bool text) {
    const int32_t wanted = text ? 203 : 202;
    isTextMode();
    if (wanted == mode_) return;
    mode_ = wanted;
    if (modeGroup_) modeGroup_->setChecked(mode_);
    enableControl(109, !text);
    if (currentPage_ == eqPageFormat) {
        enableControl(208, text);
        enableControl(216, text);
    }
    if (!text)
        if (auto* box = dynamic_cast<zComboBoxFull*>(control(208))) box->select(-1);
}

void cEqDlg::showFont(int face) {
    auto* box = dynamic_cast<zComboBoxFull*>(control(208));
    if (box && box->selection() != face) box->select(face);
}

void cEqDlg::showSize(int points) {
    auto* box = dynamic_cast<zComboBoxFull*>(control(210));
    if (!box) return;
    if (points < 1) box->setText("");
    else if (numberIn(210) != points) box->setText(std::to_string(points));
    currentSize_ = points;
}

void cEqDlg::showBaseSize(int points) {
    if (auto* box = dynamic_cast<zComboBoxFull*>(control(211)); box && numberIn(211) != points)
        box->setText(std::to_string(points));
}

void cEqDlg::showItalic(int state) { setCheckOf(215, state < 0 ? 2 : state); }
void cEqDlg::showBold(int state) { setCheckOf(214, state < 0 ? 2 : state); }
void cEqDlg::showUnderline(int state) { setCheckOf(216, state < 0 ? 2 : state); }

void cEqDlg::showRowsAlignment(int index) {
    rowsAlignment_ = 218 + index;
    if (rowsGroup_ && rowsGroup_->checkedId() != rowsAlignment_) rowsGroup_->setChecked(rowsAlignment_);
}

void cEqDlg::showArraySize(int alignment, int rows, int columns) {
    inArray_ = true;
    for (int32_t id : {302, 303})
        if (auto* e = dynamic_cast<zEditLine*>(control(id))) e->setTextColor(0x0000FF);
    if (numberIn(302) != rows) setNumber(302, rows);
    if (numberIn(303) != columns) setNumber(303, columns);
    arrayAlignment_ = 311 + alignment;
    if (currentPage_ == eqPageTemplates) {
        control(304)->hide();
        item(305)->show();
        enableControl(305, true);
        if (arrayGroup_) arrayGroup_->setChecked(arrayAlignment_);
    }
}

void cEqDlg::hideArraySize() {
    inArray_ = false;
    for (int32_t id : {302, 303})
        if (auto* e = dynamic_cast<zEditLine*>(control(id))) e->setTextColor(0);
    if (currentPage_ == eqPageTemplates) {
        enableControl(305, false);
        item(305)->hide();
        control(304)->show();
    }
}

void cEqDlg::showOptions() {
    if (auto* b = dynamic_cast<zComboBoxFull*>(control(602))) b->select(writer_->standardFontFace());
    if (auto* b = dynamic_cast<zComboBoxFull*>(control(604))) b->select(writer_->greekFontFace());
    setNumber(609, writer_->lineSpacing);
    setNumber(612, writer_->uprightLength - 1);
    setCheckOf(605, writer_->autoSpacing ? 1 : 0);
    setCheckOf(606, writer_->inheritBaseSize ? 1 : 0);
    enableControl(211, !writer_->inheritBaseSize);
}

void cEqDlg::showShiftX(int value) {
    shiftX_ = value;
    enableControl(111, true), enableControl(112, true);
    if (zControl* c = control(115)) c->setText((value > 0 ? "+" : "") + std::to_string(value));
}

void cEqDlg::showShiftY(int value) {
    shiftY_ = value;
    enableControl(113, true), enableControl(114, true);
    if (zControl* c = control(116)) c->setText((value > 0 ? "+" : "") + std::to_string(value));
}

void cEqDlg::clearShiftX() {
    enableControl(111, false), enableControl(112, false);
    if (zControl* c = control(115)) c->setText("");
}

void cEqDlg::clearShiftY() {
    enableControl(113, false), enableControl(114, false);
    if (zControl* c = control(116)) c->setText("");
}

void cEqDlg::updateUndoButtons() {
    enableControl(104, writer_->canUndo());
    enableControl(105, writer_->canRedo());
}

void cEqDlg::updateSelectionButtons() {
    const bool sel = writer_->hasSelection();
    enableControl(106, sel), enableControl(107, sel);
    if (currentPage_ == eqPageFormat) enableControl(202, !sel), enableControl(203, !sel);
    enableControl(108, writer_->clipboardHasEquation());
}

void cEqDlg::toggleItalicState() {
    const int s = checkOf(215);
    if (isTextMode()) setCheckOf(215, s == 1 ? 0 : 1);
    else setCheckOf(215, s == 0 ? 1 : s == 1 ? 2 : 0);
}

void cEqDlg::toggleBoldState() { setCheckOf(214, checkOf(214) != 0 ? 0 : 1); }

void cEqDlg::toggleUnderlineState() {
    if (isTextMode()) setCheckOf(216, checkOf(216) ? 0 : 1);
}

void cEqDlg::toggleGreekState() { setGreek(!greek_); }
