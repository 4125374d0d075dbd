// The formatting context of one document: its tables, the scales and origins that turn
// millimetres into pixels, the page numbers of its settings and the screen's font state.
#pragma once
#include <cstdint>

#include "docmodel/cColorTable.h"
#include "docmodel/cFontTable.h"
#include "docmodel/cStyleTable.h"

// Where the screen's fonts are selected: the document pane binds it to its font cache and
// display. selectFont gives false when no such font can be had.
class cScreenFontTarget {
public:
    virtual ~cScreenFontTarget() = default;
    virtual bool selectFont(int16_t fontNumber, int32_t pixelHeight, uint8_t styleBits) = 0;
    virtual void selectStockFont() = 0;
};

constexpr double mmPerPoint = 25.4 / 72.0;

// A point size as a character height in pixels at the given pixels per millimetre; 0 (the
// system's default height) for sizes below 1.
int32_t fontPixelHeight(int32_t pointSize, double scale);

class cDocInfo {
public:
    cDocInfo();

    double ceilToDevice(double length) const;
    void docToDevice(double x, double y, int32_t& px, int32_t& py) const;
    void deviceToDoc(int32_t px, int32_t py, double& x, double& y) const;
    // 1 when a font was selected, 0 when nothing changed.
    int selectScreenFont(int32_t fontIndex, int32_t pointSize, uint8_t styleBits);

    bool inchUnits = false, wholePageView = false, specialChars = false;
    int32_t firstPageNumber = 1;
    double hScale = 0, vScale = 0, layoutScale = 0;
    double printerHScale = 0, printerVScale = 0;
    double paperWidth = 0, pageHeightInView = 0, paperHeight = 0;
    double printerOffsets[4] = {};
    double marginsInEffect[4] = {};
    double margins[4] = {};
    double pageGapDerived = 0, pageGap = 4.0001;
    int32_t baseScrollStep = 0, scrollStep = 0, hScrollStep = 0;
    int32_t deviceOriginY = 0, deviceOriginX = 0;
    double docOriginX = 0, docOriginY = 0;
    double defaultTabInterval = 0;
    int16_t tabKind = 0;
    cStyleTable styles;
    cColorTable colors;
    cFontTable fonts;
    cScreenFontTarget* screen = nullptr;

    int32_t currentFont = -1, currentHeight = 0, requestedSize = 0, currentStyle = 0;
};
