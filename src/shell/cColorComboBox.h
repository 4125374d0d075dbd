// The colour choice of dialogs: "Auto", the 16 table colours and "Custom", the entry number
// being the colour index, with an optional button that opens the colour chooser.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "shell/colorTable.h"

class cColorComboBox : public zComboBoxStatic, public cColorPalette {
public:
    // index: the caller's colour index, transferred with the dialog's data.
    cColorComboBox(zFormDialog* dialog, int32_t id, int32_t* index, zPushButton* customButton = nullptr);
    // Called after the user changes the selection or confirms a custom colour; empty is ignored.
    void setChangeHandler(std::function<void()> handler);
    // Selects the entry; with 17 the RGB becomes the custom colour.
    void setColor(int32_t index, zColor rgb);
    // The Custom button: the chooser starts at the custom colour; a confirmed colour becomes
    // the custom colour and selects "Custom". A click while the chooser is open only beeps.
    void chooseCustom();
    bool isChoosing() const { return choosing_; }

private:
    zPushButton* customButton_ = nullptr;
    std::function<void()> changed_;
    bool choosing_ = false;
};
