// Dialog scripts: performing steps through the controls, and answering modal, file and colour
// dialogs from expectations.
#include "platform/test/zDialogScript.h"

#include "platform/core/zApp.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zFormDialog.h"
#include "platform/test/zTestDriver.h"
#include "platform/test/zTestScript.h"

namespace {

std::string where(const zFormDialog& d, const zDialogStep& s) {
    return "dialog " + std::to_string(d.templateId()) + ", control " + std::to_string(s.id);
}

// Gives -1 for a control that is neither a check box nor a radio button, so an expected state of 0
// or 1 fails there.
int32_t checkState(zControl* c) {
    if (auto* b = dynamic_cast<zCheckBox*>(c)) return b->check();
    if (auto* r = dynamic_cast<zRadioButton*>(c)) return r->isChecked() ? 1 : 0;
    return -1;
}

// Returns true when the step was done or its expectation held; each false return has already been
// reported. Key and idle steps come first because they name no control: their id is 0 and a lookup
// would be pointless.
bool performStep(zFormDialog& d, const zDialogStep& s) {
    if (s.kind == zDialogStep::key) {
        // The key goes to the control with the focus, as a user's would.
        zWindow* f = zWindow::focusWindow();
        // If the focus is nowhere or in another top-level window, the key goes to the dialog
        // itself.
        zTestDriver().key(f && f->topLevel() == &d ? *f : d, s.value, s.modifiers);
        return true;
    }
    if (s.kind == zDialogStep::runIdle) {
        // With no application object there is nothing to run, and the step still counts as done.
        if (zApp* app = zApp::instance())
            for (int32_t i = 0; i < s.value; ++i) app->idle().runRound();
        return true;
    }
    zControl* c = d.control(s.id);
    if (!c) {
        zTestHooks::unexpected(where(d, s) + ": no such control");
        return false;
    }
    // Stays false for a control that refuses the action and for a double click on anything but the
    // two list types; both end in the report after the switch.
    bool done = false;
    switch (s.kind) {
        case zDialogStep::set: done = c->userSetText(s.text); break;
        case zDialogStep::type: done = c->userType(s.text); break;
        case zDialogStep::check: done = c->userCheck(s.value); break;
        case zDialogStep::select: done = c->userSelect(s.value); break;
        case zDialogStep::click: done = c->userClick(); break;
        case zDialogStep::focus:
            done = c->isVisible() && c->acceptsFocus();
            if (done) c->setFocus();
            break;
        case zDialogStep::doubleClick:
            if (auto* l = dynamic_cast<zListBox*>(c)) done = l->userDoubleClick(s.value);
            else if (auto* f = dynamic_cast<zComboBoxFull*>(c)) done = f->userDoubleClick(s.value);
            break;
        case zDialogStep::expectText:
            if (c->text() != s.text) {
                zTestHooks::unexpected(where(d, s) + ": text \"" + c->text() + "\", expected \"" + s.text + "\"");
                return false;
            }
            return true;
        case zDialogStep::expectFocus:
            if (!c->hasFocus()) {
                const zWindow* f = zWindow::focusWindow();
                zTestHooks::unexpected(where(d, s) + ": has not the focus (control " +
                                       std::to_string(f ? f->id() : 0) + " has)");
                return false;
            }
            return true;
        case zDialogStep::expectCheck:
            if (checkState(c) != s.value) {
                zTestHooks::unexpected(where(d, s) + ": check state " + std::to_string(checkState(c)) +
                                       ", expected " + std::to_string(s.value));
                return false;
            }
            return true;
        default: break;
    }
    if (!done) zTestHooks::unexpected(where(d, s) + ": the step cannot be done there");
    return done;
}

}  // namespace

bool performDialogSteps(zFormDialog& dialog, const std::vector<zDialogStep>& steps) {
    // A step may close or even destroy the dialog, so the guard is asked before the dialog is
    // touched again.
    zWindowGuard alive(&dialog);
    for (size_t i = 0; i < steps.size(); ++i) {
        // Checked before each step and not after the last, so a script may end with the click that
        // closes its dialog. Step numbers in the message count from 1.
        if (!alive.alive() || !dialog.isRunning()) {
            zTestHooks::unexpected("dialog " + std::to_string(dialog.templateId()) + " closed before step " +
                                   std::to_string(i + 1) + " of its script");
            return false;
        }
        if (!performStep(dialog, steps[i])) return false;
    }
    return true;
}

// ok_ is computed from dialog_, which works because dialog_ is declared before it.
zOpenDialog::zOpenDialog(int32_t templateId) : id_(templateId), dialog_(zFormDialog::findOpen(templateId)), ok_(dialog_ != nullptr) {
    if (!dialog_) zTestHooks::unexpected("no open dialog " + std::to_string(templateId));
}

zOpenDialog& zOpenDialog::add(const zDialogStep& s) {
    // After a failure the remaining steps of the chain are skipped, so one fault gives one report.
    if (ok_) {
        // Looked up again for every step, as an earlier one or the idle rounds between may have
        // closed the dialog.
        dialog_ = zFormDialog::findOpen(id_);
        ok_ = dialog_ && performDialogSteps(*dialog_, {s});
        if (!dialog_) zTestHooks::unexpected("dialog " + std::to_string(id_) + " is no longer open");
    }
    return *this;
}

// ---- the script ----

zDialogScript::zDialogScript() : previous_(dialogScriptHook()) {
    setDialogScriptHook(this);
    setUnexpectedDialogReporter([](const std::string& what) { zTestHooks::unexpected(what); });
}

zDialogScript::~zDialogScript() {
    // Puts the earlier hook back only while this script is still the current one; a hook installed
    // after it is left alone.
    if (dialogScriptHook() == this) setDialogScriptHook(previous_);
}

// Adding to the end of a deque does not move its other elements, so a returned expectation can
// still be extended after more are added, until it is used up or cleared.
zDialogExpectation& zDialogScript::dialog(int32_t id) { return dialogs_.emplace_back(id); }

zFileExpectation& zDialogScript::fileOpen() {
    // A new expectation stands for Cancel until answer is called on it.
    fileExpect_.emplace_back().kind_ = zFileDialogRequest::open;
    return fileExpect_.back();
}

zFileExpectation& zDialogScript::fileSave() {
    fileExpect_.emplace_back().kind_ = zFileDialogRequest::save;
    return fileExpect_.back();
}

zFileExpectation& zDialogScript::directory() {
    fileExpect_.emplace_back().kind_ = zFileDialogRequest::directory;
    return fileExpect_.back();
}

zColorExpectation& zDialogScript::color() { return colorExpect_.emplace_back(); }

// Drops both the open expectations and the records of what was asked; the script stays installed.
void zDialogScript::clear() {
    dialogs_.clear();
    fileExpect_.clear();
    colorExpect_.clear();
    dialogsRun_.clear();
    files_.clear();
    colors_.clear();
}

void zDialogScript::runModal(zFormDialog& dialog) {
    dialogsRun_.push_back(dialog.templateId());
    // Only the front expectation counts. On a mismatch it is left in place, still waiting for its
    // own dialog.
    if (dialogs_.empty() || dialogs_.front().id() != dialog.templateId()) {
        zTestHooks::unexpected("dialog " + std::to_string(dialog.templateId()) + " opened" +
                               (dialogs_.empty() ? std::string(" with no dialog expected")
                                                 : ", dialog " + std::to_string(dialogs_.front().id()) + " expected"));
        return;
    }
    // Copied and removed before the steps run, because a step may open another modal dialog, which
    // enters this method again and needs the next expectation at the front. With 4201 and 4113
    // expected, a click in 4201 can open 4113.
    const zDialogExpectation e = dialogs_.front();
    dialogs_.pop_front();
    zWindowGuard alive(&dialog);
    // A failed step has been reported already, so only a script that ran to its end is checked for
    // a dialog left open.
    if (performDialogSteps(dialog, e.steps()) && alive.alive() && dialog.isRunning())
        zTestHooks::unexpected("dialog " + std::to_string(dialog.templateId()) + " still open at the end of its script");
}

bool zDialogScript::fileDialog(zFileDialogRequest& r) {
    // Taken before an answer is written, so the entry keeps the name and filter the dialog opened
    // with.
    zFileLogEntry log{r.kind, r.title, r.initialName, {}, r.filterIndex, {}, 0};
    for (const zFileFilter& f : r.filters) log.filters.push_back(fileFilterText(f));
    bool answered = false;
    // A dialog of another kind does not use up the expectation; the request is answered as
    // cancelled.
    if (fileExpect_.empty() || fileExpect_.front().kind_ != r.kind) {
        zTestHooks::unexpected("file dialog \"" + r.title + "\" opened with no such dialog expected");
    } else {
        const zFileExpectation e = fileExpect_.front();
        fileExpect_.pop_front();
        // On Cancel the request is left as it came, and the entry keeps an empty answer with index
        // 0.
        if (!e.cancel_) {
            r.name = e.name_;
            r.chosenIndex = e.index_;
            log.answer = e.name_;
            log.answerIndex = e.index_;
            answered = true;
        }
    }
    files_.push_back(log);
    return answered;
}

bool zDialogScript::colorDialog(zColorDialogRequest& r) {
    // Recorded first, so colorsAsked also lists unexpected and cancelled requests.
    colors_.push_back(r.initial);
    if (colorExpect_.empty()) {
        zTestHooks::unexpected("colour dialog opened with no colour dialog expected");
        return false;
    }
    const zColorExpectation e = colorExpect_.front();
    colorExpect_.pop_front();
    if (e.cancel_) return false;
    r.answer = e.color_;
    return true;
}
