// The catalogue of installed fonts: fontconfig lists the scalable files, the names the
// documents use are mapped to metric-compatible faces, and each face is loaded from its file
// with its metrics read from the file's tables (never from Qt's rounded metrics).
#include <QByteArray>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/zToolkit.h"
#include "platform/font/catalogueImpl.h"
#include "platform/font/symbolEncoding.h"
#include "platform/qt/glyphMasks.h"
#include "platform/qt/installedFace.h"

namespace {

int32_t be16(const QByteArray& t, int at) {
    if (at + 2 > t.size()) return 0;
    return (uint8_t(t[at]) << 8) | uint8_t(t[at + 1]);
}
int32_t be16s(const QByteArray& t, int at) { return int16_t(uint16_t(be16(t, at))); }

}  // namespace

installedFace::installedFace(zFontFaceInfo info, bool bold, bool italic, std::string path, bool symbolByUnicode)
    : zFontFace(std::move(info), bold, italic), path_(std::move(path)), byUnicode_(symbolByUnicode) {
    QRawFont probe(QString::fromStdString(path_), 64, QFont::PreferNoHinting);
    if (!probe.isValid()) return;
    const QByteArray head = probe.fontTable("head"), hhea = probe.fontTable("hhea"), os2 = probe.fontTable("OS/2"),
                     post = probe.fontTable("post"), hmtx = probe.fontTable("hmtx");
    if (head.size() < 54 || hhea.size() < 36 || os2.size() < 78) return;
    zFaceDesign& d = design_;
    d.unitsPerEm = be16(head, 18);
    if (d.unitsPerEm <= 0) return;
    d.hheaAscent = be16s(hhea, 4);
    d.hheaDescent = be16s(hhea, 6);
    d.hheaLineGap = be16s(hhea, 8);
    d.advanceWidthMax = be16(hhea, 10);
    const int32_t metricsCount = be16(hhea, 34);
    d.avgCharWidth = be16s(os2, 2);
    d.strikeOutSize = be16s(os2, 26);
    d.strikeOutPosition = be16s(os2, 28);
    d.winAscent = be16(os2, 74);
    d.winDescent = be16(os2, 76);
    if (post.size() >= 12) {
        d.underlinePosition = be16s(post, 8);
        d.underlineThickness = be16s(post, 10);
    }
    for (int b = 0; b < 256; ++b) {
        const char32_t cp = codePoint(uint8_t(b));
        quint32 g = 0;
        if (cp >= 0x20) {
            const QChar ch{char16_t(cp)};
            int n = 1;
            if (!probe.glyphIndexesForChars(&ch, 1, &g, &n)) g = 0;
        }
        glyphs_[size_t(b)] = g;
        // The two extension pieces a stand-in face may lack are drawn as rules, as wide as the
        // Symbol face's own (1000 and 603 thousandths of the em).
        if (g == 0 && byUnicode_ && (cp == 0x23AF || cp == 0x23D0)) {
            rules_[size_t(b)] = cp == 0x23AF ? 1 : 2;
            d.advance[size_t(b)] = (cp == 0x23AF ? 1000 : 603) * d.unitsPerEm / 1000;
            continue;
        }
        // Advances from the horizontal metrics table: glyphs past its last entry share it.
        if (metricsCount > 0) {
            const int32_t i = int32_t(g) < metricsCount ? int32_t(g) : metricsCount - 1;
            d.advance[size_t(b)] = be16(hmtx, 4 * i);
        }
    }
    ok_ = true;
}

const QRawFont& installedFace::raw(int32_t em) const {
    std::lock_guard<std::mutex> hold(lock_);
    auto it = raws_.find(em);
    if (it == raws_.end())
        it = raws_.emplace(em, QRawFont(QString::fromStdString(path_), em, QFont::PreferNoHinting)).first;
    return it->second;
}

installedFace::~installedFace() = default;

char32_t installedFace::codePoint(uint8_t byte) const {
    return byUnicode_ ? symbolToUnicode(byte) : zFontFace::codePoint(byte);
}

glyphMaskSet* installedFace::masks(int32_t em) const {
    if (em < 1 || em > glyphMaskSet::largestEm) return nullptr;
    std::lock_guard<std::mutex> hold(lock_);
    std::unique_ptr<glyphMaskSet>& set = masks_[em];
    if (!set) set = std::make_unique<glyphMaskSet>(*this, em);
    return set.get();
}

namespace {

// A file fontconfig lists.
struct fontFile {
    std::string family, path;
    int style = 0;  // 1 bold + 2 italic
    int offStyle = 0;  // how far weight and width are from the plain style's (light, condensed)
    bool mono = false;
    bool coversAnsi = false;
};

// The names documents use and the faces that stand in for them.
struct mappedName {
    const char* name;
    const char* substitute;
    uint8_t pitchAndFamily;
    uint8_t charSet;
};
constexpr mappedName mappedNames[] = {
    {"Times New Roman", "Liberation Serif", 0x11, 0},
    {"Arial", "Liberation Sans", 0x21, 0},
    {"Helv", "Liberation Sans", 0x21, 0},
    {"MS Sans Serif", "Liberation Sans", 0x21, 0},
    {"Courier New", "Liberation Mono", 0x30, 0},
    {"Symbol", "Standard Symbols PS", 0x51, 2},
    {"Default", "Liberation Mono", 0x30, 0},
};

constexpr const char* symbolStandIn = "DejaVu Sans";

std::vector<fontFile> listFiles() {
    std::vector<fontFile> files;
    if (!FcInit()) return files;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_WEIGHT, FC_WIDTH, FC_SLANT, FC_SPACING, FC_SCALABLE,
                                            FC_FONTFORMAT, FC_CHARSET, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* p = set->fonts[i];
            FcChar8 *family = nullptr, *file = nullptr, *format = nullptr;
            FcBool scalable = FcFalse;
            int weight = FC_WEIGHT_REGULAR, width = FC_WIDTH_NORMAL, slant = FC_SLANT_ROMAN, spacing = FC_PROPORTIONAL;
            if (FcPatternGetString(p, FC_FAMILY, 0, &family) != FcResultMatch ||
                FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch)
                continue;
            FcPatternGetBool(p, FC_SCALABLE, 0, &scalable);
            if (!scalable) continue;
            // Files Qt loads with their own tables; Type 1 copies map through Unicode instead.
            if (FcPatternGetString(p, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
                std::strcmp(reinterpret_cast<const char*>(format), "TrueType") != 0 &&
                std::strcmp(reinterpret_cast<const char*>(format), "CFF") != 0)
                continue;
            FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(p, FC_WIDTH, 0, &width);
            FcPatternGetInteger(p, FC_SLANT, 0, &slant);
            FcPatternGetInteger(p, FC_SPACING, 0, &spacing);
            fontFile f;
            f.family = reinterpret_cast<const char*>(family);
            f.path = reinterpret_cast<const char*>(file);
            f.style = (weight >= FC_WEIGHT_DEMIBOLD ? 1 : 0) + (slant != FC_SLANT_ROMAN ? 2 : 0);
            f.offStyle = std::abs(weight - ((f.style & 1) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR)) +
                         std::abs(width - FC_WIDTH_NORMAL);
            f.mono = spacing == FC_MONO;
            FcCharSet* chars = nullptr;
            if (FcPatternGetCharSet(p, FC_CHARSET, 0, &chars) == FcResultMatch && chars) {
                f.coversAnsi = true;
                for (int b = 0x20; b < 256 && f.coversAnsi; ++b) {
                    const char32_t cp = cp1252ToUnicode(uint8_t(b));
                    if (cp && !FcCharSetHasChar(chars, cp)) f.coversAnsi = false;
                }
            }
            files.push_back(std::move(f));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // One order whatever fontconfig's: by family, style, the plainest file first (a family's
    // light or condensed files must not stand for its regular one), then path.
    std::sort(files.begin(), files.end(), [](const fontFile& a, const fontFile& b) {
        if (a.family != b.family) return a.family < b.family;
        if (a.style != b.style) return a.style < b.style;
        if (a.offStyle != b.offStyle) return a.offStyle < b.offStyle;
        return a.path < b.path;
    });
    return files;
}

void addEntry(zFontCatalogue::Impl& impl, const zFontFaceInfo& info, const std::vector<fontFile>& files,
              const std::string& family, bool symbolByUnicode = false) {
    zFontCatalogue::Impl::entry e;
    e.info = info;
    for (const fontFile& f : files) {
        if (f.family != family || e.styles[f.style]) continue;
        auto face = std::make_unique<installedFace>(info, (f.style & 1) != 0, (f.style & 2) != 0, f.path, symbolByUnicode);
        if (!face->ok()) continue;
        e.styles[f.style] = face.get();
        e.paths[f.style] = f.path;
        impl.owned.push_back(std::move(face));
    }
    if (e.styles[0] || e.styles[1] || e.styles[2] || e.styles[3]) impl.entries.push_back(std::move(e));
}

}  // namespace

void loadInstalledFaces(zFontCatalogue::Impl& impl, const std::vector<std::string>& hidden) {
    // Loading font files needs Qt's application object.
    if (!ensureToolkit()) return;
    std::vector<fontFile> files = listFiles();
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&](const fontFile& f) {
                                   return std::find(hidden.begin(), hidden.end(), f.family) != hidden.end();
                               }),
                files.end());
    auto hasFamily = [&](const char* name) {
        return std::any_of(files.begin(), files.end(), [&](const fontFile& f) { return f.family == name; });
    };
    std::vector<std::string> mappedFamilies;
    for (const mappedName& m : mappedNames) {
        // A face installed under the name itself wins over the stand-in.
        const char* family = hasFamily(m.name) ? m.name : m.substitute;
        // Without the byte-addressed Symbol face, a Unicode face draws Symbol bytes through the
        // Symbol code page.
        const bool byUnicode = m.charSet == 2 && !hasFamily(family);
        if (byUnicode) family = symbolStandIn;
        if (!hasFamily(family)) continue;
        addEntry(impl, zFontFaceInfo{m.name, m.pitchAndFamily, m.charSet}, files, family, byUnicode);
        mappedFamilies.push_back(m.name);
    }
    // Every other family covering Windows-1252 under its own name.
    std::string last;
    for (const fontFile& f : files) {
        if (f.family == last || !f.coversAnsi) continue;
        if (std::find(mappedFamilies.begin(), mappedFamilies.end(), f.family) != mappedFamilies.end()) continue;
        last = f.family;
        addEntry(impl, zFontFaceInfo{f.family, uint8_t(f.mono ? 0x00 : 0x01), 0}, files, f.family);
    }
    impl.defaultName = impl.find("Arial") ? "Arial" : (impl.entries.empty() ? "" : impl.entries.front().info.name);
}
