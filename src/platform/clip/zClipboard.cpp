/*
 * Maps format numbers and 8-bit text onto the MIME types of a clipboard store. Each offer is
 * merged into pending_ and the whole set is published again, because a store replaces its contents
 * at every publish. New contents therefore start with empty(); without it an offer joins whatever
 * pending_ still holds. Reads never look at pending_ but ask the store, so they also see what
 * other programs put there. A metafile picture goes out with a rendered image and a marker item,
 * which keeps that image from being taken for a bitmap.
 */
#include "platform/clip/zClipboard.h"

#include <cstring>
#include <utility>
#include <vector>

#include "platform/core/zCp1252.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/heap.h"
#include "platform/wmf/wmfPlayer.h"

namespace {

const char* const textMime = "text/plain;charset=utf-8";
const char* const metafileMime = "application/x-cavorin-metafilepict";
// Marks a picture that is only the rendering of the metafile beside it, not a bitmap offered.
const char* const renderingMime = "application/x-cavorin-rendering";
// Renderings of metafiles stay within this many pixels a side.
constexpr int32_t maxRendering = 2048;

// The rendering of a metafile picture for programs that read only images: its extents
// (0.01 mm) at the screen's 96 pixels per inch, on white.
bool render(const zMetafilePict& pict, zClipImage& out) {
    auto side = [](int32_t ext) {
        // An inch is 2540 units, and adding 1270 rounds to the nearest pixel: 1000 units give
        // 97270 / 2540 = 38. The product is 64-bit because a large extent times 96 overflows 32
        // bits. An extent of zero or less counts as unknown and gives 256.
        const int64_t px = ext > 0 ? (int64_t(ext) * 96 + 1270) / 2540 : 256;
        // An extent of 5 rounds to 0 pixels, which becomes 1 so that the bitmap has a size.
        return int32_t(px < 1 ? 1 : px > maxRendering ? maxRendering : px);
    };
    const int32_t w = side(pict.xExt), h = side(pict.yExt);
    zBitmap bitmap(w, h);
    if (bitmap.isEmpty()) return false;
    {
        zBitmapDisplay d(bitmap);
        // The metafile need not paint every pixel, so the ground is laid first.
        d.fillRect({0, 0, w, h}, zBrush(0xFFFFFF));
        playMetafile(pict.metafile, d, {0, 0, w, h});
        d.release();
    }
    out.width = w;
    out.height = h;
    out.pixels.resize(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) out.pixels[size_t(y) * size_t(w) + size_t(x)] = bitmap.pixel(x, y);
    return true;
}

std::string lowerAscii(std::string s) {
    // Only A to Z change, whatever the locale, so a name gives the same key everywhere.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// Registered names in order of registration; format 0xC000 + i is entry i.
std::vector<std::string>& registeredNames() {
    // One list for the whole process, built at first use. Entries are only appended, since a
    // format number is an index into it and removing one would renumber the rest.
    static std::vector<std::string> names;
    return names;
}

// Only the given bytes are written; the extra ones stay as globalAlloc returned them. Null when
// the allocation fails, and the caller of getData or getText then owns the block.
uint8_t* heapCopy(const std::string& bytes, size_t extra) {
    auto* block = static_cast<uint8_t*>(globalAlloc(bytes.size() + extra, true));
    if (block && !bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
    return block;
}

}  // namespace

// A null store is replaced here, so store_ is never null and the other methods use it untested.
zClipboard::zClipboard(std::unique_ptr<zClipboardStore> store)
    : store_(store ? std::move(store) : std::make_unique<zMemoryClipboardStore>()) {}

zClipboard::~zClipboard() = default;

uint32_t zClipboard::registerFormat(const char* name) {
    if (!name || !*name) return 0;
    auto& names = registeredNames();
    // Names are kept in lower case, so "Notes" and "NOTES" meet the same entry. The first name
    // registered gets 0xC000, the next new one 0xC001.
    const std::string key = lowerAscii(name);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == key) return cfFirstRegistered + uint32_t(i);
    // The last number given out is 0xC000 + 0x3FFE = 0xFFFE, which keeps formats within 16 bits.
    if (names.size() >= 0x3FFF) return 0;  // the registered range is full
    names.push_back(key);
    return cfFirstRegistered + uint32_t(names.size() - 1);
}

std::string zClipboard::mimeType(uint32_t format) {
    const auto& names = registeredNames();
    // The lower bound is tested first, so the unsigned subtraction cannot wrap.
    if (format < cfFirstRegistered || format - cfFirstRegistered >= names.size()) return {};
    std::string mime = "application/x-";
    for (char c : names[format - cfFirstRegistered]) {
        // "My Data/2" is stored as "my data/2" and travels as "application/x-my-data-2".
        const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '+';
        mime += keep ? c : '-';  // a MIME type has no room for blanks or slashes
    }
    return mime;
}

bool zClipboard::empty() {
    pending_ = zClipContents();
    return store_->publish(pending_);
}

bool zClipboard::hasPending(const std::string& mime) const {
    for (const auto& item : pending_.items)
        if (item.first == mime) return true;
    return false;
}

// Replaces the bytes under a type already there, so pending_ holds at most one item for each type.
void zClipboard::setPending(const std::string& mime, std::string bytes) {
    for (auto& item : pending_.items)
        if (item.first == mime) {
            item.second = std::move(bytes);
            return;
        }
    pending_.items.emplace_back(mime, std::move(bytes));
}

bool zClipboard::offer(const std::string& mime, std::string bytes) {
    setPending(mime, std::move(bytes));
    return store_->publish(pending_);
}

bool zClipboard::setData(uint32_t format, const void* bytes, size_t n) {
    if (format == cfText) {
        // The copy supplies the NUL that setText stops at, which the caller's n bytes may lack.
        // Null bytes give an empty text, not a failure.
        const std::string text(static_cast<const char*>(bytes), bytes ? n : 0);
        return setText(text.c_str());
    }
    const std::string mime = mimeType(format);
    // Bitmap and metafile numbers have no MIME type here and are refused; they have their own
    // setters. No bytes at all is a valid offer.
    if (mime.empty() || (n && !bytes)) return false;
    return offer(mime, std::string(static_cast<const char*>(bytes), n));
}

bool zClipboard::setText(const char* text) {
    if (!text) return false;
    // CR LF becomes LF; a lone CR stays what it is.
    std::string lf;
    for (const char* p = text; *p; ++p) {
        // Reading p[1] stays inside the text: after a non-NUL byte there is at least the ending
        // NUL.
        if (p[0] == '\r' && p[1] == '\n') continue;
        lf += *p;
    }
    return offer(textMime, cp1252ToUtf8(lf.data(), lf.size()));
}

bool zClipboard::setMetafilePict(const zMetafilePict& pict) {
    uint32_t n = 0;
    uint8_t* block = encodeMetafilePict(pict, &n);
    if (!block) return false;
    // The encoded block comes from the global heap, so it is copied and freed at once, before any
    // later step.
    std::string bytes(reinterpret_cast<const char*>(block), n);
    globalFree(block);
    // Programs that read only images get a rendering, unless a bitmap was offered.
    if (pending_.image.width == 0 || hasPending(renderingMime)) {
        zClipImage image;
        if (render(pict, image)) {
            pending_.image = std::move(image);
            // Only the marker's presence counts, so it carries no bytes. If rendering fails, the
            // metafile is still offered.
            setPending(renderingMime, {});
        }
    }
    return offer(metafileMime, std::move(bytes));
}

bool zClipboard::setBitmap(int32_t width, int32_t height, const uint32_t* pixels) {
    if (width <= 0 || height <= 0 || !pixels) return false;
    pending_.image.width = width;
    pending_.image.height = height;
    pending_.image.pixels.assign(pixels, pixels + size_t(width) * size_t(height));
    // The image is now a real bitmap: with the marker left in, has(cfBitmap) would deny it and the
    // next metafile would overwrite it.
    std::erase_if(pending_.items, [](const auto& item) { return item.first == renderingMime; });
    return store_->publish(pending_);
}

bool zClipboard::has(uint32_t format) {
    switch (format) {
    case cfText: return store_->hasType(textMime);
    case cfBitmap: return store_->hasImage() && !store_->hasType(renderingMime);
    case cfMetafilePict: return store_->hasType(metafileMime);
    default: {
        const std::string mime = mimeType(format);
        return !mime.empty() && store_->hasType(mime);
    }
    }
}

uint8_t* zClipboard::getData(uint32_t format, uint32_t* n) {
    if (format == cfText) {
        char* text = getText();
        // The size counts the ending NUL, so "ab" gives 3. On failure n is left untouched.
        if (text && n) *n = uint32_t(std::strlen(text) + 1);
        return reinterpret_cast<uint8_t*>(text);
    }
    // A bitmap has no MIME type here, so cfBitmap gives null; getBitmap is its way out.
    const std::string mime = format == cfMetafilePict ? std::string(metafileMime) : mimeType(format);
    std::string bytes;
    if (mime.empty() || !store_->read(mime, bytes) || bytes.size() > UINT32_MAX) return nullptr;
    uint8_t* block = heapCopy(bytes, 0);
    if (block && n) *n = uint32_t(bytes.size());
    return block;
}

char* zClipboard::getText() {
    std::string utf8;
    if (!store_->read(textMime, utf8)) return nullptr;
    const std::string bytes = utf8ToCp1252(utf8.data(), utf8.size());
    // Every LF gets its CR; a CR LF from outside stays one line end. The text ends at a NUL.
    std::string crlf;
    for (size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
        // The CR of a CR LF is dropped because the LF brings its own on the next round: "a\r\nb"
        // and "a\nb" both become "a\r\nb". A lone CR is kept.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        if (bytes[i] == '\n') crlf += '\r';
        crlf += bytes[i];
    }
    return reinterpret_cast<char*>(heapCopy(crlf, 1));
}

bool zClipboard::getMetafilePict(zMetafilePict& pict) {
    std::string bytes;
    return store_->read(metafileMime, bytes) &&
           decodeMetafilePict(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), pict);
}

// Going through has() hides the rendering of a metafile, though the store does hold an image then.
bool zClipboard::getBitmap(zClipImage& image) { return has(cfBitmap) && store_->readImage(image); }

uint32_t zClipboard::changeCount() { return store_->changeCount(); }

bool zClipboard::ownsContents() { return store_->ownsContents(); }
