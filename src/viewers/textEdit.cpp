// Editing a number viewer through the Variable dialog, with its undo and redo states.
#include "interp/cExModule.h"
#include "objects/rendererText.h"
#include "util/cTape.h"
#include "util/messages.h"
#include "viewers/cText.h"
#include "viewers/cTextEditDlg.h"

// Compares the dialog's values with the viewer's and returns 0, with no state written, on Cancel,
// when nothing differs or when the question is refused. Otherwise it writes the old state, applies
// the name, format and freeze setting, and returns 1. Both states have the form that
// loadFromBuffer takes.
int32_t cText::edit(zWindow* window, cTape& oldState, cTape& newState, cExModule* module, int32_t standAlone) {
    cTextEditDlg dialog(window, *this, standAlone);
    if (!dialog.endedWithOk()) return 0;
    const int8_t newMode = int8_t(dialog.formatMode), newWidth = int8_t(dialog.width),
                 newPrecision = int8_t(dialog.precision);
    const bool nameChanged = dialog.name.str() != name.str();
    const bool widthChanged = newWidth != width;
    if (!nameChanged && newMode == formatMode && !widthChanged && newPrecision == precision &&
        (dialog.freezeData != 0) == isFrozen())
        return 0;
    // The question concerns a frozen viewer that stays frozen under another name. Changing just
    // the width or precision keeps the held value and asks nothing.
    const bool refreeze = isFrozen() && dialog.freezeData != 0 && nameChanged;
    if (refreeze && askOkCancel("Data was modified while in Freeze Data mode!\nWill refresh and freeze again.",
                                "Number") != idOk)
        return 0;
    writeState(oldState, isFrozen() ? textFrozen : 0);
    name = dialog.name;
    formatMode = newMode;
    width = newWidth;
    precision = newPrecision;
    // The gauge and the width follow the new width only once the edit is certain to apply.
    if (widthChanged) {
        rebuildGauge();
        screenWidth = 0;
        // Without an owner there is no font to measure with, so the width stays zero.
        if (owner_) {
            const std::unique_ptr<zFont> font(owner_->createFont(fontSpec(), 0, false));
            screenWidth = rendererText(*owner_, nullptr).extent(font.get(), widthGauge.data(),
                                                                int32_t(widthGauge.length())).width;
        }
        setWidth(screenWidth > 0 && owner_ && owner_->hScale > 0 ? screenWidth / owner_->hScale : 0);
    }
    writeState(newState, uint8_t(dialog.freezeData));
    // The kept value is let go before binding, so that the freeze below takes the value of the
    // newly named variable.
    if (refreeze) setFrozen(0);
    bindVariables(module);
    setFrozen(dialog.freezeData != 0);
    setFlag(objectNeedsRefresh, 1);
    return 1;
}
