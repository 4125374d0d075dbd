// The layouts of the graph dialogs: Graph (4131), Trace Attributes (4132), Scales (4133) and
// the six appearance dialogs Titles (4134) to Legend (4139).
#pragma once
#include <cstdint>

enum : int32_t {
    graphDialogId = 4131, graphTraceDialogId = 4132, graphScalesDialogId = 4133, graphTitlesDialogId = 4134,
    graphAxesDialogId = 4135, graphTicksDialogId = 4136, graphLabelsDialogId = 4137, graphGridDialogId = 4138,
    graphLegendDialogId = 4139
};
// The two buttons that end a sub-dialog and its caller alike.
enum : int32_t { allOkId = 198, allCancelId = 199 };

// The controls of each dialog.
// Graph: the data table, the buttons that open the sub-dialogs, size and style.
enum : int32_t {
    graphDlgTable = 100, graphDlgInsert = 101, graphDlgDelete = 102, graphDlgTrace = 103, graphDlgScales = 104,
    graphDlgTitles = 105, graphDlgAxes = 106, graphDlgTicks = 107, graphDlgLabels = 108, graphDlgGrid = 109,
    graphDlgLegend = 110, graphDlgWidth = 111, graphDlgFit = 112, graphDlgHeight = 113, graphDlgBorder = 114,
    graphDlgShadow = 115, graphDlgBackground = 116, graphDlgCustom = 117, graphDlgFreeze = 118
};
// Trace Attributes.
enum : int32_t {
    traceDlgType = 100, traceDlgLineGroup = 110, traceDlgLineShow = 111, traceDlgLineStyle = 112,
    traceDlgLineWidth = 113, traceDlgLineColor = 114, traceDlgLineCustom = 115, traceDlgSymbolGroup = 120,
    traceDlgSymbolShow = 121, traceDlgSymbolStyle = 122, traceDlgSizeLabel = 123, traceDlgSymbolSize = 124,
    traceDlgSymbolColor = 125, traceDlgSymbolCustom = 126
};
// Scales: the Y scale's row, then the X scale's ten further on.
enum : int32_t {
    scalesDlgYAuto = 101, scalesDlgYFrom = 102, scalesDlgYTo = 103, scalesDlgYBy = 104,
    scalesDlgYSubDivisions = 105, scalesDlgYLog = 106, scalesDlgYAutoBy = 107, scalesDlgXAuto = 111,
    scalesDlgXFrom = 112, scalesDlgXTo = 113, scalesDlgXBy = 114, scalesDlgXSubDivisions = 115,
    scalesDlgXLog = 116, scalesDlgXAutoBy = 117
};
// Titles: each side's box and text; the two vertical sides also turn upright.
enum : int32_t {
    titlesDlgLeftShow = 101, titlesDlgLeft = 102, titlesDlgBottomShow = 103, titlesDlgBottom = 104,
    titlesDlgRightShow = 105, titlesDlgRight = 106, titlesDlgTopShow = 107, titlesDlgTop = 108,
    titlesDlgFont = 110, titlesDlgLeftUpright = 111, titlesDlgRightUpright = 115
};
// Axes: a row of four per side, ten apart.
enum : int32_t {
    axesDlgLeftShow = 101, axesDlgLeftAtMin = 102, axesDlgLeftAtValue = 103, axesDlgLeftValue = 104,
    axesDlgBottomShow = 111, axesDlgBottomAtMin = 112, axesDlgBottomAtValue = 113, axesDlgBottomValue = 114,
    axesDlgRightShow = 121, axesDlgRightAtMin = 122, axesDlgRightAtValue = 123, axesDlgRightValue = 124,
    axesDlgTopShow = 131, axesDlgTopAtMin = 132, axesDlgTopAtValue = 133, axesDlgTopValue = 134,
    axesDlgLineWidth = 141, axesDlgLineColor = 142, axesDlgLineCustom = 143
};
// Ticks: per side, ten apart, the major then the minor ticks' box and In, Out, Cross.
enum : int32_t {
    ticksDlgLeftMajor = 102, ticksDlgLeftMajorIn = 103, ticksDlgLeftMajorOut = 104,
    ticksDlgLeftMajorCross = 105, ticksDlgLeftMinor = 106, ticksDlgLeftMinorIn = 107,
    ticksDlgLeftMinorOut = 108, ticksDlgLeftMinorCross = 109, ticksDlgBottomMajor = 112,
    ticksDlgBottomMajorIn = 113, ticksDlgBottomMajorOut = 114, ticksDlgBottomMajorCross = 115,
    ticksDlgBottomMinor = 116, ticksDlgBottomMinorIn = 117, ticksDlgBottomMinorOut = 118,
    ticksDlgBottomMinorCross = 119, ticksDlgRightMajor = 122, ticksDlgRightMajorIn = 123,
    ticksDlgRightMajorOut = 124, ticksDlgRightMajorCross = 125, ticksDlgRightMinor = 126,
    ticksDlgRightMinorIn = 127, ticksDlgRightMinorOut = 128, ticksDlgRightMinorCross = 129,
    ticksDlgTopMajor = 132, ticksDlgTopMajorIn = 133, ticksDlgTopMajorOut = 134, ticksDlgTopMajorCross = 135,
    ticksDlgTopMinor = 136, ticksDlgTopMinorIn = 137, ticksDlgTopMinorOut = 138, ticksDlgTopMinorCross = 139,
    ticksDlgMajorSize = 141, ticksDlgMajorWidth = 142, ticksDlgMinorSize = 143, ticksDlgMinorWidth = 144
};
// Tick Labels: a row of six per side, ten apart (the skips name the two axes across).
enum : int32_t {
    labelsDlgLeftFormat = 101, labelsDlgLeftPrecision = 102, labelsDlgLeftFactor = 103, labelsDlgLeftShow = 104,
    labelsDlgLeftSkipFirst = 105, labelsDlgLeftSkipSecond = 106, labelsDlgBottomFormat = 111,
    labelsDlgBottomPrecision = 112, labelsDlgBottomFactor = 113, labelsDlgBottomShow = 114,
    labelsDlgBottomSkipFirst = 115, labelsDlgBottomSkipSecond = 116, labelsDlgRightFormat = 121,
    labelsDlgRightPrecision = 122, labelsDlgRightFactor = 123, labelsDlgRightShow = 124,
    labelsDlgRightSkipFirst = 125, labelsDlgRightSkipSecond = 126, labelsDlgTopFormat = 131,
    labelsDlgTopPrecision = 132, labelsDlgTopFactor = 133, labelsDlgTopShow = 134, labelsDlgTopSkipFirst = 135,
    labelsDlgTopSkipSecond = 136, labelsDlgFont = 141
};
// Grid.
enum : int32_t {
    gridDlgHorzMajor = 101, gridDlgHorzMinor = 102, gridDlgVertMajor = 111, gridDlgVertMinor = 112,
    gridDlgMajorStyle = 121, gridDlgMajorWidth = 122, gridDlgMajorColor = 123, gridDlgMajorCustom = 124,
    gridDlgMinorStyle = 131, gridDlgMinorWidth = 132, gridDlgMinorColor = 133, gridDlgMinorCustom = 134
};
// Legend.
enum : int32_t {
    legendDlgShow = 100, legendDlgVertical = 102, legendDlgHorizontal = 103, legendDlgBorder = 105,
    legendDlgBorderColor = 106, legendDlgBorderCustom = 107, legendDlgBackground = 108,
    legendDlgBackgroundCustom = 109, legendDlgFont = 110, legendDlgShadow = 111, legendDlgInside = 113,
    legendDlgTop = 114, legendDlgMiddle = 115, legendDlgBottom = 116, legendDlgLeft = 117,
    legendDlgCenter = 118, legendDlgRight = 119, legendDlgVertOffset = 120, legendDlgHorzOffset = 121
};
// Rows of the sides and scales lie this far apart.
enum : int32_t {
    graphDlgRowStep = 10
};

// Registers the nine templates; those already registered stay as they are.
void registerGraphDialogs();
