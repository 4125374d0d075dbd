// The Trace Attributes dialog: type, line, and either symbols (line and step traces) or fill
// (bar traces) of one line style. The symbol and fill fields share one set of controls that a
// change of type binds to the other mode's fields, storing the mode left first.
#include <cstdio>

#include "docmodel/cDocInfo.h"
#include "graph/graphDialogs.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "shell/cColorComboBox.h"
#include "shell/cDoubleComboBox.h"

namespace {
// List positions are the stored values: the selected index goes straight into traceType,
// lineStyle, symbolStyle or fillStyle, so reordering one of these four tables changes what
// existing styles mean. Position 2, Bar, is also the border that typeChanged tests.
const char* const typeNames[] = {"Line", "Step", "Bar"};
const char* const lineStyles[] = {"Solid", "Dash", "Dot", "DashDot", "DashDotDot"};
const char* const widths[] = {"0", "0.1", "0.25", "0.5", "1", "1.5", "2", "3", "4"};
const char* const symbols[] = {"Circle", "Square", "Diamond", "Triangle", "Plus(+)", "Cross(x)", "Star", "Dot"};
const char* const sizes[] = {"0.5", "1", "2", "3", "4", "5"};
const char* const fills[] = {"None", "//////////////", "\\\\\\\\\\\\\\\\\\\\\\\\\\\\", "|-|-|-|-|-|-|-|-|-|-|-|-|",
                             "XXXXXXXXXXX", "----------------------", "| | | | | | | | | | | | |"};
static_assert(sizeof lineStyles / sizeof *lineStyles == cGraphTraceDlg::lineStyleCount);
static_assert(sizeof symbols / sizeof *symbols == cGraphTraceDlg::symbolCount);
static_assert(sizeof fills / sizeof *fills == cGraphTraceDlg::fillCount);

template <size_t N> void refill(zListControl* list, const char* const (&items)[N]) {
    list->clear();
    for (const char* i : items) list->add(i);
}

zColor comboRgb(const cColorComboBox* c, int32_t choice) { return colorOfIndex(*c, choice); }
// The line style list is bound here while a bar trace is shown, so that its forced selection 0
// does not replace the choice kept in lineStyle_.
int32_t zeroEntry = 0;
}  // namespace

// The constructor runs the whole dialog: it copies the style into fields, binds the controls to
// them and writes the style back once runAndReport returns true. An invalid window, a missing
// control or a false result leaves the style as it was. The comma expression registers the dialogs
// before the base class receives the id.
cGraphTraceDlg::cGraphTraceDlg(zWindow* owner, cGraphLineStyle& style, int32_t row, cDocInfo& doc,
                               int32_t* allRequest)
    : cGraphSubDlg(owner, (registerGraphDialogs(), graphTraceDialogId)) {
    char caption[40];
    std::snprintf(caption, sizeof caption, "Trace[%d] Attributes", int(row));
    setCaption(caption);
    type_ = style.traceType;
    lineShown_ = (style.flags & lineStyleLine) != 0;
    symbolShown_ = (style.flags & lineStyleSymbols) != 0;
    lineStyle_ = style.lineStyle;
    symbolKind_ = style.symbolStyle;
    lineWidth_ = style.lineWidth;
    symbolSize_ = style.symbolSize;
    lineChoice_ = colorChoiceOf(doc, style.lineColor);
    symbolChoice_ = colorChoiceOf(doc, style.symbolColor);

    typeList_ = new zComboBoxStatic(this, traceDlgType, &type_);
    new zCheckBox(this, traceDlgLineShow, &lineShown_);
    styleList_ = new zComboBoxStatic(this, traceDlgLineStyle, &lineStyle_);
    auto* lineWidth = new cDoubleComboBox(this, traceDlgLineWidth, &lineWidth_);
    auto* lineColor = new cColorComboBox(this, traceDlgLineColor, &lineChoice_, new zPushButton(this, traceDlgLineCustom));
    markGroup_ = new zGroupBox(this, traceDlgSymbolGroup);
    markShown_ = new zCheckBox(this, traceDlgSymbolShow, &symbolShown_);
    markList_ = new zComboBoxStatic(this, traceDlgSymbolStyle, &symbolKind_);
    sizeLabel_ = new zStaticText(this, traceDlgSizeLabel);
    sizeCombo_ = new cDoubleComboBox(this, traceDlgSymbolSize, &symbolSize_);
    markColor_ = new cColorComboBox(this, traceDlgSymbolColor, &symbolChoice_, new zPushButton(this, traceDlgSymbolCustom));
    if (!isValid() || !allControlsExist()) return;

    fillShown_ = (style.flags & lineStyleFill) != 0;
    fillChoice_ = colorChoiceOf(doc, style.fillColor);
    fillPattern_ = style.fillStyle;
    refill(typeList_, typeNames);
    refill(styleList_, lineStyles);
    refill(lineWidth, widths);
    refill(markList_, symbols);
    refill(sizeCombo_, sizes);
    lineRgb_ = indexColor(doc, style.lineColor);
    symbolRgb_ = indexColor(doc, style.symbolColor);
    fillRgb_ = indexColor(doc, style.fillColor);
    lineColor->automatic = indexColor(doc, 0);
    lineColor->custom = lineRgb_;
    markColor_->automatic = indexColor(doc, 1);
    markColor_->custom = symbolRgb_;
    transferToControls();
    // typeChanged acts when the type crosses between below 2 and 2 or more, so type_ first gets a
    // value from the other side. A stored 0 gives type_ = 2 with selection 0 and runs symbolMode;
    // a stored 2 gives type_ = 1 and runs fillMode.
    type_ = style.traceType < 2 ? 2 : 1;
    typeChanged();

    typeList_->setHandler([this](zControl&, int32_t code) { if (code == cbnSelChange) typeChanged(); });
    lineColor->setChangeHandler([this, lineColor] {
        lineColor->transferFrom();
        lineRgb_ = comboRgb(lineColor, lineChoice_);
    });
    if (!runAndReport(allRequest)) return;

    // A negative index means no selection. Narrowed to uint8_t, -1 would become 255, so 0 is
    // stored instead; the three styles below do the same.
    style.traceType = uint8_t(type_ < 0 ? 0 : type_);
    style.flags = uint8_t((style.flags & ~(lineStyleLine | lineStyleSymbols | lineStyleFill)) |
                          (lineShown_ ? lineStyleLine : 0) | (symbolShown_ ? lineStyleSymbols : 0) |
                          (fillShown_ ? lineStyleFill : 0));
    style.lineStyle = uint8_t(lineStyle_ < 0 ? 0 : lineStyle_);
    style.symbolStyle = uint8_t(symbolKind_ < 0 ? 0 : symbolKind_);
    style.fillStyle = uint8_t(fillPattern_ < 0 ? 0 : fillPattern_);
    style.lineWidth = float(lineWidth_);
    style.symbolSize = float(symbolSize_);
    lineRgb_ = comboRgb(lineColor, lineChoice_);
    // The shared colour control shows one mode at the end, and markRgb_ tells which. The other
    // mode's colour was saved when that mode was left, so it must not be read from this control.
    if (markRgb_) *markRgb_ = comboRgb(markColor_, markRgb_ == &fillRgb_ ? fillChoice_ : symbolChoice_);
    style.lineColor = indexOfChoice(doc, lineChoice_, lineRgb_, lineRgb_, 0);
    style.symbolColor = indexOfChoice(doc, symbolChoice_, symbolRgb_, symbolRgb_, 1);
    style.fillColor = indexOfChoice(doc, fillChoice_, fillRgb_, fillRgb_, 1);
}

cGraphTraceDlg::~cGraphTraceDlg() = default;

// Line and Step share symbol mode: going from 0 to 1 returns early and leaves type_ at 0, and the
// next test against 2 still holds. A selection of -1 is ignored as well.
void cGraphTraceDlg::typeChanged() {
    const int32_t s = typeList_->selection();
    if (s >= 2 && type_ < 2) fillMode();
    else if (s >= 0 && s < 2 && type_ >= 2) symbolMode(markRgb_ == nullptr);
    else return;
    type_ = s;
}

// Each shared control is read into the symbol fields before it is bound to the fill fields. The
// other way round, the symbol settings would land in the fill fields.
void cGraphTraceDlg::fillMode() {
    styleList_->transferFrom();
    styleList_->bind(&zeroEntry);
    styleList_->select(0);
    styleList_->enable(false);
    markGroup_->setText("Fill");
    markShown_->transferFrom();
    markShown_->bind(&fillShown_);
    markShown_->transferTo();
    markList_->transferFrom();
    refill(markList_, fills);
    markList_->bind(&fillPattern_);
    markList_->transferTo();
    sizeLabel_->enable(false);
    // Stored before the selection is cleared, so that symbolMode can show the size again with
    // transferTo.
    sizeCombo_->transferFrom();
    sizeCombo_->select(-1);
    sizeCombo_->enable(false);
    markColor_->transferFrom();
    // Worked out while the control's custom colour is still the symbol's; the lines below replace
    // it with the fill's.
    symbolRgb_ = comboRgb(markColor_, symbolChoice_);
    markColor_->bind(&fillChoice_);
    markColor_->custom = fillRgb_;
    markColor_->select(fillChoice_);
    markRgb_ = &fillRgb_;
    markColor_->setChangeHandler([this] {
        markColor_->transferFrom();
        fillRgb_ = comboRgb(markColor_, fillChoice_);
    });
}

// The line style list is not read here: in fill mode it is bound to zeroEntry, and lineStyle_ was
// stored on the way into that mode.
void cGraphTraceDlg::symbolMode(bool first) {
    styleList_->bind(&lineStyle_);
    styleList_->transferTo();
    styleList_->enable(true);
    markGroup_->setText("Symbol");
    markShown_->transferFrom();
    markShown_->bind(&symbolShown_);
    markShown_->transferTo();
    markList_->transferFrom();
    refill(markList_, symbols);
    markList_->bind(&symbolKind_);
    markList_->transferTo();
    sizeLabel_->enable(true);
    sizeCombo_->transferTo();
    sizeCombo_->enable(true);
    markColor_->transferFrom();
    // On the first call the control still shows the symbol's colour, so fillRgb_ keeps the value
    // taken from the document.
    if (!first) fillRgb_ = comboRgb(markColor_, fillChoice_);
    markColor_->bind(&symbolChoice_);
    markColor_->custom = symbolRgb_;
    markColor_->select(symbolChoice_);
    markRgb_ = &symbolRgb_;
    markColor_->setChangeHandler([this] {
        markColor_->transferFrom();
        symbolRgb_ = comboRgb(markColor_, symbolChoice_);
    });
}
