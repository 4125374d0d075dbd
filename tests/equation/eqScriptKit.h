// The equation dialog worked as a user works it, for the tests that script it: a click in the
// centre of a palette cell, keys typed into the writer one edit step each, and the hook that
// runs a test's body inside the real dialog's modal loop.
#pragma once
#include <cstdint>
#include <functional>

#include "equation/cEqDlg.h"
#include "equation/cEqWriter.h"
#include "equation/eqPalettes.h"
#include "platform/dlg/zDialogRunner.h"

inline void clickCell(cEqPaletteTracker& t, cEqPaletteTarget& target, int page, int row, int column) {
    t.showPage(page, 0);
    const cEqPaletteLayout& l = t.layout();
    const int x = l.left + column * l.cellWidth + 5, y = l.top + row * l.cellHeight + 5;
    t.buttonDown(x, y);
    t.buttonUp(target);
}

inline void type(cEqWriter& w, const char* keys) {
    for (const char* k = keys; *k; ++k) {
        w.beginStep(43);
        if (*k >= 'a' && *k <= 'z') w.insertLetter(uint8_t(*k));
        else if (*k == '+' || *k == '=') w.insertSymbol(uint8_t(*k));
        else w.insertOther(uint8_t(*k));
        w.layout();
    }
    w.endStep();
}

// Runs the test's body inside the equation dialog's modal loop, as the user would act; file
// and colour dialogs are not expected.
struct eqDialogHook : zDialogScriptHook {
    std::function<void(cEqDlg&)> body;
    int32_t runs = 0;
    void runModal(zFormDialog& d) override {
        ++runs;
        body(static_cast<cEqDlg&>(d));
    }
    bool fileDialog(zFileDialogRequest&) override { return false; }
    bool colorDialog(zColorDialogRequest&) override { return false; }
};
