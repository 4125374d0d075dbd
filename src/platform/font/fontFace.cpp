// Realising a face at a pixel size: the text metrics and integer advances from the face's
// design values, with the rounding rules every display shares.
#include "platform/font/zFontFace.h"

#include <algorithm>

namespace {
// ceil(v * em / upm) and round(v * em / upm) in integers, for v >= 0.
int32_t scaleUp(int64_t v, int64_t em, int64_t upm) { return int32_t((v * em + upm - 1) / upm); }
// Rounds halves away from zero. The sign of the added upm matters because division truncates: -100
// at em 16 and upm 1000 gives -4200 / 2000 = -2, where adding would give -1.
int32_t scaleRound(int64_t v, int64_t em, int64_t upm) {
    const int64_t num = 2 * v * em + (v >= 0 ? upm : -upm);
    return int32_t(num / (2 * upm));
}
}  // namespace

char32_t zFontFace::codePoint(uint8_t byte) const { return isSymbol() ? char32_t(byte) : cp1252ToUnicode(byte); }

void computeFontInstance(const zFaceDesign& d, int32_t em, bool bold, bool italic, uint8_t pitchAndFamily,
                         uint8_t charSet, zFontInstance& out) {
    const int64_t upm = d.unitsPerEm > 0 ? d.unitsPerEm : 1000;
    zTextMetrics& m = out.metrics;
    out.em = em;
    // Ascent and descent are rounded up separately and then summed, so the height can exceed the
    // scaled total: 905 and 212 at em 16 and upm 1000 give 15 + 4 = 19, not 18.
    m.ascent = scaleUp(std::max(0, d.winAscent), em, upm);
    m.descent = scaleUp(std::max(0, d.winDescent), em, upm);
    m.height = m.ascent + m.descent;
    m.internalLeading = m.height - em;
    // The line gap less what the Windows cell already adds over the hhea height; hheaDescent is
    // negative, so subtracting it adds. Gap 90, cell 800 + 250 and hhea 800 + 200 leave 40. A
    // negative result becomes 0.
    const int64_t gap = int64_t(d.hheaLineGap) - ((int64_t(d.winAscent) + d.winDescent) - (int64_t(d.hheaAscent) - d.hheaDescent));
    m.externalLeading = scaleRound(std::max<int64_t>(0, gap), em, upm);
    m.aveCharWidth = scaleRound(std::max(0, d.avgCharWidth), em, upm);
    m.maxCharWidth = scaleRound(std::max(0, d.advanceWidthMax), em, upm);
    m.weight = bold ? 700 : 400;
    m.overhang = scaleRound(std::max(0, d.overhang), em, upm);
    m.italic = italic ? 1 : 0;
    m.pitchAndFamily = pitchAndFamily;
    m.charSet = charSet;
    m.firstChar = charSet == 2 ? 0x20 : 0x1E;
    m.lastChar = 0xFF;
    m.defaultChar = charSet == 2 ? 0x1F : 0x1F;
    m.breakChar = 0x20;
    for (int b = 0; b < 256; ++b) out.advance[b] = scaleRound(std::max(0, d.advance[b]), em, upm);
    // The design position is negative below the baseline, so it is negated to count pixels
    // downwards, at least 1.
    out.underlinePos = std::max(1, scaleRound(-int64_t(d.underlinePosition), em, upm));
    out.underlineThickness = std::max(1, scaleRound(d.underlineThickness, em, upm));
    out.strikeOutPos = std::max(1, scaleRound(d.strikeOutPosition, em, upm));
}

const zFontInstance& zFontFace::at(int32_t em) const {
    if (em < 1) em = 1;
    // Held from lookup to insertion, so each size is computed once even when threads ask together.
    // Entries are never erased and sit behind pointers, so returned references stay valid as long
    // as the face.
    std::lock_guard<std::mutex> hold(lock_);
    auto it = sizes_.find(em);
    if (it != sizes_.end()) return *it->second;
    auto inst = std::make_unique<zFontInstance>();
    inst->face = this;
    computeFontInstance(design(), em, bold_, italic_, info_.pitchAndFamily, info_.charSet, *inst);
    const zFontInstance& ref = *inst;
    sizes_.emplace(em, std::move(inst));
    return ref;
}
