// The start-up splash (dialog 4101): the product's name drawn centred on the screen while the
// main window builds its shell; and the application's icon in the same colours.
#pragma once
#include <memory>

#include "platform/dlg/zFormDialog.h"
#include "platform/zBitmap.h"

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

// The logo's mark: a gold ring on the logo's dark field, size by size pixels.
zBitmap makeLogoMark(int32_t size);
// The application's icon (3110): the mark at 32 by 32 pixels.
zBitmap makeAppIcon();

// Adds the splash layout to the registered dialogs.
void registerSplashDialog();
