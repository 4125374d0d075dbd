// The Variable dialog of the number viewer: variable name, format, width, precision and
// Freeze Data, run modally when built; the caller reads the results and whether it ended
// with OK.
#pragma once
#include <cstdint>

#include "platform/cString.h"
#include "shell/cFormDialog.h"

class cText;
class zCheckBox;
class zEditLine;

constexpr int32_t variableDialogId = 4181;
// Its controls.
enum : int32_t {
    variableDlgName = 101, variableDlgFormat = 102, variableDlgWidth = 103, variableDlgPrecision = 104,
    variableDlgFreeze = 106
};

class cTextEditDlg : public cFormDialog {
public:
    // standAlone: a document of no program, whose viewers keep their names and freeze state.
    cTextEditDlg(zWindow* owner, const cText& viewer, int32_t standAlone);
    // OK with an illegal name warns and stays open with the name field focused.
    void endDialog(int32_t code) override;
    bool endedWithOk() const { return completed() == 1; }

    cString name;
    int32_t formatMode = 0;
    uint32_t width = 0;
    uint32_t precision = 0;
    int32_t freezeData = 0;

private:
    zEditLine* nameEdit_ = nullptr;
};
