/*
 * Holds a full copy of the last contents in memory. Publishing and the foreign hook both replace
 * that copy and raise the change count, and differ only in whether the contents count as owned.
 * Failed reads leave the caller's output as it was.
 */
#include "platform/clip/zClipboardStore.h"

bool zMemoryClipboardStore::publish(const zClipContents& contents) {
    contents_ = contents;
    ++changes_;
    owned_ = true;
    return true;
}

void zMemoryClipboardStore::setForeign(const zClipContents& contents) {
    contents_ = contents;
    ++changes_;
    owned_ = false;
}

bool zMemoryClipboardStore::hasType(const std::string& mime) {
    for (const auto& item : contents_.items)
        if (item.first == mime) return true;
    return false;
}

bool zMemoryClipboardStore::read(const std::string& mime, std::string& bytes) {
    for (const auto& item : contents_.items)
        if (item.first == mime) {
            bytes = item.second;
            return true;
        }
    return false;
}

bool zMemoryClipboardStore::readImage(zClipImage& image) {
    if (!hasImage()) return false;
    image = contents_.image;
    return true;
}
