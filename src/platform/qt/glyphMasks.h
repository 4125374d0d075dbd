// Antialiased glyph coverage as Qt renders it at whole-pixel positions, made once per face,
// size and byte, and blended onto 32-bit images by a loop of our own. Text runs are the hot
// path of every pane; Qt's glyph drawing spends most of its time around the blend, not in it.
// Glyphs always stand at whole pixels here, so a cached mask is exactly what Qt would draw.
#pragma once
#include <QImage>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class installedFace;

struct glyphMask {
    int32_t left = 0;    // the mask's top-left from the pen position on the baseline
    int32_t top = 0;
    int32_t width = 0;   // 0: no ink (a blank)
    int32_t height = 0;
    bool usable = true;  // false: Qt draws it (it outgrew its box, is a rule, or the face blends otherwise)
    std::vector<uint8_t> coverage;  // width x height, 0 (none) to 255 (full)

    // The glyph blended in one ink over one plain paper, pixel for pixel (paper where there is no
    // ink): over that paper drawing is a copy. The last two pairs are kept.
    struct tinted {
        uint32_t ink = 0, paper = 0;
        std::vector<uint32_t> pixels;
    };
    mutable tinted tints[2];
    mutable int32_t nextTint = 0;
};

// The masks of one face at one em size, one per byte, each made on first use. Users hold
// guard() while they read masks.
class glyphMaskSet {
public:
    std::mutex& guard() { return lock_; }
    // Sizes above this draw through Qt (large glyphs are rare and their masks big).
    static constexpr int32_t largestEm = 128;

    glyphMaskSet(const installedFace& face, int32_t em);
    const installedFace& face() const { return face_; }
    // Whether our blend reproduces Qt's for this face (measured once per face); when it does
    // not, no mask is usable and Qt draws the face's text.
    bool matchesQt() const;
    const glyphMask& mask(uint8_t byte) {
        if (!masks_[byte]) masks_[byte] = render(byte);
        return *masks_[byte];
    }

private:
    std::unique_ptr<glyphMask> render(uint8_t byte) const;

    const installedFace& face_;
    int32_t em_;
    std::array<std::unique_ptr<glyphMask>, 256> masks_;
    std::mutex lock_;
};

// Blends the glyphs of a run in the colour (0xRRGGBB) onto an RGB32 image inside the clip
// rectangle, at pen positions x[i] on the baseline. False, with nothing drawn, when a glyph
// has no usable mask (the caller then draws the run through Qt).
bool blendGlyphRun(QImage& image, const QRect& clip, glyphMaskSet& masks, const char* bytes, const int32_t* x,
                   int32_t count, int32_t baseline, uint32_t color);

// On by default; tests turn it off to draw the same text through Qt and compare.
void enableGlyphMasks(bool on);
bool glyphMasksEnabled();
