// Listing the installed fonts again after they changed: the shared font list, the document
// bar's font box and the printer's cached font position follow.
#pragma once
#include <string>
#include <vector>

class cDocBar;
class cPrinterDisplay;

// printer and bar may be null; printerFaces are the printer's own faces.
void rebuildFontList(cPrinterDisplay* printer, cDocBar* bar, const std::vector<std::string>& printerFaces = {});
