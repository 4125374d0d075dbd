// Printing a text editor through a print job on the printer display.
#include "editor/cTextPrintJob.h"

#include <algorithm>

#include "platform/font/zFont.h"
#include "platform/gdi/zGdiCodes.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/print/zPrinterDisplay.h"

cTextPrintJob::~cTextPrintJob() = default;

bool cTextPrintJob::print(zPrinterDisplay& printer, const std::string& docName, zPrintStatus* status) {
    zFont* before = printer.font();
    zPrJobDlg job(*this, printer, docName, status);
    const bool done = job.start();
    // The font is the job's alone: the display must not keep it selected.
    if (before) printer.selectFont(before);
    printer_ = nullptr;
    font_.reset();
    return done;
}

bool cTextPrintJob::onPrintBegin(zPrinterDisplay& printer) {
    printer_ = &printer;
    // The screen font's pixels would print at the screen's size only on a screen-resolution
    // printer: the printed font is the same font scaled from the screen's to the printer's
    // resolution.
    const zFont* screen = editor_.textFont();
    if (!screen) return false;
    zWindowDisplay window(editor_);
    const int32_t screenDpi = std::max(window.getDeviceCaps(zGdi::logPixelsY), 1);
    const int32_t printerDpi = std::max(printer.getDeviceCaps(zGdi::logPixelsY), 1);
    const int32_t height = int32_t((int64_t(screen->height()) * printerDpi) / screenDpi);
    const int32_t width = int32_t((int64_t(screen->width()) * printerDpi) / screenDpi);
    font_ = std::make_unique<zFont>(height, width, 0, 0, screen->weight(), screen->italic(), screen->underline(),
                                    screen->strikeOut(), screen->charSet(), screen->outPrecision(),
                                    screen->clipPrecision(), screen->quality(), screen->pitchAndFamily(),
                                    screen->faceName().c_str());
    if (!font_->isValid()) font_.reset();
    editor_.printBegin(*this);
    return true;
}

void cTextPrintJob::onPrintPage(zPrinterDisplay& printer, const zRect& band) {
    printer_ = &printer;
    band_ = band;
    editor_.printPage(*this);
}

bool cTextPrintJob::onNextPage() { return editor_.nextPage() != 0; }

zRect cTextPrintJob::printableArea() {
    const zDisplayCaps& caps = printer_->caps();
    // A printer that can print to the paper's edge (the PDF printer) still gets the margin that
    // a printer's own unprintable border gives: a quarter of an inch from the edge of the sheet.
    const int32_t left = std::max(caps.dpiX / 4 - caps.offsetX, 0), top = std::max(caps.dpiY / 4 - caps.offsetY, 0);
    const int32_t right = caps.physicalWidth > 0 ? caps.physicalWidth - caps.offsetX - caps.width : 0;
    const int32_t bottom = caps.physicalHeight > 0 ? caps.physicalHeight - caps.offsetY - caps.height : 0;
    return zRect{left, top, caps.width - std::max(caps.dpiX / 4 - right, 0), caps.height - std::max(caps.dpiY / 4 - bottom, 0)};
}
