// The ruler band above a document's text: a scale in centimetres or inches, the page margins,
// the indent markers and tab stops of the caret's or the selected paragraphs, and drags that
// change them. The ruler changes only its own copy; after a drag its change kind tells the
// pane what to apply to the document.
#pragma once
#include <cstdint>
#include <memory>

#include "docmodel/cParaAttr.h"
#include "platform/core/zGeometry.h"

class cDocEditor;
class cDocInfo;
class zBitmap;
class zDisplay;
struct zMouseEvt;

// Mixed flags: the selected paragraphs differ in these.
enum : uint16_t { rulerMixedFirst = 4, rulerMixedLeft = 8, rulerMixedRight = 0x10, rulerMixedTabs = 0x20 };

class cDocRuler {
public:
    static constexpr int32_t bandHeight = 23;  // pixels

    cDocRuler(cDocEditor& editor, cDocInfo& doc, int32_t height = bandHeight);
    virtual ~cDocRuler();

    // The caret's or the selection's paragraph attributes and the page margins; 1 (and the band
    // repaints) when anything shown changed.
    int32_t update(const cParaAttr& para, uint16_t mixed, const double margins[4]);
    void setParaAttrs(const cParaAttr& para);
    void setMargins(const double margins[4]);
    void setWidth(int32_t pixels) { width = pixels; }
    // Shown only while the digits could be loaded.
    void show(bool on) { visible = on && digits_ ? 1 : 0; }
    void invalidate(int32_t erase);
    void invalidateTabRow();

    void paint(zDisplay& display, const zRect& update);
    int32_t mouseDown(const zMouseEvt& e);
    int32_t mouseMove(const zMouseEvt& e);
    int32_t mouseUp(const zMouseEvt& e);
    bool dragging() const { return draggedMargin >= 0 || draggedMarker >= 0 || draggedTab >= 0; }

    // A pixel column as a page position, on the 1 mm grid or the 1.27 mm one in inch units.
    double snapX(int32_t column) const;
    // The device column of a page position.
    int32_t deviceX(double mm) const;

    // --- State -----------------------------------------------------------------------------------
    int32_t visible = 0;
    int32_t changeKind = 0;    // 0 nothing, 1 indents or tabs, 2 page margins
    int32_t width = 0, height = bandHeight;
    int32_t draggedMargin = -1;  // 0 left, 1 right
    int32_t draggedMarker = -1;  // 1 first line, 2 left indent box, 3 left indent pointer, 4 right indent
    int32_t draggedTab = -1;
    int32_t newTab = 0;
    int16_t drawCount = -1;
    int16_t tabDragState = 0;    // 0 on the band, 1 just left, 2 just back, 3 off
    int16_t scrollState = -1;
    int16_t repaintPending = 0;
    double previousDragX = -1, dragX = -1;
    int32_t leftMarginX = 0, topRowY = 6, rightMarginX = 0, lowerRowY = 15;
    zRect firstLineRect{}, leftBoxRect{}, leftPointerRect{}, rightIndentRect{};
    zRect rightMarginZone{}, leftMarginZone{};
    double margins[4] = {};
    cParaAttr attributes;
    uint16_t mixed = 0;

    // How panes get their ruler; null from the factory means no ruler could be made.
    using factory = cDocRuler* (*)(cDocEditor& editor);
    static void setFactory(factory f);
    static cDocRuler* create(cDocEditor& editor);

private:
    // Where a dragged item stands before the drag moves it (mm from the page's left edge).
    double itemX() const;
    void paintBand(zDisplay& d, const zRect& update);
    void drawScale(zDisplay& d);
    void drawMarkers(zDisplay& d);
    void drawTabs(zDisplay& d);
    void drawDigit(zDisplay& d, int32_t x, int32_t digit);
    // The dragged item's outline at a position, drawn twice to take it away again.
    void drawDragged(zDisplay& d, double x);
    bool scrollDuringDrag(bool right, double& x);
    zRect bandRect(int32_t top) const;
    void endDrag();

    cDocEditor& editor_;
    cDocInfo& doc_;
    std::unique_ptr<zBitmap> digits_;
};
