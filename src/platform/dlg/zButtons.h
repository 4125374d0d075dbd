// Static texts, group boxes, push buttons, check boxes and radio buttons.
#pragma once
#include <cstdint>
#include <string>

#include "platform/dlg/zControl.h"

class zStaticText : public zControl {
public:
    zStaticText(zFormDialog* dialog, int32_t id) : zControl(dialog, id) {}
    bool acceptsFocus() const override { return false; }
};

class zGroupBox : public zControl {
public:
    zGroupBox(zFormDialog* dialog, int32_t id) : zControl(dialog, id) {}
    bool acceptsFocus() const override { return false; }
};

class zPushButton : public zControl {
public:
    zPushButton(zFormDialog* dialog, int32_t id);
    // A click by the user: notifies when the button is enabled and shown.
    bool userClick() override;
    // A press by the dialog (Enter, Esc): notifies when enabled, even hidden and of zero size.
    void press();
    bool isDefault() const { return (templateStyle() & ctlDefault) != 0; }
    // Drawn as the button Return presses, or not.
    void showAsDefault(bool on);
};

// States 0 unchecked, 1 checked, 2 indeterminate (three-state boxes only).
class zCheckBox : public zControl {
public:
    zCheckBox(zFormDialog* dialog, int32_t id, int32_t* value = nullptr);
    int32_t check() const { return state_; }
    // The program's change: no notification.
    void setCheck(int32_t state);
    bool isThreeState() const { return (templateStyle() & ctlThreeState) != 0; }
    // An automatic box moves to its next state itself; a plain one changes only when the program
    // sets it (its click handler usually does).
    bool isAuto() const { return (templateStyle() & ctlAuto) != 0; }

    bool userClick() override;
    // Clicks until the box shows the state (at most three clicks); false when it never does.
    bool userCheck(int32_t state) override;
    void bind(int32_t* value) { value_ = value; }
    void transferTo() override;
    void transferFrom() override;

private:
    int32_t* value_;
    int32_t state_ = 0;
};

// Radio buttons: an automatic one that the user clicks becomes the only checked button of its
// template group (from an entry with ctlGroup to the next); a hidden member checked that way
// leaves no visible button set.
class zRadioButton : public zControl {
public:
    zRadioButton(zFormDialog* dialog, int32_t id) : zControl(dialog, id) {}
    bool isChecked() const { return checked_; }
    // The program's change: no notification, the others stay as they are.
    void setChecked(bool on);
    bool userClick() override;
    bool userCheck(int32_t state) override;

private:
    bool checked_ = false;
};

// The checked id of the radio buttons firstId..lastId, bound to an integer; owned by the
// dialog, which transfers it with its controls.
class zRadioGroup {
public:
    zRadioGroup(zFormDialog* dialog, int32_t firstId, int32_t lastId, int32_t* checkedId);
    // The checked id, or 0 when none is.
    int32_t checkedId() const;
    // The program's choice: checks the one, clears the rest, without notifications.
    void setChecked(int32_t id);
    void transferTo() { if (value_) setChecked(*value_); }
    void transferFrom();

private:
    zFormDialog* dialog_;
    int32_t first_, last_;
    int32_t* value_;
};
