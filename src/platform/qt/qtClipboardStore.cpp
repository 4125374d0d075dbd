// The system clipboard over QClipboard: items become the MIME types of one QMimeData, text
// travels as Qt's plain text and the picture as Qt's image data.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/clip/zClipboardStore.h"

namespace {

// This one type name goes through Qt's text calls in publish, hasType and read; other names are
// passed to QMimeData as they are, with raw bytes.
const char* const textMime = "text/plain;charset=utf-8";

class qtClipboardStore : public zClipboardStore {
public:
    explicit qtClipboardStore(QClipboard* clipboard) : clipboard_(clipboard) {
        // Changes this program did not make are someone else's contents.
        connection_ = QObject::connect(clipboard_, &QClipboard::dataChanged, [this] {
            // setMimeData can emit dataChanged before it returns; without this flag a single
            // publish would count as two changes.
            if (publishing_) return;
            ++changes_;
            owned_ = false;
        });
    }
    // The lambda holds a bare this and was connected without a context object, so Qt would not
    // drop the connection when the store goes.
    ~qtClipboardStore() override { QObject::disconnect(connection_); }

    // Replaces the whole clipboard with one new QMimeData. On false the clipboard, the count and
    // the ownership stay as they were.
    bool publish(const zClipContents& contents) override {
        auto* data = new QMimeData;
        for (const auto& [mime, bytes] : contents.items) {
            if (mime == textMime) data->setText(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
            else data->setData(QString::fromLatin1(mime.c_str()), QByteArray(bytes.data(), qsizetype(bytes.size())));
        }
        const zClipImage& im = contents.image;
        // A picture without a size is left out, and the items are still published.
        if (im.width > 0 && im.height > 0) {
            QImage image(im.width, im.height, QImage::Format_RGB32);
            if (image.isNull()) {
                delete data;
                return false;
            }
            for (int32_t y = 0; y < im.height; ++y) {
                auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                // Pixels run row by row without padding: at width 10, x 3 of row 2 is index 23.
                // The top byte is forced to FF, so 0x123456 is stored as 0xFF123456; readImage
                // masks it off again.
                for (int32_t x = 0; x < im.width; ++x) row[x] = 0xFF000000u | im.pixels[size_t(y) * im.width + x];
            }
            data->setImageData(image);
        }
        publishing_ = true;
        clipboard_->setMimeData(data);  // the clipboard owns it now
        publishing_ = false;
        ++changes_;
        owned_ = true;
        return true;
    }

    bool hasType(const std::string& mime) override {
        const QMimeData* data = clipboard_->mimeData();
        if (!data) return false;
        return mime == textMime ? data->hasText() : data->hasFormat(QString::fromLatin1(mime.c_str()));
    }

    // Leaves bytes untouched when it returns false; an empty value of a present type still gives
    // true.
    bool read(const std::string& mime, std::string& bytes) override {
        const QMimeData* data = clipboard_->mimeData();
        if (!data || !hasType(mime)) return false;
        const QByteArray b = mime == textMime ? data->text().toUtf8() : data->data(QString::fromLatin1(mime.c_str()));
        bytes.assign(b.constData(), size_t(b.size()));
        return true;
    }

    bool hasImage() override {
        const QMimeData* data = clipboard_->mimeData();
        return data && data->hasImage();
    }

    bool readImage(zClipImage& out) override {
        const QMimeData* data = clipboard_->mimeData();
        if (!data || !data->hasImage()) return false;
        // Whatever format the picture arrives in, the conversion makes each pixel one 32-bit QRgb,
        // which the row cast below relies on.
        const QImage image = qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32);
        if (image.isNull() || image.width() <= 0 || image.height() <= 0) return false;
        zClipImage im;
        im.width = image.width();
        im.height = image.height();
        im.pixels.resize(size_t(im.width) * size_t(im.height));
        for (int32_t y = 0; y < im.height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int32_t x = 0; x < im.width; ++x) im.pixels[size_t(y) * im.width + x] = row[x] & 0xFFFFFFu;
        }
        // Assigned only once complete, so a failed read leaves the caller's image alone.
        out = std::move(im);
        return true;
    }

    uint32_t changeCount() override { return changes_; }
    bool ownsContents() override { return owned_; }

private:
    // Borrowed from QGuiApplication, never deleted here; the store must not be used after the
    // application is gone.
    QClipboard* clipboard_;
    QMetaObject::Connection connection_;
    // Goes up for own and foreign changes alike; compare it for equality, as it wraps.
    uint32_t changes_ = 0;
    bool owned_ = false;
    bool publishing_ = false;
};

}  // namespace

std::unique_ptr<zClipboardStore> makeSystemClipboardStore() {
    if (!QGuiApplication::instance()) return nullptr;  // no window system: the caller falls back
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return nullptr;
    return std::make_unique<qtClipboardStore>(clipboard);
}
