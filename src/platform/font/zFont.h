// A logical font as CreateFont describes it. The face is found in the font catalogue when the
// font is made; measuring and drawing realise it at a pixel size on a display.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class zFontFace;

// Text metrics of a realised font, in device pixels.
struct zTextMetrics {
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internalLeading = 0;
    int32_t externalLeading = 0;
    int32_t aveCharWidth = 0;
    int32_t maxCharWidth = 0;
    int32_t weight = 400;
    int32_t overhang = 0;
    int32_t digitizedAspectX = 96;
    int32_t digitizedAspectY = 96;
    uint8_t firstChar = 0x20;
    uint8_t lastChar = 0xFF;
    uint8_t defaultChar = 0x1F;
    uint8_t breakChar = 0x20;
    uint8_t italic = 0;
    uint8_t underlined = 0;
    uint8_t struckOut = 0;
    uint8_t pitchAndFamily = 0;
    uint8_t charSet = 0;
};

class zFont {
public:
    // height: negative = the em in logical units, positive = the cell height, 0 = 16 pixels.
    // escapement in tenths of a degree, counter-clockwise. Weight 600 and above is bold.
    // Width, orientation, precisions and quality are kept for the stored forms only.
    zFont(int32_t height, int32_t width, int32_t escapement, int32_t orientation, int32_t weight, bool italic,
          bool underline, bool strikeOut, uint8_t charSet, uint8_t outPrecision, uint8_t clipPrecision,
          uint8_t quality, uint8_t pitchAndFamily, const char* faceName);
    // The short form most callers use: face, height (as above), weight, italic, underline.
    zFont(const char* faceName, int32_t height, int32_t weight = 400, bool italic = false, bool underline = false);
    virtual ~zFont();
    zFont(const zFont&) = delete;
    zFont& operator=(const zFont&) = delete;

    // False when no face could be found for it (no catalogue face at all): selecting it then
    // leaves the display's current font in place.
    bool isValid() const { return face_ != nullptr; }
    bool isStock() const { return stock_; }
    // The device-default stock font: 16 pixels on screens and bitmaps, 12 points on printers.
    bool isDeviceDefault() const { return deviceDefault_; }

    int32_t height() const { return height_; }
    int32_t width() const { return width_; }
    int32_t escapement() const { return escapement_; }
    int32_t orientation() const { return orientation_; }
    int32_t weight() const { return weight_; }
    bool italic() const { return italic_; }
    bool underline() const { return underline_; }
    bool strikeOut() const { return strikeOut_; }
    uint8_t charSet() const { return charSet_; }
    uint8_t outPrecision() const { return outPrecision_; }
    uint8_t clipPrecision() const { return clipPrecision_; }
    uint8_t quality() const { return quality_; }
    uint8_t pitchAndFamily() const { return pitchAndFamily_; }
    // The name asked for, and the catalogue face it was matched to.
    const std::string& faceName() const { return faceName_; }
    const zFontFace* face() const { return face_; }

    // The em in device pixels for a device height h (the mapped height): see the constructor.
    int32_t emPixels(int32_t deviceHeight) const;

    static zFont* stockDeviceDefault();
    static zFont* stockSystemFixed();

private:
    int32_t height_, width_, escapement_, orientation_, weight_;
    bool italic_, underline_, strikeOut_;
    uint8_t charSet_, outPrecision_, clipPrecision_, quality_, pitchAndFamily_;
    std::string faceName_;
    const zFontFace* face_ = nullptr;
    bool stock_ = false;
    bool deviceDefault_ = false;
    friend class zFontCatalogue;
};
