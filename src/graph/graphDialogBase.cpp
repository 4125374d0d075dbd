// What the graph dialogs share: the All protocol, colour choices as colour-table indices and
// fonts as the Font dialog edits them.
#include "docmodel/cColorTable.h"
#include "docmodel/cFontTable.h"
#include "graph/graphDialogs.h"
#include "shell/colorTable.h"
#include "shell/sharedLists.h"

// Runs the dialog modally and is true only if it closed with code 1. The handlers below leave the
// All request in allRequest_: 1 for the All beside OK, -1 for the one beside Cancel, 0 after a
// plain Cancel. The caller gets it after either ending, but not if the dialog can't be opened. The
// remaining functions translate colours and fonts between the document's tables and the choices
// the dialogs show.
bool cGraphSubDlg::runAndReport(int32_t* callerRequest) {
    if (!isValid() || !allControlsExist()) return false;
    centerOnScreen();
    runModal();
    if (callerRequest) *callerRequest = allRequest_;
    return completed() == 1;
}

void cGraphSubDlg::endDialog(int32_t code) {
    if (code == 1 && !checkOk()) return;
    // Clears a request left by an All OK that checkOk refused; otherwise a later plain Cancel
    // would still report 1.
    if (code != 1 && !cancellingAll_) allRequest_ = 0;
    cFormDialog::endDialog(code);
}

int32_t cGraphSubDlg::onCommand(const zCommandEvt& e) {
    if (e.notification == bnClicked && e.id == allOkId) {
        allRequest_ = 1;
        if (transferFromControls()) endDialog(1);
        return 1;
    }
    if (e.notification == bnClicked && e.id == allCancelId) {
        allRequest_ = -1;
        cancellingAll_ = true;
        endDialog(2);
        cancellingAll_ = false;
        return 1;
    }
    return cFormDialog::onCommand(e);
}

namespace {
void paletteOf(uint32_t palette[16]) {
    for (int i = 0; i < 16; ++i) palette[i] = tableColor(i + 1);
}
}  // namespace

int32_t colorChoiceOf(const cDocInfo& doc, int16_t index) {
    uint32_t palette[16];
    paletteOf(palette);
    return doc.colors.paletteSlotOf(index, palette);
}

zColor indexColor(const cDocInfo& doc, int16_t index) {
    const cColorEntry& e = doc.colors.at(index);
    return zRgb(e.r, e.g, e.b);
}

int16_t indexOfChoice(cDocInfo& doc, int32_t choice, zColor custom, zColor automatic, int16_t autoIndex) {
    // Choice 0 or less stands for automatic and leaves the colour table alone; other choices may
    // add an entry to the document.
    if (choice <= 0) return autoIndex;
    const zColor c = colorOfIndex(cColorPalette{custom, automatic}, choice);
    const uint8_t rgbs[4] = {zRed(c), zGreen(c), zBlue(c), 0};
    return int16_t(doc.colors.findOrAdd(rgbs));
}

cGraphFontWork::cGraphFontWork(const cDocInfo& doc, const cGraphFontSpec& spec) {
    choice.style = spec.style;
    choice.fontPosition = doc.fonts.at(spec.fontIndex).fontNumber;
    choice.pointSize = spec.pointSize;
    choice.colorIndex = int16_t(colorChoiceOf(doc, spec.colorIndex));
    automatic = indexColor(doc, 0);
    // Keeps the present colour, so that store can turn an unchanged custom choice back into the
    // same colour.
    custom = indexColor(doc, spec.colorIndex);
}

void cGraphFontWork::store(cDocInfo& doc, cGraphFontSpec& spec) const {
    spec.style = choice.style;
    spec.pointSize = choice.pointSize;
    // A negative position means no font was chosen, and the spec keeps its old one.
    if (choice.fontPosition >= 0)
        spec.fontIndex = int16_t(doc.fonts.findOrAdd(cString(installedFontList().name(choice.fontPosition)),
                                                     choice.fontPosition));
    spec.colorIndex = indexOfChoice(doc, choice.colorIndex, custom, automatic, 0);
}
