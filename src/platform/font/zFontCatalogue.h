// The fonts the layer offers: the faces the documents name (Times New Roman, Arial, Courier
// New, Symbol, ...) mapped to metric-compatible installed files, plus every other scalable
// face covering Windows-1252 under its own name. Tests replace it by synthetic faces declared
// in code, whose glyphs are filled ink boxes, so layout numbers are exact.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/zGeometry.h"
#include "platform/font/zFont.h"

// What enumeration reports of a face.
struct zFontFaceInfo {
    std::string name;
    uint8_t pitchAndFamily = 0;  // family in the top nibble, bit 0 set = variable pitch
    uint8_t charSet = 0;         // 0 ANSI, 2 symbol
};

// A face declared in code. Units per em 1000; per-byte advances and ink boxes in font units,
// ink relative to the glyph origin on the baseline, y up (top > bottom).
struct zSyntheticFace {
    zFontFaceInfo info;
    int32_t ascent = 800;   // Windows ascent
    int32_t descent = 200;  // Windows descent
    int32_t lineGap = 0;
    int32_t avgWidth = 500;
    // The extra width of a synthesized face that GDI adds once to every measured run and
    // reports as the overhang; outline faces have none.
    int32_t overhang = 0;
    std::array<int32_t, 256> advance{};
    struct inkBox { int32_t left = 0, top = 0, right = 0, bottom = 0; };
    std::array<inkBox, 256> ink{};

    // Every byte the same advance, ink filling the advance from the baseline to cap height.
    static zSyntheticFace fixed(const char* name, int32_t advance, int32_t ascent, int32_t descent,
                                int32_t lineGap = 0);
};

class zFontFace;

class zFontCatalogue {
public:
    // The catalogue in use: built from the installed fonts on first use unless tests declared
    // synthetic faces.
    static zFontCatalogue& current();
    // Tests: replace the catalogue by these faces (none: a catalogue in which no font can be
    // made), or go back to the installed fonts.
    static void useSynthetic(std::vector<zSyntheticFace> faces);
    static void useInstalled();
    // Tests: the installed fonts as if these families were not installed.
    static void useInstalledWithout(std::vector<std::string> families);
    ~zFontCatalogue();

    // The faces in byte order of their names, each once.
    const std::vector<zFontFaceInfo>& faces() const { return infos_; }
    bool hasFace(const char* name) const;
    // The face for a name and style; an unknown name falls back to the default face. Null
    // only when the catalogue is empty.
    const zFontFace* match(const char* name, bool bold, bool italic) const;
    // The installed file that serves a face name (empty for synthetic and unknown faces).
    std::string filePath(const char* name, bool bold, bool italic) const;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    zFontCatalogue();
    std::vector<zFontFaceInfo> infos_;
    std::unique_ptr<Impl> impl_;
};

// Windows-1252 byte -> Unicode code point; the five undefined bytes answer 0.
char32_t cp1252ToUnicode(uint8_t byte);
// Unicode -> Windows-1252; 0 when the code point has no byte (and for U+0000).
uint8_t unicodeToCp1252(char32_t cp);
