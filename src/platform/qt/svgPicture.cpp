// SVG files rendered by Qt's SVG module.
#include "platform/gdi/svgPicture.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

bool renderSvgFile(const std::string& path, int32_t width, int32_t height, std::vector<uint32_t>& argb) {
    // Cleared before any check, so every failure leaves the output empty.
    argb.clear();
    // The upper limit keeps the 32-bit image to at most 4096 x 4096 x 4 bytes, 64 MiB.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return false;
    const QString name = QString::fromLocal8Bit(path.c_str());
    // The renderer would also take a folder or a device; only a readable regular file is read.
    const QFileInfo info(name);
    if (!info.isFile() || !info.isReadable()) return false;
    QSvgRenderer renderer(name);
    if (!renderer.isValid()) return false;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return false;
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is converted and replaced below.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, width, height));
    }
    // Painting used premultiplied alpha, while callers get straight alpha: half-transparent red
    // goes from 0x80800000 to 0x80FF0000.
    image = image.convertToFormat(QImage::Format_ARGB32);
    argb.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Pixel (x, y) lands at y * width + x, rows running from the top without gaps.
        for (int x = 0; x < width; ++x) argb[size_t(y) * size_t(width) + size_t(x)] = line[x];
    }
    return true;
}
