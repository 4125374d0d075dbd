// The colour combo and its chooser.
#include "shell/cColorComboBox.h"

#include "platform/dlg/zCommonDialogs.h"
#include "platform/dlg/zFormDialog.h"
#include "platform/system.h"

// Fills the combo so that an entry's position is its colour index, and routes list choices and
// confirmed chooser colours to one change handler. The custom button's handler captures this
// object and calls chooseCustom.
cColorComboBox::cColorComboBox(zFormDialog* dialog, int32_t id, int32_t* index, zPushButton* customButton)
    : zComboBoxStatic(dialog, id, index), cColorPalette{0, 0}, customButton_(customButton) {
    add(cString("Auto"));
    // Table colours must follow "Auto" in table order, since select() takes the colour index as
    // the entry number.
    for (int32_t i = 1; i <= colorTableSize; ++i) add(cString(tableColorName(i)));
    add(cString("Custom"));
    if (customButton_)
        customButton_->setHandler([this](zControl&, int32_t code) {
            if (code == bnClicked) chooseCustom();
        });
}

void cColorComboBox::setChangeHandler(std::function<void()> handler) {
    if (!handler) return;
    changed_ = std::move(handler);
    setHandler([this](zControl&, int32_t code) {
        if (code == cbnSelChange && changed_) changed_();
    });
}

void cColorComboBox::setColor(int32_t index, zColor rgb) {
    // Other indexes leave the stored custom colour alone.
    if (index == colorIndexCustom) custom = rgb;
    select(index);
}

void cColorComboBox::chooseCustom() {
    if (choosing_) {
        platformBeep();
        return;
    }
    choosing_ = true;
    zColorDialog chooser(dialog(), custom);
    // Cancelling keeps both the custom colour and the selection.
    if (chooser.completed()) {
        custom = chooser.color();
        select(colorIndexCustom);
        if (changed_) changed_();
    }
    if (customButton_) customButton_->setFocus();
    choosing_ = false;
}
