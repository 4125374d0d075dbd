// The Page Format dialog: paper size (or the printer's page), margins, header and footer
// distances and variants, widow and orphan control; lengths shown in centimetres or inches, and
// those the user did not change returned exactly as given.
#pragma once
#include <cstdint>

#include "platform/cString.h"
#include "shell/cFormDialog.h"

class zCheckBox;
class zEditLine;

// The page settings the dialog edits; lengths in millimetres.
struct cPageFormat {
    bool usePrinterPage = false;
    double paperWidth = 210, paperHeight = 297;
    double left = 25, top = 25, right = 25, bottom = 25;
    double printerWidth = 210, printerHeight = 297;
    double headerDistance = 12.5;
    bool headerOddEven = false, headerFirst = false;
    double footerDistance = 12.5;
    bool footerOddEven = false, footerFirst = false;
    bool avoidWidows = false, avoidOrphans = false;
};

class cFormatPageDlg : public cFormDialog {
public:
    static constexpr int lengthCount = 8;

    // Runs modally. Without a printer the printer-page box is unchecked and disabled.
    cFormatPageDlg(zWindow* owner, const cPageFormat& page, bool inches, bool printerAvailable);

    bool ok() const { return completed() == 1; }
    // After OK: the settings chosen.
    const cPageFormat& page() const { return page_; }

    int32_t onCommand(const zCommandEvt& e) override;

private:
    bool lengthsValid();
    double shownValue(int i) const;

    cPageFormat page_;
    double toDisplay_, toMm_;
    double lowest_, highest_;
    cString text_[lengthCount];
    double shown_[lengthCount] = {};
    std::string printerText_[2];
    int32_t flag_[7] = {};
    zEditLine* edits_[lengthCount] = {};
    zCheckBox* printerPage_ = nullptr;
    bool live_ = false;  // edit changes come from the user
};

// The Page command's dialog: false when cancelled (or not run); on OK the settings are replaced.
bool runFormatPageDialog(zWindow* owner, cPageFormat& page, bool inches, bool printerAvailable);
