// The Printer Setup dialog: its layout, the controls bound to a working choice, the folder
// controls that only the PDF printer uses, and the folder chooser behind Browse.
#include "platform/print/printerSetupDialog.h"

#include <string>
#include <vector>

#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zCommonDialogs.h"
#include "platform/dlg/zEditLine.h"
#include "platform/dlg/zFormDialog.h"
#include "platform/messageBox.h"
#include "platform/print/zPrinterDisplay.h"
#include "platform/win/zMessageBox.h"

const zDialogTemplate& printerSetupTemplate() {
    using k = zControlClass;
    // Built on the first call and shared afterwards. The ids here are those the constructor binds
    // its controls to, so a control added to one needs its partner in the other.
    static const zDialogTemplate t{
        printerSetupDialogId, "Printer Setup", {0, 0, 200, 112}, "Helv", 8, dlgModalFrame | dlgSystemMenu,
        {
            {-1, k::staticText, "&Printer:", {6, 8, 42, 9}, 0},
            {printerSetupPrinter, k::comboStatic, "", {50, 6, 144, 12}, ctlTabStop | ctlGroup},
            {-1, k::staticText, "Paper si&ze:", {6, 24, 42, 9}, 0},
            {printerSetupPaper, k::comboStatic, "", {50, 22, 80, 12}, ctlTabStop | ctlGroup},
            {-1, k::groupBox, "Orientation", {6, 38, 124, 26}, 0},
            {printerSetupPortrait, k::radioButton, "P&ortrait", {12, 50, 52, 10}, ctlAuto | ctlTabStop | ctlGroup},
            {printerSetupLandscape, k::radioButton, "&Landscape", {68, 50, 58, 10}, ctlAuto},
            {-1, k::staticText, "PDF &folder:", {6, 74, 42, 9}, 0},
            {printerSetupFolder, k::editLine, "", {50, 72, 100, 12}, ctlTabStop | ctlGroup | ctlAutoScroll},
            {printerSetupBrowse, k::pushButton, "&Browse...", {154, 71, 40, 14}, ctlTabStop},
            {idOk, k::pushButton, "OK", {84, 92, 52, 14}, ctlDefault | ctlTabStop | ctlGroup},
            {idCancel, k::pushButton, "Cancel", {142, 92, 52, 14}, ctlTabStop},
        }};
    return t;
}

namespace {

// Must equal the name that zPrinterDisplay::printerNames adds and apply compares with.
const char* const pdfPrinter = "PDF";

// Works on its own copies of the printer's settings. The printer is only read here;
// runPrinterSetup hands the finished choice to apply, so a cancelled dialog has nothing to undo.
class printerSetupDialog : public zFormDialog {
public:
    // The whole dialog runs inside this constructor: it loads the current choice, binds the
    // controls, then runs modally. When it returns, the user has already answered, and the caller
    // only reads completed() and choice().
    printerSetupDialog(zWindow* owner, zPrinterDisplay& printer)
        : zFormDialog(owner, printerSetupDialogId), printer_(printer), names_(zPrinterDisplay::printerNames()) {
        const zPrinterChoice now = printer.choice();
        // The printer in use is listed even when the system no longer offers it.
        bool listed = false;
        for (const std::string& n : names_) listed = listed || n == now.printer;
        // The index is looked up after this insertion, since a name put in front moves the others
        // up by one.
        if (!listed) names_.insert(names_.begin(), now.printer);
        for (size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == now.printer) printerIndex_ = int32_t(i);
        paperIndex_ = now.paper;
        orientation_ = now.landscape ? printerSetupLandscape : printerSetupPortrait;
        folder_ = cString(now.pdfFolder);

        // The list is filled in the order of names_, because printerIndex_ is used as an index
        // into that vector. The control holds the field's address, so the dialog must stay where
        // it was built.
        printers_ = new zComboBoxStatic(this, printerSetupPrinter, &printerIndex_);
        for (const std::string& n : names_) printers_->add(cString(n));
        auto* papers = new zComboBoxStatic(this, printerSetupPaper, &paperIndex_);
        // Same order as printerPapers(): the selected position is the paper index that apply
        // passes on to the printer.
        for (const zPaperSize& p : printerPapers()) papers->add(p.name);
        new zRadioButton(this, printerSetupPortrait);
        new zRadioButton(this, printerSetupLandscape);
        new zRadioGroup(this, printerSetupPortrait, printerSetupLandscape, &orientation_);
        folderEdit_ = new zEditLine(this, printerSetupFolder, &folder_);
        browse_ = new zPushButton(this, printerSetupBrowse);
        printers_->setHandler([this](zControl&, int32_t code) {
            if (code == cbnSelChange) showFolderControls();
        });
        transferToControls();
        // Set once by hand for the printer selected at the start; the handler above covers later
        // changes of the selection.
        showFolderControls();
        // Over its owner, as the system's printer dialogs open, not where the template's origin
        // would put it (the screen's corner).
        if (zWindow* over = zFormDialog::owner()) {
            // An owner at left 100 with width 800 and a dialog 400 wide give 100 + (800 - 400) / 2
            // = 300. A dialog wider than its owner sticks out equally on both sides.
            const zRect o = over->windowRect(), d = windowRect();
            move(o.left + (o.width() - d.width()) / 2, o.top + (o.height() - d.height()) / 2, d.width(), d.height());
        }
        if (allControlsExist()) runModal();
    }

    // Takes the Browse click alone; the other commands, OK and Cancel among them, go on to the
    // form dialog.
    int32_t onCommand(const zCommandEvt& e) override {
        if (e.id == printerSetupBrowse && e.notification == bnClicked) {
            browse();
            return 1;
        }
        return zFormDialog::onCommand(e);
    }

    // The choice made, after OK.
    zPrinterChoice choice() const {
        zPrinterChoice c;
        // With no valid selection the printer in use is named, which apply takes as no change of
        // printer.
        c.printer = printerIndex_ >= 0 && printerIndex_ < int32_t(names_.size()) ? names_[size_t(printerIndex_)]
                                                                                   : printer_.deviceName();
        // Stays -1 when the printer's sheet is not in the list and none was picked; apply then
        // leaves both size and orientation alone.
        c.paper = paperIndex_;
        c.landscape = orientation_ == printerSetupLandscape;
        c.pdfFolder = folder_.str();
        return c;
    }

private:
    // The folder belongs to the PDF printer alone.
    void showFolderControls() {
        // Compares the text now shown, not an index: the place of "PDF" depends on how many
        // printers are listed, and the bound index need not be up to date yet.
        const bool pdf = printers_->selectedText().str() == pdfPrinter;
        folderEdit_->enable(pdf);
        browse_->enable(pdf);
    }

    // The chooser works with file names, so "x.pdf" only fills the place of one and is cut off
    // again. From "/home/docs" it starts at "/home/docs/x.pdf"; an answer of "/home/new/x.pdf"
    // puts "/home/new" in the edit line.
    void browse() {
        // The folder chooser answers a name inside the folder it chose.
        std::string start = folderEdit_->text();
        if (!start.empty() && start.back() != '/') start += '/';
        zFileSaveAsForm form(this, "PDF Folder", start + "x.pdf", {{"PDF files", "*.pdf"}}, 1, true);
        if (!form.completed()) return;
        const std::string& name = form.name();
        const size_t slash = name.rfind('/');
        // For "/x.pdf" the slash itself is kept, so the root does not turn into an empty text,
        // which would stand for the documents folder.
        folderEdit_->setText(slash == std::string::npos ? std::string() : name.substr(0, slash == 0 ? 1 : slash));
    }

    zPrinterDisplay& printer_;
    std::vector<std::string> names_;
    int32_t printerIndex_ = -1;
    int32_t paperIndex_ = -1;
    // Holds the id of the chosen radio button, not 0 or 1; choice() turns it into the landscape
    // flag.
    int32_t orientation_ = printerSetupPortrait;
    cString folder_;
    zComboBoxStatic* printers_ = nullptr;
    zEditLine* folderEdit_ = nullptr;
    zPushButton* browse_ = nullptr;
};

}  // namespace

bool runPrinterSetup(zWindow* owner, zPrinterDisplay& printer) {
    // The dialog finds its template by id, so it must be registered before the constructor runs;
    // later calls find it there.
    if (!zDialogTemplates::find(printerSetupDialogId)) zDialogTemplates::add(printerSetupTemplate());
    printerSetupDialog dialog(owner, printer);
    if (dialog.completed() != 1) return false;
    // The new settings reach the printer only here, after OK.
    if (printer.apply(dialog.choice())) return true;
    zMessageBox::show(owner, "Printer driver not found", "Printer Setup", mbOk | mbIconExclamation);
    return false;
}
