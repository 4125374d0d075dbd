// The font cache's screen maker: faces looked up in the font catalogue, fonts made as zFont.
#include "platform/dlg/fontServer.h"

#include "platform/font/zFont.h"
#include "platform/font/zFontCatalogue.h"

bool zScreenFontMaker::faceInfo(const cString& face, uint8_t& pitchAndFamily, uint8_t& charSet) {
    for (const zFontFaceInfo& f : zFontCatalogue::current().faces())
        if (f.name == face.str()) {
            pitchAndFamily = f.pitchAndFamily;
            charSet = f.charSet;
            return true;
        }
    return false;
}

zFont* zScreenFontMaker::create(const cFontRequest& r) {
    // Output and clipping precision at their defaults (0).
    return new zFont(r.height, r.width, r.escapement, r.orientation, r.weight, r.italic, r.underline, false, r.charSet, 0,
                     0, r.quality, r.pitchAndFamily, r.face.c_str());
}

void zScreenFontMaker::destroy(zFont* font) { delete font; }
