// The mouse over a selected embedded object: the handle zones and their cursors, the resize
// rubber band that keeps proportions at the corners and never goes below the minimum size,
// and the zoom rectangle dragged inside the object's plot area.
#include <algorithm>
#include <cmath>

#include "doceditor/cDocEditor.h"
#include "objects/cObject.h"
#include "platform/core/zEvents.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zWindowDisplay.h"

// Turns mouse events over a selected object into a resize or a zoom drag. A hover in onMouseMove
// has handleCursor store a handle code and a cursor, and objectPress reads both to choose the
// gesture, captures the mouse and sets resizingObject_ or draggingInObject_. While one of these
// flags is set, moves update that gesture's rectangle, resizeObjectFrame working out the resize,
// and onMouseUp erases the outline and hands over the result. Outlines are drawn in XOR, so each
// must be drawn again from unchanged coordinates before its rectangle changes or is dropped.
void resizeObjectFrame(int32_t handle, int32_t x, int32_t y, zRect& f, zSize start, zSize minimum, int32_t yMin) {
    const int32_t w0 = start.width, h0 = start.height, minW = minimum.width, minH = minimum.height;
    // A frame that began without width or height has no proportions to keep.
    const bool proportional = w0 > 0 && h0 > 0;
    switch (handle) {
        case 3: case 6: case 8:
            // The left edge stays put. With left 100 and minimum width 40, a pointer at 120 gives
            // right 140.
            f.right = x - f.left >= minW ? x : f.left + minW;
            // At handles 6 and 8 the width leads and the height follows from the starting
            // proportions.
            if (handle == 6 && proportional) {
                const int32_t t = f.bottom - (f.right - f.left) * h0 / w0;
                const int32_t clamped = std::max(std::min(t, f.bottom - minH), yMin);
                // When the top had to be clamped, the width is worked back from the height that is
                // left. Start 200 by 100, left 0, bottom 100, yMin 0, pointer at 300: the top
                // would be -50, becomes 0, and right returns to 200.
                if (clamped != t) f.right = (f.bottom - clamped) * w0 / h0 + f.left;
                f.top = clamped;
            } else if (handle == 8 && proportional) {
                f.bottom = (f.right - f.left) * h0 / w0 + f.top;
                // Start 200 by 100 with minimum height 30: a width of 40 gives height 20, so the
                // frame becomes 60 by 30.
                if (f.bottom - f.top < minH) {
                    f.bottom = f.top + minH;
                    f.right = f.left + w0 * minH / h0;
                }
            }
            break;
        case 2: case 10:
            // The yMin limit is applied last, so it wins over the minimum height.
            f.top = std::max(std::min(y, f.bottom - minH), yMin);
            // At handles 10 and 12 the height leads instead. Start 200 by 100 with minimum width
            // 80: a height of 30 gives width 60, so the frame becomes 80 by 40.
            if (handle == 10 && proportional) {
                f.right = (f.bottom - f.top) * w0 / h0 + f.left;
                if (f.right - f.left < minW) {
                    f.top = f.bottom - h0 * minW / w0;
                    f.right = f.left + minW;
                }
            }
            break;
        case 4: case 12:
            f.bottom = std::max(y, f.top + minH);
            if (handle == 12 && proportional) {
                f.right = (f.bottom - f.top) * w0 / h0 + f.left;
                if (f.right - f.left < minW) {
                    f.bottom = h0 * minW / w0 + f.top;
                    f.right = f.left + minW;
                }
            }
            break;
        default:
            break;
    }
}

// Needs a selected object, which the caller checks. The handle goes out through resizeHandle_,
// cleared first so that a point outside the zones leaves 0.
int32_t cDocEditor::handleCursor(int32_t x, int32_t y) {
    const zRect& f = objectFrame_;
    cObject* object = selectedObject_;
    resizeHandle_ = 0;
    zRect plot{};
    object->plotRect(plot);
    const bool inPlot = x >= f.left + plot.left && x < f.left + plot.right && y >= f.top + plot.top &&
                        y < f.top + plot.bottom;
    int32_t cursor = inPlot ? cursorCross : cursorArrow;
    const bool height = object->canResizeHeight() != 0, width = object->canResizeWidth() != 0;
    const int32_t cornerW = object->cornerZoneWidth(), cornerH = object->cornerZoneHeight();
    // The bottom and top strips are tested before the right edge, so the same corner gives 12 from
    // its bottom strip and 8 from its right strip.
    if (y >= f.bottom - 5) {
        if (height) {
            if (width && x >= f.right - cornerW / 2) resizeHandle_ = 12, cursor = cursorSizeNwse;
            else resizeHandle_ = 4, cursor = cursorSizeNs;
        }
    } else if (y < f.top + 5) {
        if (height) {
            if (width && x >= f.right - cornerW / 2) resizeHandle_ = 10, cursor = cursorSizeNesw;
            else resizeHandle_ = 2, cursor = cursorSizeNs;
        }
    } else if (x >= f.right - 5 && width) {
        // A frame no taller than cornerH has no corner zones here; its right edge then changes the
        // width alone.
        if (height && f.bottom - f.top > cornerH && y >= f.bottom - cornerH / 2) resizeHandle_ = 8, cursor = cursorSizeNwse;
        else if (height && f.bottom - f.top > cornerH && y < f.top + cornerH / 2) resizeHandle_ = 6, cursor = cursorSizeNesw;
        else resizeHandle_ = 3, cursor = cursorSizeWe;
    }
    return cursor;
}

int32_t cDocEditor::onMouseMove(const zMouseEvt& e) {
    if (rulerMouse(e, 1)) return 1;
    if (resizingObject_) {
        const zRect old = resizeFrame_;
        // The window row of document height 0, above which the frame's top may not be dragged.
        const int32_t yMin = doc().info().deviceOriginY + int32_t(std::floor(-doc().info().docOriginY * doc().info().vScale));
        resizeObjectFrame(resizeHandle_, e.x, e.y, resizeFrame_, startSize_, minimumSize_, yMin);
        if (!(old == resizeFrame_)) {
            // XOR: drawing the old band again takes it away.
            drawRubberBand(old);
            drawRubberBand(resizeFrame_);
        }
        return 1;
    }
    if (draggingInObject_) {
        // Erases the old rectangle, so it must run before zoomCorner_ changes.
        drawZoomRectangle();
        zoomCorner_.x = std::clamp(e.x, zoomPlot_.left, zoomPlot_.right);
        zoomCorner_.y = std::clamp(e.y, zoomPlot_.top, zoomPlot_.bottom);
        drawZoomRectangle();
        return 1;
    }
    if (doc().mouseSelecting()) {
        dragSelectionTo(e);
        return 1;
    }
    int32_t cursor = cursorIBeam;
    if (!editable_) cursor = cursorAppStarting;
    else {
        // Drops the handle of an earlier hover; handleCursor sets it again if the pointer is still
        // on a zone.
        if (paneHasFocus()) resizeHandle_ = 0;
        if (!paneHasFocus() || e.y < textTop_) cursor = cursorArrow;
        else if (objectSelected() && selectedObject_ && !selectedObject_->isAnimating() && e.x >= objectFrame_.left &&
                 e.x < objectFrame_.right && e.y >= objectFrame_.top && e.y < objectFrame_.bottom)
            cursor = handleCursor(e.x, e.y);
    }
    // While busy the cursor is recorded but not set.
    if (cursor != paneCursorId_) {
        paneCursorId_ = cursor;
        if (!busy_) setCursor(cursor);
    }
    return 1;
}

void cDocEditor::drawRubberBand(const zRect& f) {
    // A grey XOR frame and a second one 3 pixels inside: drawn twice it leaves no trace.
    zWindowDisplay d(*this);
    zPen grey(zRgb(128, 128, 128));
    d.pushPen(&grey);
    d.setROP2(zGdi::r2XorPen);
    auto frame = [&](const zRect& r) {
        // The fifth point repeats the first to close the outline.
        const zPoint pts[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
        d.polyline(pts, 5);
    };
    frame(f);
    frame(zRect{f.left + 3, f.top + 3, f.right - 3, f.bottom - 3});
    d.popPen();
}

void cDocEditor::drawZoomRectangle() {
    const zRect r{std::min(zoomStart_.x, zoomCorner_.x), std::min(zoomStart_.y, zoomCorner_.y),
                  std::max(zoomStart_.x, zoomCorner_.x), std::max(zoomStart_.y, zoomCorner_.y)};
    // Too thin a rectangle is skipped alike when drawing and when erasing, so the XOR pairs still
    // match.
    if (r.width() <= 1 || r.height() <= 1) return;
    zWindowDisplay d(*this);
    zPen dotted(zGdi::psDot, 0, zRgb(128, 128, 128));
    d.pushPen(&dotted);
    d.setROP2(zGdi::r2XorPen);
    const zPoint pts[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    d.polyline(pts, 5);
    d.popPen();
}

// Returns 1 when the object takes the press; on 0 onMouseDown passes it to mousePress.
int32_t cDocEditor::objectPress(const zMouseEvt& e) {
    if (!objectSelected() || !selectedObject_) return 0;
    // The cursor is checked too, because a move without focus keeps the old handle but sets the
    // arrow.
    if (resizeHandle_ != 0 && (paneCursorId_ == cursorSizeNwse || paneCursorId_ == cursorSizeNesw ||
                              paneCursorId_ == cursorSizeWe || paneCursorId_ == cursorSizeNs)) {
        setCapture();
        resizeFrame_ = objectFrame_;
        startSize_ = {objectFrame_.width(), objectFrame_.height()};
        const double minW = selectedObject_->minimumWidth(doc().info().inchUnits ? 1 : 0);
        const double minH = selectedObject_->minimumHeight(doc().info().inchUnits ? 1 : 0);
        // The factor keeps rounding noise from adding a pixel: 100.000001 would round up to 101,
        // but scaled down it gives 100.
        minimumSize_.width = minW > 0 ? int32_t(std::ceil(0.9999 * doc().info().hScale * minW)) : 0;
        minimumSize_.height = minH > 0 ? int32_t(std::ceil(0.9999 * doc().info().vScale * minH)) : 0;
        resizingObject_ = 1;
        drawRubberBand(resizeFrame_);
        return 1;
    }
    zRect plot{};
    selectedObject_->plotRect(plot);
    zoomPlot_ = zRect{objectFrame_.left + plot.left, objectFrame_.top + plot.top, objectFrame_.left + plot.right,
                     objectFrame_.top + plot.bottom};
    const bool inFrame = e.x >= objectFrame_.left && e.x < objectFrame_.right && e.y >= objectFrame_.top &&
                         e.y < objectFrame_.bottom;
    if (!e.isDoubleClick() && inFrame && e.x >= zoomPlot_.left && e.x < zoomPlot_.right && e.y >= zoomPlot_.top &&
        e.y < zoomPlot_.bottom) {
        // Both corners start at the press, so the first move finds nothing to erase.
        zoomStart_ = zoomCorner_ = zPoint{e.x, e.y};
        setCapture();
        draggingInObject_ = 1;
        return 1;
    }
    // With Shift a press in the frame extends the text selection instead.
    return inFrame && !(e.keys & mkShift) ? 1 : 0;
}

int32_t cDocEditor::onMouseUp(const zMouseEvt& e) {
    if (e.button != 1) return 0;
    if (rulerMouse(e, 2)) return 1;
    if (resizingObject_) {
        // The band is taken away before the resize can change what lies under it.
        drawRubberBand(resizeFrame_);
        releaseCapture();
        resizeSelectedObjectTo(resizeFrame_);
        return 1;
    }
    if (draggingInObject_) {
        // Worked out before the corners are reset; the size test matches drawZoomRectangle's, so
        // only a rectangle that was visible counts.
        const zRect r{std::min(zoomStart_.x, zoomCorner_.x), std::min(zoomStart_.y, zoomCorner_.y),
                      std::max(zoomStart_.x, zoomCorner_.x), std::max(zoomStart_.y, zoomCorner_.y)};
        const bool large = r.width() > 1 && r.height() > 1;
        drawZoomRectangle();
        draggingInObject_ = 0;
        releaseCapture();
        if (large) finishObjectContentDrag(r);
        zoomPlot_ = {};
        zoomStart_ = zoomCorner_ = {};
        return 1;
    }
    return mouseRelease(e);
}

// Ends the drag as a release does, but without passing on a rectangle; onChar calls it for
// character 27.
void cDocEditor::cancelZoomRectangle() {
    drawZoomRectangle();
    draggingInObject_ = 0;
    releaseCapture();
    zoomPlot_ = {};
    zoomStart_ = zoomCorner_ = {};
}
