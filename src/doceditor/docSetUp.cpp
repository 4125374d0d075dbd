// A new document: the options' settings, an A4 page with the default margins, the scales of
// the screen the text is measured on, the installed faces and the default tables.
#include "doceditor/cDocLayout.h"
#include "doceditor/storedOptionColors.h"
#include "platform/dlg/zListItems.h"
#include "platform/gdi/zDisplay.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"

// Settings, page sizes and scales come first, because the geometry and the default tables set up
// further down build on them.
void cDocLayout::setUpDocument(const cDocumentOptions& options, zDisplay& screen) {
    viewRuler_ = options.viewRuler;
    viewMargins_ = options.viewMargins;
    updateFields_ = options.updateFields;
    optionForeground_ = options.foreground;
    optionBackground_ = options.background;
    usePrinterPage_ = options.usePrinterPage;
    info().wholePageView = options.viewWholePage != 0;
    info().specialChars = options.viewSpecialChars != 0;
    info().inchUnits = options.units == 0;
    pass().avoidWidows = options.avoidWidows;
    pass().avoidOrphans = options.avoidOrphans;
    lineContext_.fieldColor = options.fields;
    lineContext_.unresolvedFieldColor = options.alert;

    info().defaultTabInterval = 12.7;
    info().paperWidth = 210;
    info().paperHeight = 297;
    const double margins[4] = {31.75, 25.4, 31.75, 25.4};
    // The margins in effect start out equal to the chosen ones: 31.75 mm (1.25 inches) left and
    // right, 25.4 mm (1 inch) at top and bottom.
    for (int i = 0; i < 4; ++i) info().margins[i] = info().marginsInEffect[i] = margins[i];
    info().pageGap = 4.0001;

    // The vertical scale uses the screen's dpiY and the horizontal one dpiX, as the two may
    // differ.
    info().vScale = screen.caps().dpiY * inverseInch;
    info().hScale = screen.caps().dpiX * inverseInch;
    info().layoutScale = info().vScale;
    info().layoutHScale = info().hScale;
    info().screenDisplay = info().currentDisplay = &screen;
    cInstalledFontList& installed = installedFontList();
    // Static because installedFonts_ keeps pointing to it after the return. All documents share
    // the one list, and each set-up refills it.
    static zListItems faces;
    faces.clear();
    for (int32_t i = 0; i < installed.count(); ++i) faces.add(cString(installed.name(i).c_str()));
    installedFonts_ = &faces;
    info().attachInstalledFonts(installed);
    screenLine_ = std::make_unique<cLineDisplay>(screen, info(), faces, false);
    lineContext_.drawing = lineContext_.device = screenLine_.get();
    info().objects = &objectList_;
    // Needs the paper size, margins and scales set above.
    computePageGeometry();
    objectList_.setOwner(&info());

    installDefaultFonts(installed);
    installDefaultColors(storedOptionColors(options.foreground, options.background));
    installDefaultStyles(cStyleFolders(), installed);
    // Records 0 and 1 are the default header and footer; the first-page and even-page variants are
    // not enabled here.
    sections()[0].enabled = sections()[1].enabled = 1;
}

void cDocLayout::takePrinterAndViewScales() {
    readPrinterPageSize();
    computeViewScale();
}
