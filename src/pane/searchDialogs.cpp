// The search dialogs over the shared settings, the confirmation box's answers and activation,
// and the Go-to number.
#include "pane/searchDialogs.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "pane/searchSettings.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zEditLine.h"

namespace {
// The controls keep working on the given variables, so these must live as long as the dialog.
void bindOptions(zFormDialog* d, int32_t* wholeWord, int32_t* matchCase, int32_t* direction) {
    new zCheckBox(d, idWholeWord, wholeWord);
    new zCheckBox(d, idMatchCase, matchCase);
    new zRadioGroup(d, idUp, idDown, direction);
}

// The constructors call this last, so a dialog has already been answered and closed when its
// constructor returns. If a control is missing it never opens. Values go into the controls before
// it is shown.
void runCentred(cFormDialog& d) {
    if (!d.allControlsExist()) return;
    d.transferToControls();
    d.centerOnScreen();
    d.runModal();
}
}  // namespace

cFindDlg::cFindDlg(zWindow* owner, const char* initialText, cSearchSettings* settings)
    : cFormDialog(owner, findDialogId) {
    // Without settings of its own the dialog works on the shared ones, so its entries carry over
    // to the next search.
    cSearchSettings& s = settings ? *settings : searchSettings();
    if (initialText && *initialText) s.findText = initialText;
    new zEditLine(this, idFindText, &s.findText);
    bindOptions(this, &s.findWholeWord, &s.findMatchCase, &s.findDirection);
    runCentred(*this);
}

cRepDlg::cRepDlg(zWindow* owner, const char* initialWhat, const char* initialWith, cSearchSettings* settings)
    : cFormDialog(owner, replaceDialogId), settings_(settings ? *settings : searchSettings()) {
    cSearchSettings& s = settings_;
    if (initialWhat && *initialWhat) s.replaceWhat = initialWhat;
    // With no earlier text to replace, the last search text is offered.
    if (s.replaceWhat.isNull()) s.replaceWhat = s.findText;
    // Unlike the text to replace, an empty replacement is accepted here, since it means deleting
    // the match.
    if (initialWith) s.replaceWith = initialWith;
    // Cleared on each opening, so a Replace All from an earlier dialog is not taken for this
    // answer.
    s.replaceAll = 0;
    new zEditLine(this, idReplaceWhat, &s.replaceWhat);
    new zEditLine(this, idReplaceWith, &s.replaceWith);
    new zCheckBox(this, idVerify, &s.replaceVerify);
    bindOptions(this, &s.replaceWholeWord, &s.replaceMatchCase, &s.replaceDirection);
    new zPushButton(this, idReplaceAll);
    // The dialog runs inside this constructor, so onCommand is reached as overridden here, but not
    // as a further derived class would override it.
    runCentred(*this);
}

int32_t cRepDlg::onCommand(const zCommandEvt& e) {
    if (e.id == idReplaceAll && e.notification == bnClicked) {
        onReplaceAll();
        return 1;
    }
    return cFormDialog::onCommand(e);
}

void cRepDlg::onReplaceAll() {
    settings_.replaceAll = 1;
    // The dialog closes only when the fields could be read.
    if (transferFromControls()) endDialog(1);
}

cRepMsgDlg::cRepMsgDlg(zWindow* owner) : cFormDialog(owner, replaceBoxId) {
    new zPushButton(this, idBoxYes);
    new zPushButton(this, idBoxNo);
    new zPushButton(this, 2);
    placeAtOwnerBottom();
}

cRepMsgDlg::~cRepMsgDlg() = default;

void cRepMsgDlg::showBox() {
    // Set before showing, so the first activation is not reported as a reactivation.
    boxActive = 1;
    showModeless();
}

// An answer sets a flag and leaves the box open, so one box can serve a series of matches.
int32_t cRepMsgDlg::onCommand(const zCommandEvt& e) {
    switch (e.id) {
    case idBoxYes: onYes(); return 1;
    case idBoxNo: onNo(); return 1;
    case 2: onStop(); return 1;  // the box stays; its user closes it
    default: return cFormDialog::onCommand(e);
    }
}

// Each answer clears the other two, so at most one of the flags is set.
void cRepMsgDlg::onYes() {
    yesPressed = 1;
    noPressed = 0;
    stopPressed = 0;
}

void cRepMsgDlg::onNo() {
    noPressed = 1;
    yesPressed = 0;
    stopPressed = 0;
}

void cRepMsgDlg::onStop() {
    stopPressed = 1;
    yesPressed = 0;
    noPressed = 0;
}

void cRepMsgDlg::activated(bool now) {
    // Worked out from the old boxActive, so it must come before the next line: inactive to active
    // gives 1, a repeated activation or a deactivation gives 0.
    reactivated = !boxActive && now ? 1 : 0;
    boxActive = now ? 1 : 0;
    // Stop is not in this list and stays enabled while the box is inactive.
    for (int32_t id : {int32_t(idBoxYes), int32_t(idBoxNo)})
        if (zControl* c = control(id)) c->enable(now);
    setCaption(now ? "Replace this occurrence?" : "Replacing");
}

int32_t cRepMsgDlg::onActivate(bool active) {
    activated(active);
    return cFormDialog::onActivate(active);
}

int32_t cRepMsgDlg::onMDIActivate(bool activated, zWindow* other) {
    (void)other;
    this->activated(activated);
    return cFormDialog::onMDIActivate(activated, other);
}

cGotoLineDlg::cGotoLineDlg(zWindow* owner, const char* initialText) : cFormDialog(owner, goToLineDialogId) {
    if (initialText) numberText = initialText;
    new zEditLine(this, idNumber, &numberText);
    runCentred(*this);
}

cGotoPageDlg::cGotoPageDlg(zWindow* owner, const char* initialText) : cFormDialog(owner, goToPageDialogId) {
    if (initialText) numberText = initialText;
    new zEditLine(this, idPageNumber, &numberText);
    runCentred(*this);
}

// Reads the leading number: "12abc" gives 12, and text without digits gives 0. Larger values stop
// at the 32-bit limits, so "3000000000" gives 2147483647.
int32_t goToNumber(const cString& text) {
    errno = 0;
    const long long n = std::strtoll(text.c_str(), nullptr, 10);
    if (n > INT32_MAX) return INT32_MAX;
    if (n < INT32_MIN) return INT32_MIN;
    return int32_t(n);
}
