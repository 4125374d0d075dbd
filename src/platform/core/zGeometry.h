// Points, sizes, rectangles and colours as the windowing layer and its callers exchange them:
// device coordinates are 32-bit integers, and a rectangle covers [left, right) x [top, bottom).
#pragma once
#include <cstdint>

struct zPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const zPoint&, const zPoint&) = default;
};

struct zSize {
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const zSize&, const zSize&) = default;
};

struct zRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;   // exclusive
    int32_t bottom = 0;  // exclusive

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(zPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    zRect offset(int32_t dx, int32_t dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // The common part; empty (all zero) when the two do not overlap.
    zRect intersect(const zRect& o) const {
        zRect r{left > o.left ? left : o.left, top > o.top ? top : o.top,
                right < o.right ? right : o.right, bottom < o.bottom ? bottom : o.bottom};
        return r.isEmpty() ? zRect{} : r;
    }
    // The smallest rectangle holding both; an empty side does not count.
    zRect unite(const zRect& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        return {left < o.left ? left : o.left, top < o.top ? top : o.top,
                right > o.right ? right : o.right, bottom > o.bottom ? bottom : o.bottom};
    }
    friend bool operator==(const zRect&, const zRect&) = default;
};

// A colour as the stored forms and drawing calls carry it: 0x00BBGGRR.
using zColor = uint32_t;
constexpr zColor zRgb(uint8_t r, uint8_t g, uint8_t b) { return zColor(r) | (zColor(g) << 8) | (zColor(b) << 16); }
constexpr uint8_t zRed(zColor c) { return uint8_t(c & 0xFF); }
constexpr uint8_t zGreen(zColor c) { return uint8_t((c >> 8) & 0xFF); }
constexpr uint8_t zBlue(zColor c) { return uint8_t((c >> 16) & 0xFF); }
