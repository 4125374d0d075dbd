// The layouts of the Format dialogs of a document: Character (4122), Paragraph (4123), Page
// (4124), Style (4125), Define Styles (4126) and the Character Map (4127).
#pragma once
#include <cstdint>

enum : int32_t {
    formatCharDialogId = 4122, formatParaDialogId = 4123, formatPageDialogId = 4124, formatStyleDialogId = 4125,
    defineStylesDialogId = 4126, charMapDialogId = 4127
};

// The controls of each dialog.
// Character Format (the vertical position's radio buttons are named by the choice they make).
enum : int32_t {
    charDlgFont = 100, charDlgSize = 101, charDlgBold = 102, charDlgItalic = 103, charDlgUnderline = 104,
    vposMixedId = 105, vposNormalId = 106, vposSubscriptId = 107, vposSuperscriptId = 108, charDlgSubOffset = 109,
    charDlgSuperOffset = 110, charDlgColor = 111, charDlgCustom = 112, charDlgSample = 113
};
// Paragraph Format: the hidden mixed alignment, then Left to Justified in order; the indents,
// tab kinds and spacings in order too.
enum : int32_t {
    paraDlgMixedAlign = 100, paraDlgLeft = 101, paraDlgCenter = 102, paraDlgRight = 103, paraDlgJustified = 104,
    paraDlgFromLeft = 105, paraDlgFromRight = 106, paraDlgFirstLine = 107, paraDlgTabs = 108, paraDlgTabLeft = 109,
    paraDlgTabCenter = 110, paraDlgTabRight = 111, paraDlgSet = 112, paraDlgClear = 113, paraDlgClearAll = 114,
    paraDlgBefore = 115, paraDlgAfter = 116, paraDlgLineSpacing = 117, paraDlgKeepNext = 118,
    paraDlgKeepTogether = 119
};
// Page Format.
enum : int32_t {
    pageDlgWidth = 100, pageDlgHeight = 101, pageDlgPrinterPage = 102, pageDlgTop = 103, pageDlgBottom = 104,
    pageDlgLeft = 105, pageDlgRight = 106, pageDlgHeaderOddEven = 107, pageDlgHeaderFirst = 108,
    pageDlgSpaceAbove = 109, pageDlgFooterOddEven = 110, pageDlgFooterFirst = 111, pageDlgSpaceBelow = 112,
    pageDlgAvoidWidows = 113, pageDlgAvoidOrphans = 114
};
// Style and Define Styles share the list; Define Styles adds its four buttons in order.
enum : int32_t {
    styleDlgList = 100, defineStylesDlgLoad = 101, defineStylesDlgSave = 102, defineStylesDlgParagraph = 103,
    defineStylesDlgCharacter = 104
};

// Registers the six templates; those already registered stay as they are.
void registerFormatDialogs();
