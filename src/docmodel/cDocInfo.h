// The formatting context of one document: its tables, the scales and origins that turn
// millimetres into pixels, the page numbers of its settings and the screen's font state.
#pragma once
#include <cstdint>

#include "docmodel/cColorTable.h"
#include "docmodel/cFontTable.h"
#include "docmodel/cStyleTable.h"
#include "platform/dlg/fontServer.h"
#include "platform/dlg/zListItems.h"

class cInstalledFontList;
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
// Device units per millimetre are dots per inch times this: one expression wherever a scale is
// set, so that the normal view's scale is the layout scale to the last bit.
constexpr double inverseInch = 1.0 / 25.4;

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
    cDocInfo(const cDocInfo&) = delete;
    cDocInfo& operator=(const cDocInfo&) = delete;

    double ceilToDevice(double length) const;
    void docToDevice(double x, double y, int32_t& px, int32_t& py) const;
    void deviceToDoc(int32_t px, int32_t py, double& x, double& y) const;
    // 1 when a font was selected, 0 when nothing changed. Through the screen target when one
    // is set, else from the screen font cache into the screen display; the stock font when no
    // table font can be had.
    int selectScreenFont(int32_t fontIndex, int32_t pointSize, uint8_t styleBits);
    // The same for the device lines are broken on: the printer display while one is set (its
    // font changed only when needed), else the screen.
    int selectFont(int32_t fontIndex, int32_t pointSize, uint8_t styleBits);
    // Binds both font caches to the installed faces (positions as the font table stores them).
    void attachInstalledFonts(const cInstalledFontList& installed);
    // After the installed fonts changed: the font table is bound again and both caches start
    // over on the new list.
    void rebindFonts(cInstalledFontList& installed);
    // A new font for a viewer's text, owned by the caller; sized with the printer's vertical
    // scale when printerScale is set, else with the current display's. Null when no font can
    // be had.
    zFont* createFont(const cGraphFontSpec& spec, int32_t escapement, bool printerScale) const;
    // Where text is measured: the current display, or the reference display while the current
    // one is a metafile (which has no metrics of its own); the screen display when neither is
    // set. Null when the document has no display at all.
    zDisplay* measuringDisplay() const;
    // Whether the view's scale is another than the layout scale (the whole-page view's).
    bool scaledView() const { return layoutScale > 0 && vScale > 0 && vScale != layoutScale; }
    // Runs `measure` with the scales set to the layout scale's, then sets them back. An object's
    // size in millimetres that comes from screen pixels is measured there: the whole-page view's
    // coarse pixels would give another size, and the text's line breaks with it, at every switch
    // of the view. Without a layout scale, or in the normal view, `measure` runs as things are.
    template <class F>
    void atLayoutScale(F&& measure) {
        const double h = hScale, v = vScale;
        if (scaledView()) {
            vScale = layoutScale;
            hScale = layoutHScale > 0 ? layoutHScale : layoutScale * (h / v);
        }
        measure();
        hScale = h;
        vScale = v;
    }

    bool inchUnits = false, wholePageView = false, specialChars = false;
    int32_t firstPageNumber = 1;
    double hScale = 0, vScale = 0, layoutScale = 0;
    double layoutHScale = 0;   // the horizontal scale that goes with the layout scale; 0: the view's ratio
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
    // The table index and style byte the line engines last asked for, with requestedSize its
    // size, on whichever display they work (the screen, or the printer while printing): the
    // face of the text an object in the line stands among.
    int32_t lineFont = 0, lineStyle = 0;
    void noteLineFont(int32_t fontIndex, int32_t pointSize, uint8_t styleBits) {
        lineFont = fontIndex < 0 ? 0 : fontIndex;
        requestedSize = pointSize;
        lineStyle = styleBits;
    }

    // The device's default font, selected when no table font can be had (a stock object).
    zFont* stockFont() const { return stockFont_; }
    const cFontServer& screenFonts() const { return screenFonts_; }
    const cFontServer& printerFonts() const { return printerFonts_; }
    // The font the printer display holds, as (font number, pixel height, style); -1 for its
    // default font, -2 when not known (after the installed fonts changed).
    static constexpr int32_t printerFontUnknown = -2;
    int32_t printerFontNumber() const { return printerFont_; }

private:
    bool printerFontChangeNeeded(int32_t number, int32_t height, uint8_t style) const;
    int printerSelectCachedFont(int32_t number, int32_t height, uint8_t style, zFont* font);

    zFont* stockFont_;
    zListItems faces_;
    cFontServer screenFonts_, printerFonts_;
    int32_t printerFont_ = -1, printerHeight_ = 0;
    uint8_t printerStyle_ = 0;
};
