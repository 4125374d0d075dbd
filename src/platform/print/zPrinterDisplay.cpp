/*
 * Keeps the chosen print target and guards the order of a print job on it. A job runs startDoc,
 * then startPage and endPage for each page, then endDoc or abortDoc; two flags refuse calls out of
 * turn, and apply and setup are refused while a job is open. During a page the display draws on
 * the device the target gave, and between pages it has none. The given printers and the PDF folder
 * are shared by all displays of the process.
 */
#include "platform/print/zPrinterDisplay.h"

#include <sys/stat.h>

#include "platform/core/zApp.h"
#include "platform/core/zCp1252.h"
#include "platform/core/zEvents.h"
#include "platform/print/printerSetupDialog.h"

namespace {

// The printers the application gave instead of the print system's.
struct givenPrinterSet {
    bool on = false;
    std::function<std::unique_ptr<zPrintTarget>()> makeDefault;
    std::vector<std::string> names;
    zPrinterDisplay::printerMaker make;
};
// A local static exists from its first use, so printers can be given before any display is made.
givenPrinterSet& given() {
    static givenPrinterSet set;
    return set;
}

std::string& folderSetting() {
    static std::string folder;
    return folder;
}

zDisplayCaps capsOf(const zPrintTarget* target) {
    if (target) return target->caps();
    zDisplayCaps none;  // no printer: no resolution, no page
    none.dpiX = none.dpiY = 0;
    return none;
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

// The base is initialised before target_, so the metrics are read while the parameter still owns
// the printer.
zPrinterDisplay::zPrinterDisplay(std::unique_ptr<zPrintTarget> target)
    : zDisplay(kindPrinter, nullptr, capsOf(target.get())), target_(std::move(target)) {}

// An open job is aborted while target_ is still alive. At this point a derived display is already
// gone, so its drawingStateReset is not called.
zPrinterDisplay::~zPrinterDisplay() {
    if (inDoc_) abortDoc();
}

const std::vector<zPaperSize>& printerPapers() {
    // Portrait sizes rounded to whole points: A4 is 210 mm, 210 / 25.4 * 72 = 595.3, so 595.
    // Choices and targets refer to a sheet by its position, so a new size belongs at the end.
    static const std::vector<zPaperSize> papers{
        {"A4", 595, 842}, {"A3", 842, 1191}, {"A5", 420, 595}, {"Letter", 612, 792}, {"Legal", 612, 1008},
    };
    return papers;
}

std::unique_ptr<zPrinterDisplay> zPrinterDisplay::createDefault() {
    return std::make_unique<zPrinterDisplay>(defaultTarget());
}

std::unique_ptr<zPrintTarget> zPrinterDisplay::defaultTarget() {
    // With given printers on, an empty function means no printer; the print system is not asked
    // instead.
    if (given().on) return given().makeDefault ? given().makeDefault() : nullptr;
    return makeSystemPrintTarget();
}

void zPrinterDisplay::useGivenPrinters(bool on) { given().on = on; }

void zPrinterDisplay::usePrinter(std::function<std::unique_ptr<zPrintTarget>()> make) {
    given().makeDefault = std::move(make);
}

void zPrinterDisplay::usePrinters(std::vector<std::string> names, printerMaker make) {
    given().names = std::move(names);
    given().make = std::move(make);
}

std::vector<std::string> zPrinterDisplay::printerNames() {
    if (given().on) return given().names;
    std::vector<std::string> names = systemPrinterNames();
    names.push_back("PDF");
    return names;
}

zPrinterChoice zPrinterDisplay::choice() const {
    zPrinterChoice c;
    if (target_) {
        c.printer = deviceName();
        c.paper = target_->paper();
        c.landscape = target_->landscape();
    }
    c.pdfFolder = pdfFolder();
    return c;
}

// Whatever can be refused comes first, on the new target if there is one, and only then is
// anything replaced. A refusal therefore leaves printer, sheet and folder as they were.
bool zPrinterDisplay::apply(const zPrinterChoice& c) {
    if (!target_ || inDoc_) return false;
    std::unique_ptr<zPrintTarget> other;
    if (c.printer != deviceName()) {
        if (given().on) {
            if (given().make) other = given().make(c.printer);
        } else {
            other = c.printer == "PDF" ? makePdfPrintTarget() : makeNamedPrintTarget(c.printer);
        }
        if (!other) return false;
    }
    zPrintTarget& t = other ? *other : *target_;
    // Compared with the sheet of the printer that will be used: a new printer that already starts
    // with the wanted sheet is not asked to set it. Paper -1 skips the orientation too.
    const bool sheetChanged = c.paper >= 0 && (c.paper != t.paper() || c.landscape != t.landscape());
    if (sheetChanged && !t.setPage(c.paper, c.landscape)) return false;
    const bool changed = other || sheetChanged;
    if (other) target_ = std::move(other);
    // A change of folder alone is stored without the event below, since it does not alter the
    // page.
    setPdfFolder(c.pdfFolder);
    if (changed) {
        // deviceName() and the metrics come from the display's own copy of the caps, so it is
        // renewed before the event makes others read it.
        setCaps(capsOf(target_.get()));
        // The documents lay out again for the new page.
        if (zApp* app = zApp::instance()) app->sysEvent(wmDevModeChange);
    }
    return true;
}

bool zPrinterDisplay::setup(zWindow* owner) {
    if (!target_ || inDoc_) return false;
    return runPrinterSetup(owner, *this);
}

void zPrinterDisplay::setPdfFolder(const std::string& folder) { folderSetting() = folder; }
const std::string& zPrinterDisplay::pdfFolder() { return folderSetting(); }

void zPrinterDisplay::resetDrawingState() {
    resetState();
    drawingStateReset();
}

bool zPrinterDisplay::startDoc(const std::string& docName) {
    if (!target_ || inDoc_) return false;
    resetDrawingState();
    inDoc_ = target_->startDoc(docName);
    return inDoc_;
}

bool zPrinterDisplay::startPage() {
    if (!inDoc_ || inPage_) return false;
    zDisplayDevice* page = target_->startPage();
    // A null page leaves the job open but no page begun; the caller ends it with abortDoc.
    if (!page) return false;
    setDevice(page);
    resetDrawingState();
    inPage_ = true;
    return true;
}

bool zPrinterDisplay::endPage() {
    if (!inPage_) return false;
    // The page is closed and its device let go before the target finishes it, so even a failed
    // endPage leaves no page open here.
    inPage_ = false;
    setDevice(nullptr);
    return target_->endPage();
}

bool zPrinterDisplay::endDoc() {
    if (!inDoc_) return false;
    if (inPage_) endPage();
    // The job counts as over even if the target then fails to finish it; a later abortDoc does
    // nothing.
    inDoc_ = false;
    resetDrawingState();
    return target_->endDoc();
}

void zPrinterDisplay::abortDoc() {
    if (!inDoc_) return;
    // An open page is dropped without the target's endPage, because the whole document is thrown
    // away.
    if (inPage_) {
        inPage_ = false;
        setDevice(nullptr);
    }
    inDoc_ = false;
    resetDrawingState();
    target_->abortDoc();
}

std::string pdfFileFor(const std::string& folder, const std::string& docName) {
    // The job name comes from documents and programs: it must not lead out of the folder.
    // A job of an untitled document ends with its title's empty place ("Document: ").
    size_t end = docName.size();
    while (end > 0 && (docName[end - 1] == ' ' || docName[end - 1] == ':')) --end;
    std::string name;
    // Each bad character becomes one "_": "a/b" gives "a_b". Testing single bytes cannot split a
    // character, since the bytes of a longer UTF-8 sequence are all 128 or more.
    for (char c : cp1252ToUtf8(docName.data(), end)) {
        const bool bad = c == '/' || c == '\\' || c == ':' || uint8_t(c) < 32 || c == '*' || c == '?' || c == '"' ||
                         c == '<' || c == '>' || c == '|';
        name += bad ? '_' : c;
    }
    while (!name.empty() && (name.front() == '.' || name.front() == ' ')) name.erase(0, 1);
    // Reached by names such as "..." or ": ", of which the trimming leaves nothing.
    if (name.empty()) name = "Cavorin";
    std::string base = folder;
    if (!base.empty() && base.back() != '/') base += '/';
    std::string path = base + name + ".pdf";
    // Numbering starts at 2 because the plain name counts as the first: with "Report.pdf" and
    // "Report (2).pdf" present, the result is "Report (3).pdf".
    for (int n = 2; exists(path) && n < 10000; ++n) path = base + name + " (" + std::to_string(n) + ").pdf";
    return path;
}
