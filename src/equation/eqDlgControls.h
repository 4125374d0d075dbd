// The controls of the equation dialog by name: the band's buttons and readouts, then each
// palette page's controls. The radio rows run in their on-screen order.
#pragma once
#include <cstdint>

enum : int32_t {
    // The band.
    eqDlgRefresh = 10, eqDlgOk = 11, eqDlgCancel = 12, eqDlgBand = 100, eqDlgTabs = 101, eqDlgZoomIn = 102,
    eqDlgZoomOut = 103, eqDlgUndo = 104, eqDlgRedo = 105, eqDlgCut = 106, eqDlgCopy = 107, eqDlgPaste = 108,
    eqDlgGreek = 109, eqDlgHelp = 110, eqDlgShiftLeft = 111, eqDlgShiftRight = 112, eqDlgShiftUp = 113,
    eqDlgShiftDown = 114, eqDlgHorzShift = 115, eqDlgVertShift = 116,
    // Format page.
    eqDlgModeGroup = 201, eqDlgMath = 202, eqDlgText = 203, eqDlgFontGroup = 207, eqDlgFont = 208,
    eqDlgSizeLabel = 209, eqDlgSize = 210, eqDlgBaseSize = 211, eqDlgBaseSizeLabel = 212, eqDlgAttributes = 213,
    eqDlgBold = 214, eqDlgItalic = 215, eqDlgUnderline = 216, eqDlgRowsGroup = 217, eqDlgRowsLeft = 218,
    eqDlgRowsCenter = 219, eqDlgRowsRight = 220, eqDlgRowsAtEquals = 221, eqDlgRowsAtPoint = 222,
    // Templates page.
    eqDlgArraySizeGroup = 301, eqDlgRows = 302, eqDlgColumns = 303, eqDlgTimes = 304, eqDlgArraySize = 305,
    eqDlgRowsUp = 306, eqDlgColumnsUp = 307, eqDlgRowsDown = 308, eqDlgColumnsDown = 309, eqDlgArrayGroup = 310,
    eqDlgArrayLeft = 311, eqDlgArrayCenter = 312, eqDlgArrayRight = 313, eqDlgArrayAtEquals = 314,
    eqDlgArrayAtPoint = 315,
    // Spaces and Hats pages.
    eqDlgShowSpaces = 401, eqDlgRemoveHat = 501,
    // Options page.
    eqDlgStandardFontLabel = 601, eqDlgStandardFont = 602, eqDlgGreekFontLabel = 603, eqDlgGreekFont = 604,
    eqDlgAutoSpacing = 605, eqDlgInheritBaseSize = 606, eqDlgLineSpacingLabel = 607, eqDlgLineSpacingUnit = 608,
    eqDlgLineSpacing = 609, eqDlgNameLengthLabel = 610, eqDlgNameLengthUnit = 611, eqDlgNameLength = 612
};
