// The Table dialog and the Column Format dialog.
#include "viewers/cTableEditDlg.h"

#include <cstdlib>

#include "interp/cExModule.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zEditLine.h"
#include "platform/messageBox.h"
#include "platform/system.h"
#include "shell/cColorComboBox.h"
#include "shell/cDlgTable.h"
#include "shell/colorTable.h"
#include "shell/sharedLists.h"
#include "util/messages.h"
#include "viewers/viewerDialogs.h"
#include "objects/variableNames.h"

namespace {
// Runs two modal dialogs from their constructors: a grid editor for a table's columns and
// settings, and a small one for one column's number format. Grid text lives in cells_ as strings
// and reaches the working columns through gridToColumns, while number formats go straight into
// them. The scratch table borrows those working columns, so it is valid only while the dialog
// object lives. On OK, endDialog checks the cells first; the code after runModal then fills the
// scratch table from the controls. The table being edited is read but not written here.
enum : int32_t { colVariable = 1, colTitle = 2, colWidth = 3, colPadding = 4 };
constexpr int32_t gridRows = tableMaxColumns, gridCols = 4;

// Called in the base class initialiser, so the viewer dialogs are registered before cFormDialog
// receives the id.
int32_t templateFor(int32_t id) {
    registerViewerDialogs();
    return id;
}

zColor rgbOf(const cColorEntry& e) { return zRgb(e.r, e.g, e.b); }

// tableColor is asked from 1 while slots count from 0: slot 0 takes colour 1, slot 15 colour 16.
void standardPalette(uint32_t palette[16]) {
    for (int32_t i = 0; i < 16; ++i) palette[i] = tableColor(i + 1);
}

int32_t findOrAddColor(cColorTable& colors, zColor c) {
    const uint8_t rgbs[4] = {zRed(c), zGreen(c), zBlue(c), 0};
    return colors.findOrAdd(rgbs);
}

// Up to two digits: what the Width and Padding cells accept.
bool isSmallNumber(const std::string& s) {
    // Empty text passes, since gridToColumns puts a default in its place. "99" passes, "100" fails
    // on length and "-1" on its first character, so an accepted value fits a uint8_t.
    if (s.size() > 2) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

cTableEditDlg::cTableEditDlg(zWindow* owner, cTable& table, cExModule* module, int32_t plainDocument)
    : cFormDialog(owner, templateFor(tableDialogId)), module_(module), table_(table), plain_(plainDocument) {
    scratch_ = new cTable(table.owner(), 0);
    if (!scratch_) return;
    grid_ = new cDlgTable(this, tableDlgTable);
    new zPushButton(this, tableDlgInsert);
    new zPushButton(this, tableDlgDelete);
    new zPushButton(this, tableDlgFormat);
    new zPushButton(this, tableDlgFont);
    firstRowEdit_ = new zEditLine(this, tableDlgFirstRow, &shownFirstRow_, "###");
    rowsEdit_ = new zEditLine(this, tableDlgRows, &rows_, "###");
    new zPushButton(this, tableDlgCalculate);
    auto* border = new zComboBoxStatic(this, tableDlgBorder, &border_);
    new zCheckBox(this, tableDlgShadow, &shadow_);
    background_ = new cColorComboBox(this, tableDlgBackground, &backgroundSlot_, new zPushButton(this, tableDlgCustom));
    new zCheckBox(this, tableDlgHorizontal, &horizontal_);
    new zCheckBox(this, tableDlgVertical, &vertical_);
    freezeBox_ = new zCheckBox(this, tableDlgFreeze, &freeze_);
    // With a control missing the dialog never runs. A null scratch table makes endedWithOk false,
    // which is how the caller learns of it.
    if (!allControlsExist()) {
        delete scratch_;
        scratch_ = nullptr;
        return;
    }
    editLine_ = new cDlgTableEditLine(*grid_);
    grid_->setSize(gridRows, gridCols);
    const cString headings[gridCols] = {"Variable", "Title", "Width", "Padding"};
    const int32_t rest = grid_->clientRect().width() - grid_->firstSize();
    // Padding takes what is left over, so the four widths always add up to rest. With 401 pixels
    // they are 100, 200, 50 and 51.
    const int32_t widths[gridCols] = {rest / 4, rest / 2, (rest - rest / 4 - rest / 2) / 2,
                                      rest - rest / 4 - rest / 2 - (rest - rest / 4 - rest / 2) / 2};
    grid_->setColumnWidth(0, grid_->firstSize());
    // Grid column 0 holds the row numbers, so the data columns run from 1 to 4, like the col
    // constants.
    for (int32_t c = 0; c < gridCols; ++c) {
        grid_->setColumnTitle(c + 1, headings[c]);
        grid_->setColumnWidth(c + 1, widths[c]);
    }
    for (int32_t r = 1; r <= gridRows; ++r) grid_->setRowTitle(r, cString(std::to_string(r)));
    // The grid keeps its text in cells_ through these two callbacks; a changed cell does not touch
    // the working column until gridToColumns runs.
    grid_->setCallbacks([this](int32_t r, int32_t c) { return cString(cell(r, c)); },
                        [this](int32_t r, int32_t c, const cString& s) {
                            // In a plain document the variable names are fixed.
                            if (!(plain_ && c == colVariable)) cell(r, c) = s.str();
                        });

    cDocInfo* doc = table.owner();
    // The table counts its first row from 0, the dialog from 1.
    shownFirstRow_ = table.firstRow + 1;
    rows_ = table.rowCount < 0 ? 0u : uint32_t(table.rowCount);
    border_ = table.border;
    uint32_t palette[16];
    standardPalette(palette);
    if (doc) {
        backgroundSlot_ = doc->colors.paletteSlotOf(table.backgroundColor, palette);
        background_->custom = rgbOf(doc->colors.at(table.backgroundColor));
        // Colour entry 1 is the automatic background and entry 0 the automatic text colour; the
        // same two entries are written back after OK when the automatic slot is chosen.
        background_->automatic = rgbOf(doc->colors.at(1));
        automaticColor_ = rgbOf(doc->colors.at(0));
        textColor_ = rgbOf(doc->colors.at(table.textColor));
    }
    shadow_ = (table.style & tableShadow) ? 1 : 0;
    horizontal_ = (table.style & tableHorizontalLines) ? 1 : 0;
    vertical_ = (table.style & tableVerticalLines) ? 1 : 0;
    freeze_ = table.isFrozen() ? 1 : 0;
    for (int32_t i = 0; i < table.columnCount(); ++i) working_[i].copyFrom(table.columns()[i]);
    // Must follow the copy above, because loadRow reads the working columns.
    for (int32_t r = 1; r <= gridRows; ++r) loadRow(r);
    // The entries stand in the order of the tableBorder values, so the chosen index is the stored
    // border: Medium is 1, None is 3.
    for (const char* entry : {"Thin", "Medium", "Thick", "None"}) border->add(cString(entry));
    if (plain_) {
        freezeBox_->disable();
        freezeBox_->destroy();
        control(tableDlgInsert)->disable();
        control(tableDlgDelete)->disable();
        grid_->setColors(zRgb(127, 127, 127), doc ? rgbOf(doc->colors.at(2)) : zColor(0xFFFFFF));
    }

    scratch_->borrowColumns(working_, tableMaxColumns);
    // Unused rows get the flag too, so a column typed into one of them starts in the same state as
    // the rest.
    for (cTableCol& c : working_) {
        if (table.isFrozen()) c.flags |= columnFrozen;
        else c.flags &= uint8_t(~columnFrozen);
    }
    scratch_->style = table.style & (tableHorizontalLines | tableVerticalLines);
    scratch_->fontStyle = table.fontStyle;
    scratch_->fontSize = table.fontSize;
    scratch_->textColor = table.textColor;
    scratch_->fontIndex = table.fontIndex;
    // The Font dialog works with installed faces and palette slots.
    font_.style = table.fontStyle;
    font_.fontPosition = doc ? doc->fonts.at(table.fontIndex).fontNumber : 0;
    font_.pointSize = int8_t(table.fontSize);
    zColor custom = textColor_;
    font_.colorIndex = int16_t(table.textColor <= 0 ? 0 : colorIndexOf(textColor_, custom));
    if (font_.colorIndex == colorIndexCustom) textColor_ = custom;

    transferToControls();
    grid_->setCurrent(1, 1);
    centerOnScreen();
    // The dialog runs inside the constructor body, where this class's overrides are already in
    // force, so OK passes through endDialog below. With any other result the scratch table does
    // not receive the edits.
    if (runModal() != 1) return;

    // The scratch table takes what the dialog holds.
    scratch_->firstRow = shownFirstRow_ == 0 ? 0 : shownFirstRow_ - 1;
    scratch_->rowCount = int16_t(rows_ > uint32_t(tableMaxRows) ? tableMaxRows : rows_);
    if (freeze_) {
        scratch_->style |= tableFreezeData;
        scratch_->swapColumnVariables();
    }
    if (doc) {
        const cColorPalette pal{background_->custom, background_->automatic};
        // The lookup can add an entry to the document's colours, so it waits until OK has been
        // given.
        scratch_->backgroundColor =
            int16_t(backgroundSlot_ == colorIndexAuto ? 1 : findOrAddColor(doc->colors, colorOfIndex(pal, backgroundSlot_)));
    }
    scratch_->border = uint8_t(border_ < 0 ? tableBorderNone : border_);
    if (shadow_) scratch_->style |= tableShadow;
    // Both line bits were copied from the table before the run, so they are cleared first;
    // otherwise an unticked box would leave its lines on.
    scratch_->style = uint8_t((scratch_->style & ~(tableHorizontalLines | tableVerticalLines)) |
                              (horizontal_ ? tableHorizontalLines : 0) | (vertical_ ? tableVerticalLines : 0));
    scratch_->fontStyle = font_.style;
    scratch_->fontSize = uint8_t(font_.pointSize);
    if (doc) {
        const std::string& face = installedFontList().name(font_.fontPosition);
        // Without a face name, or when the document's font table gives no index, the table's own
        // font index set before the run stays.
        if (!face.empty()) {
            const int found = doc->fonts.findOrAdd(cString(face.c_str()), font_.fontPosition);
            if (found >= 0) scratch_->fontIndex = int16_t(found);
        }
        const cColorPalette pal{textColor_, automaticColor_};
        scratch_->textColor =
            int16_t(font_.colorIndex == colorIndexAuto ? 0 : findOrAddColor(doc->colors, colorOfIndex(pal, font_.colorIndex)));
    }
    // The references must be in the columns before bind looks them up. columnCount is by now the
    // last used row, set in endDialog.
    gridToColumns();
    for (int32_t i = 0; i < scratch_->columnCount(); ++i) working_[i].bind(module_);
}

// The order matters: the scratch table gives the working columns back before it is deleted, since
// they are members of this dialog and not its own array. The columns' destructors run after this
// body, when detach has already emptied their pointers.
cTableEditDlg::~cTableEditDlg() {
    if (scratch_) scratch_->releaseBorrowed();
    // The working columns share the table's variables and kept copies: they never delete them.
    for (cTableCol& c : working_) c.detach();
    delete scratch_;
    delete editLine_;
}

// Width and padding stay blank in rows past the table's columns. Showing the defaults 16 and 2
// there would make lastUsedRow count all 16 rows as used.
void cTableEditDlg::loadRow(int32_t r) {
    const cTableCol& c = working_[r - 1];
    const bool used = r <= table_.columnCount();
    cell(r, colVariable) = c.reference.str();
    cell(r, colTitle) = c.title.str();
    cell(r, colWidth) = used ? std::to_string(c.width) : std::string();
    cell(r, colPadding) = used ? std::to_string(c.padding) : std::string();
}

// Any of the four cells makes a row count, and gaps count as well: with text in rows 1 and 3 only,
// the answer is 3 and the empty row 2 becomes a column.
int32_t cTableEditDlg::lastUsedRow() const {
    for (int32_t r = gridRows; r >= 1; --r)
        for (int32_t c = 0; c < gridCols; ++c)
            if (!cells_[r - 1][c].empty()) return r;
    return 0;
}

// Empty cells take defaults: the title repeats the reference, width becomes 16 and padding 2, as
// in a new cTableCol. Format and precision are not in the grid and stay as they are.
void cTableEditDlg::gridToColumns() {
    for (int32_t r = 1; r <= gridRows; ++r) {
        cTableCol& c = working_[r - 1];
        c.setReference(cString(cell(r, colVariable)));
        c.title = cell(r, colTitle).empty() ? c.reference : cString(cell(r, colTitle));
        c.width = uint8_t(cell(r, colWidth).empty() ? 16 : std::atoi(cell(r, colWidth).c_str()));
        c.padding = uint8_t(cell(r, colPadding).empty() ? 2 : std::atoi(cell(r, colPadding).c_str()));
    }
}

void cTableEditDlg::focusGrid() { grid_->setFocus(); }

int32_t cTableEditDlg::onCommand(const zCommandEvt& e) {
    // Text still in the edit line must reach cells_ before it is checked or counted. Insert and
    // Delete store it themselves.
    if (e.id == idOk || e.id == tableDlgCalculate) grid_->storeEdit();
    switch (e.id) {
        case tableDlgInsert: onInsert(); return 1;
        case tableDlgDelete: onDelete(); return 1;
        case tableDlgFormat: onFormat(); return 1;
        case tableDlgFont: onFont(); return 1;
        case tableDlgCalculate: onCalculate(); return 1;
        case tableDlgFreeze:
            // Only a click may get through, because onFreeze toggles: another notification would
            // flip the state back.
            if (e.notification == bnClicked) onFreeze();
            return 1;
        default: return cFormDialog::onCommand(e);
    }
}

void cTableEditDlg::endDialog(int32_t code) {
    if (code != 1 || !scratch_) {
        cFormDialog::endDialog(code);
        return;
    }
    // Narrows the loan from all 16 columns to the used rows, which fixes the number of columns of
    // the result.
    scratch_->borrowColumns(working_, lastUsedRow());
    for (int32_t r = 1; r <= gridRows; ++r) {
        int32_t col = 0;
        cString message;
        if (!isValidIndexedVariableName(cell(r, colVariable).c_str())) {
            col = colVariable;
            message = "Illegal Variable Name: ";
            message.append(cell(r, colVariable).c_str());
        } else if (!isSmallNumber(cell(r, colWidth))) {
            col = colWidth;
            message = "Illegal Width: ";
            message.append(cell(r, colWidth).c_str()).append("\nExpecting integer < 100");
        } else if (!isSmallNumber(cell(r, colPadding))) {
            col = colPadding;
            message = "Illegal Padding: ";
            message.append(cell(r, colPadding).c_str()).append("\nExpecting integer < 100");
        }
        // Stops at the first bad cell and makes it current. Returning without calling the base
        // class keeps the dialog open for another try.
        if (col) {
            scrollTableToCell(*grid_, r, col);
            grid_->setCurrent(r, col);
            grid_->setFocus();
            showWarning(message.data(), "Table", this);
            return;
        }
    }
    cFormDialog::endDialog(code);
}

// Copies the cells and the working column together, since format, precision and variable pointers
// exist only in the column. The source row is left unchanged, so both rows share the pointers
// until one is overwritten or cleared.
void cTableEditDlg::moveRow(int32_t from, int32_t to) {
    for (int32_t c = 1; c <= gridCols; ++c) cell(to, c) = cell(from, c);
    working_[to - 1].copyFrom(working_[from - 1]);
}

void cTableEditDlg::clearRow(int32_t r) {
    for (int32_t c = 1; c <= gridCols; ++c) cell(r, c).clear();
    cTableCol& c = working_[r - 1];
    // Only forgets the variables: the table or a neighbouring row still uses them. Copying a
    // default column then also clears the frozen flag, so it is set again while Freeze Data is on.
    c.detach();
    c.copyFrom(cTableCol());
    if (freeze_) c.flags |= columnFrozen;
}

void cTableEditDlg::onInsert() {
    const int32_t r = grid_->currentRow();
    grid_->storeEdit();
    // Row 16 is overwritten by the shift, so its variable cell must be empty. Below the last used
    // row there is nothing to move down.
    if (cell(gridRows, colVariable).empty() && r <= lastUsedRow()) {
        // Runs from the bottom up: for row 3 it copies 15 to 16, and so on to 3 to 4. The other
        // direction would spread row 3 over all the rows below.
        for (int32_t k = gridRows; k > r; --k) moveRow(k - 1, k);
        clearRow(r);
        grid_->restoreEdit();
        grid_->invalidate();
    } else {
        platformBeep();
    }
    focusGrid();
}

void cTableEditDlg::onDelete() {
    const int32_t r = grid_->currentRow();
    grid_->storeEdit();
    if (r > lastUsedRow()) {
        platformBeep();
    } else {
        // Runs from the top down, so each row is read before it is overwritten: for row 3, 4 goes
        // to 3 and lastly 16 to 15. Row 16 is then a duplicate and is cleared.
        for (int32_t k = r; k < gridRows; ++k) moveRow(k + 1, k);
        clearRow(gridRows);
        grid_->restoreEdit();
        grid_->invalidate();
    }
    focusGrid();
}

void cTableEditDlg::onFormat() {
    cTableFormatDlg format(this, working_[grid_->currentRow() - 1]);
    focusGrid();
}

void cTableEditDlg::onFont() {
    zColor custom = textColor_;
    zColor automatic = automaticColor_;
    cFontDlg dialog(this, font_, automatic, custom);
    textColor_ = custom;
    focusGrid();
}

// Counts from the names as typed now, binding all 16 working columns to find the longest. With 20
// values and first row 5, f is 4 and 16 rows remain; a first row past the end gives 0. Only the
// rows field is written back, so other controls keep what the user has set.
void cTableEditDlg::onCalculate() {
    gridToColumns();
    firstRowEdit_->transferFrom();
    uint32_t most = 0;
    for (cTableCol& c : working_) {
        c.bind(module_);
        if (c.valueCount() > most) most = c.valueCount();
    }
    const uint32_t f = shownFirstRow_ == 0 ? 0 : shownFirstRow_ - 1;
    uint32_t rows = most < f ? 0 : most - f;
    if (rows > uint32_t(tableMaxRows)) rows = tableMaxRows;
    rows_ = rows;
    rowsEdit_->transferTo();
}

void cTableEditDlg::onFreeze() {
    if (scratch_) scratch_->swapColumnVariables();
    // Tracked at each click and not only at OK, because clearRow reads it while the dialog is
    // open.
    freeze_ = freeze_ ? 0 : 1;
    focusGrid();
}

// The list index is the stored format: 0 Auto, 1 Decimal, 2 Scientific. A stored value above 2 has
// no entry and opens as Auto, and no selection is stored as Auto. The column is written only after
// OK, so Cancel or a missing control leaves it alone.
cTableFormatDlg::cTableFormatDlg(zWindow* owner, cTableCol& column)
    : cFormDialog(owner, templateFor(columnFormatDialogId)) {
    format_ = column.format > 2 ? 0 : column.format;
    precision_ = column.precision;
    auto* format = new zComboBoxStatic(this, columnDlgFormat, &format_);
    new zEditLine(this, columnDlgPrecision, &precision_, "##");
    if (!allControlsExist()) return;
    for (const char* entry : {"Auto", "Decimal", "Scientific"}) format->add(cString(entry));
    transferToControls();
    centerOnScreen();
    if (runModal() != 1) return;
    column.format = uint8_t(format_ < 0 ? 0 : format_);
    column.precision = uint8_t(precision_);
}
