// Push buttons, check boxes and radio buttons: the user's clicks, the program's changes, and
// one-of-a-group for radio buttons.
#include "platform/dlg/zButtons.h"

#include "platform/dlg/zFormDialog.h"

// Turns clicks into notifications and keeps the check state in the control objects, copying it to
// the peer when there is one. A user's click is refused unless the control is attached, enabled
// and visible; otherwise the state changes first and the notification goes out last, so a handler
// sees the new state. Bound variables are touched only by the transfer methods. Radio buttons find
// their neighbours by walking the dialog's controls, while a radio group works on a range of ids.
zPushButton::zPushButton(zFormDialog* dialog, int32_t id) : zControl(dialog, id) {
    if (zControlPeer* p = controlPeer()) p->setDefault(isDefault());
}

bool zPushButton::userClick() {
    if (!isAttached() || !isEnabled() || !isVisible()) return false;
    notify(bnClicked);
    return true;
}

void zPushButton::showAsDefault(bool on) {
    if (zControlPeer* p = controlPeer()) p->setDefault(on);
}

void zPushButton::press() {
    if (isEnabled()) notify(bnClicked);
}

// ---- check boxes ----

zCheckBox::zCheckBox(zFormDialog* dialog, int32_t id, int32_t* value) : zControl(dialog, id), value_(value) {}

// Out-of-range values are clamped, then indeterminate falls back to checked on a two-state box: 5
// becomes 2, then 1 there.
void zCheckBox::setCheck(int32_t state) {
    state_ = state < 0 ? 0 : state > 2 ? 2 : state;
    if (state_ == 2 && !isThreeState()) state_ = 1;
    if (zControlPeer* p = controlPeer()) p->setCheck(state_);
}

bool zCheckBox::userClick() {
    if (!isAttached() || !isEnabled() || !isVisible()) return false;
    // Three states cycle 0, 1, 2, 0; two states alternate between 0 and 1.
    if (isAuto()) setCheck(isThreeState() ? (state_ + 1) % 3 : (state_ == 0 ? 1 : 0));
    else if (zControlPeer* p = controlPeer()) p->setCheck(state_);  // the toolkit may have moved it
    notify(bnClicked);
    return true;
}

bool zCheckBox::userCheck(int32_t state) {
    // From 1 to 0 a three-state box needs two clicks, passing 2. Each click notifies, and a
    // handler may destroy the box, so the guard is asked before state_ is read again.
    for (int i = 0; i < 3 && state_ != state; ++i) {
        zWindowGuard alive(this);
        if (!userClick() || !alive.alive()) return false;
    }
    return state_ == state;
}

void zCheckBox::transferTo() {
    if (value_) setCheck(*value_);
}

void zCheckBox::transferFrom() {
    if (value_) *value_ = state_;
}

// ---- radio buttons ----

namespace {
// The radio buttons of the template group that holds `member`.
std::vector<zRadioButton*> groupOf(zRadioButton* member) {
    std::vector<zRadioButton*> group;
    zFormDialog* d = member->dialog();
    if (!d) return group;
    bool inGroup = false;
    for (zControl* c : d->controls()) {
        if (!c) continue;
        // A group start before the member discards what was collected, one after it ends the walk.
        // With A and C starting groups in A, B, C, D, member D yields C and D.
        if (c->templateStyle() & ctlGroup) {
            if (inGroup) break;
            group.clear();
        }
        if (auto* r = dynamic_cast<zRadioButton*>(c)) group.push_back(r);
        if (c == member) inGroup = true;
    }
    return group;
}
}  // namespace

void zRadioButton::setChecked(bool on) {
    checked_ = on;
    if (zControlPeer* p = controlPeer()) p->setCheck(on ? 1 : 0);
}

bool zRadioButton::userClick() {
    if (!isAttached() || !isEnabled() || !isVisible()) return false;
    if (templateStyle() & ctlAuto) {
        for (zRadioButton* r : groupOf(this))
            if (r != this && r->checked_) r->setChecked(false);
        setChecked(true);
    } else {
        setChecked(checked_);
    }
    notify(bnClicked);
    return true;
}

bool zRadioButton::userCheck(int32_t state) {
    // A click cannot uncheck a radio button, so asking for 0 succeeds only if it is unchecked
    // already.
    if (state == 0) return !checked_;
    zWindowGuard alive(this);
    return userClick() && alive.alive() && checked_;
}

zRadioGroup::zRadioGroup(zFormDialog* dialog, int32_t firstId, int32_t lastId, int32_t* checkedId)
    : dialog_(dialog), first_(firstId), last_(lastId), value_(checkedId) {
    if (dialog_) dialog_->addGroup(this);
}

int32_t zRadioGroup::checkedId() const {
    for (int32_t id = first_; id <= last_; ++id)
        if (auto* r = dynamic_cast<zRadioButton*>(dialog_->control(id)); r && r->isChecked()) return id;
    return 0;
}

// An id outside the range clears the whole group.
void zRadioGroup::setChecked(int32_t id) {
    for (int32_t k = first_; k <= last_; ++k)
        if (auto* r = dynamic_cast<zRadioButton*>(dialog_->control(k))) r->setChecked(k == id);
}

void zRadioGroup::transferFrom() {
    // One enabled button is enough to store the result, which is 0 when none is checked.
    if (!value_) return;
    // A group whose buttons are all disabled keeps its variable, as a disabled control does.
    for (int32_t id = first_; id <= last_; ++id)
        if (zControl* c = dialog_->control(id); c && c->isEnabled()) {
            *value_ = checkedId();
            return;
        }
}
