// The equation dialog: the modal editor of one equation, with the control band (tool buttons,
// Refresh, OK, Cancel, the palette tab control and the controls of its pages), the editing
// pane and a status line with the page's hint. It shows the caret's format through the
// dialog-state interface the writer calls, and asks before discarding changes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "equation/cEqEditor.h"
#include "equation/cEqPane.h"
#include "equation/cEqWriter.h"
#include "equation/eqDlgControls.h"
#include "equation/eqPalettes.h"
#include "shell/cFormDialog.h"

class cBitmapButton;
class zComboBoxFull;
class zCheckBox;
class zEditLine;
class zRadioGroup;
class zStatusLineEZ;
class zTabCtrl;
class zTooltip;

enum : int32_t { eqDialogTemplate = 4191 };
void eqRegisterDialogTemplate();

class cEqDlg : public cFormDialog, public cEqDialogState, public cEqPaneHost, public cEqPaletteTarget {
public:
    // Builds the dialog and runs it modally; afterwards completed() is 1 after OK.
    cEqDlg(zWindow* parent, cEqWriter* writer);
    ~cEqDlg() override;

    cEqPane* pane() const { return pane_; }
    zTabCtrl* tabControl() const { return tabs_; }
    zStatusLineEZ* statusLine() const { return status_.get(); }
    int32_t currentPage() const { return currentPage_; }
    cEqWriter& writer() const { return *writer_; }
    // The bitmap button standing on the control with this id, or null.
    cBitmapButton* toolButton(int32_t id) const;

    void refreshPane();
    // The tab control's page changed.
    void pageChanged(int32_t newPage, int32_t oldPage);
    // True when closing may go on: unmodified, or the user agreed to discard the changes.
    bool confirmDiscard();

    // ---- The pane's requests.
    void selectPage(int32_t page) override;
    void help() override;
    void shiftSelection(int32_t dx, int32_t dy) override;

    // ---- Palette insertions.
    void insertTemplate(uint8_t id, uint8_t parameter) override;
    void insertSpace(uint8_t code) override;
    void insertHat(uint8_t code) override;
    void insertSymbol(uint8_t code, bool isOperator, int32_t font, bool automaticItalic) override;
    void insertGreek(uint8_t code, bool automaticItalic) override;

    // ---- The dialog-state interface the writer uses.
    bool showSpaces() const override;
    bool isTextMode() override;
    bool greekKeyboard() override { return greek_; }
    int fontValue() override;
    int standardFontValue() override;
    int greekFontValue() override;
    int sizeFieldValue() override;
    int baseSizeFieldValue() override;
    int italicValue() override;
    int boldValue() override;
    int underlineValue() override;
    int rowsAlignmentValue() override;
    int arrayAlignmentValue() override;
    int rowsValue() override;
    int columnsValue() override;
    int lineSpacingValue() override;
    int nameLengthValue() override;
    int shiftXValue() override { return shiftX_; }
    int shiftYValue() override { return shiftY_; }
    bool autoSpacingValue() override;
    bool inheritBaseSizeValue() override;
    void showMode(bool text) override;
    void showFont(int face) override;
    void showSize(int points) override;
    void showBaseSize(int points) override;
    void showItalic(int state) override;
    void showBold(int state) override;
    void showUnderline(int state) override;
    void showRowsAlignment(int index) override;
    void showArraySize(int alignment, int rows, int columns) override;
    void hideArraySize() override;
    void showOptions() override;
    void showShiftX(int value) override;
    void showShiftY(int value) override;
    void clearShiftX() override;
    void clearShiftY() override;
    void updateUndoButtons() override;
    void updateSelectionButtons() override;
    void toggleItalicState() override;
    void toggleBoldState() override;
    void toggleUnderlineState() override;
    void toggleGreekState() override;

    void endDialog(int32_t code) override;
    int32_t onCommand(const zCommandEvt& e) override;
    int32_t onClose() override;
    int32_t onSize(const zSizeEvt& e) override;
    int32_t onFocus(bool gained) override;

private:
    bool build();
    void makeToolButtons();
    // The bitmap button on the control with this id, else the control.
    zWindow* item(int32_t id) const;
    void setGreek(bool on);
    void layoutPanes();
    // A writer command in one undo step: refreshes when it reports a change.
    template <class F>
    void inStep(F command);
    void applyBaseSizeField();
    void setShift(bool vertical, int32_t value);
    void showPageControls(int32_t page, bool on);
    void modeChanged();
    int32_t numberIn(int32_t id) const;
    void setNumber(int32_t id, int32_t value);
    void enableControl(int32_t id, bool on);
    void setCheckOf(int32_t id, int state);
    int checkOf(int32_t id) const;

    cEqWriter* writer_;
    int32_t currentPage_ = 0;
    bool inArray_ = false;
    bool greek_ = false;
    int32_t bandHeight_ = 0;
    cEqPane* pane_ = nullptr;
    zTabCtrl* tabs_ = nullptr;
    std::unique_ptr<zStatusLineEZ> status_;
    std::vector<std::unique_ptr<cBitmapButton>> tools_;
    std::unique_ptr<zTooltip> tips_;
    std::string helpFile_;
    int32_t mode_ = 202, rowsAlignment_ = 218, arrayAlignment_ = 311;
    int32_t currentSize_ = 12;
    int32_t shiftX_ = 0, shiftY_ = 0;
    zRadioGroup *modeGroup_ = nullptr, *rowsGroup_ = nullptr, *arrayGroup_ = nullptr;
};

// The service's dialog runner that runs the real dialog.
class cEqDlgRunner : public cEqDialogRunner {
public:
    bool run(zWindow* parent, cEqWriter& writer) override;
};
