// The editor window's search commands: Find, Find Again, Replace, Replace Again with its
// verified mode answered in the confirmation box between idle rounds, and Go to Line.
#include "editor/cEditor.h"
#include "pane/searchDialogs.h"
#include "pane/searchSettings.h"
#include "util/messages.h"

// Drives the base editor's find, replaceSelection and replaceAll with the settings the dialogs
// fill in. The Find and Replace commands ask through a dialog and then hand over to the matching
// Again method, which opens the dialog itself while no search text is set. A replace either runs
// at once in replaceDirect or becomes a verified session held in replaceBox_ and
// verifiedReplaceActive_. startVerifiedReplace opens that session, onIdleStep advances it as the
// user answers, and endVerifiedReplace closes it.
cSearchSettings& cEditor::settings() { return settings_ ? *settings_ : searchSettings(); }

void cEditor::reportNotFound(const std::string& text, bool up, const char* caption) {
    const std::string message = "String '" + text + "' not found\n(searching" + (up ? " up)" : " down)");
    showInformation(message.c_str(), caption);
}

void cEditor::findCommand() {
    const cFindDlg dialog(parent(), nullptr, &settings());
    if (dialog.completed() == 1 && !settings().findText.isNull()) findAgain();
}

void cEditor::findAgain() {
    cSearchSettings& s = settings();
    if (s.findText.isNull()) {
        const cFindDlg dialog(parent(), nullptr, &s);
        if (dialog.completed() != 1 || s.findText.isNull()) return;
    }
    // Only the first line of the text is searched for: "ab\ncd" becomes "ab". The cut is made in
    // the settings themselves, so later searches use the short form too.
    const size_t lineFeed = s.findText.str().find('\n');
    if (lineFeed != std::string::npos) s.findText.str().resize(lineFeed);
    const bool up = cSearchSettings::isUp(s.findDirection);
    if (!find(s.findText.str(), s.findWholeWord, s.findMatchCase, up, nullptr))
        reportNotFound(s.findText.str(), up, "Find");
}

// The idle step stays registered here; onIdleStep takes it out on its next call, when it finds no
// session.
void cEditor::endVerifiedReplace() {
    replaceBox_.reset();
    verifiedReplaceActive_ = 0;
}

// A running session must end first, or replaceAgain would just focus the old box and ignore the
// new settings.
void cEditor::replaceCommand() {
    // The occurrence offered stays selected.
    if (verifiedReplaceActive_) endVerifiedReplace();
    const cRepDlg dialog(parent(), nullptr, nullptr, &settings());
    if (dialog.completed() == 1 && !settings().replaceWhat.isNull()) replaceAgain();
}

void cEditor::replaceAgain() {
    if (verifiedReplaceActive_) {
        if (replaceBox_ && !replaceBox_->isDestroyed()) replaceBox_->setFocus();
        return;
    }
    cSearchSettings& s = settings();
    if (s.replaceWhat.isNull()) {
        const cRepDlg dialog(parent(), nullptr, nullptr, &s);
        if (dialog.completed() != 1 || s.replaceWhat.isNull()) return;
    }
    if (s.replaceVerify)
        startVerifiedReplace();
    else
        replaceDirect();
}

void cEditor::replaceDirect() {
    cSearchSettings& s = settings();
    if (s.replaceWhat.isNull()) return;
    const bool up = cSearchSettings::isUp(s.replaceDirection);
    bool found;
    if (s.replaceAll) {
        found = replaceAll(s.replaceWhat.str(), s.replaceWith.str(), s.replaceWholeWord, s.replaceMatchCase, up) != 0;
    } else {
        found = find(s.replaceWhat.str(), s.replaceWholeWord, s.replaceMatchCase, up, nullptr) != 0;
        // replaceSelection gets only the new text, so it relies on find having selected the
        // occurrence.
        if (found) replaceSelection(s.replaceWith.str());
    }
    if (!found) reportNotFound(s.replaceWhat.str(), up, "Replace");
}

void cEditor::startVerifiedReplace() {
    verifiedReplaceActive_ = 0;
    cSearchSettings& s = settings();
    if (s.replaceWhat.isNull()) return;
    // The box exists before the search because find takes its rectangle, but it is shown only once
    // there is an occurrence to ask about.
    replaceBox_ = std::make_unique<cRepMsgDlg>(parent());
    if (!replaceBox_->isValid()) {
        replaceBox_.reset();
        return;
    }
    const zRect box = replaceBox_->isDestroyed() ? zRect{} : replaceBox_->windowRect();
    const bool up = cSearchSettings::isUp(s.replaceDirection);
    if (find(s.replaceWhat.str(), s.replaceWholeWord, s.replaceMatchCase, up, &box)) {
        replaceBox_->showBox();
        verifiedReplaceActive_ = 1;
        setIdleStep(1);
        return;
    }
    replaceBox_.reset();
    reportNotFound(s.replaceWhat.str(), up, "Replace");
}

// Needs a live replaceBox_, which onIdleStep checks. With no answer yet it returns and waits for
// the next round. Yes replaces the selection, No leaves it, and a reactivated box just searches
// again. When replaceAll is 0, one Yes or No ends the session.
void cEditor::replaceIdleStep() {
    cRepMsgDlg& box = *replaceBox_;
    cSearchSettings& s = settings();
    bool answered = false, last = false;
    if (box.reactivated) {
        answered = true;
    } else if (box.yesPressed) {
        replaceSelection(s.replaceWith.str());
        if (!box.isDestroyed()) box.setFocus();
        answered = true;
        last = s.replaceAll == 0;
    } else if (box.noPressed) {
        last = s.replaceAll == 0;
        clearSelection();
        answered = true;
    }
    if (!box.stopPressed && !last) {
        if (!answered) return;
        // Cleared before searching on, or the next idle round would act on the same answer again.
        box.yesPressed = box.noPressed = box.stopPressed = box.reactivated = 0;
        const zRect rect = box.isDestroyed() ? zRect{} : box.windowRect();
        if (find(s.replaceWhat.str(), s.replaceWholeWord, s.replaceMatchCase, cSearchSettings::isUp(s.replaceDirection),
                 &rect))
            return;
    }
    // Reached after Stop, a single answer or a search without result, which ends without a
    // message. The box is destroyed here, so the reference to it must not be used afterwards.
    clearSelection();
    endVerifiedReplace();
}

void cEditor::setIdleStep(int32_t flag) { setIdleEntry<&cEditor::onIdleStep>(this, stepRegistered_, flag != 0); }

int32_t cEditor::onIdleStep() {
    if (verifiedReplaceActive_ && replaceBox_)
        replaceIdleStep();
    else
        setIdleStep(0);
    return 0;
}

void cEditor::goToLineCommand() {
    const cGotoLineDlg dialog(parent());
    if (dialog.completed() != 1) return;
    // Lines are typed from 1 and rows count from 0: 12 goes to row 11, while 0 gives -1 and is
    // ignored. The 64-bit type keeps the subtraction from overflowing.
    const int64_t row = int64_t(goToNumber(dialog.numberText)) - 1;
    if (row < 0 || row > INT32_MAX) return;
    goToRow(int32_t(row));
}
