// The Date dialog of the Insert Date command: the seven date texts of today in a list, inserted
// as text or as a date field that always shows the current day.
#pragma once
#include <cstdint>

#include "shell/cFormDialog.h"

class cDate;
class zListBox;

constexpr int32_t dateDialogId = 4120;
// Its controls.
enum : int32_t { dateDlgList = 100, dateDlgAsText = 101, dateDlgAsField = 102 };

class cDateDlg : public cFormDialog {
public:
    // Runs modally over the date object's texts as last built; owner null: the main frame.
    cDateDlg(zWindow* owner, const cDate& date);
    // After OK: minus the format for "As &Text", plus the format for "As &Field".
    int32_t result() const { return result_; }

private:
    int32_t entry_ = 0;
    int32_t mode_ = 101;
    int32_t result_ = 0;
};

// The Date dialog: false when cancelled (answer stays 0); on OK the answer is the dialog's result.
bool runDateDialog(zWindow* owner, const cDate& date, int32_t& answer);
