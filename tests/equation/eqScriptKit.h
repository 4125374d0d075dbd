// The equation dialog worked as a user works it, for the tests that script it: a click in the
// centre of a palette cell, keys typed into the writer one edit step each, and the hook that
// runs a test's body inside the real dialog's modal loop.
#pragma once
#include <cstdint>
#include <functional>

#include "equation/cEqDlg.h"
#include "equation/cEqTabCtrl.h"
#include "equation/cEqWriter.h"
#include "equation/eqPalettes.h"
#include "platform/core/zEvents.h"
#include "platform/dlg/zControl.h"
#include "platform/dlg/zDialogRunner.h"
#include "platform/test/zTestDriver.h"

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

// Inside the real dialog, as a user works it: palette cells clicked on the tab control and keys
// typed into the pane build y=(a+b)/2 + sqrt(x) + the integral of f from 0 to 1, then OK.
// Answers whether OK closed the dialog.
inline bool writeFractionRadicalIntegral(zTestDriver& driver, cEqDlg& d) {
    auto* tabs = static_cast<cEqTabCtrl*>(d.tabControl());
    auto click = [&](int32_t page, int32_t row, int32_t column) {
        d.selectPage(page);
        const zPoint p = tabs->cellCentre(row, column);
        driver.mouse(*tabs, zTestDriver::down, p.x, p.y);
        driver.mouse(*tabs, zTestDriver::up, p.x, p.y);
    };
    auto keys = [&](const char* k) { driver.type(*d.pane(), k); };
    auto key = [&](int32_t vk) { driver.key(*d.pane(), vk); };
    keys("y=");
    click(eqPageTemplates, 1, 0);  // fraction
    keys("a+b");
    key(vk::down);
    keys("2");
    key(vk::right);
    click(eqPageTemplates, 1, 5);  // square root
    keys("x");
    key(vk::right);
    keys("+");
    click(eqPageTemplates, 3, 2);  // integral with both limits
    keys("f");
    key(vk::up);
    keys("1");
    key(vk::down), key(vk::down);
    keys("0");
    return d.control(11)->userClick();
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
