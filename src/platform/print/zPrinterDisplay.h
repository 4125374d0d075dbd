// The printer display (kind 3): the metrics of a printer (resolution, printable area, the
// physical page and the printing offset that escapes 12 and 13 answer) and, during a job,
// the page being printed. Without a printer it has no device context (hasDC false) and
// answers no resolution.
//
// Which printer: in tests the one a test installed (a fake, or none); on screen the print
// system's default printer, else the PDF printer that writes "<folder>/<job name>.pdf".
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/zDisplay.h"

class zWindow;

// A printer the display prints on.
class zPrintTarget {
public:
    virtual ~zPrintTarget() = default;
    // Name, resolution, printable area (width, height), physical page and offset, in pixels.
    virtual zDisplayCaps caps() const = 0;
    virtual bool startDoc(const std::string& docName) = 0;
    // The device of a new page; null when the page cannot be made.
    virtual zDisplayDevice* startPage() = 0;
    virtual bool endPage() = 0;
    virtual bool endDoc() = 0;
    // Stops the document; nothing of it is kept (a PDF file is removed).
    virtual void abortDoc() = 0;
    // Why the last startDoc, startPage, endPage or endDoc failed, in the system's words (a
    // full disk: "No space left on device"); empty when the printer does not say.
    virtual std::string failure() const { return {}; }

    // The sheet: an index into printerPapers() (-1: a size not listed) and its orientation.
    virtual int32_t paper() const { return -1; }
    virtual bool landscape() const { return false; }
    // Printer Setup's change of the sheet; false when the printer cannot take it (nothing changes).
    virtual bool setPage(int32_t paper, bool landscape) {
        (void)paper;
        (void)landscape;
        return false;
    }
};

// A sheet size Printer Setup offers, in points (1/72 inch).
struct zPaperSize {
    const char* name;
    int32_t widthPt;
    int32_t heightPt;
};
const std::vector<zPaperSize>& printerPapers();

// What Printer Setup chooses.
struct zPrinterChoice {
    std::string printer;     // a name from zPrinterDisplay::printerNames()
    int32_t paper = -1;      // index into printerPapers(); -1 keeps the sheet
    bool landscape = false;
    std::string pdfFolder;   // the PDF printer's folder; empty: the documents folder
};

class zPrinterDisplay : public zDisplay {
public:
    // target null: no printer.
    explicit zPrinterDisplay(std::unique_ptr<zPrintTarget> target);
    ~zPrinterDisplay() override;

    // The printer of this application (see above); never null, but perhaps without a printer.
    static std::unique_ptr<zPrinterDisplay> createDefault();
    // The printer createDefault prints on, for displays derived from this one; null: none.
    static std::unique_ptr<zPrintTarget> defaultTarget();
    // Printers given by the application instead of the print system's (a test application
    // gives its own): while on, the printers below are the only ones; off, the print system's.
    static void useGivenPrinters(bool on);
    // The given printer createDefault makes; an empty function (the default) means no printer.
    static void usePrinter(std::function<std::unique_ptr<zPrintTarget>()> make);
    // The given printers Printer Setup offers and how each is made (the default printer stays
    // the one usePrinter gives).
    using printerMaker = std::function<std::unique_ptr<zPrintTarget>(const std::string& name)>;
    static void usePrinters(std::vector<std::string> names, printerMaker make);
    // The printers one can choose: the print system's, then "PDF"; or the given ones.
    static std::vector<std::string> printerNames();
    // The folder of the PDF printer's files; empty: the user's documents folder.
    static void setPdfFolder(const std::string& folder);
    static const std::string& pdfFolder();

    bool hasDC() const { return target_ != nullptr; }

    const std::string& deviceName() const { return caps().deviceName; }
    zPrintTarget* target() const { return target_.get(); }

    // Printer Setup: the dialog over the owner (null: the main frame). On OK the chosen printer,
    // sheet and PDF folder take effect; when the printer or its sheet changed, the main frame
    // gets system event 27. False after Cancel, without a printer or during a job.
    bool setup(zWindow* owner);
    // The current choice, and its change as the dialog makes it (false, with nothing changed,
    // when the printer cannot be made or refuses the sheet).
    zPrinterChoice choice() const;
    bool apply(const zPrinterChoice& choice);

    // The job: a document of pages, each drawn between startPage and endPage on this display.
    // The job and each of its pages start from a new display's drawing state, and the job
    // leaves one behind: nothing a job or an earlier page selected or set (a colour, a font, a
    // pen) reaches the next.
    bool startDoc(const std::string& docName);
    bool startPage();
    bool endPage();
    bool endDoc();
    void abortDoc();
    bool inDoc() const { return inDoc_; }
    // The printer's reason for its last failure (see zPrintTarget::failure).
    std::string failure() const { return target_ ? target_->failure() : std::string(); }

protected:
    // The display went back to a new one's drawing state (see startDoc and startPage): what a
    // derived display keeps of the state, such as a font cache, follows it.
    virtual void drawingStateReset() {}

private:
    void resetDrawingState();

    std::unique_ptr<zPrintTarget> target_;
    bool inDoc_ = false;
    bool inPage_ = false;
};

// The print system's default printer, else the PDF printer (defined in the qt folder).
std::unique_ptr<zPrintTarget> makeSystemPrintTarget();
// The print system's printers by name, without the PDF printer; and one of them (null when it
// is gone).
std::vector<std::string> systemPrinterNames();
std::unique_ptr<zPrintTarget> makeNamedPrintTarget(const std::string& name);
// The PDF printer alone: A4 at 600 dpi without a border.
std::unique_ptr<zPrintTarget> makePdfPrintTarget();
// The PDF file a job of this name (Windows-1252) writes: the name as UTF-8 made safe as a file
// name (no folders in it), in the folder, with " (2)", " (3)", ... before the suffix while the name is taken.
std::string pdfFileFor(const std::string& folder, const std::string& docName);
