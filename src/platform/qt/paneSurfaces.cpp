// Window surfaces and the paint hook: onPaint runs on the surface clipped to the invalid
// region, the widget's paint event only copies the surface and XORs the caret over it,
// scrolling moves surface pixels, and a resize keeps the overlap.
#include <QPainter>
#include <QWidget>
#include <cstring>

#include "platform/gdi/zWindowDisplay.h"
#include "platform/qt/painterDevice.h"
#include "platform/qt/qtWindowPeer.h"
#include "platform/win/zCaret.h"
#include "platform/win/zWindow.h"
#include "platform/win/zWindowPeer.h"

namespace {

class paneSurface : public zWindowSurface {
public:
    paneSurface() : device(&image, 32) {}
    ~paneSurface() override { device.setImage(nullptr); }

    // Brings the surface to the client size: the overlap keeps its pixels, the rest takes the
    // background until it is painted.
    bool fit(zSize size, zColor background) {
        if (size.width <= 0 || size.height <= 0) return false;
        if (!image.isNull() && image.width() == size.width && image.height() == size.height) return true;
        QImage next(size.width, size.height, QImage::Format_RGB32);
        if (next.isNull()) return false;
        next.fill(toQColor(background));
        device.setImage(nullptr);
        if (!image.isNull()) {
            QPainter p(&next);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, image);
        }
        image = std::move(next);
        device.setImage(&image);
        return true;
    }

    QImage image;
    zPainterDevice device;
    bool painted = false;  // false until the first paint: exposures then need painting
};

// Moves the pixels that land in target from target offset by (-dx, -dy), in place: rows are
// taken in the order that never overwrites a row before it was read, and memmove copes with
// the overlap within a row.
void moveRows(QImage& image, const zRect& target, int32_t dx, int32_t dy) {
    const qsizetype line = image.bytesPerLine();
    const size_t bytes = size_t(target.width()) * 4;
    uchar* bits = image.bits();
    if (!bits) return;
    const qsizetype left = qsizetype(target.left) * 4, sourceLeft = qsizetype(target.left - dx) * 4;
    const bool whole = target.left == 0 && dx == 0 && qsizetype(bytes) == line;
    if (whole) {
        // Full rows are one block.
        std::memmove(bits + qsizetype(target.top) * line, bits + qsizetype(target.top - dy) * line,
                     size_t(target.height()) * size_t(line));
        return;
    }
    if (dy > 0) {
        for (int32_t y = target.bottom - 1; y >= target.top; --y)
            std::memmove(bits + y * line + left, bits + (y - dy) * line + sourceLeft, bytes);
    } else {
        for (int32_t y = target.top; y < target.bottom; ++y)
            std::memmove(bits + y * line + left, bits + (y - dy) * line + sourceLeft, bytes);
    }
}

paneSurface* surfaceOf(zWindow& w, bool make) {
    if (!w.surface()) {
        if (!make) return nullptr;
        w.setSurface(std::make_unique<paneSurface>());
    }
    auto* s = static_cast<paneSurface*>(w.surface());
    const zRect c = w.clientRect();
    if (!s->fit({c.width(), c.height()}, w.background())) return nullptr;
    return s;
}

// The window's widget while it paints on frames only (null otherwise).
qtClientWidget* onFrames(const zWindow& w) {
    qtClientWidget* client = clientWidgetOf(w);
    return client && client->paintsOnFrame ? client : nullptr;
}

zDisplayCaps windowCaps(const zWindow& w) {
    zDisplayCaps caps;
    const zRect c = w.clientRect();
    caps.width = c.width();
    caps.height = c.height();
    caps.deviceName = "DISPLAY";
    return caps;
}

class surfaceHook : public zPaintHook {
public:
    void paintInvalid(zWindow& w) override {
        // A paint asked for at once waits for the frame's.
        if (qtClientWidget* c = onFrames(w); c && !c->toolkitPainting) return;
        paneSurface* s = surfaceOf(w, true);
        if (!s) {
            w.validate();
            return;
        }
        // The region is taken before painting: what the paint invalidates waits for the next.
        zRegion region;
        for (const zRect& r : w.invalidRects()) region.combine(region, zRegion(r), zGdi::rgnOr);
        const bool erase = w.invalidErase();
        const zRect box = region.bounds();
        w.validate();
        s->painted = true;
        zDisplay d(zDisplay::kindWindow, &s->device, windowCaps(w));
        d.setSystemClip(&region);
        if (erase) {
            const zBrush background(w.background());
            d.fillRegion(region, background);
        }
        d.lock();
        w.onPaint(d, box);  // may delete the window: nothing of it is touched afterwards
        d.unlock();
    }

    void blit(zWindow& w, void* painter, const zRect& rect) override {
        auto* p = static_cast<QPainter*>(painter);
        const QRect r(rect.left, rect.top, rect.width(), rect.height());
        paneSurface* s = surfaceOf(w, false);
        if (!s) {
            p->fillRect(r, toQColor(w.background()));
            return;
        }
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->drawImage(r, s->image, r);
        const zCaretState& caret = zCaret::state();
        if (caret.owner == &w && caret.visible() && caret.width > 0 && caret.height > 0 && caret.blinkOn) {
            const QRect c = QRect(caret.x, caret.y, caret.width, caret.height).intersected(r);
            p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            if (caret.kind == caretBitmap && caret.pattern.size() == size_t(caret.width) * size_t(caret.height)) {
                const QImage pattern(reinterpret_cast<const uchar*>(caret.pattern.data()), caret.width, caret.height,
                                     caret.width * 4, QImage::Format_RGB32);
                p->drawImage(c, pattern, c.translated(-caret.x, -caret.y));
            } else {
                p->fillRect(c, caret.kind == caretGrey ? QBrush(Qt::white, Qt::Dense4Pattern) : QBrush(Qt::white));
            }
        }
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    void resized(zWindow& w, zSize) override { surfaceOf(w, false); }

    void scrolled(zWindow& w, int32_t dx, int32_t dy, const zRect& area, const zRect* clip) override {
        paneSurface* s = surfaceOf(w, false);
        // On frames only the whole area is painted anew: no pixel is moved.
        if (!s || onFrames(w)) return;
        const zRect limit = clip ? area.intersect(*clip) : area;
        // The rows and columns that receive pixels, inside the surface; their sources lie in it too.
        const zRect bounds{0, 0, s->image.width(), s->image.height()};
        const zRect target = area.offset(dx, dy).intersect(limit).intersect(bounds).intersect(area.intersect(bounds).offset(dx, dy));
        if (target.isEmpty()) return;
        moveRows(s->image, target, dx, dy);
    }

    bool exposed(zWindow& w, const zRect&) override {
        // The surface holds every pixel once painted: an exposure then only needs a copy.
        paneSurface* s = surfaceOf(w, false);
        return !s || !s->painted;
    }
};

surfaceHook theHook;

}  // namespace

void installSurfacePainting() { setPaintHook(&theHook); }

zWindowDisplay::zWindowDisplay(zWindow& window)
    : zDisplay(kindWindow, nullptr, windowCaps(window)), window_(window) {
    if (paneSurface* s = surfaceOf(window, true)) {
        tracker_ = std::make_unique<zTouchTracker>(s->device);
        setDevice(tracker_.get());
    }
}

zWindowDisplay::~zWindowDisplay() {
    setDevice(nullptr);
    const zRect drawn = touched();
    if (!drawn.isEmpty() && window_.peer()) window_.peer()->update(drawn);
}

bool copySurface(zWindow& window, zBitmap& out) {
    paneSurface* s = surfaceOf(window, false);
    if (!s || !out.create(s->image.width(), s->image.height())) return false;
    for (int y = 0; y < s->image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(s->image.constScanLine(y));
        for (int x = 0; x < s->image.width(); ++x) out.setPixel(x, y, line[x] & 0xFFFFFFu);
    }
    return true;
}

bool grabWindow(zWindow& window, zBitmap& out) {
    auto* widget = window.peer() ? static_cast<QWidget*>(window.peer()->nativeHandle()) : nullptr;
    if (!widget) return false;
    const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shot.isNull() || !out.create(shot.width(), shot.height())) return false;
    for (int y = 0; y < shot.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) out.setPixel(x, y, line[x] & 0xFFFFFFu);
    }
    return true;
}
