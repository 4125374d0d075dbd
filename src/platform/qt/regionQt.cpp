// Regions over QRegion, which keeps them as banded rectangles with the same exclusive edges.
#include <QPolygon>
#include <QRegion>

#include "platform/gdi/zRegion.h"
#include "platform/qt/regionQt.h"

// Each region owns its own Impl, so impl_ can be dereferenced without a null check throughout this
// code.
zRegion::zRegion() : impl_(std::make_unique<Impl>()) {}
zRegion::zRegion(const zRect& r) : impl_(std::make_unique<Impl>()) {
    // An empty rectangle leaves the region empty. Otherwise edges become a size: left 2, right 10
    // gives width 8, covering x from 2 to 9.
    if (!r.isEmpty()) impl_->region = QRegion(r.left, r.top, r.width(), r.height());
}
zRegion::zRegion(const zPoint* points, int32_t count, int32_t fillMode) : impl_(std::make_unique<Impl>()) {
    // Fewer than three points enclose no area, so the region stays empty.
    if (!points || count < 3) return;
    QPolygon poly;
    poly.reserve(count);
    for (int32_t i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
    // Every fill mode other than winding is treated as odd-even.
    impl_->region = QRegion(poly, fillMode == zGdi::winding ? Qt::WindingFill : Qt::OddEvenFill);
}
// Copies the Impl itself, so later changes to either region don't show in the other.
zRegion::zRegion(const zRegion& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
zRegion& zRegion::operator=(const zRegion& other) {
    if (this != &other) *impl_ = *other.impl_;
    return *this;
}
zRegion::~zRegion() = default;

// The result is built in a local region and stored last, so this object may also be one of the
// operands. An unknown operation returns the error before that store and leaves the region as it
// was; a copy ignores b.
int32_t zRegion::combine(const zRegion& a, const zRegion& b, int32_t op) {
    QRegion r;
    switch (op) {
    case zGdi::rgnAnd: r = a.impl_->region.intersected(b.impl_->region); break;
    case zGdi::rgnOr: r = a.impl_->region.united(b.impl_->region); break;
    case zGdi::rgnXor: r = a.impl_->region.xored(b.impl_->region); break;
    case zGdi::rgnDiff: r = a.impl_->region.subtracted(b.impl_->region); break;
    case zGdi::rgnCopy: r = a.impl_->region; break;
    default: return zGdi::regionError;
    }
    impl_->region = r;
    return kind();
}

void zRegion::offset(int32_t dx, int32_t dy) { impl_->region.translate(dx, dy); }
bool zRegion::contains(zPoint p) const { return impl_->region.contains(QPoint(p.x, p.y)); }
bool zRegion::isEmpty() const { return impl_->region.isEmpty(); }
zRect zRegion::bounds() const {
    const QRect b = impl_->region.boundingRect();
    // The exclusive edges are computed as position plus size, because QRect's own right() and
    // bottom() are one less.
    if (b.isEmpty()) return {};
    return {b.x(), b.y(), b.x() + b.width(), b.y() + b.height()};
}
std::vector<zRect> zRegion::rects() const {
    std::vector<zRect> out;
    for (const QRect& r : impl_->region) out.push_back({r.x(), r.y(), r.x() + r.width(), r.y() + r.height()});
    return out;
}
int32_t zRegion::kind() const {
    // Counts the rectangles of the banded form: an L shape needs two, so it is complex although it
    // is one connected area.
    const int n = impl_->region.rectCount();
    return n == 0 ? zGdi::nullRegion : n == 1 ? zGdi::simpleRegion : zGdi::complexRegion;
}
bool operator==(const zRegion& a, const zRegion& b) { return a.impl_->region == b.impl_->region; }
