// Inside of the font catalogue, shared by the part that builds it from installed files (in
// the qt folder) and the part that answers lookups.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/font/zFontCatalogue.h"
#include "platform/font/zFontFace.h"

struct zFontCatalogue::Impl {
    // One listed name: its faces by style (regular, bold, italic, bold italic; null where the
    // style is missing) and the files behind them.
    struct entry {
        zFontFaceInfo info;
        const zFontFace* styles[4] = {nullptr, nullptr, nullptr, nullptr};
        std::string paths[4];
    };
    std::vector<std::unique_ptr<zFontFace>> owned;
    std::vector<entry> entries;
    std::string defaultName;  // the face an unknown name falls back to
    std::unique_ptr<zFont> stockDefault, stockFixed;

    const entry* find(const char* name) const;
};

// Fills the catalogue from the installed fonts (qt folder), leaving out the hidden families.
void loadInstalledFaces(zFontCatalogue::Impl& impl, const std::vector<std::string>& hidden);

// Case-insensitive comparison of ASCII face names, as face lookup does it.
bool sameFaceName(const std::string& a, const char* b);
