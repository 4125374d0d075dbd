// The application's clipboard object: registered private formats, 8-bit text, metafile
// pictures and bitmaps, offered together as one set of contents. Format numbers keep the
// values callers compare: 1 text, 2 bitmap, 3 metafile picture, 0xC000 and up registered.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/clip/zClipboardStore.h"
#include "platform/wmf/zMetafile.h"

constexpr uint32_t cfText = 1;
constexpr uint32_t cfBitmap = 2;
constexpr uint32_t cfMetafilePict = 3;
constexpr uint32_t cfFirstRegistered = 0xC000;

class zClipboard {
public:
    // Over the given store; without one, over the in-process store.
    explicit zClipboard(std::unique_ptr<zClipboardStore> store = nullptr);
    ~zClipboard();
    zClipboard(const zClipboard&) = delete;
    zClipboard& operator=(const zClipboard&) = delete;

    // The number of a named private format: the same for the same name (ignoring ASCII case)
    // for the life of the process, 0xC000 or above; 0 for an empty name.
    static uint32_t registerFormat(const char* name);
    // The MIME type a registered format travels as: "application/x-" and the name in lower
    // case ("Cavorin-Editor" -> "application/x-cavorin-editor"); empty for other numbers.
    static std::string mimeType(uint32_t format);

    // Starts new contents; what was offered before is gone.
    bool empty();
    // Each offer adds to the contents started by empty(); an offer of a format already there
    // replaces it. False when the format is unknown or the system refused.
    bool setData(uint32_t format, const void* bytes, size_t n);
    // Text up to its NUL, Windows-1252 with CR LF line ends; it travels as UTF-8 with LF.
    bool setText(const char* text);
    // Travels as the private metafile type, with a rendering as image for programs that read
    // only images (not reported as a bitmap here); false for a record without a metafile.
    bool setMetafilePict(const zMetafilePict& pict);
    // Pixels 0xRRGGBB, top row first.
    bool setBitmap(int32_t width, int32_t height, const uint32_t* pixels);

    bool has(uint32_t format);
    bool hasText() { return has(cfText); }
    // A copy from the global heap that the caller frees, and its size; null when the format
    // is not there or memory runs out. Text comes back as by getText.
    uint8_t* getData(uint32_t format, uint32_t* n);
    // The text as Windows-1252 with CR LF line ends and a NUL (characters the code page
    // lacks are '?'), from the global heap; null when there is none.
    char* getText();
    // False, with the record unchanged, when there is none or it is damaged.
    bool getMetafilePict(zMetafilePict& pict);
    bool getBitmap(zClipImage& image);

    uint32_t changeCount();
    bool ownsContents();

    zClipboardStore& store() { return *store_; }

private:
    bool offer(const std::string& mime, std::string bytes);
    bool hasPending(const std::string& mime) const;
    void setPending(const std::string& mime, std::string bytes);

    std::unique_ptr<zClipboardStore> store_;
    zClipContents pending_;
};
