// Form dialogs: a top-level window built from a registered template, holding one control per
// template entry in template order (which is the Tab order), run modally or modelessly.
//
// Modal run: `runModal()` must be called from the body of the most-derived constructor;
// called from a base constructor, the derived overrides (endDialog, onCommand) would not
// dispatch yet. In test mode the run is answered by the dialog script (see
// platform/dlg/zDialogRunner.h) through the real control objects.
//
// Transfer: values go to the controls before the run; on OK only enabled controls store, in
// creation order, and a control whose text makes no value stops the store, keeps the dialog
// open and takes the focus. Cancel stores nothing.
//
// Keys: Enter presses the default button, Esc clicks id 2, both even when that button is hidden
// and of zero size; Tab and Shift+Tab move the focus, except in a control that takes all keys.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dlg/zControl.h"
#include "platform/dlg/zDialogTemplate.h"
#include "platform/win/zWindow.h"

class zModalLoop;
class zRadioGroup;

class zFormDialog : public zWindow {
public:
    // Owner null: the application's main frame. A template id that is not registered gives a
    // dialog without controls whose `isValid()` is false.
    zFormDialog(zWindow* owner, int32_t templateId);
    ~zFormDialog() override;

    bool isValid() const { return template_ != nullptr; }
    int32_t templateId() const { return templateId_; }
    const zDialogTemplate* dialogTemplate() const { return template_; }
    zWindow* owner() const { return owner_; }
    bool isTopLevel() const override { return true; }

    // The control with this id (attached or plain), or null.
    zControl* control(int32_t id) const;
    // Controls in template order.
    const std::vector<zControl*>& controls() const { return controls_; }
    // False once a control attached to an id the template lacks.
    bool allControlsExist() const { return allExist_; }

    // Shows the dialog and runs its loop until endDialog; answers the completion code.
    // Without a template or with a control missing it does not run and answers 0.
    int32_t runModal();
    // Shows the dialog and returns; it stays until endDialog or its close.
    void showModeless();
    bool isModal() const { return modal_; }
    bool isRunning() const { return running_; }
    // The code given to endDialog; 0 while the dialog runs or before it ran.
    int32_t completed() const { return completed_; }
    // Ends the run with the code (1 OK, 2 Cancel, ...). Dialogs override it to stay open.
    virtual void endDialog(int32_t code);

    void setCaption(const std::string& text) { setText(text); }

    // Transfer on demand (also used by OK).
    void transferToControls();
    // Stores every enabled control; false, with the focus on the offending control and the
    // variables behind it untouched, when a control's text makes no value.
    bool transferFromControls();

    // The default button: the first push button with the default style, else id 1.
    zControl* defaultButton() const;
    // Moves the focus to the next (or previous) enabled, visible tab stop, wrapping. A push
    // button reached so becomes the button Return presses, and is drawn so, until the keyboard
    // moves on; one the program gives the focus leaves Return with the default button.
    void moveFocus(bool backwards);
    // Keys that the dialog handles for its controls; true when taken.
    bool dialogKey(const zKeyEvt& e);
    // A label's mnemonic letter (Alt with the letter, or the letter alone where the focused
    // control takes no text): the focus goes to the first tab stop after that label. True when
    // a label has the letter.
    bool labelMnemonic(char letter);

    // Commands: OK (1) transfers and ends with 1 when the transfer succeeds; Cancel (2)
    // ends with 2. Derived dialogs handle their own ids and pass the rest here.
    int32_t onCommand(const zCommandEvt& e) override;
    int32_t onKeyDown(const zKeyEvt& e) override;
    int32_t onClose() override;
    // The owner's close notification: called with 0 once a modeless dialog has closed (ended,
    // or deleted while open), so that the owner forgets it.
    void setCloseNotification(std::function<void(int32_t)> notify) { closeNotify_ = std::move(notify); }

    // The open (running) dialog made from this template, the latest first; null when none.
    static zFormDialog* findOpen(int32_t templateId);

    // Control registration (zControl's constructor and destructor) and radio groups (owned).
    void attachControl(zControl* c, const zControlTemplate** tmpl);
    void detachControl(zControl* c);
    void addGroup(zRadioGroup* g) { groups_.push_back(g); }

protected:
    std::unique_ptr<zWindowPeer> makePeer() override { return makeDialogPeer(*this); }

private:
    zRect placeOfTemplate() const;
    void buildControls();
    void focusFirst();
    void notifyClosed();
    // The push button the keyboard's focus made the one Return presses (null: the default).
    void takeKeyboardDefault(zControl* focused);

    int32_t templateId_;
    const zDialogTemplate* template_ = nullptr;
    zWindow* owner_;
    std::vector<zControl*> controls_;
    std::vector<zControl*> extras_;   // attached to ids the template lacks
    std::vector<zRadioGroup*> groups_;
    zControl* keyboardDefault_ = nullptr;
    int32_t building_ = -1;           // the template slot being filled while building
    bool allExist_ = true;
    bool modal_ = false;
    bool running_ = false;
    int32_t completed_ = 0;
    std::unique_ptr<zModalLoop> loop_;
    std::function<void(int32_t)> closeNotify_;
};

// A form dialog that lives in the MDI area as a child of the frame's client (the basic form:
// modeless, owned by its frame window).
class zMDIFormDialog : public zFormDialog {
public:
    zMDIFormDialog(zWindow* frame, int32_t templateId) : zFormDialog(frame, templateId) {}
};
