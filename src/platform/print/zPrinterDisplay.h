// The printer display (kind 3): the metrics of a printer (resolution, printable area, the
// physical page and the printing offset that escapes 12 and 13 answer) and, during a job,
// the page being printed. Without a printer it has no device context (hasDC false) and
// answers no resolution.
//
// Which printer: in tests the one a test installed (a fake, or none); on screen the print
// system's default printer, else the PDF printer that writes "<folder>/<job name>.pdf".
#pragma once
#include <functional>
#include <memory>
#include <string>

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
    // Tests: the printer createDefault makes while the application runs in test mode; an empty
    // function (the default) means no printer.
    static void useTestPrinter(std::function<std::unique_ptr<zPrintTarget>()> make);
    // The folder of the PDF printer's files; empty: the user's documents folder.
    static void setPdfFolder(const std::string& folder);
    static const std::string& pdfFolder();

    bool hasDC() const { return target_ != nullptr; }

    // The printer setup dialog over the owner: the user may choose another printer or page,
    // which this display then prints on. False when cancelled or when no setup can be shown.
    bool setup(zWindow* owner);
    // What runs the setup: the screen's dialog, or a test's answer (null: no setup dialog).
    using setupService = std::function<bool(zPrinterDisplay& printer, zWindow* owner)>;
    static void useSetupService(setupService service);
    // Setup services put the chosen printer in place with this, or tell of a change of the
    // printer they print on.
    void replaceTarget(std::unique_ptr<zPrintTarget> target);
    void refreshCaps() {
        if (target_ && !inDoc_) setCaps(target_->caps());
    }
    const std::string& deviceName() const { return caps().deviceName; }
    zPrintTarget* target() const { return target_.get(); }

    // The job: a document of pages, each drawn between startPage and endPage on this display.
    bool startDoc(const std::string& docName);
    bool startPage();
    bool endPage();
    bool endDoc();
    void abortDoc();
    bool inDoc() const { return inDoc_; }

private:
    std::unique_ptr<zPrintTarget> target_;
    bool inDoc_ = false;
    bool inPage_ = false;
};

// The print system's default printer, else the PDF printer (defined in the qt folder).
std::unique_ptr<zPrintTarget> makeSystemPrintTarget();
// The PDF printer alone: A4 at 600 dpi without a border.
std::unique_ptr<zPrintTarget> makePdfPrintTarget();
// The PDF file a job of this name (Windows-1252) writes: the name as UTF-8 made safe as a file
// name (no folders in it), in the folder, with " (2)", " (3)", ... before the suffix while the name is taken.
std::string pdfFileFor(const std::string& folder, const std::string& docName);
