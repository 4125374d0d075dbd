// A region of device pixels: unions of rectangles and filled polygons, combined with AND, OR,
// XOR, DIFF and COPY. Rectangles cover [left, right) x [top, bottom).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/zGeometry.h"
#include "platform/gdi/zGdiCodes.h"

class zRegion {
public:
    zRegion();
    explicit zRegion(const zRect& r);
    // fillMode: zGdi::alternate or zGdi::winding.
    zRegion(const zPoint* points, int32_t count, int32_t fillMode);
    zRegion(const zRegion& other);
    zRegion& operator=(const zRegion& other);
    ~zRegion();

    // this = a op b (op zGdi::rgnAnd .. rgnCopy; COPY takes a); answers the kind of region
    // left (zGdi::nullRegion, simpleRegion, complexRegion).
    int32_t combine(const zRegion& a, const zRegion& b, int32_t op);
    void offset(int32_t dx, int32_t dy);
    bool contains(zPoint p) const;
    bool isEmpty() const;
    zRect bounds() const;
    // The region as disjoint rectangles, top to bottom, left to right.
    std::vector<zRect> rects() const;
    int32_t kind() const;
    friend bool operator==(const zRegion& a, const zRegion& b);

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};
