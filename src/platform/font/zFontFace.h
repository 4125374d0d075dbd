// One face of the catalogue and its realisations at pixel sizes: text metrics and the
// 256-entry table of integer advances that both measuring and drawing use, so carets, hit
// tests and pixels agree.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "platform/font/zFont.h"
#include "platform/font/zFontCatalogue.h"

// A face realised at one em size in pixels.
struct zFontInstance {
    const zFontFace* face = nullptr;
    int32_t em = 0;
    zTextMetrics metrics;
    std::array<int32_t, 256> advance{};
    int32_t underlinePos = 0;        // pixels below the baseline of the underline's top
    int32_t underlineThickness = 1;
    int32_t strikeOutPos = 0;        // pixels above the baseline of the strike-out's top

    // The width of a run: the sum of its advances.
    int32_t extent(const char* text, int32_t count) const {
        int32_t w = 0;
        for (int32_t i = 0; i < count; ++i) w += advance[uint8_t(text[i])];
        return w;
    }
};

// Design values of a face in font units, as the metric rules read them.
struct zFaceDesign {
    int32_t unitsPerEm = 1000;
    int32_t winAscent = 0, winDescent = 0;
    int32_t hheaAscent = 0, hheaDescent = 0, hheaLineGap = 0;  // hhea descent negative below
    int32_t avgCharWidth = 0, advanceWidthMax = 0;
    int32_t underlinePosition = -100, underlineThickness = 50;  // post table: position negative below
    int32_t strikeOutPosition = 250, strikeOutSize = 50;
    int32_t overhang = 0;  // synthetic faces only
    std::array<int32_t, 256> advance{};  // per byte, design units
};

class zFontFace {
public:
    zFontFace(zFontFaceInfo info, bool bold, bool italic) : info_(std::move(info)), bold_(bold), italic_(italic) {}
    virtual ~zFontFace() = default;

    const zFontFaceInfo& info() const { return info_; }
    bool bold() const { return bold_; }
    bool italic() const { return italic_; }
    bool isSymbol() const { return info_.charSet == 2; }
    virtual const zSyntheticFace* synthetic() const { return nullptr; }
    // The character drawn for a byte: Symbol faces take the byte itself, the others go through
    // Windows-1252.
    virtual char32_t codePoint(uint8_t byte) const;
    // A byte the face has no glyph for but draws as a rule across its advance: 1 horizontal
    // (at the height of a minus), 2 vertical (through the whole cell); 0 for glyphs.
    virtual int32_t ruleOf(uint8_t byte) const {
        (void)byte;
        return 0;
    }
    virtual const zFaceDesign& design() const = 0;

    // The realisation at em pixels (at least 1), made once and kept.
    const zFontInstance& at(int32_t em) const;

private:
    zFontFaceInfo info_;
    bool bold_, italic_;
    mutable std::mutex lock_;
    mutable std::map<int32_t, std::unique_ptr<zFontInstance>> sizes_;
};

// The metric rules, from design values at em pixels.
void computeFontInstance(const zFaceDesign& d, int32_t em, bool bold, bool italic, uint8_t pitchAndFamily,
                         uint8_t charSet, zFontInstance& out);
