// The Table dialog: a table's columns in a grid of 16 rows, first row and number of rows,
// border, shadow, background, grid lines, font and Freeze Data, edited on a scratch table
// whose columns are the dialog's working columns; and the Column Format dialog.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/zGeometry.h"
#include "shell/cFontDlg.h"
#include "shell/cFormDialog.h"
#include "viewers/cTable.h"

class cColorComboBox;
class cDlgTable;
class cDlgTableEditLine;
class zCheckBox;
class zComboBoxStatic;
class zEditLine;

constexpr int32_t tableDialogId = 4161;
constexpr int32_t columnFormatDialogId = 4162;
// The Table dialog's controls.
enum : int32_t {
    tableDlgTable = 100, tableDlgInsert = 101, tableDlgDelete = 102, tableDlgFormat = 103, tableDlgFont = 104,
    tableDlgFirstRow = 106, tableDlgRows = 107, tableDlgCalculate = 108, tableDlgBorder = 109, tableDlgShadow = 110,
    tableDlgBackground = 111, tableDlgCustom = 112, tableDlgHorizontal = 113, tableDlgVertical = 114,
    tableDlgFreeze = 115
};
// The Column Format dialog's.
enum : int32_t { columnDlgFormat = 101, columnDlgPrecision = 102 };

class cTableEditDlg : public cFormDialog {
public:
    // plainDocument: a document of no program (no Freeze Data, variable names fixed).
    cTableEditDlg(zWindow* owner, cTable& table, cExModule* module, int32_t plainDocument);
    ~cTableEditDlg() override;

    // Valid after a run that ended with OK; null when the dialog could not be made.
    cTable* scratch() const { return scratch_; }
    bool endedWithOk() const { return completed() == 1 && scratch_; }

    void endDialog(int32_t code) override;
    int32_t onCommand(const zCommandEvt& e) override;

    void onInsert();
    void onDelete();
    void onFormat();
    void onFont();
    void onCalculate();
    void onFreeze();
    void focusGrid();
    void gridToColumns();
    // The highest row with any non-empty cell; 0 when none.
    int32_t lastUsedRow() const;

    std::string& cell(int32_t row, int32_t col) { return cells_[row - 1][col - 1]; }

private:
    void loadRow(int32_t row);
    void moveRow(int32_t from, int32_t to);
    void clearRow(int32_t row);

    cExModule* module_;
    cDlgTable* grid_ = nullptr;
    cDlgTableEditLine* editLine_ = nullptr;
    zEditLine* firstRowEdit_ = nullptr;
    zEditLine* rowsEdit_ = nullptr;
    zCheckBox* freezeBox_ = nullptr;
    cColorComboBox* background_ = nullptr;
    cTableCol working_[tableMaxColumns];
    cTable& table_;
    cTable* scratch_ = nullptr;
    uint32_t shownFirstRow_ = 0;
    uint32_t rows_ = 0;
    int32_t border_ = 0;
    int32_t shadow_ = 0;
    int32_t horizontal_ = 0;
    int32_t vertical_ = 0;
    int32_t freeze_ = 0;
    int32_t backgroundSlot_ = 0;
    int32_t plain_ = 0;
    cFontChoice font_;
    zColor automaticColor_ = 0;
    zColor textColor_ = 0;
    std::string cells_[tableMaxColumns][4];
};

class cTableFormatDlg : public cFormDialog {
public:
    // Runs modally; on OK the column's format and precision are written back.
    cTableFormatDlg(zWindow* owner, cTableCol& column);

private:
    int32_t format_ = 0;
    uint32_t precision_ = 0;
};
