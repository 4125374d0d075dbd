// The system side of the clipboard: contents as MIME types with bytes, plus one picture.
// The clipboard object maps formats and text onto it; the in-process store serves tests and
// headless runs, the system store (qt/) serves the screen.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A picture of width x height pixels 0xRRGGBB, top row first.
struct zClipImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

struct zClipContents {
    std::vector<std::pair<std::string, std::string>> items;  // MIME type, bytes
    zClipImage image;                                         // none when width is 0
};

class zClipboardStore {
public:
    virtual ~zClipboardStore() = default;
    // Replaces the whole contents; false when the system refused.
    virtual bool publish(const zClipContents& contents) = 0;
    virtual bool hasType(const std::string& mime) = 0;
    // The bytes under a type; false when there are none.
    virtual bool read(const std::string& mime, std::string& bytes) = 0;
    virtual bool hasImage() = 0;
    virtual bool readImage(zClipImage& image) = 0;
    // Rises whenever the contents change, by this program or another.
    virtual uint32_t changeCount() = 0;
    // Whether the contents are the ones this program published last.
    virtual bool ownsContents() = 0;
};

// A clipboard inside this process: what tests and headless runs use.
class zMemoryClipboardStore : public zClipboardStore {
public:
    bool publish(const zClipContents& contents) override;
    bool hasType(const std::string& mime) override;
    bool read(const std::string& mime, std::string& bytes) override;
    bool hasImage() override { return contents_.image.width > 0; }
    bool readImage(zClipImage& image) override;
    uint32_t changeCount() override { return changes_; }
    bool ownsContents() override { return owned_; }

    // Test hook: another program puts these contents on the clipboard.
    void setForeign(const zClipContents& contents);

private:
    zClipContents contents_;
    uint32_t changes_ = 0;
    bool owned_ = false;
};

// The system clipboard of the screen, over the window system's clipboard.
std::unique_ptr<zClipboardStore> makeSystemClipboardStore();
