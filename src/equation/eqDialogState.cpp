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
    // A missing control, such as one that is not on the current page, also gives -1.
    if (!box || box->text().empty()) return -1;
    const std::string typed = box->text();
    // An exact match with the selected entry wins, so an earlier entry that merely begins with the
    // same text does not take its place.
    if (box->selection() >= 0 && std::string(box->itemText(box->selection()).c_str()) == typed) return box->selection();
    for (int32_t i = 0; i < box->count(); ++i)
        if (strncasecmp(box->itemText(i).c_str(), typed.c_str(), typed.size()) == 0) {
            // Reading the value also completes it: typing "ar" selects the first entry that begins
            // so, in either case.
            box->select(i);
            return i;
        }
    // With no match the previous selection stands, which may be -1.
    return box->selection();
}
}  // namespace

bool cEqDlg::showSpaces() const { return checkOf(eqDlgShowSpaces) == 1; }

// Refreshes mode_ from the buttons before answering. Without a button group the last known mode is
// used.
bool cEqDlg::isTextMode() {
    if (modeGroup_) mode_ = modeGroup_->checkedId();
    return mode_ == eqDlgText;
}

int cEqDlg::fontValue() { return faceOf(dynamic_cast<zComboBoxFull*>(control(eqDlgFont))); }
int cEqDlg::standardFontValue() { return faceOf(dynamic_cast<zComboBoxFull*>(control(eqDlgStandardFont))); }
int cEqDlg::greekFontValue() { return faceOf(dynamic_cast<zComboBoxFull*>(control(eqDlgGreekFont))); }
int cEqDlg::sizeFieldValue() { return numberIn(eqDlgSize); }
int cEqDlg::baseSizeFieldValue() { return numberIn(eqDlgBaseSize); }

// State 2 of a check box is its third, undecided state and is passed on as -1; showItalic,
// showBold and showUnderline turn it back.
int cEqDlg::italicValue() { return checkOf(eqDlgItalic) == 2 ? -1 : checkOf(eqDlgItalic); }
int cEqDlg::boldValue() { return checkOf(eqDlgBold) == 2 ? -1 : checkOf(eqDlgBold); }
int cEqDlg::underlineValue() { return checkOf(eqDlgUnderline) == 2 ? -1 : checkOf(eqDlgUnderline); }

int cEqDlg::rowsAlignmentValue() {
    // An id of 0 means no button is checked, and then the remembered alignment is kept. The result
    // is the distance from the first button's id, so the ids have to be consecutive and in the
    // order of the alignment values.
    if (rowsGroup_ && rowsGroup_->checkedId()) rowsAlignment_ = rowsGroup_->checkedId();
    return rowsAlignment_ - eqDlgRowsLeft;
}

int cEqDlg::arrayAlignmentValue() {
    if (arrayGroup_ && arrayGroup_->checkedId()) arrayAlignment_ = arrayGroup_->checkedId();
    return arrayAlignment_ - eqDlgArrayLeft;
}

int cEqDlg::rowsValue() { return numberIn(eqDlgRows); }
int cEqDlg::columnsValue() { return numberIn(eqDlgColumns); }
int cEqDlg::lineSpacingValue() { return numberIn(eqDlgLineSpacing); }
int cEqDlg::nameLengthValue() { return numberIn(eqDlgNameLength); }
bool cEqDlg::autoSpacingValue() { return checkOf(eqDlgAutoSpacing) == 1; }
bool cEqDlg::inheritBaseSizeValue() { return checkOf(eqDlgInheritBaseSize) == 1; }

void cEqDlg::showMode(bool text) {
    const int32_t wanted = text ? eqDlgText : eqDlgMath;
    // Called for its side effect: it brings mode_ up to date with the buttons, so the comparison
    // below is with what the user sees.
    isTextMode();
    if (wanted == mode_) return;
    mode_ = wanted;
    if (modeGroup_) modeGroup_->setChecked(mode_);
    // Greek belongs to math mode, while the font and underline controls belong to text mode and
    // are touched only on the format page.
    enableControl(eqDlgGreek, !text);
    if (currentPage_ == eqPageFormat) {
        enableControl(eqDlgFont, text);
        enableControl(eqDlgUnderline, text);
    }
    if (!text)
        if (auto* box = dynamic_cast<zComboBoxFull*>(control(eqDlgFont))) box->select(-1);
}

void cEqDlg::showFont(int face) {
    auto* box = dynamic_cast<zComboBoxFull*>(control(eqDlgFont));
    if (box && box->selection() != face) box->select(face);
}

void cEqDlg::showSize(int points) {
    auto* box = dynamic_cast<zComboBoxFull*>(control(eqDlgSize));
    if (!box) return;
    // A size below 1 is shown as an empty field. Otherwise the text is replaced only when its
    // number differs, which leaves an equal entry as the user typed it.
    if (points < 1) box->setText("");
    else if (numberIn(eqDlgSize) != points) box->setText(std::to_string(points));
    // Kept even when the field was emptied, but not when the size box is missing, because of the
    // return above.
    currentSize_ = points;
}

void cEqDlg::showBaseSize(int points) {
    if (auto* box = dynamic_cast<zComboBoxFull*>(control(eqDlgBaseSize)); box && numberIn(eqDlgBaseSize) != points)
        box->setText(std::to_string(points));
}

void cEqDlg::showItalic(int state) { setCheckOf(eqDlgItalic, state < 0 ? 2 : state); }
void cEqDlg::showBold(int state) { setCheckOf(eqDlgBold, state < 0 ? 2 : state); }
void cEqDlg::showUnderline(int state) { setCheckOf(eqDlgUnderline, state < 0 ? 2 : state); }

void cEqDlg::showRowsAlignment(int index) {
    // Remembered even without a button group, so that rowsAlignmentValue still returns it.
    rowsAlignment_ = eqDlgRowsLeft + index;
    if (rowsGroup_ && rowsGroup_->checkedId() != rowsAlignment_) rowsGroup_->setChecked(rowsAlignment_);
}

void cEqDlg::showArraySize(int alignment, int rows, int columns) {
    inArray_ = true;
    // The text colour marks the two numbers as those of the array at the caret; hideArraySize sets
    // it back to 0.
    for (int32_t id : {eqDlgRows, eqDlgColumns})
        if (auto* e = dynamic_cast<zEditLine*>(control(id))) e->setTextColor(0x0000FF);
    if (numberIn(eqDlgRows) != rows) setNumber(eqDlgRows, rows);
    if (numberIn(eqDlgColumns) != columns) setNumber(eqDlgColumns, columns);
    arrayAlignment_ = eqDlgArrayLeft + alignment;
    // The array button and eqDlgTimes replace each other on the templates page only. On other
    // pages just the fields change, and inArray_ and arrayAlignment_ keep the state.
    if (currentPage_ == eqPageTemplates) {
        control(eqDlgTimes)->hide();
        item(eqDlgArraySize)->show();
        enableControl(eqDlgArraySize, true);
        if (arrayGroup_) arrayGroup_->setChecked(arrayAlignment_);
    }
}

void cEqDlg::hideArraySize() {
    // The row and column numbers stay in their fields; only the colour and the buttons change.
    inArray_ = false;
    for (int32_t id : {eqDlgRows, eqDlgColumns})
        if (auto* e = dynamic_cast<zEditLine*>(control(id))) e->setTextColor(0);
    if (currentPage_ == eqPageTemplates) {
        enableControl(eqDlgArraySize, false);
        item(eqDlgArraySize)->hide();
        control(eqDlgTimes)->show();
    }
}

void cEqDlg::showOptions() {
    if (auto* b = dynamic_cast<zComboBoxFull*>(control(eqDlgStandardFont))) b->select(writer_->standardFontFace());
    if (auto* b = dynamic_cast<zComboBoxFull*>(control(eqDlgGreekFont))) b->select(writer_->greekFontFace());
    setNumber(eqDlgLineSpacing, writer_->lineSpacing);
    // The writer holds this length one higher than the dialog shows it: 4 there appears as 3 here.
    setNumber(eqDlgNameLength, writer_->uprightLength - 1);
    setCheckOf(eqDlgAutoSpacing, writer_->autoSpacing ? 1 : 0);
    setCheckOf(eqDlgInheritBaseSize, writer_->inheritBaseSize ? 1 : 0);
    // An inherited base size leaves nothing to type, so its field is disabled.
    enableControl(eqDlgBaseSize, !writer_->inheritBaseSize);
}

void cEqDlg::showShiftX(int value) {
    shiftX_ = value;
    enableControl(eqDlgShiftLeft, true), enableControl(eqDlgShiftRight, true);
    // Only positive values need an added sign, as to_string writes the minus itself: 5 shows as
    // "+5", 0 as "0" and -3 as "-3".
    if (zControl* c = control(eqDlgHorzShift)) c->setText((value > 0 ? "+" : "") + std::to_string(value));
}

void cEqDlg::showShiftY(int value) {
    shiftY_ = value;
    enableControl(eqDlgShiftUp, true), enableControl(eqDlgShiftDown, true);
    if (zControl* c = control(eqDlgVertShift)) c->setText((value > 0 ? "+" : "") + std::to_string(value));
}

// Blanks the display and disables the buttons, but shiftX_ keeps its last value.
void cEqDlg::clearShiftX() {
    enableControl(eqDlgShiftLeft, false), enableControl(eqDlgShiftRight, false);
    if (zControl* c = control(eqDlgHorzShift)) c->setText("");
}

void cEqDlg::clearShiftY() {
    enableControl(eqDlgShiftUp, false), enableControl(eqDlgShiftDown, false);
    if (zControl* c = control(eqDlgVertShift)) c->setText("");
}

void cEqDlg::updateUndoButtons() {
    enableControl(eqDlgUndo, writer_->canUndo());
    enableControl(eqDlgRedo, writer_->canRedo());
}

void cEqDlg::updateSelectionButtons() {
    const bool sel = writer_->hasSelection();
    enableControl(eqDlgCut, sel), enableControl(eqDlgCopy, sel);
    // Math and text cannot be switched while something is selected.
    if (currentPage_ == eqPageFormat) enableControl(eqDlgMath, !sel), enableControl(eqDlgText, !sel);
    // Depends on the clipboard and not on the selection. copy() calls this method at its end, so
    // Paste becomes available right after copying.
    enableControl(eqDlgPaste, writer_->clipboardHasEquation());
}

void cEqDlg::toggleItalicState() {
    const int s = checkOf(eqDlgItalic);
    // Text mode has two states, and the undecided one goes to on. Math mode goes round three: off,
    // on, undecided and off again, the undecided state reading as -1 in italicValue.
    if (isTextMode()) setCheckOf(eqDlgItalic, s == 1 ? 0 : 1);
    else setCheckOf(eqDlgItalic, s == 0 ? 1 : s == 1 ? 2 : 0);
}

// An undecided state goes to off, unlike italic in text mode, where it goes to on.
void cEqDlg::toggleBoldState() { setCheckOf(eqDlgBold, checkOf(eqDlgBold) != 0 ? 0 : 1); }

void cEqDlg::toggleUnderlineState() {
    // Has no effect in math mode, matching showMode, which disables the control there.
    if (isTextMode()) setCheckOf(eqDlgUnderline, checkOf(eqDlgUnderline) ? 0 : 1);
}

void cEqDlg::toggleGreekState() { setGreek(!greek_); }
