// The About box: name, purpose and an OK button; the zero-size Cancel button lets Esc end it.
#include "app/aboutBox.h"

#include "platform/dlg/zDialogTemplate.h"
#include "platform/dlg/zFormDialog.h"

namespace {
using k = zControlClass;

zDialogTemplate aboutTemplate() {
    zDialogTemplate t{aboutDialogId, "About Cavorin", {0, 0, 200, 80}, "Helv", 8, dlgModalFrame | dlgSystemMenu, {}};
    auto& c = t.controls;
    c.push_back({-1, k::staticText, "Cavorin", {60, 8, 130, 10}, 0});
    c.push_back({-1, k::staticText, "Numerical computing with live documents.", {60, 22, 134, 20}, 0});
    c.push_back({1, k::pushButton, "OK", {76, 58, 48, 14}, ctlDefault | ctlTabStop | ctlGroup});
    c.push_back({2, k::pushButton, "", {0, 0, 0, 0}, 0});
    return t;
}

class cAboutDlg : public zFormDialog {
public:
    explicit cAboutDlg(zWindow* owner) : zFormDialog(owner, aboutDialogId) { runModal(); }
    int32_t onCommand(const zCommandEvt& e) override {
        if (e.id == 1 || e.id == 2) {
            endDialog(e.id);
            return 1;
        }
        return zFormDialog::onCommand(e);
    }
};
}  // namespace

void registerAppDialogs() {
    if (!zDialogTemplates::find(aboutDialogId)) zDialogTemplates::add(aboutTemplate());
}

void showAbout(zWindow* owner) { cAboutDlg dialog(owner); }
