// The tables of a new document: standard fonts, fixed colours and default styles.
#include "docmodel/cDocStore.h"
#include "util/installedFontList.h"

namespace {
const char* const standardFonts[] = {"Times New Roman", "Arial", "Symbol", "Courier New"};
constexpr int16_t firstUserColor = 3;

void rgbOf(uint32_t c, uint8_t& r, uint8_t& g, uint8_t& b) {
    r = uint8_t(c);
    g = uint8_t(c >> 8);
    b = uint8_t(c >> 16);
}
}  // namespace

void cDocStore::installDefaultFonts(cInstalledFontList& installed) {
    fonts().setLimit(cFontTable::documentLimit);
    int previous = -2;
    for (const char* name : standardFonts) {
        int found = installed.findPrefix(name);
        fonts().findOrAdd(cString(name), int16_t(found < 0 || found == previous ? -1 : found));
        previous = found;
    }
    setGreekFont(symbolFontIndex);
}

namespace {
// The three fixed colours of the options: foreground, background (the foreground inverted
// when both are equal) and the grey that stands out from that background.
void fixedColorsOf(const cDocOptions& options, uint8_t rgb[3][3]) {
    rgbOf(options.foregroundColor(), rgb[0][0], rgb[0][1], rgb[0][2]);
    rgbOf(options.backgroundColor(), rgb[1][0], rgb[1][1], rgb[1][2]);
    if (rgb[0][0] == rgb[1][0] && rgb[0][1] == rgb[1][1] && rgb[0][2] == rgb[1][2])
        for (int c = 0; c < 3; ++c) rgb[1][c] = uint8_t(~rgb[0][c]);
    const uint8_t grey = rgb[1][0] == 192 && rgb[1][1] == 192 && rgb[1][2] == 192 ? 128 : 192;
    for (int c = 0; c < 3; ++c) rgb[2][c] = grey;
}
}  // namespace

void cDocStore::installDefaultColors(const cDocOptions& options) {
    colors().setLimit(cColorTable::documentLimit);
    colors().clear();
    colors().setFirstUser(0);
    // Appended, not searched: equal colours must still take entries 0, 1 and 2.
    applyFixedColors(options);
}

void cDocStore::applyFixedColors(const cDocOptions& options) {
    uint8_t rgb[3][3];
    fixedColorsOf(options, rgb);
    for (int i = 0; i < 3; ++i) {
        // A table shorter than the fixed colours gets them appended.
        cColorEntry* e = colors().entry(i);
        if (!e) {
            colors().append(rgb[i][0], rgb[i][1], rgb[i][2]);
            continue;
        }
        e->used = 1;
        e->r = rgb[i][0], e->g = rgb[i][1], e->b = rgb[i][2];
    }
    colors().setFirstUser(firstUserColor);
}

void cDocStore::installDefaultStyles(const cStyleFolders& folders, cInstalledFontList& installed) {
    cStyleAttr base;
    base.para.keep = 0;
    base.para.align = 0;
    base.para.spaceBefore = base.para.spaceAfter = base.para.lineSpacing = 0;
    base.para.leftIndent = base.para.rightIndent = base.para.firstIndent = 0.0f;
    base.chr = {0, 12, 0, 0, 0xEA};
    styles().setDefaultStyle(base);

    for (const cString& folder : {folders.userFolder, folders.installFolder}) {
        if (folder.isNull()) continue;
        cStyleTable scratch;
        cString path = folder + "Default.sty";
        if (scratch.loadFromFile(path.c_str(), fonts(), colors(), installed)) {
            styles().assign(scratch);
            return;
        }
    }
    for (int i = 0; i < styles().count(); ++i)
        if (cStyleAttr* st = styles().styleAt(i)) *st = base;
    struct builtIn { int style; uint8_t keep, before, after, size; bool bold; };
    // keep: bits 0-1 keep together, bits 2-3 keep with next (1 on, 0 off).
    const builtIn changes[] = {{1, 0x05, 10, 2, 12, true}, {2, 0x05, 4, 0, 10, true}, {3, 0x01, 0, 0, 10, false}};
    for (const builtIn& c : changes) {
        cStyleAttr* st = styles().styleAt(c.style);
        if (!st) continue;
        st->para.keep = c.keep;
        st->para.spaceBefore = c.before;
        st->para.spaceAfter = c.after;
        st->chr.font = 1;
        st->chr.size = c.size;
        if (c.bold) st->chr.biu = biu::withPair(st->chr.biu, biu::boldShift, biu::on);
    }
}
