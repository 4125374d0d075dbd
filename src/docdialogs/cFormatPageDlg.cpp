// The Page Format dialog.
#include "docdialogs/cFormatPageDlg.h"

#include "docdialogs/formatDialogParts.h"
#include "docdialogs/formatDialogTemplates.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zEditLine.h"
#include "platform/messageBox.h"
#include "util/messages.h"

namespace {
enum { width, height, top, bottom, left, right, header, footer };
// The enum above, this table, lengthName and lengthOf all share one order. A length added or moved
// in one of them must move in all, or a value lands in another field.
const int32_t lengthId[cFormatPageDlg::lengthCount] = {pageDlgWidth, pageDlgHeight, pageDlgTop,
                                                        pageDlgBottom, pageDlgLeft, pageDlgRight,
                                                        pageDlgSpaceAbove, pageDlgSpaceBelow};
const char* const lengthName[cFormatPageDlg::lengthCount] = {"'Width'", "'Height'", "'Top'", "'Bottom'",
                                                              "'Left'", "'Right'", "'Header-Distance'",
                                                              "'Footer-Distance'"};
// Same order as flagOf. The printer-page flag must stay first, because the constructor takes
// boxes[0] and flag_[0] for it.
const int32_t flagId[7] = {pageDlgPrinterPage, pageDlgHeaderOddEven, pageDlgHeaderFirst, pageDlgFooterOddEven,
                           pageDlgFooterFirst, pageDlgAvoidWidows, pageDlgAvoidOrphans};
// Shown values round up unless they lie within 0.0001 of the lower hundredth.
constexpr double roundUp = 0.0049;
// Absorbs floating-point noise in bounds found by subtraction, so that a value typed exactly at
// its limit passes.
constexpr double slack = 1e-6;

// Called inside the base class initializer, so the templates are registered before cFormDialog is
// given the id.
int32_t registeredTemplate() {
    registerFormatDialogs();
    return formatPageDialogId;
}

// The pointer leads into p itself, so the constructor both reads and writes the page through it.
double* lengthOf(cPageFormat& p, int i) {
    double* all[cFormatPageDlg::lengthCount] = {&p.paperWidth, &p.paperHeight,    &p.top,           &p.bottom,
                                                &p.left,       &p.right,          &p.headerDistance, &p.footerDistance};
    return all[i];
}

bool* flagOf(cPageFormat& p, int i) {
    bool* all[7] = {&p.usePrinterPage, &p.headerOddEven, &p.headerFirst, &p.footerOddEven,
                    &p.footerFirst,    &p.avoidWidows,   &p.avoidOrphans};
    return all[i];
}
}  // namespace

// The bounds are in display units: 1 to 40 inches, or 2.5 to 100 centimetres. The whole dialog
// runs in here, so page_ holds the outcome once the constructor returns.
cFormatPageDlg::cFormatPageDlg(zWindow* owner, const cPageFormat& page, bool inches, bool printerAvailable)
    : cFormDialog(owner, registeredTemplate()), page_(page), toDisplay_(mmToDisplayFactor(inches)),
      toMm_(displayToMmFactor(inches)), lowest_(inches ? 1.0 : 2.5), highest_(inches ? 40 : 100) {
    for (int i = 0; i < lengthCount; ++i) edits_[i] = new zEditLine(this, lengthId[i], &text_[i], "##.##");
    zCheckBox* boxes[7];
    for (int i = 0; i < 7; ++i) boxes[i] = new zCheckBox(this, flagId[i], &flag_[i]);
    printerPage_ = boxes[0];
    if (!allControlsExist()) return;

    // The printer's page as the edits would show it, then every length as shown.
    printerText_[0] = printTwoDecimals(page_.printerWidth * toDisplay_ + roundUp);
    printerText_[1] = printTwoDecimals(page_.printerHeight * toDisplay_ + roundUp);
    for (int i = 0; i < lengthCount; ++i) {
        // With 297 mm in inches, 11.6929 + 0.0049 prints as "11.70"; 12.5 mm in centimetres,
        // 1.2549, stays "1.25".
        text_[i] = cString(printTwoDecimals(*lengthOf(page_, i) * toDisplay_ + roundUp));
        // Read back from the printed text, so that an unedited field later compares exactly equal.
        shown_[i] = readLeadingReal(text_[i].str());
    }
    for (int i = 0; i < 7; ++i) flag_[i] = *flagOf(page_, i) ? 1 : 0;

    if (printerAvailable) {
        // Typing a paper size means it is no longer the printer's, so the box is unchecked, but
        // only for changes made while live_ is set.
        for (int i : {width, height})
            edits_[i]->setHandler([this](zControl&, int32_t code) {
                if (code == enChange && live_) printerPage_->setCheck(0);
            });
        printerPage_->setHandler([this](zControl&, int32_t code) {
            if (code != bnClicked) return;
            const int32_t state = printerPage_->check();
            // Writing the edits can raise enChange, whose handler would uncheck the box just
            // clicked; clearing live_ mutes it until both texts are in.
            live_ = false;
            edits_[width]->setText(printerText_[0]);
            edits_[height]->setText(printerText_[1]);
            live_ = true;
            printerPage_->setCheck(state);
            if (zControl* okButton = control(1)) okButton->setFocus();
        });
    } else {
        flag_[0] = 0;
        printerPage_->disable();
    }

    transferToControls();
    // Set only after the first transfer, so that filling the edits cannot uncheck the printer box.
    live_ = true;
    centerOnScreen();
    if (runModal() != 1) return;

    for (int i = 0; i < lengthCount; ++i) {
        const double v = readLeadingReal(text_[i].str());
        // Only edited lengths are converted. An untouched "11.70" leaves 297 mm as it was, where
        // converting it would give 297.18.
        if (v != shown_[i]) *lengthOf(page_, i) = v * toMm_;
    }
    for (int i = 0; i < 7; ++i) *flagOf(page_, i) = flag_[i] != 0;
    if (!printerAvailable) page_.usePrinterPage = false;
}

int32_t cFormatPageDlg::onCommand(const zCommandEvt& e) {
    // Returning here keeps the OK click from the base class when a length is refused.
    if (e.id == idOk && e.notification == bnClicked && !lengthsValid()) return 1;
    return cFormDialog::onCommand(e);
}

// Reads the edit itself rather than text_, because the check runs while the dialog is still open.
// A blank field reads as 0, which fails for width and height but passes for a margin.
double cFormatPageDlg::shownValue(int i) const { return readLeadingReal(edits_[i]->text()); }

bool cFormatPageDlg::lengthsValid() {
    double v[lengthCount];
    for (int i = 0; i < lengthCount; ++i) v[i] = shownValue(i);
    // The upper bound of each length, in the order the fields are checked.
    const double low[lengthCount] = {lowest_, lowest_, 0, 0, 0, 0, 0, 0};
    // Each pair of margins must leave at least lowest_ between them. On a 29.7 cm page the top may
    // reach 27.2, and with a top of 2.5 the bottom may reach 24.7. Header and footer distances may
    // not exceed their margins.
    const double high[lengthCount] = {highest_,
                                      highest_,
                                      v[height] - lowest_,
                                      v[height] - v[top] - lowest_,
                                      v[width] - lowest_,
                                      v[width] - v[left] - lowest_,
                                      v[top],
                                      v[bottom]};
    // Width and height come first because the margin bounds derive from them, and the margins
    // precede the distances they limit. The first failure gets the message and the focus.
    const int order[lengthCount] = {width, height, top, bottom, left, right, header, footer};
    for (int i : order)
        if (v[i] < low[i] - slack || v[i] > high[i] + slack) {
            cMessage m;
            warnOutOfRangeReal(m, lengthName[i], "Format", low[i], high[i], this);
            edits_[i]->setFocus();
            return false;
        }
    return true;
}

bool runFormatPageDialog(zWindow* owner, cPageFormat& page, bool inches, bool printerAvailable) {
    cFormatPageDlg d(owner, page, inches, printerAvailable);
    if (!d.ok()) return false;
    page = d.page();
    return true;
}
