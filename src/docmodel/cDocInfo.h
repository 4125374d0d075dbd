// The formatting context of one document: its tables, the scales and origins that turn
// millimetres into pixels, the page numbers of its settings and the screen's font state.
#pragma once
#include <cstdint>

#include "docmodel/cColorTable.h"
#include "docmodel/cFontTable.h"
#include "docmodel/cStyleTable.h"

class cObjectList;
class zDisplay;
class zFont;

// Where the screen's fonts are selected: the document pane binds it to its font cache and
// display. selectFont gives false when no such font can be had.
class cScreenFontTarget {
public:
    virtual ~cScreenFontTarget() = default;
    virtual bool selectFont(int16_t fontNumber, int32_t pixelHeight, uint8_t styleBits) = 0;
    virtual void selectStockFont() = 0;
};

constexpr double mmPerPoint = 25.4 / 72.0;

// The 6-byte font description of viewer records: style bits (bit 0 bold, bit 1 italic, bit 2
// underline), font-table index, point size (signed) and colour index, which fonts ignore.
struct cGraphFontSpec {
    uint8_t style = 0;
    int16_t fontIndex = 0;
    int8_t pointSize = 0;
    int16_t colorIndex = 0;
};
enum : uint8_t { fontSpecBold = 1, fontSpecItalic = 2, fontSpecUnderline = 4 };
// Font-table index of the Symbol font, the third of every document's standard fonts.
constexpr int16_t symbolFontIndex = 2;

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
    // A new font for a viewer's text, owned by the caller; sized with the printer's vertical
    // scale when printerScale is set, else with the current display's. Null when no font can
    // be had.
    zFont* createFont(const cGraphFontSpec& spec, int32_t escapement, bool printerScale) const;
    // Where text is measured: the current display, or the reference display while the current
    // one is a metafile (which has no metrics of its own); the screen display when neither is
    // set. Null when the document has no display at all.
    zDisplay* measuringDisplay() const;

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
    cObjectList* objects = nullptr;
    // The screen display fonts are selected into; the current display (where output goes now:
    // screen, bitmap, printer or metafile); the reference display that measures while the
    // current one is a metafile; the printer's display while a printer is ready.
    zDisplay* screenDisplay = nullptr;
    zDisplay* currentDisplay = nullptr;
    zDisplay* referenceDisplay = nullptr;
    zDisplay* printerDisplay = nullptr;

    int32_t currentFont = -1, currentHeight = 0, requestedSize = 0, currentStyle = 0;
};
