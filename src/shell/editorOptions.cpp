// The editor record: fonts, colours and its line.
#include "shell/editorOptions.h"

#include <algorithm>
#include <cstring>

#include "platform/font/zFont.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zGdiCodes.h"
#include "shell/colorTable.h"
#include "shell/optionLineReader.h"

namespace {
// Keeps the editors' fonts, character cell and colours in step and converts them to and from an
// option line. createFonts builds and measures new fonts, and replaceFonts is where the record's
// old ones are freed. A change to the base colours is followed by deriveColors. Neither setColors
// nor refreshSystemColors redraws the strip; the constructor and loadLine call rebuildGlyphStrip
// once cell and colours are both final.
constexpr uint8_t defaultCharSet = 1;
constexpr uint8_t fixedPitch = 1;
constexpr int32_t sizeMin = 4, sizeMax = 127;

// The font is on the display only while it is measured and comes off even on failure, so the
// caller can delete it afterwards.
bool metricsOf(zDisplay& d, zFont* font, zTextMetrics& tm) {
    d.pushFont(font);
    bool ok = d.getTextMetrics(tm);
    d.popFont();
    return ok;
}
}  // namespace

cEditorOptions::cEditorOptions(zDisplay* display, cBlockGlyphStrip* strip) : display_(display), strip_(strip) {
    if (!display_) {
        ownDisplay_ = std::make_unique<zDisplay>(zDisplay::kindWindow, nullptr, zDisplayCaps{});
        display_ = ownDisplay_.get();
    }
    // Measures through display_, which must therefore be set by now.
    useDefaultFont();
    cSystemColors sys = cSystemColors::current();
    normalText = sys.windowText;
    background = sys.window;
    keyword = background == zRgb(0, 0, 255) ? zRgb(255, 0, 0) : zRgb(0, 0, 255);
    comment = background == zRgb(0, 128, 0) ? zRgb(255, 0, 0) : zRgb(0, 128, 0);
    zColor unused = 0;
    // The possible colours are all in the table, so unused stays 0: blue is 11, dark green 3 and
    // red 9.
    keywordIndex = colorIndexOf(keyword, unused);
    commentIndex = colorIndexOf(comment, unused);
    deriveColors();
    rebuildGlyphStrip();
}

cEditorOptions::~cEditorOptions() { replaceFonts(nullptr, nullptr); }

// Takes over both new fonts, which may be one and the same object. Do not pass a font the record
// already holds unless it is a stock font, since the old ones are deleted before the new are
// stored.
void cEditorOptions::replaceFonts(zFont* normal, zFont* bold) {
    // The bold font goes first when it is an object of its own; stock fonts are never ours.
    if (boldFont_ && boldFont_ != normalFont_ && !boldFont_->isStock()) delete boldFont_;
    if (normalFont_ && !normalFont_->isStock()) delete normalFont_;
    normalFont_ = normal;
    boldFont_ = bold;
}

// One stock font serves as both normal and bold, and replaceFonts does not delete stock fonts, so
// this can be called repeatedly.
void cEditorOptions::useDefaultFont() {
    zFont* fixed = zFont::stockSystemFixed();
    replaceFonts(fixed, fixed);
    measure();
    fontName = "Default";
    fontSize = 10;
    boldKeywords = 0;
}

void cEditorOptions::useDefaultFont(int32_t size, bool bold) {
    const zFont* fixed = zFont::stockSystemFixed();
    if ((size == 10 && !bold) || !fixed || !createFonts(display_, fixed->faceName().c_str(), size, bold)) {
        useDefaultFont();
        return;
    }
    // createFonts has stored the real face name. "Default" is put back so that saveLine writes it
    // and a later loadLine takes this path again.
    fontName = "Default";
}

void cEditorOptions::measure() {
    zTextMetrics tm;
    // A font that can't be measured leaves the previous cell in place.
    if (!normalFont_ || !metricsOf(*display_, normalFont_, tm)) return;
    charWidth = tm.aveCharWidth;
    lineHeight = tm.height;
}

// The new fonts are made and measured before replaceFonts drops the old ones, so a failure leaves
// the record as it was.
bool cEditorOptions::createFonts(zDisplay* display, const char* name, int32_t size, bool bold) {
    zDisplay& d = display ? *display : *display_;
    if (!name) name = "";
    // Points to pixels, rounded: 10 points at 96 dpi give 13.33 + 0.5, cut to 13. The minus sign
    // below asks for that character height rather than a cell height.
    int32_t h = int32_t(double(d.getDeviceCaps(zGdi::logPixelsY)) * (1.0 / 72.0) * size + 0.5);
    auto makeFont = [&](int32_t weight) {
        return new zFont(-h, 0, 0, 0, weight, false, false, false, defaultCharSet, 0, 0, 0, fixedPitch, name);
    };
    zFont* normal = makeFont(400);
    zTextMetrics tmNormal;
    if (!normal->isValid() || !metricsOf(d, normal, tmNormal)) {
        delete normal;
        return false;
    }
    // Without a usable bold face both pointers share the normal font, so boldFont_ is not left
    // null.
    zFont* boldFont = normal;
    if (bold) {
        boldFont = makeFont(700);
        zTextMetrics tmBold;
        // A bold face of another cell would break the monospaced grid: the normal font serves.
        if (!boldFont->isValid() || !metricsOf(d, boldFont, tmBold) ||
            tmBold.aveCharWidth != tmNormal.aveCharWidth || tmBold.height != tmNormal.height) {
            delete boldFont;
            boldFont = normal;
        }
    }
    replaceFonts(normal, boldFont);
    charWidth = tmNormal.aveCharWidth;
    lineHeight = tmNormal.height;
    fontName.assign(name, std::min(std::strlen(name), optionNameMax));
    fontSize = size;
    boldKeywords = bold ? 1 : 0;
    return true;
}

void cEditorOptions::deriveColors() {
    // Selected text is the normal pair swapped, and the marker turns black where grey would vanish
    // into a grey background.
    selectedText = background;
    selection = normalText;
    markerGrey = background == zRgb(128, 128, 128) ? zRgb(0, 0, 0) : zRgb(128, 128, 128);
}

void cEditorOptions::setColors(const int32_t indices[4], const zColor rgb[4]) {
    normalIndex = indices[0];
    keywordIndex = indices[1];
    commentIndex = indices[2];
    backgroundIndex = indices[3];
    normalText = rgb[0];
    keyword = rgb[1];
    comment = rgb[2];
    background = rgb[3];
    deriveColors();
}

void cEditorOptions::refreshSystemColors(const cSystemColors& colors) {
    if (normalIndex == colorIndexAuto) normalText = colors.windowText;
    if (keywordIndex == colorIndexAuto) keyword = colors.windowText;
    if (commentIndex == colorIndexAuto) comment = colors.windowText;
    if (backgroundIndex == colorIndexAuto) background = colors.window;
    deriveColors();
}

void cEditorOptions::rebuildGlyphStrip() {
    // Without a strip, glyphStripReady keeps its initial 1.
    if (strip_) glyphStripReady = strip_->rebuild(charWidth, lineHeight, markerGrey, background, selectedText, selection);
}

void cEditorOptions::loadLine(const char* line) {
    std::string s(line);
    cOptionLineReader r(s);
    std::string name;
    char separator = 0;
    int32_t size = fontSize, bold = boldKeywords;
    // A line without a name and comma is ignored as a whole, as is one with a size outside 4 to
    // 127 below; nothing has been stored yet.
    if (!r.readName(name, optionNameMax, separator) || separator != ',') return;
    r.readInt(size);
    r.readInt(bold);
    if (size < sizeMin || size > sizeMax) return;
    if (name == "Default") {
        // Fonts are remade only when name, size or weight differs, so an unchanged line keeps the
        // current font objects.
        if (name != fontName || size != fontSize || bold != boldKeywords) useDefaultFont(size, bold != 0);
    } else if (name != fontName || size != fontSize || bold != boldKeywords) {
        createFonts(display_, name.c_str(), size, bold != 0);
    }

    int32_t indices[4] = {normalIndex, keywordIndex, commentIndex, backgroundIndex};
    zColor rgb[4] = {normalText, keyword, comment, background};
    // All four indices come before the first RGB in the line, so they are read in a loop of their
    // own.
    for (int32_t& i : indices) r.readInt(i);
    for (int c = 0; c < 4; ++c) {
        if (indices[c] == colorIndexCustom) {
            r.readRgb(rgb[c]);
        } else if (indices[c] >= 1 && indices[c] <= colorTableSize) {
            rgb[c] = tableColor(indices[c]);
        } else if (indices[c] > colorIndexCustom) {
            // Text and background fall back to automatic; keyword and comment keep their colour.
            bool textOrBack = c == 0 || c == 3;
            // A keyword index of 30 with a blue keyword becomes 11; a colour outside the table
            // becomes 17 without an RGB being read.
            indices[c] = textOrBack ? colorIndexAuto : colorIndexOf(rgb[c], rgb[c]);
        }
    }
    setColors(indices, rgb);
    // Automatic colours are the system's whatever RGB the record held before.
    refreshSystemColors(cSystemColors::current());
    rebuildGlyphStrip();
    r.readInt(undoLevels);
}

// With the default font and colours on a white background the line is "Default,10 0 0 11 3 0 25";
// RGBs of custom colours would go before the final undo depth.
cString cEditorOptions::saveLine() const {
    std::string s = fontName + "," + std::to_string(fontSize);
    for (int32_t v : {boldKeywords, normalIndex, keywordIndex, commentIndex, backgroundIndex})
        s += " " + std::to_string(v);
    const zColor rgb[4] = {normalText, keyword, comment, background};
    const int32_t indices[4] = {normalIndex, keywordIndex, commentIndex, backgroundIndex};
    for (int c = 0; c < 4; ++c)
        if (indices[c] == colorIndexCustom) s += rgbText(rgb[c]);
    s += " " + std::to_string(undoLevels);
    return cString(std::move(s));
}
