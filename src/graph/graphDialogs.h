// The graph's dialogs: the All protocol they share, the six appearance dialogs, the Trace
// Attributes and Scales dialogs and the Graph dialog over a working copy of a graph. Each runs
// modally inside its constructor and writes its records back only on OK.
#pragma once
#include <cstdint>

#include "graph/cGraph.h"
#include "graph/graphDialogTemplates.h"
#include "platform/cString.h"
#include "shell/cFontDlg.h"
#include "shell/cFormDialog.h"

class cColorComboBox;
class cDlgTable;
class cDlgTableEditLine;
class cExModule;
class zCheckBox;
class zComboBoxStatic;
class zEditLine;
class zGroupBox;
class zStaticText;

// A dialog with the two All buttons: 198 acts as OK and asks the caller to end with OK too, 199
// as Cancel. The request stays +1 while a failed check keeps the dialog open; ending with a
// plain Cancel resets it, so the caller is not ended as OK behind the user's back.
class cGraphSubDlg : public cFormDialog {
public:
    cGraphSubDlg(zWindow* owner, int32_t templateId) : cFormDialog(owner, templateId) {}
    int32_t allRequest() const { return allRequest_; }
    void endDialog(int32_t code) override;
    int32_t onCommand(const zCommandEvt& e) override;

protected:
    // Runs the dialog when every control exists and hands its All request to the caller
    // (untouched when it did not run). True when it ended with OK.
    bool runAndReport(int32_t* callerRequest);
    // The OK check; false keeps the dialog open.
    virtual bool checkOk() { return true; }

private:
    int32_t allRequest_ = 0;
    bool cancellingAll_ = false;
};

// A colour index as a combo choice, and a choice back as an index of the document's table
// (autoIndex for "Auto"); the RGB of an index (the table's default outside it).
int32_t colorChoiceOf(const cDocInfo& doc, int16_t index);
zColor indexColor(const cDocInfo& doc, int16_t index);
int16_t indexOfChoice(cDocInfo& doc, int32_t choice, zColor custom, zColor automatic, int16_t autoIndex);

// A font spec as the Font dialog edits it, and back.
struct cGraphFontWork {
    cFontChoice choice;
    zColor automatic = 0;
    zColor custom = 0;
    cGraphFontWork(const cDocInfo& doc, const cGraphFontSpec& spec);
    void store(cDocInfo& doc, cGraphFontSpec& spec) const;
};

class cGraphTitlesDlg : public cGraphSubDlg {
public:
    cGraphTitlesDlg(zWindow* owner, cGraphTitles& titles, cGraphFrame& frame, cDocInfo& doc, int32_t* allRequest);

private:
    int32_t shown_[6] = {};
    cString texts_[4];
    cGraphFontWork font_;
};

class cGraphAxesDlg : public cGraphSubDlg {
public:
    cGraphAxesDlg(zWindow* owner, cGraphAxes& yAxes, cGraphAxes& xAxes, cGraphFrame& frame, cDocInfo& doc,
                  int32_t* allRequest);

protected:
    bool checkOk() override;

private:
    int32_t shown_[4] = {};
    int32_t at_[4] = {};      // the checked radio id
    int32_t kept_[4] = {};    // the radio choice while the axis is unchecked
    cString atTexts_[4];
    double width_ = 0;
    int32_t color_ = 0;
};

class cGraphTicksDlg : public cGraphSubDlg {
public:
    cGraphTicksDlg(zWindow* owner, cGraphAxes& yAxes, cGraphAxes& xAxes, cGraphFrame& frame, int32_t* allRequest);

private:
    int32_t boxes_[8] = {};   // major, minor of each side
    int32_t kinds_[8] = {};   // the checked radio id
    int32_t kept_[8] = {};
    double sizes_[4] = {};
};

class cGraphLabelsDlg : public cGraphSubDlg {
public:
    cGraphLabelsDlg(zWindow* owner, cGraphAxes& yAxes, cGraphAxes& xAxes, cGraphFrame& frame, cDocInfo& doc,
                    int32_t* allRequest);

protected:
    bool checkOk() override;

private:
    int32_t format_[4] = {};
    uint32_t precision_[4] = {};
    cString factor_[4];
    int32_t show_[4] = {}, skip1_[4] = {}, skip2_[4] = {};
    cGraphFontWork font_;
};

class cGraphGridDlg : public cGraphSubDlg {
public:
    cGraphGridDlg(zWindow* owner, cGraphAxes& yAxes, cGraphAxes& xAxes, cGraphFrame& frame, cDocInfo& doc,
                  int32_t* allRequest);

private:
    int32_t lines_[4] = {};
    int32_t style_[2] = {};
    double width_[2] = {};
    int32_t color_[2] = {};
};

class cGraphLegendDlg : public cGraphSubDlg {
public:
    cGraphLegendDlg(zWindow* owner, cGraphLegend& legend, cDocInfo& doc, int32_t* allRequest);

private:
    int32_t show_ = 0, orientation_ = 0, inside_ = 0, shadow_ = 0, vert_ = 0, horz_ = 0;
    double vertOffset_ = 0, horzOffset_ = 0;
    int32_t border_ = 0, borderColor_ = 0, background_ = 0;
    cGraphFontWork font_;
};

class cGraphTraceDlg : public cGraphSubDlg {
public:
    static constexpr int32_t lineStyleCount = 5, symbolCount = 8, fillCount = 7;
    cGraphTraceDlg(zWindow* owner, cGraphLineStyle& style, int32_t row, cDocInfo& doc, int32_t* allRequest);
    ~cGraphTraceDlg() override;
    void typeChanged();

private:
    void symbolMode(bool first);
    void fillMode();

    zColor lineRgb_ = 0, symbolRgb_ = 0, fillRgb_ = 0;
    double lineWidth_ = 0, symbolSize_ = 0;
    int32_t type_ = 0;
    int32_t lineShown_ = 0, symbolShown_ = 0, fillShown_ = 0;
    int32_t lineStyle_ = 0, symbolKind_ = 0, fillPattern_ = 0;
    int32_t lineChoice_ = 0, symbolChoice_ = 0, fillChoice_ = 0;
    zComboBoxStatic* typeList_ = nullptr;
    zComboBoxStatic* styleList_ = nullptr;
    zGroupBox* markGroup_ = nullptr;
    zCheckBox* markShown_ = nullptr;
    zComboBoxStatic* markList_ = nullptr;
    zStaticText* sizeLabel_ = nullptr;
    class cDoubleComboBox* sizeCombo_ = nullptr;
    cColorComboBox* markColor_ = nullptr;
    zColor* markRgb_ = nullptr;
};

// The shown form of one scale and what OK makes of it.
struct cScaleTexts {
    cString from, to, by, autoFrom, autoTo, autoBy;
    uint32_t subDivisions = 0;
    int32_t automatic = 0, logarithmic = 0, autoStep = 0;
    explicit cScaleTexts(const cGraphScale& scale);
    void store(cGraphScale& scale);
};

class cGraphScalesDlg : public cGraphSubDlg {
public:
    cGraphScalesDlg(zWindow* owner, cGraph& graph, cGraphScale& yScale, cGraphScale& xScale, int32_t* allRequest);
    ~cGraphScalesDlg() override;

protected:
    bool checkOk() override;

private:
    void automaticClicked(int s);
    void autoStepClicked(int s);
    void rangeEdited(int s);
    void stepEdited(int s);

    cGraph& graph_;
    const cGraphScale* scales_[2];
    cScaleTexts texts_[2];
    int32_t live_ = 0;
};

class cGraphEditDlg : public cFormDialog {
public:
    cGraphEditDlg(zWindow* owner, cGraph& graph, cExModule* module, int32_t standAlone);
    ~cGraphEditDlg() override;

    cGraph* workingCopy() const { return copy_; }
    void endDialog(int32_t code) override;
    int32_t onCommand(const zCommandEvt& e) override;
    int32_t onFocus(bool gained) override;

    void insertTrace();
    void deleteTrace();
    void editTraceAttributes();
    void editScales();
    void editTitles();
    void editAxes();
    void editTicks();
    void editTickLabels();
    void editGrid();
    void editLegend();
    // Thaws the working copy's traces: only references go back, the copy owns no data.
    void thawSlots();
    cDlgTable* grid() const { return grid_; }

private:
    int32_t lastUsedRow() const;
    int32_t storeRowNames(int32_t slot);
    void applyTraceNames();
    void finishOnAllRequest();
    bool checkOk();
    cString& cell(int32_t row, int32_t col) { return cells_[row - 1][col - 1]; }
    const cString& cell(int32_t row, int32_t col) const { return cells_[row - 1][col - 1]; }
    void copySlot(int32_t to, int32_t from);

    cExModule* module_;
    cDocInfo* doc_;
    cDlgTable* grid_ = nullptr;
    cDlgTableEditLine* gridEdit_ = nullptr;
    zColor gridColor_ = 0, readOnlyBackground_ = 0;
    zEditLine* widthEdit_ = nullptr;
    zEditLine* heightEdit_ = nullptr;
    zCheckBox* freezeBox_ = nullptr;
    zCheckBox* fitBox_ = nullptr;
    cGraphTrace slots_[graphMaxTraces];
    cString cells_[graphMaxTraces][4];
    bool readOnly_[graphMaxTraces][4] = {};
    cGraph* copy_ = nullptr;
    double width_ = 0, height_ = 0, shownWidth_ = 0, shownHeight_ = 0;
    int32_t fit_ = 0;
    double minWidth_ = 0, maxWidth_ = 0, minHeight_ = 0, maxHeight_ = 0;
    int32_t allRequest_ = 0;
    int32_t border_ = 0, shadow_ = 0, background_ = 0, freeze_ = 0;
    bool inches_ = false;
    bool cancellingAll_ = false;
};

// Copies every field of a trace record, references included (the copy owns nothing).
void copyTraceFields(cGraphTrace& to, const cGraphTrace& from);
// Forgets every reference of a trace record without releasing anything.
void forgetTraceReferences(cGraphTrace& t);
