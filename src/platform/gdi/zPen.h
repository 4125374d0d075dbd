// A pen: style, width in logical units and colour. Width 0 or 1 draws one device pixel wide
// whatever the mapping; wider pens are round-capped.
#pragma once
#include <cstdint>

#include "platform/core/zGeometry.h"
#include "platform/gdi/zGdiCodes.h"

class zPen {
public:
    zPen(int32_t style, int32_t width, zColor color) : style_(style), width_(width < 0 ? 0 : width), color_(color & 0xFFFFFF) {}
    explicit zPen(zColor color) : zPen(zGdi::psSolid, 0, color) {}
    virtual ~zPen() = default;

    int32_t style() const { return style_; }
    int32_t width() const { return width_; }
    zColor color() const { return color_; }
    bool isNull() const { return style_ == zGdi::psNull; }
    // Stock pens belong to the layer: popping or replacing never deletes them.
    bool isStock() const { return stock_; }

    static zPen* stockBlack();
    static zPen* stockNull();

private:
    int32_t style_;
    int32_t width_;
    zColor color_;
    bool stock_ = false;
    friend struct zStockObjects;
};
