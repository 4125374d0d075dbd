// Pictures written for people to look at: a bitmap as a PNG file.
#include <QImage>
#include <QString>
#include <filesystem>

#include "platform/test/imageDisplay.h"

bool writePngFile(const zBitmap& bitmap, const std::string& path) {
    if (bitmap.isEmpty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const QImage image(reinterpret_cast<const uchar*>(bitmap.bits()), bitmap.width(), bitmap.height(),
                       bitmap.width() * 4, QImage::Format_RGB32);
    return image.save(QString::fromStdString(path), "PNG");
}
