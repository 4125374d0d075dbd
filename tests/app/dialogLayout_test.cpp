// Dialogs as their templates lay them out on the screen: a closed drop-down list is one line
// high and covers no other control, and Printer Setup opens over its owner. Checked through the
// window tree on whichever platform the suite runs (offscreen, or a real X server for the
// display suite), with a picture of Printer Setup under build/pictures/display/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "pane/searchDialogs.h"
#include "platform/dlg/zControl.h"
#include "platform/dlg/zDialogRunner.h"
#include "platform/dlg/zDialogTemplate.h"
#include "platform/dlg/zFormDialog.h"
#include "platform/print/printerSetupDialog.h"
#include "platform/print/zPrinterDisplay.h"
#include "platform/test/fakePrinter.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zFrameWindow.h"
#include "viewers/cTableEditDlg.h"
#include "viewers/cTextEditDlg.h"
#include "viewers/viewerDialogs.h"

namespace {

// Whether two rectangles share a pixel (right and bottom edges are outside).
bool overlap(const zRect& a, const zRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Where a control shows something: a label its first line of text (8 dialog units), anything
// else its rectangle.
zRect contentOf(const zControl& c) {
    zRect r = c.geometry();
    if (c.kind() == zControlClass::staticText) r.bottom = std::min(r.bottom, r.top + dluToPixelsY(8));
    return r;
}

std::string picturePath(const std::string& name) {
    const std::string folder = std::string(CAVORIN_PICTURES_DIR) + "/display/";
    std::filesystem::create_directories(folder);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return folder + (platform ? platform : "screen") + "-" + name + ".png";
}

bool isDropDown(const zControl& c) {
    return c.kind() == zControlClass::comboStatic || c.kind() == zControlClass::comboFull;
}

}  // namespace

TEST(dialogLayout, closedDropDownListsAreOneLineHighAndCoverNoOtherControl) {
    zTestApp app;
    registerViewerDialogs();
    // An edit line's height: 12 dialog units.
    const int32_t lineHeight = dluToPixelsY(12);
    for (int32_t id : {variableDialogId, tableDialogId, columnFormatDialogId}) {
        SCOPED_TRACE("dialog " + std::to_string(id));
        zFormDialog d(nullptr, id);
        const zRect box = d.clientRect();
        int32_t lists = 0;
        for (zControl* c : d.controls()) {
            if (!c || !isDropDown(*c)) continue;
            ++lists;
            const zRect shown = c->geometry();
            EXPECT_LE(shown.height(), lineHeight) << "list " << c->id();
            EXPECT_LE(shown.bottom, box.bottom) << "list " << c->id() << " runs past the dialog's bottom";
            for (zControl* other : d.controls()) {
                if (!other || other == c || other->kind() == zControlClass::groupBox) continue;
                EXPECT_FALSE(overlap(shown, contentOf(*other)))
                    << "list " << c->id() << " covers the control \"" << other->text() << "\" (" << other->id() << ")";
            }
        }
        EXPECT_GT(lists, 0);
    }
}

namespace {
// Notes where the dialog stands while it is open, then cancels it.
struct placeRecorder : zDialogScriptHook {
    placeRecorder() : previous(dialogScriptHook()) { setDialogScriptHook(this); }
    ~placeRecorder() override { setDialogScriptHook(previous); }
    void runModal(zFormDialog& d) override {
        at = d.windowRect();
        saveWindowPicture(d, picturePath("printer-setup"));
    }
    bool fileDialog(zFileDialogRequest&) override { return false; }
    bool colorDialog(zColorDialogRequest&) override { return false; }
    zDialogScriptHook* previous;
    zRect at;
};
}  // namespace

TEST(dialogLayout, printerSetupOpensOverItsOwner) {
    zTestApp app;
    zFrameWindow owner("Cavorin");
    owner.move(300, 200, 700, 500);
    owner.show(swShowNormal);
    app.app().setMainFrame(&owner);
    zPrinterDisplay printer(std::make_unique<FakePrinter>());
    placeRecorder recorder;
    EXPECT_FALSE(printer.setup(&owner));
    app.app().setMainFrame(nullptr);
    ASSERT_FALSE(recorder.at.isEmpty());
    const zRect o = owner.windowRect();
    // Centred over the owner, not in the screen's corner.
    EXPECT_NEAR(recorder.at.left + recorder.at.width() / 2, o.left + o.width() / 2, 1);
    EXPECT_NEAR(recorder.at.top + recorder.at.height() / 2, o.top + o.height() / 2, 1);
}

// A dialog is wide enough for its caption in a bold title face beside a title bar's icon and
// buttons, as a message box is: the verified replace's box, as wide as its three buttons,
// showed "Replace t...urrence?".
TEST(dialogLayout, aDialogIsWideEnoughForItsCaption) {
    zTestApp app;
    registerSearchDialogs();
    QFont title = QApplication::font();
    title.setBold(true);
    for (int32_t id : {findDialogId, replaceDialogId, replaceBoxId, goToLineDialogId, goToPageDialogId}) {
        auto* d = new zFormDialog(nullptr, id);
        d->showModeless();
        QApplication::processEvents();
        const auto* shown = static_cast<const QWidget*>(d->peer()->nativeHandle());
        EXPECT_GE(shown->width(), QFontMetrics(title).horizontalAdvance(shown->windowTitle()) + 100)
            << shown->windowTitle().toStdString();
        delete d;
    }
}
