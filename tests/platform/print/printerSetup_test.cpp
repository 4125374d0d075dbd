// Printer Setup: the dialog driven by a script through its controls (printer, sheet, orientation,
// PDF folder), the printer display's new metrics, system event 27 to the main frame only when the
// printer or its sheet changed, Cancel, a printer that cannot be made, and no printer at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/zEvents.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zFormDialog.h"
#include "platform/print/printerSetupDialog.h"
#include "platform/print/zPrinterDisplay.h"
#include "platform/test/fakePrinter.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zFrameWindow.h"

namespace {

struct mainFrame : zFrameWindow {
    mainFrame() : zFrameWindow("Cavorin") {}
    std::vector<uint32_t> events;
    int32_t onSysEvent(uint32_t msg) override { return events.push_back(msg), 1; }
};

// A 600-dpi printer with a 100-pixel border, to tell it from the 300-dpi default.
std::unique_ptr<FakePrinter> officeLaser() {
    zDisplayCaps c;
    c.dpiX = c.dpiY = 600;
    c.offsetX = c.offsetY = 100;
    c.deviceName = "Office Laser";
    auto p = std::make_unique<FakePrinter>(c);
    p->setPage(0, false);
    return p;
}

// What the open dialog shows: printer, paper, orientation, and whether the folder is on.
std::string shown(const zFormDialog& d) {
    auto combo = [&](int32_t id) { return static_cast<zComboBoxStatic*>(d.control(id))->selectedText().str(); };
    const bool landscape = static_cast<zRadioButton*>(d.control(printerSetupLandscape))->isChecked();
    return combo(printerSetupPrinter) + ", " + combo(printerSetupPaper) + (landscape ? ", landscape" : ", portrait") +
           (d.control(printerSetupFolder)->isEnabled() ? ", folder" : "");
}

// Answers the setup dialog by its script, noting first what it shows and keeping a picture.
struct picturingScript : zDialogScriptHook {
    explicit picturingScript(zDialogScript& s) : script(s), previous(dialogScriptHook()) { setDialogScriptHook(this); }
    ~picturingScript() override { setDialogScriptHook(previous); }
    void runModal(zFormDialog& d) override {
        const std::filesystem::path dir = std::filesystem::path(CAVORIN_PICTURES_DIR) / "platform";
        std::filesystem::create_directories(dir);
        if (opened.empty()) saved = saveWindowPicture(d, (dir / "printerSetup.png").string());
        opened.push_back(shown(d));
        script.runModal(d);
    }
    std::vector<std::string> opened;
    bool fileDialog(zFileDialogRequest& r) override { return script.fileDialog(r); }
    bool colorDialog(zColorDialogRequest& r) override { return script.colorDialog(r); }
    zDialogScript& script;
    zDialogScriptHook* previous;
    bool saved = false;
};

}  // namespace

class PrinterSetup : public ::testing::Test {
protected:
    void SetUp() override {
        t.app().setMainFrame(&frame);
        zPrinterDisplay::usePrinters({"TestPrinter", "Office Laser", "PDF"}, [](const std::string& name) {
            std::unique_ptr<zPrintTarget> p;
            if (name == "TestPrinter") p = std::make_unique<FakePrinter>();
            else if (name == "Office Laser") p = officeLaser();
            else if (name == "PDF") p = makePdfPrintTarget();
            return p;
        });
        zPrinterDisplay::setPdfFolder("");
    }
    void TearDown() override {
        t.app().setMainFrame(nullptr);
        zPrinterDisplay::usePrinters({}, nullptr);
        zPrinterDisplay::setPdfFolder("");
    }
    zTestApp t;
    mainFrame frame;
};

TEST_F(PrinterSetup, ChoosingAnotherPrinterAndSheetChangesTheMetricsAndTellsTheMainFrame) {
    zPrinterDisplay printer(std::make_unique<FakePrinter>());
    picturingScript pictures(t.script().dialogs());
    t.script().dialog(printerSetupDialogId)
        .select(printerSetupPrinter, 1).select(printerSetupPaper, 3).check(printerSetupLandscape, 1).click(idOk);
    EXPECT_TRUE(printer.setup(nullptr));
    EXPECT_TRUE(pictures.saved);
    EXPECT_EQ(t.script().dialogs().pendingDialogs(), 0u);
    EXPECT_EQ(printer.deviceName(), "Office Laser");
    // Letter (612 x 792 points) turned sideways at 600 dpi, less the border on each side.
    EXPECT_EQ(printer.getDeviceCaps(zGdi::logPixelsY), 600);
    zPoint sheet, offset;
    ASSERT_EQ(printer.escape(zGdi::getPhysPageSize, &sheet), 1);
    ASSERT_EQ(printer.escape(zGdi::getPrintingOffset, &offset), 1);
    EXPECT_EQ(sheet, (zPoint{6600, 5100}));
    EXPECT_EQ(offset, (zPoint{100, 100}));
    EXPECT_EQ(printer.getDeviceCaps(zGdi::horzRes), 6400);
    EXPECT_EQ(printer.getDeviceCaps(zGdi::vertRes), 4900);
    EXPECT_EQ(frame.events, std::vector<uint32_t>{wmDevModeChange});

    // The same printer with only its orientation changed tells the frame again.
    t.script().dialog(printerSetupDialogId).check(printerSetupPortrait, 1).click(idOk);
    EXPECT_TRUE(printer.setup(nullptr));
    EXPECT_EQ(printer.getDeviceCaps(zGdi::horzRes), 5100 - 200);
    EXPECT_EQ(frame.events.size(), 2u);

    // OK without a change, and Cancel after changes, leave the printer and send nothing.
    t.script().dialog(printerSetupDialogId).click(idOk);
    EXPECT_TRUE(printer.setup(nullptr));
    t.script().dialog(printerSetupDialogId).select(printerSetupPrinter, 0).select(printerSetupPaper, 1).click(idCancel);
    EXPECT_FALSE(printer.setup(nullptr));
    EXPECT_EQ(printer.deviceName(), "Office Laser");
    EXPECT_EQ(frame.events.size(), 2u);
    // Each time the dialog opened on the printer in use, the folder controls off.
    EXPECT_EQ(pictures.opened, (std::vector<std::string>{"TestPrinter, A4, portrait", "Office Laser, Letter, landscape",
                                                         "Office Laser, Letter, portrait",
                                                         "Office Laser, Letter, portrait"}));
}

TEST_F(PrinterSetup, ThePdfPrinterTakesItsFolderFromTheDialogAndItsSheetFromQt) {
    const std::string dir = ::testing::TempDir() + "pdfsetup";
    std::filesystem::remove_all(dir);
    zPrinterDisplay printer(std::make_unique<FakePrinter>());
    picturingScript opened(t.script().dialogs());
    // Choosing PDF turns the folder controls on; Browse answers with a name in the chosen folder.
    t.script().dialog(printerSetupDialogId).select(printerSetupPrinter, 2).click(printerSetupBrowse)
        .expectText(printerSetupFolder, dir).select(printerSetupPaper, 3).click(idOk);
    t.script().directory().answer(dir + "/x.pdf");
    EXPECT_TRUE(printer.setup(nullptr));
    ASSERT_EQ(t.script().dialogs().files().size(), 1u);
    EXPECT_EQ(t.script().dialogs().files()[0].title, "PDF Folder");
    EXPECT_EQ(printer.deviceName(), "PDF");
    EXPECT_EQ(zPrinterDisplay::pdfFolder(), dir);
    // Letter at 600 dpi without a border, as Qt's PDF printer lays it out.
    zPoint sheet;
    ASSERT_EQ(printer.escape(zGdi::getPhysPageSize, &sheet), 1);
    EXPECT_NEAR(sheet.x, 5100, 2);
    EXPECT_NEAR(sheet.y, 6600, 2);
    EXPECT_EQ(frame.events, std::vector<uint32_t>{wmDevModeChange});

    // Another folder alone changes no page: no event. Typing a folder works as well.
    t.script().dialog(printerSetupDialogId).set(printerSetupFolder, dir + "/other").click(idOk);
    EXPECT_TRUE(printer.setup(nullptr));
    EXPECT_EQ(zPrinterDisplay::pdfFolder(), dir + "/other");
    EXPECT_EQ(frame.events.size(), 1u);

    // Back on a system printer the folder field is off, so what it shows is not stored.
    t.script().dialog(printerSetupDialogId).set(printerSetupFolder, dir + "/third").select(printerSetupPrinter, 0)
        .click(idOk);
    EXPECT_TRUE(printer.setup(nullptr));
    EXPECT_EQ(printer.deviceName(), "TestPrinter");
    EXPECT_EQ(zPrinterDisplay::pdfFolder(), dir + "/other");
    EXPECT_EQ(opened.opened, (std::vector<std::string>{"TestPrinter, A4, portrait", "PDF, Letter, portrait, folder",
                                                        "PDF, Letter, portrait, folder"}));
}

TEST_F(PrinterSetup, APrinterThatCannotBeMadeKeepsTheOldOneAndSaysSo) {
    zPrinterDisplay::usePrinters({"TestPrinter", "Gone"}, [](const std::string&) { return nullptr; });
    zPrinterDisplay printer(std::make_unique<FakePrinter>());
    t.script().dialog(printerSetupDialogId).select(printerSetupPrinter, 1).click(idOk);
    t.script().box().textContains("Printer driver not found").captionIs("Printer Setup").answer(1);
    EXPECT_FALSE(printer.setup(nullptr));
    EXPECT_EQ(printer.deviceName(), "TestPrinter");
    EXPECT_TRUE(frame.events.empty());
}

TEST_F(PrinterSetup, WithoutAPrinterOrDuringAJobNoDialogOpens) {
    zPrinterDisplay none(nullptr);
    EXPECT_FALSE(none.setup(nullptr));
    zPrinterDisplay printer(std::make_unique<FakePrinter>());
    ASSERT_TRUE(printer.startDoc("x"));
    EXPECT_FALSE(printer.setup(nullptr));
    printer.abortDoc();
    EXPECT_EQ(t.script().dialogs().dialogsRun().size(), 0u);
}
