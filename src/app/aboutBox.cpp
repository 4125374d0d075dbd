// The About box: the picture, name and purpose and an OK button; the zero-size Cancel button
// lets Esc end it.
#include "app/aboutBox.h"

#include <memory>

#include "app/splashWindow.h"
#include "platform/core/zApp.h"
#include "platform/dlg/zDialogTemplate.h"
#include "platform/dlg/zFormDialog.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zGdiCodes.h"
#include "platform/messageBox.h"
#include "platform/win/zPane.h"

namespace {
using k = zControlClass;

// Describes, registers and shows a modal About box. registerAppDialogs adds the template to the
// shared list, and cAboutDlg refers to it only by its id, so registration belongs before the first
// showAbout. The dialog's constructor adds the picture, centres the window and runs the modal loop
// itself, so making the object is all it takes to show the box.
zDialogTemplate aboutTemplate() {
    zDialogTemplate t{aboutDialogId, "About Cavorin", {0, 0, 200, 80}, "Helv", 8, dlgModalFrame | dlgSystemMenu, {}};
    auto& c = t.controls;
    c.push_back({-1, k::staticText, "Cavorin", {60, 8, 130, 10}, 0});
    c.push_back({-1, k::staticText, "Numerical computing with live documents.", {60, 22, 134, 20}, 0});
    c.push_back({idOk, k::pushButton, "OK", {76, 58, 48, 14}, ctlDefault | ctlTabStop | ctlGroup});
    c.push_back({idCancel, k::pushButton, "", {0, 0, 0, 0}, 0});
    return t;
}

// Shows one bitmap at the pane's top left.
class cBitmapPane : public zPane {
public:
    cBitmapPane(zWindow* parent, zBitmap bitmap) : zPane(parent), bitmap_(std::move(bitmap)) {}
    int32_t onPaint(zDisplay& d, const zRect&) override {
        // An empty bitmap draws nothing, yet the paint still returns 1, as after a copy.
        if (bitmap_.isEmpty()) return 1;
        zBitmapDisplay source(bitmap_, &d);
        d.bitBlt(0, 0, bitmap_.width(), bitmap_.height(), source, 0, 0, zGdi::srcCopy);
        return 1;
    }

private:
    zBitmap bitmap_;
};

class cAboutDlg : public zFormDialog {
public:
    explicit cAboutDlg(zWindow* owner) : zFormDialog(owner, aboutDialogId), icon_(makeAppIcon()) {
        // The dialog gets the address of a member, so icon_ has to live as long as the window uses
        // it.
        setIcon(&icon_);
        picture_ = std::make_unique<cBitmapPane>(this, makeLogoMark(aboutPictureSize));
        picture_->move(0, 0, aboutPictureSize, aboutPictureSize);
        picture_->show();
        const zRect r = windowRect();
        // Without an application object the box is centred on an assumed 640 x 480 screen; a
        // window 200 wide would then start at (640 - 200) / 2 = 220.
        const zSize screen = zApp::instance() ? zApp::instance()->screenSize() : zSize{640, 480};
        move((screen.width - r.width()) / 2, (screen.height - r.height()) / 2, r.width(), r.height());
        // Comes last because the picture and position must be ready before the loop starts.
        // Virtual calls made during it reach cAboutDlg's onCommand, but would not reach overrides
        // in a class derived from this one.
        runModal();
    }
    // The pane is a child of this window, so it is destroyed before the base class destructor
    // runs.
    ~cAboutDlg() override { picture_.reset(); }
    int32_t onCommand(const zCommandEvt& e) override {
        if (e.id == idOk || e.id == idCancel) {
            endDialog(e.id);
            return 1;
        }
        // Other commands go to the base class, which keeps its own handling working.
        return zFormDialog::onCommand(e);
    }
    const zWindow* picture() const { return picture_.get(); }

private:
    zBitmap icon_;
    std::unique_ptr<zPane> picture_;
};
}  // namespace

void registerAppDialogs() {
    // Looking the id up first makes repeated calls harmless: the template is added once.
    if (!zDialogTemplates::find(aboutDialogId)) zDialogTemplates::add(aboutTemplate());
}

void showAbout(zWindow* owner) { cAboutDlg dialog(owner); }
