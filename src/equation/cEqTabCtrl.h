// The palette tab control of the equation dialog: the seven pages as tabs, the palette picture
// of the page shown, and the press-move-release on it that inserts the chosen cell.
#pragma once
#include <cstdint>

#include "equation/eqPalettes.h"
#include "platform/bars/zTabCtrl.h"
#include "platform/font/zFont.h"

class cEqDlg;

class cEqTabCtrl : public zTabCtrl {
public:
    cEqTabCtrl(zWindow* parent, cEqDlg* dialog);

    const cEqPaletteTracker& tracker() const { return tracker_; }
    // The client point of a palette cell's centre on the page shown.
    zPoint cellCentre(int32_t row, int32_t column) const;

    int32_t onPageChanged(int32_t data) override;
    int32_t onButtonDown(const zMouseEvt& e) override;
    int32_t onMouseMove(const zMouseEvt& e) override;
    int32_t onButtonUp(const zMouseEvt& e) override;
    int32_t onPaint(zDisplay& display, const zRect& clipBox) override;

private:
    static void invertCell(void* self, const cEqPaletteTracker::cellRect& r);

    cEqDlg* dialog_;
    zFont font_{"Helv", -11};  // 8 points: the tabs and the pages' captions
    cEqPaletteTracker tracker_;
    int32_t page_ = 0;
};
