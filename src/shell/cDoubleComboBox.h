// A combo box with an edit field bound to a double: typing is checked against a picture (by
// default up to 13 digits, a point and 13 more), and every accepted text updates the double.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/cString.h"
#include "platform/dlg/zComboBox.h"

class cDoubleComboBox : public zComboBoxFull {
public:
    // value may be null (the field then keeps only its text); picture null: the default one.
    cDoubleComboBox(zFormDialog* dialog, int32_t id, double* value, const char* picture = nullptr);
    // Called after a chosen entry or an accepted edit.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }
    // Shows the bound double with six significant digits.
    void transferTo() override;
    const cString& fieldText() const { return text_; }

private:
    void accepted();
    double* value_ = nullptr;
    cString text_;
    std::function<void()> changed_;
};
