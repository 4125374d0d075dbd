// A catalogue face loaded from an installed font file: design values read from the file's own
// tables, the glyph of each byte, and the raw fonts that draw it at each pixel size.
#pragma once
#include <QRawFont>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/font/zFontFace.h"

class glyphMaskSet;

class installedFace : public zFontFace {
public:
    // symbolByUnicode: a Unicode face standing in for the Symbol face, its bytes drawn through
    // the Symbol code page.
    installedFace(zFontFaceInfo info, bool bold, bool italic, std::string path, bool symbolByUnicode = false);
    ~installedFace() override;
    // False when the file could not be read as a font.
    bool ok() const { return ok_; }
    const zFaceDesign& design() const override { return design_; }
    const std::string& path() const { return path_; }
    // The glyph index drawn for a byte (0: the missing glyph).
    quint32 glyph(uint8_t byte) const { return glyphs_[byte]; }
    // The file at em pixels, unhinted (made once per size).
    const QRawFont& raw(int32_t em) const;
    char32_t codePoint(uint8_t byte) const override;
    int32_t ruleOf(uint8_t byte) const override { return rules_[byte]; }
    // The cached antialiased glyphs at em pixels; null for sizes drawn through Qt only.
    glyphMaskSet* masks(int32_t em) const;

private:
    std::string path_;
    bool byUnicode_;
    bool ok_ = false;
    std::array<uint8_t, 256> rules_{};
    zFaceDesign design_;
    std::array<quint32, 256> glyphs_{};
    mutable std::mutex lock_;
    mutable std::map<int32_t, QRawFont> raws_;
    mutable std::map<int32_t, std::unique_ptr<glyphMaskSet>> masks_;
};
