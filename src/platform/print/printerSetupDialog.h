// Printer Setup: the printer, its sheet (size and orientation) and the folder of the PDF
// printer's files, chosen in a form dialog (template 4108) and applied to the printer display.
#pragma once
#include <cstdint>

#include "platform/dlg/zDialogTemplate.h"

class zWindow;
class zPrinterDisplay;

enum : int32_t {
    printerSetupDialogId = 4108,
    printerSetupPrinter = 101,    // drop-down list of the printers
    printerSetupPaper = 102,      // drop-down list of the sheet sizes
    printerSetupPortrait = 103,
    printerSetupLandscape = 104,
    printerSetupFolder = 105,     // the PDF folder (enabled for the PDF printer)
    printerSetupBrowse = 106,
};

const zDialogTemplate& printerSetupTemplate();

// Runs the dialog modally and applies the choice on OK; false after Cancel or when the choice
// could not be applied (the user is told; the printer stays as it was).
bool runPrinterSetup(zWindow* owner, zPrinterDisplay& printer);
