// The control base: attachment to the template entry, notifications, dialog keys.
#include "platform/dlg/zControl.h"

#include "platform/dlg/zFormDialog.h"

namespace {
// Where a control stands in the dialog. A drop-down combo's template height includes its open
// list; closed, it is one line high, as tall as an edit line.
zRect controlPixels(const zControlTemplate& c) {
    constexpr int16_t closedComboHeight = 12;
    zDlgRect r = c.rect;
    // A combo at y 10 with height 80 is cut to 12 units, giving edges at 16 and 36 pixels. The
    // simple combo keeps its height because its list is always open.
    if ((c.kind == zControlClass::comboStatic || c.kind == zControlClass::comboFull) && r.cy > closedComboHeight)
        r.cy = closedComboHeight;
    return dluToPixels(r);
}
}  // namespace

zControl::zControl(zFormDialog* dialog, int32_t id) : zWindow(dialog, nullptr, wsChild), dialog_(dialog) {
    setId(id);
    // The dialog writes the template entry through this pointer; if it stays null, the constructor
    // stops at the next test and the control is never shown.
    if (dialog_) dialog_->attachControl(this, &template_);
    if (!template_) return;
    zWindow::setText(template_->text.str());
    move(controlPixels(*template_));
    if (template_->style & ctlDisabled) enable(false);
    if (!(template_->style & ctlHidden)) show(swShowNormal);
    setWantsAllKeys((template_->style & ctlWantKeys) != 0);
}

// With no dialog, notify ends at the handler and the destructor has nothing to detach. The
// template is the control's own, so isAttached() is true from the start.
zControl::zControl(zWindow* parent, int32_t id, zControlClass kind, uint32_t style)
    : zWindow(parent, nullptr, wsChild), dialog_(nullptr), ownTemplate_(std::make_unique<zControlTemplate>()) {
    setId(id);
    ownTemplate_->id = id;
    ownTemplate_->kind = kind;
    ownTemplate_->style = style;
    template_ = ownTemplate_.get();
    if (style & ctlDisabled) enable(false);
    setWantsAllKeys((style & ctlWantKeys) != 0);
}

zControl::~zControl() {
    if (dialog_) dialog_->detachControl(this);
}

void zControl::notify(int32_t code) {
    // The handler may destroy this control, so the guard must be asked before dialog_ or any other
    // member is read again.
    zWindowGuard alive(this);
    if (handler_) handler_(*this, code);
    if (!alive.alive() || !dialog_) return;
    dialog_->onCommand(zCommandEvt{id(), this, code});
}

bool zControl::userSetText(const std::string& text) {
    if (!isAttached() || !isEnabled()) return false;
    // The result is dropped: true means the control could be edited, not that the text was kept.
    userEdited(text);
    return true;
}

bool zControl::userType(const std::string& typed) {
    if (!isAttached() || !isEnabled()) return false;
    zWindowGuard alive(this);
    for (char c : typed) {
        // Read afresh for each byte, since the last edit may have been refused or changed by a
        // handler. Typing "ab\b" after "x" submits "xa", "xab" and "xa" in turn.
        std::string t = text();
        if (c == '\b') {
            if (!t.empty()) t.pop_back();
        } else {
            t.push_back(c);
        }
        userEdited(t);
        // A notification may have destroyed the control, and the next round would call text() on
        // it.
        if (!alive.alive()) break;
    }
    return true;
}

bool zControl::isTabStop() const { return (templateStyle() & ctlTabStop) != 0; }

bool zControl::acceptsFocus() const { return isAttached() && zWindow::acceptsFocus(); }

int32_t zControl::onKeyDown(const zKeyEvt& e) {
    if (!wantsAllKeys() && dialog_ && dialog_->dialogKey(e)) return 1;
    return 0;
}

// The cast relies on makePeer, which takes its peers from makeControlPeer only. The result can be
// null, so callers test it.
zControlPeer* zControl::controlPeer() const { return static_cast<zControlPeer*>(peer()); }

void zControl::takeDialogFocus() {
    setFocus();
    if (zControlPeer* p = controlPeer()) p->selectWholeText();
}

std::unique_ptr<zWindowPeer> zControl::makePeer() {
    if (!template_) return nullptr;
    return makeControlPeer(*this);
}
