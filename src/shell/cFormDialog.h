// The base of every dialog of the system: a form dialog owned by the given window or, when
// none is given, by the application's main window; and its two placements.
#pragma once
#include <cstdint>

#include "platform/dlg/zFormDialog.h"

class zListBox;

class cFormDialog : public zFormDialog {
public:
    cFormDialog(zWindow* owner, int32_t templateId);
    // Centred on the screen, size unchanged.
    void centerOnScreen();
    // Centred over the main window, its bottom 4 pixels above the main window's bottom.
    void placeAtOwnerBottom();
    // A double click on an item of the list takes it and closes the dialog as OK does.
    void okOnDoubleClick(zListBox* list);
};
