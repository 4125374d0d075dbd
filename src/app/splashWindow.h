// The start-up splash (dialog 4101): the product's name drawn centred on the screen while the
// main window builds its shell.
#pragma once
#include <memory>

#include "platform/dlg/zFormDialog.h"

class zPane;

class cLogoDlg : public zFormDialog {
public:
    enum : int32_t { logoWidth = 300, logoHeight = 200 };
    // Built and placed, not yet shown.
    explicit cLogoDlg(zWindow* owner);
    ~cLogoDlg() override;

private:
    std::unique_ptr<zPane> pane_;
};

// Adds the splash layout to the registered dialogs.
void registerSplashDialog();
