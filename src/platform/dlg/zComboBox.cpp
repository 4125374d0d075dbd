// Combo and list boxes: items, the program's and the user's selections, the edit field of the
// full form, and their notifications.
#include "platform/dlg/zComboBox.h"

#include "platform/dlg/zFormDialog.h"

// Keeps the items and the selected index in the control and mirrors them to the peer while redraw
// is on. The program's selections are silent; the user's pass a state and range check, then go
// through the same select before the notification. The full form adds an edit field that follows
// the selection or takes free text, and is bound to either an index or a text. Handlers may
// destroy the control, so methods that go on after a notification hold a window guard.
zListControl::zListControl(zFormDialog* dialog, int32_t id, int32_t* index) : zControl(dialog, id), index_(index) {}

std::unique_ptr<zWindowPeer> zListControl::makePeer() {
    std::unique_ptr<zWindowPeer> peer = zControl::makePeer();
    // Items go in before the selection, which is an index into them.
    if (auto* p = dynamic_cast<zControlPeer*>(peer.get())) {
        p->setItems(items_.all());
        p->setSelection(selection_);
    }
    return peer;
}

// Sends the whole list each time, so filling 1000 items with redraw on sends 1000 lists; with it
// off, setRedraw(true) sends one.
void zListControl::pushItems() {
    if (!redraw_) return;
    if (zControlPeer* p = controlPeer()) {
        p->setItems(items_.all());
        p->setSelection(selection_);
    }
}

int32_t zListControl::add(const cString& text) {
    const int32_t i = items_.add(text);
    pushItems();
    return i;
}

int32_t zListControl::insert(int32_t at, const cString& text) {
    const int32_t i = items_.insert(at, text);
    // Keeps the same item selected: with 3 selected, an insertion at 3 or before moves the
    // selection to 4.
    if (selection_ >= i) ++selection_;
    pushItems();
    return i;
}

bool zListControl::remove(int32_t at) {
    if (!items_.remove(at)) return false;
    // Removing the selected item leaves none selected; with 3 selected, removing item 1 makes it
    // 2.
    if (selection_ == at) selection_ = -1;
    else if (selection_ > at) --selection_;
    pushItems();
    return true;
}

void zListControl::clear() {
    items_.clear();
    selection_ = -1;
    pushItems();
}

void zListControl::select(int32_t index) {
    selection_ = index >= 0 && index < items_.count() ? index : -1;
    // With redraw off the peer may not have the items yet, so the selection waits for
    // setRedraw(true).
    if (zControlPeer* p = controlPeer(); p && redraw_) p->setSelection(selection_);
}

void zListControl::setRedraw(bool on) {
    redraw_ = on;
    if (on) pushItems();
}

void zListControl::transferTo() {
    if (index_) select(*index_);
}

void zListControl::transferFrom() {
    if (index_) *index_ = selection_;
}

// ---- drop-down list ----

void zComboBoxStatic::showDropDown(bool on) {
    // The flag changes before the peer is called, so a closedUp arriving during that call finds
    // the list closed and does not notify a second time.
    if (dropped_ == on) return;
    dropped_ = on;
    if (zControlPeer* p = controlPeer()) p->showDropDown(on);
    if (!on) notify(cbnCloseUp);
}

bool zComboBoxStatic::userSelect(int32_t index) {
    // Index -1 is allowed and clears the selection.
    if (!isAttached() || !isEnabled() || index < -1 || index >= count()) return false;
    select(index);
    notify(cbnSelChange);
    return true;
}

void zComboBoxStatic::closedUp() {
    if (!dropped_) return;
    dropped_ = false;
    notify(cbnCloseUp);
}

// ---- with an edit field ----

zComboBoxFull::zComboBoxFull(zFormDialog* dialog, int32_t id, int32_t* index, const char* picture)
    : zListControl(dialog, id, index), picture_(picture ? picture : "") {}

zComboBoxFull::zComboBoxFull(zFormDialog* dialog, int32_t id, cString* text, const char* picture)
    : zListControl(dialog, id, nullptr), textValue_(text), picture_(picture ? picture : "") {}

// A field with the keyboard has a text the program gives it all selected, as the kit's combo
// box does: what the user types next replaces it instead of joining it.
void zComboBoxFull::showText(const std::string& t) {
    // The limit is 256 bytes. The base class's setText is named explicitly because this class's
    // own would notify.
    zWindow::setText(int32_t(t.size()) > 256 ? t.substr(0, 256) : t);
    if (hasFocus())
        if (zControlPeer* p = controlPeer()) p->selectWholeText();
}

void zComboBoxFull::notifyEdited() {
    zWindowGuard alive(this);
    notify(cbnEditUpdate);
    if (alive.alive()) notify(cbnEditChange);
}

void zComboBoxFull::setText(const std::string& t) {
    showText(t);
    notifyEdited();
}

void zComboBoxFull::select(int32_t index) {
    zListControl::select(index);
    // Clearing the selection leaves the field's text as it is.
    if (selection_ >= 0) showText(items_.text(selection_).str());
}

int32_t zComboBoxFull::selectPrefix(const std::string& t) {
    const int32_t i = items_.findPrefix(t);
    if (i >= 0) select(i);
    return i;
}

bool zComboBoxFull::userSelect(int32_t index) {
    if (!isAttached() || !isEnabled() || index < -1 || index >= count()) return false;
    select(index);
    notify(cbnSelChange);
    return true;
}

bool zComboBoxFull::userDoubleClick(int32_t index) {
    zWindowGuard alive(this);
    if (!userSelect(index) || !alive.alive()) return false;
    notify(cbnDblClk);
    return true;
}

bool zComboBoxFull::userEdited(const std::string& t) {
    // A refused edit leaves the stored text alone and puts it back into the peer, which already
    // shows what was typed.
    if (int32_t(t.size()) > 256 || !picture_.admits(t)) {
        if (zWindowPeer* p = peer()) p->setText(text());
        return false;
    }
    // Unchanged text counts as accepted but sends no notifications.
    if (t == text()) return true;
    zWindow::setText(t);
    notifyEdited();
    return true;
}

void zComboBoxFull::transferTo() {
    // A bound text goes through setText and so notifies as an edit; a bound index is selected
    // silently.
    if (textValue_) setText(textValue_->str());
    else zListControl::transferTo();
}

bool zComboBoxFull::canTransferFrom() const { return picture_.admits(text()); }

void zComboBoxFull::transferFrom() {
    if (textValue_) *textValue_ = cString(text());
    else zListControl::transferFrom();
}

int32_t zComboBoxFull::onFocus(bool gained) {
    notify(gained ? cbnSetFocus : cbnKillFocus);
    return 0;
}

// ---- list boxes ----

bool zListBox::userSelect(int32_t index) {
    if (!isAttached() || !isEnabled() || index < -1 || index >= count()) return false;
    select(index);
    notify(lbnSelChange);
    return true;
}

bool zListBox::userDoubleClick(int32_t index) {
    zWindowGuard alive(this);
    // The selection change is notified before the double click, and its handler may already have
    // destroyed the control.
    if (!userSelect(index) || !alive.alive()) return false;
    notify(lbnDblClk);
    return true;
}
