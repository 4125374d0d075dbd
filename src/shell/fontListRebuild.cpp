// Rebuilding the shared font list and what depends on its positions.
#include "shell/fontListRebuild.h"

#include "shell/cDocBar.h"
#include "shell/cPrintManager.h"
#include "shell/sharedLists.h"

// Carries the printer's cached font across the rebuild by name: the name is read from the old
// list, and its position is looked up in the new one.
void rebuildFontList(cPrinterDisplay* printer, cDocBar* bar, const std::vector<std::string>& printerFaces) {
    cInstalledFontList& list = installedFontList();
    std::string remembered;
    if (printer && printer->hasDC() && printer->cachedFontId() >= 0) remembered = list.name(printer->cachedFontId());
    list.buildFromCatalogue(printerFaces);
    if (bar) bar->refillFontList();
    // A remembered name implies that printer is not null.
    if (!remembered.empty()) printer->setCachedFontId(list.findPrefix(remembered));
}
