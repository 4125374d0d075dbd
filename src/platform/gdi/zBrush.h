// A brush: solid colour, hatch pattern in a colour (over the background colour in opaque
// background mode), or hollow (paints nothing).
#pragma once
#include <cstdint>

#include "platform/core/zGeometry.h"
#include "platform/gdi/zGdiCodes.h"

class zBrush {
public:
    explicit zBrush(zColor color) : kind_(zGdi::bsSolid), color_(color & 0xFFFFFF) {}
    // hatch: zGdi::hsHorizontal .. zGdi::hsDiagCross.
    zBrush(int32_t hatch, zColor color) : kind_(zGdi::bsHatched), hatch_(hatch), color_(color & 0xFFFFFF) {}
    static zBrush hollow() { zBrush b(0u); b.kind_ = zGdi::bsHollow; return b; }
    virtual ~zBrush() = default;

    int32_t kind() const { return kind_; }
    int32_t hatch() const { return hatch_; }
    zColor color() const { return color_; }
    bool isHollow() const { return kind_ == zGdi::bsHollow; }
    bool isStock() const { return stock_; }

    static zBrush* stockWhite();
    static zBrush* stockLightGrey();
    static zBrush* stockBlack();
    static zBrush* stockHollow();

private:
    int32_t kind_;
    int32_t hatch_ = 0;
    zColor color_;
    bool stock_ = false;
    friend struct zStockObjects;
};
