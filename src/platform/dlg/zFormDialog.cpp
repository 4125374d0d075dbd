// Form dialogs: building the controls from the template, modal and modeless runs, transfer of
// bound values, and the dialog keys.
#include "platform/dlg/zFormDialog.h"

#include <algorithm>
#include <cctype>

#include "platform/core/zApp.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zDialogRunner.h"
#include "platform/dlg/zEditLine.h"
#include "platform/dlg/zScrollBar.h"
#include "platform/dlg/zTable.h"
#include "platform/messageBox.h"
#include "platform/win/zFocusReturn.h"

namespace {
// A control the dialog's keyboard can move to.
bool isFocusStop(const zControl* c) { return c && c->isTabStop() && c->isVisible() && c->acceptsFocus(); }

// Holds the running dialogs, oldest first. Both kinds of run append to it, and findOpen reads it
// from the back, so the latest dialog of a template wins. A dialog must be taken out before it
// dies; the destructor does so whatever the state of the run.
std::vector<zFormDialog*>& openDialogs() {
    static std::vector<zFormDialog*> v;
    return v;
}
}  // namespace

// An unregistered template id leaves an object with no controls and no size, which both runs
// refuse to start. The controls are created here, before a derived constructor's body runs, so
// such a body finds every slot already filled and may replace single controls by id.
zFormDialog::zFormDialog(zWindow* owner, int32_t templateId)
    : zWindow(nullptr), templateId_(templateId), template_(zDialogTemplates::find(templateId)),
      owner_(owner ? owner : (zApp::instance() ? zApp::instance()->mainFrame() : nullptr)) {
    setId(templateId);
    if (!template_) return;
    setText(template_->caption.str());
    move(placeOfTemplate());
    buildControls();
}

zRect zFormDialog::placeOfTemplate() const {
    // As the window system places a dialog: the template's corner counts from the owner's
    // client area, and the dialog is kept on the screen.
    zRect r = dluToPixels(template_->rect);
    // With no owner, or a hidden one, the template's corner is used as a screen position.
    if (owner_ && owner_->isVisible()) {
        const zPoint origin = owner_->clientToScreen({0, 0});
        r = r.offset(origin.x, origin.y);
    }
    if (const zApp* app = zApp::instance()) {
        const zSize screen = app->screenSize();
        // Shifts left by just the overhang. On a screen 1024 wide, a dialog 200 wide at 900 gets
        // 824 - 900 = -76 and ends at 824; one wider than the screen starts at 0.
        if (screen.width > 0 && r.right > screen.width) r = r.offset(std::max(0, screen.width - r.width()) - r.left, 0);
        if (screen.height > 0 && r.bottom > screen.height) r = r.offset(0, std::max(0, screen.height - r.height()) - r.top);
    }
    return r;
}

zFormDialog::~zFormDialog() {
    std::erase(openDialogs(), this);
    // Only a modeless dialog deleted while open reports here; after endDialog running_ is already
    // false, so the owner is not told twice.
    if (running_ && !modal_) notifyClosed();
    std::vector<zControl*> all;
    // Each control's destructor calls detachControl, which writes controls_ and erases from
    // extras_. The pointers move to a local list first, so the loop below does not walk a list
    // that changes under it. Empty slots come along as null, which delete accepts.
    all.swap(controls_);
    for (zControl* c : extras_) all.push_back(c);
    extras_.clear();
    for (zControl* c : all) delete c;
    for (zRadioGroup* g : groups_) delete g;
}

// The new objects are not stored here: each control's constructor registers itself through
// attachControl, which puts it in the slot that building_ names. Slot i therefore belongs to
// template entry i, even where ids repeat or are -1.
void zFormDialog::buildControls() {
    using k = zControlClass;
    controls_.assign(template_->controls.size(), nullptr);
    for (size_t i = 0; i < template_->controls.size(); ++i) {
        building_ = int32_t(i);
        const zControlTemplate& t = template_->controls[i];
        switch (t.kind) {
            case k::staticText: new zStaticText(this, t.id); break;
            case k::groupBox: new zGroupBox(this, t.id); break;
            case k::pushButton: new zPushButton(this, t.id); break;
            case k::checkBox: new zCheckBox(this, t.id); break;
            case k::radioButton: new zRadioButton(this, t.id); break;
            case k::editLine: new zEditLine(this, t.id); break;
            case k::comboStatic: new zComboBoxStatic(this, t.id); break;
            case k::comboFull:
            case k::comboSimple: new zComboBoxFull(this, t.id); break;
            case k::listBox: new zListBox(this, t.id); break;
            case k::scrollBar: new zScrollBar(this, t.id); break;
            case k::table: new zTable(this, t.id); break;
            default: new zControl(this, t.id); break;
        }
    }
    // From here on, attachControl finds the slot by id instead.
    building_ = -1;
}

// Answers the template entry through tmpl, or null when there is none. During the build the slot
// is known; later a control takes over the first entry with its id, replacing the plain control
// there and keeping its place in the Tab order. A control without an entry is still owned, through
// extras_, but makes runModal refuse.
void zFormDialog::attachControl(zControl* c, const zControlTemplate** tmpl) {
    *tmpl = nullptr;
    if (!template_) {
        allExist_ = false;
        extras_.push_back(c);
        return;
    }
    if (building_ >= 0) {
        controls_[size_t(building_)] = c;
        *tmpl = &template_->controls[size_t(building_)];
        return;
    }
    for (size_t i = 0; i < template_->controls.size(); ++i) {
        // The id -1 names no particular control, so a control attached with it after the build
        // ends up in extras_.
        if (template_->controls[i].id != c->id() || c->id() == -1) continue;
        zControl* old = controls_[i];
        controls_[i] = c;
        *tmpl = &template_->controls[i];
        // The slot already holds the new control, so the detachControl call from the old one's
        // destructor finds no slot to clear.
        delete old;
        return;
    }
    allExist_ = false;
    extras_.push_back(c);
}

// The slot is emptied, not removed, because positions in controls_ must keep matching the template
// entries. Loops over controls_ therefore have to test for null.
void zFormDialog::detachControl(zControl* c) {
    if (keyboardDefault_ == c) keyboardDefault_ = nullptr;
    for (zControl*& slot : controls_)
        if (slot == c) slot = nullptr;
    std::erase(extras_, c);
}

// Where ids repeat, the first in template order is found. Controls in extras_ are not searched.
zControl* zFormDialog::control(int32_t id) const {
    for (zControl* c : controls_)
        if (c && c->id() == id && id != -1) return c;
    return nullptr;
}

zFormDialog* zFormDialog::findOpen(int32_t templateId) {
    // A modal dialog stays in the list between endDialog and the end of runModal, hence the test
    // of running_.
    for (auto it = openDialogs().rbegin(); it != openDialogs().rend(); ++it)
        if ((*it)->templateId_ == templateId && (*it)->running_) return *it;
    return nullptr;
}

// ---- transfer ----

void zFormDialog::transferToControls() {
    for (zControl* c : controls_)
        if (c) c->transferTo();
    for (zRadioGroup* g : groups_) g->transferTo();
}

// Works in two passes so that a refusal leaves every variable as it was: first all enabled
// controls are asked whether their text makes a value, and only when none refuses does the storing
// begin. Radio groups are not asked and store last.
bool zFormDialog::transferFromControls() {
    for (zControl* c : controls_) {
        if (!c || !c->isEnabled()) continue;
        if (!c->canTransferFrom()) {
            c->setFocus();
            if (zApp* app = zApp::instance()) app->beep();
            return false;
        }
    }
    for (zControl* c : controls_)
        if (c && c->isEnabled()) c->transferFrom();
    for (zRadioGroup* g : groups_) g->transferFrom();
    return true;
}

// ---- runs ----

void zFormDialog::focusFirst() {
    // A dialog that put the focus into itself while it was built keeps it there (the equation
    // editor's pane); the window it is in is activated with it.
    for (zWindow* w = zWindow::focusWindow(); w; w = w->parent())
        if (w == this) {
            zWindow::focusWindow()->setFocus();
            return;
        }
    for (zControl* c : controls_)
        if (isFocusStop(c)) {
            // The keyboard default is left alone here, so if the first stop is a push button,
            // Return still goes to the default button.
            c->takeDialogFocus();
            return;
        }
}

// Runs the dialog to its end and answers the code of the first endDialog call, or 0 if the loop
// stops without one. endDialog only records the code and stops the loop; hiding the dialog and
// taking it off the open list happen here.
int32_t zFormDialog::runModal() {
    if (!template_ || !allExist_ || running_) return 0;
    // Declared first, so the focus goes back once the dialog is hidden.
    zFocusReturn focusBack(this);
    modal_ = true;
    running_ = true;
    completed_ = 0;
    openDialogs().push_back(this);
    transferToControls();
    show(swShowNormal);
    focusFirst();
    // The owner may be destroyed during the run, so it is checked again before it is touched.
    zWindowGuard ownerAlive(owner_);
    // An owner that was already disabled, say by another modal dialog, must stay so afterwards.
    const bool ownerWasEnabled = owner_ && owner_->isEnabled();
    if (zDialogScriptHook* hook = dialogScriptHook()) {
        hook->runModal(*this);
        if (running_) {
            // The script ran out with the dialog still open: cancelled, whatever endDialog does.
            completed_ = 2;
            running_ = false;
        }
    } else {
        if (ownerWasEnabled) owner_->enable(false);
        loop_ = std::make_unique<zModalLoop>();
        // Showing the dialog or setting the focus may already have led to endDialog; entering the
        // loop then would wait for an end that has passed.
        if (running_) loop_->run();
        loop_.reset();
        // Comes before hide(), so that the owner can take the focus again when the dialog goes.
        if (ownerWasEnabled && ownerAlive.alive()) owner_->enable(true);
    }
    std::erase(openDialogs(), this);
    hide();
    running_ = false;
    return completed_;
}

void zFormDialog::showModeless() {
    if (!template_ || running_) return;
    modal_ = false;
    running_ = true;
    completed_ = 0;
    openDialogs().push_back(this);
    transferToControls();
    show(swShowNormal);
    focusFirst();
}

// Only the first call of a run counts; running_ is cleared at once, so a later code cannot replace
// the first. A modal dialog is tidied up by runModal, a modeless one here.
void zFormDialog::endDialog(int32_t code) {
    if (!running_) return;
    completed_ = code;
    running_ = false;
    if (loop_ && loop_->isRunning()) loop_->end(code);
    if (!modal_) {
        std::erase(openDialogs(), this);
        hide();
        // Must stay last: the owner may delete the dialog in the notification, and no member may
        // be used after it.
        notifyClosed();
    }
}

void zFormDialog::notifyClosed() {
    // Taken out first: the owner may delete the dialog from inside the notification.
    std::function<void(int32_t)> notify = std::move(closeNotify_);
    // A moved-from std::function has an unspecified content, so it is emptied explicitly to keep
    // the notification from being sent twice.
    closeNotify_ = nullptr;
    if (notify) notify(0);
}

// ---- commands and keys ----

int32_t zFormDialog::onCommand(const zCommandEvt& e) {
    if (e.notification != bnClicked) return 0;
    if (e.id == idOk) {
        // A failed transfer leaves the dialog open, yet the command counts as handled.
        if (transferFromControls()) endDialog(1);
        return 1;
    }
    if (e.id == idCancel) {
        endDialog(2);
        return 1;
    }
    return 0;
}

// Neither visibility nor the enabled state is looked at. The result can be null, or a control with
// id 1 that is no push button.
zControl* zFormDialog::defaultButton() const {
    for (zControl* c : controls_)
        if (c && c->kind() == zControlClass::pushButton && (c->templateStyle() & ctlDefault)) return c;
    return control(1);
}

void zFormDialog::moveFocus(bool backwards) {
    std::vector<zControl*> stops;
    for (zControl* c : controls_)
        if (isFocusStop(c)) stops.push_back(c);
    if (stops.empty()) return;
    const zWindow* focus = zWindow::focusWindow();
    auto it = std::find(stops.begin(), stops.end(), focus);
    size_t at;
    // When the focus is on no stop, Tab enters at the first one and Shift+Tab at the last.
    if (it == stops.end()) at = backwards ? stops.size() - 1 : 0;
    else {
        const size_t now = size_t(it - stops.begin());
        // Adding the size before subtracting keeps the unsigned value from wrapping below zero:
        // with 4 stops, back from 0 gives (0 + 4 - 1) % 4 = 3, and on from 3 gives 0.
        at = backwards ? (now + stops.size() - 1) % stops.size() : (now + 1) % stops.size();
    }
    stops[at]->takeDialogFocus();
    takeKeyboardDefault(stops[at]);
}

// Keeps one button drawn as default. Tabbing from OK, the default, to Cancel unmarks OK and marks
// Cancel; moving on to an edit line makes keyboardDefault_ null, so Cancel is unmarked and OK
// marked again.
void zFormDialog::takeKeyboardDefault(zControl* focused) {
    zControl* button = focused && focused->kind() == zControlClass::pushButton ? focused : nullptr;
    if (button == keyboardDefault_) return;
    zControl* const standing = defaultButton();
    if (auto* b = dynamic_cast<zPushButton*>(keyboardDefault_ ? keyboardDefault_ : standing)) b->showAsDefault(false);
    keyboardDefault_ = button;
    if (auto* b = dynamic_cast<zPushButton*>(keyboardDefault_ ? keyboardDefault_ : standing)) b->showAsDefault(true);
}

namespace {
// The letter after a single '&' of a label's text, upper-cased; 0 for none ("&&" is a '&').
char mnemonicOf(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '&') {
            if (text[i + 1] != '&') return char(std::toupper(static_cast<unsigned char>(text[i + 1])));
            // Skips the second '&' so that it cannot start a mnemonic: "R&&D" gives 0, not 'D'.
            ++i;
        }
    return 0;
}
}  // namespace

bool zFormDialog::labelMnemonic(char letter) {
    const char wanted = char(std::toupper(static_cast<unsigned char>(letter)));
    // A zero letter must not search, since mnemonicOf answers 0 for labels without a mnemonic and
    // would match them.
    for (size_t i = 0; wanted && i < controls_.size(); ++i) {
        const zControl* label = controls_[i];
        if (!label || (label->kind() != zControlClass::staticText && label->kind() != zControlClass::groupBox) ||
            !label->isVisible() || mnemonicOf(label->text()) != wanted)
            continue;
        for (size_t j = i + 1; j < controls_.size(); ++j) {
            zControl* c = controls_[j];
            if (isFocusStop(c)) {
                c->takeDialogFocus();
                takeKeyboardDefault(c);
                return true;
            }
        }
        // The first visible label with the letter decides. Later labels are not tried, and the
        // search for a stop does not wrap to the top.
        return false;
    }
    return false;
}

// With no such button in the dialog, the click is sent to onCommand directly, so Return and Esc
// work without OK or Cancel controls. A control that has the id but is no push button does
// nothing.
static void press(zFormDialog& d, zControl* button, int32_t id) {
    if (auto* b = dynamic_cast<zPushButton*>(button)) b->press();
    else if (!button) d.onCommand(zCommandEvt{id, nullptr, bnClicked});
}

bool zFormDialog::dialogKey(const zKeyEvt& e) {
    if (e.ctrl() || e.alt()) return false;
    switch (e.vk) {
        case vk::tab: moveFocus(e.shift()); return true;
        case vk::ret: {
            zControl* focused = nullptr;
            for (zControl* c : controls_)
                if (c && c->hasFocus()) focused = c;
            // A push button the keyboard reached is pressed; one the program gave the focus (as
            // a dialog does when a dialog it opened closes) leaves Return with the default.
            if (focused && focused == keyboardDefault_) {
                press(*this, focused, focused->id());
            } else {
                // Moves the default mark back to the standing default button before that button is
                // pressed.
                takeKeyboardDefault(nullptr);
                press(*this, defaultButton(), 1);
            }
            return true;
        }
        case vk::escape: press(*this, control(2), 2); return true;
        default: return false;
    }
}

int32_t zFormDialog::onKeyDown(const zKeyEvt& e) { return dialogKey(e) ? 1 : 0; }

int32_t zFormDialog::onClose() {
    // The close box is Cancel.
    press(*this, control(2), 2);
    // Nothing of the dialog is read after the press, because closing a modeless dialog may let its
    // owner delete it.
    return 1;
}
