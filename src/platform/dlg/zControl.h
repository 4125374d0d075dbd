// The base of every dialog control: a child window of a form dialog made from the template's
// entry with the same id, with its notifications and its part in the transfer of bound values.
//
// Notifications follow the classic rules: the program changing an edit text notifies; the
// program changing a selection or a check state does not; what the user does always notifies.
// The `user...` operations are what the user (or a test script acting as the user) does; the
// other setters are the program's.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dlg/zDialogTemplate.h"
#include "platform/win/zWindow.h"
#include "platform/win/zWindowPeer.h"

class zFormDialog;
class zControlPeer;

// Notification codes, by control kind.
enum : int32_t {
    bnClicked = 0,
    enSetFocus = 0x100, enKillFocus = 0x200, enChange = 0x300, enUpdate = 0x400, enMaxText = 0x501,
    cbnSelChange = 1, cbnDblClk = 2, cbnSetFocus = 3, cbnKillFocus = 4, cbnEditChange = 5, cbnEditUpdate = 6,
    cbnDropDown = 7, cbnCloseUp = 8,
    lbnSelChange = 1, lbnDblClk = 2, lbnSetFocus = 4, lbnKillFocus = 5,
    tblCurrentCell = 0x700,
};

class zControl : public zWindow {
public:
    // Attaches to the template entry `id` of the dialog, taking its place (and tab position)
    // from the plain control the dialog made for it. The dialog owns and deletes its controls, so
    // they are made with `new`. Without such an entry the control stays detached and invisible,
    // and the dialog's `allControlsExist()` answers false.
    zControl(zFormDialog* dialog, int32_t id);
    // A control outside any dialog (a list on a tool bar): a child of `parent` of this kind and
    // style, placed by `move`; its notifications reach only its handler.
    zControl(zWindow* parent, int32_t id, zControlClass kind, uint32_t style);
    ~zControl() override;

    zFormDialog* dialog() const { return dialog_; }
    bool isAttached() const { return template_ != nullptr; }
    const zControlTemplate* controlTemplate() const { return template_; }
    zControlClass kind() const { return template_ ? template_->kind : zControlClass::pane; }
    uint32_t templateStyle() const { return template_ ? template_->style : 0; }

    // A handler called before the dialog's onCommand for every notification of this control.
    using handler = std::function<void(zControl& control, int32_t code)>;
    void setHandler(handler h) { handler_ = std::move(h); }
    // Sends a notification: the handler, then the dialog's onCommand {id, this, code}.
    void notify(int32_t code);

    // Transfer of the bound value; each control kind has a `bind` that points it at another
    // variable (the next transfer uses that one). `transferFrom` answers false when the control's text does
    // not make a value (the dialog then stays open with the focus here); it stores nothing then.
    virtual void transferTo() {}
    virtual bool canTransferFrom() const { return true; }
    virtual void transferFrom() {}

    // What the user does. False when this control cannot do it (a script step then fails).
    virtual bool userClick() { return false; }
    virtual bool userCheck(int32_t state) { (void)state; return false; }
    virtual bool userSelect(int32_t index) { (void)index; return false; }
    // The user replaces the whole text of the control's field (see userEdited).
    virtual bool userSetText(const std::string& text);
    // Types the bytes one by one at the end of the field, as keys would ("\b" takes the last
    // byte away); a byte the field refuses is dropped.
    virtual bool userType(const std::string& text);
    // The field's text as an edit of the user left it: kept when the control admits it, else
    // the field shows its old text again. False when refused or when the control has no field.
    virtual bool userEdited(const std::string& text) { (void)text; return false; }

    // Takes part in Tab order.
    bool isTabStop() const;
    // The focus, as the dialog's keyboard gives it: a field's whole text selected, so that what
    // is typed replaces it.
    void takeDialogFocus();
    bool acceptsFocus() const override;
    int32_t onKeyDown(const zKeyEvt& e) override;

protected:
    zControlPeer* controlPeer() const;
    std::unique_ptr<zWindowPeer> makePeer() override;

private:
    zFormDialog* dialog_;
    const zControlTemplate* template_ = nullptr;
    std::unique_ptr<zControlTemplate> ownTemplate_;
    handler handler_;
};

// What the control models ask of their toolkit peers beyond a plain window's.
class zControlPeer : public zWindowPeer {
public:
    virtual void setCheck(int32_t state) { (void)state; }
    virtual void setItems(const std::vector<cString>& items) { (void)items; }
    virtual void setSelection(int32_t index) { (void)index; }
    virtual void setReadOnly(bool on) { (void)on; }
    virtual void setMaxLength(int32_t n) { (void)n; }
    virtual void showDropDown(bool on) { (void)on; }
    virtual void setScroll(int32_t min, int32_t max, int32_t page, int32_t pos) {
        (void)min; (void)max; (void)page; (void)pos;
    }
    virtual void setDefault(bool on) { (void)on; }
    virtual void setTextColor(zColor c) { (void)c; }
    virtual void repaint() {}
    // The whole text of the control's field selected, as the dialog's keyboard does for a field
    // it moves into.
    virtual void selectWholeText() {}
};

// The toolkit peers of a control and of a form dialog (made by the Qt side); null without a
// display toolkit.
std::unique_ptr<zControlPeer> makeControlPeer(zControl& control);
std::unique_ptr<zWindowPeer> makeDialogPeer(zFormDialog& dialog);
// Writes what the window shows on screen (with its children) to a PNG file; false without a
// peer or when the file cannot be written.
bool saveWindowPicture(const zWindow& window, const std::string& pngPath);
// The same pixels into a bitmap (0xRRGGBB); false without a peer.
class zBitmap;
bool grabWindowBitmap(const zWindow& window, zBitmap& into);
