// The stock pens and brushes every display starts with. They live as long as the program and
// are never deleted by a display.
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zPen.h"

struct zStockObjects {
    template <class T> static T* mark(T* object) {
        object->stock_ = true;
        return object;
    }
};

zPen* zPen::stockBlack() {
    static zPen* pen = zStockObjects::mark(new zPen(zGdi::psSolid, 0, 0));
    return pen;
}
zPen* zPen::stockNull() {
    static zPen* pen = zStockObjects::mark(new zPen(zGdi::psNull, 0, 0));
    return pen;
}
zBrush* zBrush::stockWhite() {
    static zBrush* brush = zStockObjects::mark(new zBrush(zRgb(255, 255, 255)));
    return brush;
}
zBrush* zBrush::stockLightGrey() {
    static zBrush* brush = zStockObjects::mark(new zBrush(zRgb(192, 192, 192)));
    return brush;
}
zBrush* zBrush::stockBlack() {
    static zBrush* brush = zStockObjects::mark(new zBrush(zRgb(0, 0, 0)));
    return brush;
}
zBrush* zBrush::stockHollow() {
    static zBrush* brush = zStockObjects::mark(new zBrush(zBrush::hollow()));
    return brush;
}
