// The dialog base.
#include "shell/cFormDialog.h"

#include "platform/core/zApp.h"
#include "platform/dlg/zComboBox.h"
#include "shell/dialogPlacement.h"

namespace {
// Gives dialogs a fallback owner, two placements and closing by double click. Both placements
// start from the dialog's current window rectangle and do nothing without an application object.
zWindow* ownerOrMain(zWindow* owner) {
    if (owner) return owner;
    zApp* app = zApp::instance();
    return app ? app->mainFrame() : nullptr;
}
}  // namespace

cFormDialog::cFormDialog(zWindow* owner, int32_t templateId) : zFormDialog(ownerOrMain(owner), templateId) {}

void cFormDialog::centerOnScreen() {
    zApp* app = zApp::instance();
    if (!app) return;
    move(centeredOnScreen(app->screenSize(), windowRect()));
}

void cFormDialog::okOnDoubleClick(zListBox* list) {
    list->setHandler([this, list](zControl&, int32_t code) {
        if (code != lbnDblClk) return;
        // The selection must be stored before the dialog ends, so that the caller finds the
        // clicked item.
        list->transferFrom();
        endDialog(1);
    });
}

void cFormDialog::placeAtOwnerBottom() {
    zApp* app = zApp::instance();
    if (!app || !app->mainFrame()) return;
    move(atOwnerBottom(app->mainFrame()->windowRect(), windowRect()));
}
