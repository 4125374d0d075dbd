// The Paragraph Format dialog: alignment, indents, tab stops, spacing and the keep flags of one
// paragraph record, in centimetres or inches; what the user leaves alone (or leaves mixed) is
// reported back as unchanged through the mask.
#pragma once
#include <cstdint>

#include "docmodel/cParaAttr.h"
#include "platform/cString.h"
#include "shell/cFormDialog.h"

class zComboBoxFull;
class zEditLine;
class zRadioGroup;

// Mask bits: set on entry, the value is mixed; set on return, it is unchanged.
enum : uint16_t {
    paraMaskAlign = 2, paraMaskFirst = 4, paraMaskLeft = 8, paraMaskRight = 0x10, paraMaskTabs = 0x20,
    paraMaskBefore = 0x40, paraMaskAfter = 0x80, paraMaskLineSpacing = 0x100, paraMaskKeepTogether = 0x200,
    paraMaskKeepWithNext = 0x400
};

class cFormatParaDlg : public cFormDialog {
public:
    // Lengths in millimetres; the tabs may range from 0 to tabLimit - tabBase. Runs modally.
    cFormatParaDlg(zWindow* owner, const cParaAttr& record, uint16_t mask, double tabBase, double tabLimit,
                   bool inches);

    bool ok() const { return completed() == 1; }
    // After OK: the record in millimetres, and the mask.
    const cParaAttr& paragraph() const { return rec_; }
    uint16_t mask() const { return mask_; }
    // While running: the working stops in display units.
    const cTabArray& workingTabs() const { return rec_.tabs; }

    int32_t onCommand(const zCommandEvt& e) override;

private:
    void fillTabList(int32_t selected);
    void showTabKind();
    void setTab();
    bool indentsValid();

    cParaAttr rec_;
    cTabArray givenTabs_;
    uint16_t mask_;
    double toDisplay_, toMm_;
    double tabLow_ = 0, tabHigh_ = 0;
    double indentLow_, indentHigh_;
    int32_t align_ = 101;
    int32_t tabKind_ = 109;
    bool tabsChanged_ = false;
    cString indentText_[3];
    float shownIndent_[3] = {};
    cString spacingText_[3];
    int32_t keep_[2] = {};
    bool keepMixed_[2] = {};
    zEditLine* indents_[3] = {};
    zComboBoxFull* tabs_ = nullptr;
    zRadioGroup* tabKinds_ = nullptr;
};

// The Paragraph command's dialog: false when cancelled (or not run); on OK the record and mask
// are replaced by the dialog's.
bool runFormatParaDialog(zWindow* owner, cParaAttr& record, uint16_t& mask, double tabBase, double tabLimit,
                         bool inches);
